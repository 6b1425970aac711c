#include "support/AppFixture.h"
#include "support/KilledWrite.h"

#include "learner/review/AdaptiveChainStore.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"

#include <QFile>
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
        {"review records", Paths::user_file(SpacedRepetitionManager::SAVE_PATH),
         [] { SpacedRepetitionManager().record_result("card-1", true); },
         [] { SpacedRepetitionManager().record_result("card-2", false); },
         [] { return SpacedRepetitionManager().all_records(); }},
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
        EXPECT_TRUE(QFile::exists(s.file + ".tmp"));

        // The next write replaces the leftover temporary and lands whole.
        s.write_new();
        EXPECT_NE(slurp(s.file), old_bytes);
        EXPECT_NE(s.read_back(), old_value);
        EXPECT_FALSE(QFile::exists(s.file + ".tmp"));
    }
}

}  // namespace
