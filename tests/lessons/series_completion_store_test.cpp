/*
 * Exercises a per-learner store of card marks through its public calls, then checks the JSON file
 * those calls leave on disk. The fixture finds a learner's file from the 64-character owner id,
 * writes prepared bytes there and builds well-formed content to damage or fill up. Tests go one of
 * two ways: they record marks and read them back, or they plant a file and see whether marks are
 * still taken. Reading and writing are judged apart, because a healthy file can refuse one bad
 * mark while a bad file refuses both reads and marks.
 */
#include "support/AppFixture.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "lessons/SeriesCompletionStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// An owner is 64 hex digits, and the refusal rows below use 63 of them, or put a g among them, to
// step just outside that form.
const QString OWNER = QString(64, QLatin1Char('a'));
// Equally well formed, so a file that carries it is refused for naming somebody else and not for
// its shape.
const QString OTHER = QString(64, QLatin1Char('b'));

// A null stands for a card that has no id at all, while other values keep their JSON type:
// cards({"a", 5}) holds one text id and one numeric id. That lets the tests below tell a missing
// id, an empty one and a number apart.
json cards(std::initializer_list<json> ids) {
    json out = json::array();
    for (const json& id : ids) out.push_back(id.is_null() ? json{{"question", "?"}} : json{{"id", id}});
    return out;
}

// A file that cannot be opened gives the same empty bytes as an empty file, so the tests ask
// QFileInfo::exists separately where the difference matters.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SeriesCompletionStoreTest : public AppFixture {
protected:
    static QString path(const QString& owner = OWNER) { return SeriesCompletionStore::file_path(owner); }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper only;
    // the calling test goes on and fails at its own checks.
    static void write(const QByteArray& bytes, const QString& owner = OWNER) {
        ASSERT_TRUE(Files::atomic_write(path(owner), bytes));
    }
    // nlohmann::json keeps object keys sorted, so modules comes before owner in the output
    // whatever the order here. The size and byte comparisons below lean on that fixed layout.
    static QByteArray file_of(const json& modules, const QString& owner = OWNER) {
        return JsonFile::dump_compact(json{{"owner", owner.toStdString()}, {"modules", modules}});
    }
};

TEST_F(SeriesCompletionStoreTest, ALearnerWithoutAFileStartsEmptyAndTheFirstMarkMakesIt) {
    // No file is a valid state and not an error: ok stays true and modules is an empty object.
    EXPECT_EQ(SeriesCompletionStore::load_state(OWNER), (json{{"ok", true}, {"modules", json::object()}}));
    EXPECT_EQ(SeriesCompletionStore::progress(OWNER, "M1", cards({"a", "b", "c"})),
              (json{{"ok", true}, {"done", 0}, {"total", 3}, {"complete", false}}));
    // Neither read above may create the file; only the first mark does.
    EXPECT_FALSE(QFileInfo::exists(path()));
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "a", true));
    // Compact, with the owner inside.
    EXPECT_EQ(slurp(path()), QByteArray(R"({"modules":{"M1":{"a":true}},"owner":")") + OWNER.toUtf8() + "\"}");
}

