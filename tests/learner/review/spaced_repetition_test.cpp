/*
 * Runs the spaced repetition manager against files in the test's user folder and compares its
 * schedule with worked numbers. The tests give answers or plant files, then read the outcome from
 * the live manager or from a second one, which loads what was saved when it is constructed.
 * Answers are appended to a journal, and compaction folds that journal into the records file, so
 * what a test finds on disk depends on when it looks. Planted files must therefore be written
 * before the manager is built. The tests on damaged or out-of-range content also check that the
 * original bytes are kept aside.
 */
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "learner/review/SpacedRepetition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Intervals are counted in days and due times in unix seconds; this factor joins the two, so half
// a day is 12 * 3600 seconds.
constexpr double DAY = SpacedRepetitionManager::DAY;

class SpacedRepetitionTest : public AppFixture {
protected:
    // Whole seconds from the app's own clock. The exact comparisons of due and last hold only
    // while this clock does not move on between the answer and the check.
    double now() const { return double(Clock::instance().unix_seconds()); }
    QString file() const { return Paths::user_file(SpacedRepetitionManager::SAVE_PATH); }
    // Writes the records file directly, past the manager, so it has to run before the manager
    // under test is constructed.
    void put_records(const json& records) const {
        ASSERT_TRUE(Files::atomic_write(file(), JsonFile::dump_compact(records)));
    }
    // A file that cannot be opened gives empty bytes, so the comparison in the test fails instead
    // of the read.
    QByteArray slurp() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SpacedRepetitionTest, CorrectAnswersFollowTheWorkedSequence) {
    SpacedRepetitionManager srs;
    // The first two intervals are fixed at 1 and 3 days. From the third answer on, the last
    // interval is multiplied by the ease held before this answer raises it: 3 * 2.7 = 8.1, then
    // 8.1 * 2.8 = 22.68. The ease climbs by 0.1 from 2.5 and stops at 3.0, so the last step is
    // 65.772 * 3.0 = 197.316.
    const struct {
        double interval, ease;
        int reps;
    } steps[] = {{1, 2.6, 1}, {3, 2.7, 2}, {8.1, 2.8, 3}, {22.68, 2.9, 4}, {65.772, 3.0, 5}, {197.316, 3.0, 6}};
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(n);
        srs.record_result("c", true);
        const json r = srs.get_record("c");
        EXPECT_NEAR(r["interval"].get<double>(), step.interval, 1e-9);
        EXPECT_NEAR(r["ease"].get<double>(), step.ease, 1e-9);
        EXPECT_EQ(r["reps"], step.reps);
        EXPECT_NEAR(r["due"].get<double>(), now() + step.interval * DAY, 1e-3);
        // n is raised here, after the trace and before the next line, which expects the new value
        // as well.
        EXPECT_EQ(r["seen"], ++n);
        EXPECT_EQ(r["correct"], n);
    }
}

TEST_F(SpacedRepetitionTest, AWrongAnswerComesBackInHalfADayAndRestartsTheSequence) {
    SpacedRepetitionManager srs;
    srs.record_result("c", false);
    const json first = srs.get_record("c");
    EXPECT_EQ(first["reps"], 0);
    EXPECT_DOUBLE_EQ(first["interval"].get<double>(), 0.5);
    // A new card starts from ease 2.5 and a wrong answer takes 0.2 off.
    EXPECT_NEAR(first["ease"].get<double>(), 2.3, 1e-9);
    EXPECT_DOUBLE_EQ(first["due"].get<double>(), now() + 12 * 3600);
    EXPECT_DOUBLE_EQ(first["last"].get<double>(), now());
    EXPECT_EQ(first["seen"], 1);
    EXPECT_EQ(first["correct"], 0);

    // The wrong answer sets reps back to 0, so the right one after it gets the first interval of 1
    // day again. The ease is not reset: 2.8 after three right answers, 2.6 after the wrong one,
    // 2.7 at the end.
    for (bool correct : {true, true, true, false, true}) srs.record_result("d", correct);
    const json d = srs.get_record("d");
    EXPECT_DOUBLE_EQ(d["interval"].get<double>(), 1.0);
    EXPECT_EQ(d["reps"], 1);
    EXPECT_NEAR(d["ease"].get<double>(), 2.5 + 0.3 - 0.2 + 0.1, 1e-9);
}

