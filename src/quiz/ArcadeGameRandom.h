#pragma once
#include "quiz/ArcadeGameBase.h"

#include <random>

// An arcade game's own generator: seeded from the device at creation, seeded by hand in tests.
struct ArcadeGameBase::Random {
    std::mt19937 engine{std::random_device{}()};
};
