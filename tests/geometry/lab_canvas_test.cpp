/*
 * Drives the lab canvas with synthetic mouse, touch and key events on a controlled clock, and
 * checks the state it then holds. Further tests cover the mapping between figure units and pixels,
 * the placing of labels, the minimum width, the 3D projection and finally whole rendered images.
 * The fixture's lab() loads a lab, with its defaults or a given state, and its counters record
 * what the canvas reported. The editing cases share one canvas and run in order, so each has to
 * undo the settings it changes.
 */
#include "LabCanvasFixture.h"
#include "support/GoldenImage.h"

#include "engine/Services.h"
#include "look/Palette.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

namespace {

using LabCanvas = LabCanvasFixture;
using nlohmann::json;
constexpr double PI = 3.14159265358979323846;

// Parses a partial state and lets the model's clean() turn it into one for that lab, so a case can
// name just the values it cares about. Malformed text throws and fails the test.
LabState state_of(const QString& id, const char* text) { return Geometry3ASModel::clean(id, json::parse(text)); }

// Pointer and key editing, case by case: what a pupil does and what the canvas then holds.
TEST_F(LabCanvas, EditsFollowThePointerAndTheKeys) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and reach the canvas, the helpers and the counters through
        // the fixture passed in.
        std::function<void(LabCanvas&)> run;
    };
    const QList<Case> cases{
        {"a mouse event within 600 ms of a touch is ignored, at 700 ms it drags",
         [](LabCanvas& t) {
             t.lab("complex");
             const QPointF m = t.at(t.point("M"));
             t.touch(QEvent::TouchBegin, 0, QEventPoint::Pressed, {5, 5});  // far from M: no drag
             t.touch(QEvent::TouchEnd, 0, QEventPoint::Released, {5, 5});
             EXPECT_EQ(t.canvas->pointer(), Geometry3ASCanvas::NOBODY);
             // The mouse press comes 500 ms after the touch, inside the 600 ms window, and must
             // not start a drag. A further 200 ms makes 700, and the same press is then accepted.
             Clock::instance().advance_ms(500);
             t.mouse(QEvent::MouseButtonPress, m);
             EXPECT_EQ(t.started, 0);
             t.mouse(QEvent::MouseButtonRelease, m);
             Clock::instance().advance_ms(200);  // 700 ms after the last touch
             t.mouse(QEvent::MouseButtonPress, m);
             EXPECT_EQ(t.canvas->pointer(), Geometry3ASCanvas::MOUSE);
             EXPECT_EQ(t.started, 1);
         }},
        {"a press beyond 36 ui of every point starts nothing; of two in reach the nearer wins",
         [](LabCanvas& t) {
             const LabState close = state_of("locus", R"({"points":{"A":[0,0],"B":[0.5,0],"M":[3,3]}})");
             t.lab("locus", &close);
             const QPointF a = t.at(t.point("A"));
             t.mouse(QEvent::MouseButtonPress, a + QPointF(0, 36.5));
             t.mouse(QEvent::MouseMove, a + QPointF(0, 80));
             t.mouse(QEvent::MouseButtonRelease, a + QPointF(0, 80));
             // None of these counts can be negative, so a zero sum shows that no drag, edit or
             // pick was reported.
             EXPECT_EQ(t.started + t.edits + int(t.picked.size()), 0);
             EXPECT_EQ(t.canvas->target(), Geometry3ASCanvas::Target::None);
             // B lies half a unit right of A: a press just right of the middle takes B.
             const QPointF b = t.at(t.point("B"));
             // Two pixels right of the middle makes B nearer than A by 4 px, with both in reach.
             t.mouse(QEvent::MouseButtonPress, (a + b) / 2 + QPointF(2, 0));
             EXPECT_EQ(t.canvas->dragged(), "B");
             EXPECT_EQ(t.picked, QStringList{"B"});
             EXPECT_EQ(t.canvas->selected, "B");
         }},
        {"a drag through the unit circle's centre leaves theta",
         [](LabCanvas& t) {
             t.lab("circle");
             const QPointF o = t.at({0, 0});
             t.mouse(QEvent::MouseButtonPress, t.at({0.5, 0.5}));
             t.mouse(QEvent::MouseMove, t.at({0.5, 0.5}));
             EXPECT_NEAR(t.param("theta"), 45.0, 1e-9);
             // The scale test below gives this lab 119 / 1.4 = 85 px per unit, so one pixel each
             // way is about 0.017 units from O. So close to the centre a single pixel swings the
             // angle widely, hence theta keeps its last value.
             t.mouse(QEvent::MouseMove, o + QPointF(1, 1));  // within 0.05 units of O
             EXPECT_NEAR(t.param("theta"), 45.0, 1e-9);
             // Angles in the lower half come out negative: -135, not 225.
             t.mouse(QEvent::MouseMove, t.at({-0.5, -0.5}));
             EXPECT_NEAR(t.param("theta"), -135.0, 1e-9);
         }},
        {"with snap only multiples of 15 degrees and of 0.25",
         [](LabCanvas& t) {
             t.canvas->snap = true;
             t.lab("circle");
             t.mouse(QEvent::MouseButtonPress, t.at({1, 0}));
             for (const double deg : {8.0, 23.0, 52.0, 97.0, -170.0}) {
                 t.mouse(QEvent::MouseMove, t.at({std::cos(deg * PI / 180), std::sin(deg * PI / 180)}));
                 // std::remainder measures to the nearest multiple on either side, so a result a
                 // hair below 30 still reads as about 0. fmod would give nearly 15 there.
                 EXPECT_NEAR(std::remainder(t.param("theta"), 15.0), 0.0, 1e-9) << deg;
             }
             // Ends the circle drag, so that the press on M below begins a new one.
             t.mouse(QEvent::MouseButtonRelease, {0, 0});
             t.lab("complex");
             t.mouse(QEvent::MouseButtonPress, t.at(t.point("M")));
             for (const QPointF w : {QPointF(1.13, -2.4), QPointF(-3.3, 0.62), QPointF(0.12, 0.13)}) {
                 t.mouse(QEvent::MouseMove, t.at(w));
                 EXPECT_NEAR(std::remainder(t.point("M").x(), 0.25), 0.0, 1e-9);
                 EXPECT_NEAR(std::remainder(t.point("M").y(), 0.25), 0.0, 1e-9);
             }
             // Snap belongs to the shared canvas and would otherwise round the positions in the
             // cases that follow.
             t.canvas->snap = false;
         }},
        {"a second finger is ignored and releasing the first outside the canvas ends the drag",
         [](LabCanvas& t) {
             t.lab("complex");
             t.touch(QEvent::TouchBegin, 3, QEventPoint::Pressed, t.at(t.point("M")));
             // While a finger drags, pointer() holds that finger's id. Events carrying another id,
             // such as 4 below, neither take over the drag nor edit.
             EXPECT_EQ(t.canvas->pointer(), 3);
             t.touch(QEvent::TouchUpdate, 4, QEventPoint::Pressed, t.at({-2, -2}));
             t.touch(QEvent::TouchUpdate, 4, QEventPoint::Updated, t.at({-3, -3}));
             EXPECT_EQ(t.edits, 0);
             t.touch(QEvent::TouchUpdate, 3, QEventPoint::Updated, t.at({1, 1}));
             EXPECT_NEAR(QLineF(t.point("M"), QPointF(1, 1)).length(), 0.0, 1e-6);
             // A touch stays with the widget it began on: the release comes from past the edge.
             t.touch(QEvent::TouchEnd, 3, QEventPoint::Released, {-40, 520});
             EXPECT_EQ(t.canvas->pointer(), Geometry3ASCanvas::NOBODY);
             t.touch(QEvent::TouchUpdate, 3, QEventPoint::Updated, t.at({2, 2}));
             // The single edit is the move to (1, 1). The update sent after the release must not
             // add a second.
             EXPECT_EQ(t.edits, 1);
         }},
        {"can_edit turning false mid-drag cancels at the next event and changes nothing",
         [](LabCanvas& t) {
             bool can = true;
             t.canvas->can_edit = [&can] { return can; };
             t.lab("complex");
             t.mouse(QEvent::MouseButtonPress, t.at(t.point("M")));
             can = false;
             // Copied after the press, so the comparisons below cover what the move and the arrow
             // key do once editing is refused.
             const LabState before = t.canvas->state;
             t.mouse(QEvent::MouseMove, t.at({-1, -1}));
             EXPECT_EQ(t.canvas->target(), Geometry3ASCanvas::Target::None);
             EXPECT_EQ(t.canvas->state, before);
             EXPECT_EQ(t.edits, 0);
             t.key(Qt::Key_Right);
             EXPECT_EQ(t.canvas->state, before);
             // The callback refers to the local variable can, which ends with this lambda. It has
             // to be removed before the next case makes the canvas call it.
             t.canvas->can_edit = nullptr;
         }},
        {"in space 100 px across turns yaw by 50 and pitch stops at 65",
         [](LabCanvas& t) {
             t.lab("space");
             const QPointF from(100, 100);
             t.mouse(QEvent::MouseButtonPress, from);
             EXPECT_EQ(t.canvas->target(), Geometry3ASCanvas::Target::View);
             t.mouse(QEvent::MouseMove, from + QPointF(100, 0));
             // The view turns by half a degree per pixel: 100 px adds 50 to the default yaw of 35.
             EXPECT_NEAR(t.param("yaw"), 85.0, 1e-9);
             // 400 px down would add 200 degrees to the pitch, which stops at 65; the move the
             // other way stops at -65.
             t.mouse(QEvent::MouseMove, from + QPointF(100, 400));
             EXPECT_NEAR(t.param("pitch"), 65.0, 1e-9);
             t.mouse(QEvent::MouseMove, from + QPointF(100, -800));
             EXPECT_NEAR(t.param("pitch"), -65.0, 1e-9);
             t.mouse(QEvent::MouseMove, from + QPointF(800, -800));  // 85 + 350 wraps to -285
             // The sum of 435 is reduced by 720, not 360, which keeps yaw between -360 and 360.
             // The view is the same as at 75, but the stored number differs.
             EXPECT_NEAR(t.param("yaw"), -285.0, 1e-9);
             EXPECT_EQ(t.edits, 4);
             EXPECT_EQ(t.last, t.canvas->state);
         }},
        {"arrow keys: repeats ignored, 5 degrees in space, 1 in circle, 0.25 or 0.1 with Shift",
         [](LabCanvas& t) {
             t.lab("space");
             t.key(Qt::Key_Left);
             t.key(Qt::Key_Left, Qt::NoModifier, true);
             t.key(Qt::Key_Up);
             // The default yaw is 35, so one accepted press gives 30. Had the repeat counted, it
             // would be 25.
             EXPECT_NEAR(t.param("yaw"), 30.0, 1e-9);
             EXPECT_NEAR(t.param("pitch"), 30.0, 1e-9);
             EXPECT_EQ(t.started, 2);
             t.lab("circle");
             t.key(Qt::Key_Right);
             t.key(Qt::Key_Up);
             t.key(Qt::Key_Down);
             // From 35, Right and Up each add one degree and Down takes one away.
             EXPECT_NEAR(t.param("theta"), 36.0, 1e-9);
             t.lab("vectors");
             // In this lab the arrows move the selected point, so one has to be chosen before the
             // keys are sent.
             t.canvas->selected = "C";
             t.key(Qt::Key_Right);
             t.key(Qt::Key_Down, Qt::ShiftModifier);
             EXPECT_NEAR(t.point("C").x(), 0.25, 1e-9);
             EXPECT_NEAR(t.point("C").y(), 2.9, 1e-9);
             for (int i = 0; i < 30; ++i) t.key(Qt::Key_Right);
             EXPECT_NEAR(t.point("C").x(), 4.0, 1e-9);
             // Two single presses and thirty repeats of Right. C reaches x = 4 after fifteen of
             // those, and the other fifteen still count as edits although the point stays at its
             // limit.
             EXPECT_EQ(t.edits, 32);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*this);
        // Some cases finish with the button down. Releasing it and then waiting 1000 ms, longer
        // than the 600 ms touch window, lets the next case begin with an accepted mouse press.
        mouse(QEvent::MouseButtonRelease, {0, 0});
        Clock::instance().advance_ms(1000);
    }
}