TEST_F(SpacedRepetitionTest, EaseStaysWithinItsBounds) {
    // Both rows run past their bound: six wrong answers bring 2.5 down to 1.3 and the seventh
    // leaves it there, while five right ones reach 3.0 and the next two change nothing.
    const struct {
        bool correct;
        double eases[7];
    } cases[] = {
        {false, {2.3, 2.1, 1.9, 1.7, 1.5, 1.3, 1.3}},
        {true, {2.6, 2.7, 2.8, 2.9, 3.0, 3.0, 3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.correct);
        SpacedRepetitionManager srs;
        // Both rounds share one user folder, so each uses its own card id; otherwise the second
        // would go on from the first one's ease.
        const QString id = c.correct ? "up" : "down";
        for (double ease : c.eases) {
            srs.record_result(id, c.correct);
            EXPECT_NEAR(srs.get_record(id)["ease"].get<double>(), ease, 1e-9);
        }
    }
}

TEST_F(SpacedRepetitionTest, PriorityAndDueOrderForAFixedNow) {
    const double t = now();
    // The priority is the days until due, less the distance of the ease below 3.0, and lower comes
    // first. The hard card due now gets 0 - (3.0 - 1.3) = -1.7 and so goes ahead of the easy one a
    // day overdue, which gets -1 - 0 = -1.
    put_records({{"overdue_easy", {{"due", t - DAY}, {"ease", 3.0}}},
                 {"due_now_hard", {{"due", t}, {"ease", 1.3}}},
                 {"future_easy", {{"due", t + DAY}, {"ease", 3.0}}}});
    SpacedRepetitionManager srs;
    const struct {
        const char* id;
        double priority;
        bool due;
    } cases[] = {
        {"never_seen", -1.0, true},
        {"due_now_hard", -1.7, true},
        {"overdue_easy", -1.0, true},
        {"future_easy", 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NEAR(srs.priority(c.id), c.priority, 1e-9);
        EXPECT_EQ(srs.is_due(c.id), c.due);
    }
    // One card is without an id. It counts as due, and as it stands last in the list it comes
    // after the two cards at -1 but before the one not yet due.
    const json cards = {{{"id", "never_seen"}}, {{"id", "future_easy"}}, {{"id", "overdue_easy"}},
                        {{"id", "due_now_hard"}}, {{"q", "without id"}}};
    // The result holds pointers to the caller's cards, not copies, so cards has to outlive it.
    const auto sorted = srs.get_due_first(cards);
    std::vector<std::string> ids;
    for (const json* card : sorted) ids.push_back(card->value("id", "-"));
    // Equal priorities (-1) keep their given order.
    EXPECT_EQ(ids, (std::vector<std::string>{"due_now_hard", "never_seen", "overdue_easy", "-", "future_easy"}));
    // This compares addresses: a second call must give the very same elements in the same order.
    EXPECT_EQ(srs.get_due_first(cards), sorted);
    EXPECT_EQ(srs.count_due(cards), 4);
    EXPECT_EQ(srs.count_due(json::array()), 0);
    // Stats look at stored records only, so the unseen card and the one without an id, both
    // counted by count_due, are left out here.
    EXPECT_EQ(srs.stats(), (json{{"tracked", 3}, {"due", 2}}));
}

TEST_F(SpacedRepetitionTest, ErrorReasonsAreCountedOnExistingRecordsOnly) {
    SpacedRepetitionManager srs;
    // A reason for a card that was not answered yet must not create a record for it.
    srs.record_error_type("never_answered", "sign");
    EXPECT_FALSE(srs.has_record("never_answered"));
    EXPECT_FALSE(QFile::exists(file()));

    srs.record_result("c", false);
    // A reason of blanks and an empty card id are both ignored, so no reason leads yet.
    srs.record_error_type("c", "   ");
    srs.record_error_type("", "sign");
    EXPECT_EQ(srs.dominant_error_type("c"), "");
    srs.record_error_type("c", "sign");
    srs.record_error_type("c", "concept");
    srs.record_error_type("c", "concept");
    EXPECT_EQ(srs.get_record("c")["error_types"], (json{{"sign", 1}, {"concept", 2}}));
    EXPECT_EQ(srs.get_record("c")["last_error_type"], "concept");
    EXPECT_EQ(srs.dominant_error_type("c"), "concept");

    // A tie goes to the reason counted first, and after a restart to the file's alphabetical order.
    srs.record_error_type("c", "sign");
    // Both reasons now stand at 2.
    EXPECT_EQ(srs.dominant_error_type("c"), "sign");
    EXPECT_EQ(SpacedRepetitionManager().dominant_error_type("c"), "concept");
    // Answers keep the reasons.
    srs.record_result("c", true);
    EXPECT_EQ(srs.get_record("c")["error_types"]["sign"], 2);
}

TEST_F(SpacedRepetitionTest, ErrorTypeLabels) {
    // The lookup is case-sensitive, so "Sign" gets the same general label as an empty id.
    // "unknown" is an id with a label of its own, not the fallback.
    const struct {
        const char* id;
        const char* label;
    } cases[] = {
        {"concept", "عدم فهم الفكرة"}, {"calculation", "خطأ في الحساب"}, {"sign", "خطأ في الإشارة"},
        {"rule", "نسيان القاعدة"},     {"reading", "سوء قراءة السؤال"}, {"unknown", "لست متأكدًا"},
        {"Sign", "سبب غير محدد"},      {"", "سبب غير محدد"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpacedRepetitionManager::error_type_label(c.id), QString::fromUtf8(c.label));
}

TEST_F(SpacedRepetitionTest, TheFileIsCompactSortedAndReadOnceAtStart) {
    {
        // Leaving this block destroys the manager, and after that the file must hold both answers;
        // while it lives, they may still be in the journal alone.
        SpacedRepetitionManager srs;
        // An answer under an empty id is dropped, which is why two records are tracked at the end
        // and not three.
        srs.record_result("", true);
        EXPECT_FALSE(QFile::exists(file()));
        srs.record_result("zeta", true);
        srs.record_result("alpha", false);
    }
    const QByteArray text = slurp();
    // Keys are written in sorted order: alpha comes first although zeta was answered before it,
    // and correct comes before due.
    EXPECT_TRUE(text.startsWith("{\"alpha\":{\"correct\":0,\"due\":")) << text.toStdString();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains(' '));
    SpacedRepetitionManager again;
    // Loading the file and dumping it again gives the same bytes, so reading changes no value.
    EXPECT_EQ(text, JsonFile::dump_compact(again.all_records()));
    EXPECT_EQ(again.stats()["tracked"], 2);
    EXPECT_NEAR(again.get_record("zeta")["ease"].get<double>(), 2.6, 1e-9);
}

TEST_F(SpacedRepetitionTest, ABadFileStartsEmptyAndIsKeptAsideBeforeTheNextAnswerSaves) {
    // Three kinds of unusable content: valid JSON that is not an object, JSON that is cut short,
    // and bytes that are not UTF-8.
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {{"a list", "[1,2]"}, {"truncated", "{\"a\":{\"ease\":2"}, {"not UTF-8", "{\"\xff\":1}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Files::atomic_write(file(), c.text));
        SpacedRepetitionManager srs;
        EXPECT_EQ(srs.stats()["tracked"], 0);
        srs.record_result("x", true);
        EXPECT_EQ(SpacedRepetitionManager().stats()["tracked"], 1);
        // The records the file held are kept as they were, not saved over.
        QFile kept(srs.set_aside_path());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.text);
        // The copy is removed so that the next case is judged by its own.
        ASSERT_TRUE(kept.remove());
    }
    // Here the file is sound but the fields have wrong types. Each such field falls back to its
    // default (ease 2.5, counts 0, no reasons) and the record stays, so one right answer gives
    // ease 2.6, reps 1 and seen 1.
    put_records({{"odd", {{"ease", "easy"}, {"reps", "many"}, {"seen", nullptr}, {"error_types", 5}}}});
    SpacedRepetitionManager srs;
    EXPECT_NEAR(srs.priority("odd"), -0.5, 1e-9);  // due now, ease 2.5
    srs.record_result("odd", true);
    const json r = srs.get_record("odd");
    EXPECT_NEAR(r["ease"].get<double>(), 2.6, 1e-9);
    EXPECT_EQ(r["reps"], 1);
    EXPECT_EQ(r["seen"], 1);
    EXPECT_EQ(r["error_types"], json::object());
}

TEST_F(SpacedRepetitionTest, NumbersOutOfTheirRangeAreHeldAndTheFileKept) {
    // The reps value is the largest unsigned 64-bit number and seen is one above the largest
    // signed one; read into a signed integer, both would turn negative. The other numbers lie
    // below or above the range of their field.
    const QByteArray text = R"({"c1":{"correct":-5,"due":1e300,"ease":9,"interval":1e300,"last":-1,)"
                            R"("reps":18446744073709551615,"seen":9223372036854775808,"error_types":{"sign":-2}}})";
    ASSERT_TRUE(Files::atomic_write(file(), text));
    SpacedRepetitionManager srs;
    const json r = srs.get_record("c1");
    // Values are held at load: those below their range rise to its lower end, here 0, and those
    // above it drop to its upper end.
    EXPECT_EQ(r["correct"], 0);
    EXPECT_EQ(r["due"].get<double>(), double(Numbers::MAX_UNIX));
    EXPECT_EQ(r["ease"].get<double>(), SpacedRepetitionManager::MAX_EASE);
    EXPECT_EQ(r["interval"].get<double>(), SpacedRepetitionManager::MAX_INTERVAL_DAYS);
    EXPECT_EQ(r["last"].get<double>(), 0.0);
    EXPECT_EQ(r["reps"], Numbers::MAX_COUNT);
    EXPECT_EQ(r["seen"], Numbers::MAX_COUNT);
    EXPECT_EQ(r["error_types"]["sign"], 0);
    EXPECT_TRUE(std::isfinite(srs.priority("c1")));
    QFile kept(srs.set_aside_path());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), text);
    // The records were saved held at once: a start before any answer still finds them.
    {
        SpacedRepetitionManager restarted;
        EXPECT_EQ(restarted.get_record("c1"), r);
        // The saved file is in range by now, so this start has nothing to change and sets nothing
        // aside.
        EXPECT_TRUE(restarted.set_aside_path().isEmpty());
    }

    // Answering on keeps every number finite and saturated, never wrapped.
    for (int i = 0; i < 3; ++i) srs.record_result("c1", true);
    srs.record_error_type("c1", "sign");
    // A new manager reads this back, so the checks are on what was saved and not on what srs holds
    // in memory.
    const json after = SpacedRepetitionManager().get_record("c1");
    EXPECT_EQ(after["seen"], Numbers::MAX_COUNT);
    EXPECT_EQ(after["reps"], Numbers::MAX_COUNT);
    EXPECT_EQ(after["interval"].get<double>(), SpacedRepetitionManager::MAX_INTERVAL_DAYS);
    // An answer computes the due time afresh from now, so the held value from the file is gone and
    // the largest interval limits the new one.
    EXPECT_LE(after["due"].get<double>(), now() + SpacedRepetitionManager::MAX_INTERVAL_DAYS * DAY);
    // The count of -2 was held at 0, so the first reason counted brings it to 1.
    EXPECT_EQ(after["error_types"]["sign"], 1);
}

