#pragma once
#include "arcade/QuizArcadeBase.h"

#include <array>

// Analytic geometry of the plane: distance, midpoint, slope, line, parallel or perpendicular slope
// and vector, always in this order.
class AnalyticRadarGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/analytic_radar/AnalyticRadarGame");
    using QuizArcadeBase::QuizArcadeBase;

    // Right triangles with whole sides (p, q, h).
    static constexpr std::array<std::array<int, 3>, 5> TRIPLES{{{3, 4, 5}, {6, 8, 10}, {5, 12, 13}, {8, 15, 17}, {7, 24, 25}}};

    static ArcadeRound _dist_round(std::mt19937& random);
    static ArcadeRound _mid_round(std::mt19937& random);
    static ArcadeRound _slope_round(std::mt19937& random);
    static ArcadeRound _line_round(std::mt19937& random);
    static ArcadeRound _parallel_round(std::mt19937& random);
    static ArcadeRound _vector_round(std::mt19937& random);
    // The same questions from given numbers.
    static ArcadeRound slope_round(std::mt19937& random, int xa, int ya, int run, int rise);
    static ArcadeRound line_round(std::mt19937& random, int a, int x0, int b);
    static ArcadeRound parallel_round(std::mt19937& random, int a, bool perpendicular);
    static ArcadeRound vector_round(std::mt19937& random, int xa, int ya, int p, int q);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
