#pragma once
#include "runner/RunnerQuestion.h"

#include <random>

// The option rule the runner's generators share.
namespace RunnerOptions {

// Position 2 swaps with a drawn position 0-2, then position 1 with a drawn position 0-1.
void two_swaps(std::vector<int>& options, std::mt19937& r);
// Shuffles the options by the two swaps and points `correct` at the answer.
void shuffle_and_mark(RunnerQuestion& q, std::mt19937& r);
// v, v + a, v − b, shuffled; sets `options`, `correct` and `value`.
void apply(RunnerQuestion& q, int v, int a, int b, std::mt19937& r);

// The keys every generator sets that say what the question is and which numbers were drawn.
void identify(RunnerQuestion& q, const QString& skill, const QString& year, int a, int b, int x, int serial,
              int topic);

}  // namespace RunnerOptions
