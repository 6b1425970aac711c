/*
 * Makes eight factorising rounds, each showing an expression as a barrier with one right
 * factorisation among wrong ones. rounds fixes how many there are of each kind and shuffles them;
 * round_for then draws the numbers for one kind and builds its options.
 */
#include "arcade/cipher_racing/CipherRacingGame.h"

#include "arcade/ShooterSettings.h"

#include <algorithm>

void CipherRacingGame::_configure() { _configure_from(ShooterSettings::of("cipher_racing")); }

ArcadeRound CipherRacingGame::round_for(std::mt19937& random, Kind kind) {
    const QString tail = QStringLiteral("\nوجّه سيارتك إلى التحليل الصحيح");
    switch (kind) {
    case Kind::DifferenceOfSquares: {
        // x² − a² = (x − a)(x + a)
        const int a = ArcadeRound::draw(random, 1, 9);
        const QString s = QString::number(a);
        // For a = 3 the barrier reads x^2 - 9 and the answer is (x - 3)(x + 3).
        return ArcadeRound::_mk(random, QStringLiteral("الحاجز: x^2 - %1").arg(a * a) + tail,
                                QStringLiteral("(x - %1)(x + %1)").arg(s),
                                {QStringLiteral("(x - %1)(x - %1)").arg(s), QStringLiteral("(x + %1)^2").arg(s),
                                 QStringLiteral("(x - %1)^2").arg(s), QStringLiteral("(x + %1)(x + %1)").arg(s)});
    }
    case Kind::PerfectSquare: {
        // x² + 2ax + a² = (x + a)²
        const int a = ArcadeRound::draw(random, 2, 7);
        const QString s = QString::number(a);
        // For a = 3 this shows x^2 + 6x + 9; the candidate (x + 4)^2 is off by one and (x + 3)(x +
        // 6) uses the middle coefficient as a factor's constant.
        return ArcadeRound::_mk(random, QStringLiteral("الحاجز: x^2 + %1x + %2").arg(2 * a).arg(a * a) + tail,
                                QStringLiteral("(x + %1)^2").arg(s),
                                {QStringLiteral("(x - %1)^2").arg(s), QStringLiteral("(x + %1)(x - %1)").arg(s),
                                 QStringLiteral("(x + %1)^2").arg(a + 1), QStringLiteral("(x + %1)(x + %2)").arg(a).arg(2 * a)});
    }
    // Leaves the switch for the code below, so the function ends in a return whatever the kind.
    case Kind::CommonFactor:
        break;
    }
    // kx² + kmx = kx(x + m); x(kx + km) factors out x alone and counts as wrong.
    const int k = ArcadeRound::draw(random, 2, 6);
    // 3 and 4 give 3x^2 + 12x = 3x(x + 4). The wrong options are 3x(x - 4), x(3x + 12) and 3(x +
    // 4), with 3x(3x + 4) as a spare.
    const int m = ArcadeRound::draw(random, 2, 6);
    return ArcadeRound::_mk(random, QStringLiteral("الحاجز: %1x^2 + %2x").arg(k).arg(k * m) + tail,
                            QStringLiteral("%1x(x + %2)").arg(k).arg(m),
                            {QStringLiteral("%1x(x - %2)").arg(k).arg(m), QStringLiteral("x(%1x + %2)").arg(k).arg(k * m),
                             QStringLiteral("%1(x + %2)").arg(k).arg(m), QStringLiteral("%1x(%1x + %2)").arg(k).arg(m)});
}

std::vector<ArcadeRound> CipherRacingGame::rounds(std::mt19937& random) {
    std::vector<Kind> kinds{Kind::DifferenceOfSquares, Kind::DifferenceOfSquares, Kind::DifferenceOfSquares,
                            Kind::PerfectSquare,       Kind::PerfectSquare,       Kind::PerfectSquare,
                            Kind::CommonFactor,        Kind::CommonFactor};
    // Only the order is random, so the mix of kinds stays the same in each game; numbers are drawn
    // separately and may repeat within a kind.
    std::shuffle(kinds.begin(), kinds.end(), random);
    std::vector<ArcadeRound> out;
    for (Kind kind : kinds) out.push_back(round_for(random, kind));
    return out;
}
