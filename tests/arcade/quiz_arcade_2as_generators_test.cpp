/*
 * Checks the question generators of six quiz games by solving their questions again. A check
 * function per game reads the numbers out of the prompt, recomputes the answer, compares it with
 * the correct option and returns a letter for the kind of question. The first test runs 300 seeds
 * per game and compares the string of letters with the expected order. The second gives the
 * generators fixed numbers and states the wrong options that must remain, and the last looks at
 * the range of the random draws.
 */
#include "ReadBack.h"
#include "RoundChecks.h"

#include "arcade/analytic_radar/AnalyticRadarGame.h"
#include "arcade/derivatives_gate/DerivativesGateGame.h"
#include "arcade/function_forge/FunctionForgeGame.h"
#include "arcade/quad_forge/QuadForgeGame.h"
#include "arcade/sequence_racing/SequenceRacingGame.h"
#include "arcade/stat_lab/StatLabGame.h"

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <functional>

// Each question of the 2AS quizzes is read back from its prompt: the numbers the pupil sees give
// the answer by the maths, which the correct option must carry.
namespace {

QString num(int v) { return QString::number(v); }
// Builds the text exactly as the options write it, Arabic semicolon and spaces included, because
// answers are compared as strings.
QString point(int x, int y) { return QStringLiteral("(%1 ؛ %2)").arg(x).arg(y); }
QString pair(int x, int y) { return QStringLiteral("%1 و %2").arg(x).arg(y); }
// Both limits are included and equal neighbours are allowed. The test on i keeps the first element
// from being compared with one before it.
bool ascending_in(const QList<int>& v, int lo, int hi) {
    for (int i = 0; i < v.size(); ++i)
        if (v[i] < lo || v[i] > hi || (i && v[i - 1] > v[i])) return false;
    return true;
}

using Check = std::function<QChar(const ArcadeRound&)>;

// For the questions on two points the numbers come in the order xA, yA, xB, yB. A(0 ؛ 0) and B(2 ؛
// -4) give a run of 2 and a rise of -4.
QChar check_radar(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt);
    const QString c = r.correct_text();
    if (r.prompt.contains("المسافة AB")) {
        const int p = n[2] - n[0], q = n[3] - n[1];
        // Squares are compared, so no root is taken and only a whole distance can pass: 5 · 5 = 3
        // · 3 + 4 · 4.
        EXPECT_EQ(c.toInt() * c.toInt(), p * p + q * q);
        EXPECT_TRUE(p > 0 && q > 0 && n[0] >= -4 && n[0] <= 2);
        return 'D';
    }
    if (r.prompt.startsWith("منتصف")) {
        EXPECT_EQ(c, point((n[0] + n[2]) / 2, (n[1] + n[3]) / 2));
        // An even difference makes the sum of the two x values even too, so the middle is a whole
        // number.
        EXPECT_TRUE((n[2] - n[0]) % 2 == 0 && n[2] > n[0] && n[3] > n[1]);
        return 'M';
    }
    if (r.prompt.startsWith("ميل المستقيم")) {
        const int run = n[2] - n[0], rise = n[3] - n[1];
        EXPECT_TRUE(run >= 1 && run <= 4 && rise != 0);
        // Multiplied out instead of divided, so a slope that is not a whole number fails rather
        // than being cut off.
        EXPECT_EQ(c.toInt() * run, rise);
        // One wrong option is run times rise, such as 2 · (-4) = -8. With a run of 1 it equals the
        // slope itself and is left out, which leaves three options.
        EXPECT_EQ(r.options.size(), run == 1 ? 3 : 4);
        return 'S';
    }
    if (r.prompt.startsWith("المستقيم ميله")) {
        // The option gives the slope and then the intercept. For slope 2 through (1 ؛ -1) the
        // intercept is -3, since 2 · 1 − 3 = -1, and the text keeps both signs: y = 2x + -3.
        const QList<int> ab = numbers(c);
        EXPECT_EQ(c, QStringLiteral("y = %1x + %2").arg(n[0]).arg(ab.value(1)));
        EXPECT_EQ(n[2], n[0] * n[1] + ab.value(1));
        return 'L';
    }
    if (r.prompt.contains("الموازي")) {
        EXPECT_EQ(c, num(n[0]));
        return 'P';
    }
    if (r.prompt.contains("العمودي")) {
        EXPECT_EQ(c, QStringLiteral("−1/%1").arg(n[0]));
        return 'P';
    }
    // Whatever matched no branch above must be the vector question; an unknown prompt fails here
    // and is printed.
    EXPECT_TRUE(r.prompt.startsWith("إحداثيا الشعاع")) << r.prompt.toStdString();
    EXPECT_EQ(c, point(n[2] - n[0], n[3] - n[1]));
    EXPECT_NE(c, point(0, 0));
    return 'V';
}

