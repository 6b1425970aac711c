// One bottom-up pass of constant folding and identities, so that derivatives read well. It does
// not collect like terms, reorder, expand or factor; a second pass tidies what the first made.
#include "graph/ExprParser.h"

#include <cmath>
#include <limits>

namespace {

using Op = ExprNode::Op;

// Approximately equal: the difference below 0.00001, or 0.00001 times the first if larger.
bool approx(double value, double target) {
    return std::fabs(value - target) < std::max(1e-5, 1e-5 * std::fabs(value));
}
bool is_number(const Expr& node, double target) { return node->is_num() && approx(node->v, target); }
// Zero is tested exactly: a coefficient of 0.000001 is a coefficient, and every zero the
// differentiator makes is exact.
bool is_zero(const Expr& node) { return node->is_num() && node->v == 0.0; }

Expr neg_of(const Expr& node) {
    return node->is_num() ? ExprNode::num(-node->v) : ExprNode::neg(node);
}

// Both operands numbers: the value, except where it is undefined (a zero divisor, a root of a
// negative), which stays a node and evaluates to its infinity or NaN.
Expr fold(Op op, double a, double b) {
    switch (op) {
    case Op::Add: return ExprNode::num(a + b);
    case Op::Sub: return ExprNode::num(a - b);
    case Op::Mul: return ExprNode::num(a * b);
    case Op::Div: return b == 0.0 ? nullptr : ExprNode::num(a / b);
    case Op::Pow: return (a < 0.0 && b != std::floor(b)) ? nullptr : ExprNode::num(std::pow(a, b));
    }
    return nullptr;
}

Expr simplify_bin(Op op, const Expr& a, const Expr& b);

// c·(d·u), c·(u·d), (d·u)·c and (u·d)·c are (c·d)·u, the product's left factor looked at first.
Expr pull_num(const Expr& number, const Expr& product) {
    if (!product->is_bin(Op::Mul) || !product->a || !product->b) return nullptr;
    if (product->a->is_num()) return simplify_bin(Op::Mul, ExprNode::num(number->v * product->a->v), product->b);
    if (product->b->is_num()) return simplify_bin(Op::Mul, ExprNode::num(number->v * product->b->v), product->a);
    return nullptr;
}

Expr simplify_bin(Op op, const Expr& a, const Expr& b) {
    if (a->is_num() && b->is_num())
        if (Expr folded = fold(op, a->v, b->v)) return folded;
    switch (op) {
    case Op::Add:
        if (is_zero(a)) return b;
        if (is_zero(b)) return a;
        break;
    case Op::Sub:
        if (is_zero(b)) return a;
        if (is_zero(a)) return neg_of(b);
        break;
    case Op::Mul:
        if (is_zero(a) || is_zero(b)) return ExprNode::num(0);
        if (is_number(a, 1)) return b;
        if (is_number(b, 1)) return a;
        if (is_number(a, -1)) return neg_of(b);
        if (is_number(b, -1)) return neg_of(a);
        if (a->is_num())
            if (Expr pulled = pull_num(a, b)) return pulled;
        if (b->is_num())
            if (Expr pulled = pull_num(b, a)) return pulled;
        break;
    case Op::Div:
        // 0/0 stays undefined.
        if (is_zero(a) && !is_zero(b)) return ExprNode::num(0);
        if (is_number(b, 1)) return a;
        break;
    case Op::Pow:
        if (is_number(b, 0)) return ExprNode::num(1);
        if (is_number(b, 1)) return a;
        if (is_number(a, 1)) return ExprNode::num(1);
        break;
    }
    return ExprNode::bin(op, a, b);
}

Expr simplified(const Expr& node) {
    using K = ExprNode::Kind;
    switch (node->t) {
    case K::Num:
    case K::Var: return node;
    case K::Neg: {
        if (!node->a) return node;
        Expr a = simplified(node->a);
        if (a->is_num()) return ExprNode::num(-a->v);
        if (a->t == K::Neg && a->a) return a->a;  // -(-u) is u
        return ExprNode::neg(std::move(a));
    }
    case K::Call:
        // Calls are kept, even of constants: ln(10) stays ln(10).
        if (!node->a) return node;
        return ExprNode::call(node->n, simplified(node->a));
    case K::Bin:
        if (!node->a || !node->b) return node;
        return simplify_bin(node->op, simplified(node->a), simplified(node->b));
    }
    return node;
}

}  // namespace

Expr ExprParser::simplify(const Expr& node) { return node ? simplified(node) : ExprNode::num(0); }
