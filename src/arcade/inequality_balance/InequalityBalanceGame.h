#pragma once
#include "arcade/QuizArcadeBase.h"

#include <QStringList>

// First-degree inequalities: eight of one kind, the direction turning when dividing by a negative.
class InequalityBalanceGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/inequality_balance/InequalityBalanceGame");
    using QuizArcadeBase::QuizArcadeBase;

    static inline const QStringList RELS{QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("≤"), QStringLiteral("≥")};
    static QString FLIP(const QString& rel);  // "<" and ">", "≤" and "≥" swapped
    // The left side a·x + b as written: x, -x, 3x, then + b or - |b| unless b is 0.
    static QString _affine(int a, int b);

    // The question of a·x + b R a·s + b, whose solution is x R′ s.
    static ArcadeRound round_for(std::mt19937& random, int a, int s, int b, const QString& rel);
    static ArcadeRound _inequality(std::mt19937& random);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
