/*
 * Checks the unit circle widget through what it reports and what it paints. make() builds and
 * shows a canvas, set_degrees() moves the marker, and PaintedShapes::record() turns one painting
 * into shapes that the tests filter by colour or text. Expected positions are taken from the
 * canvas's own centre, radius and marker, so a test has to set the angle before it reads them. The
 * input tests send mouse and touch events built by hand and watch angle_picked, the signal that
 * carries the chosen angle while the canvas keeps its own.
 */
#include "support/AppFixture.h"
#include "support/PaintedShapes.h"

#include "explainers/UnitCircleCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QTouchEvent>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

using PaintedShapes::Shape;

// Everything here works in the canvas's own pixel coordinates; global positions are derived only
// to fill in the events.
class UnitCircle : public StageFixture {
protected:
    // Mode and size are set before show(), so the frames that follow already run with the final
    // layout. The caller owns the canvas, which goes away at the end of its test.
    std::unique_ptr<UnitCircleCanvas> make(QSize size, bool interactive) {
        auto canvas = std::make_unique<UnitCircleCanvas>();
        canvas->interactive = interactive;
        canvas->resize(size);
        canvas->show();
        frames();
        return canvas;
    }
    static void mouse(UnitCircleCanvas* canvas, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        // A move reports the button as held even when no press came before it. The drag test
        // relies on this: the canvas has to remember a press itself and can't just read the
        // event's buttons.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    // A point at the angle's direction, dist px from the centre.
    static QPointF toward(const UnitCircleCanvas* canvas, double degrees, double dist) {
        const double a = degrees * std::numbers::pi / 180;
        // The sine is negated because widget y grows downwards while angles grow anticlockwise: 90
        // degrees at 50 px gives (0, -50) from the centre, straight up.
        return canvas->circle_center() + QPointF(std::cos(a), -std::sin(a)) * dist;
    }
    static QPointF text_at(const QList<Shape>& shapes, const QString& text, QPointF near) {
        // The far-off start doubles as the "not found" result: with no matching text it is
        // returned as it is, and the caller's distance check fails. With several equal texts, the
        // one closest to near wins.
        QPointF best(1e9, 1e9);
        for (const Shape& s : PaintedShapes::texts(shapes, text))
            if (QLineF(s.at, near).length() < QLineF(best, near).length()) best = s.at;
        return best;
    }
};

// Not-a-number ends at 360 here, while UnitCircleModel takes it to 0, so the two must not be
// assumed to agree on that input. 45.5 shows that fractions survive the clamp.
TEST_F(UnitCircle, DegreesAreClampedOnEveryAssignment) {
    auto canvas = make({300, 200}, false);
    const struct {
        double set, shown;
    } cases[] = {{400, 360}, {-5, 0}, {45.5, 45.5}, {std::numeric_limits<double>::infinity(), 360},
                 {std::nan(""), 360}, {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        canvas->set_degrees(c.set);
        EXPECT_EQ(canvas->degrees(), c.shown) << c.set;
    }
}

// The expected radii fit half the shorter side less 34, with 18 as the floor: 200 / 2 - 34 = 66
// and 412 / 2 - 34 = 172, while 60 / 2 - 34 is negative and gives 18.
TEST_F(UnitCircle, RadiusFollowsTheShorterSide) {
    const struct {
        QSize size;
        double radius;
    } cases[] = {{{300, 200}, 66}, {{60, 60}, 18}, {{412, 915}, 172}, {{10, 400}, 18}};
    for (const auto& c : cases) {
        auto canvas = make(c.size, false);
        EXPECT_EQ(canvas->circle_radius(), c.radius) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(canvas->circle_center(), QPointF(c.size.width() / 2.0, c.size.height() / 2.0));
    }
}

// The label of the origin moves up and to the right only when both cosine and sine are below zero,
// as at 210 degrees. At 180 it stays, since the computed sine is a hair above zero there.
TEST_F(UnitCircle, LabelsOfMAndZeroMoveWithTheQuadrant) {
    auto canvas = make({300, 200}, false);
    const QPointF o = canvas->circle_center();
    const struct {
        double degrees;
        QPointF m_offset, zero_offset;
    } cases[] = {
        {0, {10, -10}, {-17, 21}},   {90, {-24, 0}, {-17, 21}},  {45, {10, -8}, {-17, 21}},
        {135, {-24, -8}, {-17, 21}}, {210, {-24, 20}, {8, -8}},  {180, {-24, -10}, {-17, 21}},
        {300, {10, 20}, {-17, 21}},  {270, {-24, 0}, {8, -8}},  // cos 270° is a hair below 0 {360, {10, -10}, {-17, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        canvas->set_degrees(c.degrees);
        // Recorded anew for each angle, because a recording holds the shapes of one painting only.
        const QList<Shape> shapes = PaintedShapes::record(canvas.get());
        const QPointF m = canvas->marker();
        EXPECT_LT(QLineF(text_at(shapes, QStringLiteral("M"), m), m + c.m_offset).length(), 0.05);  // text lands on 1/64 px
        EXPECT_LT(QLineF(text_at(shapes, QStringLiteral("0"), o), o + c.zero_offset).length(), 0.05);
        // M itself: a green disc of radius 6 on the circle.
        const QList<Shape> discs = PaintedShapes::filled(shapes, UnitCircleCanvas::GREEN);
        ASSERT_EQ(discs.size(), 1);
        EXPECT_LT(QLineF(discs[0].box.center(), m).length(), 0.01);
        EXPECT_NEAR(discs[0].box.width(), 12, 0.01);
        EXPECT_NEAR(QLineF(m, o).length(), canvas->circle_radius(), 1e-9);
    }
}

TEST_F(UnitCircle, ArcOnlyAboveZeroWithItsArrowHead) {
    auto canvas = make({300, 200}, false);
    const struct {
        double degrees;
        // The counts fit one segment for every full 3 degrees, at least 12, plus the closing
        // point: 10 degrees gives 12 + 1 = 13, 100 gives 33 + 1 = 34 and 360 gives 120 + 1 = 121.
        int strokes, arc_points;
    } cases[] = {{0, 0, 0}, {0.05, 0, 0}, {10, 3, 13}, {100, 3, 34}, {360, 3, 121}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        canvas->set_degrees(c.degrees);
        const QList<Shape> gold = PaintedShapes::stroked(PaintedShapes::record(canvas.get()), UnitCircleCanvas::GOLD);
        ASSERT_EQ(gold.size(), c.strokes);
        // Without an arc the list is empty, and gold[0] below would read past its end.
        if (!c.strokes) continue;
        EXPECT_EQ(gold[0].points.size(), c.arc_points);
        const double arc_r = 0.24 * canvas->circle_radius();
        for (const QPointF& p : gold[0].points) EXPECT_NEAR(QLineF(p, canvas->circle_center()).length(), arc_r, 1e-9);
        // Both head strokes start at the arc's end and reach 8 back along it, 4 to each side.
        for (int k = 1; k <= 2; ++k) {
            EXPECT_EQ(gold[k].points[0], gold[0].points.last());
            // 8 back and 4 aside make a stroke of sqrt(64 + 16) = sqrt(80).
            EXPECT_NEAR(QLineF(gold[k].points[0], gold[k].points[1]).length(), std::sqrt(80.0), 1e-9);
        }
    }
}

// An angle in the second quadrant puts the foot left of the centre, at -0.5 * 66 = -33 px, so a
// projection drawn with the cosine's absolute value would fail. The point order matters too: blue
// runs from the centre to the foot, purple from the foot to the marker.
TEST_F(UnitCircle, ProjectionsInTheirColours) {
    auto canvas = make({300, 200}, false);
    canvas->set_degrees(120);
    const QList<Shape> shapes = PaintedShapes::record(canvas.get());
    const QPointF o = canvas->circle_center(), m = canvas->marker(), foot(m.x(), o.y());
    const QList<Shape> blue = PaintedShapes::stroked(shapes, UnitCircleCanvas::BLUE);
    const QList<Shape> purple = PaintedShapes::stroked(shapes, UnitCircleCanvas::PURPLE);
    ASSERT_EQ(blue.size(), 1);
    ASSERT_EQ(purple.size(), 1);
    EXPECT_EQ(blue[0].points, QPolygonF({o, foot}));
    EXPECT_EQ(purple[0].points, QPolygonF({foot, m}));
    EXPECT_EQ(blue[0].pen_width, 4);
    EXPECT_NEAR(foot.x() - o.x(), -0.5 * canvas->circle_radius(), 1e-9);  // cos 120° = -1/2
}

// Built without make(), which would show the canvas at once and so skip the state before the font.
// Clearing _font afterwards shows that painting depends on the font itself and not on having been
// shown.
TEST_F(UnitCircle, NothingDrawnBeforeTheFontIsKnown) {
    UnitCircleCanvas canvas;
    canvas.resize(200, 200);
    EXPECT_TRUE(PaintedShapes::record(&canvas).isEmpty());
    canvas.show();
    EXPECT_FALSE(PaintedShapes::record(&canvas).isEmpty());
    canvas._font.reset();
    EXPECT_TRUE(PaintedShapes::record(&canvas).isEmpty());
}

// Close to the centre a direction means little, so at 7.9 px the current 77.25 comes back
// unrounded, while 20 px already counts. Directions below the axis wrap into the positive range:
// -0.5 becomes 359.5.
TEST_F(UnitCircle, AngleAtADirection) {
    auto canvas = make({300, 200}, true);
    canvas->set_degrees(77.25);
    const struct {
        double direction, dist, expected;
    } cases[] = {{30, 50, 30}, {135, 20, 135}, {270, 60, 270}, {10, 7.9, 77.25}, {-0.5, 40, 359.5}, {0, 40, 0}};
    for (const auto& c : cases) EXPECT_NEAR(canvas->angle_at(toward(canvas.get(), c.direction, c.dist)), c.expected, 1e-9) << c.direction;
}

TEST_F(UnitCircle, PressAndDragPickWholeDegrees) {
    // The three picks round 44.6 to 45, then -0.4, read as 359.6, to 360 and not 0, and finally
    // repeat the stored 77. That last one would be 360 if the canvas had adopted its own pick.
    auto canvas = make({300, 200}, true);
    canvas->set_degrees(77);
    QSignalSpy picked(canvas.get(), &UnitCircleCanvas::angle_picked);
    mouse(canvas.get(), QEvent::MouseMove, toward(canvas.get(), 20, 50));  // no drag yet
    EXPECT_EQ(picked.count(), 0);
    mouse(canvas.get(), QEvent::MouseButtonPress, toward(canvas.get(), 44.6, 50));
    mouse(canvas.get(), QEvent::MouseMove, toward(canvas.get(), -0.4, 60));   // half a degree below the axis
    mouse(canvas.get(), QEvent::MouseMove, canvas->circle_center() + QPointF(3, 3));  // the centre: the current angle
    mouse(canvas.get(), QEvent::MouseButtonRelease, toward(canvas.get(), 90, 50));
    mouse(canvas.get(), QEvent::MouseMove, toward(canvas.get(), 100, 50));  // after the release
    ASSERT_EQ(picked.count(), 3);
    EXPECT_EQ(picked[0][0].toDouble(), 45);
    EXPECT_EQ(picked[1][0].toDouble(), 360);
    EXPECT_EQ(picked[2][0].toDouble(), 77);
    EXPECT_EQ(canvas->degrees(), 77);  // the owner sets it, never the canvas
    mouse(canvas.get(), QEvent::MouseButtonPress, toward(canvas.get(), 60, 50), Qt::RightButton);
    EXPECT_EQ(picked.count(), 3);
    canvas->set_degrees(12.4);
    // The stored angle is rounded as well when it is picked from the centre: 12.4 is sent as 12.
    mouse(canvas.get(), QEvent::MouseButtonPress, canvas->circle_center() + QPointF(-5, 4));  // 6.4 from O
    ASSERT_EQ(picked.count(), 4);
    EXPECT_EQ(picked[3][0].toDouble(), 12);
}

TEST_F(UnitCircle, FingerPicksAndADisplayCircleLetsInputThrough) {
    auto canvas = make({300, 200}, true);
    std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QSignalSpy picked(canvas.get(), &UnitCircleCanvas::angle_picked);
    const auto touch = [&](QEvent::Type type, QEventPoint::State state, QPointF at) {
        QTouchEvent event(type, device.get(), Qt::NoModifier, {QEventPoint(1, state, at, canvas->mapToGlobal(at))});
        QApplication::sendEvent(canvas.get(), &event);
        EXPECT_TRUE(event.isAccepted());
    };
    touch(QEvent::TouchBegin, QEventPoint::Pressed, toward(canvas.get(), 150.3, 50));
    touch(QEvent::TouchUpdate, QEventPoint::Updated, toward(canvas.get(), 200.7, 50));
    touch(QEvent::TouchEnd, QEventPoint::Released, toward(canvas.get(), 250, 50));
    // Begin and update pick one angle each; the end is accepted but picks nothing, so the 250 of
    // the lifted finger doesn't appear.
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked[0][0].toDouble(), 150);
    EXPECT_EQ(picked[1][0].toDouble(), 201);

    auto shown = make({300, 200}, false);
    EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
    QSignalSpy none(shown.get(), &UnitCircleCanvas::angle_picked);
    // 50 px right of the centre, a spot that would pick 0 on an interactive circle. sendEvent()
    // hands the press straight to the widget, past the lookup that the attribute influences, so
    // the canvas's own handler has to leave it unaccepted.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 100), shown->mapToGlobal(QPointF(200, 100)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.get(), &press);
    EXPECT_FALSE(press.isAccepted());
    EXPECT_EQ(none.count(), 0);
}

}  // namespace
