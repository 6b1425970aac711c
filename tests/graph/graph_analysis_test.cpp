/*
 * Holds the numeric studies of GraphAnalysis against answers worked out by hand. Formulas are
 * parsed into trees and handed to the root, pole, integral and domain functions, mostly from
 * tables of rows. A domain comes from compute_domain as a list of pieces, which can be clipped to
 * a study interval, searched for excluded points or written as LaTeX. Null trees, unusable bounds
 * and functions that overflow are covered beside the ordinary cases.
 */
#include "ExprText.h"

#include "graph/GraphAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = std::numbers::pi;

// Compares position by position, so the order counts as well as the values. The sizes are asserted
// first because the loop indexes both lists by the length of one.
void expect_points(const std::vector<double>& found, const std::vector<double>& want, double tolerance) {
    ASSERT_EQ(found.size(), want.size());
    for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], want[i], tolerance) << i;
}

QString domain_of(const char* formula) { return GraphAnalysis::domain_to_latex(GraphAnalysis::compute_domain(parsed(formula))); }

// The three formats differ in digits and in how they treat near-whole values. fmt writes two
// decimals, fmt2 three, and fmt_exact up to six with trailing zeros removed. 2.0004 becomes "2"
// under fmt, while 2.002 is too far off to snap and stays "2.00". Tiny negative values give "0",
// never "-0".
TEST(GraphFormats, WholeNumbersSnapAndDecimalsArePointed) {
    const struct {
        QString (*format)(double);
        double v;
        const char* text;
    } rows[] = {
        {GraphAnalysis::fmt, 1.5, "1.50"},
        {GraphAnalysis::fmt, -0.25, "-0.25"},
        {GraphAnalysis::fmt, -0.0004, "0"},
        {GraphAnalysis::fmt, 2.0004, "2"},
        {GraphAnalysis::fmt, 2.002, "2.00"},
        {GraphAnalysis::fmt, -3, "-3"},
        {GraphAnalysis::fmt2, 1.23456, "1.235"},
        {GraphAnalysis::fmt2, 2.0004, "2"},
        {GraphAnalysis::fmt2, 2.0006, "2.001"},
        {GraphAnalysis::fmt_exact, 1.0 / 3.0, "0.333333"},
        {GraphAnalysis::fmt_exact, -1.25, "-1.25"},
        {GraphAnalysis::fmt_exact, 0.5, "0.5"},
        {GraphAnalysis::fmt_exact, 7 + 1e-12, "7"},
        {GraphAnalysis::fmt_exact, -1e-7, "0"},
        // Beyond every 64-bit integer: x^9 at 1,000 and more.
        {GraphAnalysis::fmt, 1e27, "1000000000000000013287555072"},
        {GraphAnalysis::fmt_exact, -1e20, "-100000000000000000000"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.format(row.v), QString::fromLatin1(row.text)) << row.v;
    const QString huge = GraphAnalysis::fmt2(1e300);
    // 1e300 has 301 digits before the point and gets no decimals. Reading the text back must
    // return the same double.
    EXPECT_EQ(huge.size(), 301);
    EXPECT_EQ(huge.toDouble(), 1e300);
    // Undefined values are written, not snapped or turned into a number.
    EXPECT_EQ(GraphAnalysis::fmt(NaN), QStringLiteral("nan"));
    EXPECT_EQ(GraphAnalysis::fmt(-INF), QStringLiteral("-inf"));
}

// The first value found is kept: 1.01 disappears into 1.0 without moving it. Every entry is
// compared, not just the last, since 0.99 is 0.04 from 1.03 but still merges with 1.0.
TEST(GraphAnalysisBasics, AddUniqueMergesStrictlyWithinTwoHundredths) {
    std::vector<double> list = {1.0};
    GraphAnalysis::add_unique(list, 1.01);
    EXPECT_EQ(list, (std::vector<double>{1.0}));
    GraphAnalysis::add_unique(list, 1.03);
    EXPECT_EQ(list, (std::vector<double>{1.0, 1.03}));
    GraphAnalysis::add_unique(list, 0.99);  // within 0.02 of 1.0
    EXPECT_EQ(list.size(), 2u);
}

// The variable is found at any depth, here inside a quotient within an exponent. The constant pi
// does not count as one, and a null tree has none.
TEST(GraphAnalysisBasics, NodeHasVar) {
    EXPECT_TRUE(GraphAnalysis::node_has_var(parsed("sin(2+x)")));
    EXPECT_TRUE(GraphAnalysis::node_has_var(parsed("2^(3/x)")));
    EXPECT_FALSE(GraphAnalysis::node_has_var(parsed("ln(2)*pi")));
    EXPECT_FALSE(GraphAnalysis::node_has_var(nullptr));
}

TEST(GraphRoots, FoundOnTheIntervalAscending) {
    const struct {
        const char* formula;
        double a, b;
        std::vector<double> roots;
    } rows[] = {
        {"x^2-4", -10, 10, {-2, 2}},
        {"x+10", -10, 10, {-10}},
        {"x-10", -10, 10, {10}},  // at the right end
        {"1/x", -10, 10, {}},
        {"e^x-10^6", 0, 20, {std::log(1e6)}},  // steep: the step jumps by far more than 1,000
        {"1/(x-0.005)", -10, 10, {}},          // a pole, not a root
        {"floor(x)-0.5", -10, 10, {}},         // jumps across 0
        {"tan(x)", -2, 2, {0}},                // its poles at ±π/2 are no roots
        {"sqrt(-x)", -10, 10, {0}},            // beside undefined samples
        {"sqrt(x^2-1)", -10, 10, {-1, 1}},
        {"(x-1/3)^2", -10, 10, {1.0 / 3.0}},   // touches 0 off the grid
        {"x^2", -9.995, 10.005, {0}},
        {"x^2+1", -10, 10, {}},
        {"sin(x)", -1, 7, {0, PI, 2 * PI}},
        {"ln(x)", -10, 10, {1}},
        {"x^3-3x", -10, 10, {-std::sqrt(3.0), 0, std::sqrt(3.0)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        expect_points(GraphAnalysis::find_roots(parsed(row.formula), row.a, row.b), row.roots, 1e-6);
    }
}

// No list of wanted roots is given, as 0/x is zero wherever it is defined. The test asks only that
// nothing infinite or NaN is returned. (10^300)*x^9 overflows at x = 10, and exp(exp(x)) from
// about x = 6.6.
TEST(GraphRoots, HostileTreesGiveOnlyFiniteRoots) {
    for (const char* formula : {"0/x", "sqrt(-1-x^2)", "ln(0*x)", "x^x", "exp(exp(x))", "sin(1/x)", "(10^300)*x^9"}) {
        SCOPED_TRACE(formula);
        for (const double r : GraphAnalysis::find_roots(parsed(formula), -10, 10)) EXPECT_TRUE(std::isfinite(r));
    }
    EXPECT_TRUE(GraphAnalysis::find_roots(nullptr, -1, 1).empty());
    // Ends no grid can be laid between; a constant 0 would otherwise be "zero" at every sample.
    for (const auto& [a, b] : {std::pair{NaN, 1.0}, {0.0, INF}, {-1e308, 1e308}}) {
        // Each bound of the last pair is finite, but their distance of 2e308 overflows a double.
        EXPECT_TRUE(GraphAnalysis::find_roots(parsed("0"), a, b).empty());
        EXPECT_TRUE(GraphAnalysis::find_poles(parsed("1/x"), a, b).empty());
        // An integral that cannot be taken is NaN, because 0 would be a valid result. The
        // functions that return lists give an empty one instead.
        EXPECT_TRUE(std::isnan(GraphAnalysis::numeric_integral(parsed("3"), a, b)));
        EXPECT_TRUE(GraphAnalysis::compute_domain(parsed("3"), a, b).empty());
    }
}

// Even poles such as 1/(x-0.3)^2 do not change sign, so they have to be found by other means than
// the odd ones. The reverse case is x^3-100000x: near its root at 316.2 it climbs by about 200,000
// per unit and changes sign, yet it stays finite.
TEST(GraphPoles, OddAndEvenPolesOnAndOffTheGrid) {
    const struct {
        const char* formula;
        double a, b;
        std::vector<double> poles;
    } rows[] = {
        {"1/x", -500, 500, {0}},
        {"1/(x-1)", -500, 500, {1}},  // at a step's midpoint
        {"1/(x-0.3)", -500, 500, {0.3}},
        {"1/(x-0.1)", -500, 500, {0.1}},
        {"1/(3x-1)", -500, 500, {1.0 / 3.0}},
        {"1/(x-0.3)^2", -500, 500, {0.3}},
        {"1/abs(x-0.3)", -500, 500, {0.3}},
        {"1/(x^2-1)", -10, 10, {-1, 1}},
        {"tan(x)", -5, 5, {-3 * PI / 2, -PI / 2, PI / 2, 3 * PI / 2}},
        {"x^3-100000x", -500, 500, {}},  // a steep root is no pole
        {"floor(x)-0.5", -10, 10, {}},
        {"exp(-x^2)", -10, 10, {}},
        {"sin(x)", -50, 50, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        expect_points(GraphAnalysis::find_poles(parsed(row.formula), row.a, row.b), row.poles, 1e-5);
    }
}

TEST(GraphPoles, DomainEdgesCountAndRefinementFindsTheUndefinedSample) {
    // ln(x) has no pole inside its domain. The point where it stops being defined is reported as
    // one, but only to within 0.01.
    const std::vector<double> edges = GraphAnalysis::find_poles(parsed("ln(x)"), -10, 10);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_NEAR(edges[0], 0, 0.01);
    // The middle of -1 and 1 is 0, where 1/x is undefined, so the exact point comes back.
    EXPECT_EQ(GraphAnalysis::refine_pole(parsed("1/x"), -1, 1), 0.0);
    // 19/64 is 0.296875, about 0.003 short of the pole. It is the middle of 9/32 and 10/32, so
    // starting from an interval of width 1 the refinement stops early and the result is coarse.
    EXPECT_DOUBLE_EQ(GraphAnalysis::refine_pole(parsed("1/(x-0.3)"), 0, 1), 19.0 / 64.0);
}

// Simpson's rule is exact for x^2 apart from rounding, hence the tight tolerance. Swapped bounds
// turn the sign, and equal bounds give 0. For floor(x) up to 2.5 the area is 0 + 1 + 2 * 0.5 = 2,
// with a loose tolerance for the samples next to the jumps. 1/x from -1 to 1 must give NaN
// although its two halves would cancel to 0.
TEST(GraphIntegral, SimpsonSumAndUndefinedIntervals) {
    const struct {
        const char* formula;
        double a, b, value, tolerance;
    } rows[] = {
        {"x^2", 0, 3, 9, 1e-12},
        {"sin(x)", 0, PI, 2, 1e-11},
        {"x^2", 3, 0, -9, 1e-12},
        {"x", 2, 2, 0, 0},
        {"floor(x)", 0, 2.5, 2, 0.01},  // a jump is integrable
    };
    for (const auto& row : rows)
        EXPECT_NEAR(GraphAnalysis::numeric_integral(parsed(row.formula), row.a, row.b), row.value, row.tolerance) << row.formula;
    // Undefined at a sample, outside the domain, or across a pole that no sample hits.
    for (const auto& [formula, a, b] : std::initializer_list<std::tuple<const char*, double, double>>{
             {"1/x", -1, 1}, {"ln(x)", -1, 1}, {"1/(x-0.3)", -1, 1}, {"1/(x-0.3001)", -1, 1},
             {"1/(x-0.3)^2", -1, 1}, {"tan(x)", 0, 2}, {"x", NaN, 1}, {"x", 0, INF}})
        EXPECT_TRUE(std::isnan(GraphAnalysis::numeric_integral(parsed(formula), a, b))) << formula;
    EXPECT_TRUE(std::isnan(GraphAnalysis::numeric_integral(nullptr, 0, 1)));
}

// Brackets follow the French style: ]0 leaves the end out and [0 includes it. Decimals use a comma
// in braces and two places, while whole numbers are written plain. Up to six excluded points are
// listed, and a seventh is replaced by dots. 0/x still leaves out 0, although its value is 0
// everywhere else.
TEST(GraphDomain, WrittenAnswers) {
    const struct {
        const char* formula;
        const char* latex;
    } rows[] = {
        {"1/x", "\\mathbb{R} \\setminus \\{0\\}"},
        {"1/(x^2-1)", "\\mathbb{R} \\setminus \\{-1 ; 1\\}"},
        {"1/(x-1.5)", "\\mathbb{R} \\setminus \\{1{,}50\\}"},
        {"exp(x)", "\\mathbb{R}"},
        {"ln(x)", "]0 \\;;\\; +\\infty["},
        {"sqrt(x)", "[0 \\;;\\; +\\infty["},
        {"sqrt(x-0.5)", "[0{,}50 \\;;\\; +\\infty["},
        {"ln(-x)", "]-\\infty \\;;\\; 0["},
        {"sqrt(4-x^2)", "[-2 \\;;\\; 2]"},
        {"asin(x)", "[-1 \\;;\\; 1]"},
        {"sqrt(x^2-1)", "]-\\infty \\;;\\; -1] \\cup [1 \\;;\\; +\\infty["},
        {"sqrt(0.01-x^2)", "\\varnothing"},  // shorter than a step
        {"1/(x-0.5)", "\\mathbb{R} \\setminus \\{0{,}50\\}"},
        {"1/(x-0.3)", "\\mathbb{R} \\setminus \\{0{,}30\\}"},
        {"1/(3x-1)", "\\mathbb{R} \\setminus \\{0{,}33\\}"},
        {"(x+1)/(3x+2)", "\\mathbb{R} \\setminus \\{-0{,}67\\}"},
        {"1/(x-0.3)^2", "\\mathbb{R} \\setminus \\{0{,}30\\}"},
        {"ln(x)/(x-2)", "]0 \\;;\\; 2[ \\cup ]2 \\;;\\; +\\infty["},
        {"sqrt(x)/(x-1)", "[0 \\;;\\; 1[ \\cup ]1 \\;;\\; +\\infty["},
        {"1/((x-1)(x-2)(x-3)(x-4)(x-5)(x-6)(x-7))",
         "\\mathbb{R} \\setminus \\{1 ; 2 ; 3 ; 4 ; 5 ; 6 ; \\dots\\}"},
        {"1/((x-1)(x-2)(x-3)(x-4)(x-5)(x-6))", "\\mathbb{R} \\setminus \\{1 ; 2 ; 3 ; 4 ; 5 ; 6\\}"},
        {"sqrt(-1-x^2)", "\\varnothing"},
        {"0/x", "\\mathbb{R} \\setminus \\{0\\}"},
        {"3", "\\mathbb{R}"},
    };
    for (const auto& row : rows) EXPECT_EQ(domain_of(row.formula), QString::fromUtf8(row.latex)) << row.formula;
    EXPECT_TRUE(GraphAnalysis::compute_domain(nullptr).empty());
}

// Compares all six fields: ends to 1e-9, flags exactly. An infinite side still carries a number in
// lo or hi, so that number has to match too.
bool same_pieces(const Domain& a, const Domain& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const DomainPiece &p = a[i], &q = b[i];
        if (std::fabs(p.lo - q.lo) > 1e-9 || std::fabs(p.hi - q.hi) > 1e-9 || p.lo_open != q.lo_open ||
            p.hi_open != q.hi_open || p.lo_inf != q.lo_inf || p.hi_inf != q.hi_inf)
            return false;
    }
    return true;
}

// The fields of a piece are its two ends, then whether each end is open, then whether each is
// infinite.
TEST(GraphDomain, PiecesCarryTheirEnds) {
    const Domain root = GraphAnalysis::compute_domain(parsed("sqrt(4-x^2)"));
    EXPECT_TRUE(same_pieces(root, {{-2, 2, false, false, false, false}}));
    const Domain reciprocal = GraphAnalysis::compute_domain(parsed("1/x"));
    // The outer ends hold the edge of the scan, -500 and 500, and are marked both open and
    // infinite. The inner ends meet at the pole and are open but finite.
    EXPECT_TRUE(same_pieces(reciprocal, {{-500, 0, true, true, true, false}, {0, 500, true, true, false, true}}));
    // Snapping to a whole or half number within 0.003.
    EXPECT_EQ(GraphAnalysis::_snap_edge(1.998), 2.0);
    // 0.0024 away from -0.5, so it still snaps. 0.31 below is 0.19 from the nearest half and stays
    // as it is.
    EXPECT_EQ(GraphAnalysis::_snap_edge(-0.5024), -0.5);
    EXPECT_EQ(GraphAnalysis::_snap_edge(0.31), 0.31);
    // Defined at one point only: a sliver of the scan, not an interval.
    EXPECT_EQ(domain_of("sqrt(-(x-3)^2)"), QStringLiteral("\\varnothing"));
    EXPECT_EQ(domain_of("sqrt(x)+sqrt(-(x-3)^2)"), QStringLiteral("\\varnothing"));
}

// An end cut by the study interval becomes closed and finite, while an end at a pole stays open.
// Excluded points are those where one piece stops and the next begins, so 1/x yields 0, but the
// pieces of sqrt(x^2-1), which end at -1 and resume at 1, yield none.
TEST(GraphDomain, ClipToTheStudyIntervalAndExcludedPoints) {
    const Domain reciprocal = GraphAnalysis::compute_domain(parsed("1/x"));
    const Domain closed = GraphAnalysis::clip_to_domain(reciprocal, -2, 3);
    EXPECT_TRUE(same_pieces(closed, {{-2, 0, false, true, false, false}, {0, 3, true, false, false, false}}));
    EXPECT_EQ(GraphAnalysis::pieces_to_union_latex(closed), QStringLiteral("[-2 \\;;\\; 0[ \\cup ]0 \\;;\\; 3]"));
    // The flag makes the left side unbounded: the -2 is ignored, and the end becomes -1e12, marked
    // open and infinite.
    const Domain left_open = GraphAnalysis::clip_to_domain(reciprocal, -2, 3, true);
    EXPECT_TRUE(same_pieces(left_open, {{-1e12, 0, true, true, true, false}, {0, 3, true, false, false, false}}));
    EXPECT_EQ(GraphAnalysis::pieces_to_union_latex(left_open), QStringLiteral("]-\\infty \\;;\\; 0[ \\cup ]0 \\;;\\; 3]"));
    EXPECT_EQ(GraphAnalysis::forbidden_points_of(closed), std::vector<double>{0});
    EXPECT_EQ(GraphAnalysis::forbidden_points_of(left_open), std::vector<double>{0});
    // The interval from -5 to -1 lies wholly outside the domain of ln(x), so no piece is left.
    EXPECT_TRUE(GraphAnalysis::clip_to_domain(GraphAnalysis::compute_domain(parsed("ln(x)")), -5, -1).empty());
    // Bounds given the wrong way round are the same interval.
    EXPECT_TRUE(same_pieces(GraphAnalysis::clip_to_domain(reciprocal, 3, -2), closed));
    // With both sides unbounded the two zeros do not matter. The lower end stays at 0, open but
    // finite, because it comes from ln(x) itself and not from the interval.
    const Domain both = GraphAnalysis::clip_to_domain(GraphAnalysis::compute_domain(parsed("ln(x)")), 0, 0, true, true);
    EXPECT_TRUE(same_pieces(both, {{0, 1e12, true, true, false, true}}));
    // The domain of ln(x) has no point where pieces touch.
    EXPECT_TRUE(GraphAnalysis::forbidden_points_of(GraphAnalysis::compute_domain(parsed("sqrt(x^2-1)"))).empty());
    // Having no pieces is a valid input and is written as the empty set.
    EXPECT_EQ(GraphAnalysis::pieces_to_union_latex({}), QStringLiteral("\\varnothing"));
    EXPECT_TRUE(GraphAnalysis::clip_to_domain(reciprocal, NaN, 3).empty());
}

}  // namespace