// The interval grows by the ease at every correct answer; unbounded, a few hundred answers in a row
// would make it infinite, and the due time would be written as null.
TEST_F(SpacedRepetitionTest, TheIntervalStopsAtItsBound) {
    // With reps at 9 the next answer takes the multiplying step, not the fixed first ones, and
    // ease 3.0 would triple an interval that is already at its bound.
    put_records({{"c", {{"ease", 3.0}, {"interval", SpacedRepetitionManager::MAX_INTERVAL_DAYS}, {"reps", 9}}}});
    SpacedRepetitionManager srs;
    srs.record_result("c", true);
    const json r = SpacedRepetitionManager().get_record("c");  // as read back from the file
    EXPECT_EQ(r["interval"].get<double>(), SpacedRepetitionManager::MAX_INTERVAL_DAYS);
    EXPECT_DOUBLE_EQ(r["due"].get<double>(), now() + SpacedRepetitionManager::MAX_INTERVAL_DAYS * DAY);
}

TEST_F(SpacedRepetitionTest, AnswersGoToTheJournalUntilItIsFoldedIntoTheFile) {
    const QString journal = Paths::user_file(SpacedRepetitionManager::JOURNAL_PATH);
    SpacedRepetitionManager srs;
    srs.record_result("a", true);
    srs.record_result("b", false);
    srs.record_result("a", true);
    // Answers alone do not write the records file; it comes with the compaction below.
    EXPECT_FALSE(QFile::exists(file()));
    QFile lines(journal);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    // One line for each answer, so the card answered twice has two.
    EXPECT_EQ(lines.readAll().count('\n'), 3);
    lines.close();
    // Another start sees every answer, the newest line of a card winning.
    EXPECT_EQ(SpacedRepetitionManager().get_record("a")["reps"], 2);
    srs.record_result("c", true);
    srs.compact();
    // QFileInfo gives size 0 for a missing file too, so an emptied and a removed journal both
    // pass.
    EXPECT_EQ(QFileInfo(journal).size(), 0);
    SpacedRepetitionManager again;
    EXPECT_EQ(again.all_records(), srs.all_records());
    EXPECT_EQ(slurp(), JsonFile::dump_compact(srs.all_records()));
}

