#pragma once
#include "arcade/QuizArcadeBase.h"

#include <array>

// Plane sections and volumes of solids: four questions of each kind, in a random order.
class SpaceEngineerGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/space_engineer/SpaceEngineerGame");
    using QuizArcadeBase::QuizArcadeBase;

    struct Cut {
        const char* situation;
        const char* shape;
    };
    static const std::array<Cut, 6> CUTS;
    static const std::array<const char*, 4> SHAPES;
    enum class Solid { Cube, Cuboid, Cylinder, Pyramid };

    static ArcadeRound _cut_round(std::mt19937& random);
    static ArcadeRound _volume_round(std::mt19937& random);
    // The same questions from a given row of CUTS, or a given solid and its measures (the cube takes
    // a; the cuboid l, w, h; the cylinder r, h; the pyramid a and k, its height being 3k).
    static ArcadeRound cut_round(std::mt19937& random, int row);
    static ArcadeRound volume_round(std::mt19937& random, Solid solid, int p, int q = 0, int s = 0);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
