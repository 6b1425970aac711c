/*
 * Checks how a round is built from a correct text and a list of distractors: which options are
 * kept, and how they are shuffled. The first test compares the options as a sorted list, leaving
 * order aside; the second looks at order alone, by counting many draws from one generator.
 */
#include "arcade/ArcadeRound.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

namespace {

struct MkCase {
    const char* name;
    QString correct;
    QVariantList distractors;
    QStringList options;  // in any order
};

TEST(ArcadeRoundTest, MkKeepsTheCorrectValueAndTheFirstDistinctDistractors) {
    // In the collision row, 1 equals the correct text and the second 2 is a repeat, so 2, 3 and 4
    // are taken and 6 is not needed.
    const MkCase cases[] = {
        {"a text and a number equal to the correct value", "5", {QStringLiteral("5"), 5}, {"5"}},
        {"four usable distractors: the first three", "1", {2, 3, 4, 5}, {"1", "2", "3", "4"}},
        {"a collision brings the spare in", "1", {2, 1, 3, 2, 4, 6}, {"1", "2", "3", "4"}},
        {"repeats among distractors count once", "a", {"b", "b", "b"}, {"a", "b"}},
        {"no distractors", "x", {}, {"x"}},
        {"numbers become their texts", "1.05", {1.1, QStringLiteral("1.05"), -3}, {"1.05", "1.1", "-3"}},
        {"an empty text is an option like any", "0", {QString(), 0, QString()}, {"0", ""}},
    };
    for (const MkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new generator for each case keeps its result free of the cases before it.
        std::mt19937 random(11);
        const ArcadeRound round = ArcadeRound::_mk(random, QStringLiteral("سؤال"), c.correct, c.distractors, QStringLiteral("تلميح"));
        EXPECT_EQ(round.prompt, "سؤال");
        EXPECT_EQ(round.hint, "تلميح");
        QStringList got = round.options, expected = c.options;
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected);
        // Checked first and fatally, since the next line uses this index to read the options.
        ASSERT_GE(round.correct, 0);
        EXPECT_EQ(round.correct_text(), c.correct);
    }
}

// Every order of four options comes up about as often as the others, and `correct` moves with it.
TEST(ArcadeRoundTest, MkShufflesUniformly) {
    std::mt19937 random(3);
    QHash<QString, int> orders;
    int correct_first = 0;
    // Four options have 24 orders, so each is expected 1000 times; the bounds below allow 20%
    // either way.
    const int draws = 24000;
    for (int i = 0; i < draws; ++i) {
        const ArcadeRound round = ArcadeRound::_mk(random, {}, QStringLiteral("a"), {"b", "c", "d"});
        orders[round.options.join(',')] += 1;
        ASSERT_EQ(round.options.at(round.correct), "a");
        if (round.correct == 0) ++correct_first;
    }
    EXPECT_EQ(orders.size(), 24);
    for (auto it = orders.cbegin(); it != orders.cend(); ++it) {
        EXPECT_GT(it.value(), 800) << it.key().toStdString();
        EXPECT_LT(it.value(), 1200) << it.key().toStdString();
    }
    // The correct option should come first in a quarter of the draws: 6000, give or take 1200.
    EXPECT_NEAR(correct_first, draws / 4, draws / 20);
}

}  // namespace
