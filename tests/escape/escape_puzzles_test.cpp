/*
 * Checks the puzzles and extensions EscapeModel builds from a seed and a topic number, 0 to 3. A
 * sweep over many seeds tests form: distinct options, feedback on the wrong ones, and equal
 * results when built twice. Pinned values for a few seeds then fix the exact texts. The
 * mathematics test reads the numbers back out of the given and recomputes the answers numerically
 * or by counting, so it does not lean on the model's own formulas. The helpers at the top turn TeX
 * and Arabic text into numbers for those checks.
 */
#include "escape/EscapeModel.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <functional>
#include <random>

namespace {

// The seeds every sweep covers: each of the 360 parameter classes, and a thousand others for the
// option orders.
std::vector<qint64> sweep_seeds() {
    std::vector<qint64> seeds;
    for (qint64 s = 1; s <= 360; ++s) seeds.push_back(s);
    // The fixed generator seed makes each run sweep the same list, so a failure can be repeated.
    // The remainder lies in 0 to 999998, and adding 1 brings it into the valid range 1 to 999999.
    std::mt19937 pick(2024);
    for (int i = 0; i < 1000; ++i) seeds.push_back(1 + qint64(pick() % 999999));
    // The highest valid seed is added by hand, as the random picks need not hit it.
    seeds.push_back(999999);
    return seeds;
}

// The whole numbers of a text, in order (a leading minus included).
std::vector<long> numbers(const QString& text) {
    // A minus directly before a digit is read as a sign even where it means subtraction, so
    // "h(x)=x^2-2x+2" gives 2, -2, 2. The exponent counts as a number too, and callers index with
    // that in mind.
    std::vector<long> out;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (const auto& m : number.globalMatch(text)) out.push_back(m.captured().toLong());
    return out;
}

// A TeX option as a fraction p/q ("\frac{p}{q}" or a plain integer).
std::pair<long, long> rational(const QString& tex) {
    // The pattern is anchored at both ends and allows a minus in the numerator alone. Any other
    // fraction form falls through to the integer parse and fails there.
    static const QRegularExpression frac(QStringLiteral("^\\\\frac\\{(-?\\d+)\\}\\{(\\d+)\\}$"));
    const auto m = frac.match(tex);
    if (m.hasMatch()) return {m.captured(1).toLong(), m.captured(2).toLong()};
    bool ok = false;
    const long n = tex.toLong(&ok);
    // EXPECT is needed here because ASSERT cannot be used in a function that returns a value.
    // After a failed parse n is 0, so the caller goes on with 0/1.
    EXPECT_TRUE(ok) << tex.toStdString();
    return {n, 1};
}

// Compares by cross-multiplying whole numbers, so neither side has to be reduced and no rounding
// enters: 1/4 against 14/56 gives 1 * 56 == 14 * 4.
bool same_ratio(const QString& tex, long p, long q) {
    const auto [a, b] = rational(tex);
    return a * q == p * b;
}

// Shared by puzzle steps and extensions. A failed ASSERT in here leaves this helper but not the
// calling test, so the sweep carries on with the next step.
void expect_well_formed(const ClueStep& step, bool with_feedback, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(step.choices.size(), 4);
    // Four options that collapse to fewer in a set would mean two of them read the same.
    EXPECT_EQ(QSet<QString>(step.choices.begin(), step.choices.end()).size(), 4);
    EXPECT_EQ(step.choices.count(step.answer), 1);
    EXPECT_FALSE(step.prompt.isEmpty());
    EXPECT_FALSE(step.formula.isEmpty());
    EXPECT_FALSE(step.reason_tex.isEmpty());
    // Extensions come without feedback and hints, so both must be empty rather than merely
    // unchecked.
    if (!with_feedback) {
        EXPECT_TRUE(step.feedback.isEmpty());
        EXPECT_TRUE(step.hints.isEmpty());
        return;
    }
    EXPECT_EQ(step.hints.size(), 3);
    EXPECT_EQ(step.feedback.size(), 3);
    // Together with the size of 3 above, this pins the feedback keys to exactly the three wrong
    // options: no text for the right one, and none for an option that is not offered.
    for (const QString& option : step.choices)
        EXPECT_EQ(step.feedback.contains(option), option != step.answer) << option.toStdString();
}

// Runs 1361 seeds (360 + 1000 + 1) against four topics. The seed and topic go into the messages,
// since a bare failure would not tell which puzzle broke.
TEST(EscapePuzzles, EveryStepOffersFourDifferentOptionsAndItsDiagnoses) {
    for (const qint64 seed : sweep_seeds()) {
        for (int topic = 0; topic < 4; ++topic) {
            const std::string where = "seed " + std::to_string(seed) + " topic " + std::to_string(topic);
            const CluePuzzle p = EscapeModel::puzzle(seed, topic);
            // Must stop the test on failure, because the lines below index steps 0 to 2.
            ASSERT_EQ(p.steps.size(), 3u) << where;
            EXPECT_EQ(p.name, EscapeModel::NAMES[topic]);
            EXPECT_EQ(p.lesson, EscapeModel::LESSONS[topic]);
            // Topic 3 states its problem in prose and the others in TeX; exactly one of the two
            // fields is filled.
            EXPECT_EQ(p.given_tex.isEmpty(), topic == 3) << where;
            EXPECT_EQ(p.given_text.isEmpty(), topic != 3) << where;
            for (int k = 0; k < 3; ++k) expect_well_formed(p.steps[k], true, where + " step " + std::to_string(k));
            // The third step's right option gives the digit (its numerator for the probability).
            EXPECT_EQ(rational(p.steps[2].answer).first, p.digit) << where;
            expect_well_formed(EscapeModel::extension(seed, topic), false, where + " extension");
            // The same seed rebuilds the same orders.
            EXPECT_EQ(EscapeModel::puzzle(seed, topic), p) << where;
            EXPECT_EQ(EscapeModel::extension(seed, topic), EscapeModel::extension(seed, topic)) << where;
        }
    }
}

// Valid topics are 0 to 3 and valid seeds 1 to 999999; the calls step just outside these limits
// and expect an empty result.
TEST(EscapePuzzles, OutOfRangeTopicsAndSeedsGiveNothing) {
    EXPECT_TRUE(EscapeModel::puzzle(5, 4).empty());
    EXPECT_TRUE(EscapeModel::puzzle(5, -1).empty());
    EXPECT_TRUE(EscapeModel::extension(0, 1).empty());
    EXPECT_TRUE(EscapeModel::extension(1000, 5).empty());
    EXPECT_TRUE(EscapeModel::extension(1000000, 0).empty());
    // The parameters repeat after 360 seeds, so 361 states the same problem as 1. The comparison
    // stops at the given because the option orders may differ between the two.
    EXPECT_EQ(EscapeModel::puzzle(1, 0).given_tex, EscapeModel::puzzle(361, 0).given_tex);
}

// Fractions come out in lowest terms, with the sign in the numerator and a whole value as a plain
// integer: 2/56 becomes 1/28 and -6/4 becomes -3/2. Quadratics drop a coefficient of 1.
TEST(EscapePuzzles, FractionsAndQuadratics) {
    struct Frac {
        qint64 n, d;
        const char* tex;
    } fractions[] = {{4, 2, "2"}, {2, 56, "\\frac{1}{28}"}, {3, 4, "\\frac{3}{4}"}, {-6, 4, "\\frac{-3}{2}"}, {5, 5, "1"}};
    for (const Frac& f : fractions) EXPECT_EQ(EscapeModel::fraction(f.n, f.d), QString::fromLatin1(f.tex));
    struct Quad {
        qint64 a, b;
        const char* tex;
    } quads[] = {{1, 1, "x^2+x"}, {2, 1, "2x^2+x"}, {1, 2, "x^2+2x"}, {3, 6, "3x^2+6x"}};
    for (const Quad& q : quads) EXPECT_EQ(EscapeModel::quadratic(q.a, q.b), QString::fromLatin1(q.tex));
}

// Pins the texts and digits of seed 1, so a change in the parameter table or the wording shows up
// here even if the mathematics still holds.
TEST(EscapePuzzles, SeedOneRow) {
    const CluePuzzle limits = EscapeModel::puzzle(1, 0);
    // With a = 2 the limit is 2a = 4, and the third step takes a away again: 4 - 2 = 2.
    EXPECT_EQ(limits.digit, 2);
    const CluePuzzle derivative = EscapeModel::puzzle(1, 1);
    EXPECT_EQ(derivative.given_tex, QStringLiteral("h(x)=x^2-2x+2"));
    // x^2-2x+2 is (x-1)^2+1, so both the vertex position and the minimum are 1; the digit is the
    // minimum.
    EXPECT_EQ(derivative.digit, 1);
    // Vertex 1: the neighbour below keeps the four abscissas apart.
    const QStringList vertex = derivative.steps[1].choices;
    // Compared as sets, since the order of the options depends on the seed.
    EXPECT_EQ(QSet<QString>(vertex.begin(), vertex.end()),
              (QSet<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("-1"), QStringLiteral("0")}));
    EXPECT_EQ(derivative.steps[1].feedback.value(QStringLiteral("0")),
              QStringLiteral("راجع حل المعادلة؛ موضع الرأس ليس فاصلة مجاورة للحل."));

