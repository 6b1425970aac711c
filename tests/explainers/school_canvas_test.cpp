// The school figures: what each draws where as its phase moves, the layout units under a larger
// unit, the smallest width drawn, and golden images of the seventeen figures.
#include "support/AppFixture.h"
#include "support/GoldenImage.h"
#include "support/PaintedShapes.h"

#include "explainers/GuidedSchoolCanvas.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using Canvas = GuidedSchoolCanvas;
using PaintedShapes::Shape;

// One topic of each figure.
const QStringList FIGURES{"pythagore",   "thales",     "identity", "inscribed_angle", "central_symmetry", "stats",
                          "systems",     "vectors",    "sets",     "homothety",       "space_geo",        "probability",
                          "prob_tree",   "sequences",  "barycenter", "func_comp",     "oriented_angles"};
// Holds the 17 topics of FIGURES plus ten that redraw one of those figures in a variant, such as
// trig_right beside pythagore. The shape-by-shape comparison runs over this full list, while the
// picture tests take the shorter one.
const QStringList TOPICS{"pythagore", "trig_right", "thales",  "identity",    "diff_squares",   "inscribed_angle",
                         "central_symmetry", "stats", "affine", "linear",     "systems",        "sign",
                         "second_degree", "quadratic", "derivative", "limits", "vectors",       "scalar_product",
                         "sets",      "homothety",  "space_geo", "probability", "prob_tree",    "sequences",
                         "barycenter", "func_comp", "oriented_angles"};

// Fixture that puts a canvas on screen, sets its phase by hand and reads back what it paints as a
// list of shapes. Expected positions are worked out here independently of the canvas, so moving a
// margin or a scale in the drawing code means moving the same number in these tests.
class SchoolCanvas : public StageFixture {
protected:
    // At unit 1 the canvas is its own window; at a larger unit it sits in a window that wide.
    std::unique_ptr<QWidget> make(const QString& topic, QSize size = {412, 260}, double unit = 1) {
        // The host owns the canvas through Qt's parent link, so the raw pointer below needs no
        // delete. The returned host must outlive every use of canvas_of, whose pointer dies with
        // it.
        auto host = std::make_unique<QWidget>();
        Canvas* canvas = new Canvas(host.get());
        canvas->topic = topic;
        // At unit 2 the window is 2560 wide, whatever the canvas size. The window, not the canvas,
        // sets the unit, which is why callers pass a doubled size along with a doubled unit.
        host->resize(unit == 1 ? size : QSize(int(1280 * unit), size.height() + 10));
        canvas->resize(size);
        // Showing comes before any recording because a canvas that was never shown paints nothing.
        // The events are then processed so that the pending show and resize work is done when the
        // test starts.
        host->show();
        QCoreApplication::processEvents();
        return host;
    }
    static Canvas* canvas_of(const std::unique_ptr<QWidget>& host) { return host->findChild<Canvas*>(); }
    // The phase stays set on the canvas after the call, so a test may jump back and forth in phase
    // on one host: each recording depends on the phase given here, not on the calls before it.
    static QList<Shape> at(const std::unique_ptr<QWidget>& host, double t) {
        canvas_of(host)->phase = t;
        return PaintedShapes::record(canvas_of(host));
    }
    // The unit frame and window frame of a 412 x 260 canvas at unit 1.
    static QPointF p(double x, double y, double w = 412, double h = 260) { return {28 + x * (w - 56), h - 30 - y * (h - 56)}; }
    // Maps graph coordinates to pixels: first to fractions of the window, then through p, which
    // flips y. With x from -2 to 4 and y from -3 to 6, the point (0, 1) becomes (1/3, 4/9), that
    // is about (146.7, 139.3).
    static QPointF gp(double x, double y, double xmin, double xmax, double ymin, double ymax) {
        return p((x - xmin) / (xmax - xmin), (y - ymin) / (ymax - ymin));
    }
    // The texts as written: a line falls into runs, one per font, that start where the last ended.
    static QStringList texts(const QList<Shape>& shapes, const QString& wanted = {}) {
        QStringList out;
        QPointF last(-1e9, -1e9);
        for (const Shape& s : PaintedShapes::texts(shapes)) {
            // The distance is measured between the starts of two neighbouring runs, so a long line
            // still joins run by run. The limit of 40 must stay below the gap between separate
            // labels on one row: axis numbers one unit apart in a window six units wide are 356 /
            // 6, about 59 pixels, apart.
            if (!out.isEmpty() && s.at.y() == last.y() && s.at.x() > last.x() && s.at.x() - last.x() < 40) out.last() += s.text;
            else out << s.text;
            last = s.at;
        }
        // Filtering comes after the joining and compares whole lines, so a search for "4" does not
        // count "140° + 80° = 220°", and a label split over several fonts is still found.
        if (!wanted.isEmpty()) out.removeIf([&](const QString& t) { return t != wanted; });
        return out;
    }
    // Looks for a filled ellipse by colour, centre and width. The height is not compared, nor is
    // the place in the painting order, so a match does not prove that the disc ends up uncovered.
    static bool disc_at(const QList<Shape>& shapes, const QColor& colour, QPointF centre, double radius) {
        for (const Shape& s : PaintedShapes::filled(shapes, colour))
            if (s.kind == Shape::Ellipse && QLineF(s.box.center(), centre).length() < 1e-6 &&
                std::abs(s.box.width() - 2 * radius) < 1e-6)
                return true;
        return false;
    }
};

