// The sign and variation table alone on a page, for a function typed on the command line, with the
// columns the function study gives it on [-10, 10]. Used by the snapshot tool and the
// table's tests.
#pragma once
#include "ToolPage.h"
#include "engine/Screen.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/SignVarTableCanvas.h"

#include <QVBoxLayout>

namespace SignTableShot {

// The columns the function study gives on [a, b]; outside the domain only the two ends, so the
// page still shows how the table reads an undefined f.
inline std::vector<StudyBreak> breaks_of(const Expr& f, const Expr& fp, double a, double b) {
    const auto plan = GraphCalculatorGame::_study_plan(f, fp, GraphAnalysis::compute_domain(f), a, b, false, false);
    if (plan.empty) return {{a}, {b}};
    return plan.breaks;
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
