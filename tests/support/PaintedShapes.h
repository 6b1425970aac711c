#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QWidget;

// What a widget's own painting draws, call by call, in widget coordinates: the kind, the points
// (a line's two ends, a polyline's or polygon's corners, a rectangle's or an ellipse's box), the
// pen and brush in force, and a text's baseline start. Children are left out.
namespace PaintedShapes {

struct Shape {
    enum Kind { Line, Polyline, Polygon, Rect, Ellipse, Path, Text } kind;
    QPolygonF points;
    QRectF box;       // Rect, Ellipse, Path (its bounds)
    QColor pen;       // invalid without a pen
    double pen_width = 0;
    QColor brush;     // invalid without a brush
    QString text;     // Text
    QPointF at;       // Text: the baseline start
    int pixel_size = 0;
};

QList<Shape> record(QWidget* widget);

// The shapes stroked in the pen colour, or filled in the brush colour, of those kinds.
QList<Shape> stroked(const QList<Shape>& shapes, const QColor& pen);
QList<Shape> filled(const QList<Shape>& shapes, const QColor& brush);
QList<Shape> texts(const QList<Shape>& shapes, const QString& text = {});

}  // namespace PaintedShapes
