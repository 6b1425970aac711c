#include "runner/RunnerMotor.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double SLIDE_TIME = 0.85;
constexpr double EASING_RATE = 12.0;
// A request made at the very landing moment still counts, whatever the rounding of the times.
constexpr double LANDING_SLACK = 0.0000001;
}  // namespace

void MathRunnerMotor::reset() { *this = MathRunnerMotor(); }

void MathRunnerMotor::select(int value) { lane = std::clamp(value, 0, 2); }

bool MathRunnerMotor::airborne() const { return y > 0.001 || vy != 0.0; }

bool MathRunnerMotor::grounded_free() const { return y <= 0.001 && vy <= 0.0 && slide_left <= 0.0; }

bool MathRunnerMotor::begin(int action) {
    if (!grounded_free()) return false;
    buffered_action = -1;
    buffer_left = 0.0;
    if (action == 0)
        vy = JUMP_VELOCITY;
    else
        slide_left = SLIDE_TIME;
    return true;
}

bool MathRunnerMotor::request(int action) {
    if (begin(action)) return true;
    // Refused in the air, the ask waits for the landing; refused while sliding, it is forgotten.
    if (airborne()) {
        buffered_action = action;
        buffer_left = INPUT_BUFFER;
    }
    return false;
}

bool MathRunnerMotor::jump() { return begin(0); }
bool MathRunnerMotor::slide() { return begin(1); }
bool MathRunnerMotor::request_jump() { return request(0); }
bool MathRunnerMotor::request_slide() { return request(1); }

void MathRunnerMotor::step(double dt) {
    if (!(dt > 0.0)) return;
    // Exponential easing: cutting a span into steps gives the same x as one step over it.
    const double target = LANES[std::size_t(std::clamp(lane, 0, 2))];
    x += (target - x) * (1.0 - std::exp(-EASING_RATE * dt));

    if (vy != 0.0 || y > 0.0) {
        // Time to touch the ground on the ballistic path: y + vy·t − g·t²/2 = 0.
        const double landing = (vy + std::sqrt(std::max(0.0, vy * vy + 2.0 * GRAVITY * y))) / GRAVITY;
        if (landing >= 0.0 && landing <= dt) {
            y = 0.0;
            vy = 0.0;
            if (buffered_action >= 0 && buffer_left + LANDING_SLACK >= landing) {
                const int action = buffered_action;
                buffered_action = -1;
                buffer_left = 0.0;
                const double remaining = dt - landing;
                if (action == 0) {
                    // The chained jump starts at the landing moment; a whole one inside the step ends on the ground.
                    if (remaining < 2.0 * JUMP_VELOCITY / GRAVITY) {
                        y = JUMP_VELOCITY * remaining - 0.5 * GRAVITY * remaining * remaining;
                        vy = JUMP_VELOCITY - GRAVITY * remaining;
                    }
                } else {
                    slide_left = SLIDE_TIME + landing;  // less dt below: 0.85 − remaining
                }
            }
        } else {
            y += vy * dt - 0.5 * GRAVITY * dt * dt;
            vy -= GRAVITY * dt;
            if (y <= 0.0) {
                y = 0.0;
                vy = 0.0;
            }
        }
    }

    slide_left = std::max(0.0, slide_left - dt);
    buffer_left = std::max(0.0, buffer_left - dt);
    if (buffer_left <= 0.0) buffered_action = -1;
}
