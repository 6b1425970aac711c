/*
 * Renders a widget into a paint engine that makes a list of shapes instead of pixels, then filters
 * that list by colour or text. The painter reports pen, brush and transform changes through
 * updateState, and each recorded draw call stamps the latest values on its shape. The list keeps
 * the order of drawing, and so do the filters.
 */
#include "support/PaintedShapes.h"

#include "support/RecordingDevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

namespace PaintedShapes {
namespace {

// Draws nothing; keeps every call with the state it was made in. It claims every feature, so
// the painter hands each call over as it was made instead of breaking it into paths.
class Recorder : public QPaintEngine {
public:
    Recorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<Shape> shapes;
    QPen pen;
    QBrush brush;
    QTransform transform;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // Only the parts flagged as changed are read; the others keep the value of an earlier call.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) pen = s.pen();
        if (s.state() & DirtyBrush) brush = s.brush();
        if (s.state() & DirtyTransform) transform = s.transform();
    }
    Shape shape(Shape::Kind kind) const {
        Shape out{kind, {}, {}, {}, 0, {}, {}, {}, 0};
        if (pen.style() != Qt::NoPen) {
            out.pen = pen.color();
            out.pen_width = pen.widthF();
        }
        if (brush.style() != Qt::NoBrush) out.brush = brush.color();
        return out;
    }
    // The base class passes integer lines, rectangles, polygons and ellipses on to the
    // floating-point versions, so overriding these is enough.
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            Shape s = shape(Shape::Line);
            s.points << transform.map(lines[i].p1()) << transform.map(lines[i].p2());
            shapes << s;
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        Shape s = shape(mode == PolylineMode ? Shape::Polyline : Shape::Polygon);
        // An open polyline is not filled even with a brush set, so filled() must not find it.
        if (mode == PolylineMode) s.brush = QColor();
        for (int i = 0; i < count; ++i) s.points << transform.map(points[i]);
        shapes << s;
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            Shape s = shape(Shape::Rect);
            s.box = transform.mapRect(rects[i]);
            shapes << s;
        }
    }
    void drawEllipse(const QRectF& r) override {
        Shape s = shape(Shape::Ellipse);
        s.box = transform.mapRect(r);
        shapes << s;
    }
    void drawPath(const QPainterPath& path) override {
        Shape s = shape(Shape::Path);
        // Mapped before the bounds are taken, so a rotated path gets the box of its turned
        // outline, not of its turned box.
        s.box = transform.map(path).boundingRect();
        shapes << s;
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        Shape s = shape(Shape::Text);
        s.text = item.text();
        s.at = transform.map(at);
        s.pixel_size = item.font().pixelSize();
        shapes << s;
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPoints(const QPointF*, int) override {}
};

using Device = RecordingDevice<Recorder>;

}  // namespace

QList<Shape> record(QWidget* widget) {
    Device device(widget->size());
    // Empty flags leave out DrawChildren and DrawWindowBackground, so neither child widgets nor
    // the window's background get into the list.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.recorder().shapes;
}

// Colours are compared by rgba(), so alpha counts. The validity test is needed because an invalid
// QColor reads as opaque black and would match a search for black. Text is left out since its pen
// is the text colour.
QList<Shape> stroked(const QList<Shape>& shapes, const QColor& pen) {
    QList<Shape> out;
    for (const Shape& s : shapes)
        if (s.kind != Shape::Text && s.pen.isValid() && s.pen.rgba() == pen.rgba()) out << s;
    return out;
}

QList<Shape> filled(const QList<Shape>& shapes, const QColor& brush) {
    QList<Shape> out;
    for (const Shape& s : shapes)
        if (s.kind != Shape::Text && s.brush.isValid() && s.brush.rgba() == brush.rgba()) out << s;
    return out;
}

// An empty text selects all texts; otherwise a whole text item must match, not a part of it.
QList<Shape> texts(const QList<Shape>& shapes, const QString& text) {
    QList<Shape> out;
    for (const Shape& s : shapes)
        if (s.kind == Shape::Text && (text.isEmpty() || s.text == text)) out << s;
    return out;
}

}  // namespace PaintedShapes
