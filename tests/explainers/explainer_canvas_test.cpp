// The classic player's canvas: the frame, the colours of both modes and the drawing kit, read back
// from a recording paint device.
#include "support/ExplainerDrawing.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerCanvas.h"
#include "look/Palette.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using Canvas = ExplainerPlayer::ExplainerCanvas;
using PaintedShapes::Shape;

// Paints what a test asks with the canvas's own kit, after the frame's background.
class KitProbe : public Canvas {
public:
    // Empty by default, so a probe without a body records the frame alone; the kit methods
    // published below it are callable only through a probe.
    std::function<void(KitProbe&)> body;
    using Canvas::_arrow;
    using Canvas::_arrow_head;
    using Canvas::_draw_line_through;
    using Canvas::_filled_square;
    using Canvas::dashed;
    using Canvas::label;
    using Canvas::line;
    using Canvas::polyline;
    using Canvas::sampled;
    using Canvas::traced;

protected:
    // Calls the frame first, so the background comes before a test's shapes in the recording, then
    // lends the kit its painter through _p for the length of the body. Kit methods called outside
    // the body would find no painter there.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        draw_frame(p);
        _p = &p;
        if (body) body(*this);
        // The painter is local to this call, so the pointer is cleared before it goes out of scope
        // and would dangle.
        _p = nullptr;
    }
};

class ExplainerCanvasTest : public ExplainerDrawingTest {
protected:
    // Records one paint of a new probe and returns every shape, background included; tests
    // therefore pick their own shapes by colour or text instead of by index in the whole list.
    QList<Shape> draw(const std::function<void(KitProbe&)>& body, QSize size = {400, 300}) {
        KitProbe probe;
        probe.topic.clear();  // the kit alone, over the background
        probe.resize(size);
        probe.body = body;
        return PaintedShapes::record(&probe);
    }
};

// Ids are matched exactly: the known "pythagore" with a leading space counts as unknown, as do an
// empty id and an unlisted one, and each must fall back to the bare background.
TEST_F(ExplainerCanvasTest, ATopicWithoutADrawingShowsTheBackgroundAlone) {
    for (const bool light : {true, false}) {
        palette->set_light(light);
        const QColor background = light ? QColor::fromRgbF(0.992f, 0.984f, 0.957f) : QColor::fromRgbF(0.07f, 0.08f, 0.16f);
        EXPECT_EQ(Canvas::background(), background);
        for (const QString& id : {QStringLiteral("graphical_discussion"), QString(), QStringLiteral("no_such_topic"),
                                  QStringLiteral(" pythagore")}) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_FALSE(Canvas::draws(id));
            Canvas canvas;
            canvas.topic = id;
            canvas.resize(300, 200);
            const QList<Shape> shapes = PaintedShapes::record(&canvas);
            // Asserted, not just expected, because the next two lines read shapes[0] and would run
            // past an empty list.
            ASSERT_EQ(shapes.size(), 1);
            EXPECT_EQ(shapes[0].box, QRectF(0, 0, 300, 200));
            EXPECT_EQ(shapes[0].brush, background);
        }
        // A canvas without a size yet draws nothing visible and does not fail.
        Canvas empty;
        empty.resize(0, 0);
        // The recording is dropped on purpose: the check is that painting at 0 by 0 returns at
        // all.
        PaintedShapes::record(&empty);
    }
}

// C_TEXT and C_MUTE belong to each canvas and are read from the palette as it is built, so
// switching mode needs a new canvas to be seen. The C_A to C_LINE hues are reached through the
// class and do not depend on the mode.
TEST_F(ExplainerCanvasTest, TextColoursArePickedAtCreationAndTheHuesAreFixed) {
    palette->set_light(true);
    Canvas light;
    EXPECT_EQ(light.C_TEXT, QColor::fromRgbF(0.176f, 0.176f, 0.176f));
    EXPECT_EQ(light.C_MUTE, QColor::fromRgbF(0.42f, 0.4f, 0.35f));
    palette->set_light(false);
    Canvas dark;
    EXPECT_EQ(dark.C_TEXT, QColor::fromRgbF(0.93f, 0.94f, 0.98f));
    EXPECT_EQ(dark.C_MUTE, QColor::fromRgbF(0.62f, 0.65f, 0.78f));
    EXPECT_EQ(light.C_TEXT, QColor::fromRgbF(0.176f, 0.176f, 0.176f));  // kept from its creation
    EXPECT_EQ(Canvas::C_A, QColor::fromRgbF(0.486f, 0.36f, 1.0f));
    EXPECT_EQ(Canvas::C_B, QColor::fromRgbF(0.34f, 0.64f, 1.0f));
    EXPECT_EQ(Canvas::C_C, QColor::fromRgbF(0.13f, 0.66f, 0.44f));
    EXPECT_EQ(Canvas::C_GOLD, QColor::fromRgbF(0.85f, 0.66f, 0.16f));
    EXPECT_EQ(Canvas::C_LINE, QColor::fromRgbF(0.3f, 0.34f, 0.52f));
}

