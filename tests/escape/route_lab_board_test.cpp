/*
 * Drives the lab's drawing board and station map as bare widgets, with no game around them. A test
 * sets mission and values, refreshes, and then reads geometry back or sends pointer events. A drag
 * asks for new values through parameter_dragged, and here nobody answers but a spy. Plane
 * coordinates turn into pixels through point and back through world; x runs from -0.5 to 4.5 and y
 * from -2 to a top that depends on the mission. Touch, mouse and lifecycle events act on one drag
 * state, read as a handle index or -1.
 */
#include "engine/Clock.h"
#include "engine/Services.h"
#include "escape/RouteLabBoard.h"
#include "support/AppFixture.h"
#include "support/GoldenImage.h"
#include "shell/AppLifecycle.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

class RouteLabBoardTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(412, 420);
        board = new RouteLabBoard(window.get());
        board->setGeometry(0, 0, 412, 340);
        outside = new QWidget(window.get());
        // Starts ten pixels below the board, so an event sent here is in the same window but not
        // on the board. Both widgets are children of window and are deleted with it.
        outside->setGeometry(0, 350, 412, 60);
        window->show();
    }
    void TearDown() override {
        window.reset();
        AppFixture::TearDown();
    }
    // Flags such as reveal, win or probe_visible have to be set before this call if its refresh is
    // to use them. The values are written straight into the board, past the snapping that a drag
    // goes through.
    void design(int mission, double a, double c) {
        board->mission = mission;
        board->values = {a, c};
        board->refresh();
    }
    // Exact positions, not rounded to a pixel.
    static void mouse(QWidget* target, QEvent::Type type, QPointF pos) {
        // Qt describes a move as caused by no button while the left one is still held, and a
        // release as caused by the left button with nothing held any more.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, target->mapToGlobal(pos), button, held, {});
        // Delivered at once and without hit testing, so a position outside the widget arrives too.
        QCoreApplication::sendEvent(target, &e);
    }
    void press(QPointF pos) { mouse(board, QEvent::MouseButtonPress, pos); }
    void move(QPointF pos) { mouse(board, QEvent::MouseMove, pos); }
    void lift(QPointF pos) { mouse(board, QEvent::MouseButtonRelease, pos); }
    std::unique_ptr<QWidget> window;
    RouteLabBoard* board = nullptr;
    QWidget* outside = nullptr;
};

TEST_F(RouteLabBoardTest, PlaneAndGrid) {
    const QRectF plot = board->plot();
    // The margins are 38 left, 17 right, 18 top and 36 bottom, which leaves 357 by 286 pixels. One
    // unit is 357 / 5 = 71.4 pixels across and, with a top of 9, 286 / 11 = 26 pixels up.
    EXPECT_EQ(plot, QRectF(38, 18, 412 - 55, 340 - 54));
    struct Case {
        int mission;
        double top;
    };
    for (const Case& c : {Case{1, 12}, {0, 9}, {3, 9}, {5, 9}}) {
        design(c.mission, RouteLabModel::initial(c.mission)[0], RouteLabModel::initial(c.mission)[1]);
        EXPECT_EQ(board->limits(), std::make_pair(-2.0, c.top));
        const QList<double> rows = board->grid_rows();
        EXPECT_EQ(rows.first(), -2);
        // Rows end at the last grid value that fits: 12 is itself a row, while a top of 9 ends at
        // 8.
        EXPECT_EQ(rows.last(), c.mission == 1 ? 12 : 8);
        EXPECT_EQ(board->point(-0.5, -2), plot.bottomLeft());
        EXPECT_EQ(board->point(4.5, c.top), plot.topRight());
        const QPointF back = board->world(board->point(1.25, 3.5));
        EXPECT_NEAR(back.x(), 1.25, 1e-9);
        EXPECT_NEAR(back.y(), 3.5, 1e-9);
    }
}

