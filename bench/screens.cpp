// Building each screen of the learner's progress at 412x915, from its creation to its first
// laid-out picture (goal: 30 ms at most each), for a 3AS learner.
#include "support/bench_main.h"
#include "support/screen_build.h"

namespace {

void BM_ScreenBuild(benchmark::State& state, const char* path) { build_screen(state, QString::fromLatin1(path)); }
BENCHMARK_CAPTURE(BM_ScreenBuild, badges, "ui/AchievementsScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, daily_rewards, "ui/DailyRewardsScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, reminders, "ui/RemindersScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, dashboard, "ui/StudentDashboard")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, login, "ui/LoginScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, quiz_entry, "core/InputExercise")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, share, "ui/ShareScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, parents, "ui/ParentScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBuild, problem_report, "ui/SupportReportScreen")->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