// Every refusal leaves the file as it was, byte for byte, and blocks every later mark.
TEST_F(SeriesCompletionStoreTest, RefusedOwnersIdsAndFilesChangeNothing) {
    // The healthy base content: rows that use it unchanged can only be refused for their
    // arguments, since the file itself reads.
    const QByteArray good = file_of({{"M1", {{"a", true}}}});
    const QString short_owner = QString(63, QLatin1Char('a'));
    const QString non_hex = QString(63, QLatin1Char('a')) + QLatin1Char('g');
    QByteArray oversized = good;
    // Trailing spaces are legal JSON whitespace, so the padded text would still parse with the
    // right owner and marks. Its length of one byte over the cap is the sole reason left to refuse
    // it.
    oversized.append(QByteArray(SeriesCompletionStore::MAX_BYTES + 1 - good.size(), ' '));
    // Pins the cap itself at 2,097,152 bytes, so changing MAX_BYTES fails here before the rows
    // run.
    ASSERT_EQ(oversized.size(), 2097153);
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        QString owner;
        QString module;
        QString id;
        // False when the owner or the file is bad; true when just the module or card id of the new
        // mark is refused.
        bool reads;  // load_state and progress are ok
    };
    // Rows differ from a good call in one respect each, so a failure points to one check. A mark
    // stored as 1 or "true" counts as damage: only a JSON boolean is a mark, and one wrong value
    // makes the whole file unreadable instead of being skipped.
    const Case cases[] = {
        {"no file, owner of 63", {}, short_owner, "M1", "a", false},
        {"no file, letter outside a-f", {}, non_hex, "M1", "a", false},
        {"good file, module of 129", good, OWNER, QString(129, QLatin1Char('M')), "a", true},
        {"good file, empty card id", good, OWNER, "M1", "", true},
        {"good file, card id of 513", good, OWNER, "M1", QString(513, QLatin1Char('c')), true},
        {"another owner's file", file_of({{"M1", {{"a", true}}}}, OTHER), OWNER, "M1", "b", false},
        {"2,097,153 bytes", oversized, OWNER, "M1", "b", false},
        {"a mark stored as 1", file_of({{"M1", {{"a", 1}}}}), OWNER, "M1", "b", false},
        {"a mark stored as \"true\"", file_of({{"M1", {{"a", "true"}}}}), OWNER, "M1", "b", false},
        {"a module that is a list", file_of({{"M1", {true}}}), OWNER, "M1", "b", false},
        {"modules missing", JsonFile::dump_compact(json{{"owner", OWNER.toStdString()}}), OWNER, "M1", "b", false},
        {"a list at the root", "[]", OWNER, "M1", "b", false},
        {"broken JSON", "{\"owner\":", OWNER, "M1", "b", false},
        {"nested too deep", QByteArray(100, '['), OWNER, "M1", "b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Most rows share OWNER and therefore a path. Without the removal, a row meant to have no
        // file would see the previous row's.
        QFile::remove(path(c.owner));
        if (!c.file.isEmpty()) write(c.file, c.owner);
        const bool had_file = QFileInfo::exists(path(c.owner));
        // The fallback is true on purpose: a reply that lacks ok altogether then fails the rows
        // that expect a refusal.
        EXPECT_EQ(SeriesCompletionStore::load_state(c.owner).value("ok", true), c.reads);
        EXPECT_FALSE(SeriesCompletionStore::record(c.owner, c.module, c.id, true));
        EXPECT_EQ(SeriesCompletionStore::progress(c.owner, "M1", cards({"a"})).value("ok", true), c.reads);
        // Every later mark of the learner, in any module, is refused while the file is bad.
        if (!c.reads) EXPECT_FALSE(SeriesCompletionStore::record(c.owner, "M2", "z", false));
        // Covers the rows without a file too, where a refused mark must not create one.
        EXPECT_EQ(QFileInfo::exists(path(c.owner)), had_file);
        // Comparing bytes also catches a rewrite that keeps the meaning but drops the padding or
        // reorders keys.
        if (had_file) EXPECT_EQ(slurp(path(c.owner)), c.file);
    }
}

// The two fixed owners are lower case, so this is the one test that covers A to F.
TEST_F(SeriesCompletionStoreTest, UpperCaseHexIsAnOwnerToo) {
    const QString upper = QString(64, QLatin1Char('F'));
    EXPECT_TRUE(SeriesCompletionStore::record(upper, "M1", "a", true));
    EXPECT_EQ(SeriesCompletionStore::progress(upper, "M1", cards({"a"}))["done"], 1);
}

TEST_F(SeriesCompletionStoreTest, AReviewMarkReplacesMasteredAndIsNotCounted) {
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "a", true));
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "b", true));
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "a", false));
    // A false mark is stored and not erased, so "a" is still in the file although progress counts
    // only "b": 1 of 2.
    EXPECT_EQ(SeriesCompletionStore::load_state(OWNER)["modules"], (json{{"M1", {{"a", false}, {"b", true}}}}));
    EXPECT_EQ(SeriesCompletionStore::progress(OWNER, "M1", cards({"a", "b"})),
              (json{{"ok", true}, {"done", 1}, {"total", 2}, {"complete", false}}));
}