// The mapping of each lab: the origin in the middle, the extent raised by what must stay visible.
TEST_F(LabCanvas, ScaleKeepsTheFigureInView) {
    struct Case {
        const char* lab;
        const char* state;
        // Half the visible height in figure units. The expected values are the farthest reach plus
        // a margin: 4 + 1 for M at x = -4, 8 + 1 for Q, and 3 + 2 + 0.6 for a circle of radius 2
        // around A. The default complex figure stays at 4.8.
        double extent;
    };
    const Case cases[] = {
        {"complex", "{}", 4.8},
        {"complex", R"({"points":{"M":[-4,1]}})", 5.0},
        {"transform", R"({"points":{"M":[4,0]},"p":{"k":2,"angle":0,"bx":0,"by":0}})", 9.0},  // Q = (8, 0)
        {"locus", R"({"points":{"A":[3,0]},"p":{"r":2}})", 5.6},
        {"vectors", R"({"points":{"A":[0,0],"B":[4,0],"C":[0,4]}})", 5.0},
        {"circle", R"({"p":{"theta":90}})", 1.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lab) + " " + c.state);
        const LabState s = state_of(c.lab, c.state);
        lab(c.lab, &s);
        EXPECT_NEAR(canvas->extent(), c.extent, 1e-9);
        EXPECT_EQ(canvas->centre(), QPointF(190, 150));
        // At 380 by 300 the margins leave 312 by 238 pixels. The smaller half, 119, must hold the
        // extent, so 4.8 units give about 24.8 px per unit.
        EXPECT_NEAR(canvas->scale(), (std::min(380 - 68.0, 300 - 62.0) / 2) / c.extent, 1e-9);
        const QPointF v(1.25, -0.5);
        EXPECT_NEAR(QLineF(canvas->inverse(canvas->world(v)), v).length(), 0.0, 1e-9);
    }
}

