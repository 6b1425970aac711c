/*
 * Declares the game on divisors and fractions; its static builders work with any generator, and
 * the game hands them its own through _build_action_rounds.
 */
#pragma once
#include "arcade/ActionArcadeBase.h"

// Greatest common divisors and reducing fractions.
class DivisorHunterGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/divisor_hunter/DivisorHunterGame");
    using ActionArcadeBase::ActionArcadeBase;

    static ArcadeRound gcd_round(std::mt19937& random, int a, int b);
    static ArcadeRound fraction_round(std::mt19937& random, int n, int m);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
    QString _shown_prompt(const QString& prompt) const override;
};
