// The geometry and trigonometry drawings, read back from a recording paint device at the play
// positions where their parts appear, and against golden images at each caption boundary.
#include "PaletteFixture.h"
#include "support/AppFixture.h"
#include "support/GoldenImage.h"
#include "support/PaintedShapes.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerCanvas.h"
#include "look/Palette.h"

#include <QCoreApplication>
#include <QMap>
#include <QtMath>
#include <cmath>
#include <memory>

namespace {

using Canvas = ExplainerPlayer::ExplainerCanvas;
using PaintedShapes::Shape;

// Ids here drive the sweep, caption and golden tests below, so a new id also needs a golden image
// for each of its key positions in both modes.
const QStringList GEOMETRY{"pythagore",        "thales",    "vectors",    "scalar_product", "homothety",  "barycenter",
                           "inscribed_angle",  "central_symmetry", "space_geo", "trig_right", "trig_circle", "oriented_angles"};

// The colour comes in by value, so the palette constant passed in keeps its own alpha; alpha runs
// from 0 to 1.
QColor with_alpha(QColor col, double alpha) {
    col.setAlphaF(float(alpha));
    return col;
}

// Zero for parallel vectors. Divided by both lengths it is the sine of the angle between them,
// which is how the Thales test uses it.
double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

// The texts of one baseline joined in drawing order: a label may be painted in several runs.
QStringList text_lines(const QList<Shape>& shapes) {
    // The map is keyed by the exact baseline y, so runs at one height join into one string, even
    // when they belong to different labels. As y grows downwards, values() gives the lines from
    // top to bottom.
    QMap<double, QString> lines;
    for (const Shape& s : PaintedShapes::texts(shapes)) lines[s.at.y()] += s.text;
    return lines.values();
}
// Looks for a part of a joined line and minds the case, so a one-letter text is also found inside
// a longer label. An expected absence therefore means that no line holds these characters at all.
bool shows(const QList<Shape>& shapes, const QString& text) {
    for (const QString& line : text_lines(shapes))
        if (line.contains(text)) return true;
    return false;
}
// Tells strokes of one hue apart by their pen width, for instance a 3 px side of the triangle from
// the 2 px outline of the square built on it.
QList<Shape> of_width(const QList<Shape>& shapes, double width) {
    QList<Shape> out;
    for (const Shape& s : shapes)
        if (std::abs(s.pen_width - width) < 1e-9) out << s;
    return out;
}
// Narrows the fills of a colour to ellipses, which sets a point or a weight apart from polygons
// filled in the same hue.
QList<Shape> discs(const QList<Shape>& shapes, const QColor& col) {
    QList<Shape> out;
    for (const Shape& s : PaintedShapes::filled(shapes, col))
        if (s.kind == Shape::Ellipse) out << s;
    return out;
}
// Both axes are checked without stopping the test, so one failure reports the full offset.
void expect_near(QPointF a, QPointF b, double tolerance = 1e-6) {
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
}

// Tests read a drawing as a list of recorded shapes. Each draw() builds a new canvas, so nothing
// carries over from one play position to the next and a test may ask for positions in any order.
class GeometryDrawingsTest : public PaletteFixture {
protected:
    // Topic, position and size are set before recording, because the recorded shapes depend on all
    // three. The default size is the one the expected coordinates are worked out for.
    QList<Shape> draw(const QString& topic, double t, QSize size = {W, H}) {
        Canvas canvas;
        canvas.topic = topic;
        canvas.t = t;
        canvas.resize(size);
        return PaintedShapes::record(&canvas);
    }
    // Read from a canvas built at the moment of the call, unlike C_A or C_GOLD, which the tests
    // reach through the class name.
    static QColor palette_mute() { return Canvas().C_MUTE; }
    // The sheet is higher than wide, so an expected position that mixes up W and H does not match
    // by chance.
    static constexpr int W = 400, H = 600;
    static constexpr double M = 400;  // the smaller side
};

TEST_F(GeometryDrawingsTest, EveryTopicOfTheTwoChaptersDrawsAtEveryPosition) {
    for (const QString& id : GEOMETRY) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(Canvas::draws(id));
        // Besides positions inside the play range, one below it, one above it and a NaN must still
        // give a picture. Only the number of shapes is checked here, as the places are the
        // business of the tests below.
        for (const double t : {0.0, 0.33, 0.5, 1.0, -1.0, 2.0, std::nan("")})
            EXPECT_GE(draw(id, t).size(), 2) << t;  // more than the background
        // A canvas too small or empty draws without failing.
        draw(id, 0.5, {0, 0});
        // The returned shapes are dropped: getting through the call is the whole check.
        draw(id, 0.5, {12, 9});
    }
}