TEST_F(RouteLabBoardTest, Clipping) {
    const QRectF r = board->plot();
    const QPointF mid = r.center();
    EXPECT_EQ(board->clipped(mid, mid + QPointF(10, 5)), std::make_pair(mid, mid + QPointF(10, 5)));
    const auto across = board->clipped(QPointF(0, mid.y()), QPointF(500, mid.y()));
    ASSERT_TRUE(across);
    // Cut from 0 to 38 and from 500 to 395, keeping the order in which the ends were given.
    EXPECT_DOUBLE_EQ(across->first.x(), r.left());
    EXPECT_DOUBLE_EQ(across->second.x(), r.right());
    // A line parallel to an edge has a zero step in one direction, a case that dividing by that
    // step cannot settle. This one lies at x 0, left of 38.
    EXPECT_FALSE(board->clipped(QPointF(0, 0), QPointF(0, 300)));              // left of the plot, vertical
    EXPECT_FALSE(board->clipped(QPointF(0, 0), QPointF(30, 10)));              // wholly outside
    EXPECT_FALSE(board->clipped(QPointF(10, r.top() - 1), QPointF(300, r.top() - 1)));  // flat, above
    EXPECT_TRUE(board->clipped(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom())));  // on the border
}

TEST_F(RouteLabBoardTest, RoutePiecesStayInsideThePlot) {
    design(1, 4, 3);  // f(-0.5) = 13.125, above the top of 12
    // The quoted heights, with f(0) = 11, fit 0.5 · (x - 4)² + 3. That reaches 12 at x of about
    // -0.24, so the piece starts on the top edge, a little right of the left border.
    const QList<QPolygonF> pieces = board->routes();
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_NEAR(pieces[0].first().y(), board->plot().top(), 1e-9);
    EXPECT_GT(pieces[0].first().x(), board->plot().left());
    // Cut points are computed and may miss the border by rounding, and contains has no tolerance
    // of its own, so the rectangle is widened by a hair.
    for (const QPointF& p : pieces[0]) EXPECT_TRUE(board->plot().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p));

    // y = x + 1 runs from 0.5 to 5.5 across the plane and needs no cut, so the piece reaches both
    // side borders.
    design(0, 1, 1);
    ASSERT_EQ(board->routes().size(), 1);
    EXPECT_NEAR(board->routes()[0].first().x(), board->plot().left(), 1e-9);
    EXPECT_NEAR(board->routes()[0].last().x(), board->plot().right(), 1e-9);
    design(3, 1.5, 2);  // a steep valley that leaves at the top on both sides
    EXPECT_EQ(board->routes().size(), 1);
}

TEST_F(RouteLabBoardTest, HandlesOutsideThePlotAreNeitherShownNorGrabbed) {
    QSignalSpy spy(board, &RouteLabBoard::parameter_dragged);
    design(3, -0.5, -1);  // f(2) = -3, below the plot
    const QList<QPointF> h = board->handles();
    ASSERT_EQ(h.size(), 2);
    EXPECT_GT(h[1].y(), board->plot().bottom());
    // Pressed right on its centre, so distance cannot be the reason for the refusal.
    press(h[1]);
    EXPECT_EQ(board->dragged(), -1);
    lift(h[1]);
    press(h[0]);
    EXPECT_EQ(board->dragged(), 0);
    // Handle 0 sits at x = 0, where the height is c, so parameter 1 is asked for; 1.2 snaps to 1
    // in steps of 0.5.
    move(board->point(0, 1.2));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(spy[0][1].toDouble(), 1);
    lift(board->point(0, 1.2));
    EXPECT_EQ(board->dragged(), -1);
}

TEST_F(RouteLabBoardTest, GrabRadius) {
    design(0, 1, 1);
    const QPointF h = board->handles()[0];
    struct Case {
        double dx;
        bool grabbed;
    };
    // 22 pixels still grab and 23 do not. The other handle is over 140 pixels away, so it cannot
    // catch the miss.
    for (const Case& c : {Case{22, true}, {23, false}, {0, true}}) {
        EXPECT_EQ(board->dragged(), -1);
        press(h + QPointF(c.dx, 0));
        EXPECT_EQ(board->dragged() == 0, c.grabbed) << c.dx;
        lift(h);
    }
}

