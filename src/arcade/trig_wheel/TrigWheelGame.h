/*
 * Declares a quiz whose eight questions are built by static functions from a given random engine,
 * so they can be made without a game object.
 */
#pragma once
#include "arcade/ActionArcadeBase.h"

// Cosine and sine of the special angles 0°, 30°, 45°, 60° and 90°.
class TrigWheelGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/trig_wheel/TrigWheelGame");
    using ActionArcadeBase::ActionArcadeBase;

    static ArcadeRound round_for(std::mt19937& random, bool cosine, int angle);
    // Draws are independent, so a question may come up twice.
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
