#pragma once
#include "arcade/TimedChoiceBase.h"

// The Thales property against the clock: a pyramid's height from shadows, a length in a triangle
// cut by a parallel, then whether two lines are parallel.
class PyramidShadowsGame : public TimedChoiceBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/pyramid_shadows/PyramidShadowsGame");
    static inline const QString PARALLEL = QStringLiteral("متوازيان");
    static inline const QString NOT_PARALLEL = QStringLiteral("غير متوازيين");
    using TimedChoiceBase::TimedChoiceBase;

    static ArcadeRound _shadow(std::mt19937& random);
    static ArcadeRound _thales(std::mt19937& random);
    static ArcadeRound _parallel(std::mt19937& random);
    // The same questions from given numbers: a stick of s with shadow t and the ratio r; AM, AN
    // and the ratio r; AM, AB, AN and AC.
    static ArcadeRound shadow_round(std::mt19937& random, int s, int t, int r);
    static ArcadeRound thales_round(std::mt19937& random, int r, int am, int an);
    static ArcadeRound parallel_round(std::mt19937& random, int am, int ab, int an, int ac);
    // Three shadows, three lengths, three parallel checks.
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override { _configure_from(TimedChoiceSettings::of("pyramid_shadows")); }
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
