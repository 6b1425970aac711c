// The analysis topics' drawings read back from a recording paint device: the maths of each phase
// (lines, curves, moving points, counts, areas) in the frame the canvas size gives.
#include "support/ExplainerDrawing.h"

#include <cmath>

namespace {

using Canvas = ExplainerPlayer::ExplainerCanvas;
using Shape = PaintedShapes::Shape;

// A point of a recorded shape back in a topic's maths frame.
QPointF maths(QPointF p, double ox, double oy, double sc) { return {(p.x() - ox) / sc, (oy - p.y()) / sc}; }
double apart(QPointF p, QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()); }

// Adds nothing to the drawing fixture. It gives these tests their own suite name and the inherited
// draw(topic, t, size), which yields a recorded frame to query by colour, shape and radius.
class AnalysisDrawings : public ExplainerDrawingTest {};

// Both topics run through one table. Colour C_B singles out the growing line, so a second line in
// that colour would break the size checks as well as the geometry.
TEST_F(AnalysisDrawings, LinearAndAffineLinesGrowOutOfTheirPointToTheAxisSpan) {
    const struct {
        const char* topic;
        double slope, intercept;
    } cases[] = {{"linear", 0.7, 0.0}, {"affine", 0.6, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        // For the 400 by 300 canvas the origin is at (200, 165) and one unit is 48 pixels. The
        // scale comes from the shorter side, here the height.
        const double W = 400, H = 300, ox = 0.5 * W, oy = 0.55 * H, sc = 0.16 * 300;
        const QList<Shape> start = draw(c.topic, 0).lines(Canvas::C_B);
        ASSERT_EQ(start.size(), 1);
        // With no growth yet both ends are the same point. It sits at the intercept on the y axis:
        // (200, 165) for the linear line and (200, 117) for the affine one, 48 pixels higher.
        EXPECT_EQ(start[0].points[0], start[0].points[1]);
        EXPECT_EQ(start[0].points[0], QPointF(ox, oy - c.intercept * sc));
        const QList<Shape> end = draw(c.topic, 1).lines(Canvas::C_B);
        ASSERT_EQ(end.size(), 1);
        for (int k = 0; k < 2; ++k) {
            const QPointF p = maths(end[0].points[k], ox, oy, sc);
            // The grown line stops 20 pixels inside the left and right borders, at x = 20 and 380,
            // which is ±3.75 in maths units. The first point must be the left one.
            EXPECT_NEAR(end[0].points[k].x(), k == 0 ? 20 : W - 20, 1e-9);
            EXPECT_NEAR(p.y(), c.slope * p.x() + c.intercept, 1e-9);
        }
        // Half-way it reaches half of each side.
        const QList<Shape> half = draw(c.topic, 0.5).lines(Canvas::C_B);
        // Growth is linear in t, so the left end is at 200 + 0.5 · (20 − 200) = 110.
        EXPECT_NEAR(half[0].points[0].x(), ox + 0.5 * (20 - ox), 1e-9);
        // The closing formula only from 0.9.
        EXPECT_FALSE(draw(c.topic, 0.89).shows(QStringLiteral("y = a·x")));
        EXPECT_TRUE(draw(c.topic, 0.9).shows(QStringLiteral("y = a·x")));
    }
    // The guides to the point (1, a) from 0.6, the point on the line.
    EXPECT_TRUE(draw("linear", 0.59).discs(Canvas::C_A, 4).isEmpty());
    // Two discs of radius 4 are expected, in drawing order. Their heights 0.7 and 1.4 are the
    // slope times 1 and times 2, read in the same frame (200, 165, 48).
    const QList<QPointF> marks = draw("linear", 0.6).discs(Canvas::C_A, 4);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_NEAR(maths(marks[0], 200, 165, 48).y(), 0.7, 1e-9);
    EXPECT_NEAR(maths(marks[1], 200, 165, 48).y(), 1.4, 1e-9);
}

// The curve grows with t, the vertex disc joins at 0.55 and the axis of symmetry at 0.75. Each
// threshold is tested just below and exactly on it, so a changed comparison shows up as well as a
// changed number.
TEST_F(AnalysisDrawings, TheParabolaIsTracedLeftToRightAndItsVertexAndAxisFollow) {
    const double ox = 200, oy = 0.62 * 300, sc = 0.14 * 300;
    const auto f = [](double x) { return 0.5 * (x - 1) * (x - 1) - 2; };
    // The point count formula below gives one point at t = 0, and a single point makes no
    // polyline.
    EXPECT_TRUE(draw("second_degree", 0).polylines(Canvas::C_B).isEmpty());
    // At t = 0.5 the curve has 31 points and ends at x = 0.5. At t = 1 it has 61 and ends at 3.6.
    // With even spacing that means a start at x = −2.6 and a width of 6.2.
    for (const auto& [t, last_x] : {std::pair{0.5, 0.5}, {1.0, 3.6}}) {
        const QList<Shape> curve = draw("second_degree", t).polylines(Canvas::C_B);
        ASSERT_EQ(curve.size(), 1);
        EXPECT_EQ(curve[0].points.size(), int(t * 60) + 1);
        // Checks each sample against the formula at its own x, so the test holds whatever spacing
        // the samples have.
        for (const QPointF& p : curve[0].points) EXPECT_NEAR(maths(p, ox, oy, sc).y(), f(maths(p, ox, oy, sc).x()), 1e-9);
        EXPECT_NEAR(maths(curve[0].points.last(), ox, oy, sc).x(), last_x, 1e-9);
    }
    EXPECT_TRUE(draw("second_degree", 0.54).discs(Canvas::C_GOLD, 5).isEmpty());
    const QList<QPointF> vertex = draw("second_degree", 0.55).discs(Canvas::C_GOLD, 5);
    ASSERT_EQ(vertex.size(), 1);
    EXPECT_NEAR(maths(vertex[0], ox, oy, sc).x(), 1.0, 1e-9);
    EXPECT_NEAR(maths(vertex[0], ox, oy, sc).y(), -2.0, 1e-9);
    // C_MUTE is read from a canvas object, whereas the other colours here are read from the class,
    // hence this instance that is never painted.
    const Canvas probe;
    EXPECT_TRUE(draw("second_degree", 0.74).lines(probe.C_MUTE).isEmpty());
    const QList<Shape> axis = draw("second_degree", 0.75).lines(probe.C_MUTE);
    ASSERT_EQ(axis.size(), 1);
    // The axis is the vertical through the vertex, x = 200 + 42 = 242, from 20 pixels below the
    // top edge to 20 above the bottom one. The polygon comparison also fixes the direction, top to
    // bottom.
    EXPECT_EQ(axis[0].points, QPolygonF({QPointF(ox + sc, 20), QPointF(ox + sc, 280)}));
    EXPECT_TRUE(draw("second_degree", 0.75).shows(QStringLiteral("x = α")));
}

TEST_F(AnalysisDrawings, TheSignLineComesBeforeItsRuleAndMatchesTheCurve) {
    // The roots are −1.2 and 1. With 51 pixels to the unit they fall at x1 = 138.8 and x2 = 251.
    const double W = 400, H = 300, ox = 200, oy = 150, sc = 0.17 * 300, x1 = ox - 1.2 * sc, x2 = ox + sc;
    const Canvas probe;
    // The curve is below the axis exactly between the roots.
    const QList<Shape> curve = draw("sign", 0).polylines(Canvas::C_B);
    ASSERT_EQ(curve.size(), 1);
    // The range holds 4.2 / 0.04 = 105 steps, so 106 points nominally. The bound is 105 because
    // accumulated rounding may drop the last one.
    EXPECT_GE(curve[0].points.size(), 105);  // −2.1 to 2.1 by 0.04
    for (const QPointF& p : curve[0].points) {
        // On a root the curve is neither above nor below the axis and rounding would decide the
        // side, so such a sample is skipped.
        if (std::abs(p.x() - x1) < 1e-6 || std::abs(p.x() - x2) < 1e-6) continue;
        // Pixel y grows downwards, so p.y() > oy means a negative value. Comparing the two
        // conditions for equality tests both directions: negative between the roots and not
        // negative outside.
        EXPECT_EQ(p.y() > oy, p.x() > x1 && p.x() < x2) << p.x();
    }
    EXPECT_EQ(draw("sign", 0.24).discs(Canvas::C_GOLD, 4).size(), 0);
    // The roots are marked from left to right: one gold disc at 0.25, on the smaller root, and two
    // by 0.45.
    const QList<QPointF> first = draw("sign", 0.25).discs(Canvas::C_GOLD, 4);
    ASSERT_EQ(first.size(), 1);
    EXPECT_LT(apart(first[0], {x1, oy}), 1e-9);
    EXPECT_EQ(draw("sign", 0.45).discs(Canvas::C_GOLD, 4).size(), 2);

    EXPECT_TRUE(draw("sign", 0.61).lines(probe.C_MUTE).isEmpty());
    const DrawnFrame at = draw("sign", 0.62);
    const QList<Shape> sign_line = at.lines(probe.C_MUTE);
    // The order matters to the index reads below: the horizontal line first, then the tick of the
    // smaller root, then that of the larger.
    ASSERT_EQ(sign_line.size(), 3);  // the line and its two ticks
    EXPECT_EQ(sign_line[0].points, QPolygonF({QPointF(20, H - 60), QPointF(W - 20, H - 60)}));
    EXPECT_EQ(sign_line[1].points[0].x(), x1);
    EXPECT_EQ(sign_line[2].points[0].x(), x2);
    // The three signs stand on one row, so read the minus as its own run.
    const QList<Shape> minus_runs = PaintedShapes::texts(at.shapes, QStringLiteral("−"));
    ASSERT_EQ(minus_runs.size(), 1);
    const Shape* minus = &minus_runs[0];
    EXPECT_EQ(minus->pen, QColor::fromRgbF(0.86f, 0.27f, 0.27f));
    // The minus is centred between the roots by a fixed offset of 6 pixels: (138.8 + 251) / 2 − 6
    // = 188.9. The tolerance 0.05 is wider than one glyph step of 1/64, about 0.016.
    EXPECT_NEAR(minus->at.x(), (x1 + x2) / 2 - 6, 0.05);  // glyphs sit on 1/64 steps
    // The curve is positive on both outer intervals, hence two plus signs around the single minus.
    EXPECT_EQ(at.text().count(QLatin1Char('+')), 2);
    EXPECT_FALSE(at.shows(QStringLiteral("إشارة")));
    EXPECT_FALSE(draw("sign", 0.89).shows(QStringLiteral("إشارة")));
    EXPECT_TRUE(draw("sign", 0.9).shows(QStringLiteral("إشارة")));
}

TEST_F(AnalysisDrawings, TheComposedValueJumpsAcrossEachMachine) {
    const double W = 400, H = 300;
    // The machines are centred at 0.34 W and 0.66 W and are 0.2 W wide. On this canvas g spans x =
    // 96 to 176 and f ends at 304, all at height 156.
    const QPointF g_in(0.34 * W - 0.1 * W, 0.52 * H), g_out(0.34 * W + 0.1 * W, 0.52 * H), f_out(0.66 * W + 0.1 * W, 0.52 * H);
    const struct {
        double t;
        const char* name;
        QPointF near;
    } cases[] = {
        {0.0, "x", {0.07 * W, 0.52 * H}},
        {0.349, "x", g_in},
        {0.35, "g(x)", g_out},
        {0.7, "f(g(x))", f_out},
        {1.0, "f(g(x))", {0.93 * W, 0.52 * H}},
    };
    // Times 0.349 and 0.35 lie on either side of the jump across g: the value is at the entrance
    // under its old name, then at the exit under the new one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const DrawnFrame frame = draw("func_comp", c.t);
        const QList<QPointF> value = frame.discs(Canvas::C_GOLD, 6);
        ASSERT_EQ(value.size(), 1);
        // Half a pixel of slack lets the frame at 0.349, just before the jump, count as standing
        // at the entrance of g.
        EXPECT_LT(apart(value[0], c.near), 0.5);
        const std::optional<Shape> name = frame.label(QString::fromUtf8(c.name));
        ASSERT_TRUE(name);
        // The whole text is compared because "x" and "g(x)" are both contained in "f(g(x))", and a
        // partial match would hide a wrong name.
        EXPECT_EQ(name->text, QString::fromUtf8(c.name));
        // The name is placed relative to the disc, 18 pixels left and 14 up, so it must move along
        // with the value.
        EXPECT_LT(apart(name->at, value[0] + QPointF(-18, -14)), 0.05);
    }
    // The trail: one piece before g, two after it, three after f.
    EXPECT_EQ(draw("func_comp", 0.2).lines(Canvas::C_GOLD).size(), 1);
    EXPECT_EQ(draw("func_comp", 0.5).lines(Canvas::C_GOLD).size(), 2);
    EXPECT_EQ(draw("func_comp", 0.8).lines(Canvas::C_GOLD).size(), 3);
    EXPECT_TRUE(draw("func_comp", 0.9).shows(QStringLiteral("(f∘g)(x) = f(g(x))")));
}

