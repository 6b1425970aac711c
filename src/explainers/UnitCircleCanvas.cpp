/*
 * Draws a unit circle with the point M at a given angle, its two projections and the arc of the
 * angle, and turns presses and drags into whole degrees. Angles run counter-clockwise while screen
 * y grows downward, so marker, angle_at and paintEvent negate the sine or y. Input does not move M
 * by itself: event hands positions to pick, pick emits angle_picked, and M moves once set_degrees
 * is called. Drawing waits for the font stored at the first show.
 */
#include "explainers/UnitCircleCanvas.h"

#include "explainers/FigurePanel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double RAD = std::numbers::pi / 180;

QPen pen(const QColor& colour, double width) { return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin); }

}  // namespace

UnitCircleCanvas::UnitCircleCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UnitCircleCanvas"));
    // Numbers and "-1" read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
}

void UnitCircleCanvas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (_entered) return;
    _entered = true;
    _font = QGuiApplication::font();
    // A display-only circle lets every touch through to what lies below (the lab's scroll view).
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    // Both attributes are set at the first show only, so interactive must have its value by then,
    // although event tests it on each call.
    setAttribute(Qt::WA_AcceptTouchEvents, interactive);
    update();
}

void UnitCircleCanvas::set_degrees(double value) {
    // std::clamp would let NaN through. A value of 360 is kept, not wrapped to 0, so a full turn
    // draws a full arc.
    if (std::isnan(value)) return;
    _degrees = std::clamp(value, 0.0, 360.0);
    update();
}

QPointF UnitCircleCanvas::circle_center() const { return QPointF(width() / 2.0, height() / 2.0); }

// The 34 leaves room for the axis ends and numbers: 300 by 200 gives 100 - 34 = 66. The floor of
// 18 keeps the radius positive in a tiny widget.
double UnitCircleCanvas::circle_radius() const { return std::max(18.0, std::min(width(), height()) / 2.0 - 34); }

QPointF UnitCircleCanvas::marker() const {
    const double theta = _degrees * RAD, r = circle_radius();
    return circle_center() + QPointF(std::cos(theta), -std::sin(theta)) * r;
}

double UnitCircleCanvas::angle_at(QPointF p) const {
    const QPointF v = p - circle_center();
    if (std::hypot(v.x(), v.y()) < CENTRE_DEAD_ZONE) return _degrees;
    double a = std::atan2(-v.y(), v.x()) / RAD;
    // atan2 gives -180 to 180, so -90 becomes 270. A minute negative angle plus 360 can round to
    // 360 itself, which the next line brings back to 0.
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    return a + 0.0;  // never -0
}

// Rounding follows the wrap, so 359.6 is emitted as 360 and both 0 and 360 can occur.
void UnitCircleCanvas::pick(QPointF at) { emit angle_picked(std::round(angle_at(at)) + 0.0); }

bool UnitCircleCanvas::event(QEvent* e) {
    if (!interactive) return QWidget::event(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click, so a drag begun with it needs
    // this case.
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return QWidget::event(e);
        _dragging = true;
        pick(m->position());
        e->accept();
        return true;
    }
    case QEvent::MouseMove:
        if (!_dragging) return QWidget::event(e);
        pick(static_cast<QMouseEvent*>(e)->position());
        e->accept();
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return QWidget::event(e);
        _dragging = false;
        e->accept();
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* t = static_cast<QTouchEvent*>(e);
        e->accept();
        if (e->type() == QEvent::TouchCancel || t->points().isEmpty()) {
            _dragging = false;
            return true;
        }
        // The first finger picks; from the global position, which a point sent straight here carries.
        const QEventPoint& p = t->points().first();
        // Lifting the finger ends the drag without a pick, so the last angle emitted stands.
        if (p.state() == QEventPoint::Released) {
            _dragging = false;
        } else if (p.state() == QEventPoint::Pressed || (_dragging && p.state() == QEventPoint::Updated)) {
            _dragging = true;
            pick(mapFromGlobal(p.globalPosition()));
        }
        return true;
    }
    default: return QWidget::event(e);
    }
}

void UnitCircleCanvas::paintEvent(QPaintEvent*) {
    if (!_font) return;
    QPainter p(this);
    paint_figure_panel(p, rect(), BACKGROUND, 14);

    const QPointF o = circle_center();
    const double r = circle_radius(), theta = _degrees * RAD, c = std::cos(theta), s = std::sin(theta);
    const QPointF m = marker(), foot(m.x(), o.y());

    p.setPen(pen(INK, 1.5));
    p.drawLine(o - QPointF(r + 14, 0), o + QPointF(r + 14, 0));
    p.drawLine(o - QPointF(0, r + 14), o + QPointF(0, r + 14));

    QPolygonF circle;
    for (int k = 0; k <= 160; ++k) {
        const double a = 2 * std::numbers::pi * k / 160;
        circle << o + QPointF(std::cos(a), -std::sin(a)) * r;
    }
    p.setPen(pen(INK, 2));
    p.drawPolyline(circle);

    if (theta > 0.001) {
        const double arc_r = 0.24 * r;
        const int segments = std::max(12, int(_degrees / 3));
        QPolygonF arc;
        for (int k = 0; k <= segments; ++k) {
            const double a = theta * k / segments;
            arc << o + QPointF(std::cos(a), -std::sin(a)) * arc_r;
        }
        p.setPen(pen(GOLD, 2));
        p.drawPolyline(arc);
        // The arrow head points along the arc, counter-clockwise.
        const QPointF q = o + QPointF(c, -s) * arc_r, d(-s, -c), n(-d.y(), d.x());
        // d is the unit direction of travel at the arc's end and n is perpendicular to it: each
        // barb goes 8 back and 4 aside.
        p.drawLine(q, q - 8 * d + 4 * n);
        p.drawLine(q, q - 8 * d - 4 * n);
    }

    p.setPen(pen(GREEN, 2));
    p.drawLine(o, m);
    p.setPen(pen(BLUE, 4));
    p.drawLine(o, foot);
    p.setPen(pen(PURPLE, 4));
    p.drawLine(foot, m);

    p.setPen(Qt::NoPen);
    p.setBrush(GREEN);
    p.drawEllipse(m, 6, 6);

    QFont font = *_font;
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(INK);
    p.drawText(o + QPointF(r + 5, 21), QStringLiteral("1"));
    p.drawText(o + QPointF(-r - 17, 21), QStringLiteral("-1"));
    p.drawText(o + QPointF(8, -r - 8), QStringLiteral("1"));
    p.drawText(o + QPointF(8, r + 20), QStringLiteral("-1"));
    // In the third quadrant M's projections cross the lower left of O, so "0" moves up right.
    p.drawText(o + (c < 0 && s < 0 ? QPointF(8, -8) : QPointF(-17, 21)), QStringLiteral("0"));
    QPointF offset(c < 0 ? -24 : 10, s >= 0 ? -8 : 20);
    // Near an axis M would crowd the numbers. At 360 degrees the sine comes out minutely negative,
    // so y would be 20, right by the "1"; the second case lifts it to -10.
    if (std::abs(c) < 0.05) offset = QPointF(-24, 0);
    else if (std::abs(s) < 0.05) offset.setY(-10);
    p.drawText(m + offset, QStringLiteral("M"));
}