TEST_F(SpacedRepetitionTest, ADamagedJournalLineKeepsTheLinesBeforeItAndTheJournalAside) {
    const QString journal = Paths::user_file(SpacedRepetitionManager::JOURNAL_PATH);
    const QByteArray good = R"({"a":{"ease":2.6,"reps":1,"seen":1,"correct":1}})" "\n";
    // This line is valid by itself. It stands after the damaged one to show that reading stops
    // there and does not skip ahead.
    const QByteArray later = R"({"c":{"ease":2.6,"reps":1,"seen":1,"correct":1}})" "\n";
    const struct {
        const char* name;
        QByteArray line;
    } cases[] = {
        {"not JSON", "{\"b\":{\"ease\":\n"},
        {"two records on a line", R"({"b":{},"x":{}})" "\n"},
        {"a record that is no object", R"({"b":7})" "\n"},
        {"a list", "[1]\n"},
        {"nested too deep", "{\"b\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}\n"},
        {"not UTF-8", "{\"\xff\":{}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = good + c.line + later;
        ASSERT_TRUE(Files::atomic_write(journal, text));
        {
            SpacedRepetitionManager srs;
            EXPECT_TRUE(srs.has_record("a"));
            EXPECT_FALSE(srs.has_record("c"));
            // The start itself empties the journal, once the readable record has gone into the
            // records file.
            EXPECT_EQ(QFileInfo(journal).size(), 0);
        }
        // The damaged journal is kept as it was; the file now holds what could be read.
        const QStringList kept = QDir(Paths::user_file(QString())).entryList({"srs_state.journal.unreadable-*"});
        // Exactly one copy is expected, as each round removes its own.
        ASSERT_EQ(kept.size(), 1);
        QFile aside(Paths::user_file(kept.first()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), text);
        ASSERT_TRUE(aside.remove());
        // The journal is empty now, so this record can only come from the records file.
        EXPECT_TRUE(SpacedRepetitionManager().has_record("a"));
        // Without this, the next case would find "a" in the records file even if its journal were
        // not read at all.
        ASSERT_TRUE(QFile::remove(file()));
    }
}

}  // namespace