TEST_F(GeometryDrawingsTest, PythagoreBuildsItsSquaresInPhases) {
    // u is the unit of a 3-4-5 triangle. With M = 400 it is 64, so C = (104, 372), A = (104, 116)
    // and B = (296, 372): the legs measure 256 and 192 and the hypotenuse 320, which is 5u.
    const double u = 0.16 * M;
    const QPointF C(0.5 * W - 1.5 * u, 0.62 * H), A = C + QPointF(0, -4 * u), B = C + QPointF(3 * u, 0);
    QList<Shape> bare = draw("pythagore", 0);
    EXPECT_TRUE(PaintedShapes::texts(bare).isEmpty());
    const QList<Shape> hyp = of_width(PaintedShapes::stroked(bare, Canvas::C_C), 3);
    ASSERT_EQ(hyp.size(), 1);
    // Points are compared in order, so the side has to run from A to B; the same segment drawn
    // backwards fails.
    EXPECT_EQ(hyp[0].points, QPolygonF({A, B}));
    EXPECT_NEAR(std::hypot(B.x() - A.x(), B.y() - A.y()), 5 * u, 1e-9);
    ASSERT_EQ(of_width(PaintedShapes::stroked(bare, Canvas::C_B), 3).size(), 1);
    EXPECT_EQ(of_width(PaintedShapes::stroked(bare, Canvas::C_B), 3)[0].points, QPolygonF({C, A}));
    // The right-angle mark inside the angle, up and to the right of C.
    const QList<Shape> mark = PaintedShapes::stroked(bare, Canvas::C_LINE);
    ASSERT_EQ(mark.size(), 1);
    // y grows downwards, hence the top edge at C.y() minus the side. The mark is 0.28 * 64 = 17.92
    // px wide and high.
    EXPECT_EQ(mark[0].points.boundingRect(), QRectF(C.x(), C.y() - 0.28 * u, 0.28 * u, 0.28 * u));

    // The letters are missing at exactly 0, as checked above, and present as soon as the play
    // position has moved at all.
    for (const QString& letter : {"a", "b", "c"}) EXPECT_TRUE(shows(draw("pythagore", 0.001), letter));

    const QList<Shape> half = draw("pythagore", 0.5);
    // Halfway through, the squares on the legs are still fading in: 17/37 of an alpha of 0.18 is
    // about 0.083. The hypotenuse's square reaches the full 0.18 at the end.
    const QList<Shape> leg_b = PaintedShapes::filled(half, with_alpha(Canvas::C_B, 0.18 * 17 / 37));
    const QList<Shape> leg_a = PaintedShapes::filled(half, with_alpha(Canvas::C_A, 0.18 * 17 / 37));
    ASSERT_EQ(leg_b.size(), 1);
    ASSERT_EQ(leg_a.size(), 1);
    EXPECT_EQ(leg_b[0].points.boundingRect(), QRectF(C.x() - 4 * u, A.y(), 4 * u, 4 * u));  // left of CA
    // With u = 64 this square spans (104, 372) to (296, 564), sharing its top edge with CB.
    EXPECT_EQ(leg_a[0].points.boundingRect(), QRectF(C.x(), C.y(), 3 * u, 3 * u));          // under CB
    EXPECT_EQ(PaintedShapes::stroked(half, Canvas::C_A).size(), 2);  // the side and the square's full outline
    EXPECT_TRUE(PaintedShapes::filled(half, with_alpha(Canvas::C_C, 0.0)).isEmpty());
    // Width 2 picks the outline of the square on the hypotenuse. The side itself has the same hue
    // but is 3 px wide, so it does not disturb the count.
    EXPECT_EQ(of_width(PaintedShapes::stroked(half, Canvas::C_C), 2).size(), 0);

    // The hypotenuse's square lies away from C, its corners 5u beyond A and B.
    const QList<Shape> end = draw("pythagore", 1);
    const QList<Shape> square = PaintedShapes::filled(end, with_alpha(Canvas::C_C, 0.18));
    ASSERT_EQ(square.size(), 1);
    // The third corner of the polygon is the neighbour of B, so n is the edge leaving B. C lies
    // down and to the left of AB, so an edge pointing right and up leads away from the triangle.
    const QPointF n = square[0].points[2] - B;
    EXPECT_NEAR(std::hypot(n.x(), n.y()), 5 * u, 1e-6);
    EXPECT_GT(n.x(), 0);
    EXPECT_LT(n.y(), 0);
    // The formula belongs to the end position itself, so a position just short of 1 must not have
    // it yet.
    EXPECT_FALSE(shows(draw("pythagore", 0.999), "a² + b² = c²"));
    EXPECT_TRUE(shows(end, "a² + b² = c²"));
}

