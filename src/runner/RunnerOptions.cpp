/*
 * Builds the three gates of a question from its answer and two offsets, shuffles them with the
 * caller's generator and records where the answer landed.
 */
#include "runner/RunnerOptions.h"

#include "engine/SeededDraw.h"

#include <algorithm>
#include <utility>

namespace RunnerOptions {

void two_swaps(std::vector<int>& options, std::mt19937& r) {
    std::swap(options[2], options[std::size_t(SeededDraw::between(r, 0, 2))]);
    std::swap(options[1], options[std::size_t(SeededDraw::between(r, 0, 1))]);
}

void shuffle_and_mark(RunnerQuestion& q, std::mt19937& r) {
    two_swaps(q.options, r);
    // value must already be set and present in options, or correct would point past the end.
    q.correct = int(std::find(q.options.begin(), q.options.end(), q.value) - q.options.begin());
}

void apply(RunnerQuestion& q, int v, int a, int b, std::mt19937& r) {
    q.value = v;
    // The gates differ as long as a and b are positive: 7, 3, 2 give 7, 10, 5.
    q.options = {v, v + a, v - b};
    shuffle_and_mark(q, r);
}

void identify(RunnerQuestion& q, const QString& skill, const QString& year, int a, int b, int x, int serial,
              int topic) {
    q.skill = skill;
    q.year = year;
    q.a = a;
    q.b = b;
    q.x = x;
    q.serial = serial;
    q.topic = topic;
}

}  // namespace RunnerOptions
