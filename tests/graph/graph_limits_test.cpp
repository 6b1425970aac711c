// Limits at ±∞ and at a point from one side against the school's tables: polynomials and
// quotients from their coefficients, the operations on determinate forms, and the traps that two
// samples get wrong (slow growth, overflow, oscillation, slow convergence, logarithmic poles).
#include "graph/ExprParser.h"
#include "graph/GraphLimits.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Kind = GraphLimits::Limit::Kind;
// Passed as INF or -INF to expect_limit, which turns the sign into PosInf or NegInf and leaves v
// unchecked.
constexpr double INF = HUGE_VAL;
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
// parse the null tree still goes to the caller, so the failure is reported here first.
Expr parsed(const char* text) {
    ExprParser parser;
    Expr tree = parser.parse(QString::fromUtf8(text));
    EXPECT_TRUE(tree) << text;
    return tree;
}

// The expected value: a number, ±INF, or NONE for no limit or undefined.
void expect_limit(const GraphLimits::Limit& got, double expected, const std::string& what) {
    // NaN has to be asked for with isnan, since it equals nothing, not even itself; left to the
    // last branch it would demand a finite limit.
    if (std::isnan(expected)) {
        EXPECT_EQ(got.kind, Kind::None) << what << " gave " << got.v;
    } else if (std::isinf(expected)) {
        EXPECT_EQ(got.kind, expected > 0 ? Kind::PosInf : Kind::NegInf) << what;
    } else {
        // ASSERT leaves just this helper, so v is not compared when the kind is wrong and the
        // caller's loop still goes on to its next row.
        ASSERT_EQ(got.kind, Kind::Finite) << what;
        // The 1 + |expected| keeps the tolerance usable at 0: 1e-4 there, about 3.7e-4 for e.
        EXPECT_NEAR(got.v, expected, 1e-4 * (1 + std::fabs(expected))) << what;
    }
}

// Some rows defeat plain sampling. 0.01x^2/(x+1) is still about 0.99 at x = 100 although it grows
// without bound. exp(x)/x^100 passes 1 again only near x = 647, while exp(x) overflows a double
// just past 709, so the growth shows in a narrow window.
TEST(GraphLimits, AtInfinityMatchTheSchoolTables) {
    struct Case {
        const char* f;
        // 1 reads the limit at +∞, -1 at −∞.
        int sgn;
        double expected;
    } cases[] = {
        // polynomials and quotients, from their coefficients
        {"x^2-4", 1, INF}, {"x^2-4", -1, INF}, {"x^3-x", -1, -INF}, {"-2x^5+x", -1, INF}, {"3", 1, 3},
        {"(2x^2+1)/(x^2-1)", -1, 2}, {"(x+1)/(x^2+1)", 1, 0}, {"(x^3+1)/(1-x)", 1, -INF}, {"(x^3+1)/(1-x)", -1, -INF},
        {"0.01x^2/(x+1)", 1, INF}, {"0.05x", 1, INF}, {"x^9", 1, INF}, {"x^9", -1, -INF}, {"x^1.5", 1, INF},
        // slow growth and overflow
        {"ln(x)", 1, INF}, {"sqrt(x)", 1, INF}, {"x^0.3", 1, INF}, {"exp(x)", 1, INF}, {"exp(x)/x", 1, INF},
        {"cosh(x)", 1, INF}, {"exp(x)-x", 1, INF}, {"x/ln(x)", 1, INF}, {"x-ln(x)", 1, INF}, {"ln(x)-x", 1, -INF},
        // finite limits, slow convergence and the classic indeterminate forms
        {"1/ln(x)", 1, 0}, {"(1+1/x)^x", 1, M_E}, {"sqrt(x^2+1)-x", 1, 0}, {"sqrt(x^2+1)-x", -1, INF},
        {"x*exp(x)", -1, 0}, {"exp(x)", -1, 0}, {"atan(x)", 1, M_PI / 2}, {"atan(x)", -1, -M_PI / 2},
        {"x/(x+sin(x))", 1, 1}, {"sin(x)/x", 1, 0}, {"ln(x)/x", 1, 0}, {"x^2*exp(-x)", 1, 0}, {"x*sin(1/x)", 1, 1},
        {"ln(x+1)-ln(x)", 1, 0}, {"tanh(x)", -1, -1}, {"1/x", 1, 0}, {"1/x", -1, 0}, {"2x+1+1/x", 1, INF},
        {"(x^2+sin(x))/x^2", 1, 1}, {"sqrt(x^2+x)-x", 1, 0.5}, {"x*(exp(1/x)-1)", 1, 1}, {"sin(x)^2+cos(x)^2", 1, 1},
        {"exp(-x)*sin(x)", 1, 0}, {"2^x", 1, INF}, {"0.5^x", 1, 0}, {"x^(1/x)", 1, 1}, {"x/exp(x)", 1, 0},
        {"exp(x)/x^100", 1, INF}, {"floor(x)/x", 1, 1}, {"ln(x)^2/x", 1, 0}, {"(x+1)^10", -1, INF}, {"x^10-x^9", 1, INF},
        {"exp(x)*sin(x)", 1, NONE},
        // no limit, or not defined far out
        {"sin(x)", 1, NONE}, {"cos(x)", 1, NONE}, {"sin(x)+1/x", 1, NONE}, {"x*sin(x)", 1, NONE},
        {"sqrt(x)", -1, NONE}, {"ln(x)", -1, NONE}, {"asin(x)", 1, NONE}, {"x^1.5", -1, NONE},
    };
    for (const Case& c : cases)
        expect_limit(GraphLimits::at_infinity(parsed(c.f), c.sgn), c.expected, std::string(c.f) + (c.sgn > 0 ? " at +inf" : " at -inf"));
}

