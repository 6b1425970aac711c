/*
 * Makes nine vector questions, three of each kind, in a fixed order of kinds. Each loop draws four
 * coordinates, computes the answer from them and derives the wrong answers from the same numbers.
 */
#include "arcade/laser_beam/LaserBeamGame.h"

#include "arcade/RisingShooterSettings.h"

void LaserBeamGame::_configure() { RisingShooterSettings::of("laser_beam").apply(*this); }

QString LaserBeamGame::pair(int x, int y) { return QStringLiteral("(%1 ; %2)").arg(x).arg(y); }

std::vector<ArcadeRound> LaserBeamGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    const auto draw = [&](int lo, int hi) { return ArcadeRound::draw(random, lo, hi); };
    for (int i = 0; i < 3; ++i) {
        // A(2 ; −1) moved by u(3 ; 4) lands on (5 ; 3). The wrong answers subtract u, swap its
        // components, give u itself, or miss x by one.
        const int xa = draw(-5, 5), ya = draw(-5, 5), xu = draw(-5, 5), yu = draw(-5, 5);
        out.push_back(ArcadeRound::_mk(
            random,
            QStringLiteral("النقطة A(%1 ; %2) صورتها بالانسحاب الذي شعاعه u(%3 ; %4) هي؟").arg(xa).arg(ya).arg(xu).arg(yu),
            pair(xa + xu, ya + yu), {pair(xa - xu, ya - yu), pair(xa + yu, ya + xu), pair(xu, yu), pair(xa + xu + 1, ya + yu)}));
    }
    for (int i = 0; i < 3; ++i) {
        // End minus start: A(1 ; 2) and B(4 ; −3) give (3 ; −5), while the wrong (−3 ; 5) is BA.
        const int xa = draw(-6, 6), ya = draw(-6, 6), xb = draw(-6, 6), yb = draw(-6, 6);
        out.push_back(ArcadeRound::_mk(
            random, QStringLiteral("أوجد إحداثيي الشعاع AB حيث A(%1 ; %2) و B(%3 ; %4).").arg(xa).arg(ya).arg(xb).arg(yb),
            pair(xb - xa, yb - ya),
            {pair(xa - xb, ya - yb), pair(xa + xb, ya + yb), pair(yb - ya, xb - xa), pair(xb - xa + 1, yb - ya)}));
    }
    for (int i = 0; i < 3; ++i) {
        // AB + BC = AC, so the components add: (2 ; 3) and (−1 ; 4) give (1 ; 7).
        const int x1 = draw(-6, 6), y1 = draw(-6, 6), x2 = draw(-6, 6), y2 = draw(-6, 6);
        out.push_back(ArcadeRound::_mk(
            random,
            QStringLiteral("بحسب علاقة شال والشعاعان AB(%1 ; %2) و BC(%3 ; %4)، أوجد AC.").arg(x1).arg(y1).arg(x2).arg(y2),
            pair(x1 + x2, y1 + y2), {pair(x1 - x2, y1 - y2), pair(x2, y2), pair(x1, y1), pair(x1 + x2 + 1, y1 + y2)}));
    }
    return out;
}
