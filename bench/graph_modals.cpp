// The calculator's solve, area and integral modals on a phone's budget: the solve modal opened with
// f and g (three root scans on [-50, 50], the marks, the text) and drawn (goal: 25 ms); an area
// refresh (goal: 5 ms); an integral refresh with Simpson, the antiderivative and its check, the
// fit and both shadings (goal: 10 ms); the integral modal opened and drawn at 412x915 (goal:
// 30 ms); a frame of the page zoom moving at 1080x2400 (goal: 8 ms); the text-size pass over the
// integral modal (goal: 2 ms); the full study opened to its first frame at 412x915 beside its
// computation (goal: 30 ms) and its refresh for a new interval (goal: 20 ms).
#include "support/bench_main.h"
#include "support/calculator_app.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/ZoomView.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/PinchPanZoom.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>

namespace {

// The calculator with f and g typed, after its first frame.
GraphCalculatorGame* typed(CalculatorApp& app, const char* f, const char* g = "") {
    GraphCalculatorGame* calc = app.open();
    app.settle();
    calc->f_input()->setText(QString::fromUtf8(f));
    calc->g_input()->setText(QString::fromUtf8(g));
    return calc;
}

void BM_SolveModalOpened(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "x^3 - 3x + 1", "sin(x)");
    for (auto _ : state) {
        calc->_open_solve();
        QCoreApplication::sendPostedEvents();
        draw(calc->_solve_layer);
        state.PauseTiming();
        calc->_close_solve();
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_SolveModalOpened)->Unit(benchmark::kMillisecond);

void BM_AreaRefresh(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "x^2", "x + 2");
    calc->_open_area_between();
    app.settle();
    int turn = 0;
    for (auto _ : state) {
        // Bounds that move each time, as a pupil edits them.
        calc->_area_b->setText(turn++ % 2 ? QStringLiteral("2") : QStringLiteral("3"));
        calc->_refresh_area();
    }
    delete calc;
}
BENCHMARK(BM_AreaRefresh)->Unit(benchmark::kMillisecond);

void BM_IntegralRefresh(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "x*sin(x) + x^2");
    calc->_open_integral(calc->f_input(), QStringLiteral("f"));
    app.settle();
    int turn = 0;
    for (auto _ : state) {
        // A moved bound: the modal plot is fitted again.
        calc->_int_b->setText(turn++ % 2 ? QStringLiteral("pi") : QStringLiteral("2*pi"));
        calc->_refresh_integral();
    }
    delete calc;
}
BENCHMARK(BM_IntegralRefresh)->Unit(benchmark::kMillisecond);

void BM_IntegralModalOpened(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "x^2 - 4 + exp(x)");
    for (auto _ : state) {
        calc->_open_integral(calc->f_input(), QStringLiteral("f"));
        QCoreApplication::sendPostedEvents();
        draw(calc->_integral_layer);
        state.PauseTiming();
        calc->_close_integral();
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_IntegralModalOpened)->Unit(benchmark::kMillisecond);

void BM_PageZoomFrame(benchmark::State& state) {
    CalculatorApp app(QSize(1080, 2400));
    GraphCalculatorGame* calc = typed(app, "x^2");
    calc->_open_integral(calc->f_input(), QStringLiteral("f"));
    app.settle();
    PinchPanZoom* zoom = calc->page_zoom();
    zoom->zoom_step(2);
    QWidget* view = ZoomView::of(zoom->target());
    draw(view);
    zoom->finger_down(0, {540, 1200});
    int turn = 0;
    for (auto _ : state) {
        // One finger pans the zoomed page back and forth; the view redraws what came into sight.
        zoom->finger_drag(0, {540.0 + (turn++ % 2 ? 0 : 40), 1200.0});
        draw(view);
    }
    zoom->finger_up(0);
    delete calc;
}
BENCHMARK(BM_PageZoomFrame)->Unit(benchmark::kMillisecond);

void BM_TextSizePass(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "x^3 - 2x + sin(x) - 4");
    calc->_open_integral(calc->f_input(), QStringLiteral("f"));
    app.settle();
    for (auto _ : state) calc->_apply_font_scale_live();
    delete calc;
}
BENCHMARK(BM_TextSizePass)->Unit(benchmark::kMillisecond);

void BM_StudyModalOpened(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "(x^2 + 1)/(x - 1)");
    for (auto _ : state) {
        calc->_open_study(calc->f_input(), QStringLiteral("f"));
        QCoreApplication::sendPostedEvents();
        draw(calc->_st_layer);
        state.PauseTiming();
        calc->_close_study();
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_StudyModalOpened)->Unit(benchmark::kMillisecond);

void BM_StudyRefresh(benchmark::State& state) {
    CalculatorApp app;
    GraphCalculatorGame* calc = typed(app, "x^3 - 3x + 1/x");
    calc->_open_study(calc->f_input(), QStringLiteral("f"));
    app.settle();
    int turn = 0;
    for (auto _ : state) {
        // A new interval each time, as a pupil edits the bounds; the tree and its caches stay.
        calc->_st_in_b->setText(turn++ % 2 ? QStringLiteral("5") : QStringLiteral("8"));
        calc->_refresh_study2();
        // The sections' old lines are freed at the end of the frame, as in the app.
        state.PauseTiming();
        app.settle();
        state.ResumeTiming();
    }
    delete calc;
}
BENCHMARK(BM_StudyRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
