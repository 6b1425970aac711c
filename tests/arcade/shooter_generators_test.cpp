/*
 * Runs the round generators of nine games on seeded random numbers, without opening a game, and
 * proves each correct option from the prompt alone. The check functions parse the prompt, do the
 * maths again and compare the result with the option marked correct; one large test applies them
 * over many seeds. The tests after it fix worked rows, exact wording, and how kinds and values are
 * spread. The checks depend on the Arabic phrases and the number layout, so a change of wording
 * has to be made in both places.
 */
#include "ReadBack.h"

#include "arcade/abs_sniper/AbsSniperGame.h"
#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"
#include "arcade/cipher_racing/CipherRacingGame.h"
#include "arcade/interval_guard/IntervalGuardGame.h"
#include "arcade/interval_ninja/IntervalNinjaGame.h"
#include "arcade/laser_hacker/LaserHackerGame.h"
#include "arcade/potion_alchemist/PotionAlchemistGame.h"
#include "arcade/trig_wheel/TrigWheelGame.h"
#include "arcade/vector_radar/VectorRadarGame.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <functional>
#include <numbers>

// Each game's rounds are read back from what the pupil sees: the numbers of the prompt give the
// answer by the maths, which the correct option must carry.
namespace {

// Takes a copy, so the caller's list keeps its order.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

using Check = std::function<void(const ArcadeRound&)>;

// One game's generator with what holds for each of its games: the number of rounds, whether a
// round always has four options, and the check that solves it.
struct GameCase {
    const char* name;
    std::function<std::vector<ArcadeRound>(std::mt19937&)> rounds;
    size_t count;
    bool always_four;
    Check check;
};

// An interval with centre c and radius r is |x - c| ≤ r. The sign is folded into the text, so c =
// -3, r = 2 must read |x + 3| ≤ 2, and c = 0 drops the term.
void check_abs_sniper(const ArcadeRound& round) {
    const QList<int> n = numbers(round.prompt);
    ASSERT_EQ(n.size(), 2);
    const int c = n[0], r = n[1];
    EXPECT_GE(c, -4);
    EXPECT_LE(c, 6);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 4);
    const QString expected = c == 0 ? QStringLiteral("|x| ≤ %1").arg(r)
                             : c > 0 ? QStringLiteral("|x - %1| ≤ %2").arg(c).arg(r)
                                     : QStringLiteral("|x + %1| ≤ %2").arg(-c).arg(r);
    EXPECT_EQ(round.correct_text(), expected);
}

void check_asteroid(const ArcadeRound& round) {
    const QList<int> n = numbers(round.prompt);
    ASSERT_EQ(n.size(), 1);
    // Guarantees that at least one of the primes on offer divides the number, so the round can be
    // solved.
    EXPECT_TRUE(n[0] % 2 == 0 || n[0] % 3 == 0 || n[0] % 5 == 0 || n[0] % 7 == 0);
    EXPECT_GE(n[0], 8);
    EXPECT_LE(n[0], 105);
    for (int i = 0; i < round.options.size(); ++i) {
        const int p = round.options[i].toInt();
        EXPECT_TRUE(QList<int>({2, 3, 5, 7, 11, 13}).contains(p)) << p;
        // Must hold both ways: the correct prime divides the number and none of the others does.
        // For 84 = 2·2·3·7 only 5, 11 and 13 may stand as wrong options, or a right shot would
        // cost a heart.
        EXPECT_EQ(n[0] % p == 0, i == round.correct) << n[0] << " and " << p;
    }
}

