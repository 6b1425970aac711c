// The study's limits and asymptotes on a phone's budget: the limits section of a rational function
// with two poles, lines built (goal: 4 ms), of which the limit values (goal: 0.2 ms); the asymptote
// lists recomputed and handed to the plot (goal: 0.5 ms); one limit of a non-polynomial tree
// (goal: 30 µs).
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "engine/FrameClock.h"
#include "graph/ExprParser.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/GraphLimits.h"

#include <QCoreApplication>

namespace {

Expr parsed(const char* text) {
    ExprParser parser;
    return parser.parse(QString::fromUtf8(text));
}

// The screen the writers belong to, with one math box, on the started app's stage.
struct Study {
    LearnerApp app;
    GraphCalculatorGame* calc = new GraphCalculatorGame(app.stage());
    QWidget* box = calc->_make_math_box(calc);
    Study() {
        calc->setGeometry(app.stage()->rect());
        calc->show();
        calc->enter_tree();
        box->resize(380, 10);
    }
    void end_frame() {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
};

const std::vector<double> POLES{-1.0, 1.0};

void BM_LimitsSectionOfARationalFunction(benchmark::State& state) {
    Study study;
    const Expr f = parsed("(x^2+1)/(x^2-1)");
    for (auto _ : state) {
        study.calc->_fill_limits_full(study.box, f, -10, 10, POLES, false, false);
        state.PauseTiming();
        study.end_frame();  // the cleared lines are freed at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LimitsSectionOfARationalFunction)->Unit(benchmark::kMillisecond);

void BM_LimitValuesOfTheSection(benchmark::State& state) {
    const Expr f = parsed("(x^2+1)/(x^2-1)");
    for (auto _ : state) {
        QString texts[6] = {GraphCalculatorGame::_inf_lim_text(f, -1), GraphCalculatorGame::_inf_lim_text(f, 1)};
        for (size_t i = 0; i < POLES.size(); ++i) {
            texts[2 + 2 * i] = GraphCalculatorGame::_limit_text(f, POLES[i], -1);
            texts[3 + 2 * i] = GraphCalculatorGame::_limit_text(f, POLES[i], 1);
        }
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_LimitValuesOfTheSection)->Unit(benchmark::kMicrosecond);

void BM_RecomputeAsymptoteGeometry(benchmark::State& state) {
    Study study;
    const Expr f = parsed("2x+1+1/x");
    const std::vector<double> excluded{0.0};
    for (auto _ : state) study.calc->_recompute_asym_geometry(f, excluded);
}
BENCHMARK(BM_RecomputeAsymptoteGeometry)->Unit(benchmark::kMicrosecond);

void BM_LimitOfANonPolynomialTree(benchmark::State& state) {
    const Expr trees[] = {parsed("x/(x+sin(x))"), parsed("(1+1/x)^x"), parsed("sqrt(x^2+1)-x"), parsed("exp(x)/x")};
    const Expr& f = trees[size_t(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(GraphLimits::at_infinity(f, 1));
}
BENCHMARK(BM_LimitOfANonPolynomialTree)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_LimitAtAPoint(benchmark::State& state) {
    const Expr f = parsed("x*ln(abs(x))");
    for (auto _ : state) benchmark::DoNotOptimize(GraphLimits::at_point(f, 0, 1));
}
BENCHMARK(BM_LimitAtAPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
