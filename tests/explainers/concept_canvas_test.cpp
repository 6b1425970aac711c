/*
 * Paints a GuidedConceptCanvas at chosen phases and checks the shapes that come out, as counts by
 * colour or as exact screen positions. The tests build their canvas with make, which gives it a
 * topic before showing it, then set a phase or a line height and record one painting. The recorded
 * list is filtered by fill or stroke colour, so the Canvas colour constants are what tell one part
 * of a figure from another. Expected positions are recomputed here from the margins and scales of
 * each figure, so a change of layout in the canvas has to be repeated in these formulas.
 */
#include "support/AppFixture.h"
#include "support/PaintedShapes.h"

#include "explainers/GuidedConceptCanvas.h"
#include "math/MathTeXLabel.h"

#include <QMouseEvent>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using Canvas = GuidedConceptCanvas;
using PaintedShapes::Shape;

class ConceptCanvas : public StageFixture {
protected:
    // The topic must be set before show, because the canvas reads it as it enters; set later, the
    // prob_tree labels would not be created.
    std::unique_ptr<Canvas> make(const QString& topic, QSize size = {412, 280}, double m = 0) {
        auto canvas = std::make_unique<Canvas>();
        canvas->topic = topic;
        canvas->set_graph_m(m);
        canvas->resize(size);
        canvas->show();
        frames();
        return canvas;
    }
    // The phase stays on the canvas after the call, so a later plain record paints at the last
    // phase given.
    static QList<Shape> at_phase(Canvas* canvas, double t) {
        canvas->phase = t;
        return PaintedShapes::record(canvas);
    }
    // The plot's screen point of (x, y) in the discussion figure.
    static QPointF plot(const Canvas* c, double x, double y) {
        // x from -2.2 to 2.2 spans 38 to width - 20, and y from -4.5 to 4.5 runs upward from
        // height - 34 to 26. At 412 x 280 the origin falls at 38 + 177 = 215 across and 246 - 110
        // = 136 down.
        return {38 + (x + 2.2) / 4.4 * (c->width() - 58), c->height() - 34 - (y + 4.5) / 9 * (c->height() - 60)};
    }
    static bool has_disc_at(const QList<Shape>& discs, QPointF at) {
        for (const Shape& s : discs)
            if (s.kind == Shape::Ellipse && QLineF(s.box.center(), at).length() < 0.01) return true;
        return false;
    }
};

TEST_F(ConceptCanvas, PhaseOutsideItsRangeDrawsTheEnds) {
    auto canvas = make(QStringLiteral("derivative"));
    // Takes the last gold fill, since paint order decides which dot is meant. With no gold fill it
    // gives a null point, so the equalities alone could hold on an empty figure; the absolute
    // positions checked further down exclude that for phases 0 and 1.
    const auto gold_dot = [&](double t) {
        const QList<Shape> dots = PaintedShapes::filled(at_phase(canvas.get(), t), Canvas::GOLD);
        return dots.isEmpty() ? QPointF() : dots.last().box.center();
    };
    EXPECT_EQ(gold_dot(-1), gold_dot(0));
    EXPECT_EQ(gold_dot(2), gold_dot(1));
    // NaN counts as the start of the animation, not as its end.
    EXPECT_EQ(gold_dot(std::nan("")), gold_dot(0));
    // Q at x = 1.9 (h = 0.9) first, at 1.025 at the end: unit abscissas 0.95 and 0.5125.
    EXPECT_NEAR(gold_dot(0).x(), 34 + 0.95 * (412 - 56), 1e-9);
    EXPECT_NEAR(gold_dot(1).x(), 34 + 0.5125 * (412 - 56), 1e-9);
    // The last secant all but the tangent: slope 2.025 in curve units over a y scale of 4.5.
    const QList<Shape> lines = PaintedShapes::stroked(at_phase(canvas.get(), 1), Canvas::GOLD);
    // A hard assertion, as the next lines index the list.
    ASSERT_EQ(lines.size(), 1);
    const QLineF secant(lines[0].points[0], lines[0].points[1]);
    const double unit_w = 412 - 56, unit_h = 280 - 52;
    // The minus sign turns the downward screen axis upward. Each difference is divided by the
    // plot's size in pixels and multiplied by its range, 4.5 in y and 2 in x, to return to curve
    // units.
    const double slope = -(secant.dy() / unit_h * 4.5) / (secant.dx() / unit_w * 2);
    EXPECT_NEAR(slope, 2.025, 1e-9);
}

