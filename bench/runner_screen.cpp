// The runner screen on a phone. Goals: the lobby built and laid out at most 30 ms at 412×915; the
// play view built at most 30 ms; a question refreshed (formula, options, panel) at most 8 ms; a
// running frame stepped by hand (model, world, 3D view at the stage's size, display, standings)
// at most 8 ms at 1080×2400.
#include "support/bench_main.h"
#include "support/learner_app.h"
#include "support/screen_build.h"

#include "runner/MathRunnerGame.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerScene.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>

namespace {

// A 3AS mathematics learner (the bench's app), whose lobby offers the runner.
void BM_Lobby(benchmark::State& state) {
    MathRunnerGame::register_screen();
    build_screen(state, MathRunnerGame::PATH);
}
BENCHMARK(BM_Lobby)->Unit(benchmark::kMillisecond);

MathRunnerGame* opened(LearnerApp& app) {
    MathRunnerGame::register_screen();
    auto* game = qobject_cast<MathRunnerGame*>(ScreenRegistry::instance().instantiate(MathRunnerGame::PATH, app.stage()));
    app.stage()->add_screen(game);
    app.stage()->set_current_screen(game);
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    return game;
}

void BM_PlayView(benchmark::State& state) {
    LearnerApp app;
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    for (auto _ : state) {
        game->_build_play();
        QCoreApplication::sendPostedEvents();
        game->layout()->activate();
    }
}
BENCHMARK(BM_PlayView)->Unit(benchmark::kMillisecond);

void BM_RefreshQuestion(benchmark::State& state) {
    LearnerApp app;
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    for (auto _ : state) {
        game->_refresh_question();
        QCoreApplication::sendPostedEvents();
        game->layout()->activate();
    }
}
BENCHMARK(BM_RefreshQuestion)->Unit(benchmark::kMillisecond);

// What the run loop will do each frame, at a phone's full size.
void BM_RunningFrame(benchmark::State& state) {
    LearnerApp app;
    app.stage()->resize(1080, 2400);
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    game->_launch(false);
    QCoreApplication::sendPostedEvents();
    game->layout()->activate();
    const QSize size = game->viewport_3d->size();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    QImage overlay(size, QImage::Format_ARGB32_Premultiplied);
    state.counters["stage_width"] = size.width();
    state.counters["stage_height"] = size.height();
    for (auto _ : state) {
        if (game->model.phase != MathRunnerModel::RUN) {
            state.PauseTiming();
            game->model.distance = 0.0;
            game->model.phase = MathRunnerModel::RUN;
            state.ResumeTiming();
        }
        game->model.step(1.0 / 60.0);
        game->world->update_world(&game->model);
        game->_sync_ghost();
        {
            QPainter painter(&picture);
            game->world->scene.render(painter, size);
        }
        game->_hud->update_state(game->model);
        game->_hud->advance(1.0 / 60.0);
        game->_update_stats();
    }
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
