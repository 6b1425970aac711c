/*
 * Makes Thales questions whose answers come out whole, because the ratio is chosen first and the
 * lengths are multiplied up from it. The drawing methods pick the numbers and the matching _round
 * methods build the question, so fixed numbers can be passed to the latter directly. rounds()
 * hands the three drawing methods to in_blocks.
 */
#include "arcade/pyramid_shadows/PyramidShadowsGame.h"

namespace {
using R = ArcadeRound;
QString num(int v) { return QString::number(v); }
}  // namespace

// With s = 2, t = 3, r = 4 the pyramid's shadow is 12 and its height 8, against 9, 7, 12 and 24.
ArcadeRound PyramidShadowsGame::shadow_round(std::mt19937& random, int s, int t, int r) {
    const int h = s * r;
    return R::_mk(random,
                  QStringLiteral("عصا طولها %1 م ظلّها %2 م، وفي نفس اللحظة ظلّ الهرم %3 م. ما ارتفاع الهرم؟").arg(s).arg(t).arg(t * r),
                  num(h), {num(h + 1), num(h - 1), num(t * r), num(s * t * r)});
}

ArcadeRound PyramidShadowsGame::_shadow(std::mt19937& random) {
    const int s = R::draw(random, 1, 4);
    const int t = R::draw(random, 1, 4);
    // A ratio of at least 2 makes the pyramid taller than the stick.
    const int r = R::draw(random, 2, 7);
    return shadow_round(random, s, t, r);
}

// For r = 3, AM = 2, AN = 4: AB = 6 and AC = 12. The wrong choice 8 adds the difference AB − AM to
// AN instead of using the ratio.
ArcadeRound PyramidShadowsGame::thales_round(std::mt19937& random, int r, int am, int an) {
    const int ab = am * r, ac = an * r;
    return R::_mk(random, QStringLiteral("في مثلث (MN) يوازي (BC): AM = %1، AB = %2، AN = %3. أوجد AC.").arg(am).arg(ab).arg(an),
                  num(ac), {num(ac + 1), num(ac - 1), num(an + ab - am), num(ab)});
}

ArcadeRound PyramidShadowsGame::_thales(std::mt19937& random) {
    const int r = R::draw(random, 2, 4);
    const int am = R::draw(random, 2, 5);
    const int an = R::draw(random, 2, 5);
    return thales_round(random, r, am, an);
}

// Cross products compare AM/AB with AN/AC without division: 2, 6, 3, 9 gives 18 = 18, parallel,
// but AC = 10 gives 20 against 18.
ArcadeRound PyramidShadowsGame::parallel_round(std::mt19937& random, int am, int ab, int an, int ac) {
    return R::_mk(random, QStringLiteral("AM = %1، AB = %2، AN = %3، AC = %4. هل (MN) يوازي (BC)؟").arg(am).arg(ab).arg(an).arg(ac),
                  am * ac == ab * an ? PARALLEL : NOT_PARALLEL, {PARALLEL, NOT_PARALLEL});
}

ArcadeRound PyramidShadowsGame::_parallel(std::mt19937& random) {
    const int r = R::draw(random, 2, 4);
    const int am = R::draw(random, 2, 4);
    const int an = R::draw(random, 2, 4);
    int ac = an * r;
    // AM is positive, so lengthening AC by 1 to 3 is sure to break the equality.
    if (R::draw(random, 0, 1) == 0) ac += R::draw(random, 1, 3);
    return parallel_round(random, am, am * r, an, ac);
}

std::vector<ArcadeRound> PyramidShadowsGame::rounds(std::mt19937& random) {
    return R::in_blocks(random, {_shadow, _thales, _parallel}, 3);
}