// Expands each kind's correct factorisation and compares it with the barrier's polynomial.
void check_cipher(const ArcadeRound& round) {
    EXPECT_TRUE(round.prompt.endsWith("\nوجّه سيارتك إلى التحليل الصحيح"));
    // Only the first line holds the polynomial. The exponent of x^2 is read as a number too, which
    // is where the 2 in the expected lists comes from.
    const QList<int> p = numbers(round.prompt.section('\n', 0, 0)), f = numbers(round.correct_text());
    static const QRegularExpression difference(QStringLiteral("^\\(x - (\\d)\\)\\(x \\+ (\\d)\\)$"));
    static const QRegularExpression square(QStringLiteral("^\\(x \\+ (\\d)\\)\\^2$"));
    static const QRegularExpression factor(QStringLiteral("^(\\d)x\\(x \\+ (\\d+)\\)$"));
    // The kind is told by its signs, and the order matters: a minus marks the difference of
    // squares, then "x + " marks the full square, since the last kind has a plus only after x^2.
    if (round.prompt.contains(" - ")) {  // x^2 - a²
        ASSERT_TRUE(difference.match(round.correct_text()).hasMatch()) << round.correct_text().toStdString();
        EXPECT_EQ(f[0], f[1]);
        // With a = 3 the barrier x^2 - 9 reads as 2 and 9, and the answer (x - 3)(x + 3) as 3 and
        // 3; a minus followed by a space is not taken as a sign.
        EXPECT_EQ(p, QList<int>({2, f[0] * f[0]}));
    } else if (round.prompt.contains("x + ")) {  // x^2 + 2ax + a²
        ASSERT_TRUE(square.match(round.correct_text()).hasMatch()) << round.correct_text().toStdString();
        // (x + 3)^2 expands to x^2 + 6x + 9, read as 2, 6, 9.
        EXPECT_EQ(p, QList<int>({2, 2 * f[0], f[0] * f[0]}));
    } else {  // kx^2 + kmx
        ASSERT_TRUE(factor.match(round.correct_text()).hasMatch()) << round.correct_text().toStdString();
        // 3x(x + 2) expands to 3x^2 + 6x, read as 3, 2, 6.
        EXPECT_EQ(p, QList<int>({f[0], 2, f[0] * f[1]}));
    }
}

void check_interval_guard(const ArcadeRound& round) {
    static const QRegularExpression condition(QStringLiteral("^الشرط: (-?\\d+) (≤|<) x (≤|<) (-?\\d+)\n"));
    const auto m = condition.match(round.prompt);
    ASSERT_TRUE(m.hasMatch()) << round.prompt.toStdString();
    const int a = m.captured(1).toInt(), b = m.captured(4).toInt();
    EXPECT_GE(a, -5);
    EXPECT_LE(a, 3);
    EXPECT_GE(b - a, 2);
    EXPECT_LE(b - a, 6);
    // An excluded end is written with its bracket turned outwards, so -2 < x ≤ 3 becomes ]-2 , 3].
    const QString left = m.captured(2) == "≤" ? "[" : "]", right = m.captured(3) == "≤" ? "]" : "[";
    EXPECT_EQ(round.correct_text(), QStringLiteral("%1%2 , %3%4").arg(left).arg(a).arg(b).arg(right));
    // The options are the four bracketings of a and b.
    QStringList all;
    for (const char* l : {"[", "]"})
        for (const char* r : {"[", "]"}) all << QStringLiteral("%1%2 , %3%4").arg(l).arg(a).arg(b).arg(r);
    // The answer differs from the wrong options only in its brackets, so the pupil must read both
    // signs. Sorting removes the shuffled order from the comparison.
    EXPECT_EQ(sorted(round.options), sorted(all));
}

void check_interval_ninja(const ArcadeRound& round) {
    const QList<int> n = numbers(round.prompt);
    ASSERT_EQ(n.size(), 4);
    const int a = n[0], b = n[1], c = n[2], d = n[3];
    EXPECT_GE(a, -4);
    EXPECT_LE(a, 1);
    EXPECT_TRUE(b - a >= 3 && b - a <= 5);
    // The second interval starts strictly inside the first. Without that the intersection could be
    // empty or a point, and the union could fall into two pieces.
    EXPECT_TRUE(c > a && c < b);  // they overlap
    EXPECT_TRUE(d - c >= 2 && d - c <= 5);
    const bool meet = round.prompt.endsWith("التقاطع ∩");
    EXPECT_TRUE(meet || round.prompt.endsWith("الاتحاد ∪"));
    // As a < c < b, the intersection starts at c and the union at a; only the right end needs min
    // or max. For [0, 4] and [2, 6] they are [2, 4] and [0, 6].
    EXPECT_EQ(round.correct_text(), meet ? QStringLiteral("[%1, %2]").arg(c).arg(std::min(b, d))
                                         : QStringLiteral("[%1, %2]").arg(a).arg(std::max(b, d)));
    // Fewer distinct intervals can be built when ends coincide: [0, 4] and [2, 4] leave just these
    // two as options.
    EXPECT_EQ(round.options.size(), d < b ? 4 : d > b ? 3 : 2);
}