// Fixes the lower bound as inclusive, 99 being too narrow and 100 enough, for a geometric figure
// as well as for a graph. An unknown topic is no error: it leaves the background panel without a
// figure.
TEST_F(SchoolCanvas, NothingBelowAHundredPixelsNorWithoutAFont) {
    for (const QString& topic : {QStringLiteral("pythagore"), QStringLiteral("affine")}) {
        auto narrow = make(topic, {99, 260});
        EXPECT_TRUE(PaintedShapes::record(canvas_of(narrow)).isEmpty()) << topic.toStdString();
        auto wide = make(topic, {100, 260});
        EXPECT_FALSE(PaintedShapes::record(canvas_of(wide)).isEmpty()) << topic.toStdString();
    }
    Canvas hidden;  // never shown: it has no font yet
    hidden.resize(412, 260);
    EXPECT_TRUE(PaintedShapes::record(&hidden).isEmpty());
    auto unknown = make(QStringLiteral("no_such_topic"));
    const QList<Shape> panel = PaintedShapes::record(canvas_of(unknown));
    // Stops the test here if the list is empty, since the next line reads the first element.
    ASSERT_EQ(panel.size(), 1) << "the panel alone";
    EXPECT_EQ(panel[0].brush, Canvas::SURFACE);
}

// Checks that the unit is a pure scale: the layout sees 412 x 260 in both cases, and every
// recorded coordinate at unit 2 is twice the one at unit 1. A margin or radius written in raw
// pixels, without the unit, would break this.
TEST_F(SchoolCanvas, LargerUnitDrawsTheSameFigureLarger) {
    for (const QString& topic : TOPICS)
        for (const double t : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(topic.toStdString() + " " + std::to_string(t));
            auto one = make(topic, {412, 260}, 1);
            auto two = make(topic, {824, 520}, 2);
            const QList<Shape> small = at(one, t), large = at(two, t);
            EXPECT_DOUBLE_EQ(canvas_of(two)->layout_width(), 412);
            EXPECT_DOUBLE_EQ(canvas_of(two)->layout_height(), 260);
            // Both lists are walked with one index, so equal lengths are a condition for the loop.
            // The same holds for the points of each shape below.
            ASSERT_EQ(small.size(), large.size());
            for (int i = 0; i < small.size(); ++i) {
                ASSERT_EQ(small[i].points.size(), large[i].points.size()) << i;
                for (int k = 0; k < small[i].points.size(); ++k)
                    EXPECT_LT(QLineF(small[i].points[k] * 2, large[i].points[k]).length(), 1e-6) << i;
                EXPECT_LT(QLineF(small[i].at * 2, large[i].at).length(), 1e-6) << i;
                EXPECT_LT(QLineF(small[i].box.topLeft() * 2, large[i].box.topLeft()).length(), 1e-6) << i;
                EXPECT_LT(QLineF(small[i].box.bottomRight() * 2, large[i].box.bottomRight()).length(), 1e-6) << i;
                EXPECT_EQ(small[i].text, large[i].text);
            }
            // The height the canvas asks of its layout grows with the unit as well: 260 x 2.
            EXPECT_EQ(canvas_of(two)->minimumHeight(), 520);
        }
    // And as a picture: the unit-2 figure brought down to half its size is the unit-1 one.
    for (const QString& topic : FIGURES) {
        // No phase is set here, so both canvases are compared at the phase they start with.
        auto one = make(topic, {412, 260}, 1);
        auto two = make(topic, {824, 520}, 2);
        const QImage small = canvas_of(one)->grab().toImage();
        const QImage large = canvas_of(two)->grab().toImage().scaled(412, 260, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The limit is ten times looser than that of the golden images, because smooth downscaling
        // blends edge pixels differently from drawing them at the small size. Both images are
        // brought to one pixel format before they are compared.
        EXPECT_LT(GoldenImage::differing(small.convertToFormat(QImage::Format_ARGB32), large.convertToFormat(QImage::Format_ARGB32)),
                  0.02)
            << topic.toStdString();
    }
}

TEST_F(SchoolCanvas, BarsGrowThenTheMeanLineComes) {
    auto canvas = make(QStringLiteral("stats"));
    // The bars stand on y = 224, and one unit of value is 190 / 11, about 17.3 pixels. The tallest
    // bar, 10, is thus about 172.7 high.
    const double base = 260 - 36, unit = (260 - 70) / 11.0;
    const int values[] = {4, 6, 8, 10, 7};
    // Each row gives a phase, the share of full height reached and whether the mean line is there.
    // The rows fit a share of 1.4 times the phase, capped at 1: 0.5 gives 0.7, and 0.8 is already
    // past the cap. The last row goes back to 0 to show that nothing lingers from the later phase.
    for (const auto [t, share, mean] : {std::tuple{0.5, 0.7, false}, {0.8, 1.0, true}, {0.0, 0.0, false}}) {
        SCOPED_TRACE(t);
        const QList<Shape> shapes = at(canvas, t);
        const QList<Shape> bars = PaintedShapes::filled(shapes, Canvas::BLUE);
        ASSERT_EQ(bars.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(bars[i].box.height(), values[i] * unit * share, 1e-9);
            EXPECT_NEAR(bars[i].box.bottom(), base, 1e-9);
            // Five equal slots share the 348 pixels between the side margins, so the left edges
            // are 69.6 apart: 32, 101.6 and so on.
            EXPECT_NEAR(bars[i].box.left(), 32 + i * (412 - 64) / 5.0, 1e-9);
        }
        const QList<Shape> gold = PaintedShapes::stroked(shapes, Canvas::GOLD);
        ASSERT_EQ(gold.size(), mean ? 1 : 0);
        if (mean) {
            // The mean of 4, 6, 8, 10 and 7 is 35 / 5 = 7, so the line lies at 224 - 7 x 17.27,
            // about 103.1. Checking both ends at that height also shows that it is level.
            EXPECT_NEAR(gold[0].points[0].y(), base - 7 * unit, 1e-9);
            EXPECT_NEAR(gold[0].points[1].y(), base - 7 * unit, 1e-9);
            EXPECT_EQ(texts(shapes, QStringLiteral("7")).size(), 2) << "the bar's value and the mean's";
        }
    }
}

TEST_F(SchoolCanvas, GraphsTraceFromTheLeftInsideTheirWindow) {
    auto affine = make(QStringLiteral("affine"));
    // The window shared by the affine, parabola and systems checks in this test. The limits figure
    // has another one, so its points need their own mapping further down.
    const auto g = [](double x, double y) { return gp(x, y, -2, 4, -3, 6); };
    QList<Shape> shapes = at(affine, 0);
    EXPECT_TRUE(PaintedShapes::stroked(shapes, Canvas::BLUE).isEmpty());
    EXPECT_TRUE(disc_at(shapes, Canvas::GOLD, g(0, 1), 6));
    QColor grid = Canvas::INK;
    // The alpha has to match the one the grid is painted with, since the shapes are looked up by
    // colour. Plain INK would stand for other strokes.
    grid.setAlphaF(0.12f);
    EXPECT_EQ(PaintedShapes::stroked(shapes, grid).size(), 7 + 10) << "x from -2 to 4, y from -3 to 6";
    EXPECT_EQ(texts(shapes, QStringLiteral("4")).size(), 2) << "x = 4 and y = 4";
    EXPECT_TRUE(texts(shapes, QStringLiteral("-3")).isEmpty()) << "odd heights unlabelled";
    // The line is y = x + 1, so it enters the window at (-2, -1) and leaves it at (4, 5). The gold
    // point rides on it from x = 0 at the start to x = 2 at the end.
    shapes = at(affine, 1);
    const QList<Shape> line = PaintedShapes::stroked(shapes, Canvas::BLUE);
    ASSERT_EQ(line.size(), 1);
    EXPECT_LT(QLineF(line[0].points.first(), g(-2, -1)).length(), 1e-9);
    EXPECT_LT(QLineF(line[0].points.last(), g(4, 5)).length(), 1e-9);
    EXPECT_TRUE(disc_at(shapes, Canvas::GOLD, g(2, 3), 6));
    // Halfway, the samples up to i = 60: x = 1.
    EXPECT_LT(QLineF(PaintedShapes::stroked(at(affine, 0.5), Canvas::BLUE)[0].points.last(), g(1, 2)).length(), 1e-9);

    // The parabola's samples above 6 join nothing: its branches stop at -1.8 and 3.8.
    auto parabola = make(QStringLiteral("second_degree"));
    shapes = at(parabola, 1);
    const QList<Shape> curve = PaintedShapes::stroked(shapes, Canvas::BLUE);
    // One stroke means that the visible branch is a single path. The curve is (x - 1)² - 2 sampled
    // every 0.05: at x = -1.8 it gives 5.84, while at -1.85 it gives about 6.12, above the
    // window's top of 6.
    ASSERT_EQ(curve.size(), 1);
    EXPECT_LT(QLineF(curve[0].points.first(), g(-1.8, 5.84)).length(), 1e-9);
    EXPECT_LT(QLineF(curve[0].points.last(), g(3.8, 5.84)).length(), 1e-9);
    EXPECT_TRUE(disc_at(shapes, Canvas::GOLD, g(1, -2), 6));
    EXPECT_EQ(texts(shapes, QStringLiteral("S(1,-2)")).size(), 1);

    // Two lines meeting at (2, 2); the limit's hole at (2, 4) in its own window.
    auto systems = make(QStringLiteral("systems"));
    EXPECT_EQ(PaintedShapes::stroked(at(systems, 1), Canvas::GREEN).size(), 1);
    // The threshold is strict: at exactly 0.8 the meeting point is still absent, and it comes just
    // after.
    EXPECT_FALSE(disc_at(at(systems, 0.8), Canvas::GOLD, g(2, 2), 6));
    EXPECT_TRUE(disc_at(at(systems, 0.81), Canvas::GOLD, g(2, 2), 6));
    auto limits = make(QStringLiteral("limits"));
    shapes = at(limits, 1);
    const auto l = [](double x, double y) { return gp(x, y, 0, 4, 0, 6); };
    // The hole is a disc in the panel's colour laid over the curve y = x + 2. The two green points
    // sit 0.1 to either side of x = 2, at heights 3.9 and 4.1, and close in on 4 without filling
    // it.
    EXPECT_TRUE(disc_at(shapes, Canvas::SURFACE, l(2, 4), 7));
    EXPECT_TRUE(disc_at(shapes, Canvas::GREEN, l(1.9, 3.9), 5));
    EXPECT_TRUE(disc_at(shapes, Canvas::GREEN, l(2.1, 4.1), 5));
    EXPECT_EQ(PaintedShapes::stroked(at(limits, 0), Canvas::BLUE).size(), 1) << "drawn whole from the start";
}

TEST_F(SchoolCanvas, OrientedAnglesTurnThenAdd) {
    auto canvas = make(QStringLiteral("oriented_angles"));
    // The expected centre is (206, 145.6), and the radius is the smaller of 123.6 and 83.2, so
    // here the height decides.
    const QPointF o(206, 0.56 * 260);
    const double r = std::min(0.3 * 412, 0.32 * 260);
    // Reads the angle of the gold vector back from its drawn tip. The y difference is taken as
    // centre minus tip because screen y grows downwards, which makes counterclockwise angles
    // positive.
    const auto v_angle = [&](double t) {
        const QList<Shape> gold = PaintedShapes::stroked(at(canvas, t), Canvas::GOLD);
        const QPointF end = gold[0].points[1];  // the shaft, drawn first
        return std::atan2(o.y() - end.y(), end.x() - o.x()) * 180 / std::numbers::pi;
    };
    // The vector turns evenly and is done at phase 0.6: half of that gives 70°, and from there on
    // it rests at 140°.
    EXPECT_NEAR(v_angle(0.3), 70, 1e-9);
    EXPECT_NEAR(v_angle(0.6), 140, 1e-9);
    EXPECT_NEAR(v_angle(0.9), 140, 1e-9);
    EXPECT_TRUE(PaintedShapes::stroked(at(canvas, 0.7), Canvas::GREEN).isEmpty());
    const QList<Shape> green = PaintedShapes::stroked(at(canvas, 0.71), Canvas::GREEN);
    ASSERT_FALSE(green.isEmpty());
    const QPointF w = green[0].points[1];
    EXPECT_NEAR(QLineF(o, w).length(), r, 1e-9);
    // atan2 answers between -180° and 180°, so the 220° sum comes back as -140°. Comparing with
    // 220 directly would fail on a correct drawing.
    EXPECT_NEAR(std::atan2(o.y() - w.y(), w.x() - o.x()) * 180 / std::numbers::pi, 220 - 360, 1e-9);
    EXPECT_EQ(texts(at(canvas, 0), QStringLiteral("140° + 80° = 220°")).size(), 1);
}

TEST_F(SchoolCanvas, CountedFiguresShowTheirNumbers) {
    auto sequences = make(QStringLiteral("sequences"));
    // The rows fit 1 + floor(5t) pairs, capped at 5: 0.19 still gives 1, 0.2 gives 2, and without
    // the cap phase 1 would give a sixth pair. Values just below and on a step are used to pin
    // where each bar comes in.
    for (const auto [t, pairs] : {std::pair{0.0, 1}, {0.19, 1}, {0.2, 2}, {0.79, 4}, {0.8, 5}, {1.0, 5}}) {
        const QList<Shape> shapes = at(sequences, t);
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::BLUE).size(), pairs) << t;
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::GOLD).size(), pairs) << t;
    }
    // v(4) = 16 units, u(4) = 5.
    const QList<Shape> gold = PaintedShapes::filled(at(sequences, 1), Canvas::GOLD);
    // Relies on the bars being painted in order, the last gold one belonging to the last term. One
    // unit is 195 / 18, about 10.8 pixels, so 16 units are about 173.3 high.
    EXPECT_NEAR(gold.last().box.height(), 16 * (260 - 65) / 18.0, 1e-9);

    auto cells = make(QStringLiteral("probability"));
    const struct {
        double t;
        int gold, blue, hidden;
    } cases[] = {{0, 1, 0, 15}, {0.5, 4, 5, 7}, {1, 4, 12, 0}};
    for (const auto& c : cases) {
        const QList<Shape> shapes = at(cells, c.t);
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::GOLD).size(), c.gold) << c.t;
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::BLUE).size(), c.blue) << c.t;
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::HIDDEN_CELL).size(), c.hidden) << c.t;
    }

    auto homothety = make(QStringLiteral("homothety"));
    for (const auto& [t, label] : {std::pair{0.0, "k=1.0"}, {0.5, "k=1.5"}, {1.0, "k=2.0"}})
        EXPECT_EQ(texts(at(homothety, t), QString::fromLatin1(label)).size(), 1) << label;
    // The image's corners lie on the rays from O at k times the distance.
    const QList<Shape> shapes = at(homothety, 1);
    // Blue is the original triangle and green its image. At phase 1 the ratio is 2, the value the
    // corner check below multiplies by.
    const QList<Shape> blue = PaintedShapes::stroked(shapes, Canvas::BLUE), green = PaintedShapes::stroked(shapes, Canvas::GREEN);
    ASSERT_EQ(blue.size(), 1);
    ASSERT_EQ(green.size(), 1);
    const QPointF o(35, 260 - 25);
    // Corners are paired by index, so both triangles must be drawn starting from the same corner
    // and in the same order.
    for (int i = 0; i < 3; ++i) EXPECT_LT(QLineF(o + 2 * (blue[0].points[i] - o), green[0].points[i]).length(), 1e-9);
}

