#pragma once
// One frame of an explainer topic's drawing, recorded at a size, a play position and a mode, with
// the lookups its tests read: what was stroked, filled or written, and discs by colour.
#include "support/AppFixture.h"
#include "support/PaintedShapes.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerCanvas.h"
#include "look/Palette.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

// The drawn topics of the analysis, algebra and prob_stats chapters.
inline const QStringList ANALYSIS_ALGEBRA_TOPICS{"linear",  "affine", "second_degree", "sign",        "func_comp",
                                                 "derivative", "limits", "sequences",  "exp_log",     "integral",
                                                 "sets",    "identity", "diff_squares", "systems",    "quadratic",
                                                 "complex", "stats",  "probability",   "prob_tree"};

struct DrawnFrame {
    using Shape = PaintedShapes::Shape;
    QList<Shape> shapes;
    double W = 0, H = 0;

    QList<Shape> stroked(const QColor& col, Shape::Kind kind) const {
        QList<Shape> out;
        for (const Shape& s : PaintedShapes::stroked(shapes, col))
            if (s.kind == kind) out << s;
        return out;
    }
    QList<Shape> lines(const QColor& col) const { return stroked(col, Shape::Line); }
    QList<Shape> polylines(const QColor& col) const { return stroked(col, Shape::Polyline); }
    // Filled rectangles of that brush, the background left out.
    QList<Shape> rects(const QColor& fill) const {
        QList<Shape> out;
        for (const Shape& s : PaintedShapes::filled(shapes, fill))
            if (s.kind == Shape::Rect && s.box != QRectF(0, 0, W, H)) out << s;
        return out;
    }
    // The centres of the discs of that colour and radius.
    QList<QPointF> discs(const QColor& col, double radius) const {
        QList<QPointF> out;
        for (const Shape& s : PaintedShapes::filled(shapes, col))
            if (s.kind == Shape::Ellipse && std::abs(s.box.width() / 2 - radius) < 1e-6) out << s.box.center();
        return out;
    }
    // The labels as read: runs drawn one after another on one baseline (a label falls into runs
    // where its font or direction changes) joined from left to right, anchored at the leftmost.
    QList<Shape> labels() const {
        QList<Shape> out;
        QList<Shape> group;
        const auto flush = [&] {
            if (group.isEmpty()) return;
            std::sort(group.begin(), group.end(), [](const Shape& a, const Shape& b) { return a.at.x() < b.at.x(); });
            Shape joined = group[0];
            for (int i = 1; i < group.size(); ++i) joined.text += group[i].text;
            out << joined;
            group.clear();
        };
        for (const Shape& s : PaintedShapes::texts(shapes)) {
            if (!group.isEmpty() && (group[0].at.y() != s.at.y() || group[0].pixel_size != s.pixel_size)) flush();
            group << s;
        }
        flush();
        return out;
    }
    QString text() const {
        QStringList lines;
        for (const Shape& s : labels()) lines << s.text;
        return lines.join(QLatin1Char('\n'));
    }
    bool shows(const QString& part) const { return text().contains(part); }
    // The first label holding `part`, for its anchor, size and colour.
    std::optional<Shape> label(const QString& part) const {
        for (const Shape& s : labels())
            if (s.text.contains(part)) return s;
        return std::nullopt;
    }
};

class ExplainerDrawingTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        stage = std::make_unique<Stage>();
        palette = std::make_unique<Palette>(stage.get());
        Services::add(QStringLiteral("Palette"), palette.get());
    }
    void TearDown() override {
        Services::remove(QStringLiteral("Palette"));
        palette.reset();
        stage.reset();
        AppFixture::TearDown();
    }
    DrawnFrame draw(const QString& topic, double t, QSize size = {400, 300}) {
        ExplainerPlayer::ExplainerCanvas canvas;
        canvas.topic = topic;
        canvas.t = t;
        canvas.resize(size);
        return {PaintedShapes::record(&canvas), double(size.width()), double(size.height())};
    }
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Palette> palette;
};