void check_laser(const ArcadeRound& round) {
    const QList<int> n = numbers(round.prompt);
    ASSERT_EQ(n.size(), 4);  // A(0, b) and B(1, a + b)
    // B lies one step to the right of A, so the slope is the difference of the two heights: A(0,
    // 3) and B(1, 1) give 1 - 3 = -2.
    const int b = n[1], a = n[3] - n[1];
    EXPECT_NE(a, 0);
    EXPECT_TRUE(a >= -3 && a <= 3 && b >= -4 && b <= 4);
    // The correct line, read back: y = slope·x + intercept.
    static const QRegularExpression line(QStringLiteral("^y = (-?\\d*)x(?: ([+-]) (\\d+))?$"));
    const auto m = line.match(round.correct_text());
    ASSERT_TRUE(m.hasMatch()) << round.correct_text().toStdString();
    const QString s = m.captured(1);
    // "y = -x" gives "-" and so -1; "y = 2x - 1" gives 2 here and -1 for the intercept below.
    EXPECT_EQ(s == "" ? 1 : s == "-" ? -1 : s.toInt(), a);
    // A coefficient of 1 or -1 must be written as x or -x, never with the digit.
    EXPECT_NE(s, "1");
    EXPECT_NE(s, "-1");
    EXPECT_EQ(m.captured(3).isEmpty() ? 0 : (m.captured(2) == "-" ? -1 : 1) * m.captured(3).toInt(), b);
}

void check_potion(const ArcadeRound& round) {
    static const QRegularExpression step(QStringLiteral("(ارفع|اخفض) بـ (\\d+)%"));
    // Percent changes multiply and do not add: up 25 % and down 20 % is 1.25 · 0.80 = 1.00, while
    // adding them would give 1.05.
    double product = 1.0;
    int steps = 0;
    for (auto it = step.globalMatch(round.prompt); it.hasNext(); ++steps) {
        const auto m = it.next();
        product *= 1.0 + (m.captured(1) == "ارفع" ? 1 : -1) * m.captured(2).toInt() / 100.0;
    }
    EXPECT_EQ(steps, 2);
    // Compared as text with two decimals, because that is how the options are written.
    EXPECT_EQ(round.correct_text(), QString::number(product, 'f', 2));
    for (const QString& option : round.options) EXPECT_TRUE(QRegularExpression("^\\d\\.\\d\\d$").match(option).hasMatch());
}

double trig_value(const QString& text) {
    if (text == "√3/2") return std::sqrt(3.0) / 2;
    if (text == "√2/2") return std::sqrt(2.0) / 2;
    if (text == "1/2") return 0.5;
    return text.toDouble();
}

void check_trig(const ArcadeRound& round) {
    static const QRegularExpression asked(QStringLiteral("^أطلق على قيمة: (cos|sin)\\((\\d+)°\\)$"));
    const auto m = asked.match(round.prompt);
    ASSERT_TRUE(m.hasMatch()) << round.prompt.toStdString();
    const int angle = m.captured(2).toInt();
    EXPECT_TRUE(QList<int>({0, 30, 45, 60, 90}).contains(angle));
    const double radians = angle * std::numbers::pi / 180.0;
    // The tolerance is needed because the angle in radians is rounded: cos(90°) comes out near
    // 6e-17 and not as exactly 0.
    EXPECT_NEAR(trig_value(round.correct_text()), m.captured(1) == "cos" ? std::cos(radians) : std::sin(radians), 1e-9);
    for (const QString& option : round.options) EXPECT_TRUE(QStringList({"1", "√3/2", "√2/2", "1/2", "0"}).contains(option));
}

