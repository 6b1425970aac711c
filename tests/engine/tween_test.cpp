#include "support/AppFixture.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Tween.h"

#include <QPointer>
#include <QWidget>
#include <cmath>

namespace {
using TweenTest = AppFixture;

// A plain object with a double property to animate.
class Box : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value MEMBER value)
public:
    double value = 0.0;
};

TEST_F(TweenTest, PropertyMovesAlongItsCurveAndEndsExactly) {
    struct Case {
        QEasingCurve::Type curve;
        double at_half;
    };
    const Case cases[] = {
        {QEasingCurve::Linear, 50.0},
        {QEasingCurve::InQuad, 25.0},
        {QEasingCurve::OutQuad, 75.0},
        {QEasingCurve::InCubic, 12.5},
        {QEasingCurve::OutCubic, 87.5},
        {QEasingCurve::InOutSine, 50.0},
        {QEasingCurve::InSine, 100.0 * (1.0 - std::cos(M_PI / 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.curve));
        Box box;
        bool finished = false;
        Tween* tw = Tween::create(&box);
        tw->property(&box, "value", 100.0, 1.0).set_ease(c.curve);
        QObject::connect(tw, &Tween::finished, [&] { finished = true; });
        frames(30);
        EXPECT_NEAR(box.value, c.at_half, 0.6);
        frames(30);
        EXPECT_DOUBLE_EQ(box.value, 100.0);
        EXPECT_TRUE(finished);
    }
}

TEST_F(TweenTest, BackCurveOvershootsBeforeSettling) {
    Box box;
    Tween::create(&box)->property(&box, "value", 100.0, 1.0).set_ease(QEasingCurve::OutBack);
    double peak = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        peak = std::max(peak, box.value);
    }
    EXPECT_GT(peak, 100.0);
    EXPECT_DOUBLE_EQ(box.value, 100.0);
}

TEST_F(TweenTest, SequenceParallelDelayAndCallbacks) {
    Box a, b;
    QStringList log;
    Tween* tw = Tween::create(&a);
    tw->property(&a, "value", 10.0, 0.5);
    tw->parallel();
    tw->property(&b, "value", 10.0, 0.5).set_delay(0.25);
    tw->callback([&] { log << QString("after %1 %2").arg(a.value).arg(b.value); });
    tw->interval(0.5);
    tw->callback([&] { log << "end"; });
    frames(15);  // 0.25 s: a halfway, b not started
    EXPECT_NEAR(a.value, 5.0, 0.2);
    EXPECT_NEAR(b.value, 0.0, 0.01);
    frames(30);  // 0.75 s: both done, first callback ran
    EXPECT_EQ(log, QStringList{"after 10 10"});
    frames(30);
    EXPECT_EQ(log, (QStringList{"after 10 10", "end"}));
}

TEST_F(TweenTest, LoopsRepeatAndFromOverridesTheStart) {
    Box box;
    int loops = 0;
    Tween* tw = Tween::create(&box);
    tw->property(&box, "value", 1.0, 0.5).from(0.0);
    tw->set_loops(3);
    QObject::connect(tw, &Tween::loop_finished, [&](int) { ++loops; });
    frames(45);  // 1.5 loops
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(box.value, 0.5, 0.05);
    frames(60);
    EXPECT_EQ(loops, 3);
}

TEST_F(TweenTest, StopsWhenItsTargetIsGoneAndPausesWithItsOwner) {
    QObject owner;
    auto* target = new Box;
    QPointer<Tween> tw = Tween::create(&owner);
    tw->property(target, "value", 1.0, 1.0);
    frames(5);
    delete target;
    frames(5);  // must not touch the freed target
    EXPECT_FALSE(tw && tw->is_valid());

    Box box;
    Tween::create(&box)->property(&box, "value", 60.0, 1.0);
    frames(30);
    Node::set_process_mode(&box, Node::ProcessMode::Disabled);
    frames(30);
    EXPECT_NEAR(box.value, 30.0, 0.5);
    Node::set_process_mode(&box, Node::ProcessMode::Inherit);
    frames(30);
    EXPECT_DOUBLE_EQ(box.value, 60.0);
}

TEST_F(TweenTest, KilledTweenNeverAppliesAgain) {
    Box box;
    Tween* tw = Tween::create(&box);
    tw->property(&box, "value", 100.0, 1.0);
    frames(6);
    const double at_kill = box.value;
    tw->kill();
    frames(60);
    EXPECT_DOUBLE_EQ(box.value, at_kill);
}

TEST_F(TweenTest, InterpolatesColoursPointsAndIntegers) {
    EXPECT_EQ(Tween::interpolate(QColor(0, 0, 0), QColor(200, 100, 50), 0.5).value<QColor>(), QColor(100, 50, 25));
    EXPECT_EQ(Tween::interpolate(QPointF(0, 0), QPointF(10, -10), 0.25).toPointF(), QPointF(2.5, -2.5));
    EXPECT_EQ(Tween::interpolate(0, 9, 0.5).toInt(), 5);
}

}  // namespace

#include "tween_test.moc"
