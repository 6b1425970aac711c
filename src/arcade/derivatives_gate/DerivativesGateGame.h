/*
 * Declares a quiz whose round builders are static and take their generator as an argument, so they
 * can run without a game object.
 */
#pragma once
#include "arcade/QuizArcadeBase.h"

// Derivatives: power, affine, inverse, square root, sum rule, number derivative, tangent slope,
// sign and variation, once each in this order.
class DerivativesGateGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/derivatives_gate/DerivativesGateGame");
    using QuizArcadeBase::QuizArcadeBase;

    static ArcadeRound _power_round(std::mt19937& random);
    static ArcadeRound _affine_round(std::mt19937& random);
    static ArcadeRound _inv_round(std::mt19937& random);
    static ArcadeRound _sqrt_round(std::mt19937& random);
    static ArcadeRound _sum_rule_round(std::mt19937& random);
    static ArcadeRound _num_deriv_round(std::mt19937& random);
    static ArcadeRound _tangent_round(std::mt19937& random);
    static ArcadeRound _sign_round(std::mt19937& random);
    // Lets the caller fix the exponent; _power_round draws one and passes it here.
    static ArcadeRound power_round(std::mt19937& random, int n);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    // Feeds the game's own generator to the static builder.
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
