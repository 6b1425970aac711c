// The graph calculator screen on a phone's budget: built up to its first frame at 412x915 (goal:
// 30 ms); the plot action with the plot's redraw (goal: 10 ms); a keypad key with its live plot
// and the redraw at 1080x2400 (goal: 8 ms); the full-screen graph opened and drawn (goal: 15 ms);
// the readable ink of a formula line (goal: 3 µs); an empty modal frame with its header, laid out
// and drawn (goal: 5 ms).
#include "support/bench_main.h"
#include "support/calculator_app.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/GraphCanvas.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>

namespace {

void BM_ScreenToFirstFrame(benchmark::State& state) {
    CalculatorApp app;
    for (auto _ : state) {
        GraphCalculatorGame* calc = app.open();
        app.settle();
        draw(calc);
        state.PauseTiming();
        delete calc;
        app.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PlotAction(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    const QString formulas[] = {QStringLiteral("x*sin(x)+1"), QStringLiteral("x^3 - 3x + 1")};
    int turn = 0;
    for (auto _ : state) {
        // A new formula each time, so the curve is sampled afresh.
        calc->f_input()->setText(formulas[turn++ % 2]);
        calc->_plot();
        draw(calc->canvas());
    }
    delete calc;
}
BENCHMARK(BM_PlotAction)->Unit(benchmark::kMillisecond);

void BM_KeypadKeyWithLivePlot(benchmark::State& state) {
    CalculatorApp app(QSize(1080, 2400));
    GraphCalculatorGame* calc = app.open();
    app.settle();
    calc->f_input()->setText(QStringLiteral("x^2 - 4 + x"));
    calc->_toggle_keypad();
    app.settle();
    int turn = 0;
    for (auto _ : state) {
        // "x" then backspace: the text stays short and every press draws a new curve.
        calc->_press_key(turn++ % 2 ? GraphCalculatorGame::BACKSPACE : QStringLiteral("x"));
        draw(calc->canvas());
    }
    delete calc;
}
BENCHMARK(BM_KeypadKeyWithLivePlot)->Unit(benchmark::kMillisecond);

void BM_FullScreenOpened(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    for (auto _ : state) {
        calc->_open_graph_fullscreen();
        Layer* layer = calc->fullscreen_layer();
        QCoreApplication::sendPostedEvents();
        draw(layer);
        state.PauseTiming();
        calc->_close_graph_fullscreen();
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_FullScreenOpened)->Unit(benchmark::kMillisecond);

void BM_ReadableMathColor(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    for (auto _ : state) benchmark::DoNotOptimize(calc->_readable_math_color(GraphCalculatorGame::C_POS));
    delete calc;
}
BENCHMARK(BM_ReadableMathColor)->Unit(benchmark::kMicrosecond);

void BM_EmptyModalWithHeader(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    for (auto _ : state) {
        const GraphCalculatorGame::Modal modal = calc->_make_modal(123);
        calc->_modal_header(modal.box, QStringLiteral("🎯  حلّ f(x)=0 ونقاط التقاطع"), [] {});
        QCoreApplication::sendPostedEvents();
        draw(modal.layer);
        state.PauseTiming();
        delete modal.layer;
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_EmptyModalWithHeader)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