// Texts never overlap: a wanted place that is taken moves to the next free offset.
TEST_F(LabCanvas, LabelsTakeTheNextFreeOffset) {
    lab("complex");
    // Forgets the boxes already taken, so the first request gets its wanted place: 16 px above the
    // given point and 20 px high. The offsets then follow in a fixed order, and 22 is that height
    // plus a 2 px gap.
    canvas->begin_labels();
    const QRectF first = canvas->place_label(10, {100, 100});
    EXPECT_EQ(first, QRectF(100, 84, 10, 20));
    EXPECT_EQ(canvas->place_label(10, {100, 100}), first.translated(0, 22));
    EXPECT_EQ(canvas->place_label(10, {100, 100}), first.translated(0, -22));
    EXPECT_EQ(canvas->place_label(10, {100, 100}), first.translated(-28, 22));
    EXPECT_EQ(canvas->place_label(10, {100, 100}), first.translated(28, -22));
    EXPECT_EQ(canvas->place_label(10, {100, 100}), first);  // none free: the wanted box
    // A wider text overlaps the diagonal places by the 2 px kept between boxes.
    canvas->begin_labels();
    for (int i = 0; i < 3; ++i) canvas->place_label(30, {100, 100});
    EXPECT_EQ(canvas->place_label(30, {100, 100}), QRectF(100, 84, 30, 20));
    // Held inside the canvas: a text wanted past the top right corner sits 8 px from the right.
    EXPECT_EQ(canvas->place_label(40, {400, 5}), QRectF(380 - 40 - 8, 4, 40, 20));
    // Every text a default figure writes keeps clear of the others.
    for (const QString& id : Geometry3ASModel::IDS()) {
        SCOPED_TRACE(id.toStdString());
        lab(id);
        // Grabbing paints the widget at once, which fills the list of written boxes read next.
        canvas->grab();
        const QList<QRectF>& boxes = canvas->written();
        // Without a minimum count, a figure that wrote no text would pass the overlap check with
        // nothing compared.
        ASSERT_GT(boxes.size(), 3);
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = 0; j < i; ++j) EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " over " << j;
    }
}

