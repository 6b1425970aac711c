// The algebra, probability and statistics topics' drawings read back from a recording paint
// device: which parts show when, and the values the pictures hold (areas, points, heights).
#include "support/ExplainerDrawing.h"

#include <cmath>

namespace {

using Canvas = ExplainerPlayer::ExplainerCanvas;
using Shape = PaintedShapes::Shape;

// Distance in pixels, so that computed points are compared within a tolerance and not bit by bit.
double apart(QPointF p, QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()); }

// In these tests draw(topic, t) gives the frame at progress t, from 0 to 1. The numbers 400 and
// 300 below are the canvas's width and height when no size is passed.
class AlgebraDrawings : public ExplainerDrawingTest {};

TEST_F(AlgebraDrawings, SetsAppearOneAfterTheOtherThenTheirIntersection) {
    // Each threshold is tried from both sides: the circles start at 0.05 and 0.4, the intersection
    // at 0.7.
    const struct {
        double t;
        int circles;
        bool intersection;
    } cases[] = {{0.04, 0, false}, {0.05, 1, false}, {0.39, 1, false}, {0.4, 2, false}, {0.69, 2, false}, {0.7, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const DrawnFrame frame = draw("sets", c.t);
        if (c.t < 0.05) EXPECT_EQ(frame.shapes.size(), 1);  // the background alone
        // Each circle has a colour of its own, so the two counts are added.
        EXPECT_EQ(frame.polylines(Canvas::C_A).size() + frame.polylines(Canvas::C_C).size(), c.circles);
        EXPECT_EQ(frame.discs(Canvas::C_GOLD, 5).size(), c.intersection ? 1 : 0);
        EXPECT_EQ(frame.shows(QStringLiteral("A ∩ B")), c.intersection);
    }
    // The mark sits in the lens: inside both circles.
    const DrawnFrame end = draw("sets", 1);
    const QPointF mark = end.discs(Canvas::C_GOLD, 5).value(0);
    const double r = 0.22 * 300;
    for (const QColor& col : {Canvas::C_A, Canvas::C_C}) {
        const QList<Shape> circle = end.polylines(col);
        ASSERT_EQ(circle.size(), 1);
        // 64 equal steps and the closing point make 65. Points 0 and 32 are half a turn apart, so
        // their midpoint is the centre.
        EXPECT_EQ(circle[0].points.size(), 65);
        const QPointF centre = (circle[0].points[0] + circle[0].points[32]) / 2;
        EXPECT_LT(apart(mark, centre), r);
    }
}

TEST_F(AlgebraDrawings, TheIdentitySquareSplitsIntoItsFourPieces) {
    // In pixels: side 180, left edge 110, top edge 70, a = 108 and b = 72.
    const double side = 0.6 * 300, ox = (400 - side) / 2, oy = (300 - side) / 2 + 10, a = 0.6 * side, b = 0.4 * side;
    const QColor a2 = Canvas::faded(Canvas::C_A, 0.35), b2 = Canvas::faded(Canvas::C_C, 0.35), ab = Canvas::faded(Canvas::C_GOLD, 0.3);
    // The gap opens from 0 at 0.4 to 8 pixels at 0.75 and then stays; 0.575 is halfway and gives
    // 4. The first element names std::pair because the braces after it have no type of their own.
    for (const auto& [t, gap] : {std::pair{0.0, 0.0}, {0.4, 0.0}, {0.575, 4.0}, {0.75, 8.0}, {1.0, 8.0}}) {
        SCOPED_TRACE(t);
        const DrawnFrame frame = draw("identity", t);
        ASSERT_EQ(frame.rects(a2).size(), 1);
        ASSERT_EQ(frame.rects(b2).size(), 1);
        ASSERT_EQ(frame.rects(ab).size(), 2);
        EXPECT_EQ(frame.rects(a2)[0].box, QRectF(ox, oy, a, a));
        // The a² piece keeps its corner while b² moves away by the gap on both axes. The pieces
        // move but keep their sizes, so the area sum holds at every t: 11664 + 2 · 7776 + 5184 =
        // 32400 = 180².
        EXPECT_LT(apart(frame.rects(b2)[0].box.topLeft(), {ox + a + gap, oy + a + gap}), 1e-9);
        // Undivided, the pieces tile the square of side a + b: a² + 2ab + b² = (a + b)².
        double area = 0;
        for (const QColor& col : {a2, b2, ab})
            for (const Shape& s : frame.rects(col)) area += s.box.width() * s.box.height();
        EXPECT_NEAR(area, side * side, 1e-6);
    }
    const DrawnFrame undivided = draw("identity", 0.4);
    EXPECT_TRUE(undivided.shows(QStringLiteral("a²")));
    EXPECT_FALSE(undivided.shows(QStringLiteral("ab")));
    EXPECT_FALSE(undivided.shows(QStringLiteral("b²")));
    EXPECT_FALSE(draw("identity", 0.2).shows(QStringLiteral("a²")));
    EXPECT_FALSE(draw("identity", 0.54).shows(QStringLiteral("ab")));
    EXPECT_TRUE(draw("identity", 0.55).shows(QStringLiteral("ab")));
    // Asks for 2ab, not ab, because the pieces have carried ab since 0.55.
    EXPECT_FALSE(draw("identity", 0.94).shows(QStringLiteral("2ab")));
    EXPECT_TRUE(draw("identity", 0.95).shows(QStringLiteral("(a+b)² = a² + 2ab + b²")));
}

TEST_F(AlgebraDrawings, TheCutSquareTakesEachModesBackground) {
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light);
        // Set before drawing and before asking for background(), since both follow the mode. The
        // cut is no real hole but a rectangle in the background colour, which would show as a
        // patch if it kept the other mode's colour.
        palette->set_light(light);
        EXPECT_TRUE(draw("diff_squares", 0.39).rects(Canvas::background()).isEmpty());
        const DrawnFrame frame = draw("diff_squares", 0.4);
        const QList<Shape> cut = frame.rects(Canvas::background());
        ASSERT_EQ(cut.size(), 1);
        EXPECT_EQ(cut[0].pen, Canvas::C_B);
        // b = 0.4a, in the lower right corner of the big square.
        const QList<Shape> big = frame.rects(Canvas::faded(Canvas::C_GOLD, 0.2));
        ASSERT_EQ(big.size(), 1);
        EXPECT_NEAR(cut[0].box.width(), 0.4 * big[0].box.width(), 1e-9);
        // QRectF gives the true corner, without the one-pixel offset of QRect, so the corners can
        // be compared directly.
        EXPECT_LT(apart(cut[0].box.bottomRight(), big[0].box.bottomRight()), 1e-9);
        EXPECT_FALSE(frame.shows(QStringLiteral("(a − b)(a + b)")));
        EXPECT_TRUE(draw("diff_squares", 0.85).shows(QStringLiteral("a² − b² = (a − b)(a + b)")));
    }
}

