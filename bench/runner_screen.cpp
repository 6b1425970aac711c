// The runner screen on a phone. Goals: the lobby built and laid out at most 30 ms at 412×915; the
// play view built at most 30 ms; a question refreshed (formula, options, panel) at most 8 ms; a
// running frame stepped by hand (model, world, 3D view at the stage's size, display, standings)
// at most 8 ms at 1080×2400. The run loop's frame (update, model, world, 3D view at the stage's
// size, display, reactions) at most 8 ms at 1080×2400 and 3 ms with the battery saver; a run
// recorded at most 10 ms; a result view built at most 30 ms at 412×915; the wardrobe with its
// preview at most 30 ms; the pause overlay shown at most 5 ms.
#include "support/bench_main.h"
#include "support/learner_app.h"
#include "support/screen_build.h"

#include "learner/progress/PlayerProfileManager.h"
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

// The run loop's own frame, the 3D view repainted as the window would.
void BM_LoopFrame(benchmark::State& state) {
    LearnerApp app;
    app.stage()->resize(1080, 2400);
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))->set_battery_saver(state.range(0) != 0);
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    game->_launch(false);
    QCoreApplication::sendPostedEvents();
    game->layout()->activate();
    game->_update(1.0 / 60.0);  // lays the display over the stage
    MathRunnerModel& model = game->model;
    QImage picture(game->viewport_3d->size(), QImage::Format_ARGB32_Premultiplied);
    QImage overlay(game->_hud->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (model.phase != MathRunnerModel::RUN || model.distance > 45.0) {
            state.PauseTiming();
            // The same stretch again, rather than the gates and the next question.
            model.phase = MathRunnerModel::RUN;
            model.distance = 0.0;
            for (auto& o : model.obstacles) o.done = false;
            for (auto& c : model.pickups) c.done = false;
            for (auto& p : model.skill_pickups) p.done = false;
            state.ResumeTiming();
        }
        game->_update(1.0 / 60.0);
        // What the window's paint does: the view renders when its frame asked for it.
        static_cast<QWidget*>(game->viewport_3d)->render(&picture);
        game->_hud->render(&overlay);
    }
    state.counters["stage_width"] = game->viewport_3d->width();
    state.counters["renders"] = game->viewport_3d->renders();
}
BENCHMARK(BM_LoopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A stage 1 run played to its end by hand, untimed.
void finish_run(MathRunnerGame* game) {
    MathRunnerModel& model = game->model;
    game->_begin_stage(1);
    while (model.phase != MathRunnerModel::FINISHED) {
        game->_select_lane(model.current().correct);
        if (model.phase == MathRunnerModel::READ) model.launch();
        while (model.phase == MathRunnerModel::RUN) model.step(0.1);
        model.next();
    }
}

void BM_Recording(benchmark::State& state) {
    LearnerApp app;
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    for (auto _ : state) {
        state.PauseTiming();
        finish_run(game);
        state.ResumeTiming();
        game->_record_run();
    }
}
BENCHMARK(BM_Recording)->Unit(benchmark::kMillisecond);

void BM_ResultView(benchmark::State& state) {
    LearnerApp app;
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    finish_run(game);
    game->_record_run();
    QImage picture(game->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        game->_adventure_results();
        QCoreApplication::sendPostedEvents();
        game->layout()->activate();
        QPainter painter(&picture);
        game->render(&painter);
    }
}
BENCHMARK(BM_ResultView)->Unit(benchmark::kMillisecond);

void BM_Wardrobe(benchmark::State& state) {
    LearnerApp app;
    MathRunnerGame* game = opened(app);
    QImage picture(game->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        game->_wardrobe();
        QCoreApplication::sendPostedEvents();
        game->layout()->activate();
        QPainter painter(&picture);
        game->render(&painter);  // the preview drawn once
    }
}
BENCHMARK(BM_Wardrobe)->Unit(benchmark::kMillisecond);

void BM_PauseOverlay(benchmark::State& state) {
    LearnerApp app;
    MathRunnerGame* game = opened(app);
    game->_start_pressed();
    game->_launch(false);
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        game->_pause();
        QCoreApplication::sendPostedEvents();
        game->pause_layer->layout()->activate();
        state.PauseTiming();
        delete game->pause_layer;
        game->pause_layer = nullptr;
        game->model.resume();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PauseOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