// One line in C_A stays as the reference while the line in C_C slides away from O. At each sampled
// position the two must be parallel and the distance from O must have grown.
TEST_F(GeometryDrawingsTest, ThalesKeepsTheSecondTransversalParallel) {
    const QPointF O(0.16 * W, 0.22 * H);
    // ASSERT macros cannot be used in a function that returns a value, so the count is only
    // expected here. value(0) then gives an empty polygon when nothing was found, and the size
    // checks of the callers stop the test before a point is indexed.
    const auto segment = [&](double t, const QColor& col) {
        const QList<Shape> lines = of_width(PaintedShapes::stroked(draw("thales", t), col), 2.5);
        EXPECT_EQ(lines.size(), 1);
        return lines.value(0).points;
    };
    const QPolygonF ab = segment(0, Canvas::C_A);
    ASSERT_EQ(ab.size(), 2);
    // Starting from zero makes the first position prove that the moving end is already off O;
    // after that each distance must beat the one before.
    double last = 0;
    for (const double t : {0.0, 0.25, 0.5, 0.7, 1.0}) {
        const QPolygonF moved = segment(t, Canvas::C_C);
        ASSERT_EQ(moved.size(), 2);
        const QPointF d = ab[1] - ab[0], e = moved[1] - moved[0];
        // Dividing by both lengths leaves the sine of the angle, so the tolerance means the same
        // for short and long segments.
        EXPECT_NEAR(cross(d, e) / (std::hypot(d.x(), d.y()) * std::hypot(e.x(), e.y())), 0.0, 1e-9) << t;
        const double from_o = std::hypot(moved[0].x() - O.x(), moved[0].y() - O.y());
        EXPECT_GT(from_o, last) << t;
        last = from_o;
    }
    // After the loop, last holds the distance at position 1: 0.82 * 1.05 * 400 = 344.4 px from O.
    EXPECT_NEAR(last, 0.82 * 1.05 * M, 1e-6);
    EXPECT_FALSE(shows(draw("thales", 0.69), "OA/OA' = OB/OB' = AB/A'B'"));
    EXPECT_TRUE(shows(draw("thales", 0.7), "OA/OA' = OB/OB' = AB/A'B'"));
}

// With o = (120, 372), u = (104, -72) and v = (48, -204), the tail of v is at (182.4, 328.8) at
// position 0.6 and at (224, 300) at the end, where its tip is (272, 96).
TEST_F(GeometryDrawingsTest, VectorsSlidesVAlongUAndAddsTheSum) {
    const QPointF o(0.3 * W, 0.62 * H), u(0.26 * W, -0.12 * H), v(0.12 * W, -0.34 * H);
    const QList<Shape> start = draw("vectors", 0);
    // The first stroke in this hue is the shaft of the arrow. value(0) on an empty list gives an
    // empty polygon, so a missing arrow shows as a failed comparison and not as a crash.
    EXPECT_EQ(PaintedShapes::stroked(start, Canvas::C_B).value(0).points, QPolygonF({o, o + v}));
    EXPECT_TRUE(PaintedShapes::stroked(start, Canvas::C_GOLD).isEmpty());
    EXPECT_TRUE(PaintedShapes::stroked(draw("vectors", 0.59), Canvas::C_GOLD).isEmpty());
    const QList<Shape> sixty = draw("vectors", 0.6);
    expect_near(PaintedShapes::stroked(sixty, Canvas::C_B).value(0).points.value(0), o + 0.6 * u);
    const QList<Shape> end = draw("vectors", 1);
    const QPolygonF shaft = PaintedShapes::stroked(end, Canvas::C_B).value(0).points;
    expect_near(shaft.value(0), o + u);
    const QPolygonF sum = PaintedShapes::stroked(end, Canvas::C_GOLD).value(0).points;
    expect_near(sum.value(0), o);
    // The tip of the sum is compared with the tip of v as drawn, not with a computed point, so the
    // two arrows must really meet.
    expect_near(sum.value(1), shaft.value(1));
    EXPECT_TRUE(shows(end, "u + v"));
    EXPECT_TRUE(shows(end, "قاعدة"));
}

