/*
 * Declares a shooter game whose rounds are built by static methods that take the generator, so
 * they can be called without a widget.
 */
#pragma once
#include "arcade/ActionArcadeBase.h"

// Intersection and union of two overlapping closed intervals.
class IntervalNinjaGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/interval_ninja/IntervalNinjaGame");
    using ActionArcadeBase::ActionArcadeBase;

    // Needs a < c < b and c ≤ d; intersection chooses which result is asked for.
    static ArcadeRound round_for(std::mt19937& random, int a, int b, int c, int d, bool intersection);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
