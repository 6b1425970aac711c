/*
 * Solves generated questions independently and compares the result with the option marked as
 * correct. A checker for each of six games picks the numbers out of the prompt, works out or
 * substitutes the answer and returns a letter for the kind of question. The first test runs these
 * checkers over many seeds and also compares how many of each kind a game deals. The later tests
 * fix the numbers to pin down exact options and wording, check the small text helpers and make
 * sure that the random draws reach the ends of their ranges.
 */
#include "ReadBack.h"
#include "RoundChecks.h"

#include "arcade/cipher_breaker/CipherBreakerGame.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "arcade/inequality_balance/InequalityBalanceGame.h"
#include "arcade/linear_maze/LinearMazeGame.h"
#include "arcade/space_engineer/SpaceEngineerGame.h"
#include "arcade/stat_detective/StatDetectiveGame.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>

// Each question is read back from what the pupil sees: the numbers of the prompt give the answer
// by the maths, which the correct option must carry.
namespace {

// As a set the options compare without regard to their shuffled order.
QSet<QString> options_of(const ArcadeRound& round) { return QSet<QString>(round.options.begin(), round.options.end()); }

// Gives the whole root of a perfect square and -1 for other values: 49 gives 7, while 50 also
// rounds to 7 but fails the test 7 * 7 == 50. Expects v of zero or more.
int isqrt(int v) {
    const int r = int(std::lround(std::sqrt(double(v))));
    return r * r == v ? r : -1;
}

// The kind of a question, one letter each, and the check of its correct option.
using Check = std::function<QChar(const ArcadeRound&)>;

// The exponent in the prompt counts as a number too, so "x^2 - 49" reads as 2 and 49, and the
// constant sits at index 1. The letters are D for a difference of squares, S for a square to
// factor, Q for a square to expand and P for a product.
QChar check_cipher(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt);
    EXPECT_EQ(r.options.size(), 4) << r.prompt.toStdString();
    if (r.prompt.startsWith("حلّل إلى جداء عاملين: x^2 - ")) {
        const int a = isqrt(n[1]);
        EXPECT_GE(a, 1);
        EXPECT_LE(a, 9);
        EXPECT_EQ(r.correct_text(), QStringLiteral("(x - %1)(x + %1)").arg(a));
        return 'D';
    }
    if (r.prompt.startsWith("حلّل: x^2 + ")) {
        // Half the middle coefficient is the root: x^2 + 6x + 9 gives 3, and 3 * 3 must equal the
        // last number, otherwise the prompt is not a perfect square.
        const int a = n[1] / 2;
        EXPECT_EQ(a * a, n[2]);
        EXPECT_GE(a, 2);
        EXPECT_LE(a, 7);
        EXPECT_EQ(r.correct_text(), QStringLiteral("(x + %1)^2").arg(a));
        return 'S';
    }
    // Has to come before the product check below, since "انشر: (x + 2)^2" also begins with the
    // prefix expected there. Here the number in the bracket comes first, at index 0.
    if (r.prompt.endsWith(")^2")) {
        const int a = n[0];
        EXPECT_EQ(r.correct_text(), QStringLiteral("x^2 + %1x + %2").arg(2 * a).arg(a * a));
        return 'Q';
    }
    EXPECT_TRUE(r.prompt.startsWith("انشر: (x + ")) << r.prompt.toStdString();
    const int a = n[0], b = n[1];
    EXPECT_TRUE(a >= 1 && a <= 6 && b >= 1 && b <= 6);
    // The sum goes to the middle term and the product to the end: 1 and 5 give x^2 + 6x + 5.
    EXPECT_EQ(r.correct_text(), QStringLiteral("x^2 + %1x + %2").arg(a + b).arg(a * b));
    return 'P';
}

