/*
 * Plays sessions of AdaptiveSkillEngine on a small bank and checks the phase, the stop reason and
 * the stored state after the answers. Right diagnostic answers lead to transfer; wrong ones go
 * through confirm to support. The cause of a wrong answer is looked up in the entry's
 * foundation_routes, and a routed cause makes the engine ask the support loader for that
 * foundation's questions. Beginner settings have to be given after setup, because setup clears
 * them. The answer helper also checks, after each submit, that the state could still be saved.
 */
#include "AdaptiveBank.h"

#include "adaptive/AdaptiveSkillEngine.h"
#include "learner/review/AdaptiveChainStore.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

using nlohmann::json;
using AdaptiveBank::Item;
using AdaptiveBank::bank;

namespace {
constexpr qint64 T = 1800000000;
// Both the entry's id and the default skill of item, so the bank's questions belong to the entry
// under test unless a row names another skill.
const char SKILL[] = "limits_2as";

// Routes go from a cause to the id of a foundation skill. Option "b" of the bank's questions
// carries missing_inner, so a wrong "b" leads to fractions_1as; option "c" has no known cause and
// leads nowhere.
json definition() {
    return {{"id", SKILL}, {"foundation_routes", {{"missing_inner", "fractions_1as"}, {"sign_inner", "signs_1as"}}}};
}

// Moves the skill to the end so that it can have a default, then puts the values back in Item's
// field order. Two questions with the same print would count as one item, so the tests give each
// its own number.
Item item(const char* id, const char* kind, const char* family, const char* intent, int rank, int print,
          const char* skill = SKILL) {
    return {id, kind, skill, family, intent, rank, print};
}

// Eight questions that cover each phase used here, though confirm and practice have one apiece.
// The bank sizes 8 and 10 in the support test are counted from this list, so adding a question
// here changes them.
json skill_bank() {
    return bank({item("d1", "diagnostic", "f1", "application", 1, 1), item("d2", "diagnostic", "f2", "application", 1, 2),
                 item("c1", "confirm", "f1", "application", 2, 3), item("s1", "support", "g1", "application", 1, 4),
                 item("s2", "support", "g2", "method", 1, 5), item("p1", "practice", "f1", "application", 2, 6),
                 item("t1", "transfer", "f1", "application", 2, 7), item("t2", "transfer", "f2", "application", 2, 8)});
}

// Answers what next_question shows; false when the session gave nothing to answer.
bool answer(AdaptiveSkillEngine& engine, const char* option, bool assisted = false) {
    // Without this check an ended session and a refused answer could not both be reported as false
    // by one call.
    if (engine.next_question().empty()) return false;
    const bool accepted = engine.submit(option, assisted)["accepted"] == true;
    // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns bool.
    EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state())) << engine.state().dump();
    return accepted;
}

// Replies with the same rows whatever id is asked for, and notes the ids in order. A test can then
// see both which foundation was wanted and how often.
struct Loader {
    json rows;
    std::vector<std::string> asked;
    // The returned function holds a pointer to this object, so the Loader must stay where it is
    // for as long as the engine may call it.
    AdaptiveSkillEngine::SupportLoader fn() {
        return [this](const std::string& id) {
            asked.push_back(id);
            return rows;
        };
    }
};
}  // namespace

TEST(AdaptiveSkillEngineTest, SetUpStoresTheEntryAndTheSkillId) {
    AdaptiveSkillEngine engine;
    // The stored state names another skill on purpose: if setup just kept the old value, the
    // skill_id check below would fail.
    json previous = {{"schema_version", 1}, {"status", "improving"}, {"history", json::array()}, {"review_due", 0},
                     {"skill_id", "another_skill"}};
    engine.setup(skill_bank(), previous, T, "tok", definition());
    EXPECT_EQ(engine.config(), definition());
    EXPECT_EQ(engine.state()["skill_id"], SKILL);
    EXPECT_EQ(engine.next_question()["skill_id"], SKILL);
    EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
}