// Some points are only the nearest double to the real pole: 1.0 / 3.0 for 1/(3x-1) and M_PI / 2
// for tan(x). M_PI / 2 lies just below π/2, so tan is huge and positive there, yet the limit from
// the right must be −∞.
TEST(GraphLimits, AtAPointFromEachSideMatchTheSchoolTables) {
    struct Case {
        const char* f;
        double x0;
        // -1 comes from the left and 1 from the right: floor(x) at 1 gives 0 and 1.
        int side;
        double expected;
    } cases[] = {
        {"(x^2-1)/(x-1)", 1, -1, 2}, {"(x^2-1)/(x-1)", 1, 1, 2}, {"1/(x-1)", 1, 1, INF}, {"1/(x-1)", 1, -1, -INF},
        {"1/(x-2)^2", 2, -1, INF}, {"1/(x-2)^2", 2, 1, INF}, {"(x-1)^2/(x-1)^3", 1, -1, -INF},
        {"1/(3x-1)", 1.0 / 3.0, 1, INF}, {"x/(x^2-x)", 0, 1, -1},
        {"ln(x^2)", 0, 1, -INF}, {"ln(x^2)", 0, -1, -INF}, {"1/sqrt(abs(x))", 0, 1, INF}, {"1/sqrt(abs(x))", 0, -1, INF},
        {"exp(1/x)", 0, 1, INF}, {"exp(1/x)", 0, -1, 0}, {"sin(1/x)", 0, 1, NONE}, {"sin(1/x)", 0, -1, NONE},
        {"sin(x)/x", 0, 1, 1}, {"sin(x)/x", 0, -1, 1}, {"(exp(x)-1)/x", 0, -1, 1}, {"x*ln(abs(x))", 0, 1, 0},
        {"(1-cos(x))/x^2", 0, 1, 0.5}, {"x*sin(1/x)", 0, 1, 0}, {"ln(x)", 0, 1, -INF}, {"ln(x)", 0, -1, NONE},
        {"sqrt(x)", 0, -1, NONE}, {"sqrt(x)", 0, 1, 0}, {"floor(x)", 1, -1, 0}, {"floor(x)", 1, 1, 1},
        {"sign(x)", 0, -1, -1}, {"abs(x)/x", 0, -1, -1}, {"tan(x)", M_PI / 2, -1, INF}, {"tan(x)", M_PI / 2, 1, -INF},
        {"1/x", 0, 1, INF}, {"1/x", 0, -1, -INF}, {"1/sin(x)", 0, -1, -INF}, {"x^x", 0, 1, 1},
        {"2x+1+1/x", 0, 1, INF}, {"asin(x)", 1, -1, M_PI / 2}, {"asin(x)", 1, 1, NONE},
        {"(x-sin(x))/x^3", 0, 1, 1.0 / 6}, {"tan(x)/x", 0, -1, 1}, {"sqrt(x-1)/(x-1)", 1, 1, INF},
        {"(x^2-1)/(x-1)^2", 1, -1, -INF}, {"ln(1+x)/x", 0, 1, 1}, {"1/x-1/sin(x)", 0, 1, 0}, {"floor(x)", 0.5, 1, 0},
    };
    for (const Case& c : cases)
        expect_limit(GraphLimits::at_point(parsed(c.f), c.x0, c.side), c.expected,
                     std::string(c.f) + " at " + std::to_string(c.x0) + (c.side > 0 ? "+" : "-"));
}