TEST_F(GeometryDrawingsTest, ScalarProductProjectsVOnU) {
    const QPointF o(0.3 * W, 0.64 * H);
    // The projection lies on the horizontal through o, so only x changes: 136 * cos 42° is about
    // 101.1, which puts F near (221.1, 384).
    const QPointF F = o + QPointF(0.34 * M * std::cos(qDegreesToRadians(42.0)), 0);
    EXPECT_TRUE(PaintedShapes::stroked(draw("scalar_product", 0.19), Canvas::C_B).isEmpty());
    EXPECT_EQ(PaintedShapes::stroked(draw("scalar_product", 0.2), Canvas::C_B).size(), 3);
    EXPECT_FALSE(shows(draw("scalar_product", 0.44), "θ"));
    const QList<Shape> projected = draw("scalar_product", 0.55);
    const QList<Shape> foot = of_width(PaintedShapes::stroked(projected, Canvas::C_GOLD), 3);
    ASSERT_EQ(foot.size(), 1);
    EXPECT_EQ(foot[0].points, QPolygonF({o, F}));
    // At 0.55 the projection is drawn but the formula still has to wait; it is looked for at 0.85.
    EXPECT_FALSE(shows(projected, "cos θ"));
    EXPECT_TRUE(shows(draw("scalar_product", 0.85), "u·v = |u|·|v|·cos θ"));
}

TEST_F(GeometryDrawingsTest, HomothetyScalesTheImageByKFromOneToTwo) {
    const QPointF O(0.22 * W, 0.8 * H), P3 = O + QPointF(0.26 * M, -0.42 * M);
    // The factor is k = 1 + t. The first row fixes the tuple type that the braced rows convert to,
    // so its numbers must be written as doubles.
    for (const auto& [t, k, text] : {std::tuple{0.0, 1.0, "k = 1.00"}, {0.5, 1.5, "k = 1.50"}, {1.0, 2.0, "k = 2.00"}}) {
        const QList<Shape> shapes = draw("homothety", t);
        EXPECT_TRUE(shows(shapes, text)) << t;
        const QPolygonF image = PaintedShapes::stroked(shapes, Canvas::C_C).value(0).points;
        ASSERT_EQ(image.size(), 4) << t;  // closed
        // With O = (88, 480) and P3 = (192, 312), the third corner of the image is expected at
        // (244, 228) for k = 1.5 and at (296, 144) for k = 2.
        expect_near(image[2], O + k * (P3 - O));
        EXPECT_EQ(PaintedShapes::stroked(shapes, palette_mute()).size(), 3);
    }
}

TEST_F(GeometryDrawingsTest, BarycenterTravelsToThreeQuarters) {
    const QPointF A(0.25 * W, 0.55 * H), B(0.78 * W, 0.55 * H);
    // G covers 0.75 * t of the way from A = (100, 330) to B = (312, 330), so its x is 179.5 at 0.5
    // and 259 at 1. Three quarters of the way is where the formula puts G when β is three times α.
    for (const auto& [t, share] : {std::pair{0.0, 0.0}, {0.5, 0.375}, {1.0, 0.75}}) {
        const QList<Shape> g = discs(draw("barycenter", t), Canvas::C_GOLD);
        ASSERT_EQ(g.size(), 1);
        expect_near(g[0].box.center(), A + share * (B - A));
        EXPECT_DOUBLE_EQ(g[0].box.width(), 12);
    }
    EXPECT_DOUBLE_EQ(discs(draw("barycenter", 0), with_alpha(Canvas::C_C, 0.6)).value(0).box.width(), 30);
    EXPECT_FALSE(shows(draw("barycenter", 0.84), "G = "));
    EXPECT_TRUE(shows(draw("barycenter", 0.85), "G = (α·A + β·B)/(α+β)"));
}