    const ClueStep antiderivative = EscapeModel::puzzle(1, 2).steps[0];
    EXPECT_EQ(antiderivative.answer, QStringLiteral("x^2+x"));
    // Feedback is looked up by the option's exact text. This wrong option keeps the written
    // coefficient 1 that the right answer drops.
    EXPECT_EQ(antiderivative.feedback.value(QStringLiteral("1x^2+1")),
              QStringLiteral("مشتقة الثابت صفر؛ نحتاج الحد bx حتى نحصل على b بعد الاشتقاق."));
    EXPECT_EQ(antiderivative.feedback.value(QStringLiteral("2x^2+x")),
              QStringLiteral("قاعدة القوة تتطلّب قسمة معامل x على اثنين عند إيجاد دالة أصلية."));
    EXPECT_EQ(antiderivative.feedback.value(QStringLiteral("x^2+2x")),
              QStringLiteral("مشتقة bx تساوي b، وليست 2b؛ لا تضاعف معامل الحد الخطي."));
    // The area under 2x+1 over [0, 2] is 4 + 2 = 6, and its mean over that length is 6 / 2 = 3.
    EXPECT_EQ(EscapeModel::puzzle(1, 2).digit, 3);

    const CluePuzzle balls = EscapeModel::puzzle(1, 3);
    const QStringList first = balls.steps[0].choices;
    // Two red balls out of eight give 2/8 = 1/4 for the first draw.
    EXPECT_EQ(balls.steps[0].answer, QStringLiteral("\\frac{1}{4}"));
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()),
              (QSet<QString>{QStringLiteral("\\frac{1}{4}"), QStringLiteral("\\frac{3}{4}"), QStringLiteral("\\frac{2}{7}"),
                             QStringLiteral("\\frac{1}{8}")}));
    // 1/4 for the first red times 1/7 for the second, one red being left among seven balls. The
    // digit below is this fraction's numerator.
    EXPECT_EQ(balls.steps[2].answer, QStringLiteral("\\frac{1}{28}"));
    EXPECT_EQ(balls.digit, 1);
    EXPECT_EQ(balls.given_text, QStringLiteral("الكيس: 2 حمراء و6 زرقاء. سحبتان دون إرجاع. A: الأولى حمراء؛ B: الثانية حمراء."));
}