// In mission 0 the height is a·x + c: handle 0 sets c, and handle 1 at x = 2 sets a, so a pull to
// height 4 with c = 1 asks for (4 - 1) / 2 = 1.5. A pull to 20 would give 9.5, which is held to 2.
// Mission 3 divides by x²: 4 / 4 = 1.
TEST_F(RouteLabBoardTest, DragsAskForSnappedParameters) {
    QSignalSpy spy(board, &RouteLabBoard::parameter_dragged);
    struct Case {
        int mission;
        double a, c;
        int handle;
        double x, y;
        QList<std::pair<int, double>> asked;
    };
    // The last two rows straddle the rounding borders: 2.2 and 0.74 go down to 2 and 0.5, while
    // 2.26 and 0.76 go up to 2.5 and 1. The handle of mission 1 moves in both directions, so one
    // move asks for two parameters, 0 before 1.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 2.3, {{1, 2.5}}},
        {0, 0, 1, 1, 2, 4, {{0, 1.5}}},
        {0, 0, 1, 1, 2, 20, {{0, 2}}},  // held to the range
        {3, 0.5, 0, 1, 2, 4, {{0, 1}}},
        {5, 0.5, 1, 1, 4, 5, {{0, 1}}},
        {1, 0, 2, 0, 2.2, 0.74, {{0, 2}, {1, 0.5}}},
        {1, 0, 2, 0, 2.26, 0.76, {{0, 2.5}, {1, 1}}},
    };
    for (const Case& c : cases) {
        design(c.mission, c.a, c.c);
        spy.clear();
        press(board->handles()[c.handle]);
        ASSERT_EQ(board->dragged(), c.handle);
        move(board->point(c.x, c.y));
        ASSERT_EQ(spy.size(), c.asked.size()) << c.mission;
        for (int i = 0; i < spy.size(); ++i) {
            EXPECT_EQ(spy[i][0].toInt(), c.asked[i].first) << c.mission;
            EXPECT_DOUBLE_EQ(spy[i][1].toDouble(), c.asked[i].second) << c.mission << " " << c.y;
        }
        lift(board->point(c.x, c.y));
    }
}

TEST_F(RouteLabBoardTest, PointerRules) {
    design(0, 1, 1);
    const QPointF h = board->handles()[0];
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());

    // A second finger is ignored; lifting it leaves the drag; lifting the first ends it.
    QTest::touchEvent(board, device.get()).press(0, h.toPoint());
    EXPECT_EQ(board->dragged(), 0);
    // A touch event lists the fingers still down, so the first goes along as stationary. The
    // second aims at the other handle to show that the drag does not jump there.
    QTest::touchEvent(board, device.get()).stationary(0).press(1, board->handles()[1].toPoint());
    EXPECT_EQ(board->dragged(), 0);
    QTest::touchEvent(board, device.get()).stationary(0).release(1, board->handles()[1].toPoint());
    EXPECT_EQ(board->dragged(), 0);
    QTest::touchEvent(board, device.get()).release(0, h.toPoint());
    EXPECT_EQ(board->dragged(), -1);

    // The mouse copy of a touch, within 400 ms, is ignored.
    press(h);
    EXPECT_EQ(board->dragged(), -1);
    // At exactly 400 ms the mouse counts again, so the ignored span excludes its end.
    Clock::instance().advance_ms(400);
    press(h);
    EXPECT_EQ(board->dragged(), 0);
    // A release anywhere in the window ends the drag.
    mouse(outside, QEvent::MouseButtonRelease, QPointF(5, 5));
    EXPECT_EQ(board->dragged(), -1);

    // No drag while the robot flies or while dragging is off.
    for (bool flying : {true, false}) {
        // One flag per pass: first flying with interaction on, then not flying with interaction
        // off, so either alone must refuse the press.
        board->flying = flying;
        board->interaction_enabled = flying;
        press(h);
        EXPECT_EQ(board->dragged(), -1);
        lift(h);
    }
    board->flying = false;
    board->interaction_enabled = true;
    press(h);
    EXPECT_EQ(board->dragged(), 0);
    board->cancel_drag();
    EXPECT_EQ(board->dragged(), -1);
}

