// The sign and variation table alone on a page, for a function typed on the command line, with the
// columns its roots, poles and critical points on [-10, 10] give. Used by the snapshot tool and the
// table's tests.
#pragma once
#include "ToolPage.h"
#include "engine/Screen.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/SignVarTableCanvas.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace SignTableShot {

// The ends, then the roots of f, its poles and the roots of f′ strictly inside, one break per place.
inline std::vector<StudyBreak> breaks_of(const Expr& f, const Expr& fp, double a, double b) {
    std::vector<StudyBreak> out{{a}, {b}};
    auto add = [&](double x, bool StudyBreak::*flag) {
        if (!(x > a + 1e-3 && x < b - 1e-3)) return;
        for (StudyBreak& e : out)
            if (std::fabs(e.x - x) < 0.03) {
                e.*flag = true;
                return;
            }
        StudyBreak e{x};
        e.*flag = true;
        out.push_back(e);
    };
    for (const double x : GraphAnalysis::find_roots(f, a, b)) add(x, &StudyBreak::root);
    for (const double x : GraphAnalysis::find_poles(f, a, b)) add(x, &StudyBreak::pole);
    // A constant f′ has no critical points to list, even when it is 0.
    if (GraphAnalysis::node_has_var(fp))
        for (const double x : GraphAnalysis::find_roots(fp, a, b)) add(x, &StudyBreak::crit);
    std::sort(out.begin(), out.end(), [](const StudyBreak& l, const StudyBreak& r) { return l.x < r.x; });
    return out;
}

// Fills the table for the typed function; false when it does not parse.
inline bool show(SignVarTableCanvas* table, const QString& text, double a = -10, double b = 10) {
    ExprParser parser;
    const Expr f = parser.parse(text);
    if (!f) return false;
    const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
    table->set_data(f, fp, breaks_of(f, fp, a, b));
    return true;
}

// A page holding one table at the top, as the study shows it full width.
class TablePage : public Screen {
public:
    explicit TablePage(QString text) : _text(std::move(text)) {
        dress_tool_page(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        table = new SignVarTableCanvas;
        column->addWidget(table);
        column->addStretch(1);
    }
    SignVarTableCanvas* table = nullptr;
    bool shown() { return SignTableShot::show(table, _text); }

private:
    QString _text;
};

}  // namespace SignTableShot