// The letters are lower case here and belong to this game alone. The fixed prompts for 1/x and √x
// are compared whole, as there is no drawn number to read.
QChar check_derivative(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt);
    const QString c = r.correct_text();
    if (r.prompt.startsWith("مشتقة x^")) {
        // The exponent comes down as the factor and drops by one, and a power of 1 is still
        // written: x^2 gives 2x^1.
        EXPECT_EQ(c, QStringLiteral("%1x^%2").arg(n[0]).arg(n[0] - 1));
        return 'p';
    }
    if (r.prompt.startsWith("مشتقة الدالة")) {
        EXPECT_EQ(c, num(n[0]));
        return 'a';
    }
    if (r.prompt == "مشتقة f(x) = 1/x هي:") {
        EXPECT_EQ(c, "−1/x²");
        return 'i';
    }
    if (r.prompt == "مشتقة f(x) = √x هي:") {
        EXPECT_EQ(c, "1/(2√x)");
        return 'r';
    }
    if (r.prompt.startsWith("مشتقة f(x) = x² + ")) {
        EXPECT_EQ(c, QStringLiteral("2x + %1").arg(n[0]));
        return 's';
    }
    if (r.prompt.startsWith("إذا كانت f(x)")) {
        // The derivative of ax² + bx + c is 2ax + b, taken at the third number of the prompt.
        EXPECT_EQ(c, num(2 * n[0] * n[2] + n[1]));
        return 'n';
    }
    if (r.prompt.startsWith("ميل مماس")) {
        EXPECT_EQ(c, num(2 * n[0] * n[1]));
        return 't';
    }
    // The two remaining prompts differ in the sign given for the derivative: positive means
    // increasing, and anything else must be answered with decreasing.
    EXPECT_EQ(c, r.prompt.contains("> 0") ? "متزايدة على I" : "متناقصة على I") << r.prompt.toStdString();
    return 'v';
}

QChar check_function(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt);
    const QString c = r.correct_text();
    // These prompts carry no drawn numbers, so the full text is the key and the answer is looked
    // up.
    static const QMap<QString, QString> parity{{"الدالة f(x) = x² هي:", "زوجية"},
                                               {"الدالة f(x) = x³ + x هي:", "فردية"},
                                               {"الدالة f(x) = x² + x هي:", "لا زوجية ولا فردية"},
                                               {"إذا كانت f زوجية فإنّ منحناها يقبل محور التناظر:", "محور التراتيب (y)"}};
    if (parity.contains(r.prompt)) {
        EXPECT_EQ(c, parity.value(r.prompt));
        return 'P';
    }
    if (r.prompt.endsWith("على ℝ:")) {
        // The sign of the leading coefficient is read from the text; the long minus right after
        // the equals sign marks a decreasing function.
        EXPECT_EQ(c, r.prompt.contains("= −") ? "متناقصة تماماً" : "متزايدة تماماً");
        return 'V';
    }
    if (r.prompt.contains("(f∘g)")) {
        // With f(x) = ax + b and g(x) = cx the value is a · c · x + b; 2, 3, 1 and 2 give 2 · 1 ·
        // 2 + 3 = 7.
        EXPECT_EQ(c, num(n[0] * n[2] * n[3] + n[1]));
        // At c = 1 g changes nothing, so f∘g and g∘f agree and just one wrong option is left
        // beside the answer.
        if (n[2] == 1) EXPECT_EQ(r.options.size(), 2);
        return 'C';
    }
    if (r.prompt.startsWith("لتكن")) {
        EXPECT_EQ(c, num(n[0] * n[2] + n[1]));
        return 'I';
    }
    EXPECT_TRUE(r.prompt.startsWith("سوابق العدد")) << r.prompt.toStdString();
    const QList<int> x = numbers(c);
    EXPECT_EQ(x.value(0) * x.value(0), n[0]);
    // Either root may come first, as in "-2 و 2", but the second must be its opposite. Zero is
    // ruled out below because it has a single preimage.
    EXPECT_EQ(c, pair(x.value(0), -x.value(0)));
    EXPECT_NE(n[0], 0);
    return 'R';
}

