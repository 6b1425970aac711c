#pragma once
#include "arcade/ActionArcadeBase.h"

// Systems of two linear equations with one integer solution.
class VaultGateGame : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/vault_gate/VaultGateGame");
    using ActionArcadeBase::ActionArcadeBase;

    struct System {
        int a1, b1, c1, a2, b2, c2;
    };
    // a·x + b·y = c as the pupil reads it.
    static QString equation(int a, int b, int c);
    static ArcadeRound round_for(std::mt19937& random, const System& system, int x, int y);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_action_rounds() override { return rounds(rng()); }
};
