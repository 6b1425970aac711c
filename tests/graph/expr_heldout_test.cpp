// Checks held apart from the worked examples: derivatives of school functions against central
// differences, and simplification against evaluation on random trees.
#include "ExprText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// One stretch of x to sample, with low below high. Ends are kept away from poles: 1/(x-2)^2 uses
// -3 to 1.8 and 2.2 to 6.
struct Interval {
    double low, high;
};

// A function, the pieces of its domain to sample, and where its derivative jumps.
struct SchoolFunction {
    const char* formula;
    std::vector<Interval> domain;
    // Left empty for smooth functions. floor(x)+x lists the integers because a difference taken
    // across a step of 1 with h = 1e-5 would come out near 50001 instead of 1.
    std::vector<double> corners = {};
};

const std::vector<SchoolFunction>& corpus() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<SchoolFunction> functions = {
        // Polynomials.
        {"5x^4-2x^3+x-7", {{-3, 3}}},
        {"(2x-1)^3", {{-3, 3}}},
        {"x^2-4", {{-5, 5}}},
        {"3x^5-x", {{-2, 2}}},
        {"(x+1)(x-2)(x+3)", {{-4, 4}}},
        {"-x^2+2x+1", {{-5, 5}}},
        {"sign(x)*x^2", {{-3, 3}}, {0}},
        // Rational functions.
        {"(3x+1)/(x^2+1)", {{-5, 5}}},
        {"1/(x-2)^2", {{-3, 1.8}, {2.2, 6}}},
        {"x/(x^2-1)", {{-3, -1.2}, {-0.8, 0.8}, {1.2, 3}}},
        {"(x^2-1)/(x+2)", {{-4, -2.3}, {-1.7, 4}}},
        {"1/x+x", {{-4, -0.3}, {0.3, 4}}},
        {"(2x+3)/(x-1)", {{-3, 0.7}, {1.3, 4}}},
        // Roots and powers.
        {"sqrt(x^2+1)", {{-5, 5}}},
        {"x*sqrt(x)", {{0.1, 5}}},
        {"x^-3", {{-3, -0.3}, {0.3, 3}}},
        {"x^(2/3)", {{0.1, 5}}},
        {"sqrt(4-x^2)", {{-1.9, 1.9}}},
        {"1/sqrt(x)", {{0.1, 5}}},
        {"x^0.5+x^1.5", {{0.1, 4}}},
        {"(x^3+2)^(1/3)", {{-1, 3}}},
        {"sqrt(x+sqrt(x))", {{0.1, 4}}},
        // Exponentials and logarithms.
        {"x*exp(-2x)", {{-2, 4}}},
        {"ln(x^2+1)", {{-4, 4}}},
        {"log(3x)", {{0.1, 5}}},
        {"exp(x)/(1+exp(x))", {{-5, 5}}},
        {"ln(ln(x))", {{1.1, 6}}},
        {"x*ln(x)-x", {{0.1, 5}}},
        {"exp(x^2/2)", {{-2, 2}}},
        {"ln(x)/x", {{0.2, 6}}},
        {"e^(2x)-3e^x", {{-2, 2}}},
        {"ln(x)^2", {{0.1, 5}}},
        {"exp(-x)*sin(x)", {{-2, 5}}},
        {"ln(abs(x))", {{-4, -0.2}, {0.2, 4}}},
        {"x^2*exp(x)", {{-3, 3}}},
        {"10^x", {{-2, 2}}},
        {"log(x^2+x+1)", {{-3, 3}}},
        // Trigonometry.
        {"sin(x)^2", {{-4, 4}}},
        {"cos(3x+1)", {{-4, 4}}},
        {"tan(2x)", {{-0.7, 0.7}, {0.87, 2.2}}},
        {"asin(x/2)", {{-1.9, 1.9}}},
        {"atan(x^2)", {{-4, 4}}},
        {"sin(x)*cos(x)", {{-4, 4}}},
        {"x*cos(x)", {{-4, 4}}},
        {"sin(1/x)", {{-3, -0.3}, {0.3, 3}}},
        {"cos(x)^3", {{-4, 4}}},
        {"acos(x)", {{-0.95, 0.95}}},
        {"atan(1/x)", {{-4, -0.2}, {0.2, 4}}},
        {"sin(sqrt(x))", {{0.1, 6}}},
        {"tan(x)-x", {{-1.4, 1.4}}},
        // Hyperbolic, bars and variable exponents.
        {"cosh(x)-sinh(x)", {{-3, 3}}},
        {"tanh(2x)", {{-3, 3}}},
        {"abs(x-1)*x", {{-3, 4}}, {1}},
        {"x^x", {{0.1, 3}}},
        {"2^(3x)", {{-2, 2}}},
        {"(x^2+1)^x", {{-2, 2}}},
        {"abs(x^2-4)", {{-4, 4}}, {-2, 2}},
        {"sinh(x)/x", {{-3, -0.2}, {0.2, 3}}},
        {"sqrt(abs(x))", {{-4, -0.1}, {0.1, 4}}},
        {"floor(x)+x", {{-3, 3}}, {-3, -2, -1, 0, 1, 2, 3}},
    };
    return functions;
}