QChar check_quad(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt), c = numbers(r.correct_text());
    if (r.prompt.startsWith("احسب المميّز")) {
        EXPECT_EQ(c.value(0), n[1] * n[1] - 4 * n[0] * n[2]);
        return 'D';
    }
    if (r.prompt.startsWith("إذا كان Δ")) {
        // Only the hint is compared here; the possible answers are collected by the last test.
        EXPECT_EQ(r.hint, "إشارة Δ تحدّد عدد الحلول");
        return 'N';
    }
    if (r.prompt.startsWith("حلول المعادلة")) {
        // In x² − 5x + 6 the numbers read are 5 and 6: the raised 2 and the long minus are not
        // part of them. So the first is the sum of the roots and the second their product.
        EXPECT_EQ(c.value(0) + c.value(1), n[0]);
        EXPECT_EQ(c.value(0) * c.value(1), n[1]);
        EXPECT_LT(c.value(0), c.value(1));
        // One wrong option moves both roots a step towards each other: 1 and 4 become 2 and 3. For
        // neighbours such as 2 and 3 that gives the same pair again, so it is left out.
        EXPECT_EQ(r.options.size(), c.value(1) - c.value(0) > 1 ? 4 : 3);
        return 'R';
    }
    if (r.prompt.startsWith("مجموع جذري") || r.prompt.startsWith("جداء جذري")) {
        const int of = r.prompt.startsWith("مجموع") ? n[1] : n[2];
        // The sum of the roots is the middle number over a and the product the last one over a,
        // multiplied out here: in 2x² − 6x + 4 the sum is 3 and 3 · 2 = 6.
        EXPECT_EQ(c.value(0) * n[0], of);
        return 'S';
    }
    EXPECT_TRUE(r.prompt.startsWith("حلّل إلى جداء")) << r.prompt.toStdString();
    EXPECT_EQ(r.correct_text(), QStringLiteral("(x − %1)(x − %2)").arg(c.value(0)).arg(c.value(1)));
    EXPECT_EQ(c.value(0) + c.value(1), n[0]);
    EXPECT_EQ(c.value(0) * c.value(1), n[1]);
    return 'F';
}

QChar check_sequence(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt);
    const int c = r.correct_text().toInt();
    if (r.prompt.contains("⟵")) {
        EXPECT_EQ(r.correct_text(), "متزايدة");
        return 'D';
    }
    if (r.prompt.startsWith("متتالية حسابية:")) {
        // The first term has index 0, so the term asked for is n[2] whole steps away from it.
        EXPECT_EQ(c, n[0] + n[2] * n[1]);
        return 'A';
    }
    if (r.prompt.startsWith("متتالية هندسية:")) {
        // pow works in floating point and may land just under a whole number, which a plain
        // conversion to int would cut to one less; lround prevents that.
        EXPECT_EQ(c, n[0] * int(std::lround(std::pow(n[1], n[2]))));
        return 'G';
    }
    if (r.prompt.startsWith("أكمل")) {
        EXPECT_EQ(n[1] - n[0], n[2] - n[1]);
        // The next term is the last one plus the common step, n[2] + (n[2] − n[1]).
        EXPECT_EQ(c, 2 * n[2] - n[1]);
        return 'N';
    }
    if (r.prompt.startsWith("مجموع أول")) {
        int sum = 0;
        // Added term by term, so the check does not lean on the same closed formula a generator
        // might use.
        for (int i = 0; i < n[0]; ++i) sum += n[1] + i * n[2];
        EXPECT_EQ(c, sum);
        return 'S';
    }
    EXPECT_TRUE(r.prompt.startsWith("إذا كان u(n)")) << r.prompt.toStdString();
    EXPECT_EQ(c, n[0] * n[2] + n[1]);
    return 'U';
}

