#pragma once
#include "arcade/QuizArcadeBase.h"

// Second-degree equations: discriminant, number of solutions, roots, sum or product of the roots
// and factoring, in this order, then the first three again.
class QuadForgeGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/quad_forge/QuadForgeGame");
    using QuizArcadeBase::QuizArcadeBase;

    static ArcadeRound _disc_round(std::mt19937& random);
    static ArcadeRound _count_round(std::mt19937& random);
    static ArcadeRound _roots_round(std::mt19937& random);
    static ArcadeRound _sumprod_round(std::mt19937& random);
    static ArcadeRound _factor_round(std::mt19937& random);
    // The same questions from given numbers.
    static ArcadeRound roots_round(std::mt19937& random, int r1, int r2);
    static ArcadeRound sumprod_round(std::mt19937& random, int a, int r1, int r2, bool product);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
