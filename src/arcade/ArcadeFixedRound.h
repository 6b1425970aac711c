#pragma once
#include "arcade/ArcadeRound.h"

// A question whose texts are all fixed, as a table row holds it.
struct ArcadeFixedRound {
    const char* prompt;
    const char* correct;
    const char* distractors[3];
    const char* hint;

    ArcadeRound make(std::mt19937& random) const {
        QVariantList others;
        for (const char* d : distractors) others << QString::fromUtf8(d);
        return ArcadeRound::_mk(random, QString::fromUtf8(prompt), QString::fromUtf8(correct), others, QString::fromUtf8(hint));
    }
    template <size_t N>
    static ArcadeRound pick(std::mt19937& random, const ArcadeFixedRound (&rows)[N]) {
        return rows[size_t(ArcadeRound::draw(random, 0, int(N) - 1))].make(random);
    }
};