void check_vector(const ArcadeRound& round) {
    const QList<int> n = numbers(round.prompt), r = numbers(round.correct_text());
    if (round.prompt.contains("‖u‖")) {
        ASSERT_EQ(n.size(), 2);
        ASSERT_EQ(r.size(), 1);
        // Comparing squares needs no root and also proves that the length is a whole number, as
        // with 3, 4 and 5.
        EXPECT_EQ(r[0] * r[0], n[0] * n[0] + n[1] * n[1]);
        EXPECT_EQ(round.options.size(), 4);
        return;
    }
    ASSERT_EQ(n.size(), 4);
    ASSERT_EQ(r.size(), 2);
    if (round.prompt.endsWith("منتصف [AB]")) {
        // Even coordinates have even sums, so the midpoint is whole and the integer division below
        // loses nothing.
        for (int v : n) EXPECT_EQ(v % 2, 0);
        EXPECT_EQ(r, QList<int>({(n[0] + n[2]) / 2, (n[1] + n[3]) / 2}));
    } else {
        EXPECT_TRUE(round.prompt.endsWith("الشعاع AB"));
        // The vector is the end minus the start; for A(1, 2) and B(4, 0) it is (3 , -2).
        EXPECT_EQ(r, QList<int>({n[2] - n[0], n[3] - n[1]}));
    }
    EXPECT_TRUE(QRegularExpression("^\\(-?\\d+ , -?\\d+\\)$").match(round.correct_text()).hasMatch());
}