QChar check_stats(const ArcadeRound& r) {
    const QList<int> n = numbers(r.prompt);
    const QString c = r.correct_text();
    if (r.prompt.startsWith("المتوسط الحسابي")) {
        EXPECT_TRUE(ascending_in(n, 1, 15));
        // The sum must divide by 3, or the mean would not be a whole number.
        EXPECT_EQ((n[0] + n[1] + n[2]) % 3, 0);
        EXPECT_EQ(c, num((n[0] + n[1] + n[2]) / 3));
        return 'M';
    }
    if (r.prompt.startsWith("وسيط")) {
        EXPECT_TRUE(ascending_in(n, 1, 15));
        // The middle one of five values in ascending order, so no sorting is needed.
        EXPECT_EQ(c, num(n[2]));
        return 'E';
    }
    if (r.prompt.startsWith("مدى")) {
        EXPECT_TRUE(ascending_in(n, 1, 15));
        EXPECT_EQ(c, num(n[3] - n[0]));
        return 'R';
    }
    if (r.prompt.startsWith("تباين")) {
        EXPECT_EQ(n[5], n[0] + 4);
        // Shifting a whole series does not change its variance, so one answer can serve many
        // draws: 1, 3, 5, 7, 9 has mean 5 and variance (16 + 4 + 0 + 4 + 16) / 5 = 8. The standard
        // deviation below, 2√2, is the root of that 8.
        EXPECT_EQ(c, "8");
        return 'V';
    }
    if (r.prompt.startsWith("الانحراف المعياري")) {
        EXPECT_EQ(c, "2√2");
        return 'S';
    }
    if (r.prompt.startsWith("الربيع")) {
        // The first number read is the 1 or 3 of the quartile's name, so the series starts after
        // it. Of seven ordered values Q1 is the second and Q3 the sixth: 1, 2, 3, 5, 8, 13, 15
        // gives 2 and 13.
        const QList<int> v = n.mid(1);
        EXPECT_EQ(v.size(), 7);
        EXPECT_TRUE(ascending_in(v, 1, 15));
        EXPECT_EQ(c, num(n[0] == 1 ? v[1] : v[5]));
        return 'Q';
    }
    EXPECT_TRUE(r.prompt.startsWith("من بين")) << r.prompt.toStdString();
    EXPECT_TRUE(n[0] == 20 || n[0] == 40);
    // The part is a quarter of the whole in both cases, 5 of 20 or 10 of 40, hence the fixed 25%.
    EXPECT_EQ(n[1] * 4, n[0]);
    EXPECT_EQ(c, "25%");
    return 'F';
}

struct GameCase {
    const char* name;
    std::function<std::vector<ArcadeRound>(std::mt19937&)> rounds;
    Check check;
    QString kinds;  // the kind letters of the eight questions, in order
};

TEST(QuizArcade2ASGeneratorsTest, EveryQuestionComesInItsPlaceAndAsksWhatItsCorrectOptionAnswers) {
    // A game with fewer than eight kinds starts over when they run out: function_forge asks PVCIR
    // and then PVC again. derivatives_gate has eight kinds and repeats none.
    const GameCase games[] = {
        {"analytic_radar", AnalyticRadarGame::rounds, check_radar, "DMSLPVDM"},
        {"derivatives_gate", DerivativesGateGame::rounds, check_derivative, "pairsntv"},
        {"function_forge", FunctionForgeGame::rounds, check_function, "PVCIRPVC"},
        {"quad_forge", QuadForgeGame::rounds, check_quad, "DNRSFDNR"},
        {"sequence_racing", SequenceRacingGame::rounds, check_sequence, "AGNSDUAG"},
        {"stat_lab", StatLabGame::rounds, check_stats, "MERVSQFM"},
    };
    for (const GameCase& game : games) {
        QSet<QString> prompts;
        for (quint32 seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(QStringLiteral("%1 seed %2").arg(game.name).arg(seed).toStdString());
            std::mt19937 random(seed);
            const std::vector<ArcadeRound> rounds = game.rounds(random);
            // Stops the test here, since the letters could not line up with any other number of
            // questions.
            ASSERT_EQ(rounds.size(), 8u);
            QString order;
            for (const ArcadeRound& r : rounds) {
                expect_sound_round(r);
                order += game.check(r);
                prompts << r.prompt;
            }
            EXPECT_EQ(order, game.kinds);
        }
        // Counted per game over 300 · 8 = 2400 questions; a generator that ignored its random
        // source would stay far below this.
        EXPECT_GT(prompts.size(), 40) << game.name;  // the numbers are drawn afresh
    }
}