TEST_F(GeometryDrawingsTest, InscribedAngleShowsTheCentreThenTheChords) {
    const QList<Shape> early = draw("inscribed_angle", 0.29);
    // The whole list is compared, so a further label before 0.3 fails. A and B must also sit on
    // different baselines, or they would be read as one line "AB".
    EXPECT_EQ(text_lines(early), QStringList({"A", "B"}));
    EXPECT_TRUE(PaintedShapes::stroked(early, Canvas::C_A).isEmpty());
    const QList<Shape> radii = draw("inscribed_angle", 0.3);
    EXPECT_TRUE(shows(radii, "O"));
    const QList<Shape> spokes = PaintedShapes::stroked(radii, Canvas::C_A);
    ASSERT_EQ(spokes.size(), 2);
    // The angle at the first point, from the dot product. acos gives 0 to 180 degrees, so neither
    // the direction of turn nor the order of p and q matters.
    const auto angle_between = [](QPointF at, QPointF p, QPointF q) {
        const QPointF a = p - at, b = q - at;
        return qRadiansToDegrees(std::acos((a.x() * b.x() + a.y() * b.y()) / (std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y()))));
    };
    // Both spokes start at the centre. The 120 degrees found here are twice the 60 between the
    // chords below, which is the theorem the drawing teaches.
    EXPECT_NEAR(angle_between(spokes[0].points[0], spokes[0].points[1], spokes[1].points[1]), 120, 1e-6);
    EXPECT_TRUE(PaintedShapes::stroked(draw("inscribed_angle", 0.59), Canvas::C_C).isEmpty());
    const QList<Shape> chords = of_width(PaintedShapes::stroked(draw("inscribed_angle", 0.6), Canvas::C_C), 2.5);
    ASSERT_EQ(chords.size(), 2);
    EXPECT_NEAR(angle_between(chords[0].points[0], chords[0].points[1], chords[1].points[1]), 60, 1e-6);
    EXPECT_TRUE(shows(draw("inscribed_angle", 0.85), "المركزية"));
}

// With O = (200, 324) and M2 = (160, 196), the finished image must have its second corner at 2 * O
// - M2 = (240, 452). At the start all corners still lie on O.
TEST_F(GeometryDrawingsTest, CentralSymmetryGrowsTheImageOutOfO) {
    const QPointF O(0.5 * W, 0.54 * H), M2 = O + QPointF(-0.1 * M, -0.32 * M);
    const QPolygonF collapsed = PaintedShapes::stroked(draw("central_symmetry", 0), Canvas::C_C).value(0).points;
    ASSERT_FALSE(collapsed.isEmpty());
    for (const QPointF& p : collapsed) expect_near(p, O);
    EXPECT_FALSE(shows(draw("central_symmetry", 0.59), "M′"));
    const QList<Shape> end = draw("central_symmetry", 1);
    const QPolygonF image = PaintedShapes::stroked(end, Canvas::C_C).value(0).points;
    ASSERT_GE(image.size(), 3);
    expect_near(image[1], 2 * O - M2);
    EXPECT_TRUE(shows(draw("central_symmetry", 0.6), "M′"));
    EXPECT_EQ(PaintedShapes::stroked(end, palette_mute()).size(), 2);
    EXPECT_TRUE(shows(end, "منتصف"));
}

TEST_F(GeometryDrawingsTest, SpaceGeoShowsTheFrontFaceAloneBeforeItsDepth) {
    const QList<Shape> front = draw("space_geo", 0.29);
    EXPECT_EQ(front.size(), 2);  // the background and the front face
    const QPolygonF face = PaintedShapes::stroked(front, Canvas::C_A).value(0).points;
    EXPECT_EQ(face.boundingRect().size(), QSizeF(0.42 * M, 0.3 * M));
    // The depth adds 0.2 * M to the right of the face, so the face alone stands off centre: 248 px
    // in all, half of it 124, which puts the left edge at 76.
    EXPECT_NEAR(face.boundingRect().left() + (0.42 + 0.2) * M / 2, W / 2.0, 1e-9);  // the box centred
    const QList<Shape> box = draw("space_geo", 0.3);
    EXPECT_EQ(PaintedShapes::stroked(box, palette_mute()).size(), 3);
    EXPECT_EQ(PaintedShapes::stroked(box, Canvas::C_B).size(), 4);
    EXPECT_TRUE(PaintedShapes::texts(box).isEmpty());
    EXPECT_TRUE(shows(draw("space_geo", 0.9), "الحجم"));
}

