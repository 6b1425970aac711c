#pragma once
#include "arcade/ActionArcadeBase.h"

// The line through A(0, b) and B(1, a + b): y = ax + b.
class LaserHackerGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/laser_hacker/LaserHackerGame");
    using ActionArcadeBase::ActionArcadeBase;

    static QString line(int a, int b);
    static ArcadeRound round_for(std::mt19937& random, int a, int b);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
