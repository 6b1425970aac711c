/*
 * Builds lists of multiple-choice questions, each made by a generator function that draws on the
 * caller's random engine. The same engine state therefore gives the same questions again with the
 * same library.
 */
#include "arcade/ArcadeRound.h"

#include <algorithm>

ArcadeRound ArcadeRound::_mk(std::mt19937& random, const QString& prompt, const QString& correct_val,
                             const QVariantList& distractors, const QString& hint) {
    QStringList options{correct_val};
    for (const QVariant& distractor : distractors) {
        if (options.size() >= MAX_OPTIONS) break;
        const QString text = distractor.toString();
        if (!options.contains(text)) options << text;
    }
    std::shuffle(options.begin(), options.end(), random);
    // The shuffle moves the correct text, so its index is looked up afterwards; the options being
    // distinct, indexOf finds that one.
    return {prompt, options, int(options.indexOf(correct_val)), hint};
}

std::vector<int> ArcadeRound::shuffled_kinds(std::mt19937& random, std::initializer_list<int> counts) {
    std::vector<int> kinds;
    int kind = 0;
    for (int count : counts) {
        // Counts {2, 1} give 0, 0, 1 before the shuffle; a count of 0 leaves its kind out but
        // still uses up its number.
        for (int i = 0; i < count; ++i) kinds.push_back(kind);
        ++kind;
    }
    std::shuffle(kinds.begin(), kinds.end(), random);
    return kinds;
}

std::vector<ArcadeRound> ArcadeRound::in_turn(std::mt19937& random, std::initializer_list<Generator> kinds, size_t count) {
    std::vector<ArcadeRound> out;
    // Without this return, i % kinds.size() would divide by zero.
    if (kinds.size() == 0) return out;
    for (size_t i = 0; i < count; ++i) out.push_back(kinds.begin()[i % kinds.size()](random));
    return out;
}

std::vector<ArcadeRound> ArcadeRound::in_blocks(std::mt19937& random, std::initializer_list<Generator> kinds, size_t each) {
    std::vector<ArcadeRound> out;
    for (Generator kind : kinds)
        for (size_t i = 0; i < each; ++i) out.push_back(kind(random));
    return out;
}
