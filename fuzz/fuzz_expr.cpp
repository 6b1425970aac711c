// Any bytes as a typed or pasted formula: the clean-up, the reader, evaluation, the derivative and
// simplification must end quickly without a fault. What the clean-up gives has balanced brackets
// (an operator may still end it when a dropped ")" stood after it: x+) is x+); a parse gives a tree within the depth bound or one message, never
// both; a second parse of the text gives a distinct tree of the same shape.
#include "graph/ExprParser.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool same(const Expr& a, const Expr& b) {
    if (!a || !b) return !a && !b;
    if (a->t != b->t || a->op != b->op || a->n != b->n) return false;
    if (a->is_num() && !(a->v == b->v || (a->v != a->v && b->v != b->v))) return false;
    return same(a->a, b->a) && same(a->b, b->b);
}

void check_cleaned(const QString& cleaned) {
    int open = 0;
    for (const QChar c : cleaned) {
        if (c == u'(') ++open;
        if (c == u')' && --open < 0) std::abort();
    }
    if (open != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    check_cleaned(ExprParser::autofix(text));
    ExprParser parser;
    const Expr tree = parser.parse(text);
    if (!tree == parser.error().isEmpty()) std::abort();  // a tree or a message, never both
    if (!tree) return 0;
    if (tree->depth > std::uint32_t(ExprParser::MAX_DEPTH)) std::abort();
    ExprParser again;
    const Expr cached = again.parse(text);
    if (cached == tree || !same(cached, tree)) std::abort();
    const Expr derivative = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(tree)));
    for (const double x : {-2.5, 0.0, 0.5, 1.0, 3.0}) {
        (void)ExprParser::eval(tree, x);
        (void)ExprParser::eval(derivative, x);
    }
    if (!same(ExprParser::_clone(derivative), derivative)) std::abort();
    return 0;
}
