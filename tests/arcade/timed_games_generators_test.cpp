/*
 * Checks the questions of five arcade games without opening a screen, from two sides. One calls
 * the round functions with fixed numbers and compares the result with literal answers. The other
 * draws whole sets of nine rounds from seeded generators, reads the numbers back out of the prompt
 * text and works out the answer again, apart from the game's own arithmetic. The position in a set
 * decides which rule applies, so the order of rounds is checked too. Several tests also collect
 * what came up over the seeds, since a draw stuck on one outcome would pass round by round.
 */
#include "ReadBack.h"
#include "RoundChecks.h"

#include "arcade/bomb_defuse/BombDefuseGame.h"
#include "arcade/liquid_factory/LiquidFactoryGame.h"
#include "arcade/pyramid_shadows/PyramidShadowsGame.h"
#include "arcade/stats_detective/StatsDetectiveGame.h"
#include "arcade/trillion_race/TrillionRaceGame.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>

// The 4AM hearts games' questions: given numbers give the options the rules list, and over many
// seeds every question read back from its prompt carries the right answer in the right place.
namespace {

QString num(int v) { return QString::number(v); }
QSet<QString> option_set(const ArcadeRound& r) { return QSet<QString>(r.options.begin(), r.options.end()); }
// Both ends count as inside. An empty list passes, so callers check the size on its own.
bool within(const QList<int>& values, int lo, int hi) {
    return std::all_of(values.begin(), values.end(), [&](int v) { return v >= lo && v <= hi; });
}
// Sound without a hint: one to four different options, the correct one among them.
void expect_round(const ArcadeRound& r) {
    // A failed ASSERT ends this helper alone; the calling loop goes on with its own checks. Two is
    // the lowest count because a yes-or-no question has just two options. correct is an index into
    // options, so it must stay below their number.
    ASSERT_GE(r.options.size(), 2);
    ASSERT_LE(r.options.size(), 4);
    ASSERT_GE(r.correct, 0);
    ASSERT_LT(r.correct, r.options.size());
    EXPECT_EQ(option_set(r).size(), r.options.size());
    EXPECT_TRUE(r.hint.isEmpty());
}

TEST(TimedGamesGenerators, GivenNumbersGiveTheListedOptions) {
    using L = LiquidFactoryGame;
    using P = PyramidShadowsGame;
    using S = StatsDetectiveGame;
    // Several rows pair a plain case with one where options would coincide. Volume times 2 offers
    // 2, 4 and 3 × 2 = 6; times 3, both 3 × 3 and 3² are 9, and 28 fills the gap. The shadow
    // question 2, 3, 4 has the shadow 3 × 4 = 12 among its wrong options; with 1, 1, 5 that shadow
    // equals the answer 5, so three options remain. The median 12 of a series from 11 to 13
    // likewise leaves three.
    const GivenRound rows[] = {
        {"volume k = 3", [](std::mt19937& g) { return L::volume_round(g, 3); }, "27", {"3", "9", "28"},
         "إذا ضربنا أبعاد خزان في 3، بكم يتضاعف حجمه؟"},
        {"volume k = 2", [](std::mt19937& g) { return L::volume_round(g, 2); }, "8", {"2", "4", "6"}},
        {"area k = 2", [](std::mt19937& g) { return L::area_round(g, 2); }, "4", {"2", "8", "5"},
         "إذا ضربنا أبعاد شكل في 2، بكم تتضاعف مساحته؟"},
        {"area k = 4", [](std::mt19937& g) { return L::area_round(g, 4); }, "16", {"4", "64", "8"}},
        {"pyramid section", [](std::mt19937& g) { return L::section_round(g, L::solids()[2]); }, "مربّع",
         {"دائرة", "مثلث", "مستطيل"}, "إذا قطعنا هرم قاعدته مربّعة بمستوٍ موازٍ للقاعدة، ما شكل المقطع؟"},
        {"shadow s = t = 1", [](std::mt19937& g) { return P::shadow_round(g, 1, 1, 5); }, "5", {"6", "4"},
         "عصا طولها 1 م ظلّها 1 م، وفي نفس اللحظة ظلّ الهرم 5 م. ما ارتفاع الهرم؟"},
        {"shadow", [](std::mt19937& g) { return P::shadow_round(g, 2, 3, 4); }, "8", {"9", "7", "12"}},
        {"thales AM = AN", [](std::mt19937& g) { return P::thales_round(g, 3, 4, 4); }, "12", {"13", "11"},
         "في مثلث (MN) يوازي (BC): AM = 4، AB = 12، AN = 4. أوجد AC."},
        {"thales", [](std::mt19937& g) { return P::thales_round(g, 2, 3, 5); }, "10", {"11", "9", "8"}},
        {"parallel", [](std::mt19937& g) { return P::parallel_round(g, 2, 6, 3, 9); }, "متوازيان", {"غير متوازيين"},
         "AM = 2، AB = 6، AN = 3، AC = 9. هل (MN) يوازي (BC)؟"},
        {"not parallel", [](std::mt19937& g) { return P::parallel_round(g, 2, 6, 3, 11); }, "غير متوازيين", {"متوازيان"}},
        {"median within one", [](std::mt19937& g) { return S::median_round(g, {11, 13, 12, 12, 12}); }, "12", {"11", "13"},
         "السلسلة: 11; 13; 12; 12; 12\nما الوسيط (القيمة الوسطى بعد الترتيب)؟"},
        {"median", [](std::mt19937& g) { return S::median_round(g, {9, 2, 15, 4, 7}); }, "7", {"2", "15", "8"}},
        {"range", [](std::mt19937& g) { return S::range_round(g, {4, 18, 7, 1, 9}); }, "17", {"18", "1", "19"},
         "السلسلة: 4; 18; 7; 1; 9\nما المدى (المدى = الأكبر − الأصغر)؟"},
        {"mean", [](std::mt19937& g) { return S::mean_round(g, {2, 9, 4}, 5); }, "5", {"6", "4", "15"},
         "السلسلة: 2; 9; 4\nما المتوسط الحسابي؟"},
        {"square of a sum n = 3", [](std::mt19937& g) { return BombDefuseGame::_expand_plus(g, 3); }, "x² + 6x + 9",
         {"x² + 3x + 9", "x² - 6x + 9", "x² + 9"}, "انشر: (x + 3)²"},
        {"square of a difference n = 5", [](std::mt19937& g) { return BombDefuseGame::_expand_minus(g, 5); },
         "x² - 10x + 25", {"x² + 10x + 25", "x² - 10x - 25", "x² - 5x + 25"}, "انشر: (x - 5)²"},
        {"sum times difference n = 4", [](std::mt19937& g) { return BombDefuseGame::_expand_diff(g, 4); }, "x² - 16",
         {"x² + 16", "x² - 8x - 16", "x² + 8x - 16"}, "انشر: (x + 4)(x - 4)"},
        {"perfect square n = 2", [](std::mt19937& g) { return BombDefuseGame::_factor_square(g, 2); }, "(x + 2)²",
         {"(x - 2)²", "(x + 2)(x - 2)", "(x + 3)²"}, "حلّل: x² + 4x + 4"},
        {"difference of squares n = 9", [](std::mt19937& g) { return BombDefuseGame::_factor_diff(g, 9); },
         "(x - 9)(x + 9)", {"(x - 9)²", "(x + 9)²", "(x - 9)(x - 9)"}, "حلّل: x² - 81"},
        {"large 3, 5, 4", [](std::mt19937& g) { return TrillionRaceGame::_pos(g, 3, 5, 4); }, "3.5 × 10^4",
         {"3.5 × 10^5", "3.5 × 10^3", "3.5 × 10^-4"}, "اكتب بالكتابة العلمية: 35000"},
        {"large 6, 0, 5", [](std::mt19937& g) { return TrillionRaceGame::_pos(g, 6, 0, 5); }, "6 × 10^5",
         {"6 × 10^6", "6 × 10^4", "6 × 10^-5"}, "اكتب بالكتابة العلمية: 600000"},
        {"small 7, 2, 3", [](std::mt19937& g) { return TrillionRaceGame::_neg(g, 7, 2, 3); }, "7.2 × 10^-3",
         {"7.2 × 10^-4", "7.2 × 10^-2", "7.2 × 10^3"}, "اكتب بالكتابة العلمية: 0.0072"},
    };
    expect_given_rounds(rows);
}

// Calls the kinds directly for n from 2 to 9, the values the played bombs are held to further
// down. The set size is compared as well, since four wires with a repeated text would pass the
// first check.
TEST(TimedGamesGenerators, EveryBombOfEveryKindAndNHasFourWires) {
    std::mt19937 random(3);
    for (BombDefuseGame::Kind kind : BombDefuseGame::kinds())
        for (int n = 2; n <= 9; ++n) {
            const ArcadeRound r = kind(random, n);
            EXPECT_EQ(r.options.size(), 4) << r.prompt.toStdString();
            EXPECT_EQ(option_set(r).size(), 4);
        }
}

TEST(TimedGamesGenerators, MeanSeriesAverageExactlyWithinTheirBounds) {
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        // Even i gives three terms with a mean of 3, 5 or 7, odd i four terms with a mean of 4, 6
        // or 8. For i = 7 both n and m are 4, so the terms must add up to 16.
        const int n = 3 + i % 2, m = 3 + i % 6;
        const std::vector<int> v = StatsDetectiveGame::mean_series(random, n, m);
        ASSERT_EQ(int(v.size()), n);
        EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0), m * n);
        // The cap of 3m matters with four terms: 13, 1, 1, 1 also averages 4, but 13 is above 12.
        EXPECT_TRUE(within(QList<int>(v.begin(), v.end()), 1, 3 * m));
    }
}

