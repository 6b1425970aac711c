/*
 * Checks symbolic integration from three sides: the exact text of the result, the inputs that must
 * give null, and agreement with numbers. A formula is parsed to a tree, ExprParser::integrate
 * returns an antiderivative tree or null, and that tree is either printed or differentiated back
 * and evaluated. The text tables pin the form of a result as well as its value, so a change in
 * simplify or in the printer can fail them too. The held-out table at the end depends on values
 * alone and uses adaptive quadrature as an independent reference.
 */
#include "ExprText.h"
#include "GslQuadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Null is turned into the word "null" before printing, because expr_to_string writes a null tree
// as "0", which would pass for an antiderivative. Only one pass of simplify runs here, and the
// expected texts depend on that.
QString antiderivative_text(const char* formula) {
    const Expr F = ExprParser::integrate(parsed(formula));
    return F ? ExprParser::expr_to_string(ExprParser::simplify(F)) : QStringLiteral("null");
}

TEST(ExprIntegrate, SchoolRoads) {
    // Constants are printed to 4 decimals, so 2/3 appears as 0.6667. For (2x+1)^3 the divisor is
    // the new exponent times the inner slope, 4 * 2 = 8. For 1/(x^2-1) the roots are 1 and -1,
    // which gives the weights 1/(1 - -1) = 0.5 and -0.5; "x - -1" is the second root subtracted as
    // it stands.
    const struct {
        const char* formula;
        const char* antiderivative;
    } rows[] = {
        {"3", "3 * x"},
        {"x", "x^2 / 2"},
        {"x^3-3x", "x^4 / 4 - 3 * x^2 / 2"},
        {"pi", "3.1416 * x"},
        {"1/x", "ln(abs(x))"},
        {"1/(2x+1)", "0.5 * ln(abs(2 * x + 1))"},
        {"(2x+1)^3", "(2 * x + 1)^4 / 8"},
        {"x^-2", "x^-1 / -1"},
        {"x^-1", "ln(abs(x))"},
        {"sqrt(x)", "0.6667 * x^1.5"},
        {"sin(x)", "-cos(x)"},
        {"cos(3x)", "sin(3 * x) / 3"},
        {"exp(-x)", "exp(-x) / -1"},
        {"ln(x)", "x * ln(x) - x"},
        {"log(x)", "(x * ln(x) - x) / ln(10)"},
        {"tan(x)", "-ln(abs(cos(x)))"},
        {"tanh(x)", "ln(cosh(x))"},
        {"x*sin(x)", "x * -cos(x) - -sin(x)"},
        {"x^2*exp(x)", "x^2 * exp(x) - (2 * x * exp(x) - 2 * exp(x))"},
        {"exp(x)*x", "x * exp(x) - exp(x)"},
        {"1/(x^2-1)", "0.5 * ln(abs(x - 1)) + -0.5 * ln(abs(x - -1))"},
        {"2/(x^2-3x+2)", "2 * ln(abs(x - 2)) + -2 * ln(abs(x - 1))"},
        {"(x^2+1)/2", "(x^3 / 3 + x) / 2"},
        {"-sinh(x)", "-cosh(x)"},
    };
    for (const auto& row : rows) EXPECT_EQ(antiderivative_text(row.formula), QString::fromLatin1(row.antiderivative)) << row.formula;
}

TEST(ExprIntegrate, NullWhereNoRoadApplies) {
    // Null means that no rule matched the form, not that no antiderivative exists: x^-2 is
    // integrated above, while the equal 1/x^2 is refused here.
    for (const char* formula : {"1/x^2", "1/(x^2+1)", "x/(x^2+1)", "1/sqrt(x)", "x*ln(x)", "sin(x)^2", "(x^2)^3", "2^x",
                                "e^x", "exp(x^2)", "asin(x)", "abs(x)", "sin(2)", "sin(x)*cos(x)", "1/(x-2)^2"})
        EXPECT_EQ(antiderivative_text(formula), QStringLiteral("null")) << formula;
    EXPECT_EQ(ExprParser::integrate(nullptr), nullptr);
}

// The four-sample linear test lets these through; their antiderivative would be wrong, so the
// derivative check refuses it.
TEST(ExprIntegrate, TreesThatOnlyLookLinearAreRefused) {
    // Each inner expression agrees with x at the whole numbers: floor(x), ceil(x) and floor(x+0.5)
    // exactly, x+sin(pi x) up to rounding. Samples taken there cannot tell it from a straight
    // line.
    for (const char* formula : {"sin(floor(x))", "cos(x+sin(pi x))", "exp(ceil(x))", "1/floor(x+0.5)",
                                "(x+sin(pi x))^2", "x*sin(floor(x))"})
        EXPECT_EQ(antiderivative_text(formula), QStringLiteral("null")) << formula;
}

