/*
 * Checks how mission progress and the reduced-motion flag are kept in one JSON save with a backup
 * beside it. record verifies a design and prediction, merges the result into the entry for the
 * learner's year and stream, and commits; the previous content moves to the backup. Readers take
 * the save if it is usable, otherwise the backup, and treat damaged fields as absent. Tests either
 * go through record or plant raw files first, then compare what the model reads with the bytes on
 * disk. The last test follows the flag into GameSessionGuard.
 */
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "escape/LearnerFixture.h"
#include "escape/RouteLabModel.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/GameSessionGuard.h"
#include "support/AppFixture.h"
#include "support/KilledWrite.h"

#include <QFile>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// Gives each test the two file paths and raw access to them, so that a file can be planted or
// inspected without the model's own reading rules.
class RouteLabStoreTest : public LearnerFixture {
protected:
    QString save_path() const { return data_path(RouteLabModel::SAVE); }
    QString backup_path() const { return data_path(RouteLabModel::BACKUP); }
    // A missing file and an empty one both give empty bytes, so comparing two files means
    // something only once one is known to have content.
    static QByteArray slurp(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // ASSERT_TRUE needs a function returning void, and it leaves this helper only: the calling
    // test runs on after a failed write.
    static void put(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(Files::atomic_write(path, bytes)); }
    // Replaces the main save and leaves the backup as it was.
    void put_save(const json& root) { put(save_path(), JsonFile::dump_compact(root)); }
    // Parses the main save directly, with no fallback to the backup, so it shows what was really
    // written. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    json on_disk() const {
        json value;
        EXPECT_TRUE(JsonFile::parse(slurp(save_path()), value));
        return value;
    }
    // Records a relay success that passes verification: 2 * 1 + 1 = 3 meets the gate, which is
    // answer 1. Zero attempts stands for training, which earns no points.
    static bool relay(bool assisted = false, int attempts = 0) {
        return RouteLabModel::record(0, {1, 1}, 1, assisted, attempts);
    }
};

// Nested braces become objects because each inner pair starts with a string: contexts, then the
// year and stream, then the mission id.
json with_relay(const json& entry, const char* key = "3AS/mathematics") {
    return json{{"contexts", {{key, {{"relay", entry}}}}}};
}

TEST_F(RouteLabStoreTest, FirstRecordWritesSaveAndBackupAlike) {
    EXPECT_EQ(RouteLabModel::key(), QStringLiteral("3AS/mathematics"));
    EXPECT_TRUE(RouteLabModel::completed().isEmpty());
    EXPECT_FALSE(RouteLabModel::reduced_motion());
    EXPECT_TRUE(RouteLabModel::read_save().empty());
    // Reading defaults must not create the file.
    EXPECT_FALSE(QFile::exists(save_path()));

    ASSERT_TRUE(relay());
    // Rules out two missing files, which would also compare equal below.
    EXPECT_FALSE(slurp(save_path()).isEmpty());
    // The first commit has no earlier content to keep, so both files receive the same bytes.
    EXPECT_EQ(slurp(save_path()), slurp(backup_path()));
    EXPECT_FALSE(QFile::exists(save_path() + ".tmp"));
    const RouteCompletions done = RouteLabModel::completed();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.value("relay"), (RouteCompletion{true, true, 0}));
    // A best score of 0 is left out of the entry rather than stored.
    EXPECT_EQ(on_disk()["contexts"]["3AS/mathematics"]["relay"], (json{{"done", true}, {"independent", true}}));

    // The backup then keeps the content before the last commit.
    const QByteArray first = slurp(save_path());
    ASSERT_TRUE(RouteLabModel::record(1, {2, 1}, 1, false));
    EXPECT_EQ(slurp(backup_path()), first);
    EXPECT_EQ(RouteLabModel::completed().size(), 2);
}

TEST_F(RouteLabStoreTest, SizeCapAndBackupFallback) {
    // The backup says 500 and the planted save 900, so the score tells which file was read.
    const json backed = with_relay({{"done", true}, {"best_score", 500}});
    put(backup_path(), JsonFile::dump_compact(backed));
    // Pads a save with an unknown key to exactly size bytes.
    const auto padded = [](int size) {
        json value = with_relay({{"done", true}, {"best_score", 900}});
        value["pad"] = "";
        // Measured with an empty pad, so each added 'x' grows the file by exactly one byte. At
        // 65536 bytes the save is read; one more and the backup is used.
        const int base = int(JsonFile::dump_compact(value).size());
        value["pad"] = std::string(size - base, 'x');
        return JsonFile::dump_compact(value);
    };
    struct Case {
        const char* name;
        QByteArray save;
        int best;
    };
    const Case cases[] = {
        {"over the cap", padded(65537), 500},
        {"at the cap", padded(65536), 900},
        {"broken", "{\"contexts\":", 500},
        {"a list", "[1,2]", 500},
        {"empty file", "", 500},
    };
    for (const Case& c : cases) {
        put(save_path(), c.save);
        EXPECT_EQ(RouteLabModel::completed().value("relay").best_score, c.best) << c.name;
    }
    // Reading never repairs: the bad save is still there.
    EXPECT_EQ(slurp(save_path()), QByteArray());
    // With neither file readable, progress is empty and the flag is off.
    put(backup_path(), "not json");
    EXPECT_TRUE(RouteLabModel::completed().isEmpty());
    EXPECT_FALSE(RouteLabModel::reduced_motion());
}