// Both prompt and answer are read as numbers. value() yields 0 when a number is missing, so a
// badly formed answer fails an expectation instead of reading past the list.
QChar check_gem(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt), c = numbers(r.correct_text());
    if (r.prompt.startsWith("بسّط الجذر: √")) {
        EXPECT_EQ(c.size(), 2);
        EXPECT_EQ(c.value(0) * c.value(0) * c.value(1), n[0]);
        // None of these radicands has a square factor, which proves that the root is fully
        // simplified. For √48 the answer 2√12 would pass the product above, as 4 * 12 is 48, but
        // 12 is not in the list; 4√3 passes both.
        EXPECT_TRUE(QList<int>({2, 3, 5, 6, 7, 10, 11}).contains(c.value(1)));
        EXPECT_TRUE(c.value(0) >= 2 && c.value(0) <= 5);
        EXPECT_EQ(r.options.size(), 4);
        return 'R';
    }
    if (r.prompt.startsWith("احسب: √")) {
        // The product under the roots must be a perfect square, so the answer is a whole number:
        // √6 × √6 gives 6, and 6 * 6 is 36.
        EXPECT_EQ(c.value(0) * c.value(0), n[0] * n[1]);
        EXPECT_EQ(r.options.size(), 4);
        return 'P';
    }
    if (r.prompt.startsWith("بسّط: ")) {
        // The prompt "3^4 × 3^3" reads as 3, 4, 3, 3. Exponents may be added only when both bases
        // agree, which gives 3^7.
        EXPECT_EQ(n[0], n[2]);
        EXPECT_EQ(r.correct_text(), QStringLiteral("%1^%2").arg(n[0]).arg(n[1] + n[3]));
        EXPECT_EQ(r.options.size(), 4);
        return 'E';
    }
    EXPECT_TRUE(r.prompt.startsWith("اكتب بالكتابة العلمية: ")) << r.prompt.toStdString();
    static const QRegularExpression form(QStringLiteral("^(\\d)\\.(\\d) × 10\\^(\\d)$"));
    const auto m = form.match(r.correct_text());
    EXPECT_TRUE(m.hasMatch()) << r.correct_text().toStdString();
    EXPECT_GE(m.captured(1).toInt(), 2);
    // Joins the two digits and lowers the exponent by one to keep both sides whole: 2.5 × 10^3
    // becomes 25 * 10^2, which is 2500.
    EXPECT_EQ(double(m.captured(1).toInt() * 10 + m.captured(2).toInt()) * std::pow(10.0, m.captured(3).toInt() - 1),
              double(n[0]));
    EXPECT_EQ(r.options.size(), 4);
    return 'S';
}

// A sign other than the first three counts as ≥. The patterns in check_inequality() admit just
// these four, so nothing else arrives here.
bool holds(int left, const QString& rel, int right) {
    if (rel == "<") return left < right;
    if (rel == ">") return left > right;
    if (rel == "≤") return left <= right;
    return left >= right;
}

// The solution must hold for exactly the x that satisfy the inequality.
QChar check_inequality(const ArcadeRound& r) {
    // Captures the coefficient of x, the sign and size of the constant, the relation and the right
    // side. The constant is optional because a zero is not written.
    static const QRegularExpression prompt(
        QStringLiteral("^حلّ المتراجحة: (-?\\d*)x(?: ([+-]) (\\d+))? ([<>≤≥]) (-?\\d+)$"));
    static const QRegularExpression answer(QStringLiteral("^x ([<>≤≥]) (-?\\d+)$"));
    const auto p = prompt.match(r.prompt), s = answer.match(r.correct_text());
    EXPECT_TRUE(p.hasMatch()) << r.prompt.toStdString();
    EXPECT_TRUE(s.hasMatch()) << r.correct_text().toStdString();
    const QString lead = p.captured(1);
    // A bare x stands for 1 and -x for -1. The checks below make sure that the digit 1 is not
    // written before x.
    const int a = lead.isEmpty() ? 1 : lead == "-" ? -1 : lead.toInt();
    const int b = p.captured(3).isEmpty() ? 0 : (p.captured(2) == "-" ? -1 : 1) * p.captured(3).toInt();
    EXPECT_NE(a, 0);
    EXPECT_NE(lead, "1");
    EXPECT_NE(lead, "-1");
    // Tries whole numbers instead of solving, so the checker does not repeat the generator's rule
    // about turning the sign. For -3x + 4 < -2 with the answer x > 2, x = 2 fails on both sides
    // and x = 3 holds on both, whereas x < 2 would disagree at 3.
    for (int x = -20; x <= 20; ++x)
        EXPECT_EQ(holds(a * x + b, p.captured(4), p.captured(5).toInt()), holds(x, s.captured(1), s.captured(2).toInt()))
            << r.prompt.toStdString() << " at x = " << x;
    EXPECT_EQ(r.options.size(), 4);
    EXPECT_EQ(r.hint, "عند القسمة على عدد سالب ينقلب اتجاه المتراجحة.");
    return 'I';
}

