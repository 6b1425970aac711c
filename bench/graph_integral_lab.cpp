// The integral lab and the theorems modal on a phone's budget: the studio opened from the
// calculator and drawn at 412x915 (goal: 30 ms); a canvas redraw (goal: 3 ms); a drag step of a
// bound at 1080x2400, the readings and the redraw included (goal: 8 ms); a theorems apply, both
// texts with their solving and the continuity scan (goal: 4 ms).
#include "support/bench_main.h"
#include "support/calculator_app.h"

#include "engine/Layer.h"
#include "graph/integral_lab/IntegralCanvas.h"
#include "graph/integral_lab/IntegralStudio.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

void BM_StudioOpened(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    for (auto _ : state) {
        calc->_open_integral_lab();
        QCoreApplication::sendPostedEvents();
        draw(calc->_integral_lab_layer);
        state.PauseTiming();
        calc->_close_integral_lab();
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_StudioOpened)->Unit(benchmark::kMillisecond);

IntegralStudio* studio_of(GraphCalculatorGame* calc) {
    calc->_open_integral_lab();
    return calc->_integral_lab_layer ? calc->_integral_lab_layer->findChild<IntegralStudio*>() : nullptr;
}

void BM_CanvasRedraw(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    IntegralStudio* studio = studio_of(calc);
    app.settle();
    studio->on_function(4);  // two curves and shading of both colours
    for (auto _ : state) draw(studio->plot);
    delete calc;
}
BENCHMARK(BM_CanvasRedraw)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
    CalculatorApp app(QSize(1080, 2400));
    GraphCalculatorGame* calc = app.open();
    app.settle();
    IntegralStudio* studio = studio_of(calc);
    app.settle();
    IntegralCanvas* canvas = studio->plot;
    canvas->layout_plot();
    canvas->drag = 1;
    int turn = 0;
    for (auto _ : state) {
        // A quarter step each time: the bound, the readings, the sliders, the redraw.
        canvas->move_drag(canvas->screen(turn++ % 2 ? 1.0 : 1.25, 0));
        QCoreApplication::sendPostedEvents();
        draw(canvas);
    }
    delete calc;
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_TheoremsApply(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = app.open();
    app.settle();
    calc->f_input()->setText(QStringLiteral("x^3 - 3x + sin(x)"));
    calc->_open_theorems();
    app.settle();
    int turn = 0;
    for (auto _ : state) {
        calc->_th_k->setText(turn++ % 2 ? QStringLiteral("1") : QStringLiteral("0.5"));
        calc->_th_apply_all();
    }
    delete calc;
}
BENCHMARK(BM_TheoremsApply)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