TEST_F(GeometryDrawingsTest, TrigRightNamesTheSidesForTheAngle) {
    const QPointF A(0.26 * W, 0.7 * H);
    EXPECT_TRUE(PaintedShapes::stroked(draw("trig_right", 0.29), Canvas::C_GOLD).isEmpty());
    // The arc is recorded as a polyline of 33 points, that is 32 steps, and its last point gives
    // the size of the angle.
    const QPolygonF arc = PaintedShapes::stroked(draw("trig_right", 0.3), Canvas::C_GOLD).value(0).points;
    ASSERT_EQ(arc.size(), 33);
    const QPointF end = arc.last() - A;
    // y is negated because the screen's y grows downwards while the angle is measured upwards from
    // the horizontal.
    EXPECT_NEAR(qRadiansToDegrees(std::atan2(-end.y(), end.x())), 34.2, 0.1);
    EXPECT_FALSE(shows(draw("trig_right", 0.49), "المقابل"));
    const QList<Shape> named = draw("trig_right", 0.5);
    for (const auto& [word, col] : {std::pair{"المجاور", Canvas::C_A}, {"المقابل", Canvas::C_B}, {"الوتر", Canvas::C_C}}) {
        bool found = false;
        // A word may be painted in several runs, so hue and size are looked for on the single runs
        // and the word itself on the joined line.
        for (const Shape& s : PaintedShapes::texts(named)) found |= s.pen == col && s.pixel_size == 14;
        EXPECT_TRUE(found && shows(named, word)) << word;
    }
    const QList<Shape> rules = draw("trig_right", 0.85);
    for (const char* rule : {"sin θ", "cos θ", "tan θ"}) EXPECT_TRUE(shows(rules, rule)) << rule;
}

TEST_F(GeometryDrawingsTest, TrigCircleWritesCosineAndSineOfTheTurningRadius) {
    // The angle is 310° times t: 0.55 gives 170.5°, whose cosine is -0.986 and sine 0.165, and 1
    // gives 310°.
    for (const auto& [t, text] : {std::pair{0.0, "cos θ = 1.00    sin θ = 0.00"},
                                  {0.55, "cos θ = -0.99    sin θ = 0.17"},
                                  {1.0, "cos θ = 0.64    sin θ = -0.77"}})
        EXPECT_TRUE(shows(draw("trig_circle", t), text)) << t << " " << text_lines(draw("trig_circle", t)).join('|').toStdString();
    // θ = 270° at t = 27/31: the cosine is written as 0.00, not with a minus.
    EXPECT_TRUE(shows(draw("trig_circle", 27.0 / 31.0), "cos θ = 0.00    sin θ = -1.00"));
    const QPointF c(0.5 * W, 0.52 * H);
    const QList<Shape> end = draw("trig_circle", 1);
    const double R = 0.32 * M, r = qDegreesToRadians(310.0);
    // The sine is subtracted because y grows downwards. At 310° it is negative, so P lies below
    // the centre, near (282.3, 410.1).
    const QPointF P = c + R * QPointF(std::cos(r), -std::sin(r));
    expect_near(discs(end, Canvas::C_GOLD).value(0).box.center(), P);
    const QList<Shape> sine = of_width(PaintedShapes::stroked(end, Canvas::C_A), 3);
    ASSERT_EQ(sine.size(), 1);
    // The sine is the vertical segment from the horizontal diameter to P, drawn in that direction.
    expect_near(sine[0].points[0], QPointF(P.x(), c.y()));
    expect_near(sine[0].points[1], P);
}

TEST_F(GeometryDrawingsTest, OrientedAnglesTurnsVThenAddsW) {
    const QList<Shape> start = draw("oriented_angles", 0);
    EXPECT_FALSE(shows(start, "v"));
    EXPECT_TRUE(shows(start, "u"));
    EXPECT_EQ(discs(start, Canvas::C_GOLD).size(), 1);  // O only, no arc end
    EXPECT_EQ(PaintedShapes::stroked(start, Canvas::C_GOLD).size(), 0);
    const QPointF O(0.5 * W, 0.58 * H);
    const QList<Shape> stopped = draw("oriented_angles", 0.6);
    const QPolygonF v = PaintedShapes::stroked(stopped, Canvas::C_B).value(0).points;
    const QPointF d = v.value(1) - O;
    // Only the direction of v is measured, seen from O, so its length may change without touching
    // this test. By 0.6 the turn has come to 140 degrees, with w still missing.
    EXPECT_NEAR(qRadiansToDegrees(std::atan2(-d.y(), d.x())), 140, 1e-6);
    EXPECT_TRUE(PaintedShapes::stroked(stopped, Canvas::C_C).isEmpty());
    EXPECT_EQ(PaintedShapes::stroked(draw("oriented_angles", 0.7), Canvas::C_C).size(), 4);
    EXPECT_TRUE(shows(draw("oriented_angles", 0.9), "(u ، v) + (v ، w) = (u ، w)"));
}