TEST_F(AlgebraDrawings, TheSystemsLinesGrowOnTheirOwnRampsAndMeetAtTheSolution) {
    const double W = 400, ox = 0.42 * W, oy = 0.62 * 300, sc = 0.14 * 300;
    // Turns pixels back into the drawing's own units: the origin is at (168, 186) and one unit is
    // 42 pixels. The y axis is flipped because pixels count downwards.
    const auto maths = [&](QPointF p) { return QPointF((p.x() - ox) / sc, (oy - p.y()) / sc); };
    const DrawnFrame early = draw("systems", 0.3);
    EXPECT_EQ(early.lines(Canvas::C_A).size(), 1);
    EXPECT_TRUE(early.lines(Canvas::C_C).isEmpty());
    // The first line is complete at 0.5, running from 20 pixels inside the left edge to 20 inside
    // the right one.
    const QList<Shape> full1 = draw("systems", 0.5).lines(Canvas::C_A);
    ASSERT_EQ(full1.size(), 1);
    EXPECT_NEAR(full1[0].points[0].x(), 20, 1e-9);
    EXPECT_NEAR(full1[0].points[1].x(), W - 20, 1e-9);
    EXPECT_TRUE(draw("systems", 0.79).discs(Canvas::C_GOLD, 6).isEmpty());
    const DrawnFrame end = draw("systems", 0.8);
    const QList<Shape> line2 = end.lines(Canvas::C_C);
    ASSERT_EQ(line2.size(), 1);
    EXPECT_NEAR(line2[0].points[0].x(), 20, 1e-9);
    EXPECT_NEAR(line2[0].points[1].x(), W - 20, 1e-9);
    for (const QPointF& p : line2[0].points) EXPECT_NEAR(maths(p).y(), -maths(p).x() + 4, 1e-9);
    const QList<QPointF> solution = end.discs(Canvas::C_GOLD, 6);
    ASSERT_EQ(solution.size(), 1);
    // The lines are y = x/2 + 1 and y = −x + 4. They meet where 1.5x = 3, so at (2, 2), which is
    // pixel (252, 102). Checking the disc against both equations ties it to the lines and not just
    // to its label.
    const QPointF P = maths(solution[0]);
    EXPECT_NEAR(P.y(), 0.5 * P.x() + 1, 1e-9);
    EXPECT_NEAR(P.y(), -P.x() + 4, 1e-9);
    EXPECT_TRUE(end.shows(QStringLiteral("(2 , 2)")));
}