// The seven nested powers multiply to degree 8^7 = 2,097,152, so the value already overflows a
// double at x = 2; the answer must still be PosInf.
TEST(GraphLimits, NothingToReadGivesNoLimit) {
    // Nested powers whose degree would overflow, and a tree as deep as the parser allows.
    expect_limit(GraphLimits::at_infinity(parsed("((((((x^8)^8)^8)^8)^8)^8)^8"), 1), INF, "nested powers");
    QString deep = QStringLiteral("x");
    for (int i = 0; i < 60; ++i) deep = QStringLiteral("sin(%1)").arg(deep);
    ExprParser parser;
    const Expr tree = parser.parse(deep);
    ASSERT_TRUE(tree);
    // The innermost sine keeps swinging between -1 and 1 and the outer ones shrink the swing
    // without ending it, so there is no limit.
    EXPECT_EQ(GraphLimits::at_infinity(tree, 1).kind, Kind::None);
    // Sine is continuous and sends 0 to 0, so sixty of them still tend to 0.
    expect_limit(GraphLimits::at_point(tree, 0, 1), 0, "deep sines at 0");
    // A null tree, as a failed parse gives, is answered with None.
    EXPECT_EQ(GraphLimits::at_infinity(nullptr, 1).kind, Kind::None);
    EXPECT_EQ(GraphLimits::at_point(parsed("x"), NONE, 1).kind, Kind::None);
    // x-x is 0 at all x, so this is undefined everywhere, unlike a pole that has values beside it.
    EXPECT_EQ(GraphLimits::at_point(parsed("1/(x-x)"), 0, 1).kind, Kind::None);
    EXPECT_EQ(GraphLimits::at_infinity(parsed("ln(-1)"), 1).kind, Kind::None);
}

// Coefficients are a map from degree to coefficient, compared exactly: (x+1)^2-2 expands to x² +
// 2x − 1, hence {0, -1}, {1, 2}, {2, 1}.
TEST(GraphLimits, PolynomialRoutines) {
    const auto c = GraphLimits::poly_coeffs(parsed("(x+1)^2-2"));
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (GraphLimits::Coeffs{{0, -1}, {1, 2}, {2, 1}}));
    // Degree 9 is refused here while the table at infinity expects limits for x^9, so an empty
    // result must not be taken as "no limit".
    EXPECT_FALSE(GraphLimits::poly_coeffs(parsed("x^9")));
    EXPECT_FALSE(GraphLimits::poly_coeffs(parsed("x^1.5")));
    EXPECT_FALSE(GraphLimits::poly_coeffs(parsed("x/(x+1)")));
    EXPECT_FALSE(GraphLimits::poly_coeffs(parsed("sin(x)")));
    // Dividing by a constant stays a polynomial, unlike x/(x+1) above: (2x-4)/2 is x − 2.
    EXPECT_EQ(*GraphLimits::poly_coeffs(parsed("(2x-4)/2")), (GraphLimits::Coeffs{{0, -2}, {1, 1}}));
    // A coefficient of 1e-12 counts as zero. With nothing else left the degree is -1; in the next
    // check the constant 2 remains and gives 0.
    EXPECT_EQ(GraphLimits::poly_lead_deg({{0, 0}, {3, 1e-12}}), -1);
    EXPECT_EQ(GraphLimits::poly_lead_deg({{0, 2}, {3, 1e-12}}), 0);
    EXPECT_FALSE(GraphLimits::synthetic_div({{0, 1}, {2, 1}}, 1));  // x^2 + 1 leaves 2
    // x² − 1 by x − 1: bring down 1, then 0 + 1 = 1 for the absent x term, then −1 + 1 = 0 as
    // remainder, so the quotient is x + 1.
    EXPECT_EQ(*GraphLimits::synthetic_div({{0, -1}, {2, 1}}, 1), (GraphLimits::Coeffs{{0, 1}, {1, 1}}));
    // A nonzero constant has no root to divide out.
    EXPECT_FALSE(GraphLimits::synthetic_div({{0, 5}}, 1));
}

}  // namespace
