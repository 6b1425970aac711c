// Building each screen of the learner's progress at 412x915, from its creation to its first
// laid-out picture (goal: 30 ms at most each), for a 3AS learner.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "engine/FrameClock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"

#include <QImage>
#include <QPainter>

namespace {

void BM_ScreenBuild(benchmark::State& state, const char* path) {
    LearnerApp app;
    Stage* stage = app.stage();
    QImage picture(stage->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QWidget* screen = ScreenRegistry::instance().instantiate(QString::fromLatin1(path));
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        FrameClock::instance().step();  // enters the tree: the screen builds in its start-up
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        screen->render(&p);
        state.PauseTiming();
        p.end();
        delete screen;
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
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
