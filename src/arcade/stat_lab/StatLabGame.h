#pragma once
#include "arcade/QuizArcadeBase.h"

// Statistics of short series: mean, median, range, variance, standard deviation, quartile and
// relative frequency, in this order, then a second mean.
class StatLabGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/stat_lab/StatLabGame");
    using QuizArcadeBase::QuizArcadeBase;

    // k draws from 1 to 15, ascending.
    static std::vector<int> _series(std::mt19937& random, int k);
    // The values joined by " ، ".
    static QString series_text(const std::vector<int>& values);

    static ArcadeRound _mean_round(std::mt19937& random);
    static ArcadeRound _median_round(std::mt19937& random);
    static ArcadeRound _range_round(std::mt19937& random);
    static ArcadeRound _variance_round(std::mt19937& random);
    static ArcadeRound _stddev_round(std::mt19937& random);
    static ArcadeRound _quartile_round(std::mt19937& random);
    static ArcadeRound _freq_round(std::mt19937& random);
    // The same questions from a given ascending series.
    static ArcadeRound mean_round(std::mt19937& random, const std::vector<int>& values);
    static ArcadeRound median_round(std::mt19937& random, const std::vector<int>& values);
    static ArcadeRound quartile_round(std::mt19937& random, const std::vector<int>& values, bool third);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
