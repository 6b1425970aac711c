// The definite-integral modal's value held against GSL's adaptive quadrature over a corpus of
// school integrals: the exact road is taken whenever an antiderivative exists, and every digit
// shown is QAGS's own; divergent integrals show the undefined message, never a number.
#include "ExprText.h"
#include "GslQuadrature.h"
#include "ModalText.h"

#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using Calc = GraphCalculatorGame;
constexpr double PI = std::numbers::pi;

// Reads the number off the modal's own text: tags removed, first line kept, then what follows the
// last " = ". A line without that separator comes back whole and fails the comparison.
QString shown_value(const Calc::IntegralResult& r) {
    const QString first = plain_of_tags(r.text).section(QLatin1Char('\n'), 0, 0);
    return first.section(QStringLiteral(" = "), -1);
}

// Covers both roads in one loop: the row's own antiderivative, or the lack of one, decides which
// road and which number format are expected.
TEST(IntegralModalHeldOut, ExactWheneverAnAntiderivativeExistsAndEveryShownDigitAgrees) {
    const struct {
        const char* f;
        double a, b;
    } rows[] = {
        {"x^2", 0, 1}, {"x^2", 1, 0}, {"x^3-2x+1", -1, 2}, {"5x^4-3x^2", 0, 2}, {"(2x-1)^5", 0, 1.5},
        {"x^2-4", -3, 5}, {"3", -2, 7}, {"x", -4, 1}, {"x^9", 0, 2},
        {"exp(x)", 0, 3}, {"exp(-2x)", -1, 1}, {"x*exp(x)", 0, 2}, {"2^x", -1, 2},
        {"sin(x)", 0, PI}, {"cos(x)", 0, PI / 2}, {"sin(2x+1)", -1, 1}, {"x*sin(x)", 0, PI}, {"cos(x)^2", 0, 1},
        {"tan(x)", 0, 1}, {"1/(1+x^2)", -1, 1}, {"1/(x+3)", 0, 2}, {"1/(x-5)", 0, 3}, {"(2x+1)/(x^2+x+1)", 0, 2},
        {"x/(x^2-4)", 2.5, 6}, {"1/x^2", 1, 4}, {"1/((x-1)(x+2))", 2, 5},
        {"ln(x)", 1, 3}, {"sqrt(x+1)", 0, 3}, {"cosh(x)", -1, 1}, {"abs(x)", -1, 2},
        // Bounds beside a pole, where 1,000 steps alone miss the tolerance.
        {"1/x", 0.001, 1}, {"1/x", -1, -0.0005}, {"tan(x)", 0, 1.57}, {"1/x^2", 0.01, 1}, {"1/(x-0.3)", 0.301, 2},
        // No elementary antiderivative: the numeric road.
        {"exp(x^2)", 0, 1}, {"exp(-x^2)", -2, 2}, {"sin(x^2)", 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        const Expr f = parsed(QString::fromUtf8(row.f));
        const Calc::IntegralResult r = Calc::_integral_result(f, QStringLiteral("f"), row.a, row.b);
        // The tree is simplified before integrating, and null means that no antiderivative was
        // found.
        const bool has_primitive = ExprParser::integrate(ExprParser::simplify(f)) != nullptr;
        EXPECT_EQ(r.exact, has_primitive);
        // The quadrature runs from the lower to the upper bound and the sign is put back
        // afterwards: x^2 from 1 to 0 gives q.value 1/3 and reference −1/3.
        const Quadrature q = qags(f, std::min(row.a, row.b), std::max(row.a, row.b));
        const double reference = row.a <= row.b ? q.value : -q.value;
        // The reference must itself be precise before it can judge digits. The max with 1 makes
        // the limit absolute for small integrals, where a purely relative one could not be met
        // near 0.
        ASSERT_LT(q.error, 1e-10 * std::max(1.0, std::fabs(q.value)));
        // The reference goes through the formatter of the road taken, so the strings match only
        // when all the digits shown agree.
        EXPECT_EQ(shown_value(r), r.exact ? Calc::_fmt_exact(reference) : Calc::_fmt2(reference));
    }
}

// Each interval holds a pole strictly inside: 1/3 for 1/(3x-1), π/2 ≈ 1.571 for tan(x) on [1, 2],
// π for 1/sin(x) on [3, 4]. On [-1, 1] the two halves of 1/x would cancel to 0 in symmetric sums,
// and that 0 must not be shown.
TEST(IntegralModalHeldOut, DivergentIntegralsAndAreasAcrossPolesShowNoNumber) {
    const struct {
        const char* f;
        double a, b;
    } rows[] = {
        {"1/(x-0.3)", -1, 1}, {"1/(3x-1)", 0, 1}, {"tan(x)", 1, 2}, {"1/(x-0.3)^2", -1, 1},
        {"1/x", -1, 1}, {"1/sin(x)", 3, 4}, {"ln(abs(x-0.7))/(x-0.7)", 0, 1},
    };
    // Taking g = 0 makes the area between the curves the area between f and the x-axis.
    const Expr zero = parsed(QStringLiteral("0"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        const Expr f = parsed(QString::fromUtf8(row.f));
        const Calc::IntegralResult r = Calc::_integral_result(f, QStringLiteral("f"), row.a, row.b);
        EXPECT_TRUE(plain_of_tags(r.text).startsWith(QStringLiteral("⚠ التكامل غير معرّف على [")));
        EXPECT_FALSE(r.exact);
        const Calc::AreaResult area = Calc::_area_between(f, zero, row.a, row.b);
        // NaN is how the area reports "undefined", so it needs isnan; an equality check would fail
        // even on NaN itself.
        EXPECT_TRUE(std::isnan(area.signed_value));
        EXPECT_TRUE(std::isnan(area.geometric));
        EXPECT_EQ(area.primitive, nullptr);
    }
}

}  // namespace