TEST_F(LabCanvas, NarrowerThan80PixelsDrawsNothing) {
    lab("vectors");
    for (const int w : {79, 80}) {
        canvas->resize(w, 300);
        QImage image(canvas->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Window background drawing is left out of the flags, so a pixel that is no longer
        // transparent was painted by the canvas itself.
        canvas->render(&image, {}, {}, QWidget::DrawChildren);
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x) painted = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_EQ(painted, w == 80) << w;
        EXPECT_EQ(canvas->written().isEmpty(), w == 79);
    }
}

// Held-out geometry of the 3D view: the rotation and tilt computed here, the plane's patch
// checked against its equation, on seeded random views and planes.
TEST_F(LabCanvas, SpaceViewProjectsAndSpansThePlane) {
    std::mt19937 random(1234);
    // Yaw and pitch cover the ranges that dragging can reach, -360 to 360 and -65 to 65.
    std::uniform_real_distribution<double> coord(-4, 4), angle(-360, 360), tilt(-65, 65), constant(-6, 6);
    lab("space");
    for (int trial = 0; trial < 200; ++trial) {
        const double yaw = angle(random), pitch = tilt(random);
        for (auto& [k, v] : canvas->state.p) {
            if (k == "yaw") v = yaw;
            if (k == "pitch") v = pitch;
        }
        const LabVec3 v{coord(random), coord(random), coord(random)};
        const double c = std::cos(yaw * PI / 180), s = std::sin(yaw * PI / 180);
        // Yaw turns the point about the z axis, then pitch mixes the turned depth ry into the
        // screen height. With both at 0 the result is simply (x, z).
        const double rx = v.x * c - v.y * s, ry = v.x * s + v.y * c;
        const double tp = pitch * PI / 180;
        const QPointF expected(rx, v.z * std::cos(tp) - ry * std::sin(tp));
        ASSERT_NEAR(QLineF(canvas->project(v), expected).length(), 0.0, 1e-9) << trial;

        LabVec3 n{coord(random), coord(random), coord(random)};
        if (trial % 10 == 0) n = {0, coord(random), 0};  // along y: the other helper direction
        // A normal this short has hardly any direction to build a patch from. The projection above
        // has already been checked for this trial.
        if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 0.01) continue;
        const double d = constant(random);
        const auto corners = Geometry3ASCanvas::plane_patch(n, d);
        const auto dotn = [&n](const LabVec3& p) { return n.x * p.x + n.y * p.y + n.z * p.z; };
        for (const LabVec3& p : corners) ASSERT_NEAR(dotn(p), d, 1e-9) << trial;
        for (int i = 0; i < 4; ++i) {
            // Corners come in order around the patch, so the neighbours of corner 0 are 1 and 3.
            // The two edges meeting at each corner must be 6 long and perpendicular.
            const LabVec3 &a = corners[size_t(i)], &b = corners[size_t((i + 1) % 4)], &e = corners[size_t((i + 3) % 4)];
            const LabVec3 side{b.x - a.x, b.y - a.y, b.z - a.z}, other{e.x - a.x, e.y - a.y, e.z - a.z};
            ASSERT_NEAR(std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z), 6.0, 1e-9);
            ASSERT_NEAR(side.x * other.x + side.y * other.y + side.z * other.z, 0.0, 1e-9);  // square corners
            ASSERT_NEAR(dotn(side), 0.0, 1e-9);  // perpendicular to n
        }
    }
}

