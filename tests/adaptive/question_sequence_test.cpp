/*
 * Checks how the next question is picked from a list of candidates and the record of earlier
 * answers. Candidates are built from items, events describe answers to items, and a small helper
 * reduces the pick to its id so that tables can compare it. The tests take the rules one at a
 * time: the difficulty aimed at, the points for variety and repetition, the rotation between
 * equals, and then records with missing or malformed fields. The choice is a plain function of its
 * arguments, so no test prepares files, services or a clock.
 */
#include "AdaptiveBank.h"

#include "adaptive/SkillQuestionSequence.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

using nlohmann::json;
using AdaptiveBank::Item;
using AdaptiveBank::bank;
using AdaptiveBank::print;

namespace {
// Records an answer to an item. The phase is given apart from the item's own kind, because a
// practice item may have been answered during support. The fingerprint links the answer to its
// question; an item numbered 0 gets an empty one and so links to nothing.
json event(const char* phase, const Item& item, bool correct = true, bool assisted = false) {
    return {{"phase", phase},          {"family", item.family}, {"pedagogy_intent", item.intent},
            {"pedagogy_rank", item.rank}, {"correct", correct},  {"assisted", assisted},
            {"fingerprint", item.fingerprint ? print(item.fingerprint) : ""}};
}

std::string chosen(const json& candidates, const json& events, const char* phase, qint64 rotation = 0) {
    const json got = SkillQuestionSequence::choose(candidates, events, phase, rotation);
    return got.empty() ? std::string("<none>") : got.value("id", std::string("<no id>"));
}
}  // namespace

