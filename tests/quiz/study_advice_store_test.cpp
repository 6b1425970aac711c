/*
 * Checks the store that keeps study advice in one JSON file per learner key, with rows of answer
 * counts and a list of seen question fingerprints. Tests put a file in place by hand or through
 * save(), save again, and compare load_rows(), the raw bytes and the revision. The key comes from
 * the registered profile through AdaptiveChainStore::context(), so another year means another
 * file. A save lands whole or not at all: a bad row, a bad fingerprint, a foreign key or a file
 * that fails its checks must leave the stored bytes as they were. The revision sits on the
 * application object, outside any file, so the fixture clears it around each test.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/KilledWrite.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

using nlohmann::json;

namespace {
// All row times are counted in seconds from this fixed value, so the results do not depend on the
// real clock.
constexpr qint64 T0 = 1789000000;
constexpr qint64 DAY = StudyAdvice::DAY;
// Rows as a plain list: a braced list of one json would make that json, not a list of it.
using Rows = std::vector<json>;

// The sums the store demands hold by construction. For example, row(t, at, 3, 1) gives total 4,
// independent 4, correct 3, wrong 1 and fresh 3, so a test that needs a bad row can start from a
// good one.
json row(const std::string& topic, qint64 at, int fresh = 1, int wrong = 0) {
    // fresh right answers and wrong ones, all independent
    return {{"module", "M3"},          {"topic", topic},      {"total", fresh + wrong}, {"independent", fresh + wrong},
            {"correct", fresh},        {"wrong", wrong},      {"basic_wrong", 0},       {"fresh", fresh},
            {"fresh_correct", fresh},  {"assisted", 0},       {"skipped", 0},           {"limited", 0},
            {"updated_at", at}};
}
// Valid but thin evidence: total 2 equals independent 2, and correct 2 plus wrong 0 gives the
// same, yet just one answer is fresh. The merge test uses it as the row that must not push out a
// strong one.
json weak(const std::string& topic, qint64 at) {
    json r = row(topic, at, 1);
    r["total"] = 2;
    r["independent"] = 2;
    r["correct"] = 2;  // one fresh and one met before, both right
    return r;
}

// Writes the number in hexadecimal, padded with zeros to the 64 digits the store requires:
// fingerprint(7) is 63 zeros and a 7.
QString fingerprint(int i) { return QString("%1").arg(i, 64, 16, QLatin1Char('0')); }

// ASSERT_TRUE returns from the function it stands in, so this has to be void, and after a failure
// the calling test still goes on.
void write_plain(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(Files::atomic_write(path, bytes)); }

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StudyAdviceStoreTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        learner(std::make_unique<FakeProfile>("3AS", "mathematics"));
        // The application object outlives each test, so a revision left by an earlier one would
        // break the checks that expect to start from 0.
        Node::remove_meta(QCoreApplication::instance(), StudyAdviceStore::REVISION_KEY);
    }
    void TearDown() override {
        Node::remove_meta(QCoreApplication::instance(), StudyAdviceStore::REVISION_KEY);
        // Services was given a plain pointer to the profile, so the entry is cleared while the
        // fixture still owns the object.
        Services::clear();
        AppFixture::TearDown();
    }
    // The profile must be registered before the key is computed, because context() is given no
    // learner and has to look it up. key is a copy: changing selected_year later moves the store
    // to another file, while key and path() go on naming the old one.
    void learner(std::unique_ptr<FakeProfile> p) {
        profile = std::move(p);
        Services::add("Profile", profile.get());
        key = AdaptiveChainStore::context();
        ASSERT_EQ(key.size(), 64);
    }
    QString path() const { return StudyAdviceStore::file_path(key); }
    // Builds a complete file for the fixture's key. Passing bad rows or seen, or replacing one
    // member afterwards, gives a file with that one fault.
    json file_of(const Rows& rows, const json& seen = json::array()) const {
        return {{"schema", 1}, {"owner", key.toStdString()}, {"rows", rows}, {"seen", seen}};
    }
    // Goes around the store, so a test can put content in place that save() would refuse.
    void write(const QByteArray& bytes) const { ASSERT_TRUE(Files::atomic_write(path(), bytes)); }
    void write(const json& file) const { write(JsonFile::dump_compact(file)); }
    json on_disk() const {
        json file;
        EXPECT_TRUE(JsonFile::parse(slurp(path()), file));
        return file;
    }
    // The owner is the fixture's copy of the key, so a save is refused once the profile has moved
    // on. json(rows) makes a list even of a single row.
    bool save(const Rows& rows, const QStringList& exposures = {}) const {
        return StudyAdviceStore::save(nullptr, key, json(rows), exposures);
    }

    std::unique_ptr<FakeProfile> profile;
    QString key;
};

TEST_F(StudyAdviceStoreTest, AFirstSaveMakesTheFolderAndTheFile) {
    EXPECT_FALSE(QFileInfo::exists(data_path(StudyAdviceStore::DIRECTORY)));
    // No file yet is a good state with ok true and empty lists. ok false is for a learner's file
    // that cannot be used, or for no learner at all.
    EXPECT_EQ(StudyAdviceStore::load_rows(), json({{"ok", true}, {"rows", json::array()}, {"seen", json::array()}}));
    EXPECT_EQ(StudyAdviceStore::revision(), 0);

    // A proposal is the row with further keys added. It is saved as it is, and the file is then
    // compared with the plain row.
    json proposal = StudyAdvice::proposal(row("الاشتقاقية", T0, 3), T0);
    ASSERT_TRUE(save({proposal}, {fingerprint(7)}));
    EXPECT_EQ(StudyAdviceStore::revision(), 1);
    EXPECT_TRUE(QFileInfo(data_path(StudyAdviceStore::DIRECTORY)).isDir());
    EXPECT_EQ(path(), data_path(StudyAdviceStore::DIRECTORY + "/" + key + ".json"));

    const QByteArray bytes = slurp(path());
    EXPECT_FALSE(bytes.contains('\n'));  // compact
    const json file = on_disk();
    EXPECT_EQ(file, file_of({row("الاشتقاقية", T0, 3)}, json::array({fingerprint(7).toStdString()})));  // proposal keys dropped
    EXPECT_TRUE(Files::temporaries_of(path()).isEmpty());

    const json loaded = StudyAdviceStore::load_rows();
    EXPECT_EQ(loaded["ok"], true);
    EXPECT_EQ(loaded["rows"], file["rows"]);
    EXPECT_EQ(loaded["seen"], file["seen"]);
    // A save without rows or fingerprints still counts as a save, so the revision goes from 1 to
    // 2.
    ASSERT_TRUE(save({}));
    EXPECT_EQ(StudyAdviceStore::revision(), 2);
}

TEST_F(StudyAdviceStoreTest, NewRunsMergeUnderTheStrongerRecentEvidence) {
    const json strong = row("الاشتقاقية", T0, 3);
    // The stored row stays only if it is strong, the new one is weak and at most thirty days lie
    // between them. With the strong row at T0, a weak run at T0 + 30 days loses and one at T0 + 31
    // days wins. Three fresh right answers are strong, and so are two mistakes, so a later strong
    // run replaces the stored row whichever way it points.
    const struct Case {
        const char* name;
        json stored;
        json given;
        bool stored_stays;
    } cases[] = {
        {"a weak run ten days later", strong, weak("الاشتقاقية", T0 + 10 * DAY), true},
        {"a weak run exactly thirty days later", strong, weak("الاشتقاقية", T0 + 30 * DAY), true},
        {"a weak run thirty-one days later", strong, weak("الاشتقاقية", T0 + 31 * DAY), false},
        {"a later run with two mistakes", strong, row("الاشتقاقية", T0 + DAY, 0, 2), false},
        {"a later strong run", strong, row("الاشتقاقية", T0 + DAY, 4), false},
        {"a weak stored row", weak("الاشتقاقية", T0), weak("الاشتقاقية", T0 + DAY), false},
        {"two stored mistakes are strong too", row("الاشتقاقية", T0, 0, 2), weak("الاشتقاقية", T0 + DAY), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second row is a day older than anything in the cases, so it sorts last. Index 0 is
        // then the merged row, and a size of 2 shows that the other topic survived.
        write(file_of({c.stored, row("النهايات", T0 - DAY)}));
        ASSERT_TRUE(save({c.given}));
        // Counts of different runs are never added together: one row or the other, whole.
        EXPECT_EQ(on_disk()["rows"][0], c.stored_stays ? c.stored : c.given);
        EXPECT_EQ(on_disk()["rows"].size(), 2u);
    }
}

TEST_F(StudyAdviceStoreTest, RowsAreKeptNewestFirstAndAtMostForty) {
    Rows forty;
    // Times rise with i, so the file starts out oldest first, and the check of front and back also
    // shows that the store sorts.
    for (int i = 0; i < 40; ++i) forty.push_back(row("topic " + std::to_string(i), T0 + i * 60));
    write(file_of(forty));
    ASSERT_TRUE(save({row("topic 40", T0 + 40 * 60)}));
    const json rows = on_disk()["rows"];
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows.front()["topic"], "topic 40");
    EXPECT_EQ(rows.back()["topic"], "topic 1");  // topic 0, the oldest, is gone

    // Equal times keep their order, so saving again does not reshuffle the file.
    const auto topics = [&] {
        std::vector<std::string> out;
        // Kept in a local because a loop straight over on_disk()["rows"] would refer into a
        // temporary that may be gone before the first pass.
        const json file = on_disk();
        for (const json& r : file["rows"]) out.push_back(r["topic"]);
        return out;
    };
    Rows same_time;
    std::vector<std::string> stored_order;
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so i * 7 % 30 gives each number from 0 to 29 once: 0, 7, 14,
        // 21, 28, 5 and so on. Sorting ties by name, or with a sort that is not stable, would
        // break this order.
        stored_order.push_back("topic " + std::to_string(i * 7 % 30));  // not in name order
        same_time.push_back(row(stored_order.back(), T0));
    }
    write(file_of(same_time));
    ASSERT_TRUE(save({}));
    EXPECT_EQ(topics(), stored_order);
    const QByteArray before = slurp(path());
    ASSERT_TRUE(save({}));
    EXPECT_EQ(slurp(path()), before);
    // "newest" has the later time and goes to the front. "new" ties with the thirty stored rows
    // and lands behind them, since stored rows come before given ones at equal times. With 32 rows
    // the limit of forty plays no part.
    ASSERT_TRUE(save({row("new", T0), row("newest", T0 + 1)}));
    std::vector<std::string> expected = stored_order;
    expected.insert(expected.begin(), "newest");
    expected.push_back("new");
    EXPECT_EQ(topics(), expected);
}

TEST_F(StudyAdviceStoreTest, SeenFingerprintsMoveToTheEndAndTheOldestGoPastTheLimit) {
    QStringList full;
    for (int i = 0; i < StudyAdviceStore::MAX_SEEN; ++i) full << fingerprint(i);
    // The front of the list is the oldest, and the last showing decides the place. Stored 1, 2, 3
    // with 1 shown again becomes 2, 3, 1, and 1, 2, 1 in one call becomes 2, 1. A full list loses
    // its first entry for one new one, which full.mid(1) expresses. Capital digits are stored as
    // given, not turned into small ones.
    const struct Case {
        const char* name;
        QStringList stored;
        QStringList shown;
        QStringList expected;
    } cases[] = {
        {"a first question", {}, {fingerprint(1)}, {fingerprint(1)}},
        {"a question shown again moves without a copy", {fingerprint(1), fingerprint(2), fingerprint(3)},
         {fingerprint(1)}, {fingerprint(2), fingerprint(3), fingerprint(1)}},
        {"one shown twice in a call is there once", {}, {fingerprint(1), fingerprint(2), fingerprint(1)},
         {fingerprint(2), fingerprint(1)}},
        {"capital hexadecimal is hexadecimal", {}, {fingerprint(0xABC).toUpper()}, {fingerprint(0xABC).toUpper()}},
        {"4,096 and one more drop the oldest", full, {fingerprint(99999)}, full.mid(1) << fingerprint(99999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json stored = json::array();
        for (const QString& f : c.stored) stored.push_back(f.toStdString());
        write(file_of({row("الاشتقاقية", T0, 3)}, stored));
        // No rows are given, so the stored row must come through unchanged while seen moves.
        ASSERT_TRUE(save({}, c.shown));
        json expected = json::array();
        for (const QString& f : c.expected) expected.push_back(f.toStdString());
        EXPECT_EQ(on_disk()["seen"], expected);
        EXPECT_EQ(on_disk()["rows"], json::array({row("الاشتقاقية", T0, 3)}));
        EXPECT_EQ(StudyAdviceStore::load_rows()["seen"], expected);
    }
}

TEST_F(StudyAdviceStoreTest, RowRules) {
    // Three fresh right answers and one mistake: total 4, independent 4, correct 3, wrong 1, fresh
    // 3. The cases below are worked out from these numbers.
    const json good = row("الاشتقاقية", T0, 3, 1);
    const auto with = [&](const char* key, json value) {
        json r = good;
        r[key] = std::move(value);
        return r;
    };
    const auto without = [&](const char* key) {
        json r = good;
        r.erase(key);
        return r;
    };
    // Where one change would break a second rule as well, the case repairs the rest. Total 200
    // gets limited 196, since 4 + 196 = 200, and total 201 gets 197, so it is refused for its size
    // and not its sum. With correct 2 and wrong 1 the answers make 3 against 4 independent, and
    // fresh_correct drops to 2 so as not to exceed correct. The late time is 2^53 + 2, because a
    // double cannot hold 2^53 + 1.
    const struct Case {
        const char* name;
        json row;
        bool valid;
    } cases[] = {
        {"a good row", good, true},
        {"a whole number written with a zero fraction", with("fresh", 3.0), true},
        {"a topic of 512 characters", with("topic", QString(512, QChar(0x0627)).toStdString()), true},
        {"a topic of 513 characters", with("topic", QString(513, QChar(0x0627)).toStdString()), false},
        {"a module of 129 characters", with("module", std::string(129, 'M')), false},
        {"an empty module", with("module", ""), false},
        {"a topic that is not text", with("topic", 3), false},
        {"total 200", [&] { json r = with("total", 200); r["limited"] = 196; return r; }(), true},
        {"total 201", [&] { json r = with("total", 201); r["limited"] = 197; return r; }(), false},
        {"total 0", row("الاشتقاقية", T0, 0, 0), false},
        {"a counter of 2.5", with("limited", 2.5), false},
        {"a negative counter", with("limited", -1), false},
        {"a counter far too large for an integer", with("limited", 1e300), false},
        {"a time just past 2^53", with("updated_at", 9007199254740994.0), false},
        {"updated_at 0", with("updated_at", 0), false},
        {"a counter as text", with("wrong", "1"), false},
        {"a counter as a boolean", with("wrong", true), false},
        {"a missing counter", without("limited"), false},
        {"counts that do not add up to total", with("total", 5), false},
        {"right and wrong that are not the independent ones",
         [&] { json r = with("correct", 2); r["fresh"] = 2; r["fresh_correct"] = 2; return r; }(), false},
        {"more fresh than independent", [&] { json r = with("fresh", 5); r["fresh_correct"] = 3; return r; }(), false},
        {"more fresh right than fresh",
         [&] { json r = with("correct", 4); r["wrong"] = 0; r["fresh_correct"] = 4; return r; }(), false},
        {"more fresh right than right", [&] { json r = with("correct", 2); r["wrong"] = 2; return r; }(), false},
        {"more basic mistakes than mistakes", with("basic_wrong", 2), false},
        {"not a record", json::array({good}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StudyAdviceStore::valid(c.row), c.valid);
        // An invalid row refuses the whole save, the good row beside it included.
        write(file_of({row("النهايات", T0)}));
        const QByteArray before = slurp(path());
        // The first case gives the same row twice and must succeed: repeats within one call are
        // merged, although a file that holds the same row twice is refused when it is read.
        EXPECT_EQ(save({good, c.row}), c.valid);
        if (!c.valid) EXPECT_EQ(slurp(path()), before);
    }
}

TEST_F(StudyAdviceStoreTest, AFileThatCannotBeTrustedIsNeverReplaced) {
    const Rows good_rows{row("الاشتقاقية", T0, 3)};
    // Replaces one member of an otherwise good file, so a refusal can be put down to that member.
    const auto file_with = [&](const char* key, json value) {
        json f = file_of(good_rows);
        f[key] = std::move(value);
        return JsonFile::dump_compact(f);
    };
    json forty_one = json::array();
    // Each of these rows is valid and has its own topic, so only their number, one above forty, is
    // wrong.
    for (int i = 0; i < 41; ++i) forty_one.push_back(row("topic " + std::to_string(i), T0));
    json too_many_seen = json::array();
    // The <= makes MAX_SEEN + 1 entries, one more than a file may hold.
    for (int i = 0; i <= StudyAdviceStore::MAX_SEEN; ++i) too_many_seen.push_back(fingerprint(i).toStdString());
    QByteArray padded = JsonFile::dump_compact(file_of(good_rows));
    // Spaces after the value are legal JSON, so this file is refused for its size alone, one byte
    // over the cap. The same padding up to exactly MAX_BYTES is accepted further down.
    padded += QByteArray(StudyAdviceStore::MAX_BYTES + 1 - padded.size(), ' ');

    // Each file has to be refused both for reading and for saving. The nested list is exactly as
    // large as the cap allows, so the size check lets it through, and the reader must turn it down
    // without running out of stack on the depth.
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"another learner's file", file_with("owner", std::string(64, 'a'))},
        {"schema 2", file_with("schema", 2)},
        {"no schema", [&] { json f = file_of(good_rows); f.erase("schema"); return JsonFile::dump_compact(f); }()},
        {"524,289 bytes", padded},
        {"not JSON", "{\"schema\":1,"},
        {"a list", "[]"},
        {"rows that are not a list", file_with("rows", json::object())},
        {"41 rows", file_with("rows", forty_one)},
        {"an invalid row", file_with("rows", json::array({row("topic", T0, 3), row("topic 2", 0, 3)}))},
        {"the same row twice", file_with("rows", json::array({row("topic", T0, 3), row("topic", T0 - 5)}))},
        {"seen that is not a list", file_with("seen", "abc")},
        {"a fingerprint of 63 digits", file_with("seen", json::array({fingerprint(1).mid(1).toStdString()}))},
        {"a fingerprint that is not hexadecimal", file_with("seen", json::array({fingerprint(1).replace(0, 1, "g").toStdString()}))},
        {"4,097 fingerprints", file_with("seen", too_many_seen)},
        {"a list nested as deep as the cap allows",
         QByteArray(StudyAdviceStore::MAX_BYTES / 2, '[') + QByteArray(StudyAdviceStore::MAX_BYTES / 2, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        // Earlier cases share this counter, so it is compared with its value from just before and
        // not with a fixed number.
        const qint64 revision = StudyAdviceStore::revision();
        EXPECT_EQ(StudyAdviceStore::load_rows(), json({{"ok", false}, {"rows", json::array()}, {"seen", json::array()}}));
        // A strong new row would win any merge, and fingerprints alone would just be added, yet
        // neither may be written. Replacing the file would destroy what it still holds, such as
        // another learner's rows or those of schema 2.
        EXPECT_FALSE(save({row("الاشتقاقية", T0 + DAY, 0, 2)}, {fingerprint(5)}));
        EXPECT_FALSE(save({}, {fingerprint(5)}));
        EXPECT_EQ(slurp(path()), c.bytes);
        EXPECT_EQ(StudyAdviceStore::revision(), revision);
    }

    // Up to the cap a file is read, and seen may be absent.
    QByteArray at_cap = JsonFile::dump_compact(file_of(good_rows));
    at_cap += QByteArray(StudyAdviceStore::MAX_BYTES - at_cap.size(), ' ');
    write(at_cap);
    EXPECT_EQ(StudyAdviceStore::load_rows()["ok"], true);
    json no_seen = file_of(good_rows);
    // Leaving seen out is allowed and reads as an empty list, unlike the seen of a wrong type
    // above, which refuses the whole file.
    no_seen.erase("seen");
    write(no_seen);
    EXPECT_EQ(StudyAdviceStore::load_rows(), json({{"ok", true}, {"rows", good_rows}, {"seen", json::array()}}));
}

TEST_F(StudyAdviceStoreTest, SavesAreForTheLearnerTheAnswersBelongTo) {
    write(file_of({row("الاشتقاقية", T0, 3)}));
    const QByteArray before = slurp(path());
    // The key from when the answers began, which the later saves go on passing after the profile
    // has changed.
    const QString asked_for = key;
    // An empty owner is refused and not taken to mean the current learner. One bad fingerprint
    // refuses the call even beside a good one, just as a bad row does.
    const struct Case {
        const char* name;
        QString owner;
        QStringList exposures;
    } refused[] = {
        {"no owner", "", {}},
        {"a fingerprint that is not one", key, {"not a fingerprint"}},
        {"a good fingerprint beside a bad one", key, {fingerprint(1), fingerprint(2).left(10)}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(StudyAdviceStore::save(nullptr, c.owner, json::array(), c.exposures));
        EXPECT_EQ(slurp(path()), before);
    }
    EXPECT_FALSE(StudyAdviceStore::save(nullptr, key, json::object()));  // rows must be a list
    EXPECT_EQ(slurp(path()), before);

    // The year changed while the answers were collected: a new key, and nothing is written.
    profile->selected_year = "2AS";
    EXPECT_FALSE(StudyAdviceStore::save(nullptr, asked_for, json::array({row("الاشتقاقية", T0 + DAY, 0, 2)})));
    EXPECT_EQ(slurp(path()), before);
    EXPECT_EQ(QDir(data_path(StudyAdviceStore::DIRECTORY)).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(StudyAdviceStore::load_rows()["ok"], true);  // the new key has no file yet
    EXPECT_EQ(StudyAdviceStore::revision(), 0);

    // A folder where the learner's file or the store's folder goes: nothing to read, nothing written.
    profile->selected_year = "3AS";
    ASSERT_TRUE(QFile::remove(path()));
    // A folder now stands at the learner's own file path. Something is there but cannot be read,
    // so ok is false, where a missing file would give true.
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(StudyAdviceStore::load_rows()["ok"], false);
    EXPECT_FALSE(save({row("الاشتقاقية", T0, 3)}));
    ASSERT_TRUE(QDir(path()).removeRecursively());
    // The store's folder has to go before a plain file can take its name.
    ASSERT_TRUE(QDir(data_path(StudyAdviceStore::DIRECTORY)).removeRecursively());
    write_plain(data_path(StudyAdviceStore::DIRECTORY), "not a folder");
    EXPECT_EQ(StudyAdviceStore::load_rows()["ok"], true);  // no file for the learner
    // The learner's file cannot exist below a plain file, so reading finds none and reports ok
    // true, but a save cannot create the folder it needs and fails.
    EXPECT_FALSE(save({row("الاشتقاقية", T0, 3)}));
    EXPECT_EQ(StudyAdviceStore::revision(), 0);

    // Without a learner nothing is read or written.
    Services::remove("Profile");
    // Without a learner ok is false, unlike a learner who has no file yet. The old key is no way
    // in either, since there is no current key for it to match.
    EXPECT_EQ(StudyAdviceStore::load_rows()["ok"], false);
    EXPECT_FALSE(StudyAdviceStore::save(nullptr, asked_for, json::array()));
}

TEST_F(StudyAdviceStoreTest, AnInterruptedSaveLeavesTheOldFileOrTheNewOne) {
    ASSERT_TRUE(save({row("الاشتقاقية", T0, 3)}, {fingerprint(1)}));
    const QByteArray old_bytes = slurp(path());
    const json old_rows = StudyAdviceStore::load_rows();

    // The save is cut off after its temporary file exists and before that file takes the target's
    // place. The target therefore keeps the old bytes, and one temporary file is left beside it.
    write_and_die([&] { save({row("الاشتقاقية", T0 + DAY, 0, 2)}, {fingerprint(2)}); });
    EXPECT_EQ(slurp(path()), old_bytes);
    EXPECT_EQ(StudyAdviceStore::load_rows(), old_rows);
    EXPECT_EQ(Files::temporaries_of(path()).size(), 1);

    // The leftover temporary file is overwritten by the next save, which lands whole.
    ASSERT_TRUE(save({row("الاشتقاقية", T0 + DAY, 0, 2)}, {fingerprint(2)}));
    EXPECT_TRUE(Files::temporaries_of(path()).isEmpty());
    const json now = StudyAdviceStore::load_rows();
    // Two mistakes count as strong evidence, so the row of a day later replaces the one at T0
    // whole.
    EXPECT_EQ(now["rows"], json::array({row("الاشتقاقية", T0 + DAY, 0, 2)}));
    // Fingerprint 2 was also part of the interrupted save, but it comes in only now, behind the
    // older 1.
    EXPECT_EQ(now["seen"], json::array({fingerprint(1).toStdString(), fingerprint(2).toStdString()}));
}

}  // namespace
