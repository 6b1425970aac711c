#pragma once
#include "arcade/ActionArcadeBase.h"

// Intervals from inequalities: the four bracketings of a and b, one of them the condition's.
class IntervalGuardGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/interval_guard/IntervalGuardGame");
    using ActionArcadeBase::ActionArcadeBase;

    static QString interval(int a, int b, bool closed_left, bool closed_right);
    static ArcadeRound round_for(std::mt19937& random, int a, int b, bool closed_left, bool closed_right);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
