/*
 * Makes eight rounds, each of a kind drawn at random: a vector from two points, a midpoint or a
 * magnitude. round_for picks the numbers, computes the answer and passes it to ArcadeRound::_mk
 * with wrong answers that come from common mistakes.
 */
#include "arcade/vector_radar/VectorRadarGame.h"

#include "arcade/ShooterSettings.h"

namespace {
QString pair(int x, int y) { return QStringLiteral("(%1 , %2)").arg(x).arg(y); }
QString points(int xa, int ya, int xb, int yb) {
    return QStringLiteral("A(%1, %2) و B(%3, %4)").arg(xa).arg(ya).arg(xb).arg(yb);
}
}  // namespace

void VectorRadarGame::_configure() { _configure_from(ShooterSettings::of("vector_radar")); }

ArcadeRound VectorRadarGame::round_for(std::mt19937& random, Kind kind) {
    auto draw = [&random](int lo, int hi) { return ArcadeRound::draw(random, lo, hi); };
    switch (kind) {
    case Kind::Vector: {
        // AB = (xB − xA, yB − yA)
        const int xa = draw(-5, 5), ya = draw(-5, 5), xb = draw(-5, 5), yb = draw(-5, 5);
        // For A(1, 2) and B(4, 0) the answer is (3 , -2); the wrong ones are BA (-3 , 2), one off
        // in x (4 , -2), the sum (5 , 2) and the swapped pair (-2 , 3).
        return ArcadeRound::_mk(random, points(xa, ya, xb, yb) + QStringLiteral("\nأطلق على إحداثيّي الشعاع AB"),
                                pair(xb - xa, yb - ya),
                                {pair(xa - xb, ya - yb), pair(xb - xa + 1, yb - ya), pair(xa + xb, ya + yb), pair(yb - ya, xb - xa)});
    }
    case Kind::Midpoint: {
        // Even coordinates, so the midpoint ((xA + xB)/2, (yA + yB)/2) is a pair of integers.
        const int xa = 2 * draw(-3, 3), ya = 2 * draw(-3, 3), xb = 2 * draw(-3, 3), yb = 2 * draw(-3, 3);
        const int mx = (xa + xb) / 2, my = (ya + yb) / 2;
        // For A(2, -4) and B(6, 0) the answer is (4 , -2); AB (4 , 4) and the undivided sum (8 ,
        // -4) are among the wrong ones.
        return ArcadeRound::_mk(random, points(xa, ya, xb, yb) + QStringLiteral("\nأطلق على إحداثيّي منتصف [AB]"),
                                pair(mx, my), {pair(mx + 1, my), pair(xb - xa, yb - ya), pair(mx, my + 1), pair(xa + xb, ya + yb)});
    }
    // Handled after the switch, so the function ends in a return on every path.
    case Kind::Magnitude:
        break;
    }
    // ‖(x, y)‖ = √(x² + y²), whole for these Pythagorean triples.
    static const int triples[4][3] = {{3, 4, 5}, {6, 8, 10}, {5, 12, 13}, {8, 15, 17}};
    const int* t = triples[draw(0, 3)];
    // The triple 3, 4, 5 asks for 5 against 7, 6, 4 and 12.
    return ArcadeRound::_mk(random, QStringLiteral("شعاع إحداثيّاه (%1 , %2)\nأطلق على طويلته ‖u‖").arg(t[0]).arg(t[1]),
                            QString::number(t[2]), {t[0] + t[1], t[2] + 1, t[2] - 1, t[0] * t[1]});
}

std::vector<ArcadeRound> VectorRadarGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    // The bounds 0 to 2 are the values of Kind and must follow it if a kind is added.
    for (int i = 0; i < 8; ++i) out.push_back(round_for(random, Kind(ArcadeRound::draw(random, 0, 2))));
    return out;
}
