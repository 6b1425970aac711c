// The guided labs' drawn figures alone on a page: the unit circle at an angle with its idea text,
// the x^3 - 3x = m discussion at a height m with its result text, or a concept figure at a phase.
// Used by the snapshot tool and the canvases' golden-image test.
#pragma once
#include "ToolPage.h"
#include "engine/Screen.h"
#include "explainers/GraphicalDiscussionModel.h"
#include "explainers/GuidedConceptCanvas.h"
#include "explainers/UnitCircleCanvas.h"
#include "explainers/UnitCircleModel.h"
#include "math/MathTeXLabel.h"

#include <QStringList>
#include <QVBoxLayout>

namespace GuidedCanvasShot {

inline const QString UNIT_CIRCLE = QStringLiteral("unit_circle");
inline const QStringList FIGURES{"derivative", "limits",     "integral",  "sequences", "exp_log",   "scalar_product",
                                 "barycenter", "complex",    "probability", "space_geo", "prob_tree", "graphical_discussion"};

// "unit_circle[:DEGREES]", "graphical_discussion[:M]" or "TOPIC[:PHASE]"; false for anything else.
inline bool parse(const QString& spec, QString* name, double* value) {
    const QStringList parts = spec.split(QLatin1Char(':'));
    if (parts.size() > 2 || (parts[0] != UNIT_CIRCLE && !FIGURES.contains(parts[0]))) return false;
    *name = parts[0];
    *value = parts[0] == UNIT_CIRCLE ? 45 : 1;
    if (parts.size() == 1) return true;
    bool ok = false;
    *value = parts[1].toDouble(&ok);
    return ok;
}

// A page of one canvas with the text the lab shows under it.
class CanvasPage : public Screen {
public:
    CanvasPage(const QString& name, double value) {
        dress_tool_page(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        text = new MathTeXLabel;
        text->font_size = 18;
        if (name == UNIT_CIRCLE) {
            circle = new UnitCircleCanvas;
            circle->set_degrees(value);
            circle->setMinimumHeight(300);
            column->addWidget(circle, 1);
            text->set_source(UnitCircleModel::detail_source(value));
        } else {
            figure = new GuidedConceptCanvas;
            figure->topic = name;
            figure->phase = value;
            figure->set_graph_m(value);
            const bool discussion = name == QLatin1String("graphical_discussion");
            // At their heights in the 3AS lab: 280 for the discussion and the tree, 220 for the others.
            figure->setFixedHeight(discussion || name == QLatin1String("prob_tree") ? 280 : 220);
            column->addWidget(figure);
            if (discussion) text->set_source(GraphicalDiscussionModel::result_source(value));
        }
        column->addWidget(text);
        column->addStretch(name == UNIT_CIRCLE ? 0 : 1);
    }
    UnitCircleCanvas* circle = nullptr;
    GuidedConceptCanvas* figure = nullptr;
    MathTeXLabel* text = nullptr;
};

}  // namespace GuidedCanvasShot
