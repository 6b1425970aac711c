/*
 * Runs hand-built answer events and summary rows through StudyAdvice and checks the advice that
 * comes out, then checks the text hash of QuestionFingerprint. The tests follow the path of the
 * data: events are summarized into one row per topic, a row becomes a proposal with an action and
 * a priority, and the proposals are filtered by age and sorted. Each stage gets its own input
 * instead of the output of the stage before, so a failure points to one stage. Ages are measured
 * against one fixed time that is passed in, so no result depends on the real clock.
 */
#include "support/AppFixture.h"

#include "quiz/QuestionFingerprint.h"
#include "quiz/StudyAdvice.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace {
// Fixed, so that ages on a limit, such as DAY against DAY - 1, can be tested to the second.
constexpr qint64 NOW = 1789450000;
const char* const ALGEBRA = "الحساب الحرفي";

// One captured answer; absent optional keys stay out of the event.
struct E {
    // The cases fill these fields by position, so their order matters: {"c1", true, "q1", true} is
    // a correct answer with fingerprint q1 and help used. Designated initializers must follow the
    // same order too.
    const char* id;
    bool correct = true;
    const char* fingerprint = nullptr;
    bool assisted = false, skipped = false;
    // Three states: unset leaves the key out, while true and false are both written. The freshness
    // case below needs all three.
    std::optional<bool> familiar;
    int stage = 0;
    int options = 4;
    const char* topic = ALGEBRA;
};

json event(const E& e) {
    json out = {{"id", e.id},       {"module", "M1"},         {"topic", e.topic},   {"correct", e.correct},
                {"assisted", e.assisted}, {"skipped", e.skipped}, {"stage", e.stage}, {"options_count", e.options}};
    // A null fingerprint leaves the key out instead of writing a null, which is what makes the id
    // decide about duplicates.
    if (e.fingerprint) out["fingerprint"] = e.fingerprint;
    if (e.familiar) out["familiar"] = *e.familiar;
    return out;
}

struct Counts {
    // Also filled by position. {5, 5, 1, 4, 2, 0, 0, 0, 0, 0} means 5 in total, 5 independent, 1
    // correct, 4 wrong and 2 of those basic. In the cases below total is independent + assisted +
    // skipped + limited, and independent is correct + wrong.
    int total, independent, correct, wrong, basic_wrong, fresh, fresh_correct, assisted, skipped, limited;
};

// The row is const, so reading a key it lacks is undefined in nlohmann::json and not a plain test
// failure; summarize has to write all ten keys, zeros included.
void expect_counts(const json& row, const Counts& c) {
    EXPECT_EQ(row["total"], c.total);
    EXPECT_EQ(row["independent"], c.independent);
    EXPECT_EQ(row["correct"], c.correct);
    EXPECT_EQ(row["wrong"], c.wrong);
    EXPECT_EQ(row["basic_wrong"], c.basic_wrong);
    EXPECT_EQ(row["fresh"], c.fresh);
    EXPECT_EQ(row["fresh_correct"], c.fresh_correct);
    EXPECT_EQ(row["assisted"], c.assisted);
    EXPECT_EQ(row["skipped"], c.skipped);
    EXPECT_EQ(row["limited"], c.limited);
}

