// The three printers of a tree: plain text the reader reads back, Unicode for labels, and TeX for
// the math label. A child whose level is below what its parent asks for is bracketed.
#include "graph/ExprParser.h"

#include "graph/NumberText.h"

#include <cmath>

namespace {

using K = ExprNode::Kind;
using Op = ExprNode::Op;
using F = ExprNode::Func;

const QString MINUS = QStringLiteral("\u2212");

QString name_of(F function) { return QLatin1String(ExprParser::FUNCS[size_t(function)]); }
QString op_text(Op op) {
    // Indexed by the Op value, so the order must follow the enum.
    static const char* const ops[] = {"+", "-", "*", "/", "^"};
    return QLatin1String(ops[int(op)]);
}
QString bracketed(const QString& text) { return u'(' + text + u')'; }
// Needed because _node_prec ranks every number at 5, negative or not, so the level test alone
// never brackets -2 as the base of a power.
bool negative_number(const Expr& node) { return node && node->is_num() && node->v < 0.0; }
bool number_near(const Expr& node, double target) {
    return node && node->is_num() && std::fabs(node->v - target) < 1e-5;
}
bool whole_number(const Expr& node) {
    return node && node->is_num() && std::isfinite(node->v) && std::fabs(node->v - std::round(node->v)) < 1e-9;
}

QString plain(const Expr& node, int level);

QString plain_unbracketed(const Expr& node) {
    switch (node->t) {
    case K::Num: return ExprParser::_num_str(node->v);
    case K::Var: return QStringLiteral("x");
    // Asking for level 3 brackets sums and products under the sign: -(x + 1), -(2 * x). A power
    // has level 4 and stays bare, as -x^2 already reads back as -(x^2).
    case K::Neg: return u'-' + plain(node->a, 3);
    case K::Call: return name_of(node->n) + bracketed(plain(node->a, 0));
    case K::Bin:
        if (node->op == Op::Pow) {
            // A negative base is bracketed, so (-2)^x does not read back as -(2^x).
            const QString base = plain(node->a, 5);
            // The base asks for 5 and the exponent for 4, which follows the reader's grouping to
            // the right: (x^2)^3 keeps its brackets, while x^(2^3) prints as x^2^3.
            return (negative_number(node->a) ? bracketed(base) : base) + u'^' + plain(node->b, 4);
        }
        {
            const int own = ExprParser::_node_prec(node);
            // The reader groups to the left, so the right side of - and / asks for one level more:
            // x - (2 - x) keeps its brackets, since without them it would read as (x - 2) - x. For
            // + and * regrouping leaves the value the same apart from rounding.
            const int right = own + (node->op == Op::Sub || node->op == Op::Div ? 1 : 0);
            return plain(node->a, own) + u' ' + op_text(node->op) + u' ' + plain(node->b, right);
        }
    }
    return QStringLiteral("0");
}

QString plain(const Expr& node, int level) {
    if (!node) return QStringLiteral("0");
    const QString text = plain_unbracketed(node);
    return ExprParser::_node_prec(node) < level ? bracketed(text) : text;
}

// The product as pupils write it: -u for a factor of -1, a number juxtaposed before the other
// factor (bracketed when that begins with a sign or a digit, so 2(-x) and 2(3^x) stay readable),
// else the two joined by `dot`.
template <class Print>
QString juxtaposed_product(const Expr& a, const Expr& b, const QString& minus, const QString& dot, Print print) {
    // The factor of -1 is dropped and the other printed at level 3, as under a Neg, so -1 times x
    // + 1 shows the sign before (x + 1).
    if (number_near(a, -1)) return minus + print(b, 3);
    if (number_near(b, -1)) return minus + print(a, 3);
    const bool a_num = a && a->is_num(), b_num = b && b->is_num();
    // Exactly one factor is a number, and it goes first whichever side it stood on: x·3 prints as
    // 3x. Two numbers fall through to the dot, since 2 and 3 side by side would read as 23.
    if (a_num != b_num) {
        const QString number = print(a_num ? a : b, 2);
        QString other = print(a_num ? b : a, 2);
        // Both minus signs are tested because display writes the Unicode one and latex the ASCII
        // one. The digit test stops 2·3^x from showing as 23^x.
        if (other.startsWith(u'-') || other.startsWith(MINUS) || (!other.isEmpty() && other.front().isDigit()))
            other = bracketed(other);
        return number + other;
    }
    return print(a, 2) + dot + print(b, 2);
}

QString display(const Expr& node, int level);

QString display_unbracketed(const Expr& node) {
    switch (node->t) {
    case K::Num: return ExprParser::_num_disp(node->v);
    case K::Var: return QStringLiteral("x");
    case K::Neg: return MINUS + display(node->a, 3);
    case K::Call: return name_of(node->n) + bracketed(display(node->a, 0));
    case K::Bin:
        switch (node->op) {
        case Op::Add: return display(node->a, 1) + QStringLiteral(" + ") + display(node->b, 1);
        case Op::Sub: return display(node->a, 1) + u' ' + MINUS + u' ' + display(node->b, 2);
        // The slash groups nothing by itself, so the divisor asks for level 3: 1/(2x) keeps its
        // brackets, where 1/2x would be read as (1/2)·x.
        case Op::Div: return display(node->a, 2) + u'/' + display(node->b, 3);
        case Op::Mul: return juxtaposed_product(node->a, node->b, MINUS, QStringLiteral("·"), display);
        case Op::Pow: {
            const QString base = display(node->a, 5);
            const QString shown = negative_number(node->a) ? bracketed(base) : base;
            // Only a whole number can be written in superscript digits: x to the 2 becomes x², to
            // the -1 becomes x⁻¹. Other exponents, such as 0.5 or x, keep the caret.
            if (whole_number(node->b)) return shown + ExprParser::_sup_int(node->b->v);
            return shown + u'^' + display(node->b, 4);
        }
        }
    }
    return QStringLiteral("0");
}

QString display(const Expr& node, int level) {
    if (!node) return QStringLiteral("0");
    const QString text = display_unbracketed(node);
    return ExprParser::_node_prec(node) < level ? bracketed(text) : text;
}

QString latex(const Expr& node, int level);

QString latex_call(F function, const Expr& u) {
    // Level 0 is enough, as every form below encloses the argument in braces, bars or brackets.
    const QString arg = latex(u, 0);
    switch (function) {
    case F::Sqrt: return QStringLiteral("\\sqrt{") + arg + u'}';
    case F::Abs: return u'|' + arg + u'|';
    case F::Exp: return QStringLiteral("\\mathrm{e}^{") + arg + u'}';
    case F::Asin: return QStringLiteral("\\arcsin") + bracketed(arg);
    case F::Acos: return QStringLiteral("\\arccos") + bracketed(arg);
    case F::Atan: return QStringLiteral("\\arctan") + bracketed(arg);
    // TeX has no commands by these names, unlike those that reach the default case, so they are
    // set as operator names.
    case F::Floor:
    case F::Ceil:
    case F::Sign: return QStringLiteral("\\operatorname{") + name_of(function) + u'}' + bracketed(arg);
    default: return u'\\' + name_of(function) + bracketed(arg);
    }
}

QString latex_pow(const Expr& base, const Expr& exponent) {
    // The power moves onto the name, as in sin²(x). Positive whole exponents only: a -1 in that
    // place is commonly read as the inverse function, so it stays after the argument.
    const bool trig = base && base->t == K::Call && (base->n == F::Sin || base->n == F::Cos || base->n == F::Tan);
    if (trig && whole_number(exponent) && exponent->v > 0.0)
        return u'\\' + name_of(base->n) + QStringLiteral("^{") + NumberText::whole(std::round(exponent->v)) +
               QStringLiteral("}") + bracketed(latex(base->a, 0));
    // exp(u) prints as e^{u}; a second superscript straight after it would replace the first.
    const bool wrap = base && (base->t == K::Bin || base->t == K::Neg || negative_number(base) ||
                               (base->t == K::Call && base->n == F::Exp));
    // A wrapped base is printed at level 0 because bracketed already adds the pair; level 5 would
    // double it for a sum. A fraction needs the wrap too, since latex never brackets one itself.
    // The exponent's braces group it, so it also takes level 0.
    const QString shown = wrap ? bracketed(latex(base, 0)) : latex(base, 5);
    return shown + QStringLiteral("^{") + latex(exponent, 0) + u'}';
}

QString latex(const Expr& node, int level) {
    if (!node) return QStringLiteral("0");
    switch (node->t) {
    case K::Num: return ExprParser::_num_tex(node->v);
    case K::Var: return QStringLiteral("x");
    case K::Call: return latex_call(node->n, node->a);
    case K::Neg: {
        const QString text = u'-' + latex(node->a, 3);
        // Neg has level 3, so only a parent asking for 4 or 5 brackets it.
        return level > 3 ? bracketed(text) : text;
    }
    case K::Bin: {
        QString text;
        switch (node->op) {
        // Returns before the level test: the bar groups both parts, so the fraction needs no
        // brackets in a sum or product and its parts none inside it.
        case Op::Div: return QStringLiteral("\\dfrac{") + latex(node->a, 0) + QStringLiteral("}{") + latex(node->b, 0) + u'}';
        case Op::Pow: return latex_pow(node->a, node->b);
        case Op::Add: text = latex(node->a, 1) + QStringLiteral(" + ") + latex(node->b, 1); break;
        case Op::Sub: text = latex(node->a, 1) + QStringLiteral(" - ") + latex(node->b, 2); break;
        case Op::Mul: text = juxtaposed_product(node->a, node->b, QStringLiteral("-"), QStringLiteral(" \\cdot "), latex); break;
        }
        return ExprParser::_node_prec(node) < level ? bracketed(text) : text;
    }
    }
    return QStringLiteral("0");
}

}  // namespace

