// Antiderivatives by the school's methods: the table, linearity, a linear substitution, the power
// rule, tabular integration by parts and partial fractions. One road per node kind, no search.
// The linear and quadratic tests look at four samples only, so a road may be taken by a tree that
// merely passes them (floor(x) looks linear there); the result is therefore differentiated and
// kept only when it agrees with the integrand.
#include "graph/ExprParser.h"

#include "graph/ExprBuild.h"

#include <cmath>
#include <optional>

namespace {

using namespace ExprBuild;
using K = ExprNode::Kind;

constexpr int MAX_PARTS_DEPTH = 10;

Expr x() { return ExprNode::var(); }
Expr ln_abs(Expr u) { return fn(F::Ln, fn(F::Abs, std::move(u))); }

// Within the simplifier's tolerance.
bool approx(double value, double target) {
    return std::fabs(value - target) < std::max(1e-5, 1e-5 * std::fabs(value));
}


double _cval(const Expr& t) { return ExprParser::eval(t, 0.0); }

struct Linear {
    double k, m;
};
// k·x + m, read from f(0), f(1) and checked at 2 and -1.
std::optional<Linear> _linear_coeffs(const Expr& t) {
    if (!has_var(t)) return std::nullopt;
    const double f0 = ExprParser::eval(t, 0), f1 = ExprParser::eval(t, 1);
    const double f2 = ExprParser::eval(t, 2), fm = ExprParser::eval(t, -1);
    if (!std::isfinite(f0) || !std::isfinite(f1) || !std::isfinite(f2) || !std::isfinite(fm)) return std::nullopt;
    const double k = f1 - f0, m = f0;
    if (std::fabs(2 * k + m - f2) > 0.000001 || std::fabs(-k + m - fm) > 0.000001) return std::nullopt;
    return Linear{k, m};
}

struct Quadratic {
    double a, b, c;
};
// a·x² + b·x + c, read from f(0), f(1), f(-1) and checked at 2.
std::optional<Quadratic> _quad_coeffs(const Expr& t) {
    if (!has_var(t)) return std::nullopt;
    const double f0 = ExprParser::eval(t, 0), f1 = ExprParser::eval(t, 1);
    const double fm = ExprParser::eval(t, -1), f2 = ExprParser::eval(t, 2);
    if (!std::isfinite(f0) || !std::isfinite(f1) || !std::isfinite(f2) || !std::isfinite(fm)) return std::nullopt;
    const double c = f0, b = (f1 - fm) / 2, a = (f1 + fm) / 2 - f0;
    if (std::fabs(4 * a + 2 * b + c - f2) > 0.000001 || std::fabs(a) < 1e-9) return std::nullopt;
    return Quadratic{a, b, c};
}

bool _is_poly(const Expr& t) {
    if (!t) return false;
    switch (t->t) {
    case K::Num:
    case K::Var: return true;
    case K::Neg: return _is_poly(t->a);
    case K::Call: return false;
    case K::Bin:
        switch (t->op) {
        case Op::Add:
        case Op::Sub:
        case Op::Mul: return _is_poly(t->a) && _is_poly(t->b);
        case Op::Div: return _is_poly(t->a) && t->b && !has_var(t->b);
        case Op::Pow: {
            if (!t->b || has_var(t->b)) return false;
            const double n = _cval(t->b);
            return std::isfinite(n) && std::fabs(n - std::round(n)) < 1e-9 && std::round(n) >= 0 && _is_poly(t->a);
        }
        }
    }
    return false;
}

// sin, cos, exp, sinh or cosh of a linear argument: integrable again and again.
bool _is_cyclic_integrable(const Expr& t) {
    if (!t || t->t != K::Call) return false;
    const bool cyclic = t->n == F::Sin || t->n == F::Cos || t->n == F::Exp || t->n == F::Sinh || t->n == F::Cosh;
    return cyclic && _linear_coeffs(t->a).has_value();
}

// G(u) with G' = the function; null where the table has no row.
Expr _antideriv_base(F function, const Expr& u) {
    switch (function) {
    case F::Sin: return ExprNode::neg(fn(F::Cos, u));
    case F::Cos: return fn(F::Sin, u);
    case F::Exp: return fn(F::Exp, u);
    case F::Sinh: return fn(F::Cosh, u);
    case F::Cosh: return fn(F::Sinh, u);
    case F::Tan: return ExprNode::neg(ln_abs(fn(F::Cos, u)));
    case F::Tanh: return fn(F::Ln, fn(F::Cosh, u));
    case F::Ln: return sub(mul(u, fn(F::Ln, u)), u);
    case F::Log: return div(sub(mul(u, fn(F::Ln, u)), u), fn(F::Ln, num(10)));
    case F::Sqrt: return mul(num(0.6666666666666666), pow(u, num(1.5)));
    default: return nullptr;
    }
}

Expr antiderivative(const Expr& node);

// ∫u dv = u·V − ∫V du, repeated until the polynomial u is down to a constant.
Expr _integrate_by_parts(const Expr& u, const Expr& dv, int depth) {
    if (depth > MAX_PARTS_DEPTH) return nullptr;
    Expr V = antiderivative(dv);
    if (!V) return nullptr;
    const Expr du = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(u)));
    if (du->is_num() && approx(du->v, 0)) return mul(u, V);
    Expr rest = _integrate_by_parts(du, V, depth + 1);
    if (!rest) return nullptr;
    return sub(mul(u, V), rest);
}

