/*
 * Drives a single plot canvas with made-up touch, wheel, mouse and trackpad events and checks its
 * view, trace, read-out and curve pieces. Most expected numbers come from one scale: the canvas is
 * 412 by 915 units, and the default half-width of 10 spreads 20 world units over the 412, with the
 * same scale vertically. The view and the trace carry over from step to step within a test, so
 * reset_view is called wherever a step needs the default scale. The page tests put a second canvas
 * inside a scroll area to see which of the two gets a gesture. The last tests count evaluations
 * and check that drawn segments agree with the function.
 */
#include "CanvasFixture.h"

#include "shell/AppLifecycle.h"
#include "engine/Services.h"

#include <QNativeGestureEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using GraphCanvasTest = CanvasFixture;

TEST_F(GraphCanvasTest, AFreshCanvasDrawsTheGridAndAxesAndFitsNothing) {
    const QImage image = picture();
    const QColor background = QColor::fromRgbF(1.0f, 0.996f, 0.976f);
    // The axes cross at the centre, darker than the page; a point between grid lines is the page.
    EXPECT_LT(image.pixelColor(206, 300).lightness(), 160);
    EXPECT_LT(image.pixelColor(100, 457).lightness(), 160);
    EXPECT_LT(std::abs(image.pixelColor(2, 2).lightness() - background.lightness()), 3);
    // With no function to frame, a fit must leave the default view untouched and yield no curve
    // pieces.
    canvas->fit_view();
    EXPECT_EQ(canvas->cx, 0.0);
    EXPECT_EQ(canvas->cy, 0.0);
    EXPECT_EQ(canvas->x_half, 10.0);
    EXPECT_TRUE(canvas->curve_runs(false).empty());
}

TEST_F(GraphCanvasTest, FitFramesTheFunctions) {
    // For x^2 over -10 to 10 the trimmed samples are 0.2^2 = 0.04 and 9.8^2 = 96.04. Their middle
    // is 48.04 and half their distance is 48, which a quarter of margin turns into 60. The
    // constant has no height to frame, so the x-range with a tenth of margin, 11, sets the scale.
    const struct {
        const char* name;
        const char* f;
        double cx, cy, half_height;
    } rows[] = {
        {"x squared: the 2 % and 98 % samples", "x^2", 0, 48.04, 60},
        {"a constant on a tall canvas: the x-range wins", "5", 0, 5, 11.0 * 915 / 412},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        canvas->set_functions(parsed(row.f), nullptr);
        canvas->fit_view();
        EXPECT_NEAR(canvas->cx, row.cx, 1e-9);
        EXPECT_NEAR(canvas->cy, row.cy, 1e-9);
        EXPECT_NEAR(canvas->half_height(), row.half_height, 1e-9);
        EXPECT_GE(canvas->half_height(), 1.5625);
    }
    // A wide canvas: the half-height the constant needs wins over the x-range.
    canvas->resize(4000, 340);
    canvas->set_functions(parsed("5"), nullptr);
    canvas->fit_view();
    EXPECT_NEAR(canvas->half_height(), 1.5625, 1e-9);
    EXPECT_NEAR(canvas->x_half, 1.5625 * 4000 / 340, 1e-9);
}

TEST_F(GraphCanvasTest, AFitWithoutValuesOrSizeWaits) {
    // The logarithm's argument is -1 at most, so no sample has a real value. The zoom beforehand
    // makes a wrong reset visible: the half-width must stay 20, not go back to 10.
    canvas->set_functions(parsed("ln(-x^2-1)"), nullptr);
    canvas->zoom(2);
    canvas->fit_view();
    EXPECT_EQ(canvas->x_half, 20.0);  // no finite value: the view stays

    // Values near the largest double still give a finite centre.
    canvas->set_functions(parsed("1.5*10^308+x"), nullptr);
    canvas->fit_view();
    EXPECT_TRUE(std::isfinite(canvas->cy));
    EXPECT_EQ(canvas->x_half, 1000.0);

    GraphCanvas unsized;
    unsized.resize(0, 0);
    // A visible widget gets its resize event at once, while a hidden one gets it when it is shown;
    // the fit that waits for a size depends on that event.
    unsized.show();
    unsized.set_functions(parsed("x^2"), nullptr);
    unsized.fit_view(-1, 1);
    EXPECT_TRUE(unsized.fit_pending());
    EXPECT_EQ(unsized.cy, 0.0);
    unsized.resize(400, 400);
    EXPECT_FALSE(unsized.fit_pending());
    EXPECT_NEAR(unsized.cx, 0.0, 1e-12);
    // With the same trimming the samples of x^2 over -1 to 1 are 0.0004 and 0.9604, so the centre
    // lies near 0.48. The bound of 0.4 separates that from an unfitted view at 0.
    EXPECT_GT(unsized.cy, 0.4);
}