TEST_F(AlgebraDrawings, TheQuadraticsCurveRootsAndFormulasFollowTheirThresholds) {
    const double ox = 200, oy = 0.55 * 300, sc = 0.14 * 300;
    // The expected curve, with its roots at −1 and 2.
    const auto f = [](double x) { return 0.5 * (x + 1) * (x - 2); };
    const DrawnFrame half = draw("quadratic", 0.2);
    const QList<Shape> curve = half.polylines(Canvas::C_B);
    ASSERT_EQ(curve.size(), 1);
    // The full curve has 61 points, so 60 steps; at 0.2 half of them are drawn, which makes 31
    // points.
    EXPECT_EQ(curve[0].points.size(), 31);
    EXPECT_NEAR((curve[0].points.last().x() - ox) / sc, 0.4, 1e-9);
    for (const QPointF& p : curve[0].points) EXPECT_NEAR((oy - p.y()) / sc, f((p.x() - ox) / sc), 1e-9);
    EXPECT_FALSE(half.shows(QStringLiteral("Δ")));
    const DrawnFrame delta = draw("quadratic", 0.3);
    EXPECT_TRUE(delta.shows(QStringLiteral("Δ = b² − 4ac")));
    EXPECT_LT(delta.polylines(Canvas::C_B)[0].points.size(), 61);  // before the curve is complete
    EXPECT_TRUE(draw("quadratic", 0.54).discs(Canvas::C_C, 5).isEmpty());
    const QList<QPointF> roots = draw("quadratic", 0.55).discs(Canvas::C_C, 5);
    ASSERT_EQ(roots.size(), 2);
    // The roots come from left to right. A root lies on the axis, so its pixel height is oy
    // itself.
    for (const auto& [p, x] : {std::pair{roots[0], -1.0}, {roots[1], 2.0}}) {
        EXPECT_NEAR((p.x() - ox) / sc, x, 1e-9);
        EXPECT_NEAR(p.y(), oy, 1e-9);
        EXPECT_NEAR(f(x), 0.0, 1e-12);
    }
    EXPECT_FALSE(draw("quadratic", 0.84).shows(QStringLiteral("√Δ")));
    const std::optional<Shape> formula = draw("quadratic", 0.85).label(QStringLiteral("√Δ"));
    ASSERT_TRUE(formula);
    EXPECT_NEAR(formula->at.y(), 0.9 * 300, 1e-9);
}

TEST_F(AlgebraDrawings, TheComplexArrowGrowsFromAHeadlessPointToZ) {
    const double ox = 0.32 * 400, oy = 0.62 * 300, sc = 0.13 * 300;
    // In pixels, O is (128, 186) and one unit is 39, so z = 3 + 2i ends at (245, 108).
    const QPointF O(ox, oy), P(ox + 3 * sc, oy - 2 * sc);
    const DrawnFrame start = draw("complex", 0);
    const QList<Shape> arrow = start.lines(Canvas::C_GOLD);
    // At t = 0 the shaft has no length and so no direction for a head to point in; just the shaft
    // is drawn, with both ends at the origin.
    ASSERT_EQ(arrow.size(), 1);  // no head
    EXPECT_EQ(arrow[0].points[0], arrow[0].points[1]);
    EXPECT_LT(apart(arrow[0].points[0], O), 1e-9);
    EXPECT_EQ(start.discs(Canvas::C_GOLD, 5).size(), 1);
    EXPECT_TRUE(start.shows(QStringLiteral("z = 3 + 2i")));
    EXPECT_FALSE(start.shows(QStringLiteral("a=3")));
    const DrawnFrame end = draw("complex", 1);
    const QList<Shape> full = end.lines(Canvas::C_GOLD);
    // The shaft comes first, then the two strokes of the head, so full[0] is the one to measure.
    ASSERT_EQ(full.size(), 3);
    EXPECT_LT(apart(full[0].points[1], P), 1e-9);
    // |z| is the arrow's length in the frame: √13.
    EXPECT_NEAR(apart(full[0].points[0], full[0].points[1]) / sc, std::sqrt(13.0), 1e-9);
    EXPECT_TRUE(end.shows(QStringLiteral("|z| = √(3²+2²) = √13")));
    EXPECT_TRUE(end.shows(QStringLiteral("a=3")));
    EXPECT_TRUE(end.shows(QStringLiteral("b=2")));
}

