// Picking, dragging, the touch window and the end of a drag, on the manual clock with synthetic
// touch and mouse events.
#include "BoardFixture.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/AppLifecycle.h"
#include "support/PaintedText.h"

#include <gtest/gtest.h>

namespace {

using BoardInput = BoardFixture;
using M = GeometryCanvas::Mode;

// A press at an offset from THALES's apex O, by finger or mouse: the finger reaches 44 px, the
// mouse 34 px, both strictly.
TEST_F(BoardInput, PressesPickWithinTheirReach) {
    struct Case {
        const char* name;
        bool finger;
        double offset;
        char picked;
    } const cases[] = {
        {"finger at 40 px", true, 40, 'O'},  {"mouse at 40 px", false, 40, 0}, {"mouse at 30 px", false, 30, 'O'},
        {"finger at 44 px", true, 44, 0},    {"mouse at 34 px", false, 34, 0}, {"finger on it", true, 0, 'O'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode(M::THALES);
        let_the_mouse_back();
        const QPointF at = screen_of('O') + QPointF(c.offset, 0);
        if (c.finger) finger_down(0, at);
        else mouse(QEvent::MouseButtonPress, at);
        EXPECT_EQ(canvas->held(), c.picked);
        EXPECT_EQ(canvas->holder(), c.picked ? (c.finger ? 0 : -2) : -1);
        EXPECT_EQ(emitted, 0) << "a press reports nothing";
        if (c.finger) finger_up(0, at);
        else mouse(QEvent::MouseButtonRelease, at);
        EXPECT_EQ(canvas->held(), 0);
    }
}

// Qt turns the second press of a quick pair into a double click: it picks all the same.
TEST_F(BoardInput, ADoubleClickStillPicks) {
    mode(M::COMPLEX);
    const QPointF m = screen_of('M');
    mouse(QEvent::MouseButtonPress, m);
    mouse(QEvent::MouseButtonRelease, m);
    mouse(QEvent::MouseButtonDblClick, m);
    EXPECT_EQ(canvas->held(), 'M');
    EXPECT_EQ(canvas->bubble_text(), QStringLiteral("z = 2.5 + 1.5i"));
}

// With O and A both in reach the nearer wins; at one distance the earlier in pick order, O.
TEST_F(BoardInput, TheNearerPointWinsAndOBreaksTies) {
    mode(M::THALES);
    place('A', {1, 3.2});  // one unit (31.5 px) right of O; M, not yet painted, stays far away
    const QPointF o = screen_of('O'), a = screen_of('A');
    struct Case {
        const char* name;
        QPointF at;
        char picked;
    } const cases[] = {
        {"midway", (o + a) / 2, 'O'},
        {"nearer A", (o + a) / 2 + QPointF(1, 0), 'A'},
        {"nearer O", (o + a) / 2 - QPointF(1, 0), 'O'},
        {"midway, off the segment", (o + a) / 2 + QPointF(0, 20), 'O'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse(QEvent::MouseButtonPress, c.at);
        EXPECT_EQ(canvas->held(), c.picked);
        mouse(QEvent::MouseButtonRelease, c.at);
    }
}

// The mouse copy of a touch comes within 600 ms of it: ignored until then, handled from then on.
TEST_F(BoardInput, TheMouseWaitsOutTheTouchWindow) {
    for (const qint64 after : {599, 600}) {
        SCOPED_TRACE(after);
        mode(M::REPERE);
        const QPointF a = screen_of('A');
        finger_down(3, a + QPointF(200, 0));  // picks nothing, but opens the window
        finger_up(3, a + QPointF(200, 0));
        Clock::instance().advance_ms(after);
        mouse(QEvent::MouseButtonPress, a);
        EXPECT_EQ(canvas->held(), after < 600 ? 0 : 'A');
        mouse(QEvent::MouseButtonRelease, a);
        let_the_mouse_back();
    }
}

TEST_F(BoardInput, ASecondFingerLeavesTheFirstFingersDragAlone) {
    mode(M::REPERE);
    const QPointF a = screen_of('A'), b = screen_of('B');
    finger_down(0, a);
    ASSERT_EQ(canvas->held(), 'A');
    finger_down(1, b);
    finger_move(1, b + QPointF(60, 60));
    finger_up(1, b + QPointF(60, 60));
    EXPECT_EQ(canvas->held(), 'A');
    EXPECT_EQ(canvas->holder(), 0);
    EXPECT_EQ(point('B'), QPointF(4, -1));
    EXPECT_EQ(emitted, 0);
    // Nor does the mouse take it over, once its window is past.
    Clock::instance().advance_ms(700);
    mouse(QEvent::MouseButtonPress, b);
    mouse(QEvent::MouseMove, b + QPointF(60, 60));
    mouse(QEvent::MouseButtonRelease, b + QPointF(60, 60));
    EXPECT_EQ(canvas->holder(), 0);
    EXPECT_EQ(point('B'), QPointF(4, -1));
    finger_move(0, canvas->to_screen({1, 1}));
    EXPECT_EQ(point('A'), QPointF(1, 1));
    EXPECT_EQ(emitted, 1);
    finger_up(0, canvas->to_screen({1, 1}));
    EXPECT_EQ(canvas->held(), 0);
}

// A release anywhere in the window ends the drag, and with it the bubble.
TEST_F(BoardInput, AReleaseOutsideTheCanvasEndsTheDrag) {
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    mode(M::REPERE);
    mouse(QEvent::MouseButtonPress, screen_of('A'));
    ASSERT_EQ(canvas->held(), 'A');
    EXPECT_TRUE(PaintedText::lines(canvas.get()).join(' ').contains(QStringLiteral("(-3.0 ; 2.0)")));
    mouse(QEvent::MouseButtonRelease, {50, 50}, &elsewhere);
    EXPECT_EQ(canvas->held(), 0);
    EXPECT_EQ(canvas->holder(), -1);
    EXPECT_TRUE(canvas->bubble_text().isEmpty());
    EXPECT_FALSE(PaintedText::lines(canvas.get()).join(' ').contains(QStringLiteral("(-3.0 ; 2.0)")));
    // A motion after it moves nothing.
    mouse(QEvent::MouseMove, canvas->to_screen({2, 2}));
    EXPECT_EQ(point('A'), QPointF(-3, 2));
}

TEST_F(BoardInput, FocusLossAPauseAndAResetEndTheDrag) {
    const std::function<void()> ends[] = {
        [&] { emit stage->focus_changed(false); },
        [&] { Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->on_background(); },
        [&] { canvas->reset_points(); },
        [&] { canvas->set_mode(M::DOT); },
        [&] { touch(QEvent::TouchCancel, {}); },
    };
    for (const auto& end : ends) {
        mode(M::LINE);
        let_the_mouse_back();
        finger_down(0, screen_of('C'));
        fingers = 0;
        ASSERT_EQ(canvas->held(), 'C');
        end();
        EXPECT_EQ(canvas->held(), 0);
        EXPECT_EQ(canvas->holder(), -1);
        if (auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) life->on_foreground();
    }
}

// A drag to (1.3, -0.74) in a mode on the half grid, on the quarter grid and free.
TEST_F(BoardInput, DraggedPointsSnapByMode) {
    struct Case {
        int mode;
        char point;
        QPointF lands;
    } const cases[] = {
        {M::REPERE, 'A', {1.5, -0.5}},   {M::VECTEURS, 'C', {1.5, -0.5}}, {M::LINE, 'B', {1.5, -0.5}},
        {M::MIDSEG, 'C', {1.5, -0.5}},   {M::COMPLEX, 'M', {1.5, -0.5}},  {M::COSINUS, 'A', {1.25, -0.75}},
        {M::DOT, 'C', {1.3f, -0.74f}},   {M::PYTHAGORE, 'A', {1.3f, -0.74f}}, {M::CIRCUM, 'B', {1.3f, -0.74f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mode(c.mode);
        place(c.point, {1.3, -0.74});
        EXPECT_EQ(point(c.point), c.lands);
        EXPECT_EQ(emitted, 1);
    }
}

TEST_F(BoardInput, HalvesGoAwayFromZeroAndNeverShowMinusZero) {
    mode(M::REPERE);
    place('A', {-0.25, 0.75});
    EXPECT_EQ(point('A'), QPointF(-0.5, 1));
    place('A', {-0.2, -0.1});
    EXPECT_FALSE(std::signbit(point('A').x()));
    EXPECT_EQ(texts().value(1), QStringLiteral("A(0.00;0.00)"));
}

// In a snapped mode only a jump to another grid position redraws and reports.
TEST_F(BoardInput, MotionWithinOneStepReportsNothing) {
    mode(M::REPERE);
    mouse(QEvent::MouseButtonPress, screen_of('A'));
    mouse(QEvent::MouseMove, canvas->to_screen({1.3, -0.74}));
    ASSERT_EQ(emitted, 1);
    for (const QPointF w : {QPointF(1.4, -0.6), QPointF(1.6, -0.4), QPointF(1.3, -0.74)})
        mouse(QEvent::MouseMove, canvas->to_screen(w));
    EXPECT_EQ(emitted, 1);
    mouse(QEvent::MouseMove, canvas->to_screen({1.8, -0.74}));
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(last, canvas->info_lines());
    mouse(QEvent::MouseButtonRelease, canvas->to_screen({1.8, -0.74}));
    EXPECT_EQ(emitted, 2) << "a release reports nothing";
}

TEST_F(BoardInput, TheUnitFitsNineByEightUnits) {
    struct Case {
        int w, h;
        double unit;
    } const cases[] = {{360, 300, 31.5}, {200, 300, 152.0 / 9}, {150, 150, 16}, {800, 600, 44}, {380, 300, 31.5}};
    canvas->setMinimumHeight(0);  // as the hosting screen sets it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        canvas->resize(c.w, c.h);
        QCoreApplication::processEvents();
        ASSERT_EQ(canvas->size(), QSize(c.w, c.h));
        EXPECT_DOUBLE_EQ(canvas->unit, c.unit);
    }
    EXPECT_EQ(emitted, 0) << "a resize reports nothing";
}

TEST_F(BoardInput, EachModeChangeReportsOnce) {
    for (int m = 0; m < GeometryCanvas::MODE_COUNT; ++m) {
        SCOPED_TRACE(m);
        emitted = 0;
        canvas->set_mode(m);
        EXPECT_EQ(emitted, 1);
        EXPECT_EQ(canvas->get_mode(), m);
        EXPECT_FALSE(last.isEmpty());
        EXPECT_EQ(last, canvas->info_lines());
        paint();
        EXPECT_EQ(emitted, 1) << "a repaint reports nothing";
    }
}

// A value outside the enumeration: an empty board, nothing to report and nothing to pick.
TEST_F(BoardInput, AModeOutsideTheTableIsAnEmptyBoard) {
    for (const int m : {-1, 11, 99}) {
        SCOPED_TRACE(m);
        emitted = 0;
        canvas->set_mode(m);
        EXPECT_EQ(emitted, 1);
        EXPECT_TRUE(last.isEmpty());
        EXPECT_TRUE(canvas->points().empty());
        EXPECT_TRUE(canvas->get_metrics().empty());
        EXPECT_TRUE(canvas->get_metrics().is_object());
        mouse(QEvent::MouseButtonPress, {190, 150});
        EXPECT_EQ(canvas->held(), 0);
        mouse(QEvent::MouseButtonRelease, {190, 150});
        // The grid with its axes, and their two letters only.
        EXPECT_EQ(PaintedText::lines(canvas.get()).join(' ').remove(' '), QStringLiteral("yx"));
    }
}

}  // namespace