TEST_F(GraphCanvasTest, TheWheelZoomsAboutThePointerWithinTheLimits) {
    const QPointF at(100, 200);
    // The world point under the pointer is noted before the zoom; it must still be under the
    // pointer afterwards, which moves the centre as well as the scale.
    const double wx = canvas->world_x(at.x()), wy = canvas->world_y(at.y());
    wheel(at, 120);
    EXPECT_NEAR(canvas->x_half, 9.0, 1e-12);
    EXPECT_NEAR(canvas->world_x(at.x()), wx, 1e-9);
    EXPECT_NEAR(canvas->world_y(at.y()), wy, 1e-9);
    canvas->reset_view();
    // One notch inwards multiplies the half-width by 0.9. After 28 notches it is about 0.523, and
    // the 29th would give 0.471, so it stops at 0.5.
    for (int i = 0; i < 28; ++i) wheel(at, 120);
    EXPECT_GT(canvas->x_half, 0.5);
    wheel(at, 120);
    EXPECT_EQ(canvas->x_half, 0.5);
    canvas->reset_view();
    // Outwards the factor is 1.1: 48 notches reach about 970, and one more would pass 1000, where
    // the half-width is held.
    for (int i = 0; i < 48; ++i) wheel(at, -120);
    EXPECT_LT(canvas->x_half, 1000.0);
    wheel(at, -120);
    EXPECT_EQ(canvas->x_half, 1000.0);
}

TEST_F(GraphCanvasTest, TrackpadGesturesZoomAboutTheirPlaceAndPan) {
    auto gesture = [this](Qt::NativeGestureType type, QPointF at, double value, QPointF delta) {
        QNativeGestureEvent event(type, device.get(), 2, at, at, canvas->mapToGlobal(at), value, delta);
        QApplication::sendEvent(canvas.get(), &event);
    };
    const QPointF at(300, 200);
    const double wx = canvas->world_x(at.x());
    // The gesture's value is the change in scale, so 0.25 means a factor of 1.25 and 10 / 1.25 =
    // 8. With -1.5 the factor would be -0.5, which has no meaning as a zoom.
    gesture(Qt::ZoomNativeGesture, at, 0.25, {});
    EXPECT_NEAR(canvas->x_half, 8.0, 1e-12);
    EXPECT_NEAR(canvas->world_x(at.x()), wx, 1e-9);
    gesture(Qt::ZoomNativeGesture, at, -1.5, {});  // no positive factor: nothing
    EXPECT_NEAR(canvas->x_half, 8.0, 1e-12);
    const double cx = canvas->cx, cy = canvas->cy;
    // At a half-width of 8 the canvas shows 16 units, so 41.2 across is 1.6 world units. The
    // centre moves with the delta here, the opposite of a finger drag, where moving right lowers
    // cx.
    gesture(Qt::PanNativeGesture, at, 0, {41.2, 20.6});
    EXPECT_NEAR(canvas->cx - cx, 41.2 * 16 / 412, 1e-6);  // the delta travels as floats
    EXPECT_NEAR(canvas->cy - cy, -20.6 * 16 / 412, 1e-6);
}

