#pragma once
#include <array>

// The runner's small physics body: the lane it heads for, where it is across the track, how high
// it is in a jump and whether it slides. It knows nothing of questions or distance; the run model
// advances it from event to event and reads its pose. Every field is public: the screen carries a
// pose from one question to the next by copying them out and back.
class MathRunnerMotor {
public:
    static constexpr std::array<double, 3> LANES{-2.0, 0.0, 2.0};
    static constexpr double GRAVITY = 24.0;
    static constexpr double JUMP_VELOCITY = 8.0;
    // How long a jump or slide refused in the air stays pending, in seconds.
    static constexpr double INPUT_BUFFER = 0.14;

    int lane = 1;
    double x = 0.0;
    double y = 0.0;
    double vy = 0.0;
    double slide_left = 0.0;
    int buffered_action = -1;  // -1 none, 0 jump, 1 slide
    double buffer_left = 0.0;

    void reset();
    void select(int value);
    bool jump();
    bool slide();
    bool request_jump();
    bool request_slide();
    void step(double dt);

    bool airborne() const;
    bool grounded_free() const;

private:
    bool begin(int action);
    bool request(int action);
};
