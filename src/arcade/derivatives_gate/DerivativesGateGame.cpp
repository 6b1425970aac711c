/*
 * Builds the questions of a quiz on derivatives. Each builder draws small numbers, works out the
 * right answer and passes it with wrong ones to ArcadeRound, or picks a question with fixed
 * wording. rounds lists the builders for in_turn, and _configure takes the game's settings from a
 * shared table by id.
 */
#include "arcade/derivatives_gate/DerivativesGateGame.h"

#include "arcade/ArcadeFixedRound.h"
#include "arcade/QuizArcadeSettings.h"

namespace {
using R = ArcadeRound;
QString monomial(int c, int e) { return QStringLiteral("%1x^%2").arg(c).arg(e); }
}  // namespace

void DerivativesGateGame::_configure() { QuizArcadeSettings::of("derivatives_gate").apply(*this); }

// For n = 4 the answer is 4x^3, against x^3 (factor lost), 5x^3 (wrong factor) and 4x^4 (exponent
// not lowered). With n = 1 the answer would read 1x^0, so n should be 2 or more.
ArcadeRound DerivativesGateGame::power_round(std::mt19937& random, int n) {
    return R::_mk(random, QStringLiteral("مشتقة x^%1 هي:").arg(n), monomial(n, n - 1),
                  {QStringLiteral("x^%1").arg(n - 1), monomial(n + 1, n - 1), monomial(n, n)},
                  QStringLiteral("(xⁿ)′ = n·xⁿ⁻¹"));
}

ArcadeRound DerivativesGateGame::_power_round(std::mt19937& random) { return power_round(random, R::draw(random, 2, 6)); }

ArcadeRound DerivativesGateGame::_affine_round(std::mt19937& random) {
    const int a = R::draw(random, 2, 9), b = R::draw(random, -6, 6);
    return R::_mk(random, QStringLiteral("مشتقة الدالة f(x) = %1x + %2 هي:").arg(a).arg(b), QString::number(a),
                  {QStringLiteral("%1x").arg(a), b, QStringLiteral("x")}, QStringLiteral("(ax + b)′ = a"));
}

ArcadeRound DerivativesGateGame::_inv_round(std::mt19937& random) {
    // The wrong answers are the missing minus, the exponent left at 1, and ln(x), which is an
    // antiderivative instead.
    return ArcadeFixedRound{"مشتقة f(x) = 1/x هي:", "−1/x²", {"1/x²", "−1/x", "ln(x)"}, "(1/x)′ = −1/x²"}.make(random);
}

ArcadeRound DerivativesGateGame::_sqrt_round(std::mt19937& random) {
    return ArcadeFixedRound{"مشتقة f(x) = √x هي:", "1/(2√x)", {"1/√x", "2√x", "√x/2"}, "(√x)′ = 1/(2√x)"}.make(random);
}

ArcadeRound DerivativesGateGame::_sum_rule_round(std::mt19937& random) {
    // Starting at 2 keeps the fixed wrong answer 2x + 1 from being the right one.
    const int a = R::draw(random, 2, 5);
    return R::_mk(random, QStringLiteral("مشتقة f(x) = x² + %1x هي:").arg(a), QStringLiteral("2x + %1").arg(a),
                  {QStringLiteral("2x"), QStringLiteral("x + %1").arg(a), QStringLiteral("2x + 1")},
                  QStringLiteral("مشتقة المجموع = مجموع المشتقات"));
}

ArcadeRound DerivativesGateGame::_num_deriv_round(std::mt19937& random) {
    const int a = R::draw(random, 1, 4), b = R::draw(random, 1, 5), x0 = R::draw(random, 1, 3);
    // With a = 2, b = 3 and x0 = 1 the answer is 7. The wrong ones are 5 (the 2 from x²
    // forgotten), 9 (a slip of two) and 4 (b dropped); as a, b and x0 are positive, none of them
    // can equal the answer.
    const int v = 2 * a * x0 + b;
    return R::_mk(random, QStringLiteral("إذا كانت f(x) = %1x² + %2x فإنّ f′(%3) =").arg(a).arg(b).arg(x0), QString::number(v),
                  {a * x0 + b, v + 2, 2 * a * x0}, QStringLiteral("f′(x) = %1x + %2 ثم عوّض").arg(2 * a).arg(b));
}

ArcadeRound DerivativesGateGame::_tangent_round(std::mt19937& random) {
    const int a = R::draw(random, 1, 3), x0 = R::draw(random, 1, 3);
    // For a = 2 and x0 = 3 the slope is 12, against 6 without the factor 2, the bare coefficient
    // 2, and 14.
    const int m = 2 * a * x0;
    return R::_mk(random, QStringLiteral("ميل مماس منحنى f(x) = %1x² عند النقطة x = %2 يساوي:").arg(a).arg(x0),
                  QString::number(m), {a * x0, a, m + a}, QStringLiteral("ميل المماس = العدد المشتق f′(%1)").arg(x0));
}

ArcadeRound DerivativesGateGame::_sign_round(std::mt19937& random) {
    static const ArcadeFixedRound kinds[] = {
        {"إذا كان f′(x) > 0 على مجال I فإنّ f:", "متزايدة على I", {"متناقصة على I", "ثابتة على I", "غير رتيبة"},
         "مشتقة موجبة ⟹ دالة متزايدة"},
        {"إذا كان f′(x) < 0 على مجال I فإنّ f:", "متناقصة على I", {"متزايدة على I", "ثابتة على I", "محدبة"},
         "مشتقة سالبة ⟹ دالة متناقصة"},
    };
    return ArcadeFixedRound::pick(random, kinds);
}

std::vector<ArcadeRound> DerivativesGateGame::rounds(std::mt19937& random) {
    // The list takes builders that need only the generator, which is why _power_round wraps
    // power_round and its extra n. Keep the count in step with the list.
    return ArcadeRound::in_turn(random, {_power_round, _affine_round, _inv_round, _sqrt_round, _sum_rule_round, _num_deriv_round, _tangent_round, _sign_round}, 8);
}
