/*
 * Tests MathRunnerMotor, which turns jump, slide and lane requests into a position by stepping
 * through time. The main concern is that the result does not depend on how time is cut into steps:
 * landings, expiring requests and chained moves inside one long step must come out as they would
 * in many short ones. A table of short plays checks the full state at the end, and the later tests
 * compare with closed formulas. A buffered action of -1 means none, 0 a jump and 1 a slide.
 */
#include "runner/RunnerMotor.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Plays are timed back from the landing with this value. The expected heights and speeds in the
// table are written with 8 and 24 directly, so changing either constant means changing those too.
constexpr double FLIGHT = 2.0 * MathRunnerMotor::JUMP_VELOCITY / MathRunnerMotor::GRAVITY;  // 2/3 s

// Steps in small pieces, as frames would.
void advance(MathRunnerMotor& motor, double seconds, int pieces) {
    for (int i = 0; i < pieces; ++i) motor.step(seconds / pieces);
}

TEST(RunnerMotorTest, RequestsJumpsSlidesAndLanes) {
    // The numbers in a row are the motor's state after its play has finished; the untouched start
    // is lane 1 with everything else at zero.
    const struct {
        const char* name;
        std::function<void(MathRunnerMotor&)> play;
        int lane;
        double x, y, vy, slide_left;
        int buffered_action;
    } cases[] = {
        {"a jump asked while sliding on the ground is refused and forgotten",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.slide());
             EXPECT_FALSE(m.request_jump());
             // On the ground a refused jump is not remembered, unlike one asked in the air.
             EXPECT_EQ(m.buffered_action, -1);
             advance(m, 1.0, 20);  // the slide ends on the way: nothing starts
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"a jump asked 0.1 s before landing starts at the landing moment",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             // 0.1 s is inside the 0.14 s that a request is kept, so it is still alive on landing.
             advance(m, FLIGHT - 0.1, 10);
             EXPECT_FALSE(m.request_jump());
             EXPECT_EQ(m.buffered_action, 0);
             // The second flight is 0.05 s old at the end: y is 0.4 - 0.03 = 0.37 and vy is 8 -
             // 1.2 = 6.8.
             m.step(0.15);  // lands 0.1 s in, then flies 0.05 s
         },
         1, 0.0, 8.0 * 0.05 - 12.0 * 0.05 * 0.05, 8.0 - 24.0 * 0.05, 0.0, -1},
        {"a jump asked 0.2 s before landing is dropped after 0.14 s",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             advance(m, FLIGHT - 0.2, 10);
             EXPECT_FALSE(m.request_jump());
             // The request is gone at exactly 0.14 s, with the runner still 0.06 s above the
             // ground.
             m.step(0.14);
             EXPECT_EQ(m.buffered_action, -1);
             advance(m, 0.3, 3);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"a jump asked 0.2 s before landing, one long step: still dropped",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             advance(m, FLIGHT - 0.2, 10);
             EXPECT_FALSE(m.request_jump());
             // The step holds both the expiry at 0.14 s and the landing at 0.2 s. They must be
             // taken in that order, or the dead request would start a jump.
             m.step(0.3);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"a jump asked at the top of a jump is dropped before the landing",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             m.step(FLIGHT / 2);
             EXPECT_FALSE(m.request_jump());
             // Half a flight is a third of a second, well over the time a request lives.
             m.step(FLIGHT / 2 + 0.05);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"a slide asked 0.1 s before landing starts at the landing moment",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             advance(m, FLIGHT - 0.1, 10);
             EXPECT_FALSE(m.request_slide());
             EXPECT_EQ(m.buffered_action, 1);
             // A slide lasts 0.85 s and has used 0.05 s of it when the step ends.
             m.step(0.15);
         },
         1, 0.0, 0.0, 0.0, 0.85 - 0.05, -1},
        {"a chained jump that fits whole in the rest of the step ends on the ground",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             advance(m, FLIGHT - 0.1, 10);
             m.request_jump();
             // The step lands, flies the whole buffered jump, lands again and has 0.01 s over. The
             // request is used up by the first landing, so no third flight begins.
             m.step(0.1 + FLIGHT + 0.01);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"0.7 s after take-off in one step",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             // The landing falls about 0.03 s before the end; the rest of the step must not carry
             // y below the ground.
             m.step(0.7);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"0.7 s after take-off in seventy steps",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             advance(m, 0.7, 70);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"a slide on the ground and a second one refused while it lasts",
         [](MathRunnerMotor& m) {
             EXPECT_TRUE(m.request_slide());
             m.step(0.35);
             EXPECT_FALSE(m.request_slide());
             EXPECT_FALSE(m.jump());
         },
         1, 0.0, 0.0, 0.0, 0.5, -1},
        {"a jump in the air is refused",
         [](MathRunnerMotor& m) {
             ASSERT_TRUE(m.jump());
             m.step(0.1);
             EXPECT_FALSE(m.jump());
             EXPECT_FALSE(m.slide());
             EXPECT_EQ(m.buffered_action, -1);  // only the request operations keep a refused ask
             m.step(1.0);
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"select(3) gives lane 2", [](MathRunnerMotor& m) { m.select(3); }, 2, 0.0, 0.0, 0.0, 0.0, -1},
        {"select(-1) gives lane 0", [](MathRunnerMotor& m) { m.select(-1); }, 0, 0.0, 0.0, 0.0, 0.0, -1},
        {"after reset x is 0 at once",
         [](MathRunnerMotor& m) {
             m.select(2);
             m.step(0.5);
             // After half a second x is about 1.995, so the reset has a real distance to undo.
             ASSERT_GT(m.x, 1.9);
             m.request_slide();
             m.reset();
         },
         1, 0.0, 0.0, 0.0, 0.0, -1},
        {"no time or a negative time changes nothing",
         [](MathRunnerMotor& m) {
             // Choosing a lane changes only the target and x follows with time, while the jump
             // sets its speed at once. That is why the row expects x 0 and vy 8.
             m.select(0);
             m.jump();
             m.step(0.0);
             m.step(-1.0);
             // Every ordering comparison with NaN is false, so a plain test for dt <= 0 would let
             // it through and spoil the whole state.
             m.step(std::nan(""));
         },
         0, 0.0, 0.0, 8.0, 0.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathRunnerMotor motor;
        // An ASSERT inside a play returns from that function only, so the state is still compared
        // afterwards.
        c.play(motor);
        EXPECT_EQ(motor.lane, c.lane);
        EXPECT_NEAR(motor.x, c.x, 1e-9);
        EXPECT_NEAR(motor.y, c.y, 1e-9);
        EXPECT_NEAR(motor.vy, c.vy, 1e-9);
        EXPECT_NEAR(motor.slide_left, c.slide_left, 1e-9);
        EXPECT_EQ(motor.buffered_action, c.buffered_action);
    }
}