TEST_F(GraphCanvasTest, NumbersAreWrittenInTheTwoFormats) {
    // The read-out keeps three decimals and changes to exponent form for small and large sizes;
    // the tick text rounds to two decimals and drops them when they are zero. Rounding must not
    // leave a negative zero: -0.0004 becomes 0 as a tick.
    const struct {
        double v;
        const char* readout;
        const char* tick;
    } rows[] = {
        {1e-10, "0", "0"},
        {123.4567, "123.457", "123.46"},
        {0.0005, "5.000e-04", "0"},
        {2.5e5, "2.500e+05", "250000"},
        {-2.0004, "-2.000", "-2"},
        {-0.0004, "-4.000e-04", "0"},
        {1.5, "1.500", "1.50"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GraphCanvas::readout_text(row.v), QString::fromLatin1(row.readout)) << row.v;
        EXPECT_EQ(GraphCanvas::tick_text(row.v), QString::fromLatin1(row.tick)) << row.v;
    }
}

TEST_F(GraphCanvasTest, ATapTracesADragPansAndADragAtTheTraceMovesIt) {
    canvas->set_functions(parsed("x^2"), nullptr);
    // 11 units of travel are still a tap.
    drag({206, 300}, {217, 300});
    EXPECT_TRUE(canvas->trace_on());
    // The trace goes to where the finger was lifted, 217, rather than to where it was put down.
    EXPECT_NEAR(canvas->trace_x(), canvas->world_x(217), 1e-9);
    canvas->reset_view();
    drag({217, 300}, {217, 300}, 1);
    // On the default view 217 is 11 units right of the centre, so x = 11 * 20 / 412 = 0.534; the
    // square is 0.285 and the slope 2x is 1.068.
    EXPECT_EQ(canvas->readout_lines(), (QStringList{"x = 0.534", "f(x) = 0.285", "f '(x) = 1.068"}));
    // A long drag far from the line pans and leaves the trace where it was in the world.
    const double traced = canvas->trace_x();
    drag({50, 600}, {90, 600});
    EXPECT_NEAR(canvas->cx, -40 * 20.0 / 412, 1e-9);
    EXPECT_EQ(canvas->trace_x(), traced);
    // A drag that starts within 18 units of the line moves the trace, not the view.
    const double cx = canvas->cx;
    const double line = canvas->to_canvas(traced, 0).x();
    // The line now stands at 257 after the pan. The finger lands 10 beside it, and the trace jumps
    // to the finger itself instead of keeping that distance, so it ends exactly at line + 110.
    drag({line + 10, 500}, {line + 110, 500});
    EXPECT_EQ(canvas->cx, cx);
    EXPECT_NEAR(canvas->trace_x(), canvas->world_x(line + 110), 1e-9);
}

TEST_F(GraphCanvasTest, TheMouseClicksTracesAndDragsPan) {
    canvas->set_functions(parsed("x"), nullptr);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(canvas.get(), {104, 100});
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, {104, 100});
    EXPECT_TRUE(canvas->trace_on());
    // world_x is asked after the release, so it already includes the small pan made by the click.
    EXPECT_NEAR(canvas->trace_x(), canvas->world_x(104), 1e-9);
    EXPECT_NEAR(canvas->cx, -4 * 20.0 / 412, 1e-9);  // a click still moves with the pointer
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, {300, 100});
    QTest::mouseMove(canvas.get(), {340, 100});
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, {340, 100});
    // Pans add up: 4 units from the click and 40 from this drag.
    EXPECT_NEAR(canvas->cx, -44 * 20.0 / 412, 1e-9);
    // Just after a finger the mouse is the finger's echo and does nothing.
    press(0, {200, 200});
    lift(0, {200, 200});
    const double cx = canvas->cx;
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, {300, 300});
    QTest::mouseMove(canvas.get(), {380, 300});
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, {380, 300});
    EXPECT_EQ(canvas->cx, cx);
    // A release outside the canvas cancels the drag without a trace.
    let_the_mouse_back();
    canvas->reset_view();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, {300, 300});
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, {300, 1000});
    EXPECT_FALSE(canvas->trace_on());
    EXPECT_FALSE(canvas->gesture_active());
}