// Runs the same triangle checks for both topics, since the trigonometry variant keeps the sides
// and adds an arc.
TEST_F(SchoolCanvas, TriangleIsThreeFourFiveAndTheTrigArcSpansA) {
    for (const bool trig : {false, true}) {
        auto canvas = make(trig ? QStringLiteral("trig_right") : QStringLiteral("pythagore"));
        const QList<Shape> shapes = at(canvas, 1);
        const QList<Shape> ca = PaintedShapes::stroked(shapes, Canvas::BLUE), ab = PaintedShapes::stroked(shapes, Canvas::GREEN);
        QList<Shape> gold = PaintedShapes::stroked(shapes, Canvas::GOLD);
        ASSERT_EQ(ca.size(), 1);
        ASSERT_EQ(ab.size(), 1);
        ASSERT_EQ(gold.size(), trig ? 2 : 1);
        // The scale is the smaller of 78 and 47, so the height decides and the sides are 188, 141
        // and 235 pixels.
        const double s = std::min((412 - 100) / 4.0, (260 - 72) / 4.0);
        // The side is read as the first gold stroke, which means that the arc must be painted
        // after it.
        const QLineF cb(gold[0].points[0], gold[0].points[1]);
        EXPECT_NEAR(QLineF(ca[0].points[0], ca[0].points[1]).length(), 4 * s, 1e-9);
        EXPECT_NEAR(cb.length(), 3 * s, 1e-9);
        EXPECT_NEAR(QLineF(ab[0].points[0], ab[0].points[1]).length(), 5 * s, 1e-9);
        if (trig) {
            // A is the second end of the blue side. The arc is drawn as 25 points, each 28 pixels
            // from that corner, so it is centred on A.
            const QPointF a = ca[0].points[1];
            ASSERT_EQ(gold[1].points.size(), 25);
            for (const QPointF& q : gold[1].points) EXPECT_NEAR(QLineF(a, q).length(), 28, 1e-9);
        }
        // The side labels come one after another, with strict thresholds: "4" is missing at 0.2
        // and there at 0.21, and "5" is still missing at 0.6.
        EXPECT_EQ(texts(at(canvas, 0.2), QStringLiteral("4")).size(), 0);
        EXPECT_EQ(texts(at(canvas, 0.21), QStringLiteral("4")).size(), 1);
        EXPECT_EQ(texts(at(canvas, 0.6), QStringLiteral("5")).size(), 0);
    }
}

