/*
 * Makes eight quiz questions on properties of functions. rounds() lists the drawing methods, which
 * pick numbers from small ranges; composition, image and preimage questions then go to a method
 * that works out the answer from given numbers, so the arithmetic can be run with chosen values.
 * All draws come from the caller's generator, so their order decides which questions appear.
 */
#include "arcade/function_forge/FunctionForgeGame.h"

#include "arcade/ArcadeFixedRound.h"
#include "arcade/QuizArcadeSettings.h"

namespace {
using R = ArcadeRound;

// A row holds the question, the right answer, three wrong ones and the hint. x² + x is neither
// even nor odd because f(1) = 2 while f(−1) = 0.
const ArcadeFixedRound kParity[] = {
    {"الدالة f(x) = x² هي:", "زوجية", {"فردية", "لا زوجية ولا فردية", "دورية"}, "f(−x) = f(x) ⟹ زوجية"},
    {"الدالة f(x) = x³ + x هي:", "فردية", {"زوجية", "لا زوجية ولا فردية", "ثابتة"}, "f(−x) = −f(x) ⟹ فردية"},
    {"الدالة f(x) = x² + x هي:", "لا زوجية ولا فردية", {"زوجية", "فردية", "تآلفية"}, "تحقق من f(−x) مباشرة"},
    {"إذا كانت f زوجية فإنّ منحناها يقبل محور التناظر:", "محور التراتيب (y)", {"محور الفواصل (x)", "المبدأ O", "لا محور"},
     "الزوجية متماثلة بالنسبة لمحور التراتيب"},
};

}  // namespace

void FunctionForgeGame::_configure() { QuizArcadeSettings::of("function_forge").apply(*this); }

ArcadeRound FunctionForgeGame::_parity_round(std::mt19937& random) {
    return ArcadeFixedRound::pick(random, kParity);
}

ArcadeRound FunctionForgeGame::_variation_round(std::mt19937& random) {
    // a starts at 1, so the slope is never zero and its sign alone settles the answer; the
    // decreasing case puts the minus in the text and keeps a positive.
    const int a = R::draw(random, 1, 5), c = R::draw(random, -5, 5);
    if (R::draw(random, 0, 1) == 0)
        return R::_mk(random, QStringLiteral("الدالة f(x) = %1x + %2 على ℝ:").arg(a).arg(c), QStringLiteral("متزايدة تماماً"),
                      {QStringLiteral("متناقصة تماماً"), QStringLiteral("ثابتة"), QStringLiteral("متزايدة على ℝ+ فقط")},
                      QStringLiteral("إشارة الميل تحدّد الاتجاه"));
    return R::_mk(random, QStringLiteral("الدالة f(x) = −%1x + %2 على ℝ:").arg(a).arg(c), QStringLiteral("متناقصة تماماً"),
                  {QStringLiteral("متزايدة تماماً"), QStringLiteral("ثابتة"), QStringLiteral("متناقصة على ℝ+ فقط")},
                  QStringLiteral("الميل السالب ⟹ متناقصة"));
}

ArcadeRound FunctionForgeGame::compose_round(std::mt19937& random, int a, int b, int c, int x0) {
    // v is f(g(x0)) with g(x) = cx. For a = 2, b = 3, c = 3, x0 = 2 it is 15; the wrong answers
    // are f(x0) = 7, 17, and g(f(x0)) = 21, the composition taken in reverse.
    const int v = a * c * x0 + b, f_x0 = a * x0 + b;
    return R::_mk(random, QStringLiteral("إذا كانت f(x) = %1x + %2 و g(x) = %3x ⟵ احسب (f∘g)(%4)").arg(a).arg(b).arg(c).arg(x0),
                  QString::number(v), {f_x0, v + 2, c * f_x0}, QStringLiteral("احسب g(%1) أولاً ثم عوّض في f").arg(x0));
}

ArcadeRound FunctionForgeGame::_compose_round(std::mt19937& random) {
    const int a = R::draw(random, 2, 4), b = R::draw(random, 1, 5), c = R::draw(random, 1, 3);
    return compose_round(random, a, b, c, R::draw(random, 0, 3));
}

ArcadeRound FunctionForgeGame::image_round(std::mt19937& random, int a, int b, int x) {
    const int y = a * x + b;
    // For a = 3, b = −2, x = 4 the answer is 10, against 13 (one a too many), 9, and 14 (the sign
    // of b turned).
    return R::_mk(random, QStringLiteral("لتكن f(x) = %1x + %2. احسب f(%3)").arg(a).arg(b).arg(x), QString::number(y),
                  {y + a, y - 1, a * x - b}, QStringLiteral("عوّض x في عبارة الدالة"));
}

ArcadeRound FunctionForgeGame::_image_round(std::mt19937& random) {
    const int a = R::draw(random, 2, 5), b = R::draw(random, -4, 4);
    return image_round(random, a, b, R::draw(random, -3, 4));
}

ArcadeRound FunctionForgeGame::preimage_round(std::mt19937& random, int x) {
    const int y = x * x;
    return R::_mk(random, QStringLiteral("سوابق العدد %1 بالدالة f(x) = x² هما:").arg(y), QStringLiteral("%1 و %2").arg(x).arg(-x),
                  {x, -x, y}, QStringLiteral("حلّ x² = %1 — لا تنسَ السالب!").arg(y));
}

ArcadeRound FunctionForgeGame::_preimage_round(std::mt19937& random) {
    // 0 is drawn again because it has a single preimage under x², and the question asks for two.
    int x = 0;
    while (x == 0) x = R::draw(random, -3, 4);
    return preimage_round(random, x);
}

std::vector<ArcadeRound> FunctionForgeGame::rounds(std::mt19937& random) {
    return ArcadeRound::in_turn(random, {_parity_round, _variation_round, _compose_round, _image_round, _preimage_round}, 8);
}
