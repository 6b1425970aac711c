#pragma once
#include "arcade/ActionArcadeBase.h"

// Vectors: translations, a vector's components from two points, and Chasles' relation.
class LaserBeamGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/laser_beam/LaserBeamGame");
    using ActionArcadeBase::ActionArcadeBase;

    static QString pair(int x, int y);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
