#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// The board's drawing primitives over one QPainter: points are given in world units and drawn at
// (W/2 + x·unit, H/2 − y·unit); widths, radii and text sizes are in px.
class BoardPainter {
public:
    struct Colours {
        QColor text, grid, axis;
    };
    BoardPainter(QPainter& painter, QSizeF size, double unit, const Colours& colours, const QFont& font);

    const Colours& colours() const { return _colours; }
    double unit() const { return _unit; }
    QPointF screen(QPointF world) const;

    void line(QPointF a, QPointF b, const QColor& colour, double width);
    void dashed(QPointF a, QPointF b, const QColor& colour, double width, double dash);
    void polyline_screen(const QPointF* points, int count, const QColor& colour, double width);
    void disc(QPointF at, double radius, const QColor& colour);
    // A circle of radius given in world units, drawn as a closed line of segments.
    void circle(QPointF centre, double radius, const QColor& colour, double width, int segments = 96);
    // Text with its baseline starting at a screen position.
    void text_at(QPointF baseline, const QString& text, int px, const QColor& colour);
    // A point's label, 10 px right of and 10 px above it.
    void label(QPointF at, const QString& text, const QColor& colour, int px = 16);
    double text_width(const QString& text, int px) const;

    // A point handle: a halo of 11 px at 0.3 opacity, a disc of 6 px and its label.
    void _handle(QPointF at, const QColor& colour, const QString& label);
    // The arc at v from the direction of p1 to that of p2 the shorter way, 24 segments, 2 px.
    void _draw_angle_arc(QPointF v, QPointF p1, QPointF p2, double radius, const QColor& colour,
                         const QString& label = {});
    // From a to b with a head of two 15 px strokes at ±152°.
    void _arrow(QPointF a, QPointF b, const QColor& colour, double width = 3);
    // The corner of a right angle at v: two emerald lines from v + d1 to v + d1 + d2 to v + d2.
    void corner(QPointF v, QPointF d1, QPointF d2);
    // The right-angle mark at v with sides of 0.5 units towards p1 and p2.
    void _draw_right_marker(QPointF v, QPointF p1, QPointF p2);

private:
    QFont font(int px) const;
    QPainter& _p;
    QSizeF _size;
    double _unit;
    Colours _colours;
    QFont _font;
};