// Puts the offered pair into both equations, then shows that no other pair can solve them.
QChar check_system(const ArcadeRound& r) {
    const QStringList lines = r.prompt.split('\n');
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.value(0), "الباب مقفل برمزين (x, y). حلّ الجملة:");
    static const QRegularExpression eq(QStringLiteral("^(-?)(\\d*)x ([+-]) (\\d*)y = (-?\\d+)$"));
    static const QRegularExpression pair(QStringLiteral("^\\((-?\\d+) , (-?\\d+)\\)$"));
    const auto sol = pair.match(r.correct_text());
    EXPECT_TRUE(sol.hasMatch()) << r.correct_text().toStdString();
    const int x = sol.captured(1).toInt(), y = sol.captured(2).toInt();
    // Row i keeps the coefficients of x and y of equation i for the determinant after the loop.
    int coef[2][2] = {};
    for (int i = 0; i < 2; ++i) {
        // The first line is the story, so the equations start at index 1. value() gives an empty
        // string for a missing line, which then fails the match.
        const auto m = eq.match(lines.value(i + 1));
        EXPECT_TRUE(m.hasMatch()) << lines.value(i + 1).toStdString();
        EXPECT_NE(m.captured(2), "1");
        EXPECT_NE(m.captured(4), "1");
        const int a = (m.captured(1) == "-" ? -1 : 1) * (m.captured(2).isEmpty() ? 1 : m.captured(2).toInt());
        const int b = (m.captured(3) == "-" ? -1 : 1) * (m.captured(4).isEmpty() ? 1 : m.captured(4).toInt());
        // For example, (3 , 3) in x + 2y = 9 gives 3 + 6.
        EXPECT_EQ(a * x + b * y, m.captured(5).toInt()) << r.prompt.toStdString();
        coef[i][0] = a;
        coef[i][1] = b;
    }
    // A determinant other than zero means exactly one solution. x + 2y = 9 and 2x - y = 3 give 1 *
    // -1 - 2 * 2 = -5. With 0 the lines would be parallel or the same, and the pair would not be
    // the only answer or no answer would exist.
    EXPECT_NE(coef[0][0] * coef[1][1] - coef[1][0] * coef[0][1], 0) << r.prompt.toStdString();
    EXPECT_TRUE(x >= -5 && x <= 5 && y >= -5 && y <= 5);
    return 'L';
}

// Returns C for a question about a cross-section and V for one about a volume. The closing
// question line tells them apart, as a volume prompt does not end with it.
QChar check_space(const ArcadeRound& r) {
    if (r.prompt.endsWith("\nما شكل المقطع الناتج؟")) {
        QStringList shapes;
        for (const char* s : SpaceEngineerGame::SHAPES) shapes << QString::fromUtf8(s);
        EXPECT_EQ(options_of(r), QSet<QString>(shapes.begin(), shapes.end()));
        // The triangle is offered as an option but must never be the right one.
        EXPECT_NE(r.correct_text(), "مثلث");
        bool found = false;
        // Looks the situation up in the game's own table. The full stop is part of the comparison,
        // so a situation that merely begins like a longer one does not match it.
        for (const auto& cut : SpaceEngineerGame::CUTS)
            if (r.prompt.startsWith(QString::fromUtf8(cut.situation) + ".")) {
                found = true;
                EXPECT_EQ(r.correct_text(), QString::fromUtf8(cut.shape));
            }
        EXPECT_TRUE(found) << r.prompt.toStdString();
        return 'C';
    }
    const QList<int> n = numbers(r.prompt);
    // Three is the lower limit because equal distractors are dropped. The cuboid keeps to this
    // limit, while the other solids must offer four.
    EXPECT_GE(r.options.size(), 3);
    if (r.prompt.contains("مكعّب")) {
        EXPECT_EQ(r.correct_text(), QString::number(n[0] * n[0] * n[0]));
        EXPECT_EQ(r.options.size(), 4);  // 3 brings its fourth distractor
    } else if (r.prompt.contains("متوازي")) {
        EXPECT_EQ(r.correct_text(), QString::number(n[0] * n[1] * n[2]));
    } else if (r.prompt.contains("أسطوانة")) {
        EXPECT_EQ(r.correct_text(), QStringLiteral("%1π").arg(n[0] * n[0] * n[1]));
        EXPECT_EQ(r.options.size(), 4);
    } else {
        EXPECT_TRUE(r.prompt.contains("هرم")) << r.prompt.toStdString();
        // A height divisible by 3 keeps the volume whole and the division below exact: side 2 and
        // height 3 give 2 * 2 * 3 / 3 = 4.
        EXPECT_EQ(n[1] % 3, 0);
        EXPECT_EQ(r.correct_text(), QString::number(n[0] * n[0] * n[1] / 3));
        EXPECT_EQ(r.options.size(), 4);
    }
    return 'V';
}

