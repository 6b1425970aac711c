#pragma once
#include "arcade/ActionArcadeBase.h"

// Trigonometry in the right triangle: the ratios, their values at 30°, 45° and 60°, and sides.
class AngleSniperGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/angle_sniper/AngleSniperGame");
    using ActionArcadeBase::ActionArcadeBase;

    enum class Ratio { Sin, Cos, Tan };
    // The value round of a function at 30, 45 or 60 degrees.
    static ArcadeRound value_round(std::mt19937& random, Ratio ratio, int angle);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
    QString _shown_prompt(const QString& prompt) const override;
};
