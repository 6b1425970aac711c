/*
 * Checks wheel scrolling, flings, pinch zoom, panning and safe-area insets on a stage that is
 * really shown. Wheel events go straight to a list's viewport, and time is then run forward until
 * the movement ends. Fingers are mostly fed to the zoom service by hand, with one test sending raw
 * touches through the stage. Zoom is kept per screen in a view that exists only while the screen
 * is zoomed, so a null view means 1×.
 */
#include "support/AppFixture.h"

#include "support/TestScreens.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/ZoomView.h"
#include "shell/BackButtonManager.h"
#include "shell/SafeArea.h"
#include "shell/SmoothScroll.h"
#include "shell/ZoomController.h"
#include "look/kit/KitButton.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

class DeviceTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Services::remove("UIFX");  // plain screen changes: these tests look at what the screens do
        register_test_screens({"ui/A", "ui/B"});
        // Later tests grab the window's pixels and click through its window handle, and both need
        // a shown window.
        stage->show();
        nav()->change_scene("ui/A");
        frames(2);
    }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    ZoomController* zoom() const { return Services::get<ZoomController>("ZoomController"); }
    QWidget* screen() const { return stage->current_screen(); }

    // The area is 400 high, so the scroll range is the content height less 400. The area takes
    // ownership of the content widget.
    QScrollArea* list(int content_height) {
        auto* area = new QScrollArea(screen());
        area->setGeometry(0, 0, 400, 400);
        auto* content = new QWidget;
        content->setFixedSize(380, content_height);
        area->setWidget(content);
        area->show();
        frames(2);  // enters the tree, gets its handler
        return area;
    }
    // One notch is 120 units of angle. The sign is turned so that positive notches scroll down.
    static void wheel(QScrollArea* area, int notches, Qt::KeyboardModifiers mods = {}) {
        QWheelEvent e(QPointF(50, 50), area->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120 * notches), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &e);
    }
    // Two fingers down, then the second moved.
    void pinch(QPointF a, QPointF b, QPointF b_to) {
        // Finger 0 stays put, so the scale is the new distance over the old: 100 apart, then 200,
        // gives 2×.
        zoom()->finger_down(0, a);
        zoom()->finger_down(1, b);
        zoom()->finger_drag(1, b_to);
    }
    void lift() {
        // Between the two calls one finger is still down, which on a zoomed screen counts as a
        // pan.
        zoom()->finger_up(1);
        zoom()->finger_up(0);
    }
};

TEST_F(DeviceTest, SafeAreaIsZeroOnDesktopAndScaledOnPhones) {
    auto* area = Services::get<SafeArea>("SafeArea");
    EXPECT_EQ(area->top_inset(), 0.0);
    EXPECT_EQ(area->bottom_inset(), 0.0);
    // Insets are scaled by visible over window height. In the first case 915 / 2400 turns 80
    // pixels at the top into 30.5 units, and the 60 left below (2400 - 80 - 2260) into 22.875. In
    // the second the bottom comes to 2400 + 5 - 2410 = -5 and is raised to 0.
    struct Case {
        double window, visible, top, height, expect_top, expect_bottom;
    } cases[] = {
        {2400, 915, 80, 2260, 80 * 915 / 2400.0, 60 * 915 / 2400.0},
        {2400, 2400, -5, 2410, 0, 0},  // never negative
        {0, 915, 30, 0, 30, 0},        // no window height: one unit per pixel
    };
    for (const Case& c : cases) {
        // The case is copied into the source, so the source does not depend on the loop variable
        // when it is called.
        area->set_source([c] {
            SafeArea::Metrics m;
            m.mobile = true;
            m.window_height = c.window;
            m.visible_height = c.visible;
            m.safe_area = QRectF(0, c.top, 1080, c.height);
            return m;
        });
        EXPECT_NEAR(area->top_inset(), c.expect_top, 1e-9);
        EXPECT_NEAR(area->bottom_inset(), c.expect_bottom, 1e-9);
    }
}

TEST_F(DeviceTest, QuickNotchesAddUpInOneMovement) {
    QScrollArea* area = list(3000);
    QScrollBar* bar = area->verticalScrollBar();
    int last = 0;
    // Each notch lands while the last is still moving. It must add 150 to the target, not to the
    // present position, or the end would fall short of 5 × 150 = 750.
    for (int i = 0; i < 5; ++i) {
        wheel(area, 1);
        frames(1);
        EXPECT_GE(bar->value(), last);
        last = bar->value();
    }
    EXPECT_LT(bar->value(), 750);  // still moving, never jumping
    seconds(0.3);
    EXPECT_EQ(bar->value(), 750);
}