TEST_F(RouteLabBoardTest, GoingToTheBackgroundEndsADrag) {
    AppLifecycle life(nullptr);
    Services::add(QStringLiteral("AppLifecycle"), &life);
    // Built after the service is registered, while the board from SetUp was made before it. As a
    // local it is destroyed before window and leaves window's children in time, so it is not
    // deleted twice.
    RouteLabBoard watched(window.get());
    watched.setGeometry(board->geometry());
    watched.values = {1, 1};
    watched.refresh();
    mouse(&watched, QEvent::MouseButtonPress, watched.handles()[0]);
    ASSERT_EQ(watched.dragged(), 0);
    emit life.app_paused();
    EXPECT_EQ(watched.dragged(), -1);
    // life is a local, so the registry must let go of it before the test returns.
    Services::remove(QStringLiteral("AppLifecycle"));
}

TEST_F(RouteLabBoardTest, MissMarkerAndRobot) {
    struct Case {
        int mission;
        bool reveal, win;
        bool marker;
    };
    // A marker needs a revealed run that was not won. Mission 4 shows none at its initial design
    // even then, so those two flags alone do not decide it.
    for (const Case& c : {Case{5, true, false, true}, {0, true, false, true}, {4, true, false, false},
                          {0, true, true, false}, {0, false, false, false}}) {
        board->reveal = c.reveal;
        board->win = c.win;
        design(c.mission, RouteLabModel::initial(c.mission)[0], RouteLabModel::initial(c.mission)[1]);
        const auto miss = board->miss_marker();
        EXPECT_EQ(bool(miss), c.marker) << c.mission;
        if (miss) {
            const RouteGate gate = RouteLabModel::level(c.mission).gates.back();
            // The first point is the gate and the second the curve at the same x, so together they
            // span the vertical gap of the miss.
            EXPECT_EQ(miss->first, board->point(gate.x, gate.y));
            EXPECT_EQ(miss->second, board->point(gate.x, RouteLabModel::height(c.mission, board->values, gate.x)));
        }
        EXPECT_EQ(board->robot()->success, c.reveal && c.win);
    }

    board->reveal = board->win = false;
    for (int mission : {0, 1, 3, 5}) {
        const QList<double> p = RouteLabModel::level(mission).solution;
        design(mission, p[0], p[1]);
        board->flying = true;
        // The last of the 51 positions is exactly 50 / 50 = 1, so after the loop the robot stands
        // at the mission's end and its place can be checked.
        for (int i = 0; i <= 50; ++i) {
            board->travel = i / 50.0;
            board->move_robot();
            EXPECT_LE(std::fabs(board->robot()->angle), 0.4 + 1e-12) << mission;
        }
        const double end = RouteLabModel::level(mission).end;
        EXPECT_EQ(board->robot()->origin, board->point(end, RouteLabModel::height(mission, p, end)));
        EXPECT_TRUE(board->robot()->isVisible());
        board->flying = false;
        board->move_robot();
        EXPECT_EQ(board->robot()->angle, 0);
    }
    design(1, 4, 3);
    board->travel = 0;  // f(0) = 11: inside; the robot stays in sight
    board->move_robot();
    EXPECT_TRUE(board->robot()->isVisible());
    design(3, 1.5, 2);
    board->travel = 1;  // f(2) = 8 inside ... then far outside at a larger c
    board->move_robot();
    EXPECT_TRUE(board->robot()->isVisible());
    // 1.5 · 2² + 20 = 26 is far above the plot. No move_robot call follows, so the refresh inside
    // design has to hide the robot too.
    design(3, 1.5, 20);
    EXPECT_FALSE(board->robot()->isVisible());
}

