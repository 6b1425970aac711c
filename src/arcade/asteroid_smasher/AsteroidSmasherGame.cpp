#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"

#include "arcade/ShooterSettings.h"

#include <algorithm>

void AsteroidSmasherGame::_configure() { _configure_from(ShooterSettings::of("asteroid_smasher")); }

// n is at most 7 × 15 = 105, a product of at most three of these primes, so at least three never
// divide it and every round has four options.
ArcadeRound AsteroidSmasherGame::round_for(std::mt19937& random, int n) {
    static const int primes[] = {2, 3, 5, 7, 11, 13};
    QVariantList dividing, others;
    for (int p : primes) (n % p == 0 ? dividing : others) << p;
    std::shuffle(others.begin(), others.end(), random);
    const QString correct = dividing.isEmpty() ? QString() : dividing.at(ArcadeRound::draw(random, 0, int(dividing.size()) - 1)).toString();
    return ArcadeRound::_mk(random, QStringLiteral("الكويكب المركّب: %1\nأطلق عاملاً أوّليّاً له").arg(n), correct, others);
}

std::vector<ArcadeRound> AsteroidSmasherGame::rounds(std::mt19937& random) {
    static const int factors[] = {2, 3, 5, 7};
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 9; ++i) {
        const int p = factors[ArcadeRound::draw(random, 0, 3)];
        const int k = ArcadeRound::draw(random, 4, 15);
        out.push_back(round_for(random, p * k));
    }
    return out;
}
