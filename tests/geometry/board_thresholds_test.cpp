// The thresholds of the figures (right angle, collinearity, the undefined tangent, the vertical
// line, the right-angle mark) and the degenerate figures, which must show no NaN or infinity.
#include "BoardFixture.h"

#include "geometry/BoardMeasures.h"
#include "support/PaintedText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <numbers>

namespace {

using BoardThresholds = BoardFixture;
using C = GeometryCanvas;

QString painted(QWidget* w) { return PaintedText::lines(w).join(QLatin1Char(' ')); }

// Whether a pixel within 2 px of a screen point is near a colour.
bool coloured_near(const QImage& image, QPointF at, const QColor& colour) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor p = image.pixelColor(int(at.x()) + dx, int(at.y()) + dy);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) + std::abs(p.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

QImage picture(GeometryCanvas* canvas) {
    QImage image(canvas->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    canvas->render(&image);
    return image;
}

TEST(RightVertex, NearestToNinetyStrictlyWithinEightDegrees) {
    struct Case {
        const char* name;
        std::array<double, 3> angles;
        char vertex;
    } const cases[] = {
        {"82 is not right", {82, 50, 48}, 0},       {"98 is not right", {98, 41, 41}, 0},
        {"82.5 is right", {82.5, 50, 47.5}, 'A'},   {"two of 83: the first", {83, 83, 14}, 'A'},
        {"the nearest of two", {84, 89, 7}, 'B'},   {"exactly 90 at C", {45, 45, 90}, 'C'},
        {"none near", {60, 60, 60}, 0},             {"degenerate", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardMeasures::_right_vertex(c.angles), c.vertex) << c.name;
}

// A triangle through the canvas: C at the origin, A on the x axis, B at an angle from it.
TEST_F(BoardThresholds, TheRightVertexFollowsTheDraggedTriangle) {
    struct Case {
        double angle_at_c;
        const char* vertex;
    } const cases[] = {{90, "C"}, {86, "C"}, {94, "C"}, {80, ""}, {100, ""}, {30, ""}};
    for (const int m : {C::PYTHAGORE, C::CIRCUM})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.angle_at_c);
            canvas->set_mode(m);
            const double a = c.angle_at_c * std::numbers::pi / 180;
            place('C', {-1, -1});
            place('A', {3, -1});
            place('B', {-1 + 3 * std::cos(a), -1 + 3 * std::sin(a)});
            const nlohmann::ordered_json metrics = canvas->get_metrics();
            EXPECT_EQ(metrics.at("right_vertex"), c.vertex);
            EXPECT_EQ(metrics.at("is_right"), *c.vertex != 0);
            const QString lines = texts().join('\n');
            if (m == C::CIRCUM) {
                EXPECT_EQ(lines.contains(QStringLiteral("لا تُرسم الدائرة")), !*c.vertex);
                EXPECT_EQ(lines.contains(QStringLiteral("حرّك رأسًا حتى تصبح إحدى الزوايا قائمة (90°)")), !*c.vertex);
            } else {
                EXPECT_EQ(lines.contains(QStringLiteral("a^2+b^2=c^2")), *c.vertex != 0);
            }
        }
}

// CIRCUM's circle is drawn only while the triangle is right: a gold ring through the vertices.
TEST_F(BoardThresholds, TheCircleComesAndGoesWithTheRightAngle) {
    canvas->set_mode(C::CIRCUM);
    const QPointF centre = *canvas->figure_point(QStringLiteral("O"));
    // The circle's lowest point, below the centre, away from the sides and the handles.
    const QPointF bottom = canvas->to_screen(centre + QPointF(0, -std::sqrt(10.0)));
    EXPECT_TRUE(coloured_near(picture(canvas.get()), bottom, C::C_GOLD));
    place('C', {0, 1.6});  // angles of about 54°, 54° and 72°
    EXPECT_EQ(canvas->get_metrics().at("right_vertex"), "");
    EXPECT_FALSE(coloured_near(picture(canvas.get()), bottom, C::C_GOLD));
    EXPECT_EQ(canvas->bubble_text(), QString());
    mouse(QEvent::MouseButtonPress, screen_of('C'));
    EXPECT_EQ(canvas->bubble_text(), QStringLiteral("no right angle"));
}

TEST_F(BoardThresholds, ThalesKeepsMOnTheSide) {
    struct Case {
        const char* name;
        QPointF to;  // where M is dragged, from O (0, 3.2) and A (-3.4, -2.6)
        double t;
    } const cases[] = {
        {"past A", {-5.1, -5.5}, 0.97},
        {"past O", {1.7, 6.1}, 0.05},
        {"sideways from the middle", QPointF(-1.7, 0.3) + QPointF(5.8, -3.4) * 0.3, 0.5},
        {"on a third", {-3.4 / 3, 3.2 - 5.8 / 3}, 1.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->set_mode(C::THALES);
        place('M', c.to);
        EXPECT_NEAR(metric("t"), c.t, 1e-6);
        paint();  // the drawing puts M back on [OA]
        const QPointF o = point('O'), a = point('A'), m = point('M');
        EXPECT_NEAR(BoardMeasures::cross(m - o, a - o), 0, 1e-4);
        EXPECT_NEAR(BoardMeasures::length(m - o) / BoardMeasures::length(a - o), c.t, 1e-6);
        EXPECT_NEAR(metric("t"), c.t, 1e-6) << "the metric reads the same after the drawing";
    }
}

TEST_F(BoardThresholds, VectorsBecomeCollinear) {
    canvas->set_mode(C::VECTEURS);
    EXPECT_TRUE(texts().contains(QStringLiteral("⇒ غير مرتبطين خطّيًا")));
    place('C', {1, -0.5});
    EXPECT_EQ(metric("det"), 0);
    const QStringList lines = texts();
    EXPECT_TRUE(lines.contains(QStringLiteral("\\vec{AB}\\parallel\\vec{AC}")));
    EXPECT_TRUE(lines.contains(QStringLiteral("⇒ متّجهان مرتبطان خطّيًا")));
    EXPECT_FALSE(lines.contains(QStringLiteral("⇒ غير مرتبطين خطّيًا")));
}

TEST_F(BoardThresholds, TrigStraightBelowTheCentre) {
    canvas->set_mode(C::TRIG);
    place('P', {0, -2});
    EXPECT_NEAR(metric("theta_deg"), 270, 1e-9);
    EXPECT_EQ(metric("tan"), 9999.0);
    EXPECT_EQ(texts().value(1), QStringLiteral("\\theta=270.00^{\\circ}"));
    EXPECT_TRUE(texts().contains(QStringLiteral("tan θ غير معرّف (cos θ = 0)")));
    EXPECT_FALSE(texts().join(' ').contains(QStringLiteral("\\tan")));
    const QString drawn = painted(canvas.get());
    EXPECT_TRUE(drawn.contains(QStringLiteral("90°"))) << drawn.toStdString();
    EXPECT_FALSE(drawn.contains(QStringLiteral("270°")));
    // The drawing put P on the circle, straight below the centre.
    EXPECT_NEAR(point('P').x(), 0, 1e-6);
    EXPECT_NEAR(point('P').y(), -3, 1e-6);
}

TEST_F(BoardThresholds, LineTurnsHorizontalThenVertical) {
    canvas->set_mode(C::LINE);
    place('B', {2, -1});
    EXPECT_EQ(metric("m"), 0);
    EXPECT_EQ(metric("p"), -1);
    QStringList lines = texts();
    EXPECT_TRUE(lines.contains(QStringLiteral("m=0.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("p=-1.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("y=0.00\\cdot x - 1.00")));
    place('B', {-3, 2});
    EXPECT_EQ(metric("m"), 9999.0);
    EXPECT_EQ(metric("p"), 0);
    EXPECT_EQ(metric("c_dist"), 3);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("معادلة المستقيم"), QStringLiteral("مستقيم عمودي :"),
                                    QStringLiteral("x=-3.00"), QStringLiteral("(الميل غير معرّف)")}));
    mouse(QEvent::MouseButtonPress, screen_of('B'));
    EXPECT_EQ(canvas->bubble_text(), QStringLiteral("x = -3.0"));
    mouse(QEvent::MouseButtonRelease, screen_of('B'));
    // C put on the line: green, and the line that says so.
    place('B', {1, 1});  // y = 0.5 x + 0.5
    place('C', {-1, 0});
    EXPECT_TRUE(texts().contains(QStringLiteral("✔ النقطة C تنتمي إلى المستقيم (AB)")));
    EXPECT_TRUE(coloured_near(picture(canvas.get()), canvas->to_screen({-1, 0}), C::C_EMERALD));
    place('C', {0, 3});
    EXPECT_TRUE(coloured_near(picture(canvas.get()), canvas->to_screen({0, 3}), C::C_RED));
}

