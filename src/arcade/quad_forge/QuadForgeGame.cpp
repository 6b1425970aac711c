/*
 * Builds second-degree equation questions, mostly backwards: the roots are drawn first and the
 * coefficients follow from them, so the solutions are small whole numbers. The discriminant
 * question draws its coefficients directly, and the one on the number of solutions picks a fixed
 * text. rounds() gives the five drawing methods to in_turn, where their order in the list matters.
 */
#include "arcade/quad_forge/QuadForgeGame.h"

#include "arcade/ArcadeFixedRound.h"
#include "arcade/QuizArcadeSettings.h"

namespace {
using R = ArcadeRound;
// The order counts in this text, so a swapped pair is a different string though it names the same
// roots.
QString pair(int x, int y) { return QStringLiteral("%1 و %2").arg(x).arg(y); }
}  // namespace

void QuadForgeGame::_configure() { QuizArcadeSettings::of("quad_forge").apply(*this); }

ArcadeRound QuadForgeGame::_disc_round(std::mt19937& random) {
    const int a = R::draw(random, 1, 2), b = R::draw(random, 2, 8), c = R::draw(random, 1, 6);
    // The equation shows −b, but squaring drops the sign. With a = 1, b = 5, c = 6, Δ is 1,
    // against 5, 49 and −1. The sign slip b² + 4ac lies 8ac, at least 8, above Δ, so it can't meet
    // another choice.
    const int delta = b * b - 4 * a * c;
    return R::_mk(random, QStringLiteral("احسب المميّز Δ للمعادلة %1x² − %2x + %3 = 0").arg(a).arg(b).arg(c),
                  QString::number(delta), {delta + 4, b * b + 4 * a * c, delta - 2}, QStringLiteral("Δ = b² − 4ac"));
}

ArcadeRound QuadForgeGame::_count_round(std::mt19937& random) {
    // One row for each sign of Δ; the table is built on the first call and then reused.
    static const ArcadeFixedRound kinds[] = {
        {"إذا كان Δ = 9 > 0 فإنّ المعادلة تقبل:", "حلّين مختلفين", {"حلّاً واحداً مزدوجاً", "لا حلول حقيقية", "ثلاثة حلول"},
         "إشارة Δ تحدّد عدد الحلول"},
        {"إذا كان Δ = 0 فإنّ المعادلة تقبل:", "حلّاً واحداً مزدوجاً", {"حلّين مختلفين", "لا حلول حقيقية", "حلّاً غير ناطق"},
         "إشارة Δ تحدّد عدد الحلول"},
        {"إذا كان Δ = −4 < 0 فإنّ المعادلة تقبل:", "لا حلول حقيقية", {"حلّين مختلفين", "حلّاً واحداً مزدوجاً", "حلولاً غير ناطقة"},
         "إشارة Δ تحدّد عدد الحلول"},
    };
    return ArcadeFixedRound::pick(random, kinds);
}

// Expects r1 < r2. Roots 2 and 5 give x² − 7x + 10, against −2 and −5, 7 and 10, 3 and 4. The last
// pair has the right sum but the wrong product.
ArcadeRound QuadForgeGame::roots_round(std::mt19937& random, int r1, int r2) {
    const int s = r1 + r2, p = r1 * r2;
    QVariantList distractors{pair(-r1, -r2), pair(s, p)};
    // Two roots one apart would come back as the right pair swapped.
    if (r2 - r1 > 1) distractors << pair(r1 + 1, r2 - 1);
    return R::_mk(random, QStringLiteral("حلول المعادلة x² − %1x + %2 = 0 هما:").arg(s).arg(p), pair(r1, r2), distractors,
                  QStringLiteral("مجموع الجذرين %1 وجداؤهما %2").arg(s).arg(p));
}

ArcadeRound QuadForgeGame::_roots_round(std::mt19937& random) {
    const int r1 = R::draw(random, 1, 5);
    // The gap of at least 1 keeps the roots distinct and in rising order, as roots_round needs.
    return roots_round(random, r1, r1 + R::draw(random, 1, 4));
}

// The equation is a(x − r1)(x − r2) expanded. With a = 2 and roots 1 and 3 it reads 2x² − 8x + 6:
// the product is 3, against 4, 6 and 5, and the sum is 4, against 3, 8 and 5. Taking c or b
// without dividing by a gives the 6 and the 8.
ArcadeRound QuadForgeGame::sumprod_round(std::mt19937& random, int a, int r1, int r2, bool product) {
    const int b = a * (r1 + r2), c = a * r1 * r2, s = r1 + r2, p = r1 * r2;
    if (product)
        return R::_mk(random, QStringLiteral("جداء جذري المعادلة %1x² − %2x + %3 = 0 يساوي:").arg(a).arg(b).arg(c),
                      QString::number(p), {s, c, p + 2}, QStringLiteral("P = c/a"));
    return R::_mk(random, QStringLiteral("مجموع جذري المعادلة %1x² − %2x + %3 = 0 يساوي:").arg(a).arg(b).arg(c),
                  QString::number(s), {p, b, s + 1}, QStringLiteral("S = −b/a"));
}

ArcadeRound QuadForgeGame::_sumprod_round(std::mt19937& random) {
    const int a = R::draw(random, 1, 3), r1 = R::draw(random, 1, 4), r2 = r1 + R::draw(random, 1, 3);
    return sumprod_round(random, a, r1, r2, R::draw(random, 0, 1) == 1);
}

// Roots 2 and 5 give (x − 2)(x − 5). The wrong choices flip both signs, flip one sign, or put the
// sum 7 and the product 10 in place of the roots.
ArcadeRound QuadForgeGame::_factor_round(std::mt19937& random) {
    const int r1 = R::draw(random, 1, 5), r2 = r1 + R::draw(random, 1, 4);
    const int s = r1 + r2, p = r1 * r2;
    return R::_mk(random, QStringLiteral("حلّل إلى جداء: x² − %1x + %2").arg(s).arg(p),
                  QStringLiteral("(x − %1)(x − %2)").arg(r1).arg(r2),
                  {QStringLiteral("(x + %1)(x + %2)").arg(r1).arg(r2), QStringLiteral("(x − %1)(x + %2)").arg(r1).arg(r2),
                   QStringLiteral("(x − %1)(x − %2)").arg(s).arg(p)},
                  QStringLiteral("ابحث عن عددين مجموعهما %1 وجداؤهما %2").arg(s).arg(p));
}

// Eight rounds over five kinds wrap round, so the first three in the list come twice; reordering
// it changes which ones.
std::vector<ArcadeRound> QuadForgeGame::rounds(std::mt19937& random) {
    return ArcadeRound::in_turn(random, {_disc_round, _count_round, _roots_round, _sumprod_round, _factor_round}, 8);
}
