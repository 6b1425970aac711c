#include "support/AppFixture.h"
#include "support/KilledWrite.h"

#include "learner/review/AdaptiveChainStore.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const QString KEY(64, QLatin1Char('c'));

json chain_state(const char* status) {
    return {{"schema_version", 1}, {"status", status}, {"history", json::array()}, {"review_due", 0}};
}

QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Store {
    const char* name;
    QString file;
    std::function<void()> write_old;
    std::function<void()> write_new;
    std::function<json()> read_back;  // what a fresh start of the store sees
};

using InterruptedWriteTest = AppFixture;

TEST_F(InterruptedWriteTest, AKillBetweenTemporaryAndRenameLeavesTheOldFileWhole) {
    const Store stores[] = {
        {"adaptive state", AdaptiveChainStore::state_path(KEY),
         [] { AdaptiveChainStore::save_state(KEY, chain_state("improving")); },
         [] { AdaptiveChainStore::save_state(KEY, chain_state("stable_initial")); },
         [] { return AdaptiveChainStore::load_state(KEY); }},
        // Saved by the writer thread: the kill comes from that thread, the write waited for here.
        {"profile", Paths::user_file("student_profile.json"),
         [] {
             PlayerProfileManager().add_xp(10);
             Files::flush_writes();
         },
         [] {
             PlayerProfileManager().add_xp(25);
             Files::flush_writes();
         },
         [] { return json{{"xp", PlayerProfileManager().student_xp()}}; }},
    };
    for (const Store& s : stores) {
        SCOPED_TRACE(s.name);
        s.write_old();
        const QByteArray old_bytes = slurp(s.file);
        const json old_value = s.read_back();
        ASSERT_FALSE(old_bytes.isEmpty());

        write_and_die(s.write_new);
        EXPECT_EQ(slurp(s.file), old_bytes);
        EXPECT_EQ(s.read_back(), old_value);
        EXPECT_EQ(Files::temporaries_of(s.file).size(), 1);

        // The next write replaces the leftover temporary and lands whole.
        s.write_new();
        EXPECT_NE(slurp(s.file), old_bytes);
        EXPECT_NE(s.read_back(), old_value);
        EXPECT_TRUE(Files::temporaries_of(s.file).isEmpty());
    }
}

// An answer is one synced journal line: wherever a kill cuts that line, the next start sees the
// record before its answer; once the line is whole, after it. A kill while the journal is folded
// into the file leaves the old file and a journal that still holds the answer.
TEST_F(InterruptedWriteTest, AReviewAnswerIsSeenBeforeOrAfterWhereverItsWriteStops) {
    const QString file = Paths::user_file(SpacedRepetitionManager::SAVE_PATH);
    const QString journal = Paths::user_file(SpacedRepetitionManager::JOURNAL_PATH);
    SpacedRepetitionManager().record_result("card-1", true);
    SpacedRepetitionManager().record_result("card-2", true);
    const QByteArray file_before = slurp(file);
    ASSERT_EQ(QFileInfo(journal).size(), 0);
    const json before = SpacedRepetitionManager().all_records();

    QByteArray line;
    json after;
    {
        SpacedRepetitionManager srs;
        srs.record_result("card-2", false);
        line = slurp(journal);
        after = srs.all_records();
    }
    ASSERT_TRUE(line.endsWith('\n'));
    ASSERT_EQ(line.count('\n'), 1);
    ASSERT_NE(after, before);

    // Nothing written, a first byte, half a record, all but its closing brace, the whole record
    // without its line feed (the write never returned), and the whole line.
    const qsizetype n = line.size();
    for (qsizetype cut : {qsizetype(0), qsizetype(1), n / 2, n - 2, n - 1, n}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(Files::atomic_write(file, file_before));
        ASSERT_TRUE(Files::atomic_write(journal, line.left(cut)));
        SpacedRepetitionManager srs;
        EXPECT_EQ(srs.all_records(), cut == line.size() ? after : before);
        // The next answer after a torn line is read back too.
        srs.record_result("card-3", true);
        EXPECT_TRUE(SpacedRepetitionManager().has_record("card-3"));
    }

    ASSERT_TRUE(Files::atomic_write(file, file_before));
    QFile::remove(journal);
    write_and_die([] {
        SpacedRepetitionManager srs;
        srs.record_result("card-2", false);
        srs.compact();
    });
    EXPECT_EQ(slurp(file), file_before);
    EXPECT_EQ(SpacedRepetitionManager().all_records(), after);
    // That manager folded the journal back as it closed: the file alone now holds the answer.
    EXPECT_EQ(QFileInfo(journal).size(), 0);
    json folded;
    ASSERT_TRUE(JsonFile::parse(slurp(file), folded));
    EXPECT_EQ(folded, after);
}

}  // namespace