QChar check_stats(const ArcadeRound& r) {
    const QStringList lines = r.prompt.split('\n');
    EXPECT_EQ(lines.size(), 3);
    QList<int> values = numbers(lines.value(1));
    // Writes the values out again and compares the text with the prompt, which proves that
    // numbers() missed nothing and that the series is separated by commas alone.
    EXPECT_EQ(lines.value(1), [&] {
        QStringList s;
        for (int v : values) s << QString::number(v);
        return s.join(", ");
    }());
    int total = 0;
    for (int v : values) total += v;
    if (lines.value(2) == "احسب الوسط الحسابي") {
        EXPECT_TRUE(values.size() == 4 || values.size() == 5);
        // The sum must divide evenly, so that the mean is a whole number: 2, 4, 6, 8 add up to 20
        // and give 5.
        EXPECT_EQ(total % values.size(), 0);
        EXPECT_EQ(r.correct_text(), QString::number(total / values.size()));
        EXPECT_EQ(r.options.size(), 4);
        // The undivided sum is barred from the options.
        EXPECT_FALSE(r.options.contains(QString::number(total)));
        return 'M';
    }
    EXPECT_EQ(values.size(), 5);
    // Sorting puts the median of five values at index 2: 5, 9, 5, 3, 5 becomes 3, 5, 5, 5, 9. It
    // comes after the text comparison, which needs the order of the prompt.
    std::sort(values.begin(), values.end());
    if (lines.value(2) == "أوجد الوسيط") {
        EXPECT_EQ(r.correct_text(), QString::number(values[2]));
        return 'D';
    }
    EXPECT_EQ(lines.value(2), "ما المنوال؟");
    const int mode = r.correct_text().toInt();
    // Three equal values among five, with three different values in all, leave the other two
    // appearing once each, so the mode is unique.
    EXPECT_EQ(values.count(mode), 3);
    EXPECT_EQ(QSet<int>(values.begin(), values.end()).size(), 3);
    EXPECT_EQ(r.options.size(), 4);
    return 'O';
}

// Ties a game's generator to its checker. The letters in kinds must be sorted, because the order
// collected in the test is sorted before the two are compared.
struct GameCase {
    const char* name;
    std::function<std::vector<ArcadeRound>(std::mt19937&)> rounds;
    Check check;
    QString kinds;  // how many of each kind, as a sorted string of kind letters
};

// Every game runs with 300 seeds, and the trace names the game and seed so that a failing set can
// be drawn again.
TEST(QuizArcadeGeneratorsTest, EveryQuestionAsksWhatItsCorrectOptionAnswers) {
    const GameCase games[] = {
        {"cipher_breaker", CipherBreakerGame::rounds, check_cipher, "DDPPQQSS"},
        {"gem_mine", GemMineGame::rounds, check_gem, "EEPPRRSS"},
        {"inequality_balance", InequalityBalanceGame::rounds, check_inequality, "IIIIIIII"},
        {"linear_maze", LinearMazeGame::rounds, check_system, "LLLLLLLL"},
        {"space_engineer", SpaceEngineerGame::rounds, check_space, "CCCCVVVV"},
        {"stat_detective", StatDetectiveGame::rounds, check_stats, "DDDMMMOO"},
    };
    for (const GameCase& game : games) {
        QSet<QString> orders;
        for (quint32 seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(QStringLiteral("%1 seed %2").arg(game.name).arg(seed).toStdString());
            std::mt19937 random(seed);
            const std::vector<ArcadeRound> rounds = game.rounds(random);
            ASSERT_EQ(rounds.size(), 8u);
            QString order;
            for (const ArcadeRound& r : rounds) {
                expect_sound_round(r);
                order += game.check(r);
            }
            // Stored before the sort, which would make all orders equal. A game with a single kind
            // can give only one order, so both sides of the last check are false for it; a mixed
            // game must show more than 20.
            orders << order;
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, game.kinds);
        }
        // The kinds come in a random order where there are several.
        EXPECT_EQ(orders.size() > 20, game.kinds.count(game.kinds[0]) < 8) << game.name;
    }
}