// Picks a point uniformly over the joined length of the pieces, so longer pieces get more points.
// For -3 to 1.8 and 2.2 to 6 the total is 8.6; a draw of 5.8 passes the first piece's 4.8 and
// lands 1.0 into the second, at 3.2. The domain must hold at least one piece.
double sample(const std::vector<Interval>& domain, std::mt19937_64& random) {
    double total = 0;
    for (const Interval& piece : domain) total += piece.high - piece.low;
    double at = std::uniform_real_distribution<double>(0, total)(random);
    for (const Interval& piece : domain) {
        if (at <= piece.high - piece.low) return piece.low + at;
        at -= piece.high - piece.low;
    }
    // Reached only if rounding in the subtractions leaves a remainder just beyond the last piece.
    return domain.back().high;
}

// Tells whether a central difference at x would be meaningless. The 1e-3 margin is far wider than
// h, which stays at or below 6e-5 for these domains, so a difference never straddles a listed
// corner.
bool near_trouble(const Expr& f, const SchoolFunction& function, double x, double h) {
    for (const double corner : function.corners)
        if (std::fabs(x - corner) < 1e-3) return true;
    // x - h and x + h are the points the difference itself reads; the two wider probes catch the
    // edge of the domain a little earlier.
    for (const double at : {x, x - h, x + h, x - 1e-3, x + 1e-3})
        if (!std::isfinite(ExprParser::eval(f, at))) return true;
    return false;
}

TEST(ExprHeldOut, DerivativesOfSchoolFunctionsMatchCentralDifferences) {
    // Guards against rows being lost; adding or removing a function means changing this number.
    ASSERT_EQ(corpus().size(), 60u);
    // One generator with a fixed seed serves all functions in turn, so a row inserted in the
    // middle shifts the sample points of the rows after it.
    std::mt19937_64 random(20260901);
    for (const SchoolFunction& function : corpus()) {
        SCOPED_TRACE(function.formula);
        const Expr f = parsed(function.formula);
        ASSERT_NE(f, nullptr);
        const Expr raw = ExprParser::differentiate(f);
        // Both forms are checked against the same difference: if only this one fails, the error
        // lies in simplification and not in the derivative rules.
        const Expr shown = ExprParser::simplify(ExprParser::simplify(raw));
        int checked = 0;
        for (int i = 0; i < 50; ++i) {
            const double x = sample(function.domain, random);
            // The step grows with x so that it is not lost in rounding at larger values, and stays
            // at 1e-5 when x is within 1 of zero.
            const double h = 1e-5 * std::max(1.0, std::fabs(x));
            if (near_trouble(f, function, x, h)) continue;
            ++checked;
            // The symmetric form cancels the first-order error. For x^3 at 2 with h = 2e-5 it
            // gives 12 + h^2, off by only 4e-10.
            const double central = (ExprParser::eval(f, x + h) - ExprParser::eval(f, x - h)) / (2 * h);
            for (const Expr& derivative : {raw, shown}) {
                const double exact = ExprParser::eval(derivative, x);
                // The bound is absolute near zero and relative for large slopes: 1e-6 at slope 0,
                // 1e-4 at slope 99. A NaN derivative fails too, since comparisons with NaN are
                // false.
                EXPECT_LE(std::fabs(exact - central), 1e-6 * (1 + std::fabs(exact)))
                    << "x = " << x << ", f' = " << expr_text(derivative).toStdString();
            }
        }
        EXPECT_GE(checked, 40);  // the corners and holes skip only a few points
    }
}

// Random trees of every kind, operator and function, with numbers that sit clear of the
// simplifier's tolerance except where they are exactly 0, 1 or -1.
class TreeMaker {
public:
    explicit TreeMaker(std::uint64_t seed) : random(seed) {}