TEST_F(ExplainerCanvasTest, TheRampTheNormalAndTheNumbers) {
    // Values outside 0..1 are held to the ends, so 1.7 gives 1, and not-a-number gives 0 instead
    // of spreading into coordinates. Between the ends only the midpoint is pinned.
    struct {
        double x, eased;
    } ramps[] = {{-0.5, 0.0}, {0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}, {1.7, 1.0}, {std::nan(""), 0.0}};
    for (const auto& r : ramps) EXPECT_DOUBLE_EQ(Canvas::_ease(r.x), r.eased) << r.x;
    // The result is the unit normal of the edge on the side away from the third point. For the
    // edge (0,0) to (10,0) the plain normal (dy, −dx) is (0, −1); the third point at y = −5 lies
    // on that side, so it is reversed to (0, 1). With y = 5 it stays.
    EXPECT_EQ(Canvas::_outward({0, 0}, {10, 0}, {5, -5}), QPointF(0, 1));
    EXPECT_EQ(Canvas::_outward({0, 0}, {10, 0}, {5, 5}), QPointF(0, -1));
    // Equally far: the unreversed normal, (dy, −dx) of the edge.
    EXPECT_EQ(Canvas::_outward({0, 0}, {0, 4}, {0, 2}), QPointF(1, 0));
    struct {
        double value;
        int decimals;
        const char* text;
    } numbers[] = {{1.5, 2, "1.50"}, {-0.77, 2, "-0.77"}, {3.4285714, 3, "3.429"}, {2.0, 3, "2.000"}};
    // An Arabic default locale could change the digits or the decimal sign, so the fixed numbers
    // are formatted under one: they must keep Latin digits, a point and their padding, as 2.0 with
    // three decimals gives "2.000".
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Algeria));
    for (const auto& n : numbers) EXPECT_EQ(Canvas::fixed(n.value, n.decimals), QString::fromLatin1(n.text));
    // The default locale is process-wide; left in place it would reach the tests that run after
    // this one.
    QLocale::setDefault(QLocale::c());
}

