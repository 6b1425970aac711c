#pragma once
// The runner screen's views for the snapshot tool: the lobby of either play mode, a seeded run shown
// reading, running, paused or in its correction after a wrong answer, the result views of a run
// played to its end, and the wardrobe.
#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "runner/MathRunnerGame.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerWorld.h"

namespace RunnerShot {

inline const QStringList VIEWS{QStringLiteral("lobby"), QStringLiteral("challenge-lobby"), QStringLiteral("read"),
                               QStringLiteral("run"), QStringLiteral("feedback"), QStringLiteral("paused"),
                               QStringLiteral("results"), QStringLiteral("results-fail"),
                               QStringLiteral("challenge-results"), QStringLiteral("wardrobe")};

// Frames of the run stepped by hand, as the run loop will step them.
inline void run_frames(MathRunnerGame* game, int frames) {
    for (int i = 0; i < frames && game->model.phase == MathRunnerModel::RUN; ++i) {
        game->model.step(1.0 / 60.0);
        game->world->update_world(&game->model);
        game->_hud->update_state(game->model);
    }
}

// The run played to its results, every answer right but the one at `wrong` (-1 for none).
inline void play_out(MathRunnerGame* game, int wrong) {
    MathRunnerModel& model = game->model;
    for (int guard = 0; guard < 64 && model.phase != MathRunnerModel::FINISHED; ++guard) {
        const int right = model.current().correct;
        game->_select_lane(model.index == wrong ? (right + 1) % 3 : right);
        if (model.phase == MathRunnerModel::READ) game->_launch(false);
        for (int i = 0; i < 100000 && model.phase == MathRunnerModel::RUN; ++i) model.step(1.0 / 60.0);
        if (model.phase != MathRunnerModel::FEEDBACK) return;
        if (model.feedback_ok) game->_continue_correct();
        else game->_next();
    }
}

inline bool play(QWidget* root, const QString& view, quint32 seed) {
    auto* game = qobject_cast<MathRunnerGame*>(root);
    if (!game || !VIEWS.contains(view)) return false;
    if (view == QLatin1String("lobby")) return true;  // or the notice, for a learner not offered the runner
    if (!game->_start) return false;
    if (view == QLatin1String("challenge-lobby") || view == QLatin1String("challenge-results")) {
        game->_play_mode->setCurrentIndex(1);
        game->_play_mode_changed(1);
        if (view == QLatin1String("challenge-lobby")) return true;
    }
    if (view == QLatin1String("wardrobe")) {
        game->_wardrobe();
        return true;
    }
    // The run's seed is the monotonic clock in microseconds: held at the asked seed.
    Clock::instance().set_manual(Clock::instance().unix_ms(), Clock::instance().time_zone());
    Clock::instance().advance_ms(seed);
    game->_start_pressed();
    if (game->model.phase != MathRunnerModel::READ) return false;
    if (view == QLatin1String("read")) return true;
    if (view.contains(QLatin1String("results"))) {
        play_out(game, view == QLatin1String("results-fail") ? 0 : -1);
        return game->model.phase == MathRunnerModel::FINISHED;
    }
    if (view == QLatin1String("feedback")) game->_select_lane((game->model.current().correct + 1) % 3);
    game->_launch(true);
    run_frames(game, view == QLatin1String("feedback") ? 100000 : 90);
    if (view == QLatin1String("feedback")) {
        if (game->model.phase != MathRunnerModel::FEEDBACK) return false;
        game->_refresh_question();
    }
    // The display over the stage, where the run loop lays it, once the view is laid out.
    for (int i = 0; i < 2; ++i) FrameClock::instance().step(), QCoreApplication::processEvents();
    game->_hud->setGeometry(QRect(game->stage->mapTo(game, QPoint()), game->stage->size()));
    game->_hud->show();
    if (view == QLatin1String("paused")) game->_pause();
    return true;
}

}  // namespace RunnerShot