// c / (a(x - r1)(x - r2)) = P/(x - r1) + Q/(x - r2), for two distinct real roots.
Expr _partial_fractions(double c, const Expr& b) {
    const std::optional<Quadratic> q = _quad_coeffs(b);
    if (!q) return nullptr;
    const double disc = q->b * q->b - 4 * q->a * q->c;
    if (disc <= 1e-9) return nullptr;
    const double r1 = (-q->b + std::sqrt(disc)) / (2 * q->a), r2 = (-q->b - std::sqrt(disc)) / (2 * q->a);
    if (std::fabs(r1 - r2) < 1e-9) return nullptr;
    const double P = c / (q->a * (r1 - r2)), Q = c / (q->a * (r2 - r1));
    return add(mul(num(P), ln_abs(sub(x(), num(r1)))), mul(num(Q), ln_abs(sub(x(), num(r2)))));
}

Expr integrate_product(const Expr& a, const Expr& b) {
    if (!has_var(a)) {
        Expr B = antiderivative(b);
        return B ? mul(a, B) : nullptr;
    }
    if (!has_var(b)) {
        Expr A = antiderivative(a);
        return A ? mul(b, A) : nullptr;
    }
    if (_is_poly(a) && _is_cyclic_integrable(b)) return _integrate_by_parts(a, b, 0);
    if (_is_poly(b) && _is_cyclic_integrable(a)) return _integrate_by_parts(b, a, 0);
    return nullptr;
}

Expr integrate_quotient(const Expr& a, const Expr& b) {
    if (!has_var(b)) {
        Expr A = antiderivative(a);
        return A ? div(A, b) : nullptr;
    }
    if (has_var(a)) return nullptr;
    const double c = _cval(a);
    if (const std::optional<Linear> line = _linear_coeffs(b); line && line->k != 0.0)
        return mul(num(c / line->k), ln_abs(b));  // ∫c/(kx + m) = (c/k)·ln|kx + m|
    return _partial_fractions(c, b);
}

// ∫(kx + m)^n = (kx + m)^(n+1) / (k(n + 1)), and (1/k)·ln|kx + m| for n = -1.
Expr _integrate_pow(const Expr& a, const Expr& b) {
    if (has_var(b)) return nullptr;
    const double n = _cval(b);
    const std::optional<Linear> line = _linear_coeffs(a);
    if (!line || line->k == 0.0) return nullptr;
    if (approx(n, -1)) return mul(num(1 / line->k), ln_abs(a));
    return div(pow(a, num(n + 1)), num(line->k * (n + 1)));
}

// ∫g(kx + m) = G(kx + m) / k.
Expr _integrate_call(F function, const Expr& u) {
    const std::optional<Linear> line = _linear_coeffs(u);
    if (!line || line->k == 0.0) return nullptr;
    Expr G = _antideriv_base(function, u);
    if (!G) return nullptr;
    return approx(line->k, 1) ? G : div(G, num(line->k));
}

Expr antiderivative(const Expr& node) {
    if (!node) return nullptr;
    switch (node->t) {
    case K::Num: return mul(node, x());
    case K::Var: return div(pow(x(), num(2)), num(2));
    case K::Neg: {
        Expr A = antiderivative(node->a);
        return A ? ExprNode::neg(A) : nullptr;
    }
    case K::Call: return node->a ? _integrate_call(node->n, node->a) : nullptr;
    case K::Bin: {
        if (!node->a || !node->b) return nullptr;
        switch (node->op) {
        case Op::Add:
        case Op::Sub: {
            Expr A = antiderivative(node->a);
            if (!A) return nullptr;
            Expr B = antiderivative(node->b);
            if (!B) return nullptr;
            return ExprNode::bin(node->op, A, B);
        }
        case Op::Mul: return integrate_product(node->a, node->b);
        case Op::Div: return integrate_quotient(node->a, node->b);
        case Op::Pow: return _integrate_pow(node->a, node->b);
        }
    }
    }
    return nullptr;
}

// Non-whole points, so floor, ceil and sign cannot pass by landing on their steps.
constexpr double CHECK_POINTS[] = {0.37, -0.37, 0.73, -0.73, 1.41, -1.41, 2.29, -2.29, 3.17, -3.17, 4.63, -4.63};

bool derivative_matches(const Expr& F_, const Expr& f) {
    const Expr dF = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(F_)));
    int compared = 0;
    for (const double p : CHECK_POINTS) {
        const double want = ExprParser::eval(f, p), got = ExprParser::eval(dF, p);
        if (!std::isfinite(want) || !std::isfinite(got)) continue;
        if (std::fabs(got - want) > 1e-7 * std::max(1.0, std::fabs(want))) return false;
        ++compared;
    }
    return compared >= 3;
}

}  // namespace

Expr ExprParser::integrate(const Expr& node) {
    Expr F_ = antiderivative(node);
    if (!F_ || !derivative_matches(F_, node)) return nullptr;
    return F_;
}
