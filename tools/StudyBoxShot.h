// One section of the function study written into a math box on a modal frame of the graph
// calculator, for f as typed: "limits", "asymptotes", "continuity" (on [-10, 10]) or
// "tangent[:X0]" (at 1 by default). Used by the snapshot tool.
#pragma once
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"

#include <QLineEdit>
#include <QString>

namespace StudyBoxShot {

inline bool show(QWidget* root, const QString& section) {
    auto* calc = qobject_cast<GraphCalculatorGame*>(root);
    if (!calc) return false;
    ExprParser parser;
    const Expr f = parser.parse(calc->f_input()->text());
    if (!f) return false;
    const Domain pieces = GraphAnalysis::clip_to_domain(GraphAnalysis::compute_domain(f), -10, 10);
    const std::vector<double> poles = GraphAnalysis::forbidden_points_of(pieces);
    const GraphCalculatorGame::Modal modal = calc->_make_modal(120);
    calc->_modal_header(modal.box, QStringLiteral("دراسة تغيّرات f(x)"), {});
    QWidget* box = calc->_make_math_box(modal.box);
    const QString name = section.section(u':', 0, 0);
    if (name == QLatin1String("limits")) {
        calc->_fill_limits_full(box, f, -10, 10, poles, false, false);
    } else if (name == QLatin1String("asymptotes")) {
        calc->_fill_asymptotes_full(box, f, poles, false, false);
        calc->_recompute_asym_geometry(f, poles);
    } else if (name == QLatin1String("continuity")) {
        calc->_fill_continuity(box, -10, 10, poles, false, false, f);
    } else if (name == QLatin1String("tangent")) {
        bool ok = false;
        const double x0 = section.section(u':', 1, 1).toDouble(&ok);
        calc->_fill_tangent(box, QStringLiteral("f"), ExprParser::simplify(ExprParser::differentiate(f)), f, ok ? x0 : 1.0);
    } else {
        return false;
    }
    return true;
}

}  // namespace StudyBoxShot
