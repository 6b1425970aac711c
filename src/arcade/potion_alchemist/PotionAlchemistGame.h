#pragma once
#include "arcade/ActionArcadeBase.h"

// Successive percentage changes: the overall multiplier of two changes in a row.
class PotionAlchemistGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/potion_alchemist/PotionAlchemistGame");
    using ActionArcadeBase::ActionArcadeBase;

    struct Change { int first, second; };  // percentages, a fall negative
    static const Change CHANGES[10];
    static ArcadeRound round_for(std::mt19937& random, Change change);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