// The strokes are told apart by their order: the shaft first, then the two halves of the head, so
// a change of drawing order fails here even when the picture is the same.
TEST_F(ExplainerCanvasTest, AnArrowHasTwoHeadStrokesAndItsLabel) {
    const QColor col = Canvas::C_A;
    QList<Shape> shapes = draw([&](KitProbe& k) { k._arrow({100, 100}, {200, 100}, col, QStringLiteral("u")); });
    QList<Shape> lines = PaintedShapes::stroked(shapes, col);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].points, QPolygonF({QPointF(100, 100), QPointF(200, 100)}));
    EXPECT_DOUBLE_EQ(lines[0].pen_width, 3.0);
    // Both head strokes start at the tip and run 14 pixels at 152° to the shaft's direction, which
    // points them backwards: x = 200 + 14·cos 152° ≈ 187.6, and y about 6.6 above or below 100.
    for (int i : {1, 2}) {
        const QPointF end = lines[i].points[1];
        EXPECT_EQ(lines[i].points[0], QPointF(200, 100));
        EXPECT_NEAR(std::hypot(end.x() - 200, end.y() - 100), 14.0, 1e-9);
        EXPECT_NEAR(end.x(), 200 + 14 * std::cos(qDegreesToRadians(152.0)), 1e-9);
    }
    EXPECT_NEAR(lines[1].points[1].y() + lines[2].points[1].y(), 200.0, 1e-9);  // one on each side
    QList<Shape> text = PaintedShapes::texts(shapes, QStringLiteral("u"));
    ASSERT_EQ(text.size(), 1);
    // The label hangs off the shaft's midpoint by (6, −8): (150, 100) becomes (156, 92).
    EXPECT_EQ(text[0].at, QPointF(156, 92));
    EXPECT_EQ(text[0].pixel_size, 18);

    // An axis head: two strokes back from the tip, 10 along and 5 across.
    const QList<Shape> head = PaintedShapes::stroked(draw([](KitProbe& k) { k._arrow_head({300, 50}, {0, -4}); }), Canvas::C_LINE);
    ASSERT_EQ(head.size(), 2);
    // The direction is given with length 4, yet the strokes keep their 10 and 5 pixels, so only
    // its bearing counts: pointing up from (300, 50), back is y = 60 and across is x = 305 or 295.
    EXPECT_EQ(head[0].points, QPolygonF({QPointF(300, 50), QPointF(305, 60)}));
    EXPECT_EQ(head[1].points, QPolygonF({QPointF(300, 50), QPointF(295, 60)}));
    EXPECT_DOUBLE_EQ(head[0].pen_width, 1.6);

    // Of zero length: the shaft and the label, no head.
    shapes = draw([&](KitProbe& k) { k._arrow({50, 60}, {50, 60}, col, QStringLiteral("v")); });
    // With both ends equal there is no direction to turn a head by; the single stroke is the
    // shaft, and nothing non-finite may come out of a division by its length.
    EXPECT_EQ(PaintedShapes::stroked(shapes, col).size(), 1);
    EXPECT_EQ(PaintedShapes::texts(shapes, QStringLiteral("v")).size(), 1);
}

TEST_F(ExplainerCanvasTest, ALineThroughAPointSpansTheWidthLessTwentyOrNothing) {
    const QColor col = Canvas::C_GOLD;
    QList<Shape> lines = PaintedShapes::stroked(draw([&](KitProbe& k) { k._draw_line_through({200, 150}, 0.5, 40, 200, 150, col); }), col);
    ASSERT_EQ(lines.size(), 1);
    // The ends sit 20 pixels inside a 400-pixel canvas. From x = 200 to x = 20 is 180 pixels, and
    // since y grows downwards a slope of 0.5 puts the left end at 150 + 90 = 240 and the right end
    // at 60.
    EXPECT_EQ(lines[0].points[0], QPointF(20, 150 + 0.5 * 180));
    EXPECT_EQ(lines[0].points[1], QPointF(380, 150 - 0.5 * 180));
    // A scale of exactly 0.001 is refused too, so the limit is exclusive; a negative or non-finite
    // scale and a non-finite slope also draw no stroke.
    for (const auto& [slope, sc] : {std::pair{0.5, 0.0005}, {0.5, 0.001}, {0.5, -3.0}, {std::nan(""), 40.0}, {INFINITY, 40.0},
                                    {0.5, std::nan("")}})
        EXPECT_TRUE(PaintedShapes::stroked(draw([&](KitProbe& k) { k._draw_line_through({200, 150}, slope, sc, 200, 150, col); }), col)
                        .isEmpty())
            << slope << " " << sc;
}

TEST_F(ExplainerCanvasTest, AFilledSquareIsFilledTranslucentAndOutlinedOpaque) {
    const QColor col = Canvas::C_B;
    QList<Shape> shapes = draw([&](KitProbe& k) { k._filled_square({100, 200}, {100, 120}, {-2, 0}, 80, col, 0.18); });
    QColor fill = col;
    fill.setAlphaF(0.18f);
    const QList<Shape> filled = PaintedShapes::filled(shapes, fill);
    ASSERT_EQ(filled.size(), 1);
    // The direction (−2, 0) is brought to unit length and then multiplied by the side 80, so the
    // corners follow as the two given points, then both moved 80 to the left.
    EXPECT_EQ(filled[0].points, QPolygonF({QPointF(100, 200), QPointF(100, 120), QPointF(20, 120), QPointF(20, 200)}));
    const QList<Shape> outline = PaintedShapes::stroked(shapes, col);
    ASSERT_EQ(outline.size(), 1);
    // The outline repeats its first corner as a fifth point; without it the last side would be
    // left open.
    EXPECT_EQ(outline[0].points.size(), 5);
    EXPECT_EQ(outline[0].points.first(), outline[0].points.last());
}

