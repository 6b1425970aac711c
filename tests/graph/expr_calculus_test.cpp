/*
 * Tables of formulas pin down how ExprParser evaluates, differentiates and simplifies expression
 * trees. A row's text goes through parsed, then through the operation under test, and the result
 * is compared as a number or as the exact prefix text from expr_text, so a changed operand order
 * fails even when the value is the same. Raw derivatives and single simplification passes have
 * their own tables, while tidy gives the two-pass form. The last tests check that operations leave
 * their input trees alone and accept trees assembled by hand through ExprNode.
 */
#include "ExprText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One pass can leave work that its own rewriting created: 0-(-x) first becomes (neg (neg x)), and
// only the second pass reduces that to x.
Expr tidy(const Expr& tree) { return ExprParser::simplify(ExprParser::simplify(tree)); }
Expr derivative_of(const char* text) { return tidy(ExprParser::differentiate(parsed(text))); }

TEST(ExprEval, UndefinedPointsAreNaNOrInfinite) {
    const struct {
        const char* formula;
        double x;
        // NaN here means that the formula has no value at x. ln(x) at 0 belongs to that group, not
        // to minus infinity, while 1/x at 0 keeps its signed infinity. In (1/x)/(1/x) both sides
        // are infinite at 0, so the quotient is NaN and not 1.
        double value;
    } rows[] = {
        {"1/x", 0, INF},
        {"-1/x", 0, -INF},
        {"0/x", 0, NaN},
        {"ln(x)/0", -1, NaN},
        {"(1/x)/(1/x)", 0, NaN},
        {"x/2", 3, 1.5},
        {"sqrt(x)", 0, 0},
        {"sqrt(x)", -1, NaN},
        {"sqrt(x)", 4, 2},
        {"ln(x)", 0, NaN},
        {"ln(x)", -1, NaN},
        {"ln(x)", std::numbers::e, 1},
        {"log(x)", 100, 2},
        {"log(x)", 0, NaN},
        {"x^0.5", -4, NaN},
        {"x^3", -2, -8},
        {"x^2", -3, 9},
        {"x^(1/3)", -8, NaN},
        {"x^(1/3)", 8, 2},
        {"x^-1", 0, INF},
        {"asin(x)", 1.5, NaN},
        {"acos(x)", -1.5, NaN},
        {"asin(x)", 1, std::numbers::pi / 2},
        {"atan(x)", 1e300, std::numbers::pi / 2},
        {"exp(x)", 1000, INF},
        {"tan(x)", 0, 0},
        {"sinh(x)+cosh(x)-exp(x)", 0.5, 0},
        {"tanh(x)", 1000, 1},
        {"abs(x)", -2.5, 2.5},
        {"floor(x)", -1.5, -2},
        {"ceil(x)", -1.5, -1},
        {"sign(x)", 0, 0},
        {"sign(x)", -3, -1},
        {"sign(x)", 0.001, 1},
        // Undefined stays undefined through sign: sign(ln(x)) has no value left of 0.
        {"sign(ln(x))", -1, NaN},
        {"pi", 7, std::numbers::pi},
        {"--x", 3, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.formula) + " at " + std::to_string(row.x));
        const Expr tree = parsed(row.formula);
        // Stops the whole test at the first formula that yields no tree, so the rows after it are
        // not run.
        ASSERT_NE(tree, nullptr);
        const double value = ExprParser::eval(tree, row.x);
        // NaN is tested first because it equals nothing, itself included. Infinities need exact
        // equality, which also checks their sign, since infinity minus infinity is NaN and gives
        // no distance to measure.
        if (std::isnan(row.value)) EXPECT_TRUE(std::isnan(value)) << value;
        else if (std::isinf(row.value)) EXPECT_EQ(value, row.value);
        else EXPECT_NEAR(value, row.value, 1e-12);
    }
}

TEST(ExprEval, NullAndHalfBuiltTreesAreNaN) {
    EXPECT_TRUE(std::isnan(ExprParser::eval(Expr(), 1.0)));
    EXPECT_TRUE(std::isnan(ExprParser::eval(ExprNode::neg(nullptr), 1.0)));
    // A missing operand does not count as zero: x + nothing at 1 has to be NaN, not 1.
    EXPECT_TRUE(std::isnan(ExprParser::eval(ExprNode::bin(ExprNode::Op::Add, ExprNode::var(), nullptr), 1.0)));
    EXPECT_TRUE(std::isnan(ExprParser::eval(ExprNode::call(ExprNode::Func::Sin, nullptr), 1.0)));
}

