#include "support/AppFixture.h"
#include "support/GoldenImage.h"

#include "lessons/ComplexPlaneCanvas.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// At exactly that size: the figure's own least height (340) is lifted for the shot.
QImage render(ComplexPlaneCanvas& canvas, QSize size) {
    canvas.setMinimumHeight(0);
    canvas.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    canvas.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

using GoldenImage::differing;

class ComplexPlaneCanvasTest : public AppFixture {};

TEST_F(ComplexPlaneCanvasTest, TheViewIsSquareAndTakesInEverything) {
    struct Case {
        const char* name;
        json points, circles, vectors;
        QRectF bounds;
    };
    const Case cases[] = {
        {"no data", json::array(), json::array(), json::array(), {-4, -4, 8, 8}},
        {"10 + 2i", json::array({{{"z", {10, 2}}}}), json::array(), json::array(), {-4, -7.5, 15, 15}},
        {"circle of radius 5", json::array(), json::array({{{"c", {0, 0}}, {"r", 5}}}), json::array(), {-6, -6, 12, 12}},
        {"a vector tip counts", json::array(), json::array(), json::array({{{"z", {0, -9}}}}), {-7, -10, 14, 14}},
        {"a point without z is the origin", json::array({json::object(), 7}), json::array(), json::array(), {-4, -4, 8, 8}},
        {"a circle without centre is at the origin", json::array(), json::array({{{"r", 4}}}), json::array(), {-5, -5, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComplexPlaneCanvas canvas;
        canvas.set_points(c.points);
        canvas.set_circles(c.circles);
        canvas.set_vectors(c.vectors);
        EXPECT_EQ(canvas._bounds(), c.bounds);
        canvas.clear_all();
        EXPECT_EQ(canvas._bounds(), QRectF(-4, -4, 8, 8));
    }
}

TEST_F(ComplexPlaneCanvasTest, OneScaleOnAWideFigureKeepsThreePlusFourIOnTheCircleOfFive) {
    ComplexPlaneCanvas canvas;
    canvas.set_points(json::array({{{"z", {3, 4}}, {"label", "z"}}}));
    canvas.set_circles(json::array({{{"c", {0, 0}}, {"r", 5}}}));
    const QSizeF size(600, 300);
    const QPointF origin = canvas._to_px({0, 0}, size), z = canvas._to_px({3, 4}, size);
    // The square view 300 px high is centred: 25 px per unit both ways.
    EXPECT_EQ(origin, QPointF(300, 150));
    EXPECT_EQ(z, QPointF(375, 50));
    EXPECT_DOUBLE_EQ(std::hypot(z.x() - origin.x(), z.y() - origin.y()), 5 * 25.0);

    const QImage image = render(canvas, size.toSize());
    // The circle passes where the point is mirrored (no point drawn there), and the grid reaches
    // the sides beyond the bounds.
    const QColor on_circle = image.pixelColor(canvas._to_px({-3, -4}, size).toPoint());
    EXPECT_GT(on_circle.blue(), 150);
    const QString golden = source_path("tests/fixtures/argand/circle_3_4i_600x300.png");
    if (qEnvironmentVariableIsSet("QALAMIRO_UPDATE_GOLDEN")) ASSERT_TRUE(image.save(golden));
    const QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing golden image " << golden.toStdString();
    EXPECT_LT(differing(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32)), 0.002);
}

// In a right-to-left app a point's label still reads left to right: drawn as written, it looks
// exactly as the same label held left to right by an isolate.
TEST_F(ComplexPlaneCanvasTest, LabelsReadLeftToRight) {
    const auto drawn = [](const QString& label) {
        ComplexPlaneCanvas canvas;
        canvas.setLayoutDirection(Qt::RightToLeft);
        canvas.set_points(json::array({{{"z", {-1, 2}}, {"label", label.toStdString()}}}));
        return render(canvas, {300, 300}).convertToFormat(QImage::Format_ARGB32);
    };
    const QString label = QStringLiteral("-1+2i");
    EXPECT_EQ(differing(drawn(label), drawn(QChar(0x2066) + label + QChar(0x2069))), 0.0);
    EXPECT_GT(differing(drawn(label), drawn(QStringLiteral("1+2i-"))), 0.0);  // the check can see an order
}

TEST_F(ComplexPlaneCanvasTest, BadSegmentsAreSkippedAndTinyFiguresDrawNothing) {
    const json points = json::array({{{"z", {1, 1}}}, {{"z", {-2, 1}}}, {{"z", {0, -2}}}});
    ComplexPlaneCanvas good, with_bad;
    for (ComplexPlaneCanvas* c : {&good, &with_bad}) c->set_points(points);
    good.set_segments(json::array({{0, 1}, {1, 2}}));
    with_bad.set_segments(json::array({{0, 1}, {1, 2}, {2, 3}, {-1, 0}, {0}, "01", {0.5, "x"}, json::object()}));
    EXPECT_EQ(render(good, {400, 400}), render(with_bad, {400, 400}));

    ComplexPlaneCanvas flat;
    flat.set_points(points);
    const QImage nothing = render(flat, {400, 3});
    for (int x = 0; x < 400; x += 7) EXPECT_EQ(nothing.pixelColor(x, 1), QColor(Qt::magenta));
    ComplexPlaneCanvas fresh;
    EXPECT_EQ(fresh.minimumHeight(), ComplexPlaneCanvas::MIN_HEIGHT);
}

TEST_F(ComplexPlaneCanvasTest, AVectorTooShortForItsHeadDrawsOnlyTheShaft) {
    ComplexPlaneCanvas none, tiny;
    tiny.set_vectors(json::array({{{"z", {0.001, 0}}}}));
    // A tip 0.025 px from the origin: the shaft is a dot under the axes, no head strokes.
    EXPECT_LT(differing(render(none, {400, 400}), render(tiny, {400, 400})), 0.0001);
    ComplexPlaneCanvas real;
    real.set_vectors(json::array({{{"z", {2, 1}}, {"color", "#ff0000"}}}));
    const QImage image = render(real, {400, 400});
    const QColor mid = image.pixelColor(real._to_px({1, 0.5}, QSizeF(400, 400)).toPoint());
    EXPECT_GT(mid.red(), 150);
}

// The grid is drawn once and shared: a figure drawn again after its data, view, size or font
// changed, or after another figure, is the picture a figure of its own would draw.
TEST_F(ComplexPlaneCanvasTest, AFigureDrawnAgainAfterAChangeIsTheOneDrawnAfresh) {
    const json near = json::array({{{"z", {3, 4}}, {"label", "A"}}, {{"z", {1, -2}}, {"label", "B"}}});
    const json far = json::array({{{"z", {9, -1}}, {"label", "C"}}});
    const json circle = json::array({{{"c", {0, 0}}, {"r", 2}}});
    struct Case {
        const char* name;
        json before, after;
        QSize size_before, size_after;
        bool bold;  // the font of the axes' names and the labels
    } cases[] = {
        {"new points in the same view", near, json::array({{{"z", {-2, 1}}, {"label", "D"}}}), {380, 700}, {380, 700}, false},
        {"points that widen the view", near, far, {380, 700}, {380, 700}, false},
        {"a new size", near, near, {380, 700}, {500, 420}, false},
        {"a new font", near, near, {380, 700}, {380, 700}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComplexPlaneCanvas other, changed, fresh;
        for (ComplexPlaneCanvas* canvas : {&changed, &fresh}) canvas->set_circles(circle);
        if (c.bold) {
            QFont font = fresh.font();
            font.setBold(true);
            fresh.setFont(font);
        }
        ComplexPlaneCanvas::_forget_shared_ground();
        changed.set_points(c.before);
        render(changed, c.size_before);
        other.set_points(c.before);
        render(other, c.size_after);  // another figure drew in between
        changed.set_points(c.after);
        changed.setFont(fresh.font());
        const QImage again = render(changed, c.size_after);
        ComplexPlaneCanvas::_forget_shared_ground();
        fresh.set_points(c.after);
        EXPECT_EQ(again, render(fresh, c.size_after));
        EXPECT_EQ(again, render(changed, c.size_after));  // the kept picture
    }
}

}  // namespace
