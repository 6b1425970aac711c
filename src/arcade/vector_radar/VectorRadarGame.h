#pragma once
#include "arcade/ActionArcadeBase.h"

// Vectors in coordinates: a vector from two points, a midpoint, a magnitude.
class VectorRadarGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/vector_radar/VectorRadarGame");
    using ActionArcadeBase::ActionArcadeBase;

    enum class Kind { Vector, Midpoint, Magnitude };
    static ArcadeRound round_for(std::mt19937& random, Kind kind);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
