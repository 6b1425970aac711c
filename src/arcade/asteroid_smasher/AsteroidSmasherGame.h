/*
 * Each number in rounds is a product p × k with p one of 2, 3, 5 and 7, so round_for finds at
 * least one prime that is right to shoot.
 */
#pragma once
#include "arcade/ActionArcadeBase.h"

// Prime factors: shoot a prime that divides the asteroid's number.
class AsteroidSmasherGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/asteroid_smasher/AsteroidSmasherGame");
    using ActionArcadeBase::ActionArcadeBase;

    static ArcadeRound round_for(std::mt19937& random, int n);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