// The hues a caption names are drawn by the end of its stage.
TEST_F(GeometryDrawingsTest, CaptionsNameOnlyHuesTheirStageDraws) {
    // The words are matched as parts of the caption, so a stem also finds its longer forms. Hues
    // whose masculine and feminine differ in spelling need a row for each.
    const struct {
        const char* word;
        QColor col;
    } hues[] = {{"بنفسج", Canvas::C_A}, {"أزرق", Canvas::C_B}, {"زرقاء", Canvas::C_B}, {"أخضر", Canvas::C_C},
                {"خضراء", Canvas::C_C}, {"ذهبي", Canvas::C_GOLD}, {"أصفر", Canvas::C_GOLD}};
    for (const QString& id : GEOMETRY) {
        const QStringList captions = ExplainerPlayer::captions_of(id);
        // With 0 put in front and an end added, stage k runs from bounds[k] to bounds[k + 1],
        // which is why there must be one caption more than thresholds.
        QList<double> bounds = ExplainerPlayer::thresholds_of(id);
        ASSERT_EQ(captions.size(), bounds.size() + 1) << id.toStdString();
        bounds.prepend(0.0);
        // Each stage is sampled 0.0025 before its upper bound: a threshold of 0.6 gives 0.5975,
        // and the last stage is read at 0.9976.
        bounds.append(1.0001);
        for (int k = 0; k < captions.size(); ++k)
            for (const double t : {std::min(1.0, bounds[k + 1] - 0.0025)}) {
                const QList<Shape> shapes = draw(id, t);
                for (const auto& hue : hues) {
                    if (!captions[k].contains(QString::fromUtf8(hue.word))) continue;
                    bool drawn = false;
                    // rgb() leaves the alpha out, so a fill counts at any transparency, while a
                    // line or a text counts only when its pen is opaque.
                    for (const Shape& s : shapes)
                        drawn |= (s.pen.rgb() == hue.col.rgb() && s.pen.alpha() == 255) || s.brush.rgb() == hue.col.rgb();
                    EXPECT_TRUE(drawn) << id.toStdString() << " stage " << k + 1 << " at " << t << ": " << hue.word;
                }
            }
    }
}

class GeometryGoldenTest : public StageFixture {};

// Each drawing at 0, its caption boundaries, its checkpoint and 1, in both modes.
TEST_F(GeometryGoldenTest, EveryDrawingAtItsKeyPositions) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    ASSERT_NE(palette, nullptr);
    for (const bool light : {true, false}) {
        // The mode is set before the canvases are built, so each grab is taken in the mode its
        // file name states.
        palette->set_light(light);
        for (const QString& id : GEOMETRY) {
            // A checkpoint that equals a threshold is simply compared twice, and a topic without
            // checkpoints adds nothing.
            QList<double> times{0.0, 1.0};
            times += ExplainerPlayer::thresholds_of(id);
            for (const auto& cp : ExplainerPlayer::CHECKPOINTS().value(id)) times << cp.t;
            for (const double t : times) {
                Canvas canvas;
                canvas.topic = id;
                canvas.t = t;
                canvas.resize(412, 360);
                // The position is written in thousandths with four digits, so 0.35 becomes 0350.
                // Rounding keeps a product that falls just under a whole number from naming the
                // wrong image.
                const QString file = QStringLiteral("tests/fixtures/explainers/classic/%1_%2_%3.png")
                                         .arg(id)
                                         .arg(qRound(t * 1000), 4, 10, QLatin1Char('0'))
                                         .arg(light ? "light" : "dark");
                EXPECT_LT(GoldenImage::against(canvas.grab().toImage(), source_path(file)), 0.002) << file.toStdString();
            }
        }
    }
}

}  // namespace
