/*
 * Feeds damaged saved states, malformed bank questions and extreme times into AdaptiveChainEngine,
 * then asks AdaptiveChainStore::valid_state whether the resulting state could be saved. The first
 * three tests work in memory, with time passed in by hand. The fixture tests go through the store:
 * sign_in gives a key, load_state gives the state for setup, the engine serves and takes answers,
 * and save_state writes the result back. The profile has to be registered before a key is asked
 * for, because the key depends on who is signed in.
 */
#include "AdaptiveBank.h"
#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "engine/Files.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QFile>
#include <nlohmann/json.hpp>

#include <limits>

using nlohmann::json;
using AdaptiveBank::Item;
using AdaptiveBank::bank;

namespace {
// The fixed present for these tests. The history row below sets review_due to this same value, so
// its review counts as due and the session opens in "delayed"; a review_due of 0 opens in
// "diagnostic".
constexpr qint64 T = 1800000000;

// Two diagnostic and three transfer questions over families f1 and f2, with a different last
// number each so that none passes for a repeat of another. Five right answers are enough to end in
// "assessment_passed", which is why the tests call answer_right with 5.
json small_bank() {
    return bank({{"d1", "diagnostic", "chain_power", "f1", "application", 1, 1},
                 {"d2", "diagnostic", "chain_power", "f2", "application", 1, 2},
                 {"t1", "transfer", "chain_power", "f1", "application", 2, 11},
                 {"t2", "transfer", "chain_power", "f2", "application", 2, 12},
                 {"t3", "transfer", "chain_power", "f1", "application", 2, 13}});
}

// Ids repeat after 50, so event(0) and event(50) both name q0. A long history built from these is
// large by its number of events, not by its number of different questions.
json event(int i) {
    return {{"session_id", "old"}, {"question_id", "q" + std::to_string(i % 50)}, {"correct", true}, {"assisted", false},
            {"phase", "practice"}, {"fingerprint", ""}};
}

// Wraps the text in one list per step: nested(2) gives [["core"]]. Building each level with
// json::array makes sure that it is a list of one element.
json nested(int depth) {
    json value = "core";
    for (int i = 0; i < depth; ++i) value = json::array({std::move(value)});
    return value;
}

// A file that can't be opened gives the same empty bytes as an empty file, so the callers assert
// that the save succeeded before they compare contents.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Asks and answers right until the session ends or max answers were given.
void answer_right(AdaptiveChainEngine& engine, int max) {
    // Asking for the question comes before each submit, so there is one on show to answer, and an
    // empty reply ends the loop before max. Option "a" is the right one in the questions that bank
    // builds.
    for (int i = 0; i < max && !engine.next_question().empty(); ++i) engine.submit("a");
}
}  // namespace