TEST_F(DeviceTest, ScrollingIsClampedAndStepsAreByPageWithCtrl) {
    QScrollArea* area = list(900);  // range 500
    QScrollBar* bar = area->verticalScrollBar();
    const int range = bar->maximum();
    // Five notches ask for 750, but the range ends at 500.
    for (int i = 0; i < 5; ++i) wheel(area, 1);
    seconds(0.3);
    EXPECT_EQ(bar->value(), range);

    QScrollArea* tall = list(5000);
    wheel(tall, 1, Qt::ControlModifier);
    seconds(0.3);
    // A Ctrl notch moves nine tenths of a page, but no less than a plain notch: a page of 400
    // gives 360.
    EXPECT_EQ(tall->verticalScrollBar()->value(),
              int(std::lround(std::max(0.9 * tall->verticalScrollBar()->pageStep(), SmoothScroll::WHEEL_STEP))));
}

TEST_F(DeviceTest, ANotchBackStartsFromWhereTheViewIs) {
    QScrollArea* area = list(3000);
    QScrollBar* bar = area->verticalScrollBar();
    wheel(area, 2);
    frames(3);
    // The two notches aim at 300 and the view is still on its way there.
    const int now = bar->value();
    ASSERT_GT(now, 0);
    ASSERT_LT(now, 300);
    wheel(area, -1);
    seconds(0.3);
    // Counted from the present position, not from the old target: at 200 it ends at 50, and at 100
    // it stops at 0. From the target it would have ended at 150.
    EXPECT_EQ(bar->value(), std::max(0, now - 150));
}

TEST_F(DeviceTest, ATouchStopsTheMovementAndShiftIsLeftToTheView) {
    QScrollArea* area = list(3000);
    QScrollBar* bar = area->verticalScrollBar();
    wheel(area, 3);
    frames(3);
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Read right after the press. The three notches were aiming at 450, so any movement left over
    // would show within the next 0.3 s.
    const int stopped = bar->value();
    seconds(0.3);
    EXPECT_EQ(bar->value(), stopped);
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, QPoint(20, 20));

    wheel(area, 1, Qt::ShiftModifier);
    // A Shift notch must not start the smooth movement, whose flag is kept on the area.
    EXPECT_FALSE(Node::get_meta(area, "_tw_active", false).toBool());
}

// A fling is kinetic scrolling on Qt's own timer: a screen suspended mid-fling stops it, so the
// list it left is where the learner finds it on return.
TEST_F(DeviceTest, SuspendingAScreenStopsItsFling) {
    QWidget* a = screen();
    QScrollArea* area = list(5000);
    QScroller* fling = QScroller::scroller(area->viewport());
    fling->scrollTo(QPointF(0, 3000), 2000);
    ASSERT_EQ(fling->state(), QScroller::Scrolling);
    // Leaves while the two-second fling is still running.
    nav()->change_scene("ui/B");
    frames(2);
    ASSERT_NE(screen(), a);
    EXPECT_EQ(fling->state(), QScroller::Inactive);
    const int left_at = area->verticalScrollBar()->value();
    // Gives a fling that was still alive time to move the list, and also gets past the back
    // debounce.
    seconds(0.2);
    nav()->go_back();
    frames(2);
    ASSERT_EQ(screen(), a);
    EXPECT_EQ(fling->state(), QScroller::Inactive);
    EXPECT_EQ(area->verticalScrollBar()->value(), left_at);
}

TEST_F(DeviceTest, PinchZoomsAboutTheFingersWithinItsLimits) {
    pinch({100, 400}, {200, 400}, {300, 400});
    EXPECT_TRUE(zoom()->pinching());
    EXPECT_NEAR(ZoomView::scale_of(screen()), 2.0, 1e-9);
    // The point under the fingers stays, then the pair's shift pans: x 200 - 2 × 200 + 50.
    EXPECT_NEAR(ZoomView::position_of(screen()).x(), -150.0, 1e-6);
    // The same sum for y, where the pair does not shift: 400 - 2 × 400 = -400.
    EXPECT_NEAR(ZoomView::position_of(screen()).y(), -400.0, 1e-6);
    // A spread of 1900 against the starting 100 would be 19×, so the upper limit holds it.
    zoom()->finger_drag(1, {2000, 400});
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(screen()), ZoomController::MAX_ZOOM);
    // A spread of 1 would be 0.01×, so the lower limit holds it.
    zoom()->finger_drag(1, {101, 400});
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(screen()), ZoomController::MIN_ZOOM);
    lift();
    EXPECT_FALSE(ZoomView::of(screen()));  // back at 1×: the screen shows itself again
}

