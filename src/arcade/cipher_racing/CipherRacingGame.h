#pragma once
#include "arcade/ActionArcadeBase.h"

// Factorising: differences of squares, perfect squares and common factors, three, three and two.
class CipherRacingGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/cipher_racing/CipherRacingGame");
    using ActionArcadeBase::ActionArcadeBase;

    enum class Kind { DifferenceOfSquares, PerfectSquare, CommonFactor };
    static ArcadeRound round_for(std::mt19937& random, Kind kind);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
