/*
 * Builds the nodes of a formula tree and prints a tree as one line of text. The factories return
 * shared nodes with unset fields at their defaults, and math_dump walks the tree recursively, with
 * join handling lists of children.
 */
#include "math/label/MathNode.h"

#include <QLocale>

MathNodePtr MathNode::text(QString s, double scale) {
    auto n = std::make_shared<MathNode>();
    n->s = std::move(s);
    n->scale = scale;
    return n;
}

MathNodePtr MathNode::row(std::vector<MathNodePtr> items) {
    auto n = make(MathKind::Row);
    n->items = std::move(items);
    return n;
}

// Child pointers stay null until the caller fills them; the caller must set those its kind needs.
MathNodePtr MathNode::make(MathKind t) {
    auto n = std::make_shared<MathNode>();
    n->t = t;
    return n;
}

namespace {
const char* accent_name(AccentKind k) {
    switch (k) {
        case AccentKind::Vec: return "vec";
        case AccentKind::Bar: return "bar";
        case AccentKind::Hat: return "hat";
        case AccentKind::Tilde: return "tilde";
        case AccentKind::Dot: return "dot";
        case AccentKind::Under: return "under";
    }
    // Reached only by a value outside the enumerators, since the switch has no default.
    return "?";
}

// Recurses through math_dump, so null items are printed as well. The separator goes between items
// only, and an empty list gives an empty string.
QString join(const std::vector<MathNodePtr>& nodes, const char* sep) {
    QString out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i) out += QLatin1String(sep);
        out += math_dump(nodes[i]);
    }
    return out;
}
}  // namespace

QString math_dump(const MathNodePtr& n) {
    if (!n) return QStringLiteral("null");
    switch (n->t) {
        case MathKind::Text: {
            QString out = '"' + n->s + '"';
            // The C locale keeps the decimal point the same on every system: a sum sign at 1.6
            // prints as "∑"*1.6.
            if (n->scale != 1.0) out += '*' + QLocale::c().toString(n->scale);
            return out;
        }
        case MathKind::Row: return '[' + join(n->items, " ") + ']';
        case MathKind::Frac:
            return QLatin1String(n->disp ? "dfrac(" : "frac(") + math_dump(n->num) + ", " + math_dump(n->den) + ')';
        case MathKind::Sqrt:
            return QStringLiteral("sqrt") + (n->index ? '[' + math_dump(n->index) + ']' : QString()) + '(' +
                   math_dump(n->rad) + ')';
        case MathKind::Script: {
            QString out = QStringLiteral("script(") + math_dump(n->base);
            // Superscript comes before subscript whatever the source order, so x_1^2 and x^2_1
            // print alike.
            if (n->sup) out += QStringLiteral(", ^") + math_dump(n->sup);
            if (n->sub) out += QStringLiteral(", _") + math_dump(n->sub);
            return out + ')';
        }
        case MathKind::Accent: return QLatin1String(accent_name(n->accent)) + '(' + math_dump(n->body) + ')';
        case MathKind::Binom: return QStringLiteral("binom(") + math_dump(n->num) + ", " + math_dump(n->den) + ')';
        case MathKind::Grid: {
            QString out = n->s + '{';
            for (size_t r = 0; r < n->cells.size(); ++r) {
                if (r) out += QStringLiteral("; ");
                out += join(n->cells[r], ", ");
            }
            return out + '}';
        }
        case MathKind::Cases: return QStringLiteral("cases:") + n->s + '{' + join(n->items, "; ") + '}';
        case MathKind::Break: return QStringLiteral("break");
    }
    return {};
}
