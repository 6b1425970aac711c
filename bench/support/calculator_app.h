#pragma once
// The graph calculator on its own in a learner's app, for the calculator's benchmarks.
#include "support/learner_app.h"

#include "engine/FrameClock.h"
#include "graph/GraphCalculatorGame.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

struct CalculatorApp : LearnerApp {
    explicit CalculatorApp(QSize size = QSize(412, 915)) {
        stage()->resize(size);
        QCoreApplication::processEvents();
    }
    GraphCalculatorGame* open() {
        auto* calc = new GraphCalculatorGame(stage());
        calc->setGeometry(stage()->rect());
        calc->show();
        calc->enter_tree();
        return calc;
    }
    void settle() {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
};

// A frame of the widget painted off screen.
inline void draw(QWidget* widget) {
    static QImage frame;
    if (frame.size() != widget->size()) frame = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&frame);
    benchmark::DoNotOptimize(frame.bits());
}
