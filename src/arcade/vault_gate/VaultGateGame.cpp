/*
 * Builds nine rounds on systems of two equations, three for each of three levels with growing
 * ranges. rounds draws the solution first and derives the constants from it, so the answer is
 * whole without solving anything; round_for then words the question and its wrong pairs.
 */
#include "arcade/vault_gate/VaultGateGame.h"

#include "arcade/RisingShooterSettings.h"

#include <cstdlib>

namespace {

QString pair(int x, int y) { return QStringLiteral("(%1 ; %2)").arg(x).arg(y); }

// A coefficient of a level: never 0, which becomes the level's top value.
int coefficient(std::mt19937& random, int lo, int hi) {
    const int c = ArcadeRound::draw(random, lo, hi);
    return c == 0 ? hi : c;
}

}  // namespace

void VaultGateGame::_configure() { RisingShooterSettings::of("vault_gate").apply(*this); }

// Coefficients of 1 and -1 are written without the digit: (-1, -3, 5) gives "-x - 3y = 5". Both
// must differ from 0, as coefficient ensures, since a zero would be written out as a term.
QString VaultGateGame::equation(int a, int b, int c) {
    QString text = a == 1 ? QStringLiteral("x") : a == -1 ? QStringLiteral("-x") : QStringLiteral("%1x").arg(a);
    if (b == 1) text += QStringLiteral(" + y");
    else if (b == -1) text += QStringLiteral(" - y");
    else if (b > 0) text += QStringLiteral(" + %1y").arg(b);
    else text += QStringLiteral(" - %1y").arg(std::abs(b));
    return text + QStringLiteral(" = %1").arg(c);
}

// The wrong pairs are typical slips: for (2 ; 5) they are (5 ; 2), (3 ; 5), (2 ; 4) and (-2 ; 5).
ArcadeRound VaultGateGame::round_for(std::mt19937& random, const System& s, int x, int y) {
    return ArcadeRound::_mk(random,
                            QStringLiteral("حل الجملة: %1 ، %2").arg(equation(s.a1, s.b1, s.c1), equation(s.a2, s.b2, s.c2)),
                            pair(x, y), {pair(y, x), pair(x + 1, y), pair(x, y - 1), pair(-x, y)});
}

std::vector<ArcadeRound> VaultGateGame::rounds(std::mt19937& random) {
    struct Level {
        int lo, hi, coef_lo, coef_hi;
    };
    const Level levels[] = {{1, 5, 1, 3}, {-4, 4, -4, 4}, {-6, 6, -6, 6}};
    std::vector<ArcadeRound> out;
    for (const Level& level : levels)
        for (int i = 0; i < 3; ++i) {
            const int x = ArcadeRound::draw(random, level.lo, level.hi), y = ArcadeRound::draw(random, level.lo, level.hi);
            System s{};
            s.a1 = coefficient(random, level.coef_lo, level.coef_hi);
            s.b1 = coefficient(random, level.coef_lo, level.coef_hi);
            s.a2 = coefficient(random, level.coef_lo, level.coef_hi);
            // A zero determinant would mean no single solution: 1, 2 and 2, 4 give 1·4 - 2·2 = 0.
            // As a1 is not 0, at most one b2 does this, so a new draw can escape it.
            s.b2 = coefficient(random, level.coef_lo, level.coef_hi);
            // Only b2 is drawn again, so the rest of the system stays as drawn.
            while (s.a1 * s.b2 - s.a2 * s.b1 == 0) s.b2 = coefficient(random, level.coef_lo, level.coef_hi);
            // With x = 4, y = 1 and coefficients 2 and 3, the constant is 11.
            s.c1 = s.a1 * x + s.b1 * y;
            s.c2 = s.a2 * x + s.b2 * y;
            out.push_back(round_for(random, s, x, y));
        }
    return out;
}