// The six labs at their defaults and space with its plane seen edge-on, in both modes, at 380x300.
TEST_F(LabCanvas, FiguresDrawAsTheirImages) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // Checked before use, because the loop below calls through this pointer.
    ASSERT_TRUE(palette);
    struct Shot {
        QString name, lab;
        LabState state;
    };
    QList<Shot> shots;
    for (const QString& id : Geometry3ASModel::IDS()) shots << Shot{id, id, Geometry3ASModel::defaults(id)};
    // Yaw 0 and pitch 0 look along y: the level plane z = 1 shows as a line.
    shots << Shot{"space_edge_on", "space",
                  state_of("space", R"({"p":{"nx":0,"ny":0,"nz":1,"d":1,"yaw":0,"pitch":0}})")};
    for (const bool light : {true, false}) {
        // The mode is set before the lab is loaded and grabbed, so the image is drawn with the
        // colours its file name states.
        palette->set_light(light);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name.toStdString() + (light ? " light" : " dark"));
            lab(shot.lab, &shot.state);
            const QString file = QStringLiteral("tests/fixtures/geometry/lab3as_%1_%2.png").arg(shot.name, light ? "light" : "dark");
            // A small difference below 0.002 is accepted, so the images need not match pixel for
            // pixel.
            EXPECT_LT(GoldenImage::against(canvas->grab().toImage(), source_path(file)), 0.002) << file.toStdString();
        }
    }
}

}  // namespace