// The kinds in their fixed order, each question read back from what the pupil sees.
TEST(TimedGamesGenerators, NineQuestionsInTheirOrderCarryTheRightAnswers) {
    QSet<QString> solids;
    QSet<bool> parallel_answers;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        // One generator feeds the three games in turn, so a change in how many numbers the first
        // one draws also changes the questions of the next two for the same seed.
        std::mt19937 random(seed);
        const std::vector<ArcadeRound> liquid = LiquidFactoryGame::rounds(random);
        ASSERT_EQ(liquid.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const ArcadeRound& r = liquid[size_t(i)];
            expect_round(r);
            const QList<int> n = numbers(r.prompt);
            if (i < 3) {
                EXPECT_EQ(option_set(r), QSet<QString>({"دائرة", "مربّع", "مثلث", "مستطيل"}));
                solids << r.prompt;
                // Of the solids drawn, the pyramid alone gives a square section; the others must
                // give a circle.
                EXPECT_EQ(r.correct_text(), r.prompt.contains("هرم") ? "مربّع" : "دائرة");
            } else {
                ASSERT_EQ(n.size(), 1);
                EXPECT_TRUE(within(n, 2, 4));
                const int k = n[0];
                EXPECT_EQ(r.correct_text(), num(i < 6 ? k * k * k : k * k));
                EXPECT_EQ(r.prompt.contains("حجمه"), i < 6);
            }
        }

        const std::vector<ArcadeRound> pyramid = PyramidShadowsGame::rounds(random);
        ASSERT_EQ(pyramid.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const ArcadeRound& r = pyramid[size_t(i)];
            expect_round(r);
            const QList<int> n = numbers(r.prompt);
            if (i < 3) {
                ASSERT_EQ(n.size(), 3);
                // The prompt gives the stick, its shadow and the pyramid's shadow, which is t
                // times a whole r_. For 2, 3, 12 that makes r_ = 4 and a height of 2 × 4 = 8. The
                // remainder check below shows that the division lost nothing.
                const int s = n[0], t = n[1], r_ = n[2] / t;
                EXPECT_EQ(n[2] % t, 0);
                EXPECT_TRUE(within({s, t}, 1, 4) && within({r_}, 2, 7));
                EXPECT_EQ(r.correct_text(), num(s * r_));
            } else if (i < 6) {
                ASSERT_EQ(n.size(), 3);
                EXPECT_TRUE(within({n[0], n[2]}, 2, 5));
                EXPECT_EQ(n[1] % n[0], 0);
                // Thales gives AC × AM = AB × AN, compared as products to stay in whole numbers:
                // 10 × 3 = 6 × 5.
                EXPECT_EQ(r.correct_text().toInt() * n[0], n[1] * n[2]);
            } else {
                ASSERT_EQ(n.size(), 4);
                EXPECT_EQ(r.options.size(), 2);
                // n holds AM, AB, AN and AC. For 2, 6, 3, 9 both products are 18, so the lines are
                // parallel; for 2, 6, 3, 11 they are 22 and 18.
                const bool parallel = n[0] * n[3] == n[1] * n[2];
                EXPECT_EQ(r.correct_text(), parallel ? PyramidShadowsGame::PARALLEL : PyramidShadowsGame::NOT_PARALLEL);
                // Holds a wrong AC close to the right one: 11 lies 2 above 3 × (6 / 2) = 9.
                EXPECT_TRUE(within({n[3] - n[2] * (n[1] / n[0])}, 0, 3));
                parallel_answers << parallel;
            }
        }

        const std::vector<ArcadeRound> stats = StatsDetectiveGame::rounds(random);
        ASSERT_EQ(stats.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const ArcadeRound& r = stats[size_t(i)];
            expect_round(r);
            QList<int> v = numbers(r.prompt.section('\n', 0, 0));
            EXPECT_TRUE(r.prompt.section('\n', 0, 0).startsWith("السلسلة: "));
            // The prompt shows the series in drawn order. Once sorted, its ends give the range and
            // v[2] the median of five.
            std::sort(v.begin(), v.end());
            if (i < 3) {
                EXPECT_TRUE(v.size() >= 5 && v.size() <= 7 && within(v, 1, 20));
                EXPECT_EQ(r.correct_text(), num(v.last() - v.first()));
            } else if (i < 6) {
                // The mean is taken from the answer and tested against the sum, which needs no
                // division. An answer that is no number reads as 0 and fails the lower bound of 3.
                const int m = r.correct_text().toInt();
                EXPECT_TRUE(v.size() >= 3 && v.size() <= 4 && m >= 3 && m <= 8 && within(v, 1, 3 * m));
                EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0), m * int(v.size()));
            } else {
                EXPECT_TRUE(v.size() == 5 && within(v, 1, 15));
                EXPECT_EQ(r.correct_text(), num(v[2]));
            }
        }
    }
    // The 900 section questions must between them show four solids, and the parallel questions
    // both answers.
    EXPECT_EQ(solids.size(), 4);
    EXPECT_EQ(parallel_answers.size(), 2);
}

