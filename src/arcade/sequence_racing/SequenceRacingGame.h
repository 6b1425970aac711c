#pragma once
#include "arcade/QuizArcadeBase.h"

// Arithmetic and geometric sequences, indexed from u₀: a term of each, the next term, a sum, the
// direction and the general term, in this order, then a term of each again.
class SequenceRacingGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/sequence_racing/SequenceRacingGame");
    using QuizArcadeBase::QuizArcadeBase;

    static ArcadeRound _arith_term(std::mt19937& random);
    static ArcadeRound _geom_term(std::mt19937& random);
    static ArcadeRound _next_term(std::mt19937& random);
    static ArcadeRound _sum_round(std::mt19937& random);
    static ArcadeRound _direction_round(std::mt19937& random);
    static ArcadeRound _general_round(std::mt19937& random);
    static ArcadeRound geom_term(std::mt19937& random, int u0, int q, int n);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