// P is fixed at x = 0.7 and Q slides towards it. On y = x² the slope through them is 0.7 + Q.x, so
// the shown number falls from 2.50 (Q at 1.8) to 1.44 (Q at 0.74) and stays above the tangent's
// 1.40.
TEST_F(AnalysisDrawings, TheSecantsSlopeApproachesTheTangentsWithoutReachingIt) {
    const double ox = 200, oy = 0.78 * 300, sc = 0.16 * 300;
    const struct {
        double t;
        const char* slope;
        bool tangent_line;
    } cases[] = {{0.0, "2.50", false}, {0.5, "1.97", false}, {0.55, "1.92", false}, {0.84, "1.61", false},
                 {0.85, "1.60", true}, {1.0, "1.44", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const DrawnFrame frame = draw("derivative", c.t);
        EXPECT_TRUE(frame.shows(QStringLiteral("%1").arg(QString::fromLatin1(c.slope)))) << frame.text().toStdString();
        // The tangent's slope 2 · 0.7 is announced from 0.85 on. The rows at 0.84 and 0.85 pin
        // that threshold.
        EXPECT_EQ(frame.shows(QStringLiteral("2x = 1.40")), c.tangent_line);
        // The secant really passes through P and Q on y = x².
        const QList<Shape> secant = frame.lines(Canvas::C_GOLD);
        ASSERT_EQ(secant.size(), 1);
        const QPointF a = maths(secant[0].points[0], ox, oy, sc), b = maths(secant[0].points[1], ox, oy, sc);
        // The slope is measured from the drawn ends rather than taken from the label, so the
        // geometry is tested independently of the text.
        const double slope = (b.y() - a.y()) / (b.x() - a.x());
        // The secant's ends need not be P and Q, so the line is evaluated at x = 0.7, where it
        // must give 0.7² = 0.49.
        EXPECT_NEAR(a.y() + slope * (0.7 - a.x()), 0.49, 1e-9);
        const QList<QPointF> q = frame.discs(Canvas::C_C, 5);
        ASSERT_EQ(q.size(), 1);
        const QPointF Q = maths(q[0], ox, oy, sc);
        EXPECT_NEAR(Q.y(), Q.x() * Q.x(), 1e-9);
        EXPECT_NEAR(a.y() + slope * (Q.x() - a.x()), Q.y(), 1e-9);
        // Follows from (q² − 0.49) / (q − 0.7) = q + 0.7, written as the tangent's slope plus the
        // gap between Q and P.
        EXPECT_NEAR(slope, 1.4 + (Q.x() - 0.7), 1e-9);
        EXPECT_GT(slope, 1.4);
    }
}

// The start is the same on all three canvases, f(0.7) = 2 + 1/0.7 ≈ 3.429. The end depends on how
// many units fit to the right of the origin, so a wider canvas gets closer to the limit 2.
TEST_F(AnalysisDrawings, TheLimitsPointEndsWhereTheCanvasProportionsPutIt) {
    const struct {
        QSize size;
        const char* end;
        int curve_points;
    } cases[] = {{{400, 300}, "2.171", 115}, {{800, 400}, "2.107", -1}, {{360, 640}, "2.231", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        EXPECT_TRUE(draw("limits", 0, c.size).shows(QStringLiteral("f(x) = 3.429")));
        const DrawnFrame end = draw("limits", 1, c.size);
        EXPECT_TRUE(end.shows(QStringLiteral("f(x) = %1").arg(QString::fromLatin1(c.end))));
        // The scale is 48, 64 and 57.6 pixels for the three sizes. At 400 by 300 the curve may run
        // to (360 − 64) / 48 ≈ 6.17, while the shown 2.171 means x ≈ 5.85, so the point stops
        // short of that bound.
        const double ox = 0.16 * c.size.width(), oy = 0.64 * c.size.height(),
                     sc = 0.16 * std::min(c.size.width(), c.size.height());
        const QList<Shape> curve = end.polylines(Canvas::C_B);
        ASSERT_EQ(curve.size(), 1);
        // A count of −1 in the table means the number of samples is not checked for that size.
        if (c.curve_points > 0) EXPECT_EQ(curve[0].points.size(), c.curve_points);
        for (const QPointF& p : curve[0].points) {
            const QPointF q = maths(p, ox, oy, sc);
            EXPECT_NEAR(q.y(), 2 + 1 / q.x(), 1e-9);
            EXPECT_LE(p.x(), c.size.width() - 40 + 1e-9);
        }
        // The moving point stands on the curve and its value is the one shown.
        const QList<QPointF> m = end.discs(Canvas::C_GOLD, 5);
        ASSERT_EQ(m.size(), 1);
        const QPointF M = maths(m[0], ox, oy, sc);
        EXPECT_NEAR(M.y(), 2 + 1 / M.x(), 1e-9);
        EXPECT_EQ(Canvas::fixed(M.y(), 3), QString::fromLatin1(c.end));
    }
    // Too narrow for a curve: the point still moves from 0.7 to 1.2.
    const QSize narrow(50, 300);
    EXPECT_TRUE(draw("limits", 0.5, narrow).polylines(Canvas::C_B).isEmpty());
    for (const auto& [t, x] : {std::pair{0.0, 0.7}, {1.0, 1.2}}) {
        const QList<QPointF> m = draw("limits", t, narrow).discs(Canvas::C_GOLD, 5);
        ASSERT_EQ(m.size(), 1);
        // On the 50 by 300 canvas the frame is ox = 8, oy = 192 and 8 pixels to the unit. The
        // right limit of 50 − 40 = 10 pixels leaves just 0.25 units, less than the starting x of
        // 0.7.
        EXPECT_NEAR(maths(m[0], 8, 192, 8).x(), x, 1e-9);
    }
}

// The rows cover both counts. The table fits int(6t) + 1 bars, for example 4 at 0.59, while the
// geometric points start at 0.6 and reach the seventh at t = 1 together with its bar.
TEST_F(AnalysisDrawings, SequencesGrowOneTermAtATime) {
    const struct {
        double t;
        int bars, points;
    } cases[] = {{0.0, 1, 0}, {0.59, 4, 0}, {0.6, 4, 1}, {0.7, 5, 2}, {0.75, 5, 3}, {0.9, 6, 6}, {0.99, 6, 6}, {1.0, 7, 7}};
    const double H = 300, m = 300, yb = 0.82 * H, bw = 0.07 * m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const DrawnFrame frame = draw("sequences", c.t);
        // The half-transparent fill is what tells the bars from other rectangles in the recording.
        const QList<Shape> bars = frame.rects(Canvas::faded(Canvas::C_A, 0.5));
        ASSERT_EQ(bars.size(), c.bars);
        for (int i = 0; i < c.bars; ++i) {
            // u_i = 1 + i, one 0.07m per unit, on the baseline.
            EXPECT_NEAR(bars[i].box.height(), (1 + i) * 0.07 * m, 1e-9);
            EXPECT_NEAR(bars[i].box.bottom(), yb, 1e-9);
            EXPECT_TRUE(frame.shows(QStringLiteral("u%1").arg(i)));
        }
        const QList<QPointF> points = frame.discs(Canvas::C_B, 5);
        ASSERT_EQ(points.size(), c.points);
        // With 13.5 pixels to the unit the last term 1.5⁶ ≈ 11.39 stands about 154 pixels high,
        // under the cap of 186, so on this canvas the cap does not come into play.
        for (int i = 0; i < c.points; ++i) {
            // v_i = 1.5^i, capped at 0.62H above the baseline, over the middle of bar i.
            EXPECT_NEAR(yb - points[i].y(), std::min(std::pow(1.5, i) * 0.045 * m, 0.62 * H), 1e-9);
            // Reads bars[i] for each point, so it relies on the table having no more points than
            // bars in a row.
            EXPECT_NEAR(points[i].x(), bars[i].box.center().x(), 1e-9);
        }
        // One point has nothing to join, so the connecting line is expected from the second point
        // on.
        EXPECT_EQ(frame.polylines(Canvas::C_B).size(), c.points >= 2 ? 1 : 0);
    }
    // The three formulas at their thresholds.
    EXPECT_FALSE(draw("sequences", 0.34).shows(QStringLiteral("حسابية")));
    EXPECT_TRUE(draw("sequences", 0.35).shows(QStringLiteral("حسابية")));
    EXPECT_FALSE(draw("sequences", 0.49).shows(QStringLiteral("Sₙ")));
    EXPECT_TRUE(draw("sequences", 0.5).shows(QStringLiteral("Sₙ")));
    EXPECT_FALSE(draw("sequences", 0.69).shows(QStringLiteral("هندسية")));
    EXPECT_TRUE(draw("sequences", 0.7).shows(QStringLiteral("هندسية")));
}

TEST_F(AnalysisDrawings, ExpAndLnAreRevealedInsideTheWindowWithMirroredPoints) {
    // The window is 6.5 units square, from −2.5 to 4 on both axes, fitted into the height less two
    // margins of 26. That gives 38.15 pixels to the unit and an origin near (171.4, 178.6), with
    // the square centred across the width.
    const double W = 400, H = 300, sc = (H - 52) / 6.5, ox = 26 + (W - 52 - 6.5 * sc) / 2 + 2.5 * sc, oy = 26 + 4 * sc;
    const DrawnFrame start = draw("exp_log", 0);
    EXPECT_TRUE(start.polylines(Canvas::C_A).isEmpty());
    EXPECT_TRUE(start.polylines(Canvas::C_C).isEmpty());
    EXPECT_TRUE(start.shows(QStringLiteral("exp")));
    EXPECT_TRUE(start.shows(QStringLiteral("-2")));
    const DrawnFrame end = draw("exp_log", 1);
    const QList<Shape> exp_curve = end.polylines(Canvas::C_A), ln_curve = end.polylines(Canvas::C_C);
    ASSERT_EQ(exp_curve.size(), 1);
    ASSERT_EQ(ln_curve.size(), 1);
    for (const QPointF& p : exp_curve[0].points) {
        const QPointF q = maths(p, ox, oy, sc);
        EXPECT_NEAR(q.y(), std::exp(q.x()), 1e-9);
        // The window's top is at 4. The extra 0.05 is the overshoot the curve is allowed before it
        // is cut, as is the −2.55 for ln at the bottom edge −2.5.
        EXPECT_LE(q.y(), 4.05);
    }
    // It stops where it leaves the window's top, eˣ = 4.05, on the 0.03 grid.
    const double exit = maths(exp_curve[0].points.last(), ox, oy, sc).x();
    EXPECT_LE(exit, std::log(4.05));
    // Together with the line above this brackets the last sample: ln 4.05 ≈ 1.399, so the curve
    // ends at most one grid step before it and not after it.
    EXPECT_GT(exit + 0.03, std::log(4.05));
    for (const QPointF& p : ln_curve[0].points) {
        const QPointF q = maths(p, ox, oy, sc);
        EXPECT_NEAR(q.y(), std::log(q.x()), 1e-9);
        EXPECT_GE(q.y(), -2.55);
    }
    EXPECT_TRUE(draw("exp_log", 0.34).discs(Canvas::C_A, 5).isEmpty());
    // M(a, eᵃ) and M′(eᵃ, a): a = 0 at 0.35, 1.15 from 0.85.
    for (const auto& [t, a] : {std::pair{0.35, 0.0}, {0.6, 0.575}, {0.85, 1.15}, {1.0, 1.15}}) {
        SCOPED_TRACE(t);
        const DrawnFrame frame = draw("exp_log", t);
        const QList<QPointF> M = frame.discs(Canvas::C_A, 5), M2 = frame.discs(Canvas::C_C, 5);
        ASSERT_EQ(M.size(), 1);
        ASSERT_EQ(M2.size(), 1);
        const QPointF m = maths(M[0], ox, oy, sc), m2 = maths(M2[0], ox, oy, sc);
        EXPECT_NEAR(m.x(), a, 1e-9);
        EXPECT_NEAR(m.y(), std::exp(a), 1e-9);
        // Mirroring in y = x swaps the coordinates. At a = 1.15, M is about (1.15, 3.16) and its
        // mirror about (3.16, 1.15).
        EXPECT_NEAR(m2.x(), m.y(), 1e-9);
        EXPECT_NEAR(m2.y(), m.x(), 1e-9);
    }
    EXPECT_FALSE(draw("exp_log", 0.89).shows(QStringLiteral("متناظرتان")));
    // Drawn on a canvas three times as tall, where an offset that scaled with the height would
    // move away from 8 pixels.
    const std::optional<Shape> closing = draw("exp_log", 0.9, {400, 900}).label(QStringLiteral("متناظرتان"));
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->at.y(), 8);  // not a fraction of the height
}

