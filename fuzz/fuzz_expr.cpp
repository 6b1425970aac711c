// Any bytes as a typed or pasted formula: the clean-up, the reader, evaluation, the derivative,
// simplification, the printers, the derivative's steps, the antiderivative and the domain must end
// quickly without a fault. What the clean-up gives has balanced brackets
// (an operator may still end it when a dropped ")" stood after it: x+) is x+); a parse gives a tree within the depth bound or one message, never
// both; a second parse of the text gives a distinct tree of the same shape.
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>

namespace {

bool same(const Expr& a, const Expr& b) {
    if (!a || !b) return !a && !b;
    if (a->t != b->t || a->op != b->op || a->n != b->n) return false;
    if (a->is_num() && !(a->v == b->v || (a->v != a->v && b->v != b->v))) return false;
    return same(a->a, b->a) && same(a->b, b->b);
}

bool finite_numbers(const Expr& node) {
    if (!node) return true;
    if (node->is_num() && !std::isfinite(node->v)) return false;
    return finite_numbers(node->a) && finite_numbers(node->b);
}

// The plain text reads back, unless it grew past what the reader takes.
void check_reads_back(const Expr& tree) {
    const QString text = ExprParser::expr_to_string(tree);
    if (!finite_numbers(tree) || text.size() > ExprParser::MAX_TEXT) return;
    ExprParser parser;
    if (!parser.parse(text) && parser.error() != QStringLiteral("تعبير طويل جدًا")) std::abort();
}

void check_domain(const Domain& pieces) {
    double last = -GraphAnalysis::DOMAIN_HI * 2;
    for (const DomainPiece& p : pieces) {
        if (!std::isfinite(p.lo) || !std::isfinite(p.hi) || p.lo > p.hi || p.lo < last) std::abort();
        if ((p.lo_inf && !p.lo_open) || (p.hi_inf && !p.hi_open)) std::abort();
        last = p.hi;
    }
    (void)GraphAnalysis::domain_to_latex(pieces);
    (void)GraphAnalysis::forbidden_points_of(pieces);
    (void)GraphAnalysis::clip_to_domain(pieces, -3, 4, false, true);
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

    check_reads_back(tree);
    for (const Expr& t : {tree, derivative}) {
        if (ExprParser::expr_to_display(t).isEmpty() || ExprParser::expr_to_latex(t).isEmpty()) std::abort();
    }
    const QStringList steps = ExprParser::derivative_steps(tree);
    if (steps.isEmpty() || steps.size() > 29) std::abort();
    if (const Expr antiderivative = ExprParser::integrate(tree)) (void)ExprParser::expr_to_latex(antiderivative);
    check_domain(GraphAnalysis::compute_domain(tree));
    for (const double r : GraphAnalysis::find_roots(tree, -10, 10))
        if (!(r >= -10 && r <= 10)) std::abort();
    (void)GraphAnalysis::numeric_integral(tree, -1, 2);
    return 0;
}
