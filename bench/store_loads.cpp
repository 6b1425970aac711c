// What a pupil's phone pays at start for the learner's files: the profile after a school year,
// 5,000 review records, and an adaptive skill state of about 1 MB.
#include "support/bench_main.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"

#include <QDate>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::json;

namespace {

// The destructor body runs before dir is destroyed, so queued writes reach the folder while it
// still exists.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        Paths::set_data_dir(dir.path());
        // With the clock set by hand, the records' due times, which are offsets from it, come out
        // the same in each run.
        Clock::instance().set_manual(QDateTime(QDate(2027, 6, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch(),
                                     QTimeZone("Africa/Algiers"));
    }
    ~Folder() { Files::flush_writes(); }
};

void BM_ProfileLoad(benchmark::State& state) {
    Folder folder;
    {
        auto& clock = Clock::instance();
        const qint64 start = QDateTime(QDate(2026, 9, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        PlayerProfileManager profile;
        for (int day = 0; day < 365; ++day) {
            // Day 364 is about 31.4 billion ms after the start, more than a 32-bit int holds, so
            // day is widened before the multiplication. The last pass leaves the clock at
            // 2027-08-31, not at the date Folder set.
            clock.set_unix_ms(start + qint64(day) * 86'400'000);
            profile.add_xp(25);
            profile.record_game_result(QStringLiteral("game_%1").arg(day % 40), day % 10, 10, day * 3);
        }
    }
    // The inner block has already destroyed the profile that was filled. Its pending writes are
    // finished here, so they neither overlap the timed loads nor leave them an incomplete file.
    Files::flush_writes();
    // The temporary manager dies at the end of the statement, so the time covers freeing it as
    // well as loading it.
    for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<PlayerProfileManager>());
    Files::flush_writes();
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_ReviewRecordsLoad(benchmark::State& state) {
    Folder folder;
    const double now = double(Clock::instance().unix_seconds());
    json records = json::object();
    for (int i = 0; i < 5000; ++i)
        records["card_" + std::to_string(i)] = {
            {"ease", 1.3 + double(i % 170) / 100.0}, {"interval", 3.0}, {"reps", 1}, {"due", now + double(i % 20) * 86400.0},
            {"last", now - 86400.0}, {"seen", 1 + i % 12}, {"correct", i % 5}, {"error_types", {{"sign", 1}}},
            {"last_error_type", "sign"}};
    // The records go straight to the manager's own save path before timing starts, so its
    // constructor finds them there.
    Files::atomic_write(Paths::user_file(SpacedRepetitionManager::SAVE_PATH), JsonFile::dump_compact(records));
    for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<SpacedRepetitionManager>());
}
BENCHMARK(BM_ReviewRecordsLoad)->Unit(benchmark::kMillisecond);

void BM_AdaptiveStateLoad(benchmark::State& state) {
    Folder folder;
    json value = {{"schema_version", 1}, {"status", "improving"}, {"review_due", 0}, {"history", json::array()}};
    // The 300 characters of padding in each question id give the state most of its size. Ten
    // events in a row share a session.
    for (int i = 0; i < 2000; ++i)
        value["history"].push_back({{"correct", i % 3 != 0}, {"assisted", false},
                                    {"question_id", "q_" + std::to_string(i) + std::string(300, 'x')},
                                    {"session_id", "s_" + std::to_string(i / 10)}});
    const QString key(64, QLatin1Char('a'));
    AdaptiveChainStore::save_state(key, value);
    for (auto _ : state) benchmark::DoNotOptimize(AdaptiveChainStore::load_state(key));
}
BENCHMARK(BM_AdaptiveStateLoad)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
