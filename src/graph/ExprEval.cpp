// The value of a tree at one x: the hot path of plotting and of every numeric scan, so a plain
// walk that allocates nothing; every undefined case is NaN or an infinity.
#include "graph/ExprParser.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A zero divisor gives the infinity of the dividend's sign, and NaN for 0/0.
double divide(double a, double b) {
    if (b == 0.0) return a > 0.0 ? INF : a < 0.0 ? -INF : NaN;
    return a / b;
}

// A negative base has only whole powers: odd roots of negatives are undefined, (-8)^(1/3) too.
double safe_pow(double base, double exponent) {
    if (base < 0.0 && exponent != std::floor(exponent)) return NaN;
    return std::pow(base, exponent);
}

double call(ExprNode::Func function, double u) {
    using F = ExprNode::Func;
    switch (function) {
    case F::Sin: return std::sin(u);
    case F::Cos: return std::cos(u);
    case F::Tan: return std::tan(u);
    case F::Asin: return std::asin(u);  // NaN outside [-1, 1]
    case F::Acos: return std::acos(u);
    case F::Atan: return std::atan(u);
    case F::Sinh: return std::sinh(u);
    case F::Cosh: return std::cosh(u);
    case F::Tanh: return std::tanh(u);
    case F::Exp: return std::exp(u);
    case F::Ln: return u > 0.0 ? std::log(u) : NaN;
    case F::Log: return u > 0.0 ? std::log(u) / std::log(10.0) : NaN;
    case F::Sqrt: return u < 0.0 ? NaN : std::sqrt(u);
    case F::Abs: return std::fabs(u);
    case F::Floor: return std::floor(u);
    case F::Ceil: return std::ceil(u);
    // Undefined stays undefined: sign(ln(x)) has no value at x = -1.
    case F::Sign: return std::isnan(u) ? NaN : u > 0.0 ? 1.0 : u < 0.0 ? -1.0 : 0.0;
    }
    return NaN;
}

}  // namespace

double ExprParser::eval(const ExprNode& node, double x) noexcept {
    using K = ExprNode::Kind;
    switch (node.t) {
    case K::Num: return node.v;
    case K::Var: return x;
    case K::Neg: return node.a ? -eval(*node.a, x) : NaN;
    case K::Call: return node.a ? call(node.n, eval(*node.a, x)) : NaN;
    case K::Bin: {
        if (!node.a || !node.b) return NaN;
        const double a = eval(*node.a, x);
        const double b = eval(*node.b, x);
        switch (node.op) {
        case ExprNode::Op::Add: return a + b;
        case ExprNode::Op::Sub: return a - b;
        case ExprNode::Op::Mul: return a * b;
        case ExprNode::Op::Div: return divide(a, b);
        case ExprNode::Op::Pow: return safe_pow(a, b);
        }
        return NaN;
    }
    }
    return NaN;
}

double ExprParser::eval(const Expr& node, double x) noexcept { return node ? eval(*node, x) : NaN; }