TEST_F(DeviceTest, LiftingSnapsBackOnlyNearOneTimes) {
    struct Case {
        double spread;
        bool stays;
    } cases[] = {{1.01, false}, {1.5, true}};
    // The case that snaps back comes first, so the second pinch starts from an unzoomed screen
    // again.
    for (const Case& c : cases) {
        pinch({100, 400}, {200, 400}, {100 + 100 * c.spread, 400});
        lift();
        EXPECT_EQ(ZoomView::of(screen()) != nullptr, c.stays) << c.spread;
        if (!c.stays) EXPECT_EQ(ZoomView::position_of(screen()), QPointF());
    }
}

TEST_F(DeviceTest, OneFingerPansAZoomedScreenAndScrollsAtOneTimes) {
    // False tells the caller that the zoom did not take the touch.
    EXPECT_FALSE(zoom()->finger_down(0, {200, 200}));
    EXPECT_FALSE(zoom()->finger_drag(0, {180, 150}));  // at 1× the list under the finger scrolls
    zoom()->finger_up(0);
    pinch({100, 400}, {200, 400}, {300, 400});
    lift();
    const QPointF before = ZoomView::position_of(screen());
    zoom()->finger_down(0, {200, 200});
    EXPECT_TRUE(zoom()->finger_drag(0, {180, 150}));
    // The pan follows the finger one to one, from (200, 200) to (180, 150), without being
    // multiplied by the zoom.
    EXPECT_EQ(ZoomView::position_of(screen()), before + QPointF(-20, -50));
    // A drag this far right and down would push the position above zero and show empty space at
    // the left and top, so it stops at (0, 0).
    EXPECT_TRUE(zoom()->finger_drag(0, {2000, 2000}));
    EXPECT_EQ(ZoomView::position_of(screen()), QPointF(0, 0));  // no edge comes inside the view
    zoom()->finger_up(0);
}

TEST_F(DeviceTest, AScreenLeftDuringAPanIsPaintedAgain) {
    QWidget* a = screen();
    pinch({100, 400}, {200, 400}, {300, 400});
    zoom()->finger_up(1);
    EXPECT_FALSE(a->updatesEnabled());  // held while the fingers move it
    nav()->change_scene("ui/B");
    frames(2);
    // The finger lifts when another screen is current. Painting must be turned on again for the
    // screen the pan began on, or it would return frozen.
    zoom()->finger_up(0);
    EXPECT_TRUE(a->updatesEnabled());
}

TEST_F(DeviceTest, AScreenOutOfTheGlobalZoomNeverZooms) {
    // Membership is read from the screen itself, so the same pinch that gives 2× elsewhere leaves
    // this one at 1×.
    Node::add_to_group(screen(), ZoomController::NO_ZOOM_GROUP);
    pinch({100, 400}, {200, 400}, {300, 400});
    EXPECT_FALSE(zoom()->pinching());
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(screen()), 1.0);
    lift();
}

TEST_F(DeviceTest, ZoomStaysWithASuspendedScreenAndANewOneStartsAtOne) {
    QWidget* a = screen();
    pinch({100, 400}, {200, 400}, {300, 400});
    lift();
    nav()->change_scene("ui/B");
    frames(2);
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(screen()), 1.0);
    // The zoomed view is hidden along with its screen, or it would cover the new one.
    EXPECT_TRUE(ZoomView::of(a)->isHidden());
    seconds(0.2);
    nav()->go_back();
    frames(2);
    ASSERT_EQ(screen(), a);
    EXPECT_NEAR(ZoomView::scale_of(a), 2.0, 1e-9);
    EXPECT_FALSE(ZoomView::of(a)->isHidden());
}

