/*
 * Turns a formula tree into a prefix string by recursion, and text into a tree, so that a test can
 * compare whole trees as strings and read the difference when they disagree. A null tree, at the
 * root or as an operand, gives "null" instead of being dereferenced.
 */
#pragma once
// Trees written as prefix lists for the tables: (+ (* 2 x) 1), (neg x), (sin x); pi and e by name.
#include "graph/ExprParser.h"

#include <QString>

#include <cmath>
#include <numbers>

inline QString expr_text(const Expr& node) {
    if (!node) return QStringLiteral("null");
    using K = ExprNode::Kind;
    switch (node->t) {
    case K::Num:
        // Exact comparison: a typed 3.14 stays a number.
        if (node->v == std::numbers::pi) return QStringLiteral("pi");
        if (node->v == std::numbers::e) return QStringLiteral("e");
        if (std::isinf(node->v)) return node->v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        // Numbers differing past twelve significant digits read the same.
        return QString::number(node->v, 'g', 12);
    case K::Var: return QStringLiteral("x");
    case K::Neg: return QStringLiteral("(neg %1)").arg(expr_text(node->a));
    case K::Call: return QStringLiteral("(%1 %2)").arg(QLatin1String(ExprParser::FUNCS[size_t(node->n)]), expr_text(node->a));
    case K::Bin: {
        static const char* const ops[] = {"+", "-", "*", "/", "^"};
        return QStringLiteral("(%1 %2 %3)").arg(QLatin1String(ops[int(node->op)]), expr_text(node->a), expr_text(node->b));
    }
    }
    return QStringLiteral("?");
}

inline Expr parsed(const QString& text) {
    ExprParser parser;
    return parser.parse(text);
}
