/*
 * Checks the store that keeps a learner's answer for a chapter: how its file is named, which rows
 * it reads or refuses, which saves it turns away and what an interrupted write leaves behind. The
 * fixture registers a fake profile and keeps the owner key derived from it, and the short helpers
 * save and load M3 of 3AS unless told otherwise. Tests go through rate() and decide() for ordinary
 * saves, and through put() for bytes the store would not write itself. After a change of learner
 * the old key must be kept by the test, because learner() replaces it.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/KilledWrite.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/ChapterConfidenceStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// A missing or unreadable file gives an empty array, so comparing with earlier non-empty bytes
// also notices a file that has vanished.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts as a 3AS mathematics learner with nothing stored.
class ChapterConfidenceStoreTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        learner("3AS", "mathematics");
    }
    // The key is taken last because it is derived from the profile just registered. Calling this
    // again mid-test switches the learner, and path() then points to the new learner's file.
    void learner(const QString& year, const QString& stream) {
        profile = std::make_unique<FakeProfile>(year, stream);
        Services::add("Profile", profile.get());
        key = ChapterConfidenceStore::owner_key(nullptr);
    }
    QString path(const QString& chapter = "M3") const { return ChapterConfidenceStore::path_for(key, "3AS", chapter); }
    json load(const QString& chapter = "M3") const { return ChapterConfidenceStore::load_rating(nullptr, "3AS", chapter); }
    // The level stays 3AS even after learner() has moved to another year. The key passed is the
    // one the caller expects to own the row, which the store compares with the current learner.
    bool rate(int rating, const QString& chapter = "M3") const {
        return ChapterConfidenceStore::save(nullptr, key, "3AS", chapter, rating);
    }
    bool decide(const QString& decision, const QString& chapter = "M3") const {
        return ChapterConfidenceStore::save_decision(nullptr, key, "3AS", chapter, decision);
    }
    // The given fields win over the defaults, so a case can spoil one of them by naming it, as
    // {"schema", 2} does. The fixed updated_at of 1 is replaced the same way when a real save is
    // compared.
    json row(json fields) const {
        json r = {{"schema", 1}, {"owner", key.toStdString()}, {"level", "3AS"}, {"chapter", "M3"}, {"updated_at", 1}};
        r.update(fields);
        return r;
    }
    // A valid choice row padded to exactly n bytes.
    QByteArray sized(int n) const {
        // The row is measured with an empty pad, and each x then adds one byte because it needs no
        // escaping. If the bare row took 200 bytes, a request for 4096 would add 3896 of them. n
        // must not be below the bare size, or the count turns negative.
        const int bare = int(JsonFile::dump_compact(row({{"kind", "choice"}, {"decision", "skip"}, {"pad", ""}})).size());
        return JsonFile::dump_compact(row({{"kind", "choice"}, {"decision", "skip"}, {"pad", std::string(n - bare, 'x')}}));
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the file as
    // it was.
    void put(const QByteArray& bytes) const { ASSERT_TRUE(Files::atomic_write(path(), bytes)); }

    // Registered by plain pointer while owned here, so it has to live as long as the tests look it
    // up.
    std::unique_ptr<FakeProfile> profile;
    // Refreshed only by learner(). A test that edits the profile directly must ask owner_key()
    // again.
    QString key;
};

TEST_F(ChapterConfidenceStoreTest, TheFileIsNamedByLearnerYearAndChapterAndHoldsOneLine) {
    EXPECT_EQ(key, AdaptiveChainStore::context());
    // Hashing gives 64 hex digits whatever the chapter is called, so Arabic letters and the colon
    // never reach the file system. The year is part of the hashed text, so one chapter name in two
    // years gives two files.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash((key + "|3AS|review:النهايات").toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(path("review:النهايات"), data_path("chapter_confidence/" + expected + ".json"));
    EXPECT_NE(path("M3"), path("M4"));

    EXPECT_EQ(load(), json({{"ok", true}, {"data", json::object()}}));  // never answered
    ASSERT_TRUE(rate(2));
    const QByteArray bytes = slurp(path());
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(Files::temporaries_of(path()).isEmpty());
    const json stored = load();
    EXPECT_EQ(stored["ok"], true);
    // Equality on updated_at holds as long as the test clock does not move between the save and
    // this line.
    EXPECT_EQ(stored["data"], row({{"kind", "self_report"}, {"rating", 2}, {"updated_at", Clock::instance().unix_seconds()}}));

    // The latest answer replaces the row whole: a rating then a skip is a choice row.
    ASSERT_TRUE(rate(3));
    ASSERT_TRUE(decide("skip"));
    // Comparing the whole row also shows that no rating field is left over from the save before.
    EXPECT_EQ(load()["data"], row({{"kind", "choice"}, {"decision", "skip"}, {"updated_at", Clock::instance().unix_seconds()}}));
}

// A refused row reads as not ok with empty data, which differs from a missing file, where ok is
// true. Saves are refused as well, so bytes the store cannot accept stay on disk as they are
// instead of being overwritten.
TEST_F(ChapterConfidenceStoreTest, RowsThatCannotBeTrustedAreRefusedAndBlockEverySave) {
    // The cases built with row() are valid apart from the one thing they name, so the refusal can
    // be put down to that. 4,097 bytes is one over the cap, and the next test reads a row of
    // exactly 4,096.
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a valid row of 4,097 bytes", sized(4097)},
        {"a JSON array", "[1,2]"},
        {"deep nesting", "{\"chapter\":" + QByteArray(2000, '[') + QByteArray(2000, ']') + "}"},
        {"broken JSON", "{\"schema\":1,"},
        {"schema 2", JsonFile::dump_compact(row({{"schema", 2}, {"kind", "self_report"}, {"rating", 1}}))},
        {"no schema", JsonFile::dump_compact([&] { json r = row({{"kind", "choice"}, {"decision", "test"}}); r.erase("schema"); return r; }())},
        {"another learner's row", JsonFile::dump_compact(row({{"owner", std::string(64, 'a')}, {"kind", "self_report"}, {"rating", 1}}))},
        {"another year", JsonFile::dump_compact(row({{"level", "2AS"}, {"kind", "self_report"}, {"rating", 1}}))},
        {"another chapter", JsonFile::dump_compact(row({{"chapter", "M4"}, {"kind", "self_report"}, {"rating", 1}}))},
        {"rating 2.5", JsonFile::dump_compact(row({{"kind", "self_report"}, {"rating", 2.5}}))},
        {"rating 4", JsonFile::dump_compact(row({{"kind", "self_report"}, {"rating", 4}}))},
        {"rating -1", JsonFile::dump_compact(row({{"kind", "self_report"}, {"rating", -1}}))},
        {"rating as text", JsonFile::dump_compact(row({{"kind", "self_report"}, {"rating", "2"}}))},
        {"decision later", JsonFile::dump_compact(row({{"kind", "choice"}, {"decision", "later"}}))},
        {"no kind", JsonFile::dump_compact(row({{"rating", 1}}))},
        {"another kind", JsonFile::dump_compact(row({{"kind", "grade"}, {"rating", 1}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        EXPECT_EQ(load(), json({{"ok", false}, {"data", json::object()}}));
        EXPECT_FALSE(rate(1));
        EXPECT_FALSE(decide("skip"));
        EXPECT_EQ(slurp(path()), c.bytes);
    }
}

// The counterpart of the refusals: a whole number written as 2.0, a different key order and an
// unknown extra key are all accepted.
TEST_F(ChapterConfidenceStoreTest, RowsAsWrittenByHandAreRead) {
    const struct Case {
        const char* name;
        json fields;
    } cases[] = {
        {"rating 2.0", {{"kind", "self_report"}, {"rating", 2.0}}},
        {"rating 0", {{"kind", "self_report"}, {"rating", 0}}},
        {"decision test", {{"kind", "choice"}, {"decision", "test"}}},
        {"decision practice", {{"kind", "choice"}, {"decision", "practice"}}},
        {"keys in another order, one more", {{"decision", "skip"}, {"kind", "choice"}, {"note", "x"}}},
    };
    put(sized(4096));
    EXPECT_EQ(load()["ok"], true);  // the cap itself is allowed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(JsonFile::dump_compact(row(c.fields)));
        EXPECT_EQ(load()["ok"], true);
        // The JSON library compares numbers by value, so 2 and 2.0 count as equal here. The
        // unknown note key has to come back too.
        EXPECT_EQ(load()["data"], row(c.fields));
        EXPECT_TRUE(rate(1));  // and a readable row may be replaced
    }
}

TEST_F(ChapterConfidenceStoreTest, SavesOutsideTheirRulesWriteNothing) {
    // Each save breaks one rule while its other arguments stay valid.
    const struct Case {
        const char* name;
        std::function<bool()> save;
    } cases[] = {
        {"rating -1", [&] { return rate(-1); }},
        {"rating 4", [&] { return rate(4); }},
        {"decision later", [&] { return decide("later"); }},
        {"empty decision", [&] { return decide(""); }},
        {"empty chapter", [&] { return ChapterConfidenceStore::save(nullptr, key, "3AS", "", 1); }},
        {"empty chapter, decision", [&] { return ChapterConfidenceStore::save_decision(nullptr, key, "3AS", "", "skip"); }},
        {"empty level", [&] { return ChapterConfidenceStore::save(nullptr, key, "", "M3", 1); }},
        {"a year that is not the profile's", [&] {
             // The key does match the current learner; the year alone differs from the profile's
             // 3AS.
             return ChapterConfidenceStore::save(nullptr, key, "2AS", "M3", 1);
         }},
        {"an empty expected key", [&] { return ChapterConfidenceStore::save(nullptr, "", "3AS", "M3", 1); }},
        {"another learner's key", [&] {
             return ChapterConfidenceStore::save(nullptr, QString(64, 'a'), "3AS", "M3", 1);
         }},
        {"a chapter too long for a row the reader accepts", [&] { return rate(1, QString(5000, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.save());
    }
    // Looked at once after the whole table. Even the folder must be absent, so a refusal has to
    // come before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(data_path(ChapterConfidenceStore::DIRECTORY)));
}

TEST_F(ChapterConfidenceStoreTest, AChangeOfLearnerAfterTheKeyWasTakenIsRefused) {
    // Kept because learner() is about to overwrite the member.
    const QString taken = key;
    ASSERT_TRUE(rate(1));
    const QByteArray before = slurp(path());

    // Same account, another stream: the key no longer matches, and the new learner starts afresh.
    learner("3AS", "technical_math");
    EXPECT_NE(key, taken);
    EXPECT_FALSE(ChapterConfidenceStore::save(nullptr, taken, "3AS", "M3", 3));
    EXPECT_FALSE(ChapterConfidenceStore::save_decision(nullptr, taken, "3AS", "M3", "test"));
    // path() would now name the new learner's file, so the old one is reached through the old key.
    EXPECT_EQ(slurp(ChapterConfidenceStore::path_for(taken, "3AS", "M3")), before);
    EXPECT_EQ(load(), json({{"ok", true}, {"data", json::object()}}));

    // A profile in 2AS never gets a 3AS row, whatever key it holds.
    learner("2AS", "mathematics");
    // This key is the valid one of the 2AS learner, so the refusal comes from the year and not
    // from a mismatch of keys.
    EXPECT_FALSE(ChapterConfidenceStore::save(nullptr, key, "3AS", "M3", 1));

    // Without an identity there is no key: nothing is read or written.
    learner("3AS", "mathematics");
    // The profile is edited in place, so the member key still holds the old value and owner_key()
    // is asked directly below.
    profile->student_id.clear();
    EXPECT_TRUE(ChapterConfidenceStore::owner_key(nullptr).isEmpty());
    // Not ok, unlike the learner who simply has not answered yet: without a key the store cannot
    // tell which file to look for.
    EXPECT_EQ(load(), json({{"ok", false}, {"data", json::object()}}));
    EXPECT_FALSE(ChapterConfidenceStore::save(nullptr, "", "3AS", "M3", 1));
    Services::remove("Profile");
    EXPECT_EQ(load()["ok"], false);
}

TEST_F(ChapterConfidenceStoreTest, AWriteStoppedBeforeItsRenameLeavesTheRowWhole) {
    ASSERT_TRUE(rate(1));
    const QByteArray before = slurp(path());
    // The new bytes take the row's place by the rename, so stopping before it must leave rating 1
    // readable, not a half-written 3.
    write_and_die([&] { rate(3); });
    EXPECT_EQ(slurp(path()), before);
    EXPECT_EQ(load()["data"]["rating"], 1);
    ASSERT_TRUE(rate(3));  // over the leftover temporary file
    EXPECT_EQ(load()["data"]["rating"], 3);
    EXPECT_TRUE(Files::temporaries_of(path()).isEmpty());
}

}  // namespace