    // Builds a tree at most depth levels high. At depth 1 or less only kinds 0 and 1, the leaves,
    // can be drawn, which ends the recursion.
    Expr make(int depth) {
        const int kind = depth <= 1 ? pick(2) : pick(5);
        switch (kind) {
        case 0: return ExprNode::num(NUMBERS[size_t(pick(int(std::size(NUMBERS))))]);
        case 1: return ExprNode::var();
        case 2: return ExprNode::neg(make(depth - 1));
        case 3: {
            const int op = pick(5);
            ++ops[size_t(op)];
            // The cast relies on the binary operators having the values 0 to 4. The language does
            // not fix which operand is built first, so the same seed may give different trees on
            // another compiler.
            return ExprNode::bin(ExprNode::Op(op), make(depth - 1), make(depth - 1));
        }
        default: {
            const int function = pick(ExprNode::FUNC_COUNT);
            ++functions[size_t(function)];
            return ExprNode::call(ExprNode::Func(function), make(depth - 1));
        }
        }
    }

    // The distribution includes both ends, hence count - 1; count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    double point() { return std::uniform_real_distribution<double>(-4, 4)(random); }

    // Tallies of what was drawn, public so that the test can confirm at the end that each operator
    // and function occurred.
    std::array<int, 5> ops{};
    std::array<int, ExprNode::FUNC_COUNT> functions{};

private:
    static constexpr double NUMBERS[] = {0, 1, -1, 2, 3, -2, 0.5, 1.5, 10, std::numbers::pi, 0.25};
    std::mt19937_64 random;
};

// Whether every part of the tree without x is worth exactly 0, 1 or -1 or stands clear of them:
// within 0.00001 of 1 or -1, or of 0 in a power, the identities drop a number by design.
bool clear_of_tolerance(const Expr& node, bool& has_var) {
    // has_var is a result for the caller, set afresh for each node, which must not be null.
    has_var = node->t == ExprNode::Kind::Var;
    bool clear = true;
    for (const Expr& child : {node->a, node->b}) {
        bool child_has_var = false;
        // The recursive call stands left of && so that it runs even when clear is already false;
        // otherwise child_has_var would not be filled in.
        if (child) clear = clear_of_tolerance(child, child_has_var) && clear;
        has_var = has_var || child_has_var;
    }
    if (has_var) return clear;
    // Without x in the subtree any argument gives the same value, so 0 will do.
    const double v = ExprParser::eval(node, 0);
    for (const double exact : {0.0, 1.0, -1.0})
        if (v != exact && std::fabs(v - exact) < 1e-4) return false;
    return clear;
}

TEST(ExprHeldOut, SimplifyKeepsTheValueOfRandomTrees) {
    TreeMaker maker(73);
    int compared = 0;
    for (int tree_index = 0; tree_index < 4000; ++tree_index) {
        const Expr tree = maker.make(1 + maker.pick(6));
        bool has_var = false;
        if (!clear_of_tolerance(tree, has_var)) continue;
        const Expr once = ExprParser::simplify(tree);
        const Expr twice = ExprParser::simplify(once);
        for (int i = 0; i < 8; ++i) {
            // The first three points are -0.5, 0 and 0.5, so zero is tried on each tree; the other
            // five are random.
            const double x = i < 3 ? double(i - 1) * 0.5 : maker.point();
            const double value = ExprParser::eval(tree, x);
            // Simplifying may give a value where the original had none, as 0*ln(x) becomes 0 for
            // negative x, so only finite originals are compared.
            if (!std::isfinite(value)) continue;
            ++compared;
            for (const Expr& simplified : {once, twice}) {
                const double kept = ExprParser::eval(simplified, x);
                ASSERT_LE(std::fabs(kept - value), 1e-9 * (1 + std::fabs(value)))
                    << expr_text(tree).toStdString() << " at " << x << " became "
                    << expr_text(simplified).toStdString() << " = " << kept;
            }
        }
    }
    // Shows that the skips above left enough points, out of at most 32000, for the comparison to
    // mean something.
    EXPECT_GT(compared, 10000);
    // The tallies are taken while trees are built, so they include trees skipped later.
    for (const int count : maker.ops) EXPECT_GT(count, 0);
    for (const int count : maker.functions) EXPECT_GT(count, 0);
}

}  // namespace