TEST_F(RouteLabStoreTest, DamagedFieldsReadAsAbsent) {
    struct Case {
        const char* name;
        json root;
        bool motion;
        RouteCompletions done;
    };
    // Builds the expected map for a save in which relay alone is readable.
    const auto one = [](RouteCompletion entry) { return RouteCompletions{{QStringLiteral("relay"), entry}}; };
    // Damage is contained field by field. A bad best score reads as 0 while done survives; scores
    // must be whole hundreds from 400 to 1000, so 950 fails and 800.0 passes. done must be a true
    // boolean or the entry vanishes, and a broken contexts value leaves the flag readable.
    const Case cases[] = {
        {"flag as text", {{"reduced_motion", "true"}}, false, {}},
        {"flag as number", {{"reduced_motion", 1}}, false, {}},
        {"flag set", {{"reduced_motion", true}}, true, {}},
        {"contexts as list", {{"contexts", json::array({1})}, {"reduced_motion", true}}, true, {}},
        {"map as text", {{"contexts", {{"3AS/mathematics", "x"}}}}, false, {}},
        {"best 950", with_relay({{"done", true}, {"best_score", 950}}), false, one({true, false, 0})},
        {"best 300", with_relay({{"done", true}, {"best_score", 300}}), false, one({true, false, 0})},
        {"best 1200", with_relay({{"done", true}, {"best_score", 1200}}), false, one({true, false, 0})},
        {"best 900.5", with_relay({{"done", true}, {"best_score", 900.5}}), false, one({true, false, 0})},
        {"best as text", with_relay({{"done", true}, {"best_score", "800"}}), false, one({true, false, 0})},
        {"best 800.0", with_relay({{"done", true}, {"best_score", 800.0}}), false, one({true, false, 800})},
        {"done 1", with_relay({{"done", 1}}), false, {}},
        {"done as text", with_relay({{"done", "true"}}), false, {}},
        {"entry as list", with_relay(json::array({true})), false, {}},
        {"independent as 1", with_relay({{"done", true}, {"independent", 1}}), false, one({true, false, 0})},
        {"independent", with_relay({{"done", true}, {"independent", true}}), false, one({true, true, 0})},
        {"another key", with_relay({{"done", true}}, "3AS/experimental_sciences"), false, {}},
        {"unknown id", {{"contexts", {{"3AS/mathematics", {{"orbit", {{"done", true}}}}}}}}, false, {}},
    };
    for (const Case& c : cases) {
        // No backup exists in this test, so an absent value cannot be covered by an older one.
        put_save(c.root);
        EXPECT_EQ(RouteLabModel::reduced_motion(), c.motion) << c.name;
        EXPECT_EQ(RouteLabModel::completed(), c.done) << c.name;
    }
}

TEST_F(RouteLabStoreTest, RecordKeepsTheBestAndIndependence) {
    struct Case {
        const char* name;
        json stored;  // the relay entry before, or null for none
        bool assisted;
        int attempts;
        RouteCompletion after;
    };
    // The higher score wins: a third run earns 800, which beats 700 but not 1000. Independence,
    // once earned, survives a later assisted run. The damaged 950 counts as 0, so the 900 of a
    // second run replaces it instead of losing to it.
    const Case cases[] = {
        {"training keeps the best", {{"done", true}, {"best_score", 700}}, false, 0, {true, true, 700}},
        {"third run after 1000", {{"done", true}, {"best_score", 1000}}, false, 3, {true, true, 1000}},
        {"third run after 700", {{"done", true}, {"best_score", 700}}, false, 3, {true, true, 800}},
        {"first challenge", nullptr, false, 1, {true, true, 1000}},
        {"assisted after independent", {{"done", true}, {"independent", true}}, true, 0, {true, true, 0}},
        {"independent after assisted", {{"done", true}, {"independent", false}}, false, 0, {true, true, 0}},
        {"assisted first", nullptr, true, 2, {true, false, 0}},
        {"a damaged best is replaced", {{"done", true}, {"best_score", 950}}, false, 2, {true, true, 900}},
    };
    for (const Case& c : cases) {
        // A null entry plants an empty object, which also clears what the previous case recorded.
        put_save(c.stored.is_null() ? json::object() : with_relay(c.stored));
        ASSERT_TRUE(relay(c.assisted, c.attempts)) << c.name;
        EXPECT_EQ(RouteLabModel::completed().value("relay"), c.after) << c.name;
    }
}