TEST(RunnerMotorTest, AFlightCutIntoRandomStepsMatchesOneStep) {
    // A fixed seed repeats the same cuts on one standard library. The distribution's output may
    // differ on another, which the test allows for as any cut must match.
    std::mt19937 pieces(11);
    std::uniform_real_distribution<double> piece(0.001, 0.05);
    // All three spans end before the landing at two thirds of a second, so the runner is still in
    // the air when the two are compared.
    for (double span : {0.2, 0.45, 0.6}) {
        SCOPED_TRACE(span);
        MathRunnerMotor whole, cut;
        for (MathRunnerMotor* m : {&whole, &cut}) {
            m->select(2);
            m->jump();
        }
        whole.step(span);
        double left = span;
        while (left > 0) {
            // The last piece is cut to what remains, so left reaches exactly zero and both motors
            // have had the same time.
            const double dt = std::min(left, piece(pieces));
            cut.step(dt);
            left -= dt;
        }
        EXPECT_NEAR(cut.x, whole.x, 1e-9);
        EXPECT_NEAR(cut.y, whole.y, 1e-9);
        EXPECT_NEAR(cut.vy, whole.vy, 1e-9);
    }
}

TEST(RunnerMotorTest, LandingAndPeakFollowTheEquationsOfMotion) {
    // y(t) = v·t − g·t²/2: back to 0 at t = 2v/g, highest at t = v/g with y = v²/2g.
    const double v = 8.0, g = 24.0;
    MathRunnerMotor motor;
    ASSERT_TRUE(motor.jump());
    motor.step(v / g);
    EXPECT_NEAR(motor.y, v * v / (2 * g), 1e-12);
    EXPECT_NEAR(motor.vy, 0.0, 1e-12);
    // Stops a millionth of a second before the landing, and the next step goes as far beyond it.
    motor.step(v / g - 1e-6);
    EXPECT_GT(motor.y, 0.0);
    EXPECT_NEAR(2 * v / g, 2.0 / 3.0, 1e-15);
    motor.step(2e-6);
    // Exact equality: the landing sets height and speed to zero and leaves no rounding residue.
    EXPECT_EQ(motor.y, 0.0);
    EXPECT_EQ(motor.vy, 0.0);
}

TEST(RunnerMotorTest, LaneEasingIsExponentialInTime) {
    MathRunnerMotor motor;
    motor.select(0);
    motor.step(0.1);
    EXPECT_NEAR(motor.x, -2.0 * (1.0 - std::exp(-1.2)), 1e-12);  // about 70 % of the gap
    MathRunnerMotor split;
    split.select(0);
    split.step(0.04);
    split.step(0.06);
    // The remaining gap shrinks by a factor per step and the factors multiply: e^-0.48 times
    // e^-0.72 is e^-1.2, the same as one step of 0.1 s.
    EXPECT_NEAR(split.x, motor.x, 1e-12);
    motor.lane = 7;  // a lane written out of range by an owner is held to the track
    motor.step(10.0);
    EXPECT_NEAR(motor.x, 2.0, 1e-9);
}

}  // namespace
