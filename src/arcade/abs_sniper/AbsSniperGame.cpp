/*
 * Builds eight rounds that ask which inequality describes a zone given by centre and radius.
 * rounds() draws the two numbers, round_for() words the question and picks the wrong options, and
 * inequality() writes each option.
 */
#include "arcade/abs_sniper/AbsSniperGame.h"

#include "arcade/ShooterSettings.h"

void AbsSniperGame::_configure() { _configure_from(ShooterSettings::of("abs_sniper")); }

// |x - c| ≤ r holds exactly on [c - r, c + r]: the centre and the radius of the zone.
QString AbsSniperGame::inequality(int c, int r) {
    if (c == 0) return QStringLiteral("|x| ≤ %1").arg(r);
    if (c > 0) return QStringLiteral("|x - %1| ≤ %2").arg(c).arg(r);
    // c is negative here and printed with its sign turned: c = -3 and r = 2 give |x + 3| ≤ 2.
    return QStringLiteral("|x + %1| ≤ %2").arg(-c).arg(r);
}

ArcadeRound AbsSniperGame::round_for(std::mt19937& random, int c, int r) {
    // Each wrong option shifts the centre by one or widens the radius, so none describes the same
    // zone. For c = 2 and r = 3 they are |x - 3| ≤ 3, |x - 2| ≤ 4, |x - 1| ≤ 3 and |x - 2| ≤ 5.
    return ArcadeRound::_mk(random,
                            QStringLiteral("العدو في المركز c = %1 ونطاق التدمير r = %2.\nأطلق على المتراجحة الصحيحة").arg(c).arg(r),
                            inequality(c, r),
                            {inequality(c + 1, r), inequality(c, r + 1), inequality(c - 1, r), inequality(c, r + 2)});
}

std::vector<ArcadeRound> AbsSniperGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) {
        const int c = ArcadeRound::draw(random, -4, 6);
        const int r = ArcadeRound::draw(random, 1, 4);
        out.push_back(round_for(random, c, r));
    }
    return out;
}
