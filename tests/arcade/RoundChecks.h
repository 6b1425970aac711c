#pragma once
#include "arcade/ArcadeRound.h"

#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <span>

// What every arcade question holds: one to four pairwise different options, the correct one
// among them, and a hint.
inline void expect_sound_round(const ArcadeRound& r) {
    ASSERT_GE(r.options.size(), 1);
    ASSERT_LE(r.options.size(), 4);
    ASSERT_GE(r.correct, 0);
    ASSERT_LT(r.correct, r.options.size());
    EXPECT_EQ(QSet<QString>(r.options.begin(), r.options.end()).size(), r.options.size());
    EXPECT_FALSE(r.hint.isEmpty());
}

// A question from given numbers: its correct option, the others in any order, and its prompt.
struct GivenRound {
    const char* name;
    std::function<ArcadeRound(std::mt19937&)> make;
    const char* correct;
    QStringList others;
    const char* prompt = nullptr;
};

// Each row over many seeds: the same options every time, shuffled across the seeds.
inline void expect_given_rounds(std::span<const GivenRound> rows) {
    for (const GivenRound& row : rows) {
        SCOPED_TRACE(row.name);
        QSet<QString> firsts;
        for (quint32 seed = 1; seed <= 30; ++seed) {
            std::mt19937 random(seed);
            const ArcadeRound r = row.make(random);
            EXPECT_EQ(r.correct_text(), row.correct);
            QStringList others = r.options;
            others.removeAt(r.correct);
            EXPECT_EQ(QSet<QString>(others.begin(), others.end()), QSet<QString>(row.others.begin(), row.others.end()));
            EXPECT_EQ(r.options.size(), row.others.size() + 1);
            if (row.prompt) EXPECT_EQ(r.prompt, QString::fromUtf8(row.prompt));
            firsts << r.options.first();
        }
        EXPECT_EQ(firsts.size(), row.others.size() + 1);  // shuffled
    }
}
