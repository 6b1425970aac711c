#pragma once
#include "arcade/TimedChoiceBase.h"

// Statistics against the clock: the range, the mean and the median of short series.
class StatsDetectiveGame : public TimedChoiceBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/stats_detective/StatsDetectiveGame");
    using TimedChoiceBase::TimedChoiceBase;

    // The values in the order given, joined by "; ".
    static QString series_text(const std::vector<int>& values);
    // n values whose mean is exactly m, each from 1 to 3m, shuffled.
    static std::vector<int> mean_series(std::mt19937& random, int n, int m);

    static ArcadeRound _range_round(std::mt19937& random);
    static ArcadeRound _mean_round(std::mt19937& random);
    static ArcadeRound _median_round(std::mt19937& random);
    // The same questions from a given series (and, for the mean, its mean).
    static ArcadeRound range_round(std::mt19937& random, const std::vector<int>& values);
    static ArcadeRound mean_round(std::mt19937& random, const std::vector<int>& values, int m);
    static ArcadeRound median_round(std::mt19937& random, const std::vector<int>& values);
    // Three ranges, three means, three medians.
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override { _configure_from(TimedChoiceSettings::of("stats_detective")); }
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
