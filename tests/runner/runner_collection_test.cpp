// The style collection: what finished journeys open, the file with its backup, the goal.
#include "support/AppFixture.h"
#include "support/KilledWrite.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerCollection.h"
#include "RunnerDecks.h"
#include "RunnerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

using nlohmann::json;
using Coll = MathRunnerCollection;
using M = MathRunnerModel;

namespace {

using runner_test::put;
using runner_test::slurp;

// A finished journey of a stage with the given answers.
M journey(int stage, int correct, int best_streak) {
    // The stage number is 1-based and picks the deck size, because a journey whose deck does not
    // match its stage is refused. The fields are then set directly as if every question had been
    // answered: journey(3, 4, 2) gives a finished stage 3 run with four right answers and a
    // longest streak of two. Nothing here checks that the numbers agree, so callers can build
    // impossible runs too.
    M m;
    const int count = M::STAGE_COUNTS[std::size_t(stage - 1)];
    runner_test::start(m, runner_test::deck(count));
    m.stage_number = stage;
    m.index = m.answered = count;
    m.correct = correct;
    m.best_streak = best_streak;
    m.phase = M::FINISHED;
    return m;
}

// Builds file content by overwriting keys of a fresh state, so a case names only what differs and
// the other keys stay valid. A key the fresh state lacks would be added. The default has to be an
// empty object, because update() throws on a null json value.
json state(json changes = json::object()) {
    json s = Coll::to_json(Coll::fresh());
    s.update(changes);
    return s;
}

class RunnerCollectionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        collection = std::make_unique<Coll>();
        collection->load_state();
    }
    std::unique_ptr<Coll> collection;
    int serial = 0;
    // Gives every call a token of its own ("screen:1", "screen:2"), so equal journeys still count
    // separately. Tests about tokens call collection->commit directly. An empty optional means the
    // journey was refused, while a result with saved false means it was accepted but could not be
    // written.
    std::optional<Coll::CommitResult> commit(const M& m) { return collection->commit(m, QString("screen:%1").arg(++serial)); }
};

TEST_F(RunnerCollectionTest, JourneysOpenStylesInOrder) {
    EXPECT_EQ(collection->path, data_path("math_runner_collection/v1.json"));
    const struct {
        const char* name;
        std::vector<std::array<int, 3>> journeys;  // stage, correct, best streak
        // Holds only what the last journey of the row opened. In the row with two journeys the
        // first one already opens sunset, so the second reports aurora alone.
        QStringList last_unlocked;
        int journeys_count;
        int best_chain;
        bool first_clear;
    } cases[] = {
        {"two questions, one right", {{1, 1, 1}}, {"sunset"}, 1, 1, true},
        {"no right answer", {{2, 0, 0}}, {}, 1, 0, false},
        {"six of six", {{3, 6, 6}}, {"sunset", "aurora", "royal"}, 1, 6, true},
        {"a chain of three after a first clear", {{1, 2, 2}, {2, 3, 3}}, {"aurora"}, 2, 3, true},
        {"four of four opens no royal", {{2, 4, 4}}, {"sunset", "aurora"}, 1, 4, true},
    };
    for (const auto& c : cases) {
        // All rows share one collection, so the file is removed and the state loaded again to
        // start each row from fresh. The serial keeps rising, so no token comes back in a later
        // row.
        QFile::remove(collection->path);
        collection->load_state();
        std::optional<Coll::CommitResult> result;
        for (const auto& j : c.journeys) result = commit(journey(j[0], j[1], j[2]));
        ASSERT_TRUE(result) << c.name;
        EXPECT_TRUE(result->saved) << c.name;
        EXPECT_EQ(result->unlocked, c.last_unlocked) << c.name;
        EXPECT_EQ(collection->data.journeys, c.journeys_count) << c.name;
        EXPECT_EQ(collection->data.best_chain, c.best_chain) << c.name;
        EXPECT_EQ(collection->data.first_clear, c.first_clear) << c.name;
        // A second instance knows only what is on disk, so equality shows that the whole state was
        // written and passes validation on the way back.
        Coll reread;
        reread.load_state();
        EXPECT_EQ(reread.data, collection->data) << c.name;
    }
}

