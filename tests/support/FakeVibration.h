#pragma once
#include "engine/plugins/Vibration.h"

#include <utility>
#include <vector>

// A vibrator that records what it was asked for; installed for the life of the object.
class FakeVibration : public VibrationDevice {
public:
    FakeVibration() { Vibration::set_device(this); }
    ~FakeVibration() override { Vibration::set_device(nullptr); }
    void vibrate(int duration_ms, double strength) override { calls.emplace_back(duration_ms, strength); }
    std::vector<std::pair<int, double>> calls;
};
