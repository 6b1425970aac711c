#include "geometry/BoardPainter.h"

#include "geometry/BoardMeasures.h"
#include "geometry/GeometryCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

QPen pen_of(const QColor& colour, double width) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    // A one-pixel line goes through the fast line path instead of being stroked as an outline.
    if (width == 1) pen.setCosmetic(true);
    return pen;
}

QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

}  // namespace

BoardPainter::BoardPainter(QPainter& painter, QSizeF size, double unit, const Colours& colours, const QFont& font)
    : _p(painter), _size(size), _unit(unit), _colours(colours), _font(font) {}

QPointF BoardPainter::screen(QPointF world) const {
    return {_size.width() / 2 + world.x() * _unit, _size.height() / 2 - world.y() * _unit};
}

QFont BoardPainter::font(int px) const {
    QFont f = _font;
    f.setPixelSize(px);
    return f;
}

void BoardPainter::line(QPointF a, QPointF b, const QColor& colour, double width) {
    _p.setPen(pen_of(colour, width));
    _p.drawLine(screen(a), screen(b));
}

void BoardPainter::dashed(QPointF a, QPointF b, const QColor& colour, double width, double dash) {
    QPen pen = pen_of(colour, width);
    // Dash lengths count in pen widths: dash px drawn, dash px left out.
    pen.setDashPattern({dash / width, dash / width});
    _p.setPen(pen);
    _p.drawLine(screen(a), screen(b));
}

void BoardPainter::polyline_screen(const QPointF* points, int count, const QColor& colour, double width) {
    _p.setPen(pen_of(colour, width));
    _p.setBrush(Qt::NoBrush);
    _p.drawPolyline(points, count);
}

void BoardPainter::disc(QPointF at, double radius, const QColor& colour) {
    _p.setPen(Qt::NoPen);
    _p.setBrush(colour);
    _p.drawEllipse(screen(at), radius, radius);
}

void BoardPainter::circle(QPointF centre, double radius, const QColor& colour, double width, int segments) {
    QPointF ring[257];
    segments = std::clamp(segments, 3, 256);
    const QPointF c = screen(centre);
    const double r = radius * _unit;
    for (int i = 0; i <= segments; ++i) {
        const double a = 2 * PI * i / segments;
        ring[i] = c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    polyline_screen(ring, segments + 1, colour, width);
}

void BoardPainter::text_at(QPointF baseline, const QString& text, int px, const QColor& colour) {
    _p.setFont(font(px));
    _p.setPen(colour);
    _p.drawText(baseline, text);
}

void BoardPainter::label(QPointF at, const QString& text, const QColor& colour, int px) {
    text_at(screen(at) + QPointF(10, -10), text, px, colour);
}

double BoardPainter::text_width(const QString& text, int px) const {
    return QFontMetricsF(font(px)).horizontalAdvance(text);
}

void BoardPainter::_handle(QPointF at, const QColor& colour, const QString& name) {
    disc(at, 11, faded(colour, 0.3));
    disc(at, 6, colour);
    label(at, name, _colours.text);
}

void BoardPainter::_draw_angle_arc(QPointF v, QPointF p1, QPointF p2, double radius, const QColor& colour,
                                   const QString& text) {
    const QPointF sv = screen(v), d1 = screen(p1) - sv, d2 = screen(p2) - sv;
    if (BoardMeasures::length(d1) < 2 || BoardMeasures::length(d2) < 2) return;
    const double a1 = std::atan2(d1.y(), d1.x());
    // The signed turn from d1 to d2, in [-pi, pi): always the shorter way round.
    double sweep = std::atan2(BoardMeasures::cross(d1, d2), BoardMeasures::dot(d1, d2));
    if (sweep >= PI) sweep -= 2 * PI;
    constexpr int SEGMENTS = 24;
    QPointF arc[SEGMENTS + 1];
    for (int i = 0; i <= SEGMENTS; ++i) {
        const double a = a1 + sweep * i / SEGMENTS;
        arc[i] = sv + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    polyline_screen(arc, SEGMENTS + 1, colour, 2);
    if (text.isEmpty()) return;
    const double middle = a1 + sweep / 2;
    const QPointF at = sv + QPointF((radius + 14) * std::cos(middle), (radius + 14) * std::sin(middle));
    text_at(at + QPointF(-10, 5), text, 14, colour);
}

void BoardPainter::_arrow(QPointF a, QPointF b, const QColor& colour, double width) {
    const QPointF sa = screen(a), sb = screen(b);
    _p.setPen(pen_of(colour, width));
    _p.drawLine(sa, sb);
    const QPointF d = sb - sa;
    if (BoardMeasures::length(d) < 2) return;
    const double direction = std::atan2(d.y(), d.x()), turn = 152.0 * PI / 180.0;
    for (const double side : {turn, -turn})
        _p.drawLine(sb, sb + QPointF(15 * std::cos(direction + side), 15 * std::sin(direction + side)));
}

void BoardPainter::corner(QPointF v, QPointF d1, QPointF d2) {
    const QPointF path[3] = {screen(v + d1), screen(v + d1 + d2), screen(v + d2)};
    polyline_screen(path, 3, GeometryCanvas::C_EMERALD, 2);
}

void BoardPainter::_draw_right_marker(QPointF v, QPointF p1, QPointF p2) {
    const double l1 = BoardMeasures::length(p1 - v), l2 = BoardMeasures::length(p2 - v);
    if (!(l1 > 0) || !(l2 > 0)) return;
    corner(v, (p1 - v) * (0.5 / l1), (p2 - v) * (0.5 / l2));
}
