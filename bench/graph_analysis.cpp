// The calculator's numeric studies, printers, steps and antiderivatives on a phone's budget. For a
// 20-node rational function: roots on [-10, 10] in 0.3 ms at most, poles on [-500, 500] in 0.4 ms,
// the domain in 1.5 ms, a Simpson integral in 0.15 ms. Each printer in 5 µs per school tree
// ("per_tree"); the steps of x^3 - 3x in 300 µs; an antiderivative with its check in 40 µs per
// school integrand ("per_integrand") and in 100 µs for x^3·e^(2x) by parts.
#include "support/bench_main.h"

#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"

namespace {

// Times the numeric studies, the printers, the derivative steps and the antiderivatives on trees
// parsed from fixed formulas. The numeric studies share one rational function, whose size is
// checked with a recursive count in which a null child adds 0; the printers and the school
// integrals run over whole lists and report a mean per formula. Inputs that could make a result
// meaningless, such as a tree of another size or an integrand without antiderivative, are tested
// before the timed loop and end the benchmark with an error.
int nodes(const Expr& node) { return node ? 1 + nodes(node->a) + nodes(node->b) : 0; }

// -(x^2 - 9)/(x^2 - 3x + 2) + 1/x: roots, and poles at 0, 1 and 2.
Expr rational(benchmark::State& state) {
    ExprParser parser;
    Expr tree = parser.parse("-(x^2-9)/(x^2-3x+2)+1/x");
    // The budgets hold for this size. The count is 5 for x^2-9, 1 for the minus sign, 9 for
    // x^2-3x+2, 1 for the division, 3 for 1/x and 1 for the sum: 20. A parser that builds the tree
    // differently stops the benchmark here, and the null result tells the caller to return.
    if (nodes(tree) != 20) {
        state.SkipWithError("the rational function must have 20 nodes");
        return nullptr;
    }
    return tree;
}

void BM_FindRoots(benchmark::State& state) {
    const Expr f = rational(state);
    if (!f) return;
    for (auto _ : state) benchmark::DoNotOptimize(GraphAnalysis::find_roots(f, -10, 10));
}
BENCHMARK(BM_FindRoots)->Unit(benchmark::kMicrosecond);

void BM_FindPoles(benchmark::State& state) {
    const Expr f = rational(state);
    if (!f) return;
    // The three poles lie within 2 units of each other in an interval 1,000 wide, so the search
    // has to tell close poles apart over a long range.
    for (auto _ : state) benchmark::DoNotOptimize(GraphAnalysis::find_poles(f, -500, 500));
}
BENCHMARK(BM_FindPoles)->Unit(benchmark::kMicrosecond);

void BM_ComputeDomain(benchmark::State& state) {
    const Expr f = rational(state);
    if (!f) return;
    for (auto _ : state) benchmark::DoNotOptimize(GraphAnalysis::compute_domain(f));
}
BENCHMARK(BM_ComputeDomain)->Unit(benchmark::kMicrosecond);

void BM_NumericIntegral(benchmark::State& state) {
    const Expr f = rational(state);
    if (!f) return;
    // The interval starts right of the last pole, 2, so the function stays finite on it.
    for (auto _ : state) benchmark::DoNotOptimize(GraphAnalysis::numeric_integral(f, 2.5, 6));
}
BENCHMARK(BM_NumericIntegral)->Unit(benchmark::kMicrosecond);

// Gives one tree per formula, in the order of the list, each from a fresh parser.
std::vector<Expr> trees_of(const QStringList& formulas) {
    std::vector<Expr> trees;
    for (const QString& formula : formulas) trees.push_back(ExprParser().parse(formula));
    return trees;
}

// Parsed once, on the first call, then shared by the three printer benchmarks, so all of them
// print the same trees.
const std::vector<Expr>& school_trees() {
    static const std::vector<Expr> trees = trees_of({
        "x^2-4x+3", "3x^3-2x^2+x-5", "(2x-1)/(x+3)", "sqrt(x^2+1)-x", "x*exp(-x)+1", "ln(x^2+1)/x",
        "sin(2x)+cos(x)^2", "(x^2-1)/(x^2+1)", "exp(x)/(1+exp(x))", "1/(x-2)^2+x", "abs(x-1)*x+2",
        "x*ln(x)-x+1", "tan(x/2)+x", "atan(x^2)-x/2", "sqrt(4-x^2)+1", "(3x+1)/(x^2+1)", "exp(-x^2/2)*x",
        "x^(2/3)-x+1", "asin(x/2)+x", "floor(x)+sign(x)",
    });
    return trees;
}

// The printer is a template argument, so each one gets its own benchmark. It must be a static
// function with exactly this signature.
template <QString (*printer)(const Expr&)>
void BM_Printer(benchmark::State& state) {
    for (auto _ : state)
        for (const Expr& tree : school_trees()) benchmark::DoNotOptimize(printer(tree));
    // The rate counts trees per second over all iterations, and the inversion turns it into
    // seconds per tree: a pass over the 20 trees in 60 µs reads as 3 µs.
    state.counters["per_tree"] = benchmark::Counter(double(school_trees().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_Printer, ExprParser::expr_to_string)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Printer, ExprParser::expr_to_display)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Printer, ExprParser::expr_to_latex)->Unit(benchmark::kMicrosecond);

void BM_DerivativeSteps(benchmark::State& state) {
    const Expr f = ExprParser().parse("x^3-3x");
    for (auto _ : state) benchmark::DoNotOptimize(ExprParser::derivative_steps(f));
}
BENCHMARK(BM_DerivativeSteps)->Unit(benchmark::kMicrosecond);

void BM_IntegrateSchool(benchmark::State& state) {
    // Static, because the library may call this function several times while it looks for an
    // iteration count; the parsing is done only once.
    static const std::vector<Expr> integrands = trees_of({
        "x^4-x", "(3x-2)^5", "1/(3x+1)", "exp(-x/2)", "x*cos(2x)", "sinh(2x)", "1/(x^2-5x+6)", "sqrt(4x+1)",
        "ln(2x+3)", "tan(x/2)", "5", "-x", "3sin(x)-2cos(x)", "x^3-3x", "1/x", "cos(3x)",
    });
    // A null result means that no antiderivative was found. Such a call may return early and would
    // pull the mean down, so one failure rejects the whole run.
    for (const Expr& f : integrands)
        if (!ExprParser::integrate(f)) {
            state.SkipWithError("every school integrand must have its antiderivative");
            return;
        }
    for (auto _ : state)
        for (const Expr& f : integrands) benchmark::DoNotOptimize(ExprParser::integrate(f));
    // Inverted as for the printers: 16 integrands in 320 µs read as 20 µs each.
    state.counters["per_integrand"] = benchmark::Counter(double(integrands.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IntegrateSchool)->Unit(benchmark::kMicrosecond);

void BM_IntegrateByParts(benchmark::State& state) {
    // By parts, the power of x falls from 3 to 2, 1 and 0, so the rule has to be applied three
    // times.
    const Expr f = ExprParser().parse("x^3*exp(2x)");
    if (!ExprParser::integrate(f)) {
        state.SkipWithError("x^3*exp(2x) must integrate by parts");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ExprParser::integrate(f));
}
BENCHMARK(BM_IntegrateByParts)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