TEST_F(AlgebraDrawings, StatsBarsRiseWithTheirValuesAndTheMeanLineIsTheirAverage) {
    // One unit of value is 18 pixels, measured up from the base line at 246: the bar for 10 ends
    // 180 pixels high.
    const double m = 300, yb = 0.82 * 300, unit = 0.06 * m;
    const QColor fill = Canvas::faded(Canvas::C_B, 0.5);
    const int values[] = {4, 6, 8, 10, 7};
    // Growth runs evenly up to 0.7, so at 0.35 the bar for 4 has 36 of its 72 pixels.
    for (const auto& [t, grow] : {std::pair{0.0, 0.0}, {0.35, 0.5}, {0.7, 1.0}}) {
        SCOPED_TRACE(t);
        const DrawnFrame frame = draw("stats", t);
        const QList<Shape> bars = frame.rects(fill);
        // Bars of zero height are drawn too, so all five are there from the first frame.
        ASSERT_EQ(bars.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(bars[i].box.height(), values[i] * unit * grow, 1e-9);
            const std::optional<Shape> value = frame.label(QString::number(values[i]));
            ASSERT_TRUE(value);
            EXPECT_NEAR(value->at.y(), bars[i].box.top() - 8, 1e-9);
        }
        EXPECT_TRUE(frame.lines(Canvas::C_GOLD).isEmpty());
    }
    const DrawnFrame end = draw("stats", 0.72);
    const QList<Shape> mean = end.lines(Canvas::C_GOLD);
    ASSERT_EQ(mean.size(), 1);
    double heights = 0;
    for (const Shape& bar : end.rects(fill)) heights += bar.box.height();
    EXPECT_NEAR(yb - mean[0].points[0].y(), heights / 5, 1e-9);
    EXPECT_TRUE(end.shows(QStringLiteral("7")));
    EXPECT_TRUE(end.shows(QStringLiteral("المتوسط")));
}

TEST_F(AlgebraDrawings, TheIntersectionAreaIsTheProductOfTheProbabilities) {
    const QColor gold = Canvas::faded(Canvas::C_GOLD, 0.45);
    EXPECT_TRUE(draw("probability", 0.29).rects(Canvas::faded(Canvas::C_A, 0.18)).isEmpty());
    EXPECT_EQ(draw("probability", 0.3).rects(Canvas::faded(Canvas::C_A, 0.18)).size(), 1);
    EXPECT_FALSE(draw("probability", 0.49).shows(QStringLiteral("P(B)")));
    EXPECT_TRUE(draw("probability", 0.5).shows(QStringLiteral("P(B)=0.5")));
    EXPECT_TRUE(draw("probability", 0.71).rects(gold).isEmpty());
    const DrawnFrame both = draw("probability", 0.72);
    const QList<Shape> overlap = both.rects(gold);
    ASSERT_EQ(overlap.size(), 1);
    const double s = 0.6 * 300;
    // The square of side 180 stands for probability 1. The overlap is 0.6 of its width by 0.5 of
    // its height, 108 by 90 pixels, and 9720 / 32400 = 0.30.
    EXPECT_NEAR(overlap[0].box.width() * overlap[0].box.height() / (s * s), 0.30, 1e-9);
    // B is the lower half: the overlap ends on the square's bottom edge.
    EXPECT_NEAR(overlap[0].box.bottom(), (300 - s) / 2 + 6 + s, 1e-9);
    EXPECT_TRUE(both.shows(QStringLiteral("0.30")));
    // The number 0.30 shows with the overlap, while the written formula waits until 0.9.
    EXPECT_FALSE(both.shows(QStringLiteral("P(A∩B)")));
    EXPECT_FALSE(draw("probability", 0.89).shows(QStringLiteral("P(A∩B)")));
    EXPECT_TRUE(draw("probability", 0.9).shows(QStringLiteral("P(A∩B) = P(A)·P(B) = 0.30")));
}

