/*
 * Tests file storage on real files: atomic replacement, size-capped reads, JSON and config
 * formats, stores that set bad files aside, and writes handed to a writer thread. Immediate writes
 * can be checked as soon as they return, while later ones need a flush, or a read through
 * Files::read_capped, before their result can be relied on. The tests for later writes steer the
 * writer thread through a rename hook that belongs to the process, so it has to be released,
 * drained and removed in that order.
 */
#include "support/AppFixture.h"

#include "engine/ConfigFile.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {
using FilesTest = AppFixture;

// Reads with QFile directly and so does not wait for a queued write; after atomic_write_later,
// flush first. A file that cannot be opened gives the same empty result as an empty file.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    // Nothing in this test makes the folder "sub", so the write itself has to.
    const QString path = data_path("sub/profile.json");
    ASSERT_TRUE(Files::atomic_write(path, "first"));
    ASSERT_TRUE(Files::atomic_write(path, "second, longer"));
    EXPECT_EQ(slurp(path), "second, longer");
    EXPECT_TRUE(Files::temporaries_of(path).isEmpty());
}

// Two writers of one store (two instances of the app, two threads) write at once: every write
// lands, and the file is always one of them whole.
TEST_F(FilesTest, TwoWritersOfOneFileNeverFailEachOther) {
    const QString path = data_path("progress.json");
    // Different letters and different lengths, so a file mixed from both writers, or cut short,
    // equals neither value.
    const QByteArray values[] = {QByteArray(3000, 'a'), QByteArray(5000, 'b')};
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (const QByteArray& value : values)
        writers.emplace_back([&, value] {
            // A failed write adds 1; together the two threads make 300 writes, and not one may
            // fail.
            for (int i = 0; i < 150; ++i) failed += !Files::atomic_write(path, value);
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failed, 0);
    const QByteArray now = slurp(path);
    EXPECT_TRUE(now == values[0] || now == values[1]);
    EXPECT_TRUE(Files::temporaries_of(path).isEmpty());
}

// What a writer killed before its rename left is removed by the next write that lands; a live
// writer's temporary file is left to its writer.
TEST_F(FilesTest, AWriteRemovesTheLeftoversOfWritersThatAreGone) {
    const QString path = data_path("profile.json");
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // The child leaves by _exit, so it does not run the test program's exit handlers or flush its
    // copied buffers.
    if (gone == 0) ::_exit(0);
    // The child must be reaped: until then its process id still exists as a zombie and could pass
    // for a living writer.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const QString dead = path + Files::TEMPORARY_INFIX + QString::number(gone) + "-1";
    // The parent process is running and is not this one, so its id stands for another live writer.
    const QString live = path + Files::TEMPORARY_INFIX + QString::number(getppid()) + "-1";
    // "notes" is not a process id and a number, so neither the listing nor the clean-up may take
    // this file for a temporary one.
    const QString other = path + Files::TEMPORARY_INFIX + "notes";
    for (const QString& file : {dead, live, other}) ASSERT_TRUE(Files::atomic_write(file, "left"));
    QStringList both = Files::temporaries_of(path);
    // Sorted on both sides, since the order of the two names depends on the process ids.
    both.sort();
    QStringList expected{dead, live};
    expected.sort();
    EXPECT_EQ(both, expected);
    ASSERT_TRUE(Files::atomic_write(path, "new"));
    EXPECT_EQ(Files::temporaries_of(path), QStringList{live});
    EXPECT_TRUE(QFile::exists(other)) << "not a temporary file of ours";
    // Goes further than a write does: the live process's temporary file is removed too.
    Files::remove_temporaries(path);
    EXPECT_TRUE(Files::temporaries_of(path).isEmpty());
}

TEST_F(FilesTest, AtomicWriteRefusesWhenAFolderOnTheWayIsAFile) {
    ASSERT_TRUE(Files::atomic_write(data_path("blocker"), "x"));
    QString error;
    EXPECT_FALSE(Files::atomic_write(data_path("blocker/inner.json"), "y", &error));
    EXPECT_FALSE(error.isEmpty());
    // The file that stood in the way keeps its content after the refused write.
    EXPECT_EQ(slurp(data_path("blocker")), "x");
}

TEST_F(FilesTest, ReadCappedChecksTheSizeBeforeReading) {
    QByteArray out;
    EXPECT_EQ(Files::read_capped(data_path("none"), 10, &out), Files::ReadStatus::Missing);
    ASSERT_TRUE(Files::atomic_write(data_path("big"), QByteArray(11, 'a')));
    EXPECT_EQ(Files::read_capped(data_path("big"), 10, &out), Files::ReadStatus::TooLarge);
    EXPECT_TRUE(out.isEmpty());
    // The cap is inclusive: 11 bytes are too large for a cap of 10 and are read whole with a cap
    // of 11.
    EXPECT_EQ(Files::read_capped(data_path("big"), 11, &out), Files::ReadStatus::Ok);
    EXPECT_EQ(out.size(), 11);
}

TEST_F(FilesTest, JsonLoadRejectsBrokenAndOversizedFiles) {
    struct Case {
        QByteArray text;
        qint64 cap;
        bool ok;
    };
    // The fourth text is valid JSON of 19 bytes and fails only because its cap is 10. The others
    // that fail are within their cap: a missing brace, an empty file, and bytes that are not
    // UTF-8.
    const Case cases[] = {
        {R"({"a": 1})", 100, true},
        {R"({"a": 1)", 100, false},
        {"", 100, false},
        {R"({"a": "0123456789"})", 10, false},
        {"\xff\xfe", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(Files::atomic_write(data_path("f.json"), c.text));
        nlohmann::json j;
        EXPECT_EQ(JsonFile::load(data_path("f.json"), j, c.cap), c.ok);
    }
}

TEST_F(FilesTest, JsonIsWrittenInItsKeyOrderWithTabs) {
    // An ordered_json keeps keys as they were inserted; a plain nlohmann::json would sort them and
    // write "alpha" before "zeta".
    nlohmann::ordered_json j;
    j["zeta"] = 1;
    j["alpha"] = {{"x", "نص"}};
    ASSERT_TRUE(JsonFile::save_tabs(data_path("o.json"), j));
    // Pins the exact bytes: one tab for each level, Arabic text written unescaped, and no line
    // feed at the end.
    EXPECT_EQ(slurp(data_path("o.json")), QByteArray("{\n\t\"zeta\": 1,\n\t\"alpha\": {\n\t\t\"x\": \"نص\"\n\t}\n}"));
    nlohmann::ordered_json back;
    ASSERT_TRUE(JsonFile::load(data_path("o.json"), back));
    EXPECT_EQ(back.begin().key(), "zeta");
}

TEST_F(FilesTest, ConfigFileRoundTripsTypesAndKeepsForeignKeys) {
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse("[ui]\nmode=\"dark\"\nscale=1.25\n[sound]\nmusic=false\nvolume=7\nfuture_key=\"kept\"\n"));
    EXPECT_EQ(cfg.get_value("ui", "mode").toString(), "dark");
    EXPECT_DOUBLE_EQ(cfg.get_value("ui", "scale").toDouble(), 1.25);
    // The type is checked and not just the value, because the text "false" must come back as a
    // bool and not as a string.
    EXPECT_EQ(cfg.get_value("sound", "music").typeId(), QMetaType::Bool);
    EXPECT_EQ(cfg.get_value("sound", "volume").toInt(), 7);
    EXPECT_EQ(cfg.get_value("sound", "missing", 3).toInt(), 3);

    cfg.set_value("sound", "music", true);
    ASSERT_TRUE(cfg.save(data_path("prefs.cfg")));
    ConfigFile again;
    ASSERT_TRUE(again.load(data_path("prefs.cfg")));
    EXPECT_TRUE(again.get_value("sound", "music").toBool());
    // No call here sets or names this key before the save; it has to survive a load, a change to
    // its neighbour and a save.
    EXPECT_EQ(again.get_value("sound", "future_key").toString(), "kept");
    EXPECT_EQ(again.sections(), (QStringList{"ui", "sound"}));
}

TEST_F(FilesTest, ConfigTextWithQuotesAndNewlinesSurvives) {
    ConfigFile cfg;
    // Written as it stands, the line feed would split the value, and its second half would look
    // like a setting of its own. The quotes would end the string early.
    const QString tricky = QStringLiteral("a \"quoted\" line\nand = another [x]");
    cfg.set_value("s", "k", tricky);
    ConfigFile back;
    ASSERT_TRUE(back.parse(cfg.to_text()));
    EXPECT_EQ(back.get_value("s", "k").toString(), tricky);
}

TEST_F(FilesTest, ConfigReadingKeepsEveryLineItCanRead) {
    // Bad does not mean empty: the keys column lists what must still be read from a damaged file.
    // Only the oversized file yields nothing; its value alone is MAX_BYTES long, so the header and
    // quotes push it over the limit.
    const struct {
        const char* name;
        QByteArray text;
        ConfigFile::Load status;
        const char* reason;
        QStringList keys;  // "section/key" read
    } cases[] = {
        {"well formed", "[ui]\nmode=\"dark\"\n[other]\nkept=1\n", ConfigFile::Load::Ok, "", {"ui/mode", "other/kept"}},
        {"a line that is no setting", "[ui]\nmode=\"dark\"\nnot a setting\n[other]\nkept=1\n", ConfigFile::Load::Bad,
         "not a config file in every line", {"ui/mode", "other/kept"}},
        // Keys under a broken header belong to no section that can be named.
        {"a header cut short", "[ui]\nmode=1\n[sound\nlost=1\n[other]\nkept=1\n", ConfigFile::Load::Bad,
         "not a config file in every line", {"ui/mode", "other/kept"}},
        {"not UTF-8", "[ui]\nmode=\"\xff\"\nother=2\n", ConfigFile::Load::Bad, "not UTF-8", {"ui/mode", "ui/other"}},
        {"too large", "[ui]\nmode=\"" + QByteArray(ConfigFile::MAX_BYTES, 'x') + "\"\n", ConfigFile::Load::Bad,
         "too large", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Files::atomic_write(data_path("prefs.cfg"), c.text));
        ConfigFile cfg;
        QString reason;
        EXPECT_EQ(cfg.read(data_path("prefs.cfg"), &reason), c.status);
        EXPECT_EQ(reason, QString::fromLatin1(c.reason));
        QStringList keys;
        // Sections and keys are gathered in the order the config returns them, so the comparison
        // covers order as well as content.
        for (const QString& section : cfg.sections())
            for (const QString& key : cfg.keys(section)) keys << section + '/' + key;
        EXPECT_EQ(keys, c.keys);
        // load() only fails when nothing could be read.
        EXPECT_EQ(ConfigFile().load(data_path("prefs.cfg")), !keys.isEmpty());
    }
    ConfigFile none;
    EXPECT_EQ(none.read(data_path("none.cfg")), ConfigFile::Load::Missing);
    // No setting is infinite: such values stay text.
    ConfigFile odd;
    // -1e400 is beyond the range of a double, which ends near 1.8e308, and would turn into minus
    // infinity if it were taken as a number.
    ASSERT_TRUE(odd.parse("[s]\na=nan\nb=inf\nc=-1e400\n"));
    for (const char* key : {"a", "b", "c"}) EXPECT_EQ(odd.get_value("s", key).typeId(), QMetaType::QString) << key;
}

TEST_F(FilesTest, AStoreKeepsABadConfigAsideAndWhatItReadInItsPlace) {
    const QByteArray text = "[ui]\nmode=\"dark\"\nnot a setting\n[other]\nkept=\"yes\"\n";
    ASSERT_TRUE(Files::atomic_write(data_path("prefs.cfg"), text));
    LogCapture log;
    ConfigFile cfg;
    QString aside;
    EXPECT_EQ(cfg.load_store("Prefs", data_path("prefs.cfg"), &aside), ConfigFile::Load::Bad);
    // The copy set aside holds the original bytes, including the line that could not be read.
    EXPECT_EQ(slurp(aside), text);
    EXPECT_EQ(log.lines().filter("Prefs: ").size(), 1);
    ConfigFile again;
    // Loads cleanly because the first load left a file with just the readable settings at the
    // path. A clean load sets nothing aside, so one kept copy remains at the end.
    EXPECT_EQ(again.load_store("Prefs", data_path("prefs.cfg")), ConfigFile::Load::Ok);
    EXPECT_EQ(again.get_value("ui", "mode").toString(), "dark");
    EXPECT_EQ(again.get_value("other", "kept").toString(), "yes");
    EXPECT_EQ(QDir(data_path(".")).entryList({"prefs.cfg.unreadable-*"}).size(), 1);
}

TEST_F(FilesTest, KeptAsideFilesNeverReplaceOneAnother) {
    QStringList kept;
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_TRUE(Files::atomic_write(data_path("store.json"), text));
        // Setting the file aside also frees the path, so each round writes a new file there.
        kept << StoreFile::set_aside(data_path("store.json"));
    }
    // removeDuplicates returns how many entries it removed; 0 means the three names differ.
    EXPECT_EQ(kept.removeDuplicates(), 0);
    EXPECT_EQ(slurp(kept[0]), "one");
    EXPECT_EQ(slurp(kept[2]), "three");
    EXPECT_FALSE(QFile::exists(data_path("store.json")));
    EXPECT_TRUE(StoreFile::set_aside(data_path("store.json")).isEmpty());  // nothing there to keep
    EXPECT_TRUE(Files::sync_folder(data_path(".")));
    EXPECT_FALSE(Files::sync_folder(data_path("no-such-folder")));
}