TEST(SkillQuestionSequenceTest, AimsAtARankThatRisesAfterSuccess) {
    // The three candidates share family and intent, so variety gives them the same points and the
    // rank alone decides.
    const Item r1{"r1", "practice", "chain_power", "f1", "application", 1, 1};
    const Item r2{"r2", "practice", "chain_power", "f1", "application", 2, 2};
    const Item r3{"r3", "practice", "chain_power", "f1", "application", 3, 3};
    // Same idea as the candidates but its own fingerprint, and it is not in the bank: answering it
    // can move the rank aimed at without using up one of the three.
    const Item done{"done", "practice", "chain_power", "f1", "application", 2, 4};
    const json ranks = bank({r1, r2, r3});
    // One rank of distance costs 8. Practice aims at 2, so r2 loses nothing while r1 and r3 lose
    // 8. After a right, unassisted rank 2 answer in the same phase the aim is 3: r3 loses nothing,
    // r2 loses 8 and r1 loses 16.
    const struct {
        const char* name;
        const char* phase;
        json events;
        const char* expected;
    } cases[] = {
        {"diagnostic starts at rank 1", "diagnostic", json::array(), "r1"},
        {"support starts at rank 1", "support", json::array(), "r1"},
        {"practice starts at rank 2", "practice", json::array(), "r2"},
        {"transfer starts at rank 2", "transfer", json::array(), "r2"},
        {"after a right unassisted rank 2 answer, rank 3", "practice", {event("practice", done)}, "r3"},
        {"an assisted answer does not raise it", "practice", {event("practice", done, true, true)}, "r2"},
        {"a wrong answer does not raise it", "practice", {event("practice", done, false)}, "r2"},
        {"success in another phase does not count", "practice", {event("diagnostic", done)}, "r2"},
        {"never above 3", "practice", {event("practice", Item{"x", "practice", "chain_power", "f1", "application", 9, 4})}, "r3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chosen(ranks, c.events, c.phase), c.expected);
    }
}

TEST(SkillQuestionSequenceTest, ScoresVarietyAndRepetition) {
    // Named by what differs from `last`, which is the most recent answer in most rows. This one
    // shares family and intent with it but not the fingerprint, so it is a repeat of the idea and
    // still a fresh question.
    const Item same{"same", "practice", "chain_power", "f1", "method", 2, 1};
    const Item other_intent{"other_intent", "practice", "chain_power", "f1", "application", 2, 2};
    const Item other_family{"other_family", "practice", "chain_power", "f2", "method", 2, 3};
    const Item both{"both", "practice", "chain_power", "f2", "application", 2, 4};
    const Item last{"last", "practice", "chain_power", "f1", "method", 2, 5};
    // An idea is family and intent together. Against `last`, "far" scores 11 - 8 = 3 and "same"
    // scores -5 for the repeated idea, so "far" wins. In the row with a and b both get 5 for a new
    // family and the same rank cost; a loses 5 more for the practice answer on its idea, while b's
    // earlier answer was diagnostic and costs nothing. The run counts back from the newest event:
    // with a support answer in between it is 1, not 3. Freshness ignores the phase, so an item
    // answered in support is also used up for practice.
    const struct {
        const char* name;
        json candidates;
        json events;
        const char* phase;
        const char* expected;
    } cases[] = {
        // +6 for another intent beats +5 for another family.
        {"intent change outweighs family change", bank({other_family, other_intent}), {event("practice", last, false)}, "practice",
         "other_intent"},
        {"both changes win", bank({same, other_intent, other_family, both}), {event("practice", last, false)}, "practice", "both"},
        // Rank 3 costs 8, a change of both earns 11: variety wins over one rank of distance.
        {"variety outweighs one rank", bank({same, Item{"far", "practice", "chain_power", "f9", "application", 3, 6}}),
         {event("practice", last, false)}, "practice", "far"},
        // Each same-idea event of the phase costs 5; a diagnostic event of that idea costs nothing.
        {"same-idea events of the phase cost",
         bank({Item{"a", "practice", "chain_power", "f2", "method", 2, 7}, Item{"b", "practice", "chain_power", "f3", "method", 2, 8}}),
         {event("practice", Item{"x", "practice", "chain_power", "f2", "method", 2, 10}),
          event("diagnostic", Item{"y", "practice", "chain_power", "f3", "method", 2, 11}),
          event("practice", Item{"z", "practice", "chain_power", "f4", "method", 2, 12})},
         "practice", "b"},
        // Three answers in a row on one idea exclude it, even when it is the only one left.
        {"a fourth of one idea is refused", bank({same}),
         {event("practice", last, false), event("practice", last, false), event("practice", last, false)}, "practice", "<none>"},
        {"another idea is still chosen", bank({same, both}),
         {event("practice", last, false), event("practice", last, false), event("practice", last, false)}, "practice", "both"},
        {"two in a row are no run yet", bank({same}), {event("practice", last), event("practice", last)}, "practice", "same"},
        {"a run broken by another phase", bank({same}),
         {event("practice", last), event("practice", last), event("support", last), event("practice", last)}, "practice",
         "same"},
        {"transfer takes application questions only", bank({same, other_family}), json::array(), "transfer", "<none>"},
        {"delayed too", bank({both, same}), json::array(), "delayed", "both"},
        {"practice takes any intent", bank({same}), json::array(), "practice", "same"},
        {"an item already answered is not fresh", bank({same, other_intent}), {event("support", same)}, "practice",
         "other_intent"},
        {"no fresh candidate", bank({same}), {event("support", same)}, "practice", "<none>"},
        {"no candidates", json::array(), json::array(), "practice", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chosen(c.candidates, c.events, c.phase), c.expected);
    }
}

TEST(SkillQuestionSequenceTest, RotationDecidesTies) {
    // Equal in family, intent and rank, with no events: the scores tie and just the rotation is
    // left to decide.
    const json equal = bank({{"e0", "practice", "chain_power", "f1", "application", 2, 1},
                             {"e1", "practice", "chain_power", "f1", "application", 2, 2},
                             {"e2", "practice", "chain_power", "f1", "application", 2, 3}});
    // The index is the rotation modulo 3, folded into 0 to 2: 5 gives 2, and -1 and -4 give 2 as
    // well. C++ leaves a negative remainder for negative numbers, and the smallest qint64 has no
    // positive counterpart, so neither a bare remainder nor taking the absolute value first would
    // do. Both extremes land on 1.
    const struct {
        qint64 rotation;
        const char* expected;
    } cases[] = {{0, "e0"}, {1, "e1"}, {5, "e2"}, {6, "e0"}, {-1, "e2"}, {-4, "e2"},
                 {std::numeric_limits<qint64>::min(), "e1"}, {std::numeric_limits<qint64>::max(), "e1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(chosen(equal, json::array(), "practice", c.rotation), c.expected);
    }
}

TEST(SkillQuestionSequenceTest, QuestionsWithoutStatementAreAlwaysFresh) {
    // An array of one object that has no question text, and so nothing to make a fingerprint from.
    // The event below has an empty fingerprint too; if two empty ones counted as a match, a single
    // such answer would use up all questions of this sort.
    json blank = {{{"id", "n1"}, {"kind", "practice"}}};
    const json events = {{{"phase", "practice"}, {"fingerprint", ""}, {"correct", true}, {"assisted", false}}};
    EXPECT_EQ(chosen(blank, events, "practice"), "n1");
}

TEST(SkillQuestionSequenceTest, HostileRecordsChooseSafely) {
    // Practice aims at 2. Held to 9007199254740991 either way, "h" is 9007199254740989 away and
    // "t" is 9007199254740993 away, so "h" is nearer. Without a limit the distance of 2 would
    // vanish beside 1e300 and the two could not be ordered.
    const json huge_rank = {{{"id", "h"}, {"pedagogy_rank", 1e300}, {"question", "h"}},
                            {{"id", "t"}, {"pedagogy_rank", "3"}, {"difficulty", -1e300}, {"question", "t"}}};
    // Ranks held to the safe integers, so the scores stay ordered: the text rank is no number and
    // the difficulty behind it is the farther one.
    EXPECT_EQ(chosen(huge_rank, json::array(), "practice"), "h");
    // Candidates that are not objects are skipped and the usable one is found behind them. Events
    // that are not an array count as no events.
    EXPECT_EQ(chosen(json({5, "x", nullptr, {{"id", "ok"}, {"question", "q"}}}), json("no events"), "practice"), "ok");
    EXPECT_EQ(chosen(json::object(), json::array(), "practice"), "<none>");
    // A bare number, and an event with a numeric phase, a list as family and text as rank. The
    // result is the same as with no events at all.
    const json odd_events = {5, {{"phase", 3}, {"family", {1}}, {"pedagogy_rank", "x"}}};
    EXPECT_EQ(chosen(huge_rank, odd_events, "practice"), "h");
}

TEST(SkillQuestionSequenceTest, LabelNamesTheIntent) {
    EXPECT_EQ(SkillQuestionSequence::label({{"pedagogy_intent", "method"}}), QStringLiteral("فهم الطريقة وشروطها"));
    EXPECT_EQ(SkillQuestionSequence::label({{"pedagogy_intent", "error_analysis"}}), QStringLiteral("تحليل اقتراح وتصحيح الخطأ"));
    // A missing intent, one of the wrong type and a question that is not an object share the text
    // of "application", so the screen has a label to show in these cases too.
    for (const json& q : {json{{"pedagogy_intent", "application"}}, json::object(), json{{"pedagogy_intent", 4}}, json(3)})
        EXPECT_EQ(SkillQuestionSequence::label(q), QStringLiteral("تطبيق على مسألة"));
}