TEST_F(RunnerCollectionTest, ChainImprovementIsReportedAgainstTheOldBest) {
    ASSERT_TRUE(commit(journey(3, 4, 2)));
    // The streak of 2 equals the best so far, and only a longer one counts as an improvement.
    const auto same = commit(journey(3, 2, 2));
    EXPECT_EQ(same->previous_chain, 2);
    EXPECT_FALSE(same->chain_improved);
    const auto longer = commit(journey(3, 5, 4));
    EXPECT_EQ(longer->previous_chain, 2);
    EXPECT_TRUE(longer->chain_improved);
    // The starting style islands is counted too: islands, sunset and aurora are open. Royal stays
    // closed because five of six is not a perfect run.
    EXPECT_EQ(collection->count_unlocked(), 3);
}

TEST_F(RunnerCollectionTest, ATokenCountsOnce) {
    const M m = journey(1, 2, 2);
    const auto first = collection->commit(m, "a:1");
    // The repeated token returns the first result again, including its unlocked list, although
    // sunset is already open by then. A caller can therefore repeat a commit without counting the
    // journey twice.
    const auto again = collection->commit(m, "a:1");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(again->unlocked, first->unlocked);
    EXPECT_EQ(collection->data.journeys, 1);
    ASSERT_TRUE(collection->commit(m, "a:2"));
    EXPECT_EQ(collection->data.journeys, 2);
    // An empty token cannot identify a journey, so it is refused instead of counted.
    EXPECT_FALSE(collection->commit(m, ""));
    EXPECT_EQ(collection->data.journeys, 2);
}

TEST_F(RunnerCollectionTest, IncompleteOrIncoherentJourneysCountNothing) {
    const struct {
        const char* name;
        // Breaks one rule of an otherwise valid journey. Where two fields change, the second keeps
        // the other rules intact: seven right answers come with a streak of seven, so only the
        // limit of six questions is broken.
        std::function<void(M&)> change;
    } cases[] = {
        {"still running", [](M& m) { m.phase = M::FEEDBACK; }},
        {"stage 4", [](M& m) { m.stage_number = 4; }},
        {"a deck of the wrong size", [](M& m) { m.questions.pop_back(); }},
        {"index short", [](M& m) { m.index = 5; }},
        {"answered short", [](M& m) { m.answered = 5; }},
        {"more right than questions", [](M& m) { m.correct = 7; m.best_streak = 7; }},
        {"streak above the right answers", [](M& m) { m.correct = 2; m.best_streak = 3; }},
        {"right answers and no streak", [](M& m) { m.correct = 2; m.best_streak = 0; }},
        {"negative", [](M& m) { m.correct = -1; m.best_streak = -1; }},
    };
    for (const auto& c : cases) {
        M m = journey(3, 3, 2);
        c.change(m);
        EXPECT_FALSE(collection->commit(m, "t")) << c.name;
    }
    // A refusal must leave no trace, neither in memory nor as a newly created file.
    EXPECT_EQ(collection->data, Coll::fresh());
    EXPECT_FALSE(QFile::exists(collection->path));
    EXPECT_TRUE(collection->commit(journey(3, 3, 2), "t"));  // the token was not used up
}

TEST_F(RunnerCollectionTest, JourneysStopAt9999) {
    // 9999 is the highest count that validation accepts. Counting on to 10000 would produce a file
    // that the next load rejects, so the counter stays put while the journey is still saved.
    put(collection->path, JsonFile::dump_compact(state({{"journeys", 9999}, {"first_clear", true}, {"best_chain", 1}})));
    collection->load_state();
    ASSERT_EQ(collection->data.journeys, 9999);
    ASSERT_TRUE(commit(journey(1, 1, 1))->saved);
    EXPECT_EQ(collection->data.journeys, 9999);
}

