/*
 * Makes sequence questions from small random numbers, works out the answer in integers and adds
 * wrong choices that mirror usual slips, such as being one step off or mixing up the two kinds of
 * sequence. The methods share no state but the random engine, and rounds() lets in_turn go through
 * them in list order.
 */
#include "arcade/sequence_racing/SequenceRacingGame.h"

#include "arcade/QuizArcadeSettings.h"

namespace {
using R = ArcadeRound;
// Integer power by repeated multiplication; an exponent of 0 or less gives 1. Nothing guards
// against overflow, but the draws here stay small: the largest product is 4 · 3⁴ · 3 = 972.
int power(int base, int e) {
    int v = 1;
    for (int i = 0; i < e; ++i) v *= base;
    return v;
}
const QString kRising = QStringLiteral("متزايدة");
}  // namespace

void SequenceRacingGame::_configure() { QuizArcadeSettings::of("sequence_racing").apply(*this); }

ArcadeRound SequenceRacingGame::_arith_term(std::mt19937& random) {
    const int u0 = R::draw(random, 1, 8), r = R::draw(random, 2, 6), n = R::draw(random, 3, 8);
    // Counting starts at u₀, so u(n) is n steps away. With u₀ = 2, r = 3, n = 4 it is 14; 11 is a
    // step short, 17 a step too far and 24 multiplies all three.
    const int v = u0 + n * r;
    return R::_mk(random, QStringLiteral("متتالية حسابية: u₀ = %1 والأساس r = %2. احسب u(%3):").arg(u0).arg(r).arg(n),
                  QString::number(v), {u0 + (n - 1) * r, u0 * r * n, v + r}, QStringLiteral("u(n) = u₀ + n·r"));
}

// With u₀ = 2, q = 3, n = 2 the answer is 18, against 12, 6 and 54. n must be at least 1: at 0,
// the exponents n and n − 1 both give a power of 1 and that wrong choice equals the answer.
ArcadeRound SequenceRacingGame::geom_term(std::mt19937& random, int u0, int q, int n) {
    const int v = u0 * power(q, n);
    return R::_mk(random, QStringLiteral("متتالية هندسية: u₀ = %1 والأساس q = %2. احسب u(%3):").arg(u0).arg(q).arg(n),
                  QString::number(v), {u0 * q * n, u0 * power(q, n - 1), v * q}, QStringLiteral("u(n) = u₀ × qⁿ"));
}

ArcadeRound SequenceRacingGame::_geom_term(std::mt19937& random) {
    const int u0 = R::draw(random, 1, 4), q = R::draw(random, 2, 3);
    return geom_term(random, u0, q, R::draw(random, 2, 4));
}

ArcadeRound SequenceRacingGame::_next_term(std::mt19937& random) {
    // r starts at 2 because with r = 1 the wrong choice t + 2r + 1 would be the right answer. For
    // t = 5, r = 3 the next term is 14, against 12, 22 and 8.
    const int r = R::draw(random, 2, 7), t = R::draw(random, 2, 12);
    return R::_mk(random, QStringLiteral("أكمل المتتالية: %1 ، %2 ، %3 ، …").arg(t).arg(t + r).arg(t + 2 * r),
                  QString::number(t + 3 * r), {t + 2 * r + 1, 2 * (t + 2 * r), t + r},
                  QStringLiteral("الفرق الثابت = %1").arg(r));
}

ArcadeRound SequenceRacingGame::_sum_round(std::mt19937& random) {
    const int n = R::draw(random, 4, 8), u0 = R::draw(random, 1, 5), r = R::draw(random, 1, 4);
    // The n terms run from u₀ to u(n − 1), hence n − 1 steps to the last. Multiplying before
    // halving keeps the sum exact: n = 4, u₀ = 2, r = 3 gives 4 · 13 / 2 = 26, whereas halving 13
    // first would give 24.
    const int last = u0 + (n - 1) * r, sum = n * (u0 + last) / 2;
    return R::_mk(random, QStringLiteral("مجموع أول %1 حدوداً لمتتالية حسابية: u₀ = %2 و r = %3:").arg(n).arg(u0).arg(r),
                  QString::number(sum), {sum + n, n * last, sum - r}, QStringLiteral("S = n × (الأول + الأخير) ÷ 2"));
}

// Both branches answer "rising", which holds only because the draws leave out zero and negative
// values; wider ranges would need an answer worked out from them.
ArcadeRound SequenceRacingGame::_direction_round(std::mt19937& random) {
    if (R::draw(random, 0, 1) == 0) {
        const int r = R::draw(random, 1, 6);
        return R::_mk(random, QStringLiteral("متتالية حسابية أساسها r = %1 ⟵ هي:").arg(r), kRising,
                      {QStringLiteral("متناقصة"), QStringLiteral("ثابتة"), QStringLiteral("غير رتيبة")},
                      QStringLiteral("r > 0 ⟹ كل حد أكبر من سابقه"));
    }
    // A ratio above 1 is not enough by itself: from u₀ = −1 with q = 2 the terms would fall, −1,
    // −2, −4.
    const int u0 = R::draw(random, 1, 5), q = R::draw(random, 2, 4);
    return R::_mk(random, QStringLiteral("متتالية هندسية u₀ = %1 و q = %2 ⟵ هي:").arg(u0).arg(q), kRising,
                  {QStringLiteral("متناقصة"), QStringLiteral("ثابتة"), QStringLiteral("متذبذبة")},
                  QStringLiteral("u₀ > 0 و q > 1 ⟹ متزايدة"));
}

ArcadeRound SequenceRacingGame::_general_round(std::mt19937& random) {
    const int a = R::draw(random, 2, 6), b = R::draw(random, 1, 9), n = R::draw(random, 5, 10);
    // For a = 3, b = 4, n = 5 the value is 19; 11 subtracts b, 22 is the next term and 23 swaps
    // the roles of a and b.
    const int v = a * n + b;
    return R::_mk(random, QStringLiteral("إذا كان u(n) = %1n + %2 فإنّ u(%3) =").arg(a).arg(b).arg(n), QString::number(v),
                  {a * n - b, v + a, a + b * n}, QStringLiteral("عوّض n في الحد العام"));
}

std::vector<ArcadeRound> SequenceRacingGame::rounds(std::mt19937& random) {
    return ArcadeRound::in_turn(random, {_arith_term, _geom_term, _next_term, _sum_round, _direction_round, _general_round},
                                8);
}