TEST_F(ExplainerCanvasTest, CurvesDashesAndLabelsFollowTheKitsRules) {
    const QColor col = Canvas::C_C;
    QList<Shape> shapes = draw([&](KitProbe& k) {
        // Sampled: x = 0, 0.5, 1 while x ≤ 1.2; then a curve of one point, not drawn.
        k.sampled([](double x) { return x * x; }, 0.0, 1.2, 0.5, 100, 200, 100, col, 2.5);
        // The step 0.5 already passes the end 0.1, so only x = 0 is sampled, and one point makes
        // no stroke.
        k.sampled([](double x) { return x; }, 0.0, 0.1, 0.5, 100, 200, 100, col, 2.5);
        // Traced to 0.5 of ten segments: six points.
        k.traced([](double f) { return QPointF(10 + 100 * f, 50); }, 10, 0.5, col, 2);
        // Non-finite corners are not seen.
        k.polyline({QPointF(1, 1), QPointF(std::nan(""), 3)}, col, 2);
        k.line({0, 0}, {INFINITY, 4}, col, 2);
        k.dashed({20, 250}, {300, 250}, Canvas::C_LINE, 1);
        k.label(QStringLiteral("قاعدة المثلّث"), {120, 40}, 22, col);
        k.label(QStringLiteral("ميل = %1").arg(Canvas::fixed(1.97, 2)), {120, 80}, 22, col);
    });
    const QList<Shape> curves = PaintedShapes::stroked(shapes, col);
    // Five strokes were asked for in this hue; the one-point curve, the polyline with a
    // not-a-number corner and the line to infinity leave none, so two remain.
    ASSERT_EQ(curves.size(), 2);
    // Mathematical points map to pixels as (100 + 100x, 200 − 100y): x = 0.5 has y = 0.25 and
    // lands on (150, 175).
    EXPECT_EQ(curves[0].points, QPolygonF({QPointF(100, 200), QPointF(150, 175), QPointF(200, 100)}));
    EXPECT_EQ(curves[1].points.size(), 6);
    EXPECT_EQ(curves[1].points.last(), QPointF(60, 50));
    EXPECT_EQ(PaintedShapes::stroked(shapes, Canvas::C_LINE).size(), 1);
    // Each label one line on its baseline, from its anchor rightwards, its runs in one size.
    for (const auto& [y, part] : {std::pair{40.0, QStringLiteral("قاعدة")}, {80.0, QStringLiteral("1.97")}}) {
        // A label that mixes Arabic and digits may be recorded as several runs, so the runs on its
        // baseline are joined before the text is searched, and the smallest x is taken as its left
        // edge. With no run at all, left stays at 1e9 and the check on 120 fails.
        QString line;
        double left = 1e9;
        for (const Shape& s : PaintedShapes::texts(shapes)) {
            if (s.at.y() != y) continue;
            line += s.text;
            left = std::min(left, s.at.x());
            EXPECT_EQ(s.pixel_size, 22);
        }
        EXPECT_TRUE(line.contains(part)) << line.toStdString();
        EXPECT_NEAR(left, 120.0, 0.5);
    }
}

TEST_F(ExplainerCanvasTest, ATurnRedrawsTheSameTWithLabelSizesUnchanged) {
    const auto labels = [&](QSize size) {
        return PaintedShapes::texts(draw([](KitProbe& k) { k._arrow({40, 40}, {0.5 * k.width(), 0.5 * k.height()}, Canvas::C_A, "u"); }, size));
    };
    const QList<Shape> portrait = labels({412, 700}), landscape = labels({700, 412});
    ASSERT_EQ(portrait.size(), 1);
    ASSERT_EQ(landscape.size(), 1);
    EXPECT_EQ(portrait[0].pixel_size, landscape[0].pixel_size);
    // The arrow's end is half the canvas, (350, 206), so the midpoint is (195, 123) and the label
    // lands on (201, 115): positions follow the size while the text does not scale.
    EXPECT_EQ(landscape[0].at, QPointF((40 + 350) / 2.0 + 6, (40 + 206) / 2.0 - 8));
}

}  // namespace
