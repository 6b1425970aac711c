#pragma once
#include "graph/ExprNode.h"

// Short builders for the algorithms that make trees (derivative, antiderivative), and the
// variable test they share.
namespace ExprBuild {

using Op = ExprNode::Op;
using F = ExprNode::Func;

inline Expr num(double v) { return ExprNode::num(v); }
inline Expr add(Expr a, Expr b) { return ExprNode::bin(Op::Add, std::move(a), std::move(b)); }
inline Expr sub(Expr a, Expr b) { return ExprNode::bin(Op::Sub, std::move(a), std::move(b)); }
inline Expr mul(Expr a, Expr b) { return ExprNode::bin(Op::Mul, std::move(a), std::move(b)); }
inline Expr div(Expr a, Expr b) { return ExprNode::bin(Op::Div, std::move(a), std::move(b)); }
inline Expr pow(Expr a, Expr b) { return ExprNode::bin(Op::Pow, std::move(a), std::move(b)); }
inline Expr fn(F function, Expr u) { return ExprNode::call(function, std::move(u)); }

// Whether x occurs in the tree.
inline bool has_var(const Expr& node) {
    if (!node) return false;
    return node->t == ExprNode::Kind::Var || has_var(node->a) || has_var(node->b);
}

}  // namespace ExprBuild