TEST(QuizArcade2ASGeneratorsTest, QuestionsFromGivenNumbersLeaveOutTheirRepeats) {
    // Each row holds a name, the draw, the right answer, the wrong options that remain and, in
    // some rows, the full prompt. A wrong option is dropped when it repeats another or says the
    // same as the answer. For the line with b = 3 the option y = 2x − 3 is offered, but with b =
    // -3 it would be the right line and is absent. The median of 3, 7, 7, 7, 11 has no wrong
    // option left at all.
    const GivenRound rows[] = {
        {"slope run 2 rise -4", [](std::mt19937& r) { return AnalyticRadarGame::slope_round(r, 0, 0, 2, -4); }, "-2",
         {"-1", "-3", "-8"}, "ميل المستقيم (AB) حيث A(0 ؛ 0) و B(2 ؛ -4):"},
        {"slope run 1", [](std::mt19937& r) { return AnalyticRadarGame::slope_round(r, 1, 1, 1, 3); }, "3", {"4", "2"}},
        {"line b = -3", [](std::mt19937& r) { return AnalyticRadarGame::line_round(r, 2, 1, -3); }, "y = 2x + -3",
         {"y = 2x + -1", "y = -3x + 2"}, "المستقيم ميله 2 ويمرّ بالنقطة (1 ؛ -1). معادلته:"},
        {"line b = 3", [](std::mt19937& r) { return AnalyticRadarGame::line_round(r, 2, 1, 3); }, "y = 2x + 3",
         {"y = 2x + 5", "y = 3x + 2", "y = 2x − 3"}},
        {"line through the intercept", [](std::mt19937& r) { return AnalyticRadarGame::line_round(r, 1, 0, -2); },
         "y = 1x + -2", {"y = -2x + 1"}},
        {"perpendicular to 3x", [](std::mt19937& r) { return AnalyticRadarGame::parallel_round(r, 3, true); }, "−1/3",
         {"3", "1/3", "-3"}, "المستقيم العمودي على y = 3x + 1 ميله يساوي:"},
        {"parallel to 4x", [](std::mt19937& r) { return AnalyticRadarGame::parallel_round(r, 4, false); }, "4",
         {"-4", "1/4", "−1/4"}},
        {"vector from the origin", [](std::mt19937& r) { return AnalyticRadarGame::vector_round(r, 0, 0, 2, 2); },
         "(2 ؛ 2)", {"(-2 ؛ -2)"}, "إحداثيا الشعاع AB⃗ حيث A(0 ؛ 0) و B(2 ؛ 2):"},
        {"power 2", [](std::mt19937& r) { return DerivativesGateGame::power_round(r, 2); }, "2x^1",
         {"x^1", "3x^1", "2x^2"}, "مشتقة x^2 هي:"},
        {"composition with c = 1", [](std::mt19937& r) { return FunctionForgeGame::compose_round(r, 2, 3, 1, 2); }, "7",
         {"9"}, "إذا كانت f(x) = 2x + 3 و g(x) = 1x ⟵ احسب (f∘g)(2)"},
        {"image with b = 0", [](std::mt19937& r) { return FunctionForgeGame::image_round(r, 2, 0, 3); }, "6", {"8", "5"}},
        {"preimages of 1", [](std::mt19937& r) { return FunctionForgeGame::preimage_round(r, 1); }, "1 و -1",
         {"1", "-1"}},
        {"preimages of 4", [](std::mt19937& r) { return FunctionForgeGame::preimage_round(r, -2); }, "-2 و 2",
         {"-2", "2", "4"}, "سوابق العدد 4 بالدالة f(x) = x² هما:"},
        {"roots 2 and 3", [](std::mt19937& r) { return QuadForgeGame::roots_round(r, 2, 3); }, "2 و 3",
         {"-2 و -3", "5 و 6"}, "حلول المعادلة x² − 5x + 6 = 0 هما:"},
        {"roots 1 and 4", [](std::mt19937& r) { return QuadForgeGame::roots_round(r, 1, 4); }, "1 و 4",
         {"-1 و -4", "5 و 4", "2 و 3"}},
        {"sum of 2 and 3", [](std::mt19937& r) { return QuadForgeGame::sumprod_round(r, 1, 2, 3, false); }, "5", {"6"}},
        {"product of 2 and 3", [](std::mt19937& r) { return QuadForgeGame::sumprod_round(r, 1, 2, 3, true); }, "6",
         {"5", "8"}},
        {"sum at a = 2", [](std::mt19937& r) { return QuadForgeGame::sumprod_round(r, 2, 1, 2, false); }, "3",
         {"2", "6", "4"}, "مجموع جذري المعادلة 2x² − 6x + 4 = 0 يساوي:"},
        {"geometric q = n = 2", [](std::mt19937& r) { return SequenceRacingGame::geom_term(r, 1, 2, 2); }, "4", {"2", "8"}},
        {"median all alike", [](std::mt19937& r) { return StatLabGame::median_round(r, {3, 7, 7, 7, 11}); }, "7", {},
         "وسيط السلسلة المرتّبة 3 ، 7 ، 7 ، 7 ، 11 هو:"},
        {"mean 3 5 7", [](std::mt19937& r) { return StatLabGame::mean_round(r, {3, 5, 7}); }, "5", {"6", "3"}},
        {"first quartile of a flat start", [](std::mt19937& r) { return StatLabGame::quartile_round(r, {4, 4, 4, 4, 4, 4, 9}, false); },
         "4", {}, "الربيع الأول Q1 للسلسلة 4 ، 4 ، 4 ، 4 ، 4 ، 4 ، 9 هو:"},
        {"third quartile", [](std::mt19937& r) { return StatLabGame::quartile_round(r, {1, 2, 3, 5, 8, 13, 15}, true); },
         "13", {"8", "2", "15"}},
    };
    expect_given_rounds(rows);
}