TEST_F(AnalysisDrawings, LeftRectanglesStayUnderTheCurveAndBelowTheExactArea) {
    const double ox = 0.22 * 400, oy = 0.8 * 300, sc = 0.22 * 300;
    const struct {
        // The count grows from 2 to 24 and fits int(2 + 22t): 0.55 gives 14.1, hence 14, and 0.88
        // gives 21.36, hence 21.
        double t;
        int n;
    } cases[] = {{0.0, 2}, {0.5, 13}, {0.55, 14}, {0.88, 21}, {1.0, 24}};
    const QColor fill = Canvas::faded(Canvas::C_C, 0.28);
    double previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const QList<Shape> rects = draw("integral", c.t).rects(fill);
        // The rectangle starting at x = 0 has no height but is still recorded and counted.
        ASSERT_EQ(rects.size(), c.n);
        double total = 0;
        for (const Shape& r : rects) {
            const double left = (r.box.left() - ox) / sc, height = r.box.height() / sc;
            // The height is the curve's value at the left edge. As x² rises on this range, such
            // rectangles stay under the curve.
            EXPECT_NEAR(height, left * left, 1e-9);
            EXPECT_NEAR(r.box.bottom(), oy, 1e-9);
            total += r.box.width() * r.box.height() / (sc * sc);
        }
        // Two rectangles 0.75 wide have heights 0 and 0.5625, which gives 0.421875.
        if (c.n == 2) EXPECT_NEAR(total, 0.421875, 1e-9);
        // With 24 rectangles of width 1/16 the sum is (0² + … + 23²) / 16³ = 4324 / 4096 =
        // 1.0556640625.
        if (c.n == 24) EXPECT_NEAR(total, 1.0556640625, 1e-9);
        EXPECT_LT(total, 1.125);
        // The rows are in order of rising t, so each total must exceed the last while staying
        // under 1.5³ / 3 = 1.125. A refinement that lost area would fail here.
        EXPECT_GT(total, previous);
        previous = total;
    }
    EXPECT_FALSE(draw("integral", 0.87).shows(QStringLiteral("1.125")));
    EXPECT_TRUE(draw("integral", 0.88).shows(QStringLiteral("∫₀^1.5 x² dx = 1.125")));
}

}  // namespace