TEST_F(ConceptCanvas, StripsAndCellsFollowThePhase) {
    auto integral = make(QStringLiteral("integral"));
    // The counts follow 2 + 22t cut down to a whole number: 0.99 gives 23.78, hence 23, and the
    // last strip comes only at 1.
    for (const auto [t, strips] : {std::pair{0.0, 2}, {0.5, 13}, {1.0, 24}, {0.99, 23}})
        EXPECT_EQ(PaintedShapes::filled(at_phase(integral.get(), t), Canvas::STRIP).size(), strips) << t;
    auto cells = make(QStringLiteral("probability"));
    // Each row adds up to 16 cells. The number revealed fits 1 + 16t rounded down and capped at
    // 16: 0.5 reveals 9, and 0.9375 already reveals all 16, so phase 1 changes nothing.
    const struct {
        double t;
        int gold, blue, hidden;
    } cases[] = {{0, 1, 0, 15}, {0.5, 4, 5, 7}, {0.9375, 4, 12, 0}, {1, 4, 12, 0}};
    for (const auto& c : cases) {
        const QList<Shape> shapes = at_phase(cells.get(), c.t);
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::GOLD).size(), c.gold) << c.t;
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::BLUE).size(), c.blue) << c.t;
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::HIDDEN_CELL).size(), c.hidden) << c.t;
    }
}

TEST_F(ConceptCanvas, SequencePairsAppearByFifths) {
    auto canvas = make(QStringLiteral("sequences"));
    // One pair stands at the start and another comes at each fifth, capped at five: 0.79 still has
    // 4, 0.8 has 5.
    for (const auto [t, pairs] : {std::pair{0.0, 1}, {0.2, 2}, {0.79, 4}, {0.8, 5}, {1.0, 5}}) {
        const QList<Shape> shapes = at_phase(canvas.get(), t);
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::BLUE).size(), pairs) << t;
        EXPECT_EQ(PaintedShapes::filled(shapes, Canvas::GOLD).size(), pairs) << t;
    }
    // v(4) = 16 against u(4) = 5, on one scale of 18.
    const QList<Shape> gold = PaintedShapes::filled(at_phase(canvas.get(), 1), Canvas::GOLD);
    EXPECT_NEAR(gold.last().box.height(), 16.0 / 18 * (280 - 52), 1e-9);
}