TEST_F(RouteLabBoardTest, MapStations) {
    RouteLabMap map(window.get());
    map.completed.insert(QStringLiteral("relay"), {});
    map.completed.insert(QStringLiteral("tangent"), {});
    map.archive_clues = 3;
    map.resize(400, 260);
    // The buttons are built from completed here, so it has to be filled first.
    map.setup();
    map.show();
    EXPECT_GE(map.minimumHeight(), 244);
    QSignalSpy spy(&map, &RouteLabMap::station_selected);
    ASSERT_EQ(map.buttons().size(), 6);
    for (int i = 0; i < 6; ++i) {
        auto* button = qobject_cast<QPushButton*>(map.buttons()[i]);
        EXPECT_EQ(button->text(), QString::number(i + 1));
        EXPECT_EQ(button->toolTip(), RouteLabModel::LEVELS[i].name);
        EXPECT_EQ(button->property("done").toBool(), i == 0 || i == 3) << i;
        EXPECT_EQ(QRectF(button->geometry()).center().toPoint(), map.station(i).toPoint());
        button->click();
    }
    // Columns lie at 22 and 78 percent of the width and rows are 78 pixels apart: station 5 is at
    // (312, 198), which leaves 46 pixels under its centre at a height of 244.
    EXPECT_EQ(map.station(0), QPointF(400 * 0.22, 42));
    EXPECT_EQ(map.station(5), QPointF(400 * 0.78, 42 + 78 * 2));
    ASSERT_EQ(spy.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(spy[i][0].toInt(), i);
    // What was done when the map was set up stays shown.
    map.completed.clear();
    EXPECT_TRUE(map.buttons()[0]->property("done").toBool());
}

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The background is not among the render flags below, so
    // parts that nothing paints keep this transparency.
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

TEST_F(RouteLabBoardTest, GoldenPictures) {
    struct Case {
        const char* name;
        int mission;
        double a, c;
        bool probe, reveal;
        double travel;
    };
    const Case cases[] = {
        {"valley", 1, 0, 2, false, false, 0},
        {"tangent_probe", 3, 0.5, 0, true, false, 0.3},
        {"energy_probe", 4, 0.5, 0.5, true, false, 0.5},
        {"reactor_failed", 5, 0.5, 2, false, true, 1},
    };
    for (const Case& c : cases) {
        // The board keeps these flags from one picture to the next, so they are set again for each
        // row, before design refreshes.
        board->probe_visible = c.probe;
        board->probe_x = 1.5;
        board->reveal = c.reveal;
        board->win = false;
        board->travel = c.travel;
        design(c.mission, c.a, c.c);
        const QString golden = source_path(QStringLiteral("tests/fixtures/route_lab/board_%1.png").arg(c.name));
        EXPECT_LT(GoldenImage::against(render(*board), golden), 0.002) << golden.toStdString();
    }

    // A board given no design yet draws its plane only.
    board->values.clear();
    board->refresh();
    EXPECT_TRUE(board->handles().isEmpty());
    EXPECT_TRUE(board->routes().isEmpty());
    EXPECT_FALSE(render(*board).isNull());

    RouteLabMap map(window.get());
    map.completed.insert(QStringLiteral("relay"), {});
    map.completed.insert(QStringLiteral("valley"), {});
    map.archive_clues = 3;
    map.resize(380, 250);
    map.setup();
    map.show();
    const QString golden = source_path(QStringLiteral("tests/fixtures/route_lab/map.png"));
    EXPECT_LT(GoldenImage::against(render(map), golden), 0.002) << golden.toStdString();
}

}  // namespace