TEST(ExprIntegrate, HostileTreesEndQuickly) {
    // A polynomial of degree 12 needs more than ten rounds of parts.
    EXPECT_EQ(antiderivative_text("x^12*exp(x)"), QStringLiteral("null"));
    // Each round of parts lowers the degree by one, so degree 10 uses exactly the ten rounds
    // allowed.
    EXPECT_NE(antiderivative_text("x^10*exp(x)"), QStringLiteral("null"));
    for (const char* formula : {"0/x", "1/0", "ln(-1)*x", "x^(0/0)", "(10^300)*x^9", "sqrt(-1)", "1/(x-x)", "sin(x)/0"}) {
        SCOPED_TRACE(formula);
        const Expr F = ExprParser::integrate(parsed(formula));
        // Both outcomes are accepted for these undefined or extreme integrands; a tree that does
        // come back must still print.
        if (F) EXPECT_FALSE(ExprParser::expr_to_string(F).isEmpty());
    }
    // Sixty nested sums make 61 terms of x. A step that visited the inner sum twice at each level
    // would need about 2^60 visits and never finish.
    QString deep = QStringLiteral("x");
    for (int i = 0; i < 60; ++i) deep = QStringLiteral("(%1+x)").arg(deep);
    EXPECT_NE(ExprParser::integrate(parsed(deep)), nullptr);
}

// School integrands apart from the worked examples, each with an interval inside its domain:
// F' equals f at seeded points, and F(b) - F(a) equals the adaptive quadrature.
TEST(ExprIntegrateHeldOut, AntiderivativesDifferentiateBackAndMatchQuadrature) {
    // No interval may touch or cross a pole: with ln(abs(u)), F(b) - F(a) would be finite even
    // where the integral diverges. For example, 1/(x^2-5x+6) has poles at 2 and 3, so its interval
    // starts at 3.5.
    const struct {
        const char* formula;
        double a, b;
    } rows[] = {
        {"x^4-x", -2, 3},
        {"(3x-2)^5", 0, 1.5},
        {"1/(3x+1)", 0, 4},
        {"exp(-x/2)", -1, 5},
        {"x*cos(2x)", 0, 3},
        {"x^2*sin(x)", -2, 4},
        {"x*exp(-x)", 0, 5},
        {"x^3*exp(2x)", -1, 2},
        {"sinh(2x)", 0.5, 2},
        {"1/(x^2-5x+6)", 3.5, 6},
        {"3/(2x^2-8)", 2.5, 5},
        {"sqrt(4x+1)", 0, 6},
        {"ln(2x+3)", -1, 4},
        {"tan(x/2)", -2, 2.5},
        {"5", -1, 3},
        {"-x", 1, 4},
        {"x^3-2x^2+x", -1, 2},
        {"4x^3+6x-1", 0, 2},
        {"cos(5x-1)", 0, 2},
        {"2/(x-3)", 4, 7},
        {"(x+1)^-2", 0, 3},
        {"exp(3x+1)", -1, 1},
        {"3sin(x)-2cos(x)", 0, 4},
        {"1/(2-x)", -3, 1},
        {"x/3+1", -2, 2},
        {"(1-x)^4", -1, 2},
        {"cosh(x/3)", -3, 3},
        {"x*sin(3x)", 0, 2},
        {"(x+2)*exp(x)", -2, 1},
        {"x^2*cos(x)", -3, 1},
        {"sqrt(x+4)", -3, 5},
        {"ln(x+1)", 0.5, 4},
        {"log(x)", 1, 10},
        {"1/(x^2-4)", 2.5, 6},
        {"1/(x^2+3x+2)", 0, 3},
        {"exp(x)+x^2", -1, 2},
        {"x^(1/2)", 1, 9},
        {"(2x+1)^0.5", 0, 4},
        {"x*cosh(x)", -1, 2},
        {"(x-1)*sin(2x+1)", 0, 3},
        {"x^-3", 1, 4},
        {"2x*exp(x/2)", 0, 3},
    };
    // The fixed seed repeats the same points from run to run. One generator serves the whole
    // table, so a row added in the middle shifts the points of the rows after it.
    std::mt19937 rng(77);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        const Expr f = parsed(row.formula);
        const Expr F = ExprParser::integrate(f);
        ASSERT_TRUE(F);
        const Expr dF = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(F)));
        std::uniform_real_distribution<double> inside(row.a, row.b);
        for (int i = 0; i < 50; ++i) {
            const double at = inside(rng);
            const double want = ExprParser::eval(f, at), got = ExprParser::eval(dF, at);
            // The tolerance is relative for values above 1 and absolute below, so points near a
            // zero of f do not demand impossible accuracy: 1e-4 at 1000, but 1e-7 at 0.01.
            EXPECT_LE(std::fabs(got - want), 1e-7 * std::max(1.0, std::fabs(want))) << "at " << at;
        }
        const Quadrature reference = qags(f, row.a, row.b);
        // The reference has to be a hundred times tighter than the comparison below, so that a
        // mismatch there points to the antiderivative and not to the quadrature.
        ASSERT_LT(reference.error, 1e-11 * std::max(1.0, std::fabs(reference.value)));
        // The constant of integration cancels in this difference, so any antiderivative of f will
        // do.
        const double exact = ExprParser::eval(F, row.b) - ExprParser::eval(F, row.a);
        EXPECT_LE(std::fabs(exact - reference.value), 1e-9 * std::max(1.0, std::fabs(reference.value)));
    }
}

}  // namespace
