#pragma once
#include "quiz/RoundQuizGame.h"

#include <random>

// The quiz's own generator: seeded from the device at creation, seeded by hand in tests.
struct RoundQuizGame::Random {
    std::mt19937 engine{std::random_device{}()};
};
