// The rule lines of a derivative, in pre-order: one rule per node, then the node's composite parts
// one level deeper. The walk is bounded in depth and lines, so any tree gives a short list.
#include "graph/ExprParser.h"

#include "graph/ExprBuild.h"

namespace {

using ExprBuild::has_var;

using K = ExprNode::Kind;
using Op = ExprNode::Op;

// Depth counts from 0 and the test is "greater than", so nodes on five levels, 0 to 4, can still
// write.
constexpr int MAX_STEP_DEPTH = 4;
// Tested before a node starts, not per line: at 26 lines a product may still add its rule and two
// part lines, so a list ends at 29 at most.
constexpr int MAX_LINES_BEFORE = 26;

// True when a part deserves its own rule line: a sum, product, power or call holding the variable.
// A bare x or a constant does not, and a minus sign is looked through, so −x is false and −(x²) is
// true.
bool is_composite(const Expr& node) {
    if (!node) return false;
    if (node->t == K::Bin) return has_var(node->a) || has_var(node->b);
    if (node->t == K::Call) return has_var(node->a);
    if (node->t == K::Neg) return is_composite(node->a);
    return false;
}

Expr tidy(const Expr& node) { return ExprParser::simplify(ExprParser::simplify(node)); }
QString tex(const Expr& node) { return u'$' + ExprParser::expr_to_latex(node) + u'$'; }

class Explainer {
public:
    QStringList lines;

    // Appends to lines in visiting order, each level indented two more spaces; null, constant and
    // too deep nodes add nothing. For (x+1)² it writes the power rule, the line for u, then at
    // depth 1 the sum rule, and stops there as x and 1 are not composite.
    void explain(const Expr& node, int depth) {
        if (!node || depth > MAX_STEP_DEPTH || lines.size() > MAX_LINES_BEFORE || !has_var(node)) return;
        const QString indent(2 * depth, u' ');
        auto write = [&](const QString& line) { lines << indent + line; };
        // "   u = $u$ ⇒ u′ = $u′$", and the same for v.
        auto part = [&](const char16_t* name, const Expr& t) {
            const QString n = QString::fromUtf16(name);
            lines << indent + QStringLiteral("   ") + n + QStringLiteral(" = ") + tex(tidy(t)) + QStringLiteral(" ⇒ ") + n +
                         QStringLiteral("′ = ") + tex(tidy(ExprParser::differentiate(t)));
        };
        auto deeper = [&](const Expr& t) {
            if (is_composite(t)) explain(t, depth + 1);
        };
        switch (node->t) {
        case K::Num: return;
        case K::Var:
            if (depth == 0) write(QStringLiteral("(x)′ = 1"));
            return;
        case K::Neg:
            write(QStringLiteral("(−u)′ = −u′"));
            explain(node->a, depth + 1);
            return;
        case K::Call:
            write(QStringLiteral("قاعدة السلسلة: [") + QLatin1String(ExprParser::FUNCS[size_t(node->n)]) + QStringLiteral("(u)]′ = ") +
                  QLatin1String(ExprParser::FUNCS[size_t(node->n)]) + QStringLiteral("′(u)·u′"));
            part(u"u", node->a);
            deeper(node->a);
            return;
        case K::Bin: break;
        }
        const Expr& a = node->a;
        const Expr& b = node->b;
        switch (node->op) {
        case Op::Add:
        case Op::Sub: {
            const QString op = node->op == Op::Add ? QStringLiteral("+") : QStringLiteral("-");
            write(QStringLiteral("(u ") + op + QStringLiteral(" v)′ = u′ ") + op + QStringLiteral(" v′ — نشتقّ كلّ حدّ على حدة"));
            deeper(a);
            deeper(b);
            return;
        }
        case Op::Mul:
            // The node holds the variable, so here exactly one factor is constant and the other is
            // the one to follow.
            if (!has_var(a) || !has_var(b)) {
                write(QStringLiteral("(c·u)′ = c·u′ — المعامل الثابت يبقى"));
                deeper(has_var(a) ? a : b);
                return;
            }
            [[fallthrough]];
        case Op::Div:
            write(node->op == Op::Mul ? QStringLiteral("قاعدة الجداء: (u·v)′ = u′·v + u·v′")
                                      : QStringLiteral("قاعدة القسمة: (u/v)′ = (u′·v − u·v′)/v²"));
            part(u"u", a);
            part(u"v", b);
            deeper(a);
            deeper(b);
            return;
        case Op::Pow:
            // Only a literal number counts here: an exponent held as a quotient of two numbers
            // goes to the general rule, which adds no part lines and descends no further.
            if (b && b->is_num()) {
                write(QStringLiteral("قاعدة القوة: (uⁿ)′ = n·uⁿ⁻¹·u′ ، هنا n = ") + ExprParser::_num_disp(b->v));
                part(u"u", a);
                deeper(a);
            } else if (a && a->is_num()) {
                write(QStringLiteral("دالة أُسّية: (aᵘ)′ = aᵘ·ln(a)·u′"));
                deeper(b);
            } else {
                write(QStringLiteral("قاعدة عامّة: (uᵛ)′ = uᵛ·(v′·ln u + v·u′/u)"));
            }
            return;
        }
    }
};

}  // namespace

QStringList ExprParser::derivative_steps(const Expr& node) {
    Explainer explainer;
    explainer.explain(node, 0);
    // Empty only for a null or constant formula, as a bare x writes its line at depth 0.
    if (explainer.lines.isEmpty()) return {QStringLiteral("المشتقة مباشرة من الجدول الأساسي.")};
    return explainer.lines;
}
