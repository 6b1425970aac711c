// The route lab's screen on a phone. Goals: the lobby (with its map) and the mission view each
// built and laid out at most 30 ms at 412 x 915; a parameter change (route, board, probe readings,
// value text) at most 4 ms; a run frame (robot and button text) at most 1 ms of work and at most
// 8 ms at 1080 x 2400 with the board's repaint; finishing a run with its recording at most 10 ms.
#include "support/bench_learner.h"
#include "support/bench_main.h"
#include "support/screen_build.h"

#include "engine/FrameClock.h"
#include "engine/ScreenRegistry.h"
#include "escape/RouteLabBoard.h"
#include "escape/RouteLabGame.h"
#include "escape/RouteLabModel.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>

namespace {

RouteLabGame* open_lab(LearnerApp& app) {
    auto* game = qobject_cast<RouteLabGame*>(ScreenRegistry::instance().instantiate(RouteLabGame::PATH, app.stage()));
    app.stage()->add_screen(game);
    app.stage()->set_current_screen(game);
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    return game;
}

void settle() {
    FrameClock::instance().step();  // the old view's controls go
    QCoreApplication::sendPostedEvents();
}

// A new run as soon as the last one ended, so every timed frame moves the robot.
void keep_running(RouteLabGame* game) {
    if (game->running()) return;
    game->_predict(game->prediction() == 0 ? 1 : 0);
    game->_launch();
}

void BM_BuildLobby(benchmark::State& state) {
    LearnerApp app;
    RouteLabGame* game = open_lab(app);
    for (auto _ : state) {
        game->_lobby();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLobby)->Unit(benchmark::kMillisecond);

void BM_BuildMission(benchmark::State& state) {
    LearnerApp app;
    RouteLabGame* game = open_lab(app);
    for (auto _ : state) {
        game->_mission(4, true);
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMission)->Unit(benchmark::kMillisecond);

void BM_ParameterChange(benchmark::State& state) {
    LearnerApp app;
    RouteLabGame* game = open_lab(app);
    game->_mission(0, false);
    settle();
    int step = 0;
    for (auto _ : state) {
        game->_change(0, (step++ % 2) ? 1.0 : 1.5);
        game->board()->repaint();
    }
}
BENCHMARK(BM_ParameterChange)->Unit(benchmark::kMillisecond);

void BM_RunFrame(benchmark::State& state) {
    LearnerApp app;
    RouteLabGame* game = open_lab(app);
    RouteLabModel::set_reduced_motion(false);
    game->_mission(3, false);
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        keep_running(game);
        state.ResumeTiming();
        FrameClock::instance().step();
    }
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

// The same frame on a large phone, the board repainted as the window would.
void BM_RunFrameRepaint(benchmark::State& state) {
    LearnerApp app;
    app.stage()->resize(1080, 2400);
    RouteLabGame* game = open_lab(app);
    RouteLabModel::set_reduced_motion(false);
    game->_mission(3, false);
    settle();
    game->layout()->activate();
    QWidget* board = game->board();
    QImage picture(board->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        keep_running(game);
        state.ResumeTiming();
        FrameClock::instance().step();
        board->render(&picture);
    }
    state.counters["board_width"] = board->width();
}
BENCHMARK(BM_RunFrameRepaint)->Unit(benchmark::kMillisecond);

void BM_FinishWithRecording(benchmark::State& state) {
    LearnerApp app;
    RouteLabGame* game = open_lab(app);
    RouteLabModel::set_reduced_motion(true);
    const QList<double> s = RouteLabModel::level(0).solution;
    for (auto _ : state) {
        state.PauseTiming();
        game->_mission(0, false);
        settle();
        game->_change(0, s[0]);
        game->_change(1, s[1]);
        game->_predict(RouteLabModel::expected(0, s));
        game->_launch();
        state.ResumeTiming();
        FrameClock::instance().step();  // the reduced run ends: evaluation, record, feedback
    }
    RouteLabModel::set_reduced_motion(false);
}
BENCHMARK(BM_FinishWithRecording)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
