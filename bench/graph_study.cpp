// A full study of a school function on a phone's budget (goal: 5 ms): the parse, f′ and f″, the
// domain computed afresh, the study's plan on [-10, 10] or open on both sides, the table's cells,
// and the values the limits, asymptote, continuity and tangent sections write.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/SignVarTableCanvas.h"

namespace {

using Game = GraphCalculatorGame;

// Four school functions, then two whose poles and domain ends repeat out to ±500.
const char* const FUNCTIONS[] = {"x^3-3x", "(x^2+1)/(x-1)", "x*exp(x)", "ln(x)/x", "tan(x)", "sqrt(sin(x))"};

Expr twice_simplified(const Expr& tree) {
    return ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(tree)));
}

// Each benchmark's range: the function, and whether both sides are open to infinity (then searched
// out to ±500).
void full_study(benchmark::State& state, bool open) {
    LearnerApp app;
    SignVarTableCanvas table(app.stage());
    table.resize(412, SignVarTableCanvas::MIN_HEIGHT);
    const QString text = QString::fromUtf8(FUNCTIONS[state.range(0)]);
    state.SetLabel(FUNCTIONS[state.range(0)]);
    for (auto _ : state) {
        ExprParser parser;
        const Expr f = parser.parse(text);
        const Expr fp = twice_simplified(f), fpp = twice_simplified(fp);
        const Domain domain = GraphAnalysis::compute_domain(f);
        const double a = open ? Game::STUDY_OPEN_LO : -10, b = open ? Game::STUDY_OPEN_HI : 10;
        const Game::StudyPlan plan = Game::_study_plan(f, fp, domain, a, b, open, open);
        table.set_data(f, fp, plan.breaks, open, open);
        benchmark::DoNotOptimize(table.table());
        QStringList limits{Game::_inf_lim_text(f, -1), Game::_inf_lim_text(f, 1)};
        for (const double p : plan.excluded) limits << Game::_limit_text(f, p, -1) << Game::_limit_text(f, p, 1);
        int vertical = 0;
        for (const double p : plan.asymptote_points) vertical += Game::_is_vertical_asymptote(f, p);
        const double h[] = {Game::_inf_lim_value(f, -1), Game::_inf_lim_value(f, 1)};
        const Game::Oblique o[] = {Game::_oblique(f, -1), Game::_oblique(f, 1)};
        const auto jumps = Game::_jump_points(f, a, b, plan.excluded);
        const double slope = ExprParser::eval(fp, 1.0), bend = ExprParser::eval(fpp, 1.0);
        benchmark::DoNotOptimize(limits);
        benchmark::DoNotOptimize(vertical);
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(o);
        benchmark::DoNotOptimize(jumps);
        benchmark::DoNotOptimize(slope + bend);
    }
}
void BM_FullStudyOfASchoolFunction(benchmark::State& state) { full_study(state, false); }
BENCHMARK(BM_FullStudyOfASchoolFunction)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FullStudyOpenOnBothSides(benchmark::State& state) { full_study(state, true); }
BENCHMARK(BM_FullStudyOpenOnBothSides)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
