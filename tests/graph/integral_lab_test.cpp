// The integral lab's model against exact integrals and an independent quadrature, and its canvas:
// the shading by sign, the axis numbers and the dragging of the two bounds.
#include "support/AppFixture.h"

#include "GslQuadrature.h"
#include "engine/Clock.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/integral_lab/IntegralCanvas.h"
#include "graph/integral_lab/IntegralModel.h"
#include "graph/integral_lab/IntegralStudio.h"

#include <QApplication>
#include <QImage>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using M = IntegralModel;

TEST(IntegralModel, ExactIntegralsAndAreas) {
    struct Case {
        int id;
        double a, b, integral, area;
    } cases[] = {
        {0, 2, 0, -8.0 / 3, 8.0 / 3},         // the bounds swapped: the sign turns, the area stays
        {0, -1, 1, 2.0 / 3, 2.0 / 3},         // 0 only touches: cutting there changes nothing
        {1, -1, 1, 0, 1},
        {2, -2, 2, 4.0 / 3, 4},               // 4/3 on each of the three pieces
        {3, -1, 0, 0, 0.5},                   // cut at −0.5
        {4, 0, 2, -2.0 / 3, 1},               // 1/6 on 0..1, 5/6 on 1..2
        {4, 0, 1, 1.0 / 6, 1.0 / 6},
        {2, 0.5, 0.5, 0, 0},
        {5, -2, 2, 0, 0},                     // no such integrand
        {-1, -2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " on " << c.a << ".." << c.b);
        EXPECT_NEAR(M::integral(c.id, c.a, c.b), c.integral, 1e-15);
        EXPECT_NEAR(M::area(c.id, c.a, c.b), c.area, 1e-15);
    }
    EXPECT_EQ(M::f(7, 1.5), 0.0);
    EXPECT_EQ(M::g(7, 1.5), 0.0);
    EXPECT_EQ(M::primitive(7, 1.5), 0.0);
}

TEST(IntegralModel, AgreesWithAnAdaptiveQuadratureOverSeededBounds) {
    // The integrands typed as a pupil would, integrated by GSL: nothing of the model is shared.
    const char* differences[] = {"x^2", "x", "x^2-1", "2*x+1", "x-x^2"};
    std::mt19937 random(20270101);
    std::uniform_real_distribution<double> bound(-2.0, 2.0);
    for (int id = 0; id < M::COUNT; ++id) {
        ExprParser parser;
        const Expr d = parser.parse(QString::fromLatin1(differences[id]));
        const Expr abs_d = parser.parse(QStringLiteral("abs(%1)").arg(QString::fromLatin1(differences[id])));
        ASSERT_TRUE(d && abs_d);
        for (int i = 0; i < 200; ++i) {
            const double a = bound(random), b = bound(random);
            SCOPED_TRACE(testing::Message() << "id " << id << " on " << a << ".." << b);
            EXPECT_NEAR(M::integral(id, a, b), qags(d, a, b).value, 1e-12);
            // The quadrature is cut where the calculator's root finder sees d change sign: across
            // a kink QAGS stops short of the digits.
            const double lo = std::min(a, b), hi = std::max(a, b);
            std::vector<double> cuts{lo};
            for (double r : GraphAnalysis::find_roots(d, lo, hi))
                if (r > lo && r < hi) cuts.push_back(r);
            cuts.push_back(hi);
            double area = 0;
            for (size_t k = 0; k + 1 < cuts.size(); ++k) area += qags(abs_d, cuts[k], cuts[k + 1]).value;
            EXPECT_NEAR(M::area(id, a, b), area, 1e-12);
        }
    }
}

// "8/3", "−2/3", "0" as a number.
double fraction(const QString& text) {
    QString t = text;
    t.replace(QChar(0x2212), QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('/'));
    return parts.size() == 2 ? parts[0].toDouble() / parts[1].toDouble() : parts[0].toDouble();
}

TEST(IntegralModel, EachChallengeAnswerIsTheModelsValue) {
    const double expected[] = {8.0 / 3, 0, 1, -2.0 / 3, 2.0 / 3, 2, 1.0 / 6, -8.0 / 3};
    for (size_t i = 0; i < IntegralStudio::TASKS.size(); ++i) {
        const IntegralStudio::Task& task = IntegralStudio::TASKS[i];
        SCOPED_TRACE(testing::Message() << "challenge " << i + 1);
        const QString question = QString::fromUtf8(task.q);
        const bool area = question.contains(QStringLiteral("المساحة"));
        const double model = area ? M::area(task.id, task.a, task.b) : M::integral(task.id, task.a, task.b);
        const QString answer = QString::fromUtf8(task.choices[size_t(task.answer)]);
        EXPECT_NEAR(fraction(answer), model, 1e-12);
        EXPECT_NEAR(model, expected[i], 1e-12);
        EXPECT_FALSE(answer.contains(QLatin1Char('-')));  // negatives in U+2212
        // Only the right choice holds the value.
        for (int c = 0; c < 3; ++c)
            if (c != task.answer) EXPECT_GT(std::fabs(fraction(QString::fromUtf8(task.choices[size_t(c)])) - model), 1e-9);
    }
}

class IntegralCanvasTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        canvas = std::make_unique<IntegralCanvas>();
        canvas->resize(400, 320);
        canvas->show();
        canvas->unit = 1.0;
        canvas->layout_plot();
        device.reset(QTest::createTouchDevice());
    }
    void TearDown() override {
        canvas.reset();
        StageFixture::TearDown();
    }
    QPoint at(double x, double y = 0) const { return canvas->screen(x, y).toPoint(); }
    void mouse(QEvent::Type type, QPointF where, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(type, where, canvas->mapToGlobal(where), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &e);
    }
    void touch(QEvent::Type type, QEventPoint::State state, QPointF where) {
        QList<QEventPoint> points{QEventPoint(0, state, where, canvas->mapToGlobal(where))};
        QTouchEvent e(type, device.get(), Qt::NoModifier, points);
        QApplication::sendEvent(canvas.get(), &e);
    }
    void drag_mouse(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    std::unique_ptr<IntegralCanvas> canvas;
    std::unique_ptr<QPointingDevice> device;
};

TEST_F(IntegralCanvasTest, ShadesBySignBetweenTheBounds) {
    struct Case {
        int id;
        double a, b;
        double above_from, above_to;  // where the strips are in the f ≥ g colour; the rest in the other
        bool above_outside;
    } cases[] = {
        {4, 0, 2, 0, 1, false},
        {2, -2, 2, -1, 1, true},  // f < g between −1 and 1, f ≥ g outside
        {0, 2, 0, -5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        canvas->id = c.id;
        canvas->a = c.a;
        canvas->b = c.b;
        const auto strips = canvas->strips();
        EXPECT_GE(strips.size(), size_t(IntegralCanvas::STRIPS - 1));
        for (const IntegralCanvas::Strip& s : strips) {
            const double mid = (s.x0 + s.x1) / 2;
            const bool inside = mid > c.above_from && mid < c.above_to;
            EXPECT_EQ(s.above, c.above_outside ? !inside : inside) << "strip at " << mid;
        }
    }
    canvas->a = canvas->b = 0.75;
    EXPECT_TRUE(canvas->strips().empty());
}

TEST_F(IntegralCanvasTest, PaintsTheShadingInItsColours) {
    canvas->id = 4;
    canvas->a = 0;
    canvas->b = 2;
    const QImage picture = canvas->grab().toImage();
    // The light mode's inks at alpha 0.23 over its background.
    const QColor background(0xf7, 0xfa, 0xfc);
    auto over = [&](const QColor& ink) {
        auto mix = [](int top, int bottom) { return int(std::lround(0.23 * top + 0.77 * bottom)); };
        return QColor(mix(ink.red(), background.red()), mix(ink.green(), background.green()), mix(ink.blue(), background.blue()));
    };
    auto near = [](const QColor& got, const QColor& want) {
        return std::abs(got.red() - want.red()) <= 6 && std::abs(got.green() - want.green()) <= 6 &&
               std::abs(got.blue() - want.blue()) <= 6;
    };
    EXPECT_EQ(picture.pixelColor(at(-1.6, 4.4)), background);
    // Between x and x² at 0.51 the green of f ≥ g; at 1.51 the orange of f < g.
    EXPECT_TRUE(near(picture.pixelColor(at(0.51, 0.45)), over(QColor(0x0b, 0x7a, 0x59)))) << picture.pixelColor(at(0.51, 0.45)).name().toStdString();
    EXPECT_TRUE(near(picture.pixelColor(at(1.51, 2.1)), over(QColor(0xc1, 0x64, 0x2b)))) << picture.pixelColor(at(1.51, 2.1)).name().toStdString();
    // Outside the bounds nothing is shaded.
    EXPECT_EQ(picture.pixelColor(at(-1.5, 0.75)), picture.pixelColor(at(-1.5, 3.75)));
}

TEST_F(IntegralCanvasTest, LeavesOutTheAxisNumbersUnderAHandle) {
    canvas->a = 0;
    canvas->b = 2;
    EXPECT_EQ(canvas->x_numbers(), (QStringList{"-2", "-1", "1"}));
    canvas->a = -1.25;  // 0.25 away: shown
    canvas->b = 0.75;   // 0.25 away from 1
    EXPECT_EQ(canvas->x_numbers(), (QStringList{"-2", "-1", "1", "2"}));
    canvas->b = 1.2;
    EXPECT_EQ(canvas->x_numbers(), (QStringList{"-2", "-1", "2"}));
}

TEST_F(IntegralCanvasTest, DragsTheNearestHandleInQuarterSteps) {
    std::vector<std::pair<double, double>> reported;
    QObject::connect(canvas.get(), &IntegralCanvas::bounds_changed, [&](double a, double b) { reported.push_back({a, b}); });
    // Beyond 35 units of both handles nothing starts.
    mouse(QEvent::MouseButtonPress, at(1.0) + QPoint(0, 40));
    EXPECT_EQ(canvas->drag, -1);
    mouse(QEvent::MouseButtonRelease, at(1.0) + QPoint(0, 40));

    struct Case {
        double to, a, b;
    } cases[] = {{0.37, 0.25, 2.0}, {0.38, 0.5, 2.0}, {-5.0, -2.0, 2.0}, {-0.1, 0.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QPointF from = canvas->screen(canvas->a, 0);
        drag_mouse(from, QPointF(canvas->screen(c.to, 0).x(), from.y() + 3));
        EXPECT_DOUBLE_EQ(canvas->a, c.a);
        EXPECT_DOUBLE_EQ(canvas->b, c.b);
        if (c.a == 0.0) EXPECT_FALSE(std::signbit(canvas->a));  // never -0
        EXPECT_EQ(canvas->drag, -1);
    }
    ASSERT_FALSE(reported.empty());
    EXPECT_DOUBLE_EQ(reported.back().first, 0.0);
    // Past the right edge b stays at 2, and a may pass it.
    drag_mouse(at(2.0), QPointF(canvas->width() + 50, at(0).y()));
    EXPECT_DOUBLE_EQ(canvas->b, 2.0);
    // With a = b the shared handle drags b.
    canvas->a = canvas->b = 1.0;
    mouse(QEvent::MouseButtonPress, at(1.0));
    EXPECT_EQ(canvas->drag, 1);
    mouse(QEvent::MouseMove, at(-0.5));
    EXPECT_DOUBLE_EQ(canvas->a, 1.0);
    EXPECT_DOUBLE_EQ(canvas->b, -0.5);
    // A release outside the canvas still ends the drag.
    QWidget elsewhere;
    elsewhere.show();
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &up);
    EXPECT_EQ(canvas->drag, -1);
}

TEST_F(IntegralCanvasTest, TouchesDragAndSilenceTheMouseFor600Ms) {
    touch(QEvent::TouchBegin, QEventPoint::Pressed, at(0.0));
    EXPECT_EQ(canvas->drag, 0);
    EXPECT_EQ(canvas->pointer, 0);
    touch(QEvent::TouchUpdate, QEventPoint::Updated, at(-1.0));
    EXPECT_DOUBLE_EQ(canvas->a, -1.0);
    touch(QEvent::TouchEnd, QEventPoint::Released, at(-1.0));
    EXPECT_EQ(canvas->drag, -1);
    // The mouse copy of the touch comes after it: ignored.
    Clock::instance().advance_ms(599);
    mouse(QEvent::MouseButtonPress, at(2.0));
    EXPECT_EQ(canvas->drag, -1);
    mouse(QEvent::MouseButtonRelease, at(2.0));
    Clock::instance().advance_ms(2);
    mouse(QEvent::MouseButtonPress, at(2.0));
    EXPECT_EQ(canvas->drag, 1);
    mouse(QEvent::MouseButtonRelease, at(2.0));
}

TEST_F(IntegralCanvasTest, RefusesEveryEventWhenNotEditable) {
    bool allowed = true;
    canvas->can_edit = [&] { return allowed; };
    mouse(QEvent::MouseButtonPress, at(2.0));
    ASSERT_EQ(canvas->drag, 1);
    allowed = false;  // the learner changed while dragging
    mouse(QEvent::MouseMove, at(1.0));
    EXPECT_EQ(canvas->drag, -1);
    EXPECT_DOUBLE_EQ(canvas->b, 2.0);
    mouse(QEvent::MouseButtonRelease, at(1.0));
    allowed = true;
    canvas->editable = false;
    mouse(QEvent::MouseButtonPress, at(2.0));
    EXPECT_EQ(canvas->drag, -1);
}

}  // namespace