TEST(AdaptiveSkillEngineTest, AnEntryWithoutIdServesNothing) {
    // Questions without a skill id must not pass for the skill of an entry without one.
    json items = skill_bank();
    for (json& q : items) q.erase("skill_id");
    // Three ways to have no usable id: a record without one, a number in its place, and an entry
    // that is text instead of a record. The text spells the right id and still must not be taken
    // for it.
    for (const json& entry : {json::object(), json{{"id", 5}}, json("limits_2as")}) {
        AdaptiveSkillEngine engine;
        engine.setup(items, json::object(), T, "tok", entry);
        EXPECT_TRUE(engine.next_question().empty());
        EXPECT_EQ(engine.stop_reason(), "insufficient_fresh_questions");
        EXPECT_EQ(engine.state()["skill_id"], "");
    }
}

TEST(AdaptiveSkillEngineTest, SupportTargetsTheRoutedFoundationOnce) {
    // Four rows, of which two may be used. fa and fb are support questions of fractions_1as; fx
    // belongs to another skill and fp is of another kind. The bank therefore grows from 8 to 10,
    // not to 12.
    const json foundation_rows = bank({item("fa", "support", "h1", "application", 1, 20, "fractions_1as"),
                                       item("fb", "support", "h2", "application", 1, 21, "fractions_1as"),
                                       item("fx", "support", "h3", "application", 1, 22, "signs_1as"),
                                       item("fp", "practice", "h4", "application", 1, 23, "fractions_1as")});
    const struct {
        const char* name;
        json rows;
        const char* cause_option;  // the diagnostic answer that sets the session cause
        std::vector<std::string> asked;
        // Compared as the start of an id: "s" lets either s1 or s2 come first, while "fa" names
        // one question.
        const char* first_support;  // "": the session ended
        const char* stop;
        std::size_t bank_size;
    } cases[] = {
        {"a routed cause loads the foundation's own support rows", foundation_rows, "b", {"fractions_1as"}, "fa", "", 10},
        {"a foundation without support rows is unavailable", bank({item("fp", "practice", "h", "application", 1, 23, "fractions_1as")}),
         "b", {"fractions_1as"}, "", "foundation_unavailable", 8},
        {"a loader reply that is no list", json("oops"), "b", {"fractions_1as"}, "", "foundation_unavailable", 8},
        {"an unknown cause stays on the skill itself", foundation_rows, "c", {}, "s", "", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveSkillEngine engine;
        engine.setup(skill_bank(), json::object(), T, "tok", definition());
        Loader loader{c.rows, {}};
        engine.set_support_loader(loader.fn());
        ASSERT_TRUE(answer(engine, c.cause_option));
        // This wrong answer has no known cause, yet the routed rows still ask for fractions_1as.
        // The cause found in the diagnostic answer has to outlast it.
        ASSERT_TRUE(answer(engine, "c"));  // confirm
        ASSERT_EQ(engine.phase(), "support");
        const json shown = engine.next_question();
        EXPECT_EQ(loader.asked, c.asked);
        // Rows that do not fit must not enter the bank, even when the loader returned them. With
        // no fitting row the size stays at 8.
        EXPECT_EQ(engine.bank().size(), c.bank_size);
        EXPECT_EQ(engine.stop_reason(), c.stop);
        if (*c.first_support) {
            EXPECT_EQ(shown["id"].get<std::string>().substr(0, std::strlen(c.first_support)), c.first_support);
        } else {
            EXPECT_TRUE(shown.empty());
            // The text tells the learner that the foundation step could not be loaded, that no
            // support or success was counted for it, and that they can go back to the skills.
            EXPECT_EQ(engine.recommendation(),
                      QStringLiteral("تعذر تحميل الخطوة التأسيسية بأمان. لم نحتسب دعمًا أو نجاحًا وهميًا؛ يمكنك الرجوع إلى المهارات."));
        }
        EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
    }
}

TEST(AdaptiveSkillEngineTest, AFoundationIsAskedForAtMostOnceASession) {
    const json rows = bank({item("fa", "support", "h1", "application", 1, 20, "fractions_1as"),
                            item("fb", "support", "h2", "method", 1, 21, "fractions_1as")});
    json items = skill_bank();
    // The second practice question is needed further down: two wrong practice answers send the
    // learner back to support, and skill_bank has just one practice question.
    items.push_back(AdaptiveBank::question(item("p2", "practice", "f2", "method", 2, 30)));
    AdaptiveSkillEngine engine;
    engine.setup(items, json::object(), T, "tok", definition());
    Loader loader{rows, {}};
    engine.set_support_loader(loader.fn());
    ASSERT_TRUE(answer(engine, "b"));
    ASSERT_TRUE(answer(engine, "c"));
    ASSERT_TRUE(answer(engine, "b"));  // foundation question, wrong
    // The event is filed under the foundation's skill, not the session's, so the history shows
    // which skill was really answered.
    EXPECT_EQ(engine.session_events().back()["skill_id"], "fractions_1as");
    ASSERT_TRUE(answer(engine, "a"));  // the second: right, so practice
    EXPECT_EQ(engine.phase(), "practice");
    // The foundation stays marked as loaded after support is over. This mark is what keeps the
    // second visit from asking the loader again.
    EXPECT_EQ(engine.loaded_foundations(), (std::map<std::string, bool>{{"fractions_1as", true}}));
    // Two wrong practice answers of the same cause bring the learner back to support.
    ASSERT_TRUE(answer(engine, "b"));
    ASSERT_TRUE(answer(engine, "b"));
    EXPECT_EQ(engine.phase(), "support");
    // The count starts anew on the return to support; the two answers of the first visit are not
    // carried over.
    EXPECT_EQ(engine.support_count(), 0);
    // Both foundation questions were shown; the memo stands and nothing is loaded again.
    EXPECT_TRUE(engine.next_question().empty());
    // s1 and s2 of the skill itself were never shown, yet they do not fill in: with the cause
    // still routed, support ends once the foundation's own questions are used up.
    EXPECT_EQ(engine.stop_reason(), "insufficient_fresh_questions");
    EXPECT_EQ(loader.asked, std::vector<std::string>{"fractions_1as"});
    EXPECT_EQ(engine.recommended_foundation(), "fractions_1as");
}

// The advice falls back to the skill itself whenever no usable route exists: before an answer, for
// an unknown or unrouted cause, for routes given as a list, and for a route that is a number. It
// is never empty in these rows.
TEST(AdaptiveSkillEngineTest, RecommendedFoundationFollowsTheSessionCause) {
    const struct {
        const char* name;
        json config;
        const char* option;
        const char* cause;
        const char* expected;
    } cases[] = {
        {"before any cause", definition(), nullptr, "missing_inner", SKILL},
        {"a routed cause", definition(), "b", "missing_inner", "fractions_1as"},
        {"a cause without a route", definition(), "b", "outer_power", SKILL},
        {"an unknown cause", definition(), "c", "missing_inner", SKILL},
        {"routes that are no record", {{"id", SKILL}, {"foundation_routes", {"fractions_1as"}}}, "b", "missing_inner", SKILL},
        {"a route that is no text", {{"id", SKILL}, {"foundation_routes", {{"missing_inner", 5}}}}, "b", "missing_inner", SKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json items = skill_bank();
        // Option 1 is "b". The row's cause is placed on d1 alone, so the test relies on d1 being
        // shown first; d2 keeps its own cause.
        items[0]["options"][1]["misconception_id"] = c.cause;
        AdaptiveSkillEngine engine;
        engine.setup(items, json::object(), T, "tok", c.config);
        if (c.option) ASSERT_TRUE(answer(engine, c.option));
        EXPECT_EQ(engine.recommended_foundation(), c.expected);
    }
}

// A slip in the checks drops what was gained. A wrong answer sends the learner to support; a right
// answer with a hint sends them to practice, since it proves no independent skill. In both cases
// no review is planned and the streak is 0.
TEST(AdaptiveSkillEngineTest, AssessmentSlipsGoBackWithFreshSupportCounts) {
    const struct {
        const char* name;
        const char* option;
        bool assisted;
        const char* phase;
        const char* status;
    } cases[] = {
        {"a wrong transfer answer goes to support", "b", false, "support", "needs_support"},
        {"a hinted right transfer answer goes to practice", "a", true, "practice", "improving"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveSkillEngine engine;
        engine.setup(skill_bank(), json::object(), T, "tok", definition());
        // Two right diagnostic answers are enough to skip confirm, support and practice.
        ASSERT_TRUE(answer(engine, "a"));
        ASSERT_TRUE(answer(engine, "a"));
        ASSERT_EQ(engine.phase(), "transfer");
        ASSERT_TRUE(answer(engine, c.option, c.assisted));
        EXPECT_EQ(engine.phase(), c.phase);
        EXPECT_EQ(engine.state()["status"], c.status);
        EXPECT_EQ(engine.state()["review_due"], 0);
        EXPECT_EQ(engine.support_count(), 0);
        EXPECT_EQ(engine.support_correct(), 0);
        EXPECT_EQ(engine.assessment_streak(), 0);
    }
}

TEST(AdaptiveSkillEngineTest, PrerequisiteAdviceIsTheCatalogText) {
    AdaptiveSkillEngine engine;
    engine.setup(skill_bank(), json::object(), T, "tok", definition());
    // Four wrong answers in a row: "c" in diagnostic and "c" in confirm lead to support with no
    // known cause, so support stays on the skill itself. Two wrong answers there end the session.
    for (const char* option : {"c", "c", "b", "b"}) ASSERT_TRUE(answer(engine, option));
    EXPECT_EQ(engine.stop_reason(), "prerequisite_support_needed");
    // The text advises the learner to go over this skill's lesson without hurry, and to review an
    // earlier requirement too if it proves difficult.
    EXPECT_EQ(engine.recommendation(),
              QStringLiteral("راجع شرح هذه المهارة وخذ وقتك. إذا تبيّنت صعوبة في متطلب سابق، راجعه أيضًا؛ لا حاجة للاستعجال."));
}

TEST(AdaptiveSkillEngineTest, BeginnerSessions) {
    // An empty list of levels fits any year: b_method is served to a 1AS learner, while the two
    // application questions that name 2AS and 3AS are held back.
    auto beginner = [](const char* id, const char* kind, const char* intent, int print, json levels) {
        json q = AdaptiveBank::question(item(id, kind, "b1", intent, 1, print));
        q["beginner_only"] = true;
        q["beginner_levels"] = std::move(levels);
        return q;
    };
    json items = bank({item("d_method", "diagnostic", "f1", "method", 1, 1), item("d_app", "diagnostic", "f2", "application", 1, 2),
                       item("t1", "transfer", "f1", "application", 2, 7)});
    // b_method stands before b_app_2as and also fits a 2AS learner, so the second row passes only
    // if application questions are preferred to method ones, whatever their order in the bank.
    items.push_back(beginner("b_method", "diagnostic", "method", 40, json::array()));
    items.push_back(beginner("b_app_2as", "diagnostic", "application", 41, {"2AS"}));
    items.push_back(beginner("b_app_3as", "diagnostic", "application", 42, {"3AS"}));
    items.push_back(beginner("b_transfer", "transfer", "application", 43, json::array()));
    const struct {
        const char* name;
        bool concrete;
        const char* level;
        const char* first;
        bool beginner;
    } cases[] = {
        {"no concrete start: beginner questions stay out", false, "2AS", "d_method", false},
        {"a concrete start opens with a beginner application question of the year", true, "2AS", "b_app_2as", true},
        {"another year's beginner question is not served", true, "1AS", "b_method", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveSkillEngine engine;
        engine.setup(items, json::object(), T, "tok", definition());
        // Both settings go in after setup and before the first next_question, which is where the
        // opening question is chosen and the wish for a concrete start is used up.
        engine.set_prefer_concrete_start(c.concrete);
        engine.set_beginner_level(c.level);
        const json first = engine.next_question();
        EXPECT_EQ(first["id"], c.first);
        EXPECT_EQ(engine.beginner_session(), c.beginner);
        EXPECT_FALSE(engine.prefer_concrete_start());  // cleared after its first use
        // A beginner session never serves a beginner question in the checks.
        engine.submit("a");
        ASSERT_TRUE(answer(engine, "a"));
        // b_transfer is in the bank as well, so getting t1 shows that it was passed over.
        if (engine.phase() == "transfer") EXPECT_EQ(engine.next_question()["id"], "t1");
    }
    // A set-up clears what the caller set for the previous session.
    AdaptiveSkillEngine engine;
    engine.setup(items, json::object(), T, "tok", definition());
    engine.set_prefer_concrete_start(true);
    engine.set_beginner_level("2AS");
    // The same engine is set up a second time without a question having been asked, so the cleared
    // values come from setup and not from the first use.
    engine.setup(items, json::object(), T, "tok2", definition());
    EXPECT_FALSE(engine.prefer_concrete_start());
    EXPECT_EQ(engine.beginner_level(), "");
}
