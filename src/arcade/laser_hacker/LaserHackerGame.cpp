/*
 * Makes eight questions asking for the line through two given points. rounds() draws slope and
 * intercept, round_for turns them into the points, and line() writes the right and wrong equations
 * alike.
 */
#include "arcade/laser_hacker/LaserHackerGame.h"

#include "arcade/ShooterSettings.h"

#include <cstdlib>

void LaserHackerGame::_configure() { _configure_from(ShooterSettings::of("laser_hacker")); }

QString LaserHackerGame::line(int a, int b) {
    // Needed although rounds() never draws a slope of 0: the wrong answer with a + 1 reaches it
    // when a is −1.
    if (a == 0) return QStringLiteral("y = %1").arg(b);
    const QString slope = a == 1 ? QStringLiteral("x") : a == -1 ? QStringLiteral("-x") : QStringLiteral("%1x").arg(a);
    if (b == 0) return QStringLiteral("y = ") + slope;
    return QStringLiteral("y = %1 %2 %3").arg(slope, b > 0 ? QStringLiteral("+") : QStringLiteral("-")).arg(std::abs(b));
}

// Through A(0, b) and B(1, a + b): the intercept is b and the slope (a + b − b) / 1 = a.
ArcadeRound LaserHackerGame::round_for(std::mt19937& random, int a, int b) {
    // a = 2, b = −1 give B(1, 1) and y = 2x - 1, against y = 2x, y = -2x - 1, y = 3x - 1 and y =
    // 2x - 2.
    return ArcadeRound::_mk(random,
                            QStringLiteral("وجّه الليزر عبر النقطتين A(0, %1) و B(1, %2).\nما معادلة المستقيم؟").arg(b).arg(a + b),
                            line(a, b), {line(a, b + 1), line(-a, b), line(a + 1, b), line(a, b - 1)});
}

std::vector<ArcadeRound> LaserHackerGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) {
        // With a slope of 0 the wrong answer line(-a, b) would be the right one.
        int a = 0;
        while (a == 0) a = ArcadeRound::draw(random, -3, 3);
        const int b = ArcadeRound::draw(random, -4, 4);
        out.push_back(round_for(random, a, b));
    }
    return out;
}
