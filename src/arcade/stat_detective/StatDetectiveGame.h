#pragma once
#include "arcade/QuizArcadeBase.h"

// Mean, median and mode of short series: three, three and two questions, in a random order.
class StatDetectiveGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/stat_detective/StatDetectiveGame");
    using QuizArcadeBase::QuizArcadeBase;

    // The values in decimal joined by ", ".
    static QString _series_str(const std::vector<int>& values);

    static ArcadeRound _mean_round(std::mt19937& random);
    static ArcadeRound _median_round(std::mt19937& random);
    static ArcadeRound _mode_round(std::mt19937& random);
    // The same questions from a given series (in the order shown); the mode's holds M three times
    // and `other` is the second of its two other values.
    static ArcadeRound mean_round(std::mt19937& random, const std::vector<int>& values);
    static ArcadeRound median_round(std::mt19937& random, const std::vector<int>& values);
    static ArcadeRound mode_round(std::mt19937& random, const std::vector<int>& values, int mode, int other);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