int ExprParser::_node_prec(const Expr& node) {
    // A null child prints as a bare 0, so it ranks with the numbers.
    if (!node) return 5;
    if (node->t == K::Neg) return 3;
    if (node->t != K::Bin) return 5;
    switch (node->op) {
    case Op::Add:
    case Op::Sub: return 1;
    case Op::Mul:
    case Op::Div: return 2;
    case Op::Pow: return 4;
    }
    return 5;
}

QString ExprParser::_num_str(double v) {
    // Infinity and NaN have no nearest whole number, so they skip the whole-number test.
    if (!std::isfinite(v)) return QString::number(v);
    return NumberText::whole_or(v, 1e-9, [](double x) { return NumberText::trimmed(x, 4); });
}

// Both label forms start from _num_str, so the same constant shows the same digits in all three
// printers.
QString ExprParser::_num_disp(double v) { return _num_str(v).replace(u'-', MINUS); }

// The braces stop TeX from treating the comma as punctuation and adding a space after it.
QString ExprParser::_num_tex(double v) { return _num_str(v).replace(u'.', QStringLiteral("{,}")); }

QString ExprParser::_sup_int(double n) {
    // Indexed by the digit's value; each of these characters fits one char16_t, which the lookup
    // relies on.
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text = n < 0.0 ? QStringLiteral("⁻") : QString();
    // The sign is already written, so the digits come from the absolute value: -12 gives ⁻ and
    // then ¹².
    for (const QChar c : NumberText::whole(std::fabs(std::round(n))))
        text += c.isDigit() ? QChar(digits[c.unicode() - u'0']) : c;
    return text;
}

// Level 0 is below every node's own, so the outermost expression is never bracketed.
QString ExprParser::expr_to_string(const Expr& node) { return plain(node, 0); }
QString ExprParser::expr_to_display(const Expr& node) { return display(node, 0); }
QString ExprParser::expr_to_latex(const Expr& node) { return latex(node, 0); }
