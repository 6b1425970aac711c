#pragma once
#include "runner/RunnerQuestion.h"

#include <QStringList>
#include <random>

// The questions of the topics beyond the core ones (probability, sequences, functions,
// trigonometry, equations, statistics, geometry, complex numbers, integration, percentages):
// three templates per stage level, each with the rule it exercises and, where the answer is a
// percentage or a multiple of π, the unit written after the numbers.
class MathRunnerTopicBank {
public:
    // By 3AS topic index − 5 and by 4AM topic index − 3; an entry's name selects its templates.
    static const QStringList EXTRA_3;
    static const QStringList EXTRA_4;

    // topic: 5-13 for 3AS, 3-7 for any other year (held to that range); level 1-3.
    static RunnerQuestion make(const QString& y, int topic, int level, int n, std::mt19937& r);
};