TEST_F(SchoolCanvas, MovingPointsFollowThePhase) {
    // Thales: M from a quarter to half of AB.
    auto thales = make(QStringLiteral("thales"));
    const QPointF a = p(0.12, 0.9), b = p(0.14, 0.08);
    for (const double t : {0.0, 1.0})
        EXPECT_TRUE(disc_at(at(thales, t), Canvas::GOLD, a + (0.25 + 0.25 * t) * (b - a), 5)) << t;
    // The half turn: A's image at 2O - A, named only at the end.
    auto symmetry = make(QStringLiteral("central_symmetry"));
    const QPointF o(206, 130), start = o + QPointF(-0.25 * 412, -0.22 * 260);
    EXPECT_TRUE(disc_at(at(symmetry, 0), Canvas::GOLD, start, 7));
    EXPECT_TRUE(disc_at(at(symmetry, 1), Canvas::GOLD, 2 * o - start, 7));
    // A quarter turn clockwise on screen: up-left goes to up-right.
    const QPointF v = start - o;
    // Turning (-103, -57.2) by a quarter gives (57.2, -103). With y pointing down, the swap (x, y)
    // to (-y, x) is the clockwise turn. This midpoint tells a rotation from a straight slide,
    // which would pass through the centre.
    EXPECT_TRUE(disc_at(at(symmetry, 0.5), Canvas::GOLD, o + QPointF(-v.y(), v.x()), 7));
    EXPECT_TRUE(texts(at(symmetry, 0.95), QStringLiteral("A′")).isEmpty());
    EXPECT_EQ(texts(at(symmetry, 1), QStringLiteral("A′")).size(), 1);
    // The barycentre from the middle to three quarters of AB.
    auto balance = make(QStringLiteral("barycenter"));
    // The segment runs from x = 30 to x = 382, so the point goes from 206 to 30 + 264 = 294 at an
    // unchanged height.
    EXPECT_TRUE(disc_at(at(balance, 0), Canvas::GOLD, {206, 0.53 * 260}, 8));
    EXPECT_TRUE(disc_at(at(balance, 1), Canvas::GOLD, {30 + 0.75 * (412 - 60), 0.53 * 260}, 8));
    // The composed value travels the whole line.
    auto composition = make(QStringLiteral("func_comp"));
    EXPECT_TRUE(disc_at(at(composition, 0), Canvas::GOLD, {20, 130}, 6));
    EXPECT_TRUE(disc_at(at(composition, 1), Canvas::GOLD, {412 - 18, 130}, 6));
    // The sum of vectors: v slides to the tip of u, then u + v is drawn.
    auto vectors = make(QStringLiteral("vectors"));
    const double s = std::min((412 - 80) / 4.0, (260 - 70) / 4.0);
    // In grid steps of 47.5 pixels, u is (2, 1) and v is (1, 2), so the sum ends at (3, 3). Upward
    // steps are negative on screen.
    const QPointF origin(0.3 * 412, 0.68 * 260), tip = origin + QPointF(2 * s, -s);
    EXPECT_LT(QLineF(PaintedShapes::stroked(at(vectors, 1), Canvas::GOLD)[0].points[0], tip).length(), 1e-9);
    EXPECT_TRUE(PaintedShapes::stroked(at(vectors, 0.6), Canvas::GREEN).isEmpty());
    EXPECT_LT(QLineF(PaintedShapes::stroked(at(vectors, 1), Canvas::GREEN)[0].points[1], origin + QPointF(3 * s, -3 * s)).length(),
              1e-9);
}