TEST_F(FilesTest, PackagedDataPrefersTheOverrideFolder) {
    QDir(data_path("pkg")).mkpath("games");
    ASSERT_TRUE(Files::atomic_write(data_path("pkg/games/x.json"), "{}"));
    Paths::set_packaged_override(data_path("pkg"));
    bool ok = false;
    EXPECT_EQ(Paths::read_packaged("games/x.json", &ok), "{}");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Paths::packaged_exists("games/none.json"));
    // The override would outlast the test. After it is set, the checks are EXPECT and not ASSERT,
    // so a failed one still reaches this line.
    Paths::set_packaged_override({});
}

// The writer thread, held at its first rename until the test lets it go.
std::atomic<bool> g_hold{false};
std::atomic<int> g_renames{0};
void hold_rename(const QString&) {
    // Counts before it waits, so a test that sees g_renames leave 0 knows the writer thread is
    // inside the hook.
    ++g_renames;
    while (g_hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Cleans up even when an ASSERT returns early. The hold is lifted first, because flushing while
// the writer is held would never end; the hook goes last, once the queue is empty.
struct HookReset {
    ~HookReset() {
        g_hold = false;
        Files::flush_writes();
        Files::set_rename_hook(nullptr);
    }
};

TEST_F(FilesTest, LaterWritesLandInOrderAndTheNewestWaitingOneWins) {
    const QString a = data_path("a.json"), b = data_path("sub/b.json");
    HookReset reset;
    g_renames = 0;
    // Set before the hook is installed and the first write is queued, so the writer cannot slip
    // past the first rename.
    g_hold = true;
    Files::set_rename_hook(hold_rename);
    ASSERT_TRUE(Files::atomic_write_later(a, "v1"));
    while (g_renames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // v1 is being written; v2 and v3 wait, and v3 replaces v2.
    ASSERT_TRUE(Files::atomic_write_later(a, "v2"));
    ASSERT_TRUE(Files::atomic_write_later(b, "b1"));
    ASSERT_TRUE(Files::atomic_write_later(a, "v3"));
    // Has to come before the read below, which waits for the writer and would otherwise block for
    // good.
    g_hold = false;
    // A read waits for the path's own write.
    QByteArray out;
    ASSERT_EQ(Files::read_capped(a, 100, &out), Files::ReadStatus::Ok);
    EXPECT_EQ(out, "v3");
    // The read above waited only for a.json; b.json needs the flush because slurp does not wait.
    Files::flush_writes();
    EXPECT_EQ(slurp(b), "b1");
    // Four writes were asked for but v2 was replaced while it waited, so it never came to a
    // rename.
    EXPECT_EQ(g_renames, 3);  // v1, b1, v3
    EXPECT_TRUE(Files::temporaries_of(a).isEmpty());
}

// Makes a folder at the target path itself, with another inside it, so a file can no longer be
// renamed onto it.
void block_target(const QString& path) { QDir().mkpath(path + "/in-the-way"); }

TEST_F(FilesTest, ALaterWriteFailsAtOnceWhenItCanAndIsLoggedWhenItFailsLater) {
    ASSERT_TRUE(Files::atomic_write(data_path("blocker"), "x"));
    QString error;
    // A folder that cannot be made is noticed in the call itself, so the caller learns of it from
    // the return value and the error text.
    EXPECT_FALSE(Files::atomic_write_later(data_path("blocker/inner.json"), "y", nullptr, &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder appears where the file goes after the write was asked: the rename fails.
    HookReset reset;
    LogCapture log;
    Files::set_rename_hook(block_target);
    // Still returns true, because the hook puts the folder in place only when the writer comes to
    // the rename. From then on the log is the only report: the caller's message once, and one line
    // from Files.
    ASSERT_TRUE(Files::atomic_write_later(data_path("late.json"), "z", "Store: Failed to save!"));
    Files::flush_writes();
    EXPECT_EQ(log.count("Store: Failed to save!"), 1);
    EXPECT_TRUE(log.lines().filter("Files: cannot write").size() == 1) << log.lines().join('\n').toStdString();
}

}  // namespace
