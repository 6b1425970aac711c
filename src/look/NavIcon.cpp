/*
 * Draws line icons from coordinates with QPainter, so they stay sharp at any size and take any
 * colour. The setters store their values and request a repaint; paintEvent then maps the grid onto
 * the widget and passes the painter to draw_kind, which works purely in grid units. The shape
 * helpers use the painter's current pen and brush, so both must be set before draw_kind runs.
 */
#include "look/NavIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <vector>

namespace {
constexpr double GRID = 28.0;

using Points = std::vector<QPointF>;

void closed(QPainter& p, const Points& points) { p.drawPolygon(points.data(), int(points.size())); }

// An open stroke ends in round dots of radius 1 at both ends.
void open(QPainter& p, const Points& points) {
    p.drawPolyline(points.data(), int(points.size()));
    const QColor colour = p.pen().color();
    p.save();
    // With the 2-unit pen still on, each dot would grow to radius 2. The restore hands the next
    // shape its pen and empty brush back.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(points.front(), 1.0, 1.0);
    p.drawEllipse(points.back(), 1.0, 1.0);
    p.restore();
}

void circle(QPainter& p, QPointF centre, double radius, int segments) {
    Points ring;
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * M_PI * i / segments;
        ring.emplace_back(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
    closed(p, ring);
}

void draw_kind(QPainter& p, const QString& kind) {
    if (kind == QLatin1String("book")) {
        closed(p, {{14, 6}, {10, 4}, {2, 3}, {2, 23}, {10, 24}, {14, 26}, {18, 24}, {26, 23}, {26, 3}, {18, 4}});
        open(p, {{14, 6}, {14, 25}});
        open(p, {{6, 10}, {10, 11}});
        open(p, {{18, 11}, {22, 10}});
    } else if (kind == QLatin1String("pencil")) {
        closed(p, {{3, 25}, {5, 18}, {19, 4}, {24, 9}, {10, 23}});
        open(p, {{16, 7}, {21, 12}});
        open(p, {{5, 18}, {10, 23}});
    } else if (kind == QLatin1String("person")) {
        circle(p, {14, 8}, 4.5, 40);
        Points shoulders;
        for (int i = 0; i <= 24; ++i) {
            // As y grows downwards, the arc runs from (3, 25) over (14, 17) to (25, 25).
            const double a = M_PI + M_PI * i / 24.0;  // the upper half of the ellipse
            shoulders.emplace_back(14 + 11 * std::cos(a), 25 + 8 * std::sin(a));
        }
        open(p, shoulders);
    } else {
        // An unknown kind also lands here and shows a bare ring.
        circle(p, {14, 14}, 12, 64);
        if (kind == QLatin1String("play")) closed(p, {{11, 8}, {20, 14}, {11, 20}});
    }
}
}  // namespace

NavIcon::NavIcon(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void NavIcon::set_icon(const QString& kind, const QColor& color) {
    _kind = kind;
    _color = color;
    update();
}

void NavIcon::set_color(const QColor& color) {
    _color = color;
    update();
}

void NavIcon::paintEvent(QPaintEvent*) {
    const double unit = std::min(width(), height()) / GRID;
    if (unit <= 0.0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 56 by 28 control has unit 1 and shifts the drawing 14 pixels right; translating before
    // scaling keeps that shift in widget pixels.
    p.translate((width() - GRID * unit) / 2.0, (height() - GRID * unit) / 2.0);
    p.scale(unit, unit);
    QPen pen(_color, 2.0);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    draw_kind(p, _kind);
}