// f' as the full study shows it: two simplification passes over the raw derivative.
TEST(ExprDifferentiate, SchoolDerivativesAsTheStudyShowsThem) {
    const struct {
        const char* f;
        // Constant calls such as (ln 2) and (ln e) stay unfolded, and x * (1/x) is not cancelled.
        // 1/x and x^-1 end in different shapes because the first takes the quotient rule and the
        // second the power rule.
        const char* derivative;
    } rows[] = {
        {"x^2", "(* 2 x)"},
        {"x^3-3x", "(- (* 3 (^ x 2)) 3)"},
        {"1/x", "(/ -1 (^ x 2))"},
        {"x*sin(x)", "(+ (sin x) (* x (cos x)))"},
        {"cos(2x)", "(* (neg (sin (* 2 x))) 2)"},
        {"exp(-x^2)", "(* (exp (neg (^ x 2))) (neg (* 2 x)))"},
        {"tan(x)", "(/ 1 (^ (cos x) 2))"},
        {"2^x", "(* (^ 2 x) (ln 2))"},
        {"e^x", "(* (^ e x) (ln e))"},
        {"x^x", "(* (^ x x) (+ (ln x) (* x (/ 1 x))))"},
        {"abs(x)", "(sign x)"},
        {"floor(x)", "0"},
        {"3", "0"},
        {"(x+1)/(x-1)", "(/ (- (- x 1) (+ x 1)) (^ (- x 1) 2))"},
        {"x^-1", "(* (^ x -1) (neg (/ 1 x)))"},
        {"x^0.5", "(* 0.5 (^ x -0.5))"},
        {"-x", "-1"},
        // Small coefficients are coefficients.
        {"0.000001x", "1e-06"},
        {"0.000001x^2+x", "(+ (* 2e-06 x) 1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        EXPECT_EQ(expr_text(derivative_of(row.f)), row.derivative);
    }
}

// The raw derivative of each function of x: outer'(x) times x' = 1, as the steps will print it.
TEST(ExprDifferentiate, ChainRuleOfEveryFunction) {
    const struct {
        const char* f;
        // Factors of 1 and 0 stay visible because nothing is simplified here. A plain number as
        // exponent lowers the power, as 3 becomes 2 in x^3. In x^-1 and x^(1/3) the exponent is an
        // expression without x, so the result is the power times exponent times 1/x, with no ln(x)
        // term. Such a term would be NaN for negative x, even when multiplied by 0.
        const char* derivative;
    } rows[] = {
        {"sin(x)", "(* (cos x) 1)"},
        {"cos(x)", "(* (neg (sin x)) 1)"},
        {"tan(x)", "(* (/ 1 (^ (cos x) 2)) 1)"},
        {"asin(x)", "(* (/ 1 (sqrt (- 1 (^ x 2)))) 1)"},
        {"acos(x)", "(* (neg (/ 1 (sqrt (- 1 (^ x 2))))) 1)"},
        {"atan(x)", "(* (/ 1 (+ 1 (^ x 2))) 1)"},
        {"sinh(x)", "(* (cosh x) 1)"},
        {"cosh(x)", "(* (sinh x) 1)"},
        {"tanh(x)", "(* (/ 1 (^ (cosh x) 2)) 1)"},
        {"exp(x)", "(* (exp x) 1)"},
        {"ln(x)", "(* (/ 1 x) 1)"},
        {"log(x)", "(* (/ 1 (* x (ln 10))) 1)"},
        {"sqrt(x)", "(* (/ 1 (* 2 (sqrt x))) 1)"},
        {"abs(x)", "(* (sign x) 1)"},
        {"floor(x)", "(* 0 1)"},
        {"ceil(x)", "(* 0 1)"},
        {"sign(x)", "(* 0 1)"},
        // The power rule by the kinds of the operands.
        {"x^3", "(* (* 3 (^ x 2)) 1)"},
        {"2^x", "(* (* (^ 2 x) (ln 2)) 1)"},
        {"x^x", "(* (^ x x) (+ (* 1 (ln x)) (* x (/ 1 x))))"},
        {"x^-1", "(* (^ x (neg 1)) (* (neg 1) (/ 1 x)))"},
        {"x^(1/3)", "(* (^ x (/ 1 3)) (* (/ 1 3) (/ 1 x)))"},
        {"x*3", "(+ (* 1 3) (* x 0))"},
        {"x/3", "(/ (- (* 1 3) (* x 0)) (^ 3 2))"},
        {"-x", "(neg 1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        EXPECT_EQ(expr_text(ExprParser::differentiate(parsed(row.f))), row.derivative);
    }
    // A null tree is accepted, and its derivative prints like that of a constant.
    EXPECT_EQ(expr_text(ExprParser::differentiate(nullptr)), "0");
}

TEST(ExprSimplify, FoldsAndAppliesTheIdentitiesInOnePass) {
    const struct {
        const char* tree;
        // Children are simplified before their parent: in 2*(3*(4*x)) the inner product becomes
        // 12*x, then the outer one 24*x, all in one pass. Division by zero and function calls are
        // kept as written, and (-8)^(1/3) stays a power because it has no real value here, yet
        // 0^(-1) folds to inf. An exponent close to zero does count as zero, so x^0.000001 gives
        // 1.
        const char* simplified;
    } rows[] = {
        {"-(-x)", "x"},
        {"0-x", "(neg x)"},
        {"x-(-2)", "(- x -2)"},
        {"1/0", "(/ 1 0)"},
        {"0/0", "(/ 0 0)"},
        {"0^(-1)", "inf"},
        {"(-8)^(1/3)", "(^ -8 0.333333333333)"},
        {"(-2)^3", "-8"},
        {"2+3*4", "14"},
        {"ln(10)", "(ln 10)"},
        {"sin(0*x)", "(sin 0)"},
        {"0+x", "x"},
        {"x+0", "x"},
        {"x-0", "x"},
        {"0*ln(x)", "0"},
        {"ln(x)*0", "0"},
        {"1*x", "x"},
        {"x*1", "x"},
        {"-1*x", "(neg x)"},
        {"x*-1", "(neg x)"},
        {"(-1)*2", "-2"},
        {"0/x", "0"},
        {"x/1", "x"},
        {"x^0", "1"},
        {"x^1", "x"},
        {"1^x", "1"},
        {"2*(3*x)", "(* 6 x)"},
        {"2*(x*3)", "(* 6 x)"},
        {"(3*x)*2", "(* 6 x)"},
        {"(x*3)*2", "(* 6 x)"},
        {"2*(0.5*x)", "x"},
        {"2*(3*(4*x))", "(* 24 x)"},
        {"0-(-x)", "(neg (neg x))"},
        // What one pass leaves alone.
        {"x+x", "(+ x x)"},
        {"x*x", "(* x x)"},
        {"x-x", "(- x x)"},
        {"x/x", "(/ x x)"},
        {"x-(-x)", "(- x (neg x))"},
        {"2*(x+3)", "(* 2 (+ x 3))"},
        // Zero is exact; one and minus one keep the tolerance.
        {"0.000001*x", "(* 1e-06 x)"},
        {"x+0.000001", "(+ x 1e-06)"},
        {"x-0.000001", "(- x 1e-06)"},
        {"0.000001/x", "(/ 1e-06 x)"},
        {"1.000001*x", "x"},
        {"x^0.000001", "1"},
        {"x^1.000001", "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tree);
        EXPECT_EQ(expr_text(ExprParser::simplify(parsed(row.tree))), row.simplified);
    }
    EXPECT_EQ(expr_text(ExprParser::simplify(nullptr)), "0");
    EXPECT_EQ(expr_text(tidy(parsed("0-(-x)"))), "x");  // the second pass the callers make
}

// Operations build new trees and never touch the one they are given.
TEST(ExprSimplify, LeavesItsInputAsItWas) {
    // Each part sets off a rewrite: 2*(3*x) becomes 6*x, 0*ln(x) vanishes and the double negation
    // collapses to x. A rewrite done in place would therefore alter f.
    const Expr f = parsed("2*(3*x)+0*ln(x)-(-(-x))");
    // Text is independent of the nodes, so it still shows the old shape if a later call changes
    // them.
    const QString before = expr_text(f);
    const Expr tidied = tidy(f);
    const Expr derivative = ExprParser::differentiate(f);
    EXPECT_EQ(expr_text(f), before);
    EXPECT_EQ(expr_text(tidied), "(- (* 6 x) x)");
    EXPECT_NE(derivative, nullptr);
    EXPECT_EQ(expr_text(parsed("2*(3*x)+0*ln(x)-(-(-x))")), before);  // nor the cached copy
}

// The calculator builds f - g from its two inputs; the operations take such trees as they take parsed ones.
TEST(ExprDifferentiate, TreesBuiltByCallersAreTreesLikeAnyOther) {
    const Expr f = parsed("x^2");
    const Expr g = parsed("2x-1");
    const Expr difference = ExprNode::bin(ExprNode::Op::Sub, f, g);
    // x^2 has depth 2 and 2x-1 has depth 3, so the joining node must report one more than the
    // deeper side.
    EXPECT_EQ(difference->depth, 4u);
    // 3^2 - (2*3 - 1) = 9 - 5 = 4.
    EXPECT_DOUBLE_EQ(ExprParser::eval(difference, 3), 4);
    EXPECT_EQ(expr_text(tidy(ExprParser::differentiate(difference))), "(- (* 2 x) 2)");
    // f and g became operands of the difference, and differentiating that must leave both as they
    // were.
    EXPECT_EQ(expr_text(f), "(^ x 2)");
    EXPECT_EQ(expr_text(g), "(- (* 2 x) 1)");
}

}  // namespace
