#pragma once
// Builds the screen at path on the app's stage, from its creation to its first laid-out picture,
// once per iteration; the screen goes between iterations, untimed.
#include "support/learner_app.h"

#include "engine/FrameClock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <benchmark/benchmark.h>

// On a stage the caller has set up (its learner files and packaged folder).
inline void build_screen_on(benchmark::State& state, Stage* stage, const QString& path) {
    QImage picture(stage->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPointer<QWidget> screen = ScreenRegistry::instance().instantiate(path, stage);  // as the app makes it
        if (!screen) {
            state.SkipWithError("not a screen");
            break;
        }
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        FrameClock::instance().step();  // enters the tree: the screen builds in its start-up
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        if (screen) screen->render(&p);
        state.PauseTiming();
        p.end();
        delete screen.data();  // the start-up screens route on and free themselves
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

inline void build_screen(benchmark::State& state, const QString& path) {
    LearnerApp app;
    build_screen_on(state, app.stage(), path);
}