// The mark follows the cosine (below 0.08), the perpendicular lines the dot product (below 0.15).
TEST_F(BoardThresholds, DotMarksNearlyRightAnglesAndSaysPerpendicularOnlyNearZero) {
    struct Case {
        double degrees, length;
        bool mark, perpendicular;
    } const cases[] = {{88, 4, true, false}, {90, 4, true, true}, {89, 1, true, true}, {80, 4, false, false}, {53, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        canvas->set_mode(C::DOT);
        const double a = c.degrees * std::numbers::pi / 180;
        place('A', {-2, -2});
        place('B', {-2 + c.length, -2});
        place('C', {-2 + c.length * std::cos(a), -2 + c.length * std::sin(a)});
        EXPECT_NEAR(metric("angle_deg"), c.degrees, 1e-4);
        EXPECT_EQ(texts().contains(QStringLiteral("\\vec{AB}\\perp\\vec{AC}")), c.perpendicular);
        EXPECT_EQ(texts().contains(QStringLiteral("⇒ متعامدان")), c.perpendicular);
        // The middle of the mark's first side, from A + d1 up to A + d1 + d2.
        const QPointF mark = QPointF(-2, -2) + QPointF(0.5, 0) + 0.25 * QPointF(std::cos(a), std::sin(a));
        EXPECT_EQ(coloured_near(picture(canvas.get()), canvas->to_screen(mark), C::C_EMERALD), c.mark);
    }
}

TEST_F(BoardThresholds, ComplexArgumentAndItsArc) {
    canvas->set_mode(C::COMPLEX);
    place('M', {0, 0});
    EXPECT_EQ(metric("arg_deg"), 0);
    EXPECT_EQ(metric("mod"), 0);
    EXPECT_EQ(texts().value(4), QStringLiteral("\\arg(z)=0.00^{\\circ}"));
    EXPECT_FALSE(painted(canvas.get()).contains(QStringLiteral("°"))) << "no arc at the origin";
    place('M', {-2, -2});
    EXPECT_NEAR(metric("arg_deg"), 225, 1e-9);
    EXPECT_EQ(texts().value(1), QStringLiteral("z=-2.00-2.00i"));
    EXPECT_EQ(texts().value(2), QStringLiteral("\\bar{z}=-2.00+2.00i"));
    EXPECT_TRUE(painted(canvas.get()).contains(QStringLiteral("225°")));
    // The arc takes the shorter way, clockwise below the axis: its middle is at -67.5°, 30 px out.
    const double middle = -67.5 * std::numbers::pi / 180;
    const QPointF on_arc = canvas->to_screen({0, 0}) + QPointF(30 * std::cos(middle), -30 * std::sin(middle));
    EXPECT_TRUE(coloured_near(picture(canvas.get()), on_arc, C::C_GOLD));
    mouse(QEvent::MouseButtonPress, screen_of('M'));
    EXPECT_EQ(canvas->bubble_text(), QStringLiteral("z = -2.0 - 2.0i"));
}

TEST_F(BoardThresholds, CosinusOnOneLine) {
    canvas->set_mode(C::COSINUS);
    place('B', {-2, -2});  // level with A: C falls on A
    EXPECT_EQ(metric("cos"), 0);
    EXPECT_NEAR(metric("angle_deg"), 90, 1e-9);
    place('A', {2.5, -2});
    place('B', {2.5, 3});  // above A: C falls on B
    EXPECT_NEAR(metric("cos"), 1, 1e-6);
    EXPECT_NEAR(metric("angle_deg"), 0, 0.1);
}

// Every mode with all its points on one spot: the fallbacks, and no NaN or infinity anywhere.
TEST_F(BoardThresholds, EveryModeSurvivesItsPointsOnOneSpot) {
    struct Case {
        int mode;
        std::vector<std::pair<const char*, double>> metrics;
        const char* line;  // a line the fallback shows
    } const cases[] = {
        {C::THALES, {{"t", 0.5}}, "\\dfrac{OM}{OA}=0.00"},
        {C::PYTHAGORE, {{"ab", 0}, {"bc", 0}, {"ca", 0}}, "✘ المثلث ليس قائمًا — حرّك رأسًا حتى تظهر الزاوية القائمة"},
        {C::REPERE, {{"dist", 0}, {"mid_x", 0.5}}, "I(0.50;0.50)"},
        {C::VECTEURS, {{"det", 0}, {"dot", 0}}, "\\vec{AB}\\parallel\\vec{AC}"},
        {C::TRIG, {{"theta_deg", 0}, {"cos", 1}, {"sin", 0}, {"tan", 0}}, "\\theta=0.00^{\\circ}"},
        {C::LINE, {{"m", 9999.0}, {"p", 0}, {"dx", 0}, {"c_dist", 0}}, "مستقيم عمودي :"},
        {C::DOT, {{"dot", 0}, {"angle_deg", 0}, {"nu", 0}, {"proj", 0}, {"area", 0}}, "S_{ABC}=\\dfrac{|\\det|}{2}=0.00"},
        {C::COSINUS, {{"cos", 0}, {"angle_deg", 90}}, "\\cos A=\\dfrac{AC}{AB}=0.00"},
        {C::MIDSEG, {{"bc", 0}, {"ij", 0}}, "BC=0.00\\quad IJ=0.00"},
        {C::CIRCUM, {}, "✘ المثلث ليس قائمًا — لا تُرسم الدائرة"},
        {C::COMPLEX, {{"mod", 0}, {"arg_deg", 0}}, "\\arg(z)=0.00^{\\circ}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        canvas->set_mode(c.mode);
        const QPointF spot = c.mode == C::TRIG || c.mode == C::COMPLEX ? QPointF(0, 0) : QPointF(0.5, 0.5);
        for (const auto& [name, p] : canvas->points()) place(name, spot);
        const nlohmann::ordered_json metrics = canvas->get_metrics();
        for (const auto& [key, value] : c.metrics) EXPECT_NEAR(metrics.at(key).get<double>(), value, 1e-9) << key;
        for (const auto& item : metrics.items())
            if (item.value().is_number()) EXPECT_TRUE(std::isfinite(item.value().get<double>())) << item.key();
        EXPECT_TRUE(texts().contains(QString::fromUtf8(c.line))) << texts().join('\n').toStdString();
        // Held, so the bubble is drawn too.
        mouse(QEvent::MouseButtonPress, screen_of(canvas->points().begin()->first));
        ASSERT_NE(canvas->held(), 0);
        const QString shown = texts().join(' ') + ' ' + canvas->bubble_text() + ' ' + painted(canvas.get());
        for (const char* bad : {"nan", "inf"}) EXPECT_FALSE(shown.contains(QLatin1String(bad), Qt::CaseInsensitive)) << shown.toStdString();
        mouse(QEvent::MouseButtonRelease, screen_of(canvas->points().begin()->first));
    }
}

// Far-flung points stay finite and drawable.
TEST_F(BoardThresholds, FarPointsStayFinite) {
    for (int m = 0; m < C::MODE_COUNT; ++m) {
        SCOPED_TRACE(m);
        canvas->set_mode(m);
        char first = canvas->points().begin()->first;
        place(first, {400, -300});
        const nlohmann::ordered_json metrics = canvas->get_metrics();
        for (const auto& item : metrics.items())
            if (item.value().is_number()) EXPECT_TRUE(std::isfinite(item.value().get<double>())) << item.key();
        EXPECT_FALSE(texts().join(' ').contains(QLatin1String("nan"), Qt::CaseInsensitive));
        picture(canvas.get());
    }
}

}  // namespace

namespace {

// The grid and axes are drawn once per size and unit and kept: they must follow a change of
// mode (axes or none) and of size.
TEST_F(BoardThresholds, TheGridFollowsTheModeAndTheSize) {
    const auto axis_drawn = [&](QPointF at) { return picture(canvas.get()).pixelColor(at.toPoint()).lightness() < 120; };
    canvas->set_mode(C::THALES);
    EXPECT_FALSE(axis_drawn({205, 150}));
    canvas->set_mode(C::REPERE);
    EXPECT_TRUE(axis_drawn({205, 150}));
    canvas->set_mode(C::MIDSEG);
    EXPECT_FALSE(axis_drawn({205, 150}));
    canvas->set_mode(C::DOT);
    canvas->resize(800, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(canvas->unit, 44);
    EXPECT_TRUE(axis_drawn({420, 300}));
    EXPECT_TRUE(axis_drawn({400, 560}));
    EXPECT_FALSE(axis_drawn({205, 150}));
}

}  // namespace