// Pins the wrong options for chosen numbers, above all where a typical mistake happens to give the
// right answer or the same text twice. Expanding (x + 2)(x + 2) is such a case: sum and product
// are both 4, so exchanging them changes nothing and another option takes that place.
TEST(QuizArcadeGeneratorsTest, QuestionsFromGivenNumbersOfferTheirOptionsWithRepeatsLeftOut) {
    using Solid = SpaceEngineerGame::Solid;
    // A row holds a name, the call, the correct option, the wrong ones and, in most rows, the
    // prompt. Repeats can leave fewer than three wrong options: at (0, 0), swapping the pair or
    // changing a sign gives (0, 0) again, and just (1 , -1) remains. For the pyramid the last
    // argument is a third of the height, so 1 appears in the prompt as 3.
    const GivenRound rows[] = {
        {"factor x^2 - 1", [](std::mt19937& r) { return CipherBreakerGame::factor_diff(r, 1); }, "(x - 1)(x + 1)",
         {"(x - 1)(x - 1)", "(x + 1)^2", "(x - 1)^2"}, "حلّل إلى جداء عاملين: x^2 - 1"},
        {"factor x^2 + 6x + 9", [](std::mt19937& r) { return CipherBreakerGame::factor_square(r, 3); }, "(x + 3)^2",
         {"(x - 3)^2", "(x + 3)(x - 3)", "(x + 4)^2"}, "حلّل: x^2 + 6x + 9"},
        {"expand (x + 2)(x + 2)", [](std::mt19937& r) { return CipherBreakerGame::expand_product(r, 2, 2); },
         "x^2 + 4x + 4", {"x^2 + 4x + 5", "x^2 - 4x + 4", "x^2 + 5x + 4"}},
        {"expand (x + 1)(x + 5)", [](std::mt19937& r) { return CipherBreakerGame::expand_product(r, 1, 5); },
         "x^2 + 6x + 5", {"x^2 + 5x + 6", "x^2 + 6x + 6", "x^2 - 6x + 5"}, "انشر: (x + 1)(x + 5)"},
        {"expand (x + 2)^2", [](std::mt19937& r) { return CipherBreakerGame::expand_square(r, 2); }, "x^2 + 4x + 4",
         {"x^2 + 2x + 4", "x^2 - 4x + 4", "x^2 + 4x + 5"}, "انشر: (x + 2)^2"},
        {"root 48", [](std::mt19937& r) { return GemMineGame::root_simplify(r, 3, 4); }, "4√3",
         {"√48", "16√3", "4√6"}, "بسّط الجذر: √48"},
        {"root product 6 6", [](std::mt19937& r) { return GemMineGame::root_product(r, 6, 6, 6); }, "6",
         {"7", "5", "√36"}, "احسب: √6 × √6"},
        {"powers 3 4 3", [](std::mt19937& r) { return GemMineGame::exp_rule(r, 3, 4, 3); }, "3^7",
         {"3^12", "9^7", "3^8"}, "بسّط: 3^4 × 3^3"},
        {"powers 2 2 2", [](std::mt19937& r) { return GemMineGame::exp_rule(r, 2, 2, 2); }, "2^4",
         {"4^4", "2^5", "2^0"}},
        {"powers 5 2 3", [](std::mt19937& r) { return GemMineGame::exp_rule(r, 5, 2, 3); }, "5^5",
         {"5^6", "25^5", "5^1"}},
        {"scientific 2 5 3", [](std::mt19937& r) { return GemMineGame::sci(r, 2, 5, 3); }, "2.5 × 10^3",
         {"2.5 × 10^4", "2.5 × 10^2", "25 × 10^2"}, "اكتب بالكتابة العلمية: 2500"},
        {"scientific 4 7 5", [](std::mt19937& r) { return GemMineGame::sci(r, 4, 7, 5); }, "4.7 × 10^5",
         {"4.7 × 10^6", "4.7 × 10^4", "47 × 10^4"}, "اكتب بالكتابة العلمية: 470000"},
        {"inequality -3 2 4 <", [](std::mt19937& r) { return InequalityBalanceGame::round_for(r, -3, 2, 4, "<"); },
         "x > 2", {"x < 2", "x > 3", "x > 1"}, "حلّ المتراجحة: -3x + 4 < -2"},
        {"inequality 1 -6 0 ≥", [](std::mt19937& r) { return InequalityBalanceGame::round_for(r, 1, -6, 0, "≥"); },
         "x ≥ -6", {"x ≤ -6", "x ≥ -5", "x ≥ -7"}, "حلّ المتراجحة: x ≥ -6"},
        {"system 3 3", [](std::mt19937& r) { return LinearMazeGame::round_for(r, 3, 3, 1, 2, 2, -1); }, "(3 , 3)",
         {"(4 , 2)", "(-3 , 3)", "(3 , -3)"}, "الباب مقفل برمزين (x, y). حلّ الجملة:\nx + 2y = 9\n2x - y = 3"},
        {"system 0 1", [](std::mt19937& r) { return LinearMazeGame::round_for(r, 0, 1, -1, 3, 2, -2); }, "(0 , 1)",
         {"(1 , 0)", "(0 , -1)"}, "الباب مقفل برمزين (x, y). حلّ الجملة:\n-x + 3y = 3\n2x - 2y = -2"},
        {"system -1 0", [](std::mt19937& r) { return LinearMazeGame::round_for(r, -1, 0, 1, 1, 1, -1); }, "(-1 , 0)",
         {"(0 , -1)", "(1 , 0)"}},
        {"system 0 0", [](std::mt19937& r) { return LinearMazeGame::round_for(r, 0, 0, 3, -1, -2, 2); }, "(0 , 0)",
         {"(1 , -1)"}, "الباب مقفل برمزين (x, y). حلّ الجملة:\n3x - y = 0\n-2x + 2y = 0"},
        {"cube 3", [](std::mt19937& r) { return SpaceEngineerGame::volume_round(r, Solid::Cube, 3); }, "27",
         {"9", "30", "54"}, "احسب حجم مكعّب طول حرفه 3"},
        {"cuboid 2 3 4", [](std::mt19937& r) { return SpaceEngineerGame::volume_round(r, Solid::Cuboid, 2, 3, 4); },
         "24", {"9", "26", "52"}, "احسب حجم متوازي مستطيلات أبعاده 2×3×4"},
        {"cylinder 2 2", [](std::mt19937& r) { return SpaceEngineerGame::volume_round(r, Solid::Cylinder, 2, 2); },
         "8π", {"4π", "32π", "10π"}, "احسب حجم أسطوانة نصف قطرها 2 وارتفاعها 2 (بدلالة π)"},
        {"pyramid 2 3", [](std::mt19937& r) { return SpaceEngineerGame::volume_round(r, Solid::Pyramid, 2, 1); }, "4",
         {"12", "6", "8"}, "احسب حجم هرم قاعدته مربّع طول ضلعه 2 وارتفاعه 3"},
        {"section of a sphere", [](std::mt19937& r) { return SpaceEngineerGame::cut_round(r, 5); }, "دائرة",
         {"مربّع", "مستطيل", "مثلث"}, "قطع كرة بأي مستوٍ.\nما شكل المقطع الناتج؟"},
        {"mean", [](std::mt19937& r) { return StatDetectiveGame::mean_round(r, {2, 4, 6, 8}); }, "5", {"6", "4", "7"},
         "أطوال المشتبه بهم (cm):\n2, 4, 6, 8\nاحسب الوسط الحسابي"},
        {"median 5 9 5 3 5", [](std::mt19937& r) { return StatDetectiveGame::median_round(r, {5, 9, 5, 3, 5}); }, "5",
         {"6", "9"}, "بصمات رقمية:\n5, 9, 5, 3, 5\nأوجد الوسيط"},
        {"mode beside its neighbour", [](std::mt19937& r) { return StatDetectiveGame::mode_round(r, {7, 8, 7, 2, 7}, 7, 8); },
         "7", {"8", "6", "9"}, "أدلّة في مسرح الجريمة:\n7, 8, 7, 2, 7\nما المنوال؟"},
    };
    expect_given_rounds(rows);
}

