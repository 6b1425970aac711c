#pragma once
#include "arcade/QuizArcadeBase.h"

#include <array>

// Roots, powers and scientific notation: two questions of each of four kinds, in a random order.
class GemMineGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/gem_mine/GemMineGame");
    using QuizArcadeBase::QuizArcadeBase;

    // (a, b, r): r is the whole square root of a × b.
    static constexpr std::array<std::array<int, 3>, 7> PRODUCTS{
        {{12, 3, 6}, {8, 2, 4}, {18, 2, 6}, {20, 5, 10}, {27, 3, 9}, {6, 6, 6}, {50, 2, 10}}};

    static ArcadeRound _root_simplify(std::mt19937& random);
    static ArcadeRound _root_product(std::mt19937& random);
    static ArcadeRound _exp_rule(std::mt19937& random);
    static ArcadeRound _sci(std::mt19937& random);
    // The same questions from given numbers.
    static ArcadeRound root_simplify(std::mt19937& random, int f, int m);
    static ArcadeRound root_product(std::mt19937& random, int a, int b, int r);
    static ArcadeRound exp_rule(std::mt19937& random, int a, int m, int n);
    static ArcadeRound sci(std::mt19937& random, int d, int e, int p);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