TEST_F(RunnerCollectionTest, ValidationRules) {
    const struct {
        const char* name;
        json value;
        bool valid;
    } cases[] = {
        {"fresh", state(), true},
        {"everything open, royal in use",
         state({{"selected", "royal"}, {"journeys", 3}, {"first_clear", true}, {"best_chain", 6}, {"perfect_six", true}}), true},
        {"whole reals", state({{"version", 1.0}, {"journeys", 2.0}, {"first_clear", true}, {"best_chain", 1.0}}), true},
        {"a seventh key", [] { json s = state(); s["extra"] = 1; return s; }(), false},
        {"five keys", [] { json s = state(); s.erase("perfect_six"); return s; }(), false},
        {"royal without perfect_six", state({{"selected", "royal"}, {"journeys", 1}, {"first_clear", true}, {"best_chain", 6}}), false},
        {"aurora at chain 2", state({{"selected", "aurora"}, {"journeys", 1}, {"first_clear", true}, {"best_chain", 2}}), false},
        {"best_chain 2 without first_clear", state({{"journeys", 1}, {"best_chain", 2}}), false},
        {"first_clear without journeys", state({{"first_clear", true}, {"best_chain", 1}}), false},
        {"perfect_six at chain 5", state({{"journeys", 1}, {"first_clear", true}, {"best_chain", 5}, {"perfect_six", true}}), false},
        {"an unknown style", state({{"selected", "neon"}}), false},
        {"version 2", state({{"version", 2}}), false},
        {"version as text", state({{"version", "1"}}), false},
        {"journeys 10000", state({{"journeys", 10000}}), false},
        {"journeys 1.5", state({{"journeys", 1.5}}), false},
        {"negative journeys", state({{"journeys", -1}}), false},
        {"best_chain 7", state({{"journeys", 1}, {"first_clear", true}, {"best_chain", 7}}), false},
        {"first_clear as a number", state({{"first_clear", 1}}), false},
        {"an array", json::array(), false},
    };
    // Validation looks at the json value alone and must cope with any type, even an array. Whole
    // reals such as 2.0 pass as integers, 1.5 does not. The fields must also support each other:
    // royal needs perfect_six, which needs a chain of 6, and a chain needs first_clear, which
    // needs a journey.
    for (const auto& c : cases) EXPECT_EQ(Coll::valid(c.value), c.valid) << c.name;
}

TEST_F(RunnerCollectionTest, EquipSavesOnlyOpenStyles) {
    // With a best chain of 2, sunset is open and aurora, which needs 3, is still closed.
    put(collection->path, JsonFile::dump_compact(state({{"journeys", 2}, {"first_clear", true}, {"best_chain", 2}})));
    collection->load_state();
    const QByteArray before = slurp(collection->path);
    EXPECT_FALSE(collection->equip("aurora"));
    EXPECT_FALSE(collection->equip("neon"));
    EXPECT_TRUE(collection->equip("islands"));  // already in use: no write
    EXPECT_EQ(slurp(collection->path), before);
    EXPECT_TRUE(collection->equip("sunset"));
    EXPECT_EQ(collection->data.selected, "sunset");
    Coll reread;
    reread.load_state();
    EXPECT_EQ(reread.data.selected, "sunset");
}

TEST_F(RunnerCollectionTest, LoadingFallsBackToTheBackupAndNeverRepairs) {
    const QByteArray good = JsonFile::dump_compact(state({{"journeys", 4}, {"first_clear", true}, {"best_chain", 3}}));
    const QByteArray damaged = "{\"version\":1,\"selected\":";
    // Trailing spaces are legal JSON, so this text would parse to a valid state. It is one byte
    // over MAX_BYTES, and only the size limit rejects it.
    const QByteArray big = good + QByteArray(Coll::MAX_BYTES + 1 - good.size(), ' ');
    // The three files fail at different stages: the first does not parse, the second is too long,
    // and the third parses but selects a style its own progress has not opened.
    for (const QByteArray& bad : {damaged, big, JsonFile::dump_compact(state({{"selected", "royal"}}))}) {
        put(collection->path, bad);
        put(collection->path + ".bak", good);
        collection->load_state();
        EXPECT_TRUE(collection->recovered);
        EXPECT_FALSE(collection->load_warning);
        EXPECT_EQ(collection->data.journeys, 4);

        // Without a backup the state falls back to fresh and a warning is set, but the bad file
        // keeps its bytes. Loading only reads.
        QFile::remove(collection->path + ".bak");
        collection->load_state();
        EXPECT_FALSE(collection->recovered);
        EXPECT_TRUE(collection->load_warning);
        EXPECT_EQ(collection->data, Coll::fresh());
        EXPECT_EQ(slurp(collection->path), bad);
    }
    // The next good write replaces the bad file and clears the warning; it never becomes the backup.
    ASSERT_TRUE(commit(journey(1, 1, 1))->saved);
    EXPECT_FALSE(collection->load_warning);
    EXPECT_FALSE(QFile::exists(collection->path + ".bak"));
    EXPECT_TRUE(Coll::valid(json::parse(slurp(collection->path).toStdString())));

    // Killed between its two renames, a write leaves only the backup.
    QFile::remove(collection->path);
    put(collection->path + ".bak", good);
    collection->load_state();
    EXPECT_TRUE(collection->recovered);
    EXPECT_EQ(collection->data.journeys, 4);

    QFile::remove(collection->path + ".bak");
    collection->load_state();  // a first start
    // With neither file present there is nothing to recover or warn about, unlike a file that
    // exists but cannot be used.
    EXPECT_FALSE(collection->load_warning || collection->recovered);
}

