#pragma once
#include "arcade/ActionArcadeBase.h"

// Intervals as absolute-value inequalities: the enemy's centre and range give |x - c| ≤ r.
class AbsSniperGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/abs_sniper/AbsSniperGame");
    using ActionArcadeBase::ActionArcadeBase;

    static QString inequality(int c, int r);
    static ArcadeRound round_for(std::mt19937& random, int c, int r);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
