// The symbolic derivative in x, built unsimplified; simplify tidies it for the pupil.
#include "graph/ExprParser.h"

#include "graph/ExprBuild.h"

namespace {

using namespace ExprBuild;

Expr square(const Expr& u) { return pow(u, num(2)); }

Expr derivative(const Expr& node);

// The power rule chosen by the operands' kinds, not their values.
Expr diff_pow(const Expr& a, const Expr& b) {
    // (a^n)' = n·a^(n-1)·a'
    if (b->is_num()) return mul(mul(b, pow(a, num(b->v - 1.0))), derivative(a));
    // (c^b)' = c^b·ln(c)·b'
    if (a->is_num()) return mul(mul(pow(a, b), fn(F::Ln, a)), derivative(b));
    // An exponent without x has b' = 0, so the b'·ln(a) term is 0: left out, since ln(a) would
    // make the derivative of x^-3 undefined for every negative x.
    if (!has_var(b)) return mul(pow(a, b), mul(b, div(derivative(a), a)));
    // (a^b)' = a^b·(b'·ln(a) + b·(a'/a))
    return mul(pow(a, b), add(mul(derivative(b), fn(F::Ln, a)), mul(b, div(derivative(a), a))));
}

// The derivative of the outer function at u; the chain rule multiplies it by u'.
Expr diff_outer(F function, const Expr& u) {
    switch (function) {
    case F::Sin: return fn(F::Cos, u);
    case F::Cos: return ExprNode::neg(fn(F::Sin, u));
    case F::Tan: return div(num(1), square(fn(F::Cos, u)));
    case F::Asin: return div(num(1), fn(F::Sqrt, sub(num(1), square(u))));
    case F::Acos: return ExprNode::neg(div(num(1), fn(F::Sqrt, sub(num(1), square(u)))));
    case F::Atan: return div(num(1), add(num(1), square(u)));
    case F::Sinh: return fn(F::Cosh, u);
    case F::Cosh: return fn(F::Sinh, u);
    case F::Tanh: return div(num(1), square(fn(F::Cosh, u)));
    case F::Exp: return fn(F::Exp, u);
    case F::Ln: return div(num(1), u);
    case F::Log: return div(num(1), mul(u, fn(F::Ln, num(10))));
    case F::Sqrt: return div(num(1), mul(num(2), fn(F::Sqrt, u)));
    case F::Abs: return fn(F::Sign, u);
    case F::Floor:
    case F::Ceil:
    case F::Sign: return num(0);  // piecewise constant
    }
    return num(0);
}

Expr derivative(const Expr& node) {
    if (!node) return num(0);
    using K = ExprNode::Kind;
    switch (node->t) {
    case K::Num: return num(0);
    case K::Var: return num(1);
    case K::Neg: return node->a ? ExprNode::neg(derivative(node->a)) : num(0);
    case K::Call: return node->a ? mul(diff_outer(node->n, node->a), derivative(node->a)) : num(0);
    case K::Bin: {
        const Expr& a = node->a;
        const Expr& b = node->b;
        if (!a || !b) return num(0);
        switch (node->op) {
        case Op::Add: return add(derivative(a), derivative(b));
        case Op::Sub: return sub(derivative(a), derivative(b));
        case Op::Mul: return add(mul(derivative(a), b), mul(a, derivative(b)));  // (ab)' = a'b + ab'
        case Op::Div: return div(sub(mul(derivative(a), b), mul(a, derivative(b))), square(b));
        case Op::Pow: return diff_pow(a, b);
        }
        return num(0);
    }
    }
    return num(0);
}

}  // namespace

Expr ExprParser::differentiate(const Expr& node) { return derivative(node); }