TEST_F(GraphCanvasTest, TheReadOutSaysWhereFIsUndefined) {
    canvas->set_functions(parsed("ln(x)"), parsed("sqrt(x)"));
    // At -1 both functions are undefined, but they are treated differently: f gets a line saying
    // so, while g gets no line at all.
    drag({canvas->to_canvas(-1, 0).x(), 300}, {canvas->to_canvas(-1, 0).x(), 300}, 1);
    EXPECT_EQ(canvas->readout_lines(), (QStringList{"x = -1.000", "f(x) غير معرّفة"}));
    drag({canvas->to_canvas(1, 0).x(), 300}, {canvas->to_canvas(1, 0).x(), 300}, 1);
    EXPECT_EQ(canvas->readout_lines(), (QStringList{"x = 1.000", "f(x) = 0", "f '(x) = 1.000", "g(x) = 1.000"}));
    picture();  // the box draws for every kind of line
}

TEST_F(GraphCanvasTest, IntegralBoundsCarryTheirOwnValues) {
    canvas->set_functions(parsed("sin(x)"), nullptr);
    // This picture without any area is what the rows are compared with; equal bounds enclose
    // nothing and must leave it unchanged.
    const QImage plain = picture();
    // The labels follow the order in which the bounds were given, so 3 and 1 give a=3 and b=1
    // unsorted. Bounds outside the view are drawn at the edges, 0 and 412, but their labels keep
    // the true values.
    const struct {
        const char* name;
        double a, b;
        std::vector<std::pair<double, QString>> lines;  // canvas x, label
    } rows[] = {
        {"given high first", 3, 1, {{canvas->to_canvas(3, 0).x(), "a=3"}, {canvas->to_canvas(1, 0).x(), "b=1"}}},
        {"equal bounds", 2, 2, {}},
        {"beyond the view", -50, 50.5, {{0, "a=-50"}, {412, "b=50.50"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        canvas->set_integral_area(row.a, row.b, true);
        const auto lines = canvas->integral_bounds();
        ASSERT_EQ(lines.size(), row.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].sx, row.lines[i].first, 1e-9);
            EXPECT_EQ(lines[i].label, row.lines[i].second);
        }
        EXPECT_EQ(picture() == plain, row.lines.empty());
    }
}

TEST_F(GraphCanvasTest, WithPinchOffASecondFingerIsLeftToThePage) {
    canvas->set_functions(parsed("x"), nullptr);
    canvas->pinch_zoom_enabled = false;
    EXPECT_TRUE(press(0, {100, 300}));
    // A refused press stays unaccepted, so the event can go on to the page around the canvas; the
    // first finger keeps its gesture.
    EXPECT_FALSE(press(1, {300, 300}));
    EXPECT_FALSE(move(1, {380, 300}));
    EXPECT_EQ(canvas->x_half, 10.0);
    lift(0, {100, 300});
    // With pinch on the two fingers spread apart zoom in.
    canvas->reset_view();
    canvas->pinch_zoom_enabled = true;
    // The second finger was never lifted through the helper, so the fixture's count is put back to
    // zero by hand before new presses begin.
    fingers_down = 0;
    EXPECT_TRUE(press(0, {100, 300}));
    EXPECT_TRUE(press(1, {300, 300}));
    // The distance between the fingers grows from 200 to 400, so the half-width is halved to 5.
    move(1, {500, 300});
    EXPECT_NEAR(canvas->x_half, 5.0, 1e-9);
    lift(1, {500, 300});  // outside the canvas: the pinch ends and the other finger pans
    const double cx = canvas->cx;
    move(0, {140, 300});
    EXPECT_NEAR(canvas->cx, cx - 40 * 10.0 / 412, 1e-9);
    lift(0, {140, 300});
    EXPECT_FALSE(canvas->trace_on());  // a pinched gesture sets no trace
}

// A page that scrolls, holding the plot, as the calculator's study pages do.
class ScrollingPage : public CanvasFixture {
protected:
    // The body is at least 1600 high in a page of 700, so there is always something to scroll. The
    // page owns the body, and the body owns the plot.
    void SetUp() override {
        CanvasFixture::SetUp();
        page = std::make_unique<QScrollArea>();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->addSpacing(600);
        plot = new GraphCanvas;
        plot->setFixedSize(360, 400);
        column->addWidget(plot);
        column->addSpacing(600);
        page->setWidget(body);
        page->resize(380, 700);
        page->show();
        QScroller::grabGesture(page->viewport(), QScroller::TouchGesture);
        plot->set_functions(parsed("x"), nullptr);
    }
    // Destroying the page also destroys the plot. This comes before the base teardown, so the plot
    // goes while the base fixture's objects still exist.
    void TearDown() override {
        page.reset();
        CanvasFixture::TearDown();
    }
    // The page can be moved in two ways, by its scroll bar and by the touch gesture on its
    // viewport, and both must be on for it to count as scrolling.
    bool scrolls() const {
        return page->verticalScrollBar()->isEnabled() && QScroller::grabbedGesture(page->viewport()) != Qt::GestureType(0);
    }
    std::unique_ptr<QScrollArea> page;
    GraphCanvas* plot = nullptr;
};

TEST_F(ScrollingPage, AFingerLiftedOutsideEndsTheGestureAndThePageScrollsAgain) {
    ASSERT_TRUE(scrolls());
    EXPECT_TRUE(touch(QEvent::TouchBegin, {{0, QEventPoint::Pressed, {100, 100}}}, plot));
    EXPECT_TRUE(plot->scroll_locked());
    EXPECT_FALSE(scrolls());
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Updated, {100, 103}}}, plot);
    // The plot is 400 high, so 500 is below it. The finger had moved just 3 units inside, which
    // alone would have passed for a tap, but lifting outside cancels it without a trace.
    touch(QEvent::TouchEnd, {{0, QEventPoint::Released, {100, 500}}}, plot);
    EXPECT_FALSE(plot->trace_on());
    EXPECT_FALSE(plot->gesture_active());
    EXPECT_TRUE(scrolls());
    // The app going to the background cancels a gesture the same way.
    touch(QEvent::TouchBegin, {{0, QEventPoint::Pressed, {100, 100}}}, plot);
    emit Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->app_paused();
    EXPECT_FALSE(plot->gesture_active());
    EXPECT_TRUE(scrolls());
}