// Each row damages one part of a stored state. A history or exposed_assessment of the wrong type
// is replaced by a list and the state can be saved; a bad status, review date, exposure list or
// history event stays as it was, so the store refuses the state. In both cases setup must still
// open a session in the named phase.
TEST(AdaptiveHostileRecordsTest, PreviousStatesOfTheWrongShapeNeverCrashAndAreNeverRepaired) {
    const struct {
        const char* name;
        json previous;
        bool savable;  // whether the store would take the state afterwards
        const char* phase;
    } cases[] = {
        {"lists of the wrong type become lists",
         {{"schema_version", 1}, {"status", "improving"}, {"review_due", 0}, {"history", "x"}, {"exposed_assessment", 5}},
         true, "diagnostic"},
        {"a status that is no text stays and the state is refused",
         {{"schema_version", 1}, {"status", 5}, {"review_due", 0}}, false, "diagnostic"},
        {"a review date that is text", {{"schema_version", 1}, {"status", "improving"}, {"review_due", "soon"}}, false,
         "diagnostic"},
        {"a huge review date is far ahead", {{"schema_version", 1}, {"status", "improving"}, {"review_due", 1e300}}, true,
         "diagnostic"},
        {"a negative review date", {{"schema_version", 1}, {"status", "improving"}, {"review_due", -5}}, false, "diagnostic"},
        {"exposure lists of the wrong type",
         {{"schema_version", 1}, {"status", "improving"}, {"review_due", 0}, {"exposed_questions", "q"},
          {"exposed_fingerprints", {{"x", 1}}}},
         false, "diagnostic"},
        {"history events of the wrong shape",
         {{"schema_version", 1}, {"status", "improving"}, {"review_due", T}, {"history", {5, {{"question_id", {1}}}}}},
         false, "delayed"},
        {"nested deeper than any reader takes",
         {{"schema_version", 1}, {"status", "improving"}, {"review_due", 0}, {"notes", nested(80)}}, false, "diagnostic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveChainEngine engine;
        // A new engine for each row keeps the damage of one row out of the next. With the present
        // at T, only the row whose review_due equals T starts in "delayed"; the text, negative and
        // huge dates all fall to "diagnostic".
        engine.setup(small_bank(), c.previous, T, "tok");
        EXPECT_EQ(engine.phase(), c.phase);
        answer_right(engine, 1);  // the engine's own writes come later: nothing has overwritten them yet
        EXPECT_EQ(AdaptiveChainStore::valid_state(engine.state()), c.savable) << engine.state().dump();
    }
}

// Of the six entries just "odd" can be served. The others are a bare number, a numeric id, options
// that are text, options without a text id, and a kind that is a list. "odd" has a usable id,
// kind, skill and one usable option, and carries its damage in the less vital fields.
TEST(AdaptiveHostileRecordsTest, HostileBankQuestionsAreSkippedOrRefused) {
    json items = json::array({
        5,
        {{"id", 7}, {"kind", "diagnostic"}, {"skill_id", "chain_power"}, {"options", {{{"id", "a"}}}}},
        {{"id", "no_options"}, {"kind", "diagnostic"}, {"skill_id", "chain_power"}, {"options", "abc"}},
        {{"id", "no_option_ids"}, {"kind", "diagnostic"}, {"skill_id", "chain_power"}, {"options", {{{"id", 1}}, "b"}}},
        {{"id", "kind_list"}, {"kind", {"diagnostic"}}, {"skill_id", "chain_power"}, {"options", {{{"id", "a"}}}}},
        {{"id", "odd"},
         {"kind", "diagnostic"},
         {"skill_id", "chain_power"},
         {"pedagogy_rank", 1e300},
         {"family", {1, 2}},
         {"pedagogy_intent", 3},
         {"question", {{"x", 1}}},
         {"options", {{{"id", 2}}, {{"id", "a"}, {"misconception_id", {1}}}}}},
    });
    AdaptiveChainEngine engine;
    engine.setup(items, json::object(), T, "tok");
    const json shown = engine.next_question();
    ASSERT_EQ(shown["id"], "odd");
    EXPECT_EQ(engine.submit("2")["accepted"], false);  // an option id that is no text matches nothing
    // The refused answer must not use up the question: the same one still takes "a" afterwards.
    const json result = engine.submit("a");
    EXPECT_EQ(result["accepted"], true);
    EXPECT_EQ(result["correct"], false);  // no correct option named
    EXPECT_EQ(result["cause"], "unknown");
    // The event holds cleaned values, not the bank's own. The rank 1e300 is capped at
    // 9007199254740991, which is 2^53 - 1; the family list becomes an empty text; the numeric
    // intent becomes "application"; and a question that is a record gives no statement to
    // fingerprint. Copying the raw fields instead could make the state unsavable.
    const json& e = engine.session_events().back();
    EXPECT_EQ(e["pedagogy_rank"], 9007199254740991);
    EXPECT_EQ(e["family"], "");
    EXPECT_EQ(e["pedagogy_intent"], "application");
    EXPECT_EQ(e["fingerprint"], "");
    EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
    // The one usable question has been answered, so the session ends for want of fresh ones
    // instead of repeating it.
    EXPECT_TRUE(engine.next_question().empty());
    EXPECT_EQ(engine.stop_reason(), "insufficient_fresh_questions");
}

// Engine time is held between 0 and 2^53 - 1: the largest qint64 becomes 9007199254740991, and -5
// becomes 0. The time is set to the maximum again before answering because the -5 check has just
// moved it to 0.
TEST(AdaptiveHostileRecordsTest, TimesAtTheEndOfTheRangeSaturate) {
    AdaptiveChainEngine engine;
    engine.setup(small_bank(), json::object(), std::numeric_limits<qint64>::max(), "tok");
    EXPECT_EQ(engine.now(), 9007199254740991);
    engine.set_now(-5);
    EXPECT_EQ(engine.now(), 0);
    engine.set_now(std::numeric_limits<qint64>::max());
    answer_right(engine, 5);
    EXPECT_EQ(engine.stop_reason(), "assessment_passed");
    // The present is already at the cap, so a later review date has no room and stays there
    // instead of overflowing.
    EXPECT_EQ(engine.state()["review_due"], 9007199254740991);
    EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
}

// Signs students in by registering a fake profile, so that the store's key follows the student,
// and keeps those profiles until the test ends.
class AdaptiveStoreRoundTest : public AppFixture {
protected:
    // The registry is emptied before the profiles given to it are deleted, so it is not left
    // holding deleted objects. The base fixture is torn down last.
    void TearDown() override {
        Services::clear();
        qDeleteAll(owned);
        AppFixture::TearDown();
    }
    // Replaces whoever was signed in and returns the store key for this student. The earlier
    // profile is not deleted here; it stays in owned until TearDown.
    QString sign_in(const char* student) {
        Services::clear();
        auto* profile = new FakeProfile("3AS", "mathematics", QString::fromLatin1(student));
        owned.append(profile);
        Services::add(QStringLiteral("Profile"), profile);
        return AdaptiveChainStore::context();
    }
    // The fixture owns these objects and deletes them in TearDown, so a test must not delete them
    // itself.
    QList<QObject*> owned;
};

// 2000 events is the most the store takes: this history is saved, and one with 2001 is refused.
// Dropping the oldest event to make room would hide the limit and lose evidence, so the engine
// keeps 2001 and the save fails.
TEST_F(AdaptiveStoreRoundTest, AFullHistoryIsNeverTrimmedAndItsNextSaveIsRefused) {
    const QString key = sign_in("stu_aaaaaaaaaaaaaaaaaaaaaaaa");
    json full = {{"schema_version", 1}, {"status", "improving"}, {"review_due", 0}, {"history", json::array()}};
    for (int i = 0; i < 2000; ++i) full["history"].push_back(event(i));
    ASSERT_TRUE(AdaptiveChainStore::save_state(key, full));
    const QByteArray before = slurp(AdaptiveChainStore::state_path(key));

    const json loaded = AdaptiveChainStore::load_state(key);
    ASSERT_EQ(loaded["ok"], true);
    AdaptiveChainEngine engine;
    engine.setup(small_bank(), loaded["state"], T, "tok");
    ASSERT_FALSE(engine.next_question().empty());
    // Showing a question changes the exposure records but adds no history event, so the count is
    // still 2000 and this save passes.
    EXPECT_TRUE(AdaptiveChainStore::save_state(key, engine.state()));  // shown, not yet answered
    engine.set_now(T + 5);
    ASSERT_EQ(engine.submit("a")["accepted"], true);
    EXPECT_EQ(engine.state()["history"].size(), 2001u);
    EXPECT_FALSE(AdaptiveChainStore::valid_state(engine.state()));
    EXPECT_FALSE(AdaptiveChainStore::save_state(key, engine.state()));
    // A refused save must leave the last good file in place, so reading it back still gives 2000
    // events.
    const json kept = AdaptiveChainStore::load_state(key);
    EXPECT_EQ(kept["state"]["history"].size(), 2000u);
    EXPECT_NE(slurp(AdaptiveChainStore::state_path(key)), before);  // the exposure save landed
}

TEST_F(AdaptiveStoreRoundTest, ASecondLearnerStartsFromTheirOwnRecord) {
    const QString first = sign_in("stu_aaaaaaaaaaaaaaaaaaaaaaaa");
    AdaptiveChainEngine engine;
    engine.setup(small_bank(), AdaptiveChainStore::load_state(first)["state"], T, "tok");
    answer_right(engine, 5);
    ASSERT_EQ(engine.stop_reason(), "assessment_passed");
    ASSERT_TRUE(AdaptiveChainStore::save_state(first, engine.state()));
    const QByteArray first_file = slurp(AdaptiveChainStore::state_path(first));

    const QString second = sign_in("stu_bbbbbbbbbbbbbbbbbbbbbbbb");
    ASSERT_NE(second, first);
    // A student without a record gets ok with an empty state, not an error, and the engine builds
    // its starting values from that.
    const json loaded = AdaptiveChainStore::load_state(second);
    ASSERT_EQ(loaded["ok"], true);
    EXPECT_EQ(loaded["state"], json::object());
    AdaptiveChainEngine next;
    next.setup(small_bank(), loaded["state"], T + 100, "tok2");
    EXPECT_EQ(next.state()["status"], "not_assessed");
    EXPECT_EQ(next.state()["history"], json::array());
    EXPECT_EQ(next.phase(), "diagnostic");
    answer_right(next, 1);
    ASSERT_TRUE(AdaptiveChainStore::save_state(second, next.state()));
    // Comparing the bytes shows that saving the second learner did not touch the first learner's
    // file, not even to rewrite it differently.
    EXPECT_EQ(slurp(AdaptiveChainStore::state_path(first)), first_file);
}
