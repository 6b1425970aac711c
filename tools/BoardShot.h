// The geometry board's canvas alone on a page, in one mode after its reset, optionally with a
// point held by the mouse so the drag bubble shows. Used by the snapshot tool and the canvas's
// golden-image test.
#pragma once
#include "ToolPage.h"
#include "engine/Screen.h"
#include "geometry/GeometryCanvas.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>

namespace BoardShot {

// The modes by the names their metrics give, in Mode order.
inline const QStringList MODES{"thales", "pythagore", "repere", "vecteurs", "trig",   "line",
                               "dot",    "cosinus",   "midseg", "circum",   "complex"};

// Resets a sized, shown canvas to the mode and presses the held point, if any; false for an
// unknown mode or a point the mode does not have.
inline bool show(GeometryCanvas* canvas, const QString& mode, const QString& held = {}) {
    const int value = int(MODES.indexOf(mode));
    if (value < 0) return false;
    canvas->set_mode(value);
    if (held.isEmpty()) return true;
    const auto point = canvas->points().find(held.size() == 1 ? held[0].toLatin1() : 0);
    if (point == canvas->points().end()) return false;
    const QPointF at = canvas->to_screen(QPointF(point->second.x(), point->second.y()));
    QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &press);
    return canvas->held() != 0;
}

// A page holding one canvas, filled to the window, on the page colour of the mode in force.
class BoardPage : public Screen {
public:
    explicit BoardPage(QString mode, QString held = {}) : _mode(std::move(mode)), _held(std::move(held)) {
        dress_tool_page(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        canvas = new GeometryCanvas;
        column->addWidget(canvas);
    }
    GeometryCanvas* canvas = nullptr;
    bool shown() { return BoardShot::show(canvas, _mode, _held); }

private:
    QString _mode, _held;
};

}  // namespace BoardShot