TEST_F(RunnerCollectionTest, AFailedWriteKeepsFileAndState) {
    ASSERT_TRUE(commit(journey(1, 1, 1))->saved);
    const QByteArray before = slurp(collection->path);
    const Coll::State held = collection->data;
    // The path has to be set before the hook is installed, since both writes below run with the
    // hook active.
    runner_test::lost_tmp() = collection->path + ".tmp";
    Files::set_rename_hook(runner_test::lose_tmp);
    const auto result = commit(journey(3, 6, 6));
    const bool equipped = collection->equip("sunset");
    // The hook is removed before the first assertion, because a failing ASSERT leaves the test at
    // once and would carry the hook into later tests.
    Files::set_rename_hook(nullptr);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->saved);
    // Styles that were not saved are not reported as opened, and the state returns to what it was.
    // The chain flag still compares this journey with the old best, 6 against 1, so it stays true.
    EXPECT_TRUE(result->unlocked.isEmpty());
    EXPECT_TRUE(result->chain_improved);
    EXPECT_FALSE(equipped);
    EXPECT_EQ(collection->data, held);
    EXPECT_EQ(slurp(collection->path), before);
    EXPECT_FALSE(QFile::exists(collection->path + ".bak"));
}

TEST_F(RunnerCollectionTest, AFileWhereTheFolderGoesRefusesEveryWrite) {
    // A plain file takes the folder's name, so the folder cannot be created. Loading sees just a
    // missing state file and gives no warning; the trouble shows only on writing.
    put(data_path("math_runner_collection"), "not a folder");
    collection->load_state();
    EXPECT_FALSE(collection->load_warning);
    const auto result = commit(journey(1, 1, 1));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->saved);
    EXPECT_EQ(collection->data, Coll::fresh());
    EXPECT_FALSE(collection->equip("sunset"));
    EXPECT_EQ(slurp(data_path("math_runner_collection")), "not a folder");
}

TEST_F(RunnerCollectionTest, AKilledWriteLeavesTheOldState) {
    ASSERT_TRUE(commit(journey(1, 1, 1))->saved);
    const QByteArray before = slurp(collection->path);
    write_and_die([&] { commit(journey(3, 6, 6)); });
    EXPECT_EQ(slurp(collection->path), before);
    // Reads the file as the next start would: the first journey is there and the interrupted one
    // is not.
    Coll reread;
    reread.load_state();
    EXPECT_FALSE(reread.load_warning);
    EXPECT_EQ(reread.data.journeys, 1);
}

TEST_F(RunnerCollectionTest, GoalRows) {
    const struct {
        // A braced list of key and value pairs becomes a json object, which state() then merges
        // into the fresh one.
        json changes;
        const char* style;
        int current;
        // The goal is the first style still closed, in order. Aurora shows the chain, 2 of 3, but
        // royal shows 0 of 1 even at a chain of 5, since it depends on one perfect run. With
        // everything open the style is empty and the numbers count styles, 4 of 4.
        int target;
    } cases[] = {
        {json::object(), "sunset", 0, 1},
        {{{"journeys", 1}, {"first_clear", true}, {"best_chain", 2}}, "aurora", 2, 3},
        {{{"journeys", 1}, {"first_clear", true}, {"best_chain", 5}}, "royal", 0, 1},
        {{{"journeys", 1}, {"first_clear", true}, {"best_chain", 6}, {"perfect_six", true}}, "", 4, 4},
    };
    for (const auto& c : cases) {
        put(collection->path, JsonFile::dump_compact(state(c.changes)));
        collection->load_state();
        const Coll::Goal g = collection->goal();
        EXPECT_EQ(g.style, c.style);
        EXPECT_EQ(g.current, c.current) << c.style;
        EXPECT_EQ(g.target, c.target) << c.style;
        EXPECT_FALSE(g.text.isEmpty());
    }
    // An unknown style borrows the title and rule of the first one, so there is always text to
    // show, yet it never counts as unlocked.
    EXPECT_EQ(Coll::title("neon"), Coll::TITLES[0]);
    EXPECT_EQ(Coll::rule("neon"), Coll::rule("islands"));
    EXPECT_EQ(Coll::title("royal"), "ليلة الأبطال");
    EXPECT_FALSE(Coll::unlocked("neon", Coll::fresh()));
}

}  // namespace
