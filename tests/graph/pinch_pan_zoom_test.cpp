// The study modals' page zoom: its steps and limits, the pinch that keeps the point under the
// fingers, one-finger panning only once zoomed, the snap back and the clamp at every edge.
#include "engine/ZoomView.h"
#include "graph/PinchPanZoom.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class PageZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<QWidget>();
        view->resize(400, 800);
        target = new QWidget(view.get());
        target->setGeometry(0, 0, 400, 800);
        zoom = new PinchPanZoom(view.get(), target);
    }
    // No edge of the zoomed page inside the view.
    void expect_covered() const {
        const QPointF p = zoom->position();
        const double s = zoom->scale();
        EXPECT_LE(p.x(), 1e-9);
        EXPECT_LE(p.y(), 1e-9);
        EXPECT_GE(p.x() + 400 * s, 400 - 1e-9);
        EXPECT_GE(p.y() + 800 * s, 800 - 1e-9);
    }
    std::unique_ptr<QWidget> view;
    QWidget* target = nullptr;
    PinchPanZoom* zoom = nullptr;
};

TEST_F(PageZoomTest, StepsClimbByAQuarterAndStopAtFour) {
    const double expected[] = {1.25, 1.5625, 1.953125, 2.44140625, 3.0517578125, 3.814697265625, 4, 4};
    for (double s : expected) {
        zoom->zoom_step(1.25);
        EXPECT_DOUBLE_EQ(zoom->scale(), s);
        expect_covered();
    }
    zoom->zoom_reset();
    EXPECT_DOUBLE_EQ(zoom->scale(), 1);
    EXPECT_EQ(ZoomView::of(target), nullptr);  // at 1 the page shows itself
    // Down from 1.25 lands on exactly 1 at the origin; below 1 nothing moves.
    zoom->zoom_step(1.25);
    EXPECT_NE(ZoomView::of(target), nullptr);
    zoom->zoom_step(0.8);
    EXPECT_DOUBLE_EQ(zoom->scale(), 1);
    EXPECT_EQ(zoom->position(), QPointF());
    EXPECT_EQ(ZoomView::of(target), nullptr);
    zoom->zoom_step(0.8);
    EXPECT_DOUBLE_EQ(zoom->scale(), 1);
}

TEST_F(PageZoomTest, AStepZoomsAboutTheViewsCentre) {
    zoom->zoom_step(2);
    // The centre (200, 400) stays: position = c − 2·c.
    EXPECT_EQ(zoom->position(), QPointF(-200, -400));
}

TEST_F(PageZoomTest, OneFingerPansOnlyOnceZoomed) {
    EXPECT_FALSE(zoom->finger_down(0, {200, 400}));
    EXPECT_FALSE(zoom->finger_drag(0, {150, 300}));  // goes on to the modal's controls
    EXPECT_EQ(zoom->position(), QPointF());
    zoom->finger_up(0);
    zoom->zoom_step(1.25);
    const QPointF before = zoom->position();
    zoom->finger_down(0, {200, 400});
    EXPECT_TRUE(zoom->finger_drag(0, {190, 390}));
    EXPECT_EQ(zoom->position(), before + QPointF(-10, -10));
    // A finger never stored moves nothing.
    EXPECT_FALSE(zoom->finger_drag(7, {0, 0}));
    // However far it drags, no gap opens at an edge.
    for (const QPointF to : {QPointF(5000, 5000), QPointF(-5000, -5000), QPointF(5000, -5000)}) {
        zoom->finger_drag(0, to);
        expect_covered();
    }
    zoom->finger_up(0);
    EXPECT_DOUBLE_EQ(zoom->scale(), 1.25);  // well above the snap: it stays
}