TEST_F(ConceptCanvas, DiscussionLineStoresItsRoots) {
    auto canvas = make(QStringLiteral("graphical_discussion"));
    EXPECT_EQ(canvas->minimumHeight(), 280);
    EXPECT_EQ(canvas->discussion_roots().size(), 3u);
    // The line height is held within -3 to 3, and the roots are updated by the setter itself, with
    // no painting in between.
    canvas->set_graph_m(5);
    EXPECT_EQ(canvas->graph_m(), 3);
    EXPECT_EQ(canvas->discussion_roots().size(), 1u);
    // NaN leaves the height at 3, whereas an infinity is clamped to the nearer end.
    canvas->set_graph_m(std::nan(""));
    EXPECT_EQ(canvas->graph_m(), 3);
    canvas->set_graph_m(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(canvas->graph_m(), -3);

    // The expected points fit the curve x³ - 3x, for which the line at -2 touches at x = 1 and
    // crosses at x = -2. The double root must be stored once, so two roots are expected, not
    // three.
    canvas->set_graph_m(-2);
    ASSERT_EQ(canvas->discussion_roots().size(), 2u);
    EXPECT_NEAR(canvas->discussion_roots()[0], -2, 1e-9);
    EXPECT_NEAR(canvas->discussion_roots()[1], 1, 1e-9);
    const QList<Shape> shapes = PaintedShapes::record(canvas.get());
    const QList<Shape> green = PaintedShapes::filled(shapes, Canvas::GREEN);
    EXPECT_TRUE(has_disc_at(green, plot(canvas.get(), -1, 2)));
    EXPECT_FALSE(has_disc_at(green, plot(canvas.get(), 1, -2)));  // the root marker stands there
    const QList<Shape> hollow = PaintedShapes::filled(shapes, Canvas::BACKGROUND);
    EXPECT_TRUE(has_disc_at(hollow, plot(canvas.get(), -2, -2)));
    EXPECT_TRUE(has_disc_at(hollow, plot(canvas.get(), 1, -2)));
}

TEST_F(ConceptCanvas, DropLinesOnlyAwayFromTheAxis) {
    auto canvas = make(QStringLiteral("graphical_discussion"));
    // Each drop line has five dashes whatever its length, so three markers give 15. At this size
    // one unit is 220 / 9, about 24.4 px: m = 1 is far enough from the axis for dashes, while -0.5
    // is only about 12 px below it and gets none.
    const struct {
        double m;
        int markers, dashes;
    } cases[] = {{0, 3, 0}, {0.05, 3, 0}, {1, 3, 15}, {3, 1, 5}, {-0.5, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        canvas->set_graph_m(c.m);
        const QList<Shape> shapes = PaintedShapes::record(canvas.get());
        EXPECT_EQ(PaintedShapes::stroked(shapes, Canvas::DROP_LINE).size(), c.dashes);
        int markers = 0;
        // Only ellipses count, because the panel behind the figure is filled with the same colour.
        for (const Shape& s : PaintedShapes::filled(shapes, Canvas::BACKGROUND)) markers += s.kind == Shape::Ellipse;
        EXPECT_EQ(markers, c.markers);
    }
    // Below the axis no dash comes within 24 px under it, where the tick labels are.
    canvas->set_graph_m(-3);
    const double axis = plot(canvas.get(), 0, 0).y();
    const QList<Shape> dashes = PaintedShapes::stroked(PaintedShapes::record(canvas.get()), Canvas::DROP_LINE);
    EXPECT_FALSE(dashes.isEmpty());
    // Screen y grows downward, so the smaller y is the end of the dash nearer the axis.
    for (const Shape& d : dashes) EXPECT_GE(std::min(d.points[0].y(), d.points[1].y()), axis + 24);
}

TEST_F(ConceptCanvas, TreeLabelsComeWithTheSecondLevel) {
    auto canvas = make(QStringLiteral("prob_tree"));
    EXPECT_EQ(canvas->minimumHeight(), 280);
    ASSERT_EQ(canvas->tree_labels().size(), 6);
    // The recorded shapes are dropped here; the call is made for its effect on the labels, which
    // are child widgets and not painted shapes.
    const auto visible = [&](double t) {
        at_phase(canvas.get(), t);
        int n = 0;
        for (MathTeXLabel* l : canvas->tree_labels()) n += l->isVisible();
        return n;
    };
    EXPECT_EQ(visible(0), 2);
    EXPECT_EQ(visible(0.4), 2);
    EXPECT_EQ(visible(0.41), 6);
    // Going back from 0.41 to 0.2 must hide the four later labels again, as the phase can also run
    // backward.
    EXPECT_EQ(visible(0.2), 2);
    EXPECT_EQ(canvas->tree_labels()[2]->_source, QStringLiteral("$R: \\frac{1}{3}$"));
    canvas->resize(500, 300);
    // Placed by their corner and width; a label grows taller than 64 when its fraction needs it.
    EXPECT_EQ(canvas->tree_labels()[1]->pos(), QPoint(int(0.38 * 500 - 38), 300 - 74));
    // At 500 x 300 this is (420, 195), and the width of 76 leaves 4 px to the right edge. No
    // painting happens after the resize, so the resize alone must move the labels.
    EXPECT_EQ(canvas->tree_labels()[5]->pos(), QPoint(500 - 80, 3 + 64 * 3));
    EXPECT_EQ(canvas->tree_labels()[5]->width(), 76);
    EXPECT_EQ(PaintedShapes::stroked(at_phase(canvas.get(), 0.4), Canvas::BLUE).size(), 1);
    EXPECT_EQ(PaintedShapes::stroked(at_phase(canvas.get(), 1), Canvas::BLUE).size(), 4);

    // The topic is read as the canvas enters: changed later, no labels come.
    auto other = make(QStringLiteral("integral"));
    other->topic = QStringLiteral("prob_tree");
    at_phase(other.get(), 1);
    EXPECT_TRUE(other->tree_labels().isEmpty());
    EXPECT_TRUE(other->findChildren<MathTeXLabel*>().isEmpty());
    EXPECT_EQ(other->minimumHeight(), 220);
}

TEST_F(ConceptCanvas, PanelOnlyForAnUnknownTopicOrTooSmallAFrame) {
    const struct {
        const char* topic;
        QSize size;
    } cases[] = {{"nothing_here", {412, 280}}, {"trig_circle", {412, 280}}, {"limits", {50, 280}},
                 {"space_geo", {412, 40}},     {"complex", {60, 280}},      {"graphical_discussion", {300, 55}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        auto canvas = make(QString::fromLatin1(c.topic), c.size);
        // Qt does not let a widget shrink below its minimum size, so the first resize in make may
        // have been held back; the size is asked for again once the limit is gone.
        canvas->setMinimumHeight(0);  // as a host may
        canvas->resize(c.size);
        const QList<Shape> shapes = PaintedShapes::record(canvas.get());
        ASSERT_EQ(shapes.size(), 1);
        EXPECT_EQ(shapes[0].brush, Canvas::BACKGROUND);
        EXPECT_EQ(shapes[0].box, QRectF(QPointF(0, 0), c.size));
    }
    auto canvas = make(QStringLiteral("limits"));
    // Without a font nothing is painted, not even the panel.
    canvas->_font.reset();
    EXPECT_TRUE(PaintedShapes::record(canvas.get()).isEmpty());
}

TEST_F(ConceptCanvas, EveryFigureStaysInsideItsFrame) {
    for (const char* topic : {"derivative", "limits", "integral", "sequences", "exp_log", "scalar_product", "barycenter",
                              "complex", "probability", "space_geo", "prob_tree", "graphical_discussion"})
        for (const QSize size : {QSize(412, 280), QSize(320, 220), QSize(1080, 600)})
            for (const double t : {0.0, 0.5, 1.0}) {
                SCOPED_TRACE(std::string(topic) + " " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + std::to_string(t));
                // A height of 1.75 keeps the discussion figure busy, with three roots and their
                // drop lines; the other topics are given it too.
                auto canvas = make(QString::fromLatin1(topic), size, 1.75);
                // Topics with a minimum height of 280 cannot be 220 high, so the frame is raised
                // to what the canvas accepts.
                canvas->resize(size.width(), std::max(size.height(), canvas->minimumHeight()));
                const QRectF frame(canvas->rect());
                for (const Shape& s : at_phase(canvas.get(), t)) {
                    if (s.kind == Shape::Text) {
                        // A text is checked by its anchor point, with no slack; the points of
                        // lines and outlines may pass the edge by one pixel.
                        EXPECT_TRUE(frame.contains(s.at)) << s.text.toStdString();
                        EXPECT_EQ(s.pixel_size, 16);
                    }
                    for (const QPointF& q : s.points) {
                        EXPECT_TRUE(std::isfinite(q.x()) && std::isfinite(q.y()));
                        EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(q)) << q.x() << "," << q.y();
                    }
                }
            }
}

TEST_F(ConceptCanvas, TakesNoPointerInput) {
    auto canvas = make(QStringLiteral("derivative"));
    // With this attribute Qt passes mouse events to whatever lies beneath the canvas.
    EXPECT_TRUE(canvas->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(canvas->minimumHeight(), 220);
}

}  // namespace
