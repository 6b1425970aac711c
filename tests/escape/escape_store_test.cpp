/*
 * Exercises how EscapeModel keeps sessions, records and the motion preference on disk. Store
 * merges the current learner's session into one JSON root shared by all contexts, with a backup
 * file beside it; loading prefers the save and falls back to the backup. The tests plant files
 * byte by byte, call the model, then compare the bytes or parsed JSON left behind. Failure cases
 * cover damaged files, a backup that cannot be written and a store killed part way. The fixture's
 * learner starts in 3AS/mathematics, and learner() switches the context.
 */
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "escape/EscapeModel.h"
#include "escape/LearnerFixture.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"
#include "support/AppFixture.h"
#include "support/KilledWrite.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <memory>

using json = nlohmann::json;

namespace {

// Holds the paths and the helpers that plant files, read them back and build save roots.
class EscapeStoreTest : public LearnerFixture {
protected:
    QString save_path() const { return data_path(EscapeModel::SAVE); }
    QString backup_path() const { return data_path(EscapeModel::BACKUP); }
    // A file that cannot be opened reads as empty bytes, the same as an empty file, so existence
    // is tested separately where it matters.
    static QByteArray slurp(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed write ends this helper but not the test that called it.
    static void put(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(Files::atomic_write(path, bytes)); }
    static json parsed(const QByteArray& bytes) {
        json value;
        EXPECT_TRUE(JsonFile::parse(bytes, value));
        return value;
    }
    // Null records leave the key out altogether, which is not the same as an empty records object.
    static json root_with(const char* context, const json& session, const json& records = nullptr) {
        json root{{"contexts", {{context, session}}}};
        if (!records.is_null()) root["records"] = records;
        return root;
    }
    // A session with the four places solved and the door open. By default it scores 1500 as a
    // challenge; with all twelve steps hinted (four places of three steps) it scores 1200, which
    // is 25 less for each hint.
    static json finished(bool challenge, bool hinted_everywhere = false) {
        json s = EscapeModel::fresh(9);
        s["steps"] = {3, 3, 3, 3};
        s["escaped"] = true;
        s["challenge"] = challenge;
        if (hinted_everywhere) s["hinted"] = std::vector<bool>(12, true);
        return s;
    }
};

// Pads a save with an unknown key to exactly size bytes.
QByteArray padded(const json& root, int size) {
    json value = root;
    value["pad"] = "";
    // The size is measured with the key present but empty. Each x then adds one byte, as it needs
    // no escaping, so the result is exactly the size asked for. That size must not be below the
    // base.
    const int base = int(JsonFile::dump_compact(value).size());
    value["pad"] = std::string(size - base, 'x');
    return JsonFile::dump_compact(value);
}

// The save holds seed 11 and the backup seed 22, so the seed that comes back tells which file was
// read. A save of 65536 bytes is still accepted; one byte more is not.
TEST_F(EscapeStoreTest, UnusableSavesSendReadingToTheBackup) {
    const json saved = root_with("3AS/mathematics", EscapeModel::fresh(11));
    const json backed = root_with("3AS/mathematics", EscapeModel::fresh(22));
    struct Case {
        const char* name;
        QByteArray save;
        qint64 seed;  // the seed load_session finds, 0 for none
    } cases[] = {
        {"readable", JsonFile::dump_compact(saved), 11},
        {"exactly at the cap", padded(saved, 65536), 11},
        {"one byte over the cap", padded(saved, 65537), 22},
        {"contexts as a list", R"({"contexts":[1,2]})", 22},
        {"broken JSON", R"({"contexts":{)", 22},
        {"an array", "[1]", 22},
        {"an empty object", "{}", 22},
        {"nested too deep", R"({"contexts":{},"x":)" + QByteArray(100, '[') + QByteArray(100, ']') + "}", 22},
        {"missing", QByteArray(), 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file; an empty byte array then means that no save is written
        // at all.
        QFile::remove(save_path());
        if (!c.save.isEmpty()) put(save_path(), c.save);
        put(backup_path(), JsonFile::dump_compact(backed));
        EXPECT_EQ(EscapeModel::load_session()["seed"], c.seed);
    }
    // Neither file readable: nothing at all.
    put(backup_path(), "not json");
    QFile::remove(save_path());
    // With both files unusable the result is an empty object, not null, so callers can look up
    // keys without a special case.
    EXPECT_EQ(EscapeModel::read_root(), json::object());
    EXPECT_EQ(EscapeModel::load_session(), json::object());
}

// Three contexts share one file: each learner sees their own session, and a bad session in one
// does not spoil the others.
TEST_F(EscapeStoreTest, SessionsAreReadForTheCurrentContextAndCleaned) {
    json other = EscapeModel::fresh(33);
    json broken = EscapeModel::fresh(44);
    // A seed stored as text makes the whole session unusable; it is not converted.
    broken["seed"] = "44";
    json stored = EscapeModel::fresh(55);
    stored["steps"] = {1.0, 0, 0, 0};
    put(save_path(), JsonFile::dump_compact(json{
                         {"contexts", {{"3AS/mathematics", stored}, {"3AS/technical_math", other}, {"3AS/experimental_sciences", broken}}}}));
    // The JSON library treats 1 and 1.0 as equal, so this comparison checks the value but not that
    // the real was turned into an integer.
    json expected = EscapeModel::fresh(55);
    expected["steps"][0] = 1;
    EXPECT_EQ(EscapeModel::load_session(), expected);
    learner("3AS", "technical_math");
    EXPECT_EQ(EscapeModel::load_session()["seed"], 33);
    learner("3AS", "experimental_sciences");
    EXPECT_EQ(EscapeModel::load_session(), json::object());
}

// A record counts if it is a whole number from 1200 to 1500 in steps of 25, even when written as
// 1300.0. Anything else, including another context's record, reads as 0.
TEST_F(EscapeStoreTest, BestScoreCountsOnlyWholeStepsOfTwentyFive) {
    struct Case {
        const char* name;
        json records;
        int best;
    } cases[] = {
        {"1300", {{"3AS/mathematics", 1300}}, 1300},
        {"1300 written as a real", {{"3AS/mathematics", 1300.0}}, 1300},
        {"lowest", {{"3AS/mathematics", 1200}}, 1200},
        {"highest", {{"3AS/mathematics", 1500}}, 1500},
        {"below 1200", {{"3AS/mathematics", 1175}}, 0},
        {"above 1500", {{"3AS/mathematics", 1525}}, 0},
        {"not a multiple of 25", {{"3AS/mathematics", 1310}}, 0},
        {"fractional", {{"3AS/mathematics", 1300.5}}, 0},
        {"as text", {{"3AS/mathematics", "1300"}}, 0},
        {"another context only", {{"3AS/technical_math", 1300}}, 0},
        {"records as a list", json::array({1300}), 0},
    };
    for (const Case& c : cases) {
        // Replaces the whole save for each case. No backup exists here, so a rejected record
        // cannot be made up for from there.
        put(save_path(), JsonFile::dump_compact(json{{"records", c.records}}));
        EXPECT_EQ(EscapeModel::best_score(), c.best) << c.name;
    }
}

// Cleaning applies to the context being stored. Other contexts, records and unknown keys go back
// as they were read, so reals such as 77.0 keep their form.
TEST_F(EscapeStoreTest, StoreWritesTheCurrentContextAndKeepsEverythingElseAsRead) {
    // The keys are already in sorted order, because the JSON library writes objects that way;
    // otherwise the byte comparison below would fail on order alone.
    const QByteArray other = R"({"assists":[false,false,false,false],"goal":2.0,"seed":77.0,"steps":[3.0,1,0,0],"x":"y"})";
    put(save_path(), R"({"contexts":{"3AS/technical_math":)" + other +
                         R"(},"records":{"3AS/technical_math":1325.0},"zeta":[1,{"b":2,"a":1}]})");
    json s = EscapeModel::fresh(12);
    s["steps"] = {2.0, 0, 0, 0};
    ASSERT_TRUE(EscapeModel::store(s));

    const QByteArray bytes = slurp(save_path());
    EXPECT_TRUE(bytes.contains(R"("3AS/technical_math":)" + other)) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"("records":{"3AS/technical_math":1325.0})"));
    // The inner object was planted with b before a and comes back sorted, with its values
    // unchanged.
    EXPECT_TRUE(bytes.contains(R"("zeta":[1,{"a":1,"b":2}])"));
    const json root = parsed(bytes);
    EXPECT_EQ(JsonFile::dump_compact(root), bytes);  // compact, keys in order
    EXPECT_EQ(root["contexts"]["3AS/mathematics"], EscapeModel::clean(s));
    // Checks the type as well, since equality would accept 2.0 for 2.
    EXPECT_TRUE(root["contexts"]["3AS/mathematics"]["steps"][0].is_number_integer());
    learner("3AS", "technical_math");
    EXPECT_EQ(EscapeModel::best_score(), 1325);
}

// Follows the backup through a first store, a normal second one and one over a damaged save.
TEST_F(EscapeStoreTest, BackupHoldsTheContentBeforeTheLastStore) {
    const json first = EscapeModel::fresh(1);
    ASSERT_TRUE(EscapeModel::store(first));
    const QByteArray after_first = slurp(save_path());
    // With no earlier content to keep, the first store leaves the same bytes in both files.
    EXPECT_EQ(slurp(backup_path()), after_first);
    json second = first;
    second["steps"][0] = 1;
    ASSERT_TRUE(EscapeModel::store(second));
    // After the second store the backup is one step behind: it holds the first session while the
    // save holds the second.
    EXPECT_EQ(slurp(backup_path()), after_first);
    EXPECT_EQ(EscapeModel::load_session(), second);

    // A damaged save is never copied over the backup: the next store builds on the backup's
    // content, and the damaged file is kept aside.
    put(save_path(), "{broken");
    json third = first;
    third["steps"][1] = 2;
    ASSERT_TRUE(EscapeModel::store(third));
    EXPECT_EQ(slurp(backup_path()), after_first);
    EXPECT_EQ(EscapeModel::load_session(), third);
    // The damaged file is renamed with an unreadable suffix rather than deleted; the pattern must
    // match exactly one file.
    const QStringList aside = QDir(QFileInfo(save_path()).absolutePath())
                                  .entryList({EscapeModel::SAVE + QStringLiteral(".unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
}

// There is no save here, so the damaged backup offers nothing to build on. It is moved aside, and
// the new backup equals the new save.
TEST_F(EscapeStoreTest, ADamagedBackupIsKeptAsideAndRefreshed) {
    put(backup_path(), "[broken");
    ASSERT_TRUE(EscapeModel::store(EscapeModel::fresh(6)));
    EXPECT_EQ(slurp(backup_path()), slurp(save_path()));
    EXPECT_EQ(QDir(QFileInfo(backup_path()).absolutePath())
                  .entryList({EscapeModel::BACKUP + QStringLiteral(".unreadable-*")}, QDir::Files)
                  .size(),
              1);
}

// The backup has to be written before the save is touched. If that fails, store reports false and
// the old save stays byte for byte.
TEST_F(EscapeStoreTest, AFailedBackupLeavesTheSaveAlone) {
    ASSERT_TRUE(EscapeModel::store(EscapeModel::fresh(1)));
    const QByteArray before = slurp(save_path());
    // The backup's temporary vanishes just before its rename, so the backup cannot be written.
    static QString backup;
    // The hook lambda captures nothing, so it reaches the path through a static variable, set anew
    // here.
    backup = backup_path();
    // The hook interferes with the backup's rename alone; a write of the save would go through,
    // and the comparison at the end would show it.
    Files::set_rename_hook([](const QString& path) {
        if (path == backup) Files::remove_temporaries(path);
    });
    json next = EscapeModel::fresh(1);
    next["steps"][3] = 1;
    EXPECT_FALSE(EscapeModel::store(next));
    // The hook is global and would affect later tests if left in place. The check above is an
    // EXPECT, so this line is reached even when it fails.
    Files::set_rename_hook(nullptr);
    EXPECT_EQ(slurp(save_path()), before);
}

// The cases share one save and depend on their order: the first three must leave no records key,
// the fourth sets 1500, and the fifth scores 1200 and must not lower it.
TEST_F(EscapeStoreTest, RecordsRiseOnlyForAFinishedTrackedChallenge) {
    struct Case {
        const char* name;
        json session;
        json records_after;  // null: no records key at all
    } cases[] = {
        {"unchallenged", finished(false), nullptr},
        {"untracked", [&] { json s = finished(true); s.erase("tracked"); return s; }(), nullptr},
        {"not escaped", [&] { json s = finished(true); s["escaped"] = false; return s; }(), nullptr},
        {"perfect challenge", finished(true), {{"3AS/mathematics", 1500}}},
        {"a lower score keeps the record", finished(true, true), {{"3AS/mathematics", 1500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EscapeModel::store(c.session));
        const json root = parsed(slurp(save_path()));
        if (c.records_after.is_null()) EXPECT_FALSE(root.contains("records"));
        else EXPECT_EQ(root["records"], c.records_after);
    }
    // An invalid record is replaced by the session's score.
    put(save_path(), JsonFile::dump_compact(json{{"records", {{"3AS/mathematics", 1510}, {"3AS/technical_math", 7}}}}));
    // 1510 is above 1500 and not a multiple of 25, so it does not count as a record and the lower
    // score of 1200 replaces it. The other context's 7 is just as invalid but is left alone, as it
    // is not the current one.
    ASSERT_TRUE(EscapeModel::store(finished(true, true)));
    EXPECT_EQ(parsed(slurp(save_path()))["records"],
              (json{{"3AS/mathematics", 1200}, {"3AS/technical_math", 7}}));
    EXPECT_EQ(EscapeModel::best_score(), 1200);
}

// Store must return false and create neither file when the year or stream does not offer the room.
TEST_F(EscapeStoreTest, NothingIsWrittenWhereTheRoomIsNotOffered) {
    struct Case {
        const char* year;
        const char* stream;
    } cases[] = {{"2AS", "mathematics"}, {"3AS", "letters_philosophy"}, {"4AM", "mathematics"}};
    for (const Case& c : cases) {
        learner(c.year, c.stream);
        EXPECT_FALSE(EscapeModel::available()) << c.year << c.stream;
        EXPECT_FALSE(EscapeModel::store(EscapeModel::fresh(3))) << c.year << c.stream;
    }
    learner("3AS", "mathematics");
    // Here the room is offered, but a session with seed 0 is not valid, so the refusal comes from
    // the session itself.
    EXPECT_FALSE(EscapeModel::store(json{{"seed", 0}}));
    EXPECT_FALSE(QFile::exists(save_path()));
    EXPECT_FALSE(QFile::exists(backup_path()));
    // Without the content filter service the model cannot tell that the room is offered, and it
    // refuses rather than assuming so.
    Services::remove(QStringLiteral("ContentFilter"));
    EXPECT_FALSE(EscapeModel::store(EscapeModel::fresh(3)));
    EXPECT_FALSE(QFile::exists(save_path()));
}

// After a store is cut short, loading must give the earlier session complete, and the next store
// must succeed despite anything left lying around.
TEST_F(EscapeStoreTest, AKilledStoreLeavesAReadableSave) {
    const json first = EscapeModel::fresh(8);
    ASSERT_TRUE(EscapeModel::store(first));
    json next = first;
    next["steps"][2] = 1;
    write_and_die([&] { EscapeModel::store(next); });
    EXPECT_EQ(EscapeModel::load_session(), first);
    ASSERT_TRUE(EscapeModel::store(next));
    EXPECT_EQ(EscapeModel::load_session(), next);
}

// The preference lives in its own file, apart from the save, and reads as false when the file or
// the key is missing.
TEST_F(EscapeStoreTest, ReducedMotionPreference) {
    const QString path = data_path(EscapeModel::PREFS);
    EXPECT_FALSE(EscapeModel::reduced_motion());
    EscapeModel::set_reduced_motion(true);
    EXPECT_TRUE(EscapeModel::reduced_motion());
    EXPECT_TRUE(slurp(path).contains("[accessibility]"));
    EscapeModel::set_reduced_motion(false);
    EXPECT_FALSE(EscapeModel::reduced_motion());
    put(path, "[accessibility]\nother=1\n");
    EXPECT_FALSE(EscapeModel::reduced_motion());  // the key missing
    // A text value such as yes does not count as true.
    put(path, "[accessibility]\nreduced_motion=\"yes\"\n");
    EXPECT_FALSE(EscapeModel::reduced_motion());
}

}  // namespace
