// What a pupil's phone pays on every reward: one profile save, and one award that passes XP to the
// profile, counts the event and evaluates the badges (three whole-file writes). The screen waits
// only for the stores to be turned into text; the writer thread puts them on disk, and the
// "UntilOnDisk" runs also wait for that.
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Arg 0: the usual temporary folder (on disk, where fsync waits for the device); arg 1: a memory
// file system, which leaves what the app itself spends.
std::unique_ptr<QTemporaryDir> data_dir(const benchmark::State& state) {
    auto dir = state.range(0) == 1 ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/qalamiro-bench-XXXXXX"))
                                   : std::make_unique<QTemporaryDir>();
    Paths::set_data_dir(dir->path());
    return dir;
}

// A learner after a school year: a year of XP days, forty games, a few favourites.
void fill_a_year(PlayerProfileManager& profile) {
    auto& clock = Clock::instance();
    const qint64 start = QDateTime(QDate(2026, 9, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    for (int day = 0; day < 365; ++day) {
        clock.set_unix_ms(start + qint64(day) * 86'400'000);
        profile.add_xp(25);
        profile.record_game_result(QStringLiteral("game_%1").arg(day % 40), day % 10, 10, day * 3);
    }
    for (int i = 0; i < 6; ++i) profile.toggle_game_favorite(QStringLiteral("game_%1").arg(i));
}

void BM_ProfileSave(benchmark::State& state) {
    const auto dir = data_dir(state);
    Clock::instance().set_manual(0, QTimeZone("Africa/Algiers"));
    PlayerProfileManager profile;
    fill_a_year(profile);
    for (auto _ : state) benchmark::DoNotOptimize(profile.save_progress());
    Files::flush_writes();
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_ProfileSaveUntilOnDisk(benchmark::State& state) {
    const auto dir = data_dir(state);
    Clock::instance().set_manual(0, QTimeZone("Africa/Algiers"));
    PlayerProfileManager profile;
    fill_a_year(profile);
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.save_progress());
        Files::flush_writes();
    }
}
BENCHMARK(BM_ProfileSaveUntilOnDisk)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

template <bool until_on_disk>
void award_with_badges(benchmark::State& state) {
    const auto dir = data_dir(state);
    Clock::instance().set_manual(0, QTimeZone("Africa/Algiers"));
    auto* profile = new PlayerProfileManager;
    fill_a_year(*profile);
    Services::add(QStringLiteral("Profile"), profile);
    auto* gamification = new GamificationManager;
    Services::add(QStringLiteral("Gamification"), gamification);
    auto* badges = new AchievementManager;
    Services::add(QStringLiteral("Achievements"), badges);
    int source = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gamification->award_xp_once(5, QStringLiteral("exercise_completed"), QStringLiteral("M1"),
                                                             QStringLiteral("ex-%1").arg(source++)));
        if (until_on_disk) Files::flush_writes();
    }
    Services::clear();
    delete badges;
    delete gamification;
    delete profile;
    Files::flush_writes();
}

void BM_AwardWithBadgeEvaluation(benchmark::State& state) { award_with_badges<false>(state); }
BENCHMARK(BM_AwardWithBadgeEvaluation)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_AwardWithBadgeEvaluationUntilOnDisk(benchmark::State& state) { award_with_badges<true>(state); }
BENCHMARK(BM_AwardWithBadgeEvaluationUntilOnDisk)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