TEST_F(ScrollingPage, TheWheelOverThePlotZoomsItAndLeavesThePage) {
    page->verticalScrollBar()->setValue(300);
    // An unaccepted wheel event would pass on to the scroll area and move the page, so both the
    // return value and the scroll position are checked.
    EXPECT_TRUE(wheel({100, 100}, -120, plot));
    EXPECT_NEAR(plot->x_half, 11.0, 1e-12);
    EXPECT_EQ(page->verticalScrollBar()->value(), 300);
}

TEST_F(GraphCanvasTest, TraceAndOverlaysEvaluateNoCurve) {
    canvas->set_functions(parsed("sin(x)"), parsed("x^2"));
    picture();
    const qint64 first = canvas->curve_evaluations();
    // Sampling once per column takes 413 points for a width of 412, both ends included, and there
    // are two curves.
    EXPECT_GE(first, 2 * 413);
    drag({100, 300}, {100, 300}, 1);
    // Starting 5 units from the trace line makes this a drag of the trace; further away it would
    // pan, and a pan has to evaluate the curves again.
    drag({canvas->to_canvas(canvas->trace_x(), 0).x() + 5, 300}, {300, 300});
    canvas->set_solutions({0.0}, {{0.0, 0.0}}, true);
    canvas->set_area(-1, 1, true);
    canvas->set_asymptotes({1}, {2}, {{1, 0}}, true);
    // These are new trees for unchanged formulas, so the canvas has to recognise that the
    // functions are the same and keep its sampled curves.
    canvas->set_functions(parsed("sin(x)"), parsed("x^2"));  // the same formulas parsed again
    picture();
    EXPECT_EQ(canvas->curve_evaluations(), first);
    // A pan evaluates again, every fourth column while the finger is down.
    press(0, {200, 200});
    move(0, {230, 200});
    const qint64 before = canvas->curve_evaluations();
    picture();
    EXPECT_GT(canvas->curve_evaluations(), before);
    // One column in four would cost about a quarter of the first drawing; half leaves room for
    // extra points where the curve needs them.
    EXPECT_LT(canvas->curve_evaluations() - before, first / 2);
    lift(0, {230, 200});
}