TEST_F(SchoolCanvas, PartsComeInAtTheirPhase) {
    QColor faint_ink = Canvas::INK;
    faint_ink.setAlphaF(0.5f);
    // Each row brackets one threshold: the count at the threshold itself, then the count 0.01
    // later. Counts cover all shapes of that colour, so adding another shape in the same colour to
    // a figure changes its row.
    const struct {
        const char* topic;
        QColor colour;
        bool filled;  // filled shapes of the colour, else stroked ones
        double before, after;
        int count_before, count_after;
    } cases[] = {
        {"identity", Canvas::GOLD, false, 0.35, 0.36, 2, 2},  // the two ab pieces are there from the start
        {"diff_squares", Canvas::SURFACE, true, 0.3, 0.31, 1, 2},  // the panel, then b² painted away
        {"inscribed_angle", Canvas::GOLD, false, 0.2, 0.21, 0, 2},  // OA and OB
        {"inscribed_angle", Canvas::GREEN, false, 0.6, 0.61, 0, 2},  // CA and CB
        {"sets", Canvas::GREEN, false, 0.3, 0.31, 0, 1},
        {"space_geo", Canvas::GREEN, false, 0.3, 0.31, 0, 1},  // the back face
        {"space_geo", faint_ink, false, 0.3, 0.31, 0, 4},  // the depth edges
        {"prob_tree", Canvas::BLUE, false, 0.4, 0.41, 1, 4},
        {"sign", Canvas::GOLD, true, 0.6, 0.61, 0, 2},  // the roots
        {"quadratic", Canvas::GOLD, true, 0.6, 0.61, 0, 2},
        {"second_degree", Canvas::GOLD, true, 0.6, 0.61, 0, 1},  // the vertex
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + " " + c.colour.name(QColor::HexArgb).toStdString());
        auto canvas = make(QString::fromLatin1(c.topic));
        // Fills and strokes are counted apart, as one colour can serve both. Colours include their
        // alpha, which keeps the faint depth edges separate from strokes in full ink.
        const auto count = [&](double t) {
            const QList<Shape> shapes = at(canvas, t);
            return int((c.filled ? PaintedShapes::filled(shapes, c.colour) : PaintedShapes::stroked(shapes, c.colour)).size());
        };
        EXPECT_EQ(count(c.before), c.count_before);
        EXPECT_EQ(count(c.after), c.count_after);
    }
    // The identity's labels come with the pieces drifting 6 apart.
    auto identity = make(QStringLiteral("identity"));
    EXPECT_TRUE(texts(at(identity, 0.35), QStringLiteral("ab")).isEmpty());
    EXPECT_EQ(texts(at(identity, 0.36), QStringLiteral("ab")).size(), 2);
    // The square's side is the smaller of 332 and 195, and a is 117. At the end the green piece
    // therefore starts at 108.5 + 117 + 6 = 231.5.
    const double side = std::min(412 - 80.0, 260 - 65.0), a = 0.6 * side;
    const QList<Shape> green = PaintedShapes::stroked(at(identity, 1), Canvas::GREEN);
    ASSERT_EQ(green.size(), 1);
    EXPECT_NEAR(green[0].box.left(), (412 - side) / 2 + a + 6, 1e-9);
    // The secant's second point closes in on (1, 1): from x = 1.8 to x = 1.025.
    auto derivative = make(QStringLiteral("derivative"));
    // The points lie on y = x². The gap to x = 1 shrinks from 0.8 to 0.025 but stays above zero,
    // since a secant needs two distinct points to have a slope.
    for (const auto [t, x] : {std::pair{0.0, 1.8}, {1.0, 1.025}})
        EXPECT_TRUE(disc_at(at(derivative, t), Canvas::GOLD, gp(x, x * x, 0, 2, 0, 4.5), 5)) << t;
    // Two orthogonal vectors growing from O.
    auto scalar = make(QStringLiteral("scalar_product"));
    const double s = std::min((412 - 80) / 4.0, (260 - 70) / 4.0);
    const QPointF o(0.3 * 412, 0.4 * 260);
    // At half phase the vectors are (s, -0.5s) and (0.5s, s). Their product is 0.5s² - 0.5s² = 0,
    // so they are already at right angles while growing. The shaft is painted before the head,
    // hence the first shape.
    const QList<Shape> u = PaintedShapes::stroked(at(scalar, 0.5), Canvas::BLUE), v = PaintedShapes::stroked(at(scalar, 0.5), Canvas::GOLD);
    EXPECT_LT(QLineF(u[0].points[1], o + QPointF(s, -0.5 * s)).length(), 1e-9);
    EXPECT_LT(QLineF(v[0].points[1], o + QPointF(0.5 * s, s)).length(), 1e-9);
    EXPECT_EQ(PaintedShapes::stroked(at(scalar, 0), Canvas::BLUE).size(), 1) << "no head on a shaft of length 0";
}

// Compares 17 x 3 x 2 = 102 pictures with stored ones, each from a fresh host. Any intended change
// to a figure's look needs its six images made again.
TEST_F(SchoolCanvas, GoldenImagesAtThreePhasesAndTwoUnits) {
    for (const QString& topic : FIGURES)
        for (const double t : {0.0, 0.5, 1.0})
            for (const int unit : {1, 2}) {
                auto host = make(topic, QSize(412, 260) * unit, unit);
                canvas_of(host)->phase = t;
                // The phase goes into the name in tenths, as 0, 5 or 10, so stats at half phase
                // and unit 2 is school_stats_t5_u2.png. A phase with finer steps would be cut to a
                // tenth and could share a file with another.
                const QString file = QStringLiteral("tests/fixtures/explainers/school_%1_t%2_u%3.png").arg(topic).arg(int(t * 10)).arg(unit);
                EXPECT_LT(GoldenImage::against(canvas_of(host)->grab().toImage(), source_path(file)), 0.002) << file.toStdString();
            }
}

}  // namespace