TEST_F(SeriesCompletionStoreTest, ProgressCountsExactlyTheListedIds) {
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "a", true));
    // Recorded as text, yet the list below names this card with the number 5. The two must meet
    // for the first row to reach 2 of 2.
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "5", true));
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "gone", true));  // left the list: kept, not counted
    ASSERT_TRUE(SeriesCompletionStore::record(OWNER, "M2", "b", true));     // another module's mark
    struct Case {
        const char* name;
        json list;
        json expected;
    };
    // A list that cannot be trusted to identify its cards gives ok false and done 0, even though
    // "a" is marked, while total still reports the list's length. The empty list belongs here too:
    // 0 of 0 must not pass as complete.
    const Case cases[] = {
        {"all listed marked", cards({"a", 5}), {{"ok", true}, {"done", 2}, {"total", 2}, {"complete", true}}},
        {"one unmarked", cards({"a", "b"}), {{"ok", true}, {"done", 1}, {"total", 2}, {"complete", false}}},
        {"empty list", json::array(), {{"ok", false}, {"done", 0}, {"total", 0}, {"complete", false}}},
        {"a duplicate id", cards({"a", "a"}), {{"ok", false}, {"done", 0}, {"total", 2}, {"complete", false}}},
        {"a card without id", cards({"a", nullptr}), {{"ok", false}, {"done", 0}, {"total", 2}, {"complete", false}}},
        {"an empty id", cards({"a", ""}), {{"ok", false}, {"done", 0}, {"total", 2}, {"complete", false}}},
        {"a card that is no object", json::array({json{{"id", "a"}}, "a"}),
         {{"ok", false}, {"done", 0}, {"total", 2}, {"complete", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeriesCompletionStore::progress(OWNER, "M1", c.list), c.expected);
    }
    // Reading progress against shorter lists must not prune marks, so a card that returns to the
    // list is still mastered.
    EXPECT_TRUE(SeriesCompletionStore::load_state(OWNER)["modules"]["M1"].contains("gone"));
}

TEST_F(SeriesCompletionStoreTest, AWriteThatWouldPassTheCapIsRefused) {
    // A file 5 bytes under 2 MiB: a new mark does not fit, replacing a mark's value does.
    const qint64 target = SeriesCompletionStore::MAX_BYTES - 5;
    json marks = {{"a", true}};
    int i = 0;
    while (file_of({{"M1", marks}}).size() < target - 600) marks[std::string(500, 'x') + std::to_string(i++)] = true;
    // An entry costs 8 bytes besides its id: comma, two quotes, colon and the four letters of
    // true. The loop stops within 600 bytes of the target and its entries take at most 512, so
    // more than 80 bytes remain for this last id.
    const qint64 last = target - file_of({{"M1", marks}}).size() - 8;  // ,"<id>":true
    // Made of y, so it cannot match an x id and replace that entry instead of adding one.
    marks[std::string(std::size_t(last), 'y')] = true;
    const QByteArray text = file_of({{"M1", marks}});
    ASSERT_EQ(text.size(), target);
    write(text);
    // The new entry ,"zz":true needs 10 bytes where 5 are left.
    EXPECT_FALSE(SeriesCompletionStore::record(OWNER, "M1", "zz", true));
    EXPECT_EQ(slurp(path()), text);
    EXPECT_TRUE(SeriesCompletionStore::record(OWNER, "M1", "a", false));
    // false is one letter longer than true, so the file grows by exactly one byte and stays under
    // the cap.
    EXPECT_EQ(slurp(path()).size(), target + 1);
}

TEST_F(SeriesCompletionStoreTest, AFolderInTheWayFailsTheWrite) {
    // A file where the folder should be: nothing can be created under it.
    ASSERT_TRUE(Files::atomic_write(Paths::user_file(SeriesCompletionStore::DIRECTORY), "not a folder"));
    // The failed write has to come back as false, the same answer as for a refused mark.
    EXPECT_FALSE(SeriesCompletionStore::record(OWNER, "M1", "a", true));
}
}  // namespace