// What the learner sees and taps on a zoomed screen returned to is the zoomed screen.
TEST_F(DeviceTest, AZoomedScreenReturnedToShowsAndTakesTapsZoomed) {
    QWidget* a = screen();
    auto* label = new QLabel(a);
    label->setGeometry(10, 10, 120, 30);
    label->setStyleSheet("background: #000000;");
    auto* button = new KitButton("زر", a);
    button->setGeometry(80, 200, 60, 60);
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button)}) w->show();
    frames(2);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // With the position at zero, a point (x, y) of the screen is drawn at (2x, 2y).
    ZoomView::set_zoom(a, 2.0, QPointF(0, 0));
    nav()->change_scene("ui/B");
    frames(2);
    seconds(0.2);
    nav()->go_back();
    frames(2);
    ASSERT_EQ(screen(), a);
    stage->repaint();
    const QImage shown = stage->screen()->grabWindow(stage->winId()).toImage();
    // The label covers (20, 20) to (260, 80) zoomed: (150, 50) lies inside it, (15, 15) outside,
    // though both fall on it unzoomed.
    EXPECT_EQ(shown.pixelColor(150, 50), QColor(Qt::black));
    EXPECT_NE(shown.pixelColor(15, 15), QColor(Qt::black));
    // The view lies on top and receives the taps, which it has to map back to the screen.
    EXPECT_EQ(stage->childAt(150, 50), ZoomView::of(a));
    // The button lies at (160, 400) to (280, 520) zoomed.
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(100, 220));
    // That tap lies inside the button's unzoomed place, but halved it is (50, 110), which misses
    // the button.
    EXPECT_EQ(clicks.count(), 0);
    // Halved this is (110, 230), inside the button at (80, 200) to (140, 260).
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(220, 460));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DeviceTest, AZoomedScreenTakesTapsWhereTheyFallOnIt) {
    auto* button = new KitButton("زر", screen());
    button->setGeometry(80, 80, 60, 60);
    button->show();
    frames(2);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    ZoomView::set_zoom(screen(), 2.0, QPointF(0, 0));
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));  // (50, 50) on the screen
    // The tap at (100, 100) would hit the button unzoomed, so a click here would mean the position
    // was not mapped.
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(220, 220));  // (110, 110)
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DeviceTest, AChangeOnAZoomedScreenShowsZoomed) {
    auto* label = new QLabel(screen());
    label->setGeometry(10, 10, 120, 30);
    label->setStyleSheet("background: #000000;");
    label->show();
    frames(2);
    ZoomView::set_zoom(screen(), 2.0, QPointF(0, 0));
    stage->repaint();
    // Grabs the window afresh on each call, so each check sees the latest paint.
    auto shown = [&] { return stage->screen()->grabWindow(stage->winId()).toImage(); };
    // The black label covers (20, 20) to (260, 80) zoomed; (150, 50) is inside it.
    EXPECT_EQ(shown().pixelColor(150, 50), QColor(Qt::black));
    label->setStyleSheet("background: #FF0000;");
    // The label's own rectangle ends at x 130 and does not reach the checked pixel at 150, so this
    // paint alone cannot turn it red.
    stage->repaint(label->geometry());  // only where the label changed
    ZoomView::of(screen())->repaint(140, 40, 20, 20);  // the view's own follow-up paint
    EXPECT_EQ(shown().pixelColor(150, 50), QColor(Qt::red));
    // During a gesture the screen waits; when it ends the view catches up.
    ZoomView::of(screen())->set_gesture(true);
    label->setStyleSheet("background: #00FF00;");
    ZoomView::of(screen())->set_gesture(false);
    stage->repaint();
    EXPECT_EQ(shown().pixelColor(150, 50), QColor(Qt::green));
}

TEST_F(DeviceTest, RawTouchesReachTheZoomBeforeTheScreen) {
    const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());  // the caller's to delete
    QPointingDevice* device = owned.get();
    // Each statement sends its touch event when the temporary sequence is destroyed at the end of
    // the line, so press and moves arrive as separate events.
    QTest::touchEvent(stage, device).press(0, {100, 400}).press(1, {200, 400});
    QTest::touchEvent(stage, device).stationary(0).move(1, {201, 400});
    QTest::touchEvent(stage, device).stationary(0).move(1, {300, 400});
    // The tolerance leaves room for where the pinch is measured from: 200 / 100 is 2 and 200 / 101
    // is about 1.98.
    EXPECT_NEAR(ZoomView::scale_of(screen()), 2.0, 0.05);
    QTest::touchEvent(stage, device).release(0, {100, 400}).release(1, {300, 400});
    EXPECT_FALSE(zoom()->pinching());
}

}  // namespace