TEST_F(RouteLabStoreTest, UnverifiedOrUnavailableRecordsWriteNothing) {
    EXPECT_FALSE(RouteLabModel::record(0, {1, 1}, 0, false));   // wrong prediction
    // Guess 0 is correct here, since f(2) = 1 is below 3, so the refusal comes from the route
    // itself.
    EXPECT_FALSE(RouteLabModel::record(0, {0, 1}, 0, false));   // route not accepted
    EXPECT_FALSE(RouteLabModel::record(0, {0.25, 1}, 1, false));
    // (1, 1) with answer 1 would solve the reactor, so an index clamped to the last mission would
    // be saved by mistake.
    EXPECT_FALSE(RouteLabModel::record(7, {1, 1}, 1, false));
    EXPECT_FALSE(QFile::exists(save_path()));
    // Covers another year with a known stream, a year without a stream, and the right year with a
    // stream that lacks these missions. The first pair is spelled out so that the list's type can
    // be deduced.
    for (const auto& [year, stream] : {std::pair{"2AS", "mathematics"}, {"4AM", ""}, {"3AS", "letters_philosophy"}}) {
        learner(year, stream);
        EXPECT_FALSE(RouteLabModel::available()) << year << stream;
        EXPECT_FALSE(relay()) << year << stream;
    }
    EXPECT_FALSE(QFile::exists(save_path()));
    EXPECT_FALSE(QFile::exists(backup_path()));
    // The flag needs no year or stream.
    EXPECT_TRUE(RouteLabModel::set_reduced_motion(true));
    // The learner is still on the loop's last choice, 3AS/letters_philosophy.
    EXPECT_TRUE(RouteLabModel::reduced_motion());
}

TEST_F(RouteLabStoreTest, FlagAndProgressKeepEachOther) {
    // Plants another stream's progress, a key the model does not use and a damaged flag. The
    // writes below may replace the flag but must carry the rest through.
    put_save({{"contexts", {{"3AS/technical_math", {{"energy", {{"done", true}, {"note", 1}}}}}}},
              {"theme", "night"},
              {"reduced_motion", "yes"}});
    ASSERT_TRUE(relay(false, 2));
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(true));
    // The area is 2 * 0 + 2 * 2 = 4. This energy entry goes under 3AS/mathematics, apart from the
    // one planted for technical_math.
    ASSERT_TRUE(RouteLabModel::record(4, {0, 2}, 1, false));
    // Kept non-const so that a lost key reads as null and fails the comparison; on a const json,
    // operator[] requires the key to exist.
    json root = on_disk();
    EXPECT_EQ(root["theme"], "night");
    EXPECT_EQ(root["reduced_motion"], true);
    EXPECT_EQ(root["contexts"]["3AS/technical_math"]["energy"]["note"], 1);  // other keys as read
    // Relay and energy of the current stream; the planted entry of the other stream is not
    // counted.
    EXPECT_EQ(RouteLabModel::completed().size(), 2);
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(false));
    EXPECT_FALSE(RouteLabModel::reduced_motion());
    EXPECT_EQ(RouteLabModel::completed().value("relay").best_score, 900);
    EXPECT_EQ(on_disk()["theme"], "night");
}

TEST_F(RouteLabStoreTest, ProgressFollowsTheStream) {
    ASSERT_TRUE(relay());
    learner("3AS", "technical_math");
    EXPECT_EQ(RouteLabModel::key(), QStringLiteral("3AS/technical_math"));
    EXPECT_TRUE(RouteLabModel::completed().isEmpty());
    ASSERT_TRUE(RouteLabModel::record(1, {2, 1}, 1, false));
    EXPECT_EQ(RouteLabModel::completed().keys(), QStringList{"valley"});
    learner("3AS", "mathematics");
    // Returning to the first stream finds relay again, so recording valley elsewhere did not
    // overwrite it.
    EXPECT_EQ(RouteLabModel::completed().keys(), QStringList{"relay"});
}

TEST_F(RouteLabStoreTest, KilledCommitLeavesAReadableSave) {
    ASSERT_TRUE(relay());
    // The interrupted commit must leave the earlier save whole: relay is still there and valley is
    // not.
    write_and_die([] { RouteLabModel::record(1, {2, 1}, 1, false); });
    EXPECT_EQ(RouteLabModel::completed().keys(), QStringList{"relay"});
    // Whatever the interrupted write left behind must not block the next commit.
    ASSERT_TRUE(RouteLabModel::record(1, {2, 1}, 1, false));
    EXPECT_EQ(RouteLabModel::completed().size(), 2);
    // A main file lost meanwhile: the backup still holds the previous content.
    QFile::remove(save_path());
    // The backup lags by one commit, so losing the main file costs valley and keeps relay.
    EXPECT_EQ(RouteLabModel::completed().keys(), QStringList{"relay"});
}

// GoogleTest allows one fixture class per suite name, so a test built on StageFixture needs its
// own suite.
class RouteLabMotionTest : public StageFixture {};

TEST_F(RouteLabMotionTest, GuardsReadTheStoredFlag) {
    QWidget host;
    EXPECT_FALSE(GameSessionGuard::install(&host)->reduced_motion);  // no file
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(true));
    // A guard installed after the change carries the new value, so the flag is read at
    // installation and not remembered from the first call.
    EXPECT_TRUE(GameSessionGuard::install(&host)->reduced_motion);
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(false));
    EXPECT_FALSE(GameSessionGuard::install(&host)->reduced_motion);
}

}  // namespace