TEST(QuizArcade2ASGeneratorsTest, TheDrawsCoverTheirRangesAndTheFixedAnswersHold) {
    QSet<int> triples, runs, freq_sizes;
    QSet<QString> parities, counts;
    for (quint32 seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const QList<int> d = numbers(AnalyticRadarGame::_dist_round(random).prompt);
        // Packs both legs into one number, 100 times the horizontal leg plus the vertical one; the
        // legs 3 and 4 become 304.
        triples << (d[2] - d[0]) * 100 + (d[3] - d[1]);
        const QList<int> s = numbers(AnalyticRadarGame::_slope_round(random).prompt);
        runs << s[2] - s[0];
        parities << FunctionForgeGame::_parity_round(random).prompt;
        counts << QuadForgeGame::_count_round(random).correct_text();
        freq_sizes << numbers(StatLabGame::_freq_round(random).prompt).value(0);
        EXPECT_EQ(SequenceRacingGame::_direction_round(random).correct_text(), "متزايدة");
        EXPECT_EQ(StatLabGame::_variance_round(random).correct_text(), "8");
        EXPECT_EQ(StatLabGame::_stddev_round(random).correct_text(), "2√2");
        // Three values are joined by two separators.
        EXPECT_EQ(StatLabGame::series_text(StatLabGame::_series(random, 3)).count(" ، "), 2);
    }
    // The five right triangles 3-4-5, 6-8-10, 5-12-13, 8-15-17 and 7-24-25. Comparing whole sets
    // shows both that each one is drawn within 400 seeds and that no other appears.
    EXPECT_EQ(triples, QSet<int>({304, 608, 512, 815, 724}));
    EXPECT_EQ(runs, QSet<int>({1, 2, 3, 4}));
    EXPECT_EQ(parities.size(), 4);
    EXPECT_EQ(counts, QSet<QString>({"حلّين مختلفين", "حلّاً واحداً مزدوجاً", "لا حلول حقيقية"}));
    EXPECT_EQ(freq_sizes, QSet<int>({20, 40}));
}

}  // namespace