// A coefficient of 1 is left out, a minus inside the expression becomes a spaced sign, and a zero
// constant disappears, so 3 and 0 give "3x". The right side of an equation is written even when it
// is 0.
TEST(QuizArcadeGeneratorsTest, TheTermsAreWrittenAsAPupilWritesThem) {
    const struct {
        int a, b;
        const char* side;
    } affine[] = {{1, 0, "x"}, {-1, 3, "-x + 3"}, {-2, -5, "-2x - 5"}, {3, 0, "3x"}, {5, 6, "5x + 6"}};
    for (const auto& c : affine) EXPECT_EQ(InequalityBalanceGame::_affine(c.a, c.b), c.side);
    const struct {
        int a, b, c;
        const char* eq;
    } eqs[] = {{-1, 2, 7, "-x + 2y = 7"}, {3, -1, -4, "3x - y = -4"}, {1, 1, 0, "x + y = 0"}, {-2, -3, -5, "-2x - 3y = -5"}};
    for (const auto& c : eqs) EXPECT_EQ(LinearMazeGame::_eq(c.a, c.b, c.c), c.eq);
    const struct {
        const char* rel;
        const char* flipped;
    } flips[] = {{"<", ">"}, {">", "<"}, {"≤", "≥"}, {"≥", "≤"}};
    for (const auto& c : flips) EXPECT_EQ(InequalityBalanceGame::FLIP(c.rel), c.flipped);
    EXPECT_EQ(StatDetectiveGame::_series_str({12, 3, 20}), "12, 3, 20");
}