// The mathematics checked against the problem's own data, worked out here another way.
TEST(EscapePuzzles, AnswersAgreeWithTheMathematics) {
    // Seeds 1 to 360 are enough, because later seeds repeat the same parameters.
    for (qint64 seed = 1; seed <= 360; ++seed) {
        SCOPED_TRACE(seed);
        // Limits: x + a is (x² − a²)/(x − a) away from a, and tends to 2a.
        const CluePuzzle limit = EscapeModel::puzzle(seed, 0);
        const long a = numbers(limit.given_tex).back();  // x ≠ a
        const long plus = numbers(limit.steps[0].answer).at(0);
        // At x = a this is 0/0, so the sample points below must miss a; a hit would give NaN and
        // fail the comparison.
        auto f = [a](double x) { return (x * x - double(a * a)) / (x - double(a)); };
        for (double x : {-3.5, 0.25, 1.0, 7.75}) EXPECT_NEAR(x + plus, f(x), 1e-9);
        // Stepping 1e-7 beside a nearly cancels the numerator and loses digits, hence a looser
        // tolerance than for the samples above.
        EXPECT_NEAR(limit.steps[1].answer.toDouble(), f(a + 1e-7), 1e-5);
        EXPECT_EQ(limit.steps[2].answer.toLong(), limit.steps[1].answer.toLong() - a);

        // Derivatives: the derivative matches a central difference; the minimum a dense scan.
        const CluePuzzle derivative = EscapeModel::puzzle(seed, 1);
        // Index 0 is the exponent of x^2. The second number carries its minus sign, so x^2-2x+2
        // gives hn[1] = -2 and B = 2.
        const std::vector<long> hn = numbers(derivative.given_tex);  // x^2 - Bx + C
        const double B = -hn[1], C = hn[2];
        auto h = [B, C](double x) { return x * x - B * x + C; };
        // The answer 2x-2 reads as 2, -2; negating the second number gives slope 2, to be
        // subtracted below.
        const double slope = -numbers(derivative.steps[0].answer)[1];  // 2x - slope
        for (double x : {-2.0, 0.5, 3.0}) EXPECT_NEAR(2 * x - slope, (h(x + 1e-4) - h(x - 1e-4)) / 2e-4, 1e-6);
        // The scan finds the vertex only if it lies between -10 and 10. With a step of 0.001 the
        // lowest sample is at most about 0.0005 from it, which raises the value by some 2.5e-7,
        // well inside both tolerances.
        double lowest = h(-10), at = -10;
        for (double x = -10; x <= 10; x += 1e-3)
            if (h(x) < lowest) lowest = h(x), at = x;
        EXPECT_NEAR(derivative.steps[1].answer.toDouble(), at, 1e-2);
        EXPECT_NEAR(derivative.steps[2].answer.toDouble(), lowest, 1e-5);

        // Integral: Q' = q, and the area of q over [0, 2] by Simpson's rule.
        const CluePuzzle integral = EscapeModel::puzzle(seed, 2);
        // The bounds 0 and 2 follow P and R in this list and are not used.
        const std::vector<long> qn = numbers(integral.given_tex);  // q(x)=Px+R, x in [0,2]
        const double P = qn[0], R = qn[1];
        static const QRegularExpression quad(QStringLiteral("^(\\d*)x\\^2\\+(\\d*)x$"));
        const auto m = quad.match(integral.steps[0].answer);
        ASSERT_TRUE(m.hasMatch());
        // An empty capture stands for an unwritten coefficient of 1, so x^2+x gives qa = qb = 1.
        const double qa = m.captured(1).isEmpty() ? 1 : m.captured(1).toDouble();
        const double qb = m.captured(2).isEmpty() ? 1 : m.captured(2).toDouble();
        auto Q = [qa, qb](double x) { return qa * x * x + qb * x; };
        for (double x : {0.0, 0.7, 1.9}) EXPECT_NEAR((Q(x + 1e-4) - Q(x - 1e-4)) / 2e-4, P * x + R, 1e-6);
        const int parts = 100;
        double simpson = 0;
        for (int i = 0; i <= parts; ++i) {
            const double x = 2.0 * i / parts;
            // Simpson weights run 1, 4, 2, 4, ..., 4, 1, which requires an even number of parts.
            // The rule is exact for a straight line, so the tolerance can be tight.
            simpson += (i == 0 || i == parts ? 1 : i % 2 ? 4 : 2) * (P * x + R);
        }
        simpson *= (2.0 / parts) / 3;
        EXPECT_NEAR(integral.steps[1].answer.toDouble(), simpson, 1e-9);
        // The third answer is the mean of q over [0, 2], so doubling it must give the area back.
        EXPECT_NEAR(integral.steps[2].answer.toDouble() * 2, simpson, 1e-9);

        // Probability: counts of ordered draws without replacement (and with, for the extension).
        const CluePuzzle balls = EscapeModel::puzzle(seed, 3);
        // The text names the red count first and the blue count second.
        const std::vector<long> bag = numbers(balls.given_text);
        const long red = bag[0], n = bag[0] + bag[1];
        long first_red = 0, both_red = 0, pairs = 0;
        // Balls 0 to red - 1 count as red. Skipping i == j means no ball is drawn twice. For 2 red
        // and 6 blue this yields 56 pairs, 14 with the first red and 2 with both red.
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j) {
                if (i == j) continue;
                ++pairs;
                first_red += i < red;
                both_red += i < red && j < red;
            }
        EXPECT_TRUE(same_ratio(balls.steps[0].answer, first_red, pairs));
        // The conditional probability: among the pairs whose first ball is red, the share whose
        // second is red too, 2/14 = 1/7 for seed 1.
        EXPECT_TRUE(same_ratio(balls.steps[1].answer, both_red, first_red));
        EXPECT_TRUE(same_ratio(balls.steps[2].answer, both_red, pairs));
        // The extension puts the ball back, so both draws see the full bag: 4/64 = 1/16 for seed
        // 1.
        EXPECT_TRUE(same_ratio(EscapeModel::extension(seed, 3).answer, red * red, n * n));
    }
}