// Each case uses one module and one topic, so it must give exactly one row. Of several events for
// the same question the first one decides: wrong then right on q1 stays 1 wrong and 0 correct. An
// event that is skipped, assisted or limited adds to total and to its own count, but not to
// independent, correct or wrong.
TEST(StudyAdviceSummary, EventsCountIntoRows) {
    const struct Case {
        const char* name;
        std::vector<E> events;
        Counts counts;
    } cases[] = {
        {"a second try at the same card proves nothing",
         {{"c1", false, "q1"}, {"c1", true, "q1"}},
         {1, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"two cards of one question text count once, as the first answered",
         {{"c1", true, "q1"}, {"c2", false, "q1"}},
         {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"without a fingerprint the id deduplicates",
         {{"c1", false}, {"c1", true}, {"c2", true}},
         {2, 2, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"50:50 is assisted even when right", {{"c1", true, "q1", true}}, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"a skip wins over 50:50", {{"c1", false, "q1", true, true}}, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"two options shown is limited", {{.id = "c1", .options = 2}}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"three options shown is independent", {{.id = "c1", .options = 3}}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"only familiar false is fresh",
         {{.id = "c1"}, {.id = "c2", .familiar = true}, {.id = "c3", .familiar = false},
          {.id = "c4", .correct = false, .familiar = false}},
         {4, 4, 3, 1, 0, 2, 1, 0, 0, 0}},
        {"stages 1 and 2 are basic, others are not",
         {{.id = "c0", .correct = false}, {.id = "c1", .correct = false, .stage = 1},
          {.id = "c2", .correct = false, .stage = 2}, {.id = "c3", .correct = false, .stage = 3},
          {.id = "c4", .correct = true, .stage = 1}},
         {5, 5, 1, 4, 2, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json events = json::array();
        for (const E& e : c.events) events.push_back(event(e));
        const json rows = StudyAdvice::summarize(events, NOW);
        // Has to stop the test here, because rows[0] on an empty const array is undefined.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["module"], "M1");
        EXPECT_EQ(rows[0]["topic"], ALGEBRA);
        EXPECT_EQ(rows[0]["updated_at"], NOW);
        expect_counts(rows[0], c.counts);
    }
}

TEST(StudyAdviceSummary, EventsThatCannotBeCountedArePassedOver) {
    // None of these entries is an object, so there are no keys to read from them.
    json events = json::array({42, "c1", json::array(), nullptr});
    // Each pass spoils one key and leaves the other two good, so a summary that checked just two
    // of the three would give a row here.
    for (const char* missing : {"id", "module", "topic"}) {
        json e = event({"c9"});
        e[missing] = "";
        events.push_back(e);
    }
    EXPECT_TRUE(StudyAdvice::summarize(events, NOW).empty());
    // The outer value must be a list; an object gives an empty result and no error.
    EXPECT_TRUE(StudyAdvice::summarize(json::object(), NOW).empty());

    // A topic of its own is a row of its own.
    events.push_back(event({"c1"}));
    events.push_back(event({.id = "c2", .topic = "الدوال"}));
    // The bad entries are still in the list, so the two rows also show that a bad entry is passed
    // over without ending the count.
    EXPECT_EQ(StudyAdvice::summarize(events, NOW).size(), 2u);
}

struct R {
    int independent, correct, wrong, basic_wrong, fresh, fresh_correct;
    qint64 age = 0;  // seconds before NOW
};

// Total equals independent because assisted, skipped and limited are fixed at zero. The age is
// subtracted from NOW, so a negative age gives a time in the future.
json row(const R& r, const char* module = "M1", const char* topic = ALGEBRA) {
    return {{"module", module}, {"topic", topic}, {"total", r.independent}, {"independent", r.independent},
            {"correct", r.correct}, {"wrong", r.wrong}, {"basic_wrong", r.basic_wrong}, {"fresh", r.fresh},
            {"fresh_correct", r.fresh_correct}, {"assisted", 0}, {"skipped", 0}, {"limited", 0},
            {"updated_at", NOW - r.age}};
}

// The leading space belongs to the text: the sentence is appended straight after another one, and
// the tests look for this exact string.
const std::string LIMITED = " العينة الجديدة ما زالت محدودة؛ لا نثبت مستوى نهائيًا.";

// The rules overlap, so the cases also fix which one wins. Two basic mistakes are also two
// mistakes, yet basics at 90 beats review at 80. With three fresh answers, 6 of 7 (about 0.857)
// and 17 of 20 (0.85) are not practice, while 2 of 3 (about 0.667) is. All fresh right becomes
// retention when the age reaches DAY, not one second before. The limited sentence goes with basics
// or review on 0 or 1 fresh answers; verify has none, even with 2.
TEST(StudyAdviceProposal, RowsGiveOneNextStep) {
    const struct Case {
        const char* name;
        R row;
        const char* action;
        int priority;
        bool limited_sentence;
        std::size_t steps;
    } cases[] = {
        {"two basic mistakes are basics although review would also hold", {3, 1, 2, 2, 0, 0}, "basics", 90, true, 3},
        {"basics on a fresh sample has no limited sentence", {4, 2, 2, 2, 3, 1}, "basics", 90, false, 3},
        {"two mistakes", {3, 1, 2, 1, 1, 0}, "review", 80, true, 3},
        {"three fresh right, just now", {3, 3, 0, 0, 3, 3}, "check_later", 30, false, 2},
        {"three fresh right, a second short of a day", {3, 3, 0, 0, 3, 3, StudyAdvice::DAY - 1}, "check_later", 30, false, 2},
        {"three fresh right, a day later", {3, 3, 0, 0, 3, 3, StudyAdvice::DAY}, "retention", 100, false, 2},
        {"6 of 7 fresh right is not practice", {7, 6, 1, 0, 7, 6}, "check_later", 30, false, 2},
        {"17 of 20 is exactly the bound", {20, 17, 1, 0, 20, 17}, "check_later", 30, false, 2},
        {"2 of 3 fresh right is practice", {3, 2, 1, 0, 3, 2}, "practice", 60, false, 3},
        {"too few fresh answers", {2, 2, 0, 0, 2, 2}, "verify", 50, false, 2},
        {"nothing independent", {0, 0, 0, 0, 0, 0}, "verify", 50, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json p = StudyAdvice::proposal(row(c.row), NOW);
        EXPECT_EQ(p["action"], c.action);
        EXPECT_EQ(p["priority"], c.priority);
        const std::string reason = p["reason"];
        EXPECT_EQ(reason.find(LIMITED) != std::string::npos, c.limited_sentence);
        EXPECT_EQ(p["steps"].size(), c.steps);
        EXPECT_TRUE(p["heading"].is_string() && !p["heading"].get<std::string>().empty());
        // The row itself comes along unchanged.
        EXPECT_EQ(p["fresh"], c.row.fresh);
        EXPECT_EQ(p["updated_at"], NOW - c.row.age);
    }
}

// Two mistakes, none of them basic, lead to review, and one fresh answer brings in the limited
// sentence. The last line then quotes the row: 1 correct of 3 independent, 1 fresh. The text is
// compared in full, so a change of wording has to be made here too.
TEST(StudyAdviceProposal, TheReasonEndsWithTheCountsLine) {
    const json p = StudyAdvice::proposal(row({3, 1, 2, 0, 1, 0}), NOW);
    EXPECT_EQ(p["heading"], "راجع فكرة الفصل ثم تدرّب عليها");
    EXPECT_EQ(p["reason"],
              "ظهرت أخطاء مستقلة في مسائل مختلفة. نقترح مراجعة الفصل نفسه؛ لا نستنتج ضعفًا في مهارة فرعية بعينها دون "
              "اختبارها." + LIMITED +
                  "\nإجابات مستقلة صحيحة: 1 من 3؛ عينة جديدة مستقلة: 1. المحاولات بمساعدة والمتخطاة لا تثبت الحل "
                  "المستقل.");
    // Three plain strings in braces become a JSON array; nlohmann::json builds an object only when
    // each element is a pair that starts with a string.
    EXPECT_EQ(p["steps"], json({"راجع الشرح والمثال المحلول.", "تدرّب على هذا الفصل مع قراءة التصحيح.",
                                "تحقق مرة أخرى بأسئلة جديدة."}));
}

// Both ends of the window count: an age from 0 up to and including 30 days is kept. A row dated
// after NOW is dropped, not treated as new.
TEST(StudyAdviceRanking, KeepsTheLastThirtyDays) {
    const qint64 window = 30 * StudyAdvice::DAY;
    const struct Case {
        const char* name;
        qint64 age;
        bool kept;
    } cases[] = {
        {"now", 0, true}, {"exactly 30 days old", window, true}, {"a second older", window + 1, false},
        {"a second in the future", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the age is set, so the counts are all zero. Such a row still gets a proposal
        // (verify), which leaves the age as the one reason to drop it.
        EXPECT_EQ(StudyAdvice::ranked(json::array({row({.age = c.age})}), NOW).size(), c.kept ? 1u : 0u);
    }
}

// Retention (100) comes first although its row is the oldest, then review (80), four verify rows
// (50) and check_later (30). Among the verify rows age 5 precedes the three of age 10, which are
// ordered by module and then by topic. The input is shuffled so that keeping its order would fail.
TEST(StudyAdviceRanking, PriorityThenRecencyThenModuleAndTopic) {
    const json rows = json::array({
        row({3, 3, 0, 0, 3, 3, 60}, "M1", "check later"),
        row({0, 0, 0, 0, 0, 0, 10}, "M2", "verify, older"),
        row({3, 1, 2, 0, 0, 0, 500}, "M3", "review"),
        row({0, 0, 0, 0, 0, 0, 5}, "M9", "verify, newer"),
        row({0, 0, 0, 0, 0, 0, 10}, "M2", "verify, older, a"),
        row({0, 0, 0, 0, 0, 0, 10}, "M10", "verify, older"),
        row({3, 3, 0, 0, 3, 3, 2 * StudyAdvice::DAY}, "M4", "retention"),
    });
    std::vector<std::string> topics;
    for (const json& p : StudyAdvice::ranked(rows, NOW)) topics.push_back(p["topic"]);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Two topics have the same text, so this list can't tell M10 from M2; the check on
    // the module below does.
    EXPECT_EQ(topics, (std::vector<std::string>{"retention", "review", "verify, newer", "verify, older",
                                                "verify, older", "verify, older, a", "check later"}));
    // "M10" sorts before "M2" as text.
    EXPECT_EQ(StudyAdvice::ranked(rows, NOW)[3]["module"], "M10");
}

// The fingerprint is the SHA-256 of the question's UTF-8 bytes once spaces and line feeds are
// removed, written as lower-case hex. The digest has 32 bytes, hence 64 characters. Removing more
// kinds of character, such as tabs, would change the fingerprint of questions that contain them.
TEST(QuestionFingerprint, SpacesAndLineFeedsDoNotChangeIt) {
    const QString compact = QString::fromUtf8("احسب$f'(x)$");
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(compact.toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(QuestionFingerprint::of(compact), expected);
    // Has spaces and line feeds at the start, in the middle and at the end, so trimming the ends
    // alone would not pass.
    EXPECT_EQ(QuestionFingerprint::of(QString::fromUtf8(" احسب \n$f'(x)$ \n")), expected);
    EXPECT_EQ(expected.size(), 64);
    EXPECT_EQ(expected, expected.toLower());
    // Other white space is part of the question.
    EXPECT_NE(QuestionFingerprint::of(QString::fromUtf8("احسب\t$f'(x)$")), expected);
}

}  // namespace
