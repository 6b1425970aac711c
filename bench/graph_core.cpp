// The formula core on a phone's budget, over 40 school formulas of 10 to 60 characters: a parse
// on a cache miss in 20 µs at most per formula and a hit in 2 µs; a 15-node tree evaluated in
// 60 ns (2,001 evaluations, one scan of a root search, in 150 µs) without a single allocation;
// a derivative with its two simplification passes in 20 µs per formula. "per_formula" and
// "per_eval" give the figures; "allocations" counts what the evaluations allocated.
#include "support/bench_main.h"

#include "graph/ExprParser.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocation_count{0};
}

void* operator new(std::size_t size) {
    allocation_count.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

const QStringList& corpus() {
    static const QStringList formulas = {
        "x^2-4x+3+x/2", "3x^3-2x^2+x-5", "(2x-1)/(x+3)", "sqrt(x^2+1)-x", "x*exp(-x)+1",
        "ln(x^2+1)/x", "sin(2x)+cos(x)^2", "(x^2-1)/(x^2+1)", "exp(x)/(1+exp(x))", "x^3-3x+2-x^2",
        "1/(x-2)^2+x", "abs(x-1)*x+2", "(x+1)^3-2x", "x*ln(x)-x+1", "tan(x/2)+x",
        "atan(x^2)-x/2", "sqrt(4-x^2)+1", "x^4-2x^2+1", "(3x+1)/(x^2+1)", "exp(-x^2/2)*x",
        "sin(x)/x+1", "2^(3x)-x+1", "log(3x)+x^2", "x^x+1/x-2x", "(x^2+1)^x-2",
        "cosh(x)-sinh(x)+x", "ln(ln(x))+x", "x^(2/3)-x+1", "asin(x/2)+x", "x^-3+x-1/x",
        "cos(3x+1)-sin(x)", "5x^4-2x^3+x-7", "(2x-1)^3+x", "x*sqrt(x)-3x", "exp(x)*sin(x)-1",
        "x^2*exp(-x)+ln(x+1)", "(x-1)(x+2)/(x^2+4)", "tanh(2x)+x/3", "1/x+1/(x+1)",
        QStringLiteral("f(x) = 2x² − 3x + ١ + √(x+1)"),
    };
    return formulas;
}

bool corpus_reads(benchmark::State& state) {
    for (const QString& formula : corpus()) {
        ExprParser parser;
        if (formula.size() < 10 || formula.size() > 60 || !parser.parse(formula)) {
            state.SkipWithError(qPrintable("not a corpus formula: " + formula));
            return false;
        }
    }
    return true;
}

void per_formula(benchmark::State& state) {
    state.counters["per_formula"] = benchmark::Counter(double(corpus().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseMiss(benchmark::State& state) {
    if (!corpus_reads(state)) return;
    for (auto _ : state) {
        ExprParser::_clear_parse_cache();
        for (const QString& formula : corpus()) {
            ExprParser parser;
            benchmark::DoNotOptimize(parser.parse(formula));
        }
    }
    per_formula(state);
}
BENCHMARK(BM_ParseMiss)->Unit(benchmark::kMicrosecond);

void BM_ParseHit(benchmark::State& state) {
    if (!corpus_reads(state)) return;
    for (auto _ : state) {
        for (const QString& formula : corpus()) {
            ExprParser parser;
            benchmark::DoNotOptimize(parser.parse(formula));
        }
    }
    per_formula(state);
}
BENCHMARK(BM_ParseHit)->Unit(benchmark::kMicrosecond);

int nodes(const Expr& node) { return node ? 1 + nodes(node->a) + nodes(node->b) : 0; }

// One scan of a root search: 2,001 samples across [-10, 10].
void BM_EvalScan(benchmark::State& state) {
    ExprParser parser;
    const Expr tree = parser.parse("x^3-2x+exp(-x)*abs(sin(x))");
    if (nodes(tree) != 15) {
        state.SkipWithError("the tree must have 15 nodes");
        return;
    }
    constexpr int samples = 2001;
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocation_count.load(std::memory_order_relaxed);
        double sum = 0;
        for (int i = 0; i < samples; ++i) sum += ExprParser::eval(tree, -10.0 + 20.0 * i / (samples - 1));
        benchmark::DoNotOptimize(sum);
        allocations += allocation_count.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocations"] = double(allocations);
    state.counters["per_eval"] = benchmark::Counter(double(samples),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvalScan)->Unit(benchmark::kMicrosecond);

// f' as the full study makes it.
void BM_DifferentiateSimplify(benchmark::State& state) {
    if (!corpus_reads(state)) return;
    std::vector<Expr> trees;
    for (const QString& formula : corpus()) trees.push_back(ExprParser().parse(formula));
    for (auto _ : state) {
        for (const Expr& f : trees)
            benchmark::DoNotOptimize(ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f))));
    }
    per_formula(state);
}
BENCHMARK(BM_DifferentiateSimplify)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