TEST_F(AlgebraDrawings, TheTreesBranchesGrowOnTwoRampsAndItsLeavesShowLast) {
    const double W = 400, H = 300;
    const QPointF R(0.16 * W, 0.5 * H), A(0.5 * W, 0.26 * H);
    // C_MUTE is read from a canvas object, while the other colours are read from the class.
    const Canvas probe;
    EXPECT_TRUE(draw("prob_tree", 0).lines(Canvas::C_A).isEmpty());
    const QList<Shape> first = draw("prob_tree", 0.25).lines(Canvas::C_A);
    ASSERT_EQ(first.size(), 1);
    // At 0.25 the branch is half grown: from R (64, 150) towards A (200, 78) it has reached (132,
    // 114).
    EXPECT_LT(apart(first[0].points[1], (R + A) / 2), 1e-9);
    EXPECT_TRUE(draw("prob_tree", 0.44).discs(Canvas::C_A, 5).isEmpty());
    const DrawnFrame nodes = draw("prob_tree", 0.45);
    EXPECT_EQ(nodes.discs(Canvas::C_A, 5).size(), 1);
    EXPECT_TRUE(nodes.shows(QStringLiteral("P(A)=0.6")));
    EXPECT_TRUE(nodes.shows(QStringLiteral("P(Ā)=0.4")));
    // The second level of branches hasn't begun when the first nodes appear.
    EXPECT_TRUE(nodes.lines(probe.C_MUTE).isEmpty());

    const DrawnFrame late = draw("prob_tree", 0.97);
    const QList<Shape> muted = late.lines(probe.C_MUTE);
    ASSERT_EQ(muted.size(), 2);
    const QPointF leaf2(0.84 * W, 0.38 * H);
    // The share 0.94 fits a second ramp from 0.5 to 1: 0.47 / 0.5. Dividing by the full length to
    // the leaf makes the check independent of the canvas size.
    EXPECT_NEAR(apart(A, muted[0].points[1]) / apart(A, leaf2), 0.94, 1e-9);
    // No leaf is drawn yet at 0.97, in any of the three leaf colours; they show at 0.975, while
    // the branches are still growing.
    for (const QColor& col : {Canvas::C_A, Canvas::C_C, probe.C_MUTE}) EXPECT_TRUE(late.discs(col, 4).isEmpty());
    EXPECT_TRUE(late.shows(QStringLiteral("P(B|A)=0.5")));
    // At leaf 1 + (8, 2) where it fits; above the leaf, whole, where the canvas is narrow.
    const std::optional<Shape> wide = draw("prob_tree", 1, {800, 300}).label(QStringLiteral("P(B|A)"));
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->at.x(), 0.84 * 800 + 8, 0.05);
    EXPECT_NEAR(wide->at.y(), 0.14 * 300 + 2, 1e-9);
    const std::optional<Shape> narrow = draw("prob_tree", 1, {360, 280}).label(QStringLiteral("P(B|A)"));
    ASSERT_TRUE(narrow);
    // At 360 pixels wide the usual place would start at 310.4 and leave under 50 pixels for the
    // text. The label therefore moves left, by a bounded amount, and sits 8 pixels above the leaf,
    // at 31.2.
    EXPECT_LT(narrow->at.x(), 0.84 * 360 + 8);
    EXPECT_GT(narrow->at.x(), 0.84 * 360 - 60);
    EXPECT_NEAR(narrow->at.y(), 0.14 * 280 - 8, 1e-9);
    EXPECT_FALSE(draw("prob_tree", 0.91).shows(QStringLiteral("P(B|A)")));
    const DrawnFrame leaves = draw("prob_tree", 0.975);
    // Four leaves in all: one in each node colour and two muted.
    EXPECT_EQ(leaves.discs(Canvas::C_A, 4).size(), 1);
    EXPECT_EQ(leaves.discs(Canvas::C_C, 4).size(), 1);
    EXPECT_EQ(leaves.discs(probe.C_MUTE, 4).size(), 2);
}

}  // namespace