// Guards against a draw that stops short of its range or gets stuck on a few values, which a check
// of single questions cannot notice.
TEST(QuizArcadeGeneratorsTest, TheDrawsCoverTheirRanges) {
    QSet<int> cube_edges, mean_counts, modes;
    QSet<QString> relations, shapes;
    int negatives = 0;
    for (quint32 seed = 1; seed <= 400; ++seed) {
        // One generator serves the draws of a pass in turn, so adding or moving a draw changes the
        // numbers that the later ones receive.
        std::mt19937 random(seed);
        const ArcadeRound ineq = InequalityBalanceGame::_inequality(random);
        // The relation is the last word but one: "-3x + 4 < -2" yields "<".
        relations << ineq.prompt.section(' ', -2, -2);
        // A minus straight after the colon belongs to the coefficient of x, so a negative constant
        // or right side is not counted. These are the cases where solving turns the sign.
        negatives += ineq.prompt.contains(": -");
        const ArcadeRound cut = SpaceEngineerGame::_cut_round(random);
        shapes << cut.correct_text();
        const ArcadeRound mean = StatDetectiveGame::_mean_round(random);
        // Counts only the line with the values, as the story above it could contribute numbers of
        // its own.
        mean_counts << int(numbers(mean.prompt.section('\n', 1, 1)).size());
        modes << StatDetectiveGame::_mode_round(random).correct_text().toInt();
        const ArcadeRound volume = SpaceEngineerGame::_volume_round(random);
        if (volume.prompt.contains("مكعّب")) cube_edges << numbers(volume.prompt).value(0);
    }
    EXPECT_EQ(relations, QSet<QString>({"<", ">", "≤", "≥"}));
    EXPECT_GT(negatives, 100);
    // The triangle is missing on purpose, in line with check_space(), where it is never the
    // correct shape.
    EXPECT_EQ(shapes, QSet<QString>({"مربّع", "مستطيل", "دائرة"}));
    EXPECT_EQ(mean_counts, QSet<int>({4, 5}));
    EXPECT_EQ(cube_edges, QSet<int>({2, 3, 4, 5, 6}));
    // A set has no order, so the ends are searched for. Both 3 and 15 must really turn up, which
    // catches a range that is one short as well as one that is too wide.
    EXPECT_EQ(*std::min_element(modes.begin(), modes.end()), 3);
    EXPECT_EQ(*std::max_element(modes.begin(), modes.end()), 15);
}

}  // namespace