TEST_F(PageZoomTest, APinchScalesAboutTheFingersAndPansWithThemAndSnapsBackNearOne) {
    zoom->finger_down(0, {100, 300});
    zoom->finger_down(1, {300, 300});
    EXPECT_TRUE(zoom->pinching());
    // Apart from 200 to 400 about a centre moved from (200, 300) to (300, 300): twice the size
    // about the new centre, then the centre's own 100 to the right.
    EXPECT_TRUE(zoom->finger_drag(1, {500, 300}));
    EXPECT_DOUBLE_EQ(zoom->scale(), 2);
    EXPECT_EQ(zoom->position(), QPointF(300 - 2 * 300 + 100, 300 - 2 * 300));
    zoom->finger_drag(0, {80, 300});
    const QPointF before = zoom->position();
    const double scale = zoom->scale();
    zoom->finger_drag(0, {80, 280});
    EXPECT_DOUBLE_EQ(zoom->scale(), scale * std::hypot(420, 20) / 420);
    // Spread far: held at four, covering the view.
    zoom->finger_drag(1, {4000, 300});
    EXPECT_DOUBLE_EQ(zoom->scale(), 4);
    expect_covered();
    EXPECT_NE(zoom->position(), before);
    // Pinched back to just above 1: only the lift of the last finger snaps to the page.
    const double want = std::hypot(3920.0, 20.0) * 1.01 / 4;
    zoom->finger_drag(1, {80 + std::sqrt(want * want - 400), 300});
    EXPECT_NEAR(zoom->scale(), 1.01, 1e-9);
    zoom->finger_up(1);
    EXPECT_FALSE(zoom->pinching());
    EXPECT_GT(zoom->scale(), 1.0);  // a finger is still down
    zoom->finger_up(0);
    EXPECT_DOUBLE_EQ(zoom->scale(), 1);
    EXPECT_EQ(zoom->position(), QPointF());
}

TEST_F(PageZoomTest, ALiftAtOnePointZeroOneSnapsBack) {
    zoom->finger_down(0, {100, 400});
    zoom->finger_down(1, {300, 400});
    zoom->finger_drag(1, {302, 400});  // 202 / 200 = 1.01
    EXPECT_NEAR(zoom->scale(), 1.01, 1e-12);
    zoom->finger_up(0);
    zoom->finger_up(1);
    EXPECT_DOUBLE_EQ(zoom->scale(), 1);
    EXPECT_EQ(ZoomView::of(target), nullptr);
}

TEST_F(PageZoomTest, FingersTogetherStartNoPinch) {
    zoom->finger_down(0, {200, 400});
    zoom->finger_down(1, {200.5, 400});
    EXPECT_FALSE(zoom->pinching());
    EXPECT_FALSE(zoom->finger_drag(1, {400, 400}));
    EXPECT_DOUBLE_EQ(zoom->scale(), 1);
}

TEST_F(PageZoomTest, AGoneTargetIgnoresEveryGestureAndButton) {
    zoom->zoom_step(2);
    delete target;
    target = nullptr;
    EXPECT_FALSE(zoom->finger_down(0, {1, 1}));
    EXPECT_FALSE(zoom->finger_drag(0, {50, 50}));
    zoom->zoom_step(1.25);
    zoom->zoom_reset();
    zoom->finger_up(0);
    EXPECT_EQ(zoom->target(), nullptr);
}

}  // namespace

namespace {

// A zoomed and moved page shows each part of its stage where the zoom puts it, however the
// picture is redrawn: whole, after a pan, or where a child changed.
TEST(PageZoomPicture, EachPartShowsAtItsZoomedPlace) {
    QWidget view;
    view.resize(400, 800);
    auto* target = new QWidget(&view);
    target->setGeometry(0, 0, 400, 800);
    auto paint = [](QWidget* w, const QColor& c) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
    };
    paint(target, Qt::blue);
    auto* red = new QWidget(target);
    red->setGeometry(0, 0, 200, 400);
    paint(red, Qt::red);
    view.show();
    PinchPanZoom zoom(&view, target);
    auto colour_at = [&](QPoint at) { return view.grab().toImage().pixelColor(at); };
    // Twice the size about the centre: the red quarter fills the view's top-left quarter.
    zoom.zoom_step(2);
    EXPECT_EQ(zoom.position(), QPointF(-200, -400));
    for (QPoint at : {QPoint(5, 5), QPoint(100, 200), QPoint(190, 390)}) EXPECT_EQ(colour_at(at), QColor(Qt::red)) << at.x();
    for (QPoint at : {QPoint(210, 410), QPoint(300, 600), QPoint(395, 795)}) EXPECT_EQ(colour_at(at), QColor(Qt::blue)) << at.x();
    // Panned 100 to the right and down: the edge follows.
    zoom.finger_down(0, {200, 400});
    zoom.finger_drag(0, {300, 500});
    EXPECT_EQ(colour_at({290, 490}), QColor(Qt::red));
    EXPECT_EQ(colour_at({310, 510}), QColor(Qt::blue));
    // A child repainted while zoomed shows at its zoomed place.
    paint(red, Qt::green);
    red->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(colour_at({290, 490}), QColor(Qt::green));
    EXPECT_EQ(colour_at({310, 510}), QColor(Qt::blue));
}

}  // namespace
