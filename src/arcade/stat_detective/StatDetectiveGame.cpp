/*
 * Builds eight multiple-choice questions on the mean, median and mode of short number series. The
 * underscored makers draw a series that suits their question and hand it to the public builder of
 * the same kind, which writes the text, the right answer and the wrong ones. The builders trust
 * the shape of what they get, so length and divisibility are settled in the makers.
 */
#include "arcade/stat_detective/StatDetectiveGame.h"

#include "arcade/QuizArcadeSettings.h"

#include <algorithm>
#include <numeric>

void StatDetectiveGame::_configure() { QuizArcadeSettings::of("stat_detective").apply(*this); }

QString StatDetectiveGame::_series_str(const std::vector<int>& values) {
    QStringList parts;
    for (int v : values) parts << QString::number(v);
    return parts.join(QStringLiteral(", "));
}

ArcadeRound StatDetectiveGame::mean_round(std::mt19937& random, const std::vector<int>& values) {
    const int total = std::accumulate(values.begin(), values.end(), 0);
    // Integer division, exact only when the total is a multiple of the count. The max avoids
    // dividing by zero on an empty series. The undivided total serves as one wrong answer.
    const int m = total / std::max<int>(1, int(values.size()));
    return ArcadeRound::_mk(random, QStringLiteral("أطوال المشتبه بهم (cm):\n%1\nاحسب الوسط الحسابي").arg(_series_str(values)),
                            QString::number(m), {m + 1, m - 1, m + 2, total}, QStringLiteral("الوسط = مجموع القيم ÷ عددها."));
}

ArcadeRound StatDetectiveGame::median_round(std::mt19937& random, const std::vector<int>& values) {
    // Sorts a copy, so the question still shows the series unsorted. Five values are needed, as
    // indexes up to 4 are read: 7, 2, 9, 4, 12 sorts to 2, 4, 7, 9, 12 and gives 7.
    std::vector<int> u = values;
    std::sort(u.begin(), u.end());
    return ArcadeRound::_mk(random, QStringLiteral("بصمات رقمية:\n%1\nأوجد الوسيط").arg(_series_str(values)),
                            QString::number(u[2]), {u[3], u[1], u[2] + 1, u[4]},
                            QStringLiteral("الوسيط = القيمة الوسطى بعد الترتيب التصاعدي."));
}

// The mode is taken from the caller and not checked against the series.
ArcadeRound StatDetectiveGame::mode_round(std::mt19937& random, const std::vector<int>& values, int mode, int other) {
    return ArcadeRound::_mk(random, QStringLiteral("أدلّة في مسرح الجريمة:\n%1\nما المنوال؟").arg(_series_str(values)),
                            QString::number(mode), {other, mode + 1, mode - 1, mode + 2},
                            QStringLiteral("المنوال = القيمة الأكثر تكراراً."));
}

// The last value makes the total a multiple of the count, so the mean is whole.
ArcadeRound StatDetectiveGame::_mean_round(std::mt19937& random) {
    const int n = ArcadeRound::draw(random, 4, 5);
    std::vector<int> values;
    for (int i = 0; i < n - 1; ++i) values.push_back(ArcadeRound::draw(random, 2, 20));
    const int sum = std::accumulate(values.begin(), values.end(), 0);
    // What is missing to the next multiple of n. With n = 5 and a sum of 29, base is 1; adding 5 ×
    // 2 makes the last value 11, the total 40 and the mean 8.
    int base = (n - sum % n) % n;
    // A sum that already divides would give a last value of 0; using n keeps it at 1 or more.
    if (base == 0) base = n;
    values.push_back(base + n * ArcadeRound::draw(random, 0, 3));
    // Hides which value was fitted.
    std::shuffle(values.begin(), values.end(), random);
    return mean_round(random, values);
}

ArcadeRound StatDetectiveGame::_median_round(std::mt19937& random) {
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) values.push_back(ArcadeRound::draw(random, 1, 25));
    return median_round(random, values);
}

ArcadeRound StatDetectiveGame::_mode_round(std::mt19937& random) {
    const int mode = ArcadeRound::draw(random, 3, 15);
    // Starting equal to the mode makes the loop draw at least once. The three values end up
    // distinct, so the mode, held three times, is unique.
    int first = mode;
    while (first == mode) first = ArcadeRound::draw(random, 1, 20);
    int second = mode;
    while (second == mode || second == first) second = ArcadeRound::draw(random, 1, 20);
    std::vector<int> values{mode, mode, mode, first, second};
    std::shuffle(values.begin(), values.end(), random);
    return mode_round(random, values, mode, second);
}

std::vector<ArcadeRound> StatDetectiveGame::rounds(std::mt19937& random) {
    // The order must match the counts 3, 3, 2 below, as each kind is an index into this table.
    static ArcadeRound (*const kinds[])(std::mt19937&) = {_mean_round, _median_round, _mode_round};
    std::vector<ArcadeRound> out;
    for (int kind : ArcadeRound::shuffled_kinds(random, {3, 3, 2})) out.push_back(kinds[kind](random));
    return out;
}
