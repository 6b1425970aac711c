#pragma once
#include <QtGlobal>
#include <random>
#include <utility>

// Draws from a seeded generator that every standard library makes alike. std::mt19937's outputs
// are fixed by the standard, but std::uniform_int_distribution is not, so two devices (a duel's
// players, a record challenge's two models) would part ways on the first bounded draw.
namespace SeededDraw {

// A uniform whole number from 0 to bound − 1, by rejection on the generator's 32-bit outputs;
// a bound of 0 or 1 gives 0 and draws nothing.
quint32 bounded_draw(std::mt19937& generator, quint32 bound);
// A uniform whole number from low to high, both included (high below low gives low).
int between(std::mt19937& generator, int low, int high);

// Fisher–Yates from the last position down: position i swaps with one drawn from 0 to i.
template <typename List>
void shuffle(std::mt19937& generator, List& list) {
    for (auto i = list.size(); i-- > 1;) std::swap(list[i], list[bounded_draw(generator, quint32(i + 1))]);
}

}  // namespace SeededDraw