TEST_F(GraphCanvasTest, AFarCentreStillDrawsABoundedGrid) {
    canvas->set_functions(parsed("x"), nullptr);
    // Neighbouring doubles are 16 apart at 1e17, so adding a small grid step gives the same number
    // back, and a loop that steps towards the edge that way would never end. Returning from
    // picture() is the test.
    canvas->cx = 1e17;
    canvas->cy = -1e17;
    canvas->zoom(0.01);
    picture();
    canvas->cx = 5e307;
    picture();
    SUCCEED();
}

// Whether every drawn segment tells the truth: its middle column, evaluated, lies between its
// ends within a unit.
void expect_truthful(GraphCanvas& canvas, const Expr& f, const char* name) {
    // Canvas y grows downwards while world y grows upwards, so the mapping below takes the share
    // of the view's height away from h: the lower edge of the view lands at h and the upper one at
    // 0.
    const double hh = canvas.half_height(), h = canvas.height();
    for (const QPolygonF& run : canvas.curve_runs(false))
        for (int i = 1; i < run.size(); ++i) {
            const QPointF a = run[i - 1], b = run[i];
            const double y = ExprParser::eval(f, canvas.world_x((a.x() + b.x()) / 2));
            // A value that is not finite between two joined points means that the segment was
            // drawn across a gap, so the run should have been split there.
            ASSERT_TRUE(std::isfinite(y)) << name << " at " << a.x();
            const double sy = h - (y - (canvas.cy - hh)) / (2 * hh) * h;
            EXPECT_GE(sy, std::min(a.y(), b.y()) - 1) << name << " at " << a.x();
            EXPECT_LE(sy, std::max(a.y(), b.y()) + 1) << name << " at " << a.x();
        }
}

TEST_F(GraphCanvasTest, TheCurveNeverCrossesAPoleOrAJump) {
    const char* corpus[] = {"1/x", "1/(x-0.3)", "tan(x)", "floor(x)", "sign(x)", "x^x", "sqrt(4-x^2)", "exp(x)"};
    for (const char* formula : corpus)
        for (double half : {10.0, 50.0, 1000.0}) {
            SCOPED_TRACE(testing::Message() << formula << " at " << half);
            const Expr f = parsed(formula);
            canvas->set_functions(f, nullptr);
            canvas->reset_view();
            // reset_view gives a half-width of 10, so the factors 1, 5 and 100 lead to 10, 50 and
            // 1000, the last being the zoom limit.
            canvas->zoom(half / 10.0);
            picture();
            expect_truthful(*canvas, f, formula);
        }
    // 1/x: two branches, none reaching across x = 0.
    canvas->set_functions(parsed("1/x"), nullptr);
    // The loop leaves the canvas at its widest view, and the counts below hold for -10 to 10.
    canvas->reset_view();
    picture();
    const double zero = canvas->to_canvas(0, 0).x();
    EXPECT_EQ(canvas->curve_runs(false).size(), 2u);
    for (const QPolygonF& run : canvas->curve_runs(false))
        EXPECT_TRUE(run.last().x() < zero || run.first().x() > zero);
    // floor: one piece per step shown, no risers.
    canvas->set_functions(parsed("floor(x)"), nullptr);
    picture();
    EXPECT_EQ(canvas->curve_runs(false).size(), 20u);
    // Continuous steep curves stay whole.
    for (const char* steep : {"1000x", "exp(x)", "x^3"}) {
        canvas->set_functions(parsed(steep), nullptr);
        picture();
        EXPECT_EQ(canvas->curve_runs(false).size(), 1u) << steep;
    }
}

}  // namespace
