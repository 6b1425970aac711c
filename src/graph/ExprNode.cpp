/*
 * Builds formula-tree nodes: a factory sets the fields its kind uses and leaves the rest at their
 * defaults. Depth is worked out here, from the children's stored depths, so a height check never
 * walks the tree.
 */
#include "graph/ExprNode.h"

#include <algorithm>

namespace {
std::uint32_t depth_of(const Expr& node) { return node ? node->depth : 0; }
}

Expr ExprNode::num(double value) {
    auto node = std::make_shared<ExprNode>();
    node->v = value;
    return node;
}

Expr ExprNode::var() {
    auto node = std::make_shared<ExprNode>();
    node->t = Kind::Var;
    return node;
}

Expr ExprNode::neg(Expr operand) {
    auto node = std::make_shared<ExprNode>();
    node->t = Kind::Neg;
    node->depth = depth_of(operand) + 1;
    node->a = std::move(operand);
    return node;
}

Expr ExprNode::bin(Op op, Expr left, Expr right) {
    auto node = std::make_shared<ExprNode>();
    node->t = Kind::Bin;
    node->op = op;
    // Read both depths before the moves, which leave left and right null and would count 0. Depths
    // 1 and 2 give 3.
    node->depth = std::max(depth_of(left), depth_of(right)) + 1;
    node->a = std::move(left);
    node->b = std::move(right);
    return node;
}

Expr ExprNode::call(Func function, Expr argument) {
    auto node = std::make_shared<ExprNode>();
    node->t = Kind::Call;
    node->n = function;
    node->depth = depth_of(argument) + 1;
    node->a = std::move(argument);
    return node;
}

Expr ExprNode::copy_of(const ExprNode& node) { return std::make_shared<ExprNode>(node); }
