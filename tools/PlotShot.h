// The plot canvas alone on a page, in the scenes its golden images show, and the function coaster
// played by the snapshot tool. Used by the snapshot tool and the canvas's golden-image test.
#pragma once
#include "ToolPage.h"
#include "engine/FrameClock.h"
#include "engine/Screen.h"
#include "graph/ExprParser.h"
#include "graph/FunctionCoasterGame.h"
#include "graph/GraphCanvas.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>

namespace PlotShot {

inline const QStringList SCENES{"fit-trace", "reciprocal", "integral", "solutions", "asymptotes"};

inline Expr tree(const char* text) {
    ExprParser parser;
    return parser.parse(QString::fromUtf8(text));
}

// Sets a sized canvas up as the scene shows it; false for an unknown scene.
inline bool show(GraphCanvas* canvas, const QString& scene) {
    if (scene == "fit-trace") {
        canvas->set_functions(tree("x^2-4"), nullptr);
        canvas->fit_view();
        // A click at a third of the width switches the trace on, as a pupil's tap does.
        const QPointF at(canvas->width() / 3.0, canvas->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(canvas, &press);
        QCoreApplication::sendEvent(canvas, &release);
    } else if (scene == "reciprocal") {
        canvas->set_functions(tree("1/x"), nullptr);
        canvas->reset_view();
    } else if (scene == "integral") {
        canvas->set_functions(tree("sin(x)"), nullptr);
        canvas->reset_view();
        canvas->zoom(0.5);
        canvas->set_integral_area(1, 3, true);
    } else if (scene == "solutions") {
        canvas->set_functions(tree("x^2-4"), tree("x"));
        canvas->reset_view();
        canvas->set_solutions({-2, 2}, {{-1.5615528128, -1.5615528128}, {2.5615528128, 2.5615528128}}, true);
    } else if (scene == "asymptotes") {
        canvas->set_functions(tree("2+1/(x-1)"), tree("x+1/x"));
        canvas->reset_view();
        canvas->set_asymptotes({1, 0}, {2}, {{1, 0}}, true);
    } else {
        return false;
    }
    return true;
}

// A page holding one canvas, filled to the window.
class PlotPage : public Screen {
public:
    explicit PlotPage(QString scene) : _scene(std::move(scene)) {
        dress_tool_page(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        canvas = new GraphCanvas;
        column->addWidget(canvas);
    }
    GraphCanvas* canvas = nullptr;
    bool shown() { return PlotShot::show(canvas, _scene); }

private:
    QString _scene;
};

// "solve" answers: each steps the pupil's line onto the target and waits out the pause after it.
inline bool play(QWidget* root, const QStringList& answers) {
    auto* game = qobject_cast<FunctionCoasterGame*>(root);
    if (!game) return true;
    for (const QString& answer : answers) {
        if (answer != "solve") return false;
        const auto& p = game->play();
        while (!p._paused && p._sa != p._ta) game->_step_a(p._sa < p._ta ? 1 : -1);
        while (!p._paused && p._sb != p._tb) game->_step_b(p._sb < p._tb ? 1 : -1);
        for (int i = 0; i < 62; ++i) FrameClock::instance().step(), QCoreApplication::processEvents();
    }
    return true;
}

}  // namespace PlotShot