TEST(TimedGamesGenerators, BombsComeInTheirOrderOfKinds) {
    // Six expansions come first, then three factorings. The fifth starts like the square of a sum,
    // so the ")(x" looked for below is what tells (x + 4)(x - 4) from (x + 4)².
    const char* order[] = {"انشر: (x + ", "انشر: (x + ", "انشر: (x + ", "انشر: (x - ", "انشر: (x + ",
                           "انشر: (x - ", "حلّل: x² + ",  "حلّل: x² - ",  "حلّل: x² + "};
    QSet<int> ns;
    for (quint32 seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        const std::vector<ArcadeRound> bombs = BombDefuseGame::rounds(random);
        ASSERT_EQ(bombs.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const ArcadeRound& r = bombs[size_t(i)];
            EXPECT_TRUE(r.prompt.startsWith(QString::fromUtf8(order[i]))) << i << r.prompt.toStdString();
            EXPECT_EQ(r.prompt.contains(")(x"), i == 4);
            EXPECT_EQ(r.options.size(), 4);
            const int n = numbers(r.prompt).value(0);
            // An expansion shows n as its first number, while a factoring ends in n²: x² - 81
            // gives 9 by its root. Rounding keeps a root a hair below 9 from being cut to 8.
            ns << (i < 6 ? n : int(std::lround(std::sqrt(double(numbers(r.prompt).last())))));
        }
    }
    // The sets must be equal, so a value outside 2 to 9 fails just as one that never came up.
    EXPECT_EQ(ns, QSet<int>({2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(TimedGamesGenerators, RaceNumbersHaveTheirLengthsInEachPlace) {
    QSet<QString> c2_zero;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const std::vector<ArcadeRound> race = TrillionRaceGame::rounds(random);
        ASSERT_EQ(race.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const ArcadeRound& r = race[size_t(i)];
            SCOPED_TRACE(r.prompt.toStdString());
            EXPECT_EQ(r.options.size(), 4);
            const QString written = r.prompt.section(QStringLiteral(": "), 1);
            const bool small = written.startsWith("0.");
            EXPECT_EQ(small, (i >= 3 && i <= 5) || i == 7) << i;
            // For a small number the decimals count, leading zeros included: 0.0072 has 4, while
            // 35000 has 5 digits. The last three places hold the longer numbers, with the small
            // one in the middle.
            const int digits = int(small ? written.size() - 2 : written.size());
            if (i < 3) EXPECT_TRUE(digits >= 5 && digits <= 9);
            else if (i < 6) EXPECT_TRUE(digits >= 4 && digits <= 6);
            else if (i == 7) EXPECT_TRUE(small && digits >= 7 && digits <= 9);
            else EXPECT_TRUE(!small && digits >= 10 && digits <= 13);
            // The notation read back gives the number written out.
            const QString right = r.correct_text();
            const double mantissa = right.section(QStringLiteral(" × "), 0, 0).toDouble();
            const int exponent = right.section('^', 1).toInt();
            // These bounds keep the form scientific: 35 × 10^3 has the value of 35000, yet its
            // mantissa is too big.
            EXPECT_GE(mantissa, 1.0);
            EXPECT_LT(mantissa, 10.0);
            // A number of 13 digits is past a 32-bit int, so it is read as a double. Dividing by a
            // power of ten can leave a rounding error, hence the tolerance.
            EXPECT_NEAR(written.toDouble() / std::pow(10.0, exponent), mantissa, 1e-9);
            if (i < 3 && !right.contains('.')) c2_zero << right;
        }
    }
    EXPECT_FALSE(c2_zero.isEmpty());  // a second digit of 0 writes the mantissa alone
}

}  // namespace