// Shared rules are checked before each game's own, so a check can rely on a valid index and on two
// to four options. Two games may offer fewer than four, because some of their wrong answers can
// coincide.
TEST(ShooterGeneratorsTest, EveryRoundAsksWhatItsCorrectOptionAnswers) {
    const GameCase games[] = {
        {"abs_sniper", AbsSniperGame::rounds, 8, true, check_abs_sniper},
        {"asteroid_smasher", AsteroidSmasherGame::rounds, 9, true, check_asteroid},
        {"cipher_racing", CipherRacingGame::rounds, 8, true, check_cipher},
        {"interval_guard", IntervalGuardGame::rounds, 8, true, check_interval_guard},
        {"interval_ninja", IntervalNinjaGame::rounds, 8, false, check_interval_ninja},
        {"laser_hacker", LaserHackerGame::rounds, 8, true, check_laser},
        {"potion_alchemist", PotionAlchemistGame::rounds, 8, true, check_potion},
        {"trig_wheel", TrigWheelGame::rounds, 8, true, check_trig},
        {"vector_radar", VectorRadarGame::rounds, 8, false, check_vector},
    };
    for (const GameCase& game : games) {
        SCOPED_TRACE(game.name);
        // A fresh generator per seed makes a failure repeatable from its seed alone.
        for (quint32 seed = 1; seed <= 300; ++seed) {
            std::mt19937 random(seed);
            const std::vector<ArcadeRound> rounds = game.rounds(random);
            ASSERT_EQ(rounds.size(), game.count);
            for (const ArcadeRound& round : rounds) {
                SCOPED_TRACE(round.prompt.toStdString());
                ASSERT_GE(round.options.size(), 2);
                ASSERT_LE(round.options.size(), 4);
                if (game.always_four) EXPECT_EQ(round.options.size(), 4);
                // A set drops repeats, so equal sizes mean that no option appears twice; a twin of
                // the answer would be scored as wrong.
                EXPECT_EQ(QSet<QString>(round.options.begin(), round.options.end()).size(), round.options.size());
                ASSERT_TRUE(round.correct >= 0 && round.correct < round.options.size());
                game.check(round);
                // An ASSERT inside a check leaves only that check, not this test. Stopping here
                // keeps one bad round from being repeated for the remaining seeds; the traces name
                // its game and prompt.
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// One round built from fixed values, with its correct option kept apart from the wrong ones so
// that both can be checked.
struct RowCase {
    const char* name;
    std::function<ArcadeRound(std::mt19937&)> round;
    QString correct;
    QStringList others;
};

TEST(ShooterGeneratorsTest, TheWorkedRowsGiveTheirOptions) {
    using Ninja = IntervalNinjaGame;
    // The rows are mostly corner cases where a wrong option changes form or meets another. For the
    // line with slope -1 and intercept 0, a slope one higher gives "y = 0". For +25 % and -20 %
    // the added-up 1.05 is also 0.05 above the product, and 1.10 completes the set. For [0, 4] and
    // [2, 4] only one wrong interval remains.
    const RowCase rows[] = {
        {"abs_sniper c = 0, r = 2", [](std::mt19937& r) { return AbsSniperGame::round_for(r, 0, 2); }, "|x| ≤ 2",
         {"|x - 1| ≤ 2", "|x| ≤ 3", "|x + 1| ≤ 2"}},
        {"abs_sniper c = -1: the centre moved up is |x|", [](std::mt19937& r) { return AbsSniperGame::round_for(r, -1, 1); },
         "|x + 1| ≤ 1", {"|x| ≤ 1", "|x + 1| ≤ 2", "|x + 2| ≤ 1"}},
        {"interval_ninja [0, 4] ∩ [2, 4]", [](std::mt19937& r) { return Ninja::round_for(r, 0, 4, 2, 4, true); }, "[2, 4]", {"[0, 4]"}},
        {"interval_ninja [0, 4] ∪ [2, 4]", [](std::mt19937& r) { return Ninja::round_for(r, 0, 4, 2, 4, false); }, "[0, 4]", {"[2, 4]"}},
        {"interval_ninja [-1, 4] ∩ [1, 3]", [](std::mt19937& r) { return Ninja::round_for(r, -1, 4, 1, 3, true); }, "[1, 3]",
         {"[-1, 4]", "[-1, 3]", "[1, 4]"}},
        {"interval_ninja [-1, 2] ∪ [1, 5]", [](std::mt19937& r) { return Ninja::round_for(r, -1, 2, 1, 5, false); }, "[-1, 5]",
         {"[1, 2]", "[-1, 2]"}},
        {"laser_hacker a = -1, b = 0", [](std::mt19937& r) { return LaserHackerGame::round_for(r, -1, 0); }, "y = -x",
         {"y = -x + 1", "y = x", "y = 0"}},
        {"laser_hacker a = 2, b = -1", [](std::mt19937& r) { return LaserHackerGame::round_for(r, 2, -1); }, "y = 2x - 1",
         {"y = 2x", "y = -2x - 1", "y = 3x - 1"}},
        {"potion +25 % then -20 %", [](std::mt19937& r) { return PotionAlchemistGame::round_for(r, {25, -20}); }, "1.00",
         {"1.05", "0.95", "1.10"}},
        {"potion -20 % then -50 %", [](std::mt19937& r) { return PotionAlchemistGame::round_for(r, {-20, -50}); }, "0.40",
         {"0.30", "0.45", "0.35"}},
        {"interval_guard ]-2 , 3]", [](std::mt19937& r) { return IntervalGuardGame::round_for(r, -2, 3, false, true); }, "]-2 , 3]",
         {"[-2 , 3]", "]-2 , 3[", "[-2 , 3["}},
    };
    for (const RowCase& row : rows) {
        SCOPED_TRACE(row.name);
        std::mt19937 random(5);
        const ArcadeRound round = row.round(random);
        EXPECT_EQ(round.correct_text(), row.correct);
        // Both lists are sorted, since the place of an option is up to the generator and is not
        // what a row fixes.
        EXPECT_EQ(sorted(round.options), sorted(QStringList(row.others) << row.correct));
    }
}

// Fixes the full text, including line breaks, signs and the spaces around commas, which the checks
// above parse.
TEST(ShooterGeneratorsTest, ThePromptsReadAsWritten) {
    std::mt19937 random(1);
    EXPECT_EQ(AbsSniperGame::round_for(random, -3, 2).prompt, "العدو في المركز c = -3 ونطاق التدمير r = 2.\nأطلق على المتراجحة الصحيحة");
    EXPECT_EQ(AsteroidSmasherGame::round_for(random, 84).prompt, "الكويكب المركّب: 84\nأطلق عاملاً أوّليّاً له");
    EXPECT_EQ(IntervalGuardGame::round_for(random, -2, 3, false, true).prompt, "الشرط: -2 < x ≤ 3\nأطلق على المجال المطابق");
    EXPECT_EQ(IntervalNinjaGame::round_for(random, 0, 4, 2, 6, false).prompt, "الأزرق [0, 4] والأحمر [2, 6].\nاقطع نتيجة: الاتحاد ∪");
    // The second height is worked out from slope and intercept: -2 + 3 = 1.
    EXPECT_EQ(LaserHackerGame::round_for(random, -2, 3).prompt, "وجّه الليزر عبر النقطتين A(0, 3) و B(1, 1).\nما معادلة المستقيم؟");
    EXPECT_EQ(PotionAlchemistGame::round_for(random, {20, -10}).prompt,
              "الجرعة عبر أنبوبين: ارفع بـ 20% ثم اخفض بـ 10%.\nما المعامل الضربي الإجمالي؟");
    // The flag chooses the function: false asks for the sine.
    EXPECT_EQ(TrigWheelGame::round_for(random, false, 60).prompt, "أطلق على قيمة: sin(60°)");
    EXPECT_EQ(TrigWheelGame::round_for(random, false, 60).correct_text(), "√3/2");
}

// 105 = 3·5·7, so three options on offer would be right, yet a round may hold only one of them.
// The rest must be the primes that do not divide it.
TEST(ShooterGeneratorsTest, AsteroidOneHundredAndFiveTakesAnyOfItsPrimes) {
    QSet<QString> correct;
    for (quint32 seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const ArcadeRound round = AsteroidSmasherGame::round_for(random, 105);
        correct << round.correct_text();
        QStringList others = round.options;
        // Removed by its index, so what remains is exactly the set of wrong options. Sorted as
        // text, "11" and "13" come before "2".
        others.removeAt(round.correct);
        EXPECT_EQ(sorted(others), QStringList({"11", "13", "2"}));
    }
    // Over 60 seeds each of the three primes has to turn up as the answer, so the choice is not
    // tied to the smallest.
    EXPECT_EQ(correct, QSet<QString>({"3", "5", "7"}));
}

TEST(ShooterGeneratorsTest, CipherRacingHasThreeThreeAndTwoOfItsKinds) {
    QSet<QString> orders;
    for (quint32 seed = 1; seed <= 100; ++seed) {
        std::mt19937 random(seed);
        // Spells a game as a word of eight letters, one per round, using the same signs as
        // check_cipher to tell the kinds apart.
        QString order;
        for (const ArcadeRound& round : CipherRacingGame::rounds(random))
            order += round.prompt.contains(" - ") ? 'D' : round.prompt.contains("x + ") ? 'S' : 'F';
        EXPECT_EQ(order.count('D'), 3) << order.toStdString();
        EXPECT_EQ(order.count('S'), 3) << order.toStdString();
        EXPECT_EQ(order.count('F'), 2) << order.toStdString();
        orders << order;
    }
    // Three, three and two allow 8! / (3!·3!·2!) = 560 orders. A fixed order would give one; a
    // hundred seeds must give more than 20.
    EXPECT_GT(orders.size(), 20);  // in random order
}

TEST(ShooterGeneratorsTest, PotionAlchemistUsesEightDifferentPairsOfItsTable) {
    // A pair is recognised by its prompt, which spells out both changes. Ten different prompts
    // prove that the table has no repeated entry.
    QSet<QString> all;
    for (const auto& change : PotionAlchemistGame::CHANGES) {
        std::mt19937 random(1);
        all << PotionAlchemistGame::round_for(random, change).prompt;
    }
    ASSERT_EQ(all.size(), 10);
    for (quint32 seed = 1; seed <= 100; ++seed) {
        std::mt19937 random(seed);
        QSet<QString> used;
        for (const ArcadeRound& round : PotionAlchemistGame::rounds(random)) used << round.prompt;
        // Eight different prompts in eight rounds mean that no pair was drawn twice, and the next
        // line that none came from outside the table.
        EXPECT_EQ(used.size(), 8);
        EXPECT_TRUE(all.contains(used));
    }
}

TEST(ShooterGeneratorsTest, VectorRadarDrawsItsThreeKinds) {
    // Counts the vector, midpoint and length questions, in that order.
    int kinds[3] = {0, 0, 0};
    for (quint32 seed = 1; seed <= 100; ++seed) {
        std::mt19937 random(seed);
        for (const ArcadeRound& round : VectorRadarGame::rounds(random))
            ++kinds[round.prompt.contains("‖u‖") ? 2 : round.prompt.contains("منتصف") ? 1 : 0];
    }
    // 100 games of 8 rounds are 800 draws, so an even choice gives about 266 of each kind. The
    // margin of 60 is more than four standard deviations (about 13), wide enough for chance but
    // not for a missing or clearly favoured kind.
    for (int count : kinds) EXPECT_NEAR(count, 800 / 3, 60);
}

TEST(ShooterGeneratorsTest, TheSameSeedGivesTheSameGame) {
    // Two separate generators with equal seeds, since a shared one would already have moved on for
    // the second game.
    std::mt19937 first(42), second(42);
    const auto a = LaserHackerGame::rounds(first), b = LaserHackerGame::rounds(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].prompt, b[i].prompt);
        // Compared without sorting, so the shuffle of the options has to repeat as well.
        EXPECT_EQ(a[i].options, b[i].options);
    }
}

}  // namespace