// An extension keeps the puzzle's data and alters one thing: the function is shifted, or the ball
// goes back into the bag.
TEST(EscapePuzzles, ExtensionsChangeOneCondition) {
    // Seed 1: k = 2, limit 2, minimum 1.
    const ClueStep limit = EscapeModel::extension(1, 0);
    // f tends to 4 at 2, so taking 2 off leaves a limit of 2.
    EXPECT_EQ(limit.formula, QStringLiteral("\\lim_{x\\to 2}(f(x)-2)"));
    EXPECT_EQ(limit.answer, QStringLiteral("2"));
    const ClueStep lifted = EscapeModel::extension(1, 1);
    EXPECT_EQ(lifted.answer, QStringLiteral("3"));
    EXPECT_EQ(lifted.reason_tex, QStringLiteral("\\min g=1+2=3"));
    EXPECT_EQ(EscapeModel::extension(3, 1).answer, QStringLiteral("2"));  // k = 1
    EXPECT_EQ(EscapeModel::extension(7, 2).answer, QStringLiteral("2"));
    const ClueStep replaced = EscapeModel::extension(1, 3);
    EXPECT_EQ(replaced.answer, QStringLiteral("\\frac{1}{16}"));
    EXPECT_EQ(replaced.reason_tex, QStringLiteral("P(A\\cap B)=\\frac{1}{4}\\times\\frac{1}{4}=\\frac{1}{16}"));
}

}  // namespace
