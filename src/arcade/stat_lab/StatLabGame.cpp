/*
 * Builds the questions of a statistics quiz from short random series. The makers draw through
 * _series, which sorts, so the builders can read the median, extremes and quartiles by position.
 * Where a random series would give an awkward answer, the maker redraws it or uses a fixed pattern
 * whose answer is known beforehand.
 */
#include "arcade/stat_lab/StatLabGame.h"

#include "arcade/QuizArcadeSettings.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

namespace {
using R = ArcadeRound;
// Five values two apart, with mean a + 4 and variance 8 for every a, as shifting a series leaves
// its spread unchanged.
std::vector<int> even_steps(int a) { return {a, a + 2, a + 4, a + 6, a + 8}; }
QString fill(QString format, const std::vector<int>& values) {
    // Each arg call replaces the lowest-numbered marker left, so the values land in %1, %2 and so
    // on in order. There must be as many values as markers.
    for (int v : values) format = format.arg(v);
    return format;
}
}  // namespace

void StatLabGame::_configure() { QuizArcadeSettings::of("stat_lab").apply(*this); }

std::vector<int> StatLabGame::_series(std::mt19937& random, int k) {
    std::vector<int> values;
    for (int i = 0; i < k; ++i) values.push_back(R::draw(random, 1, 15));
    std::sort(values.begin(), values.end());
    return values;
}

QString StatLabGame::series_text(const std::vector<int>& values) {
    QStringList parts;
    for (int v : values) parts << QString::number(v);
    return parts.join(QStringLiteral(" ، "));
}

ArcadeRound StatLabGame::mean_round(std::mt19937& random, const std::vector<int>& values) {
    // Expects exactly three values with a sum divisible by 3: 2, 5, 11 gives 6, with 7, 4 and the
    // middle value 5 as wrong answers.
    const int m = std::accumulate(values.begin(), values.end(), 0) / 3;
    return R::_mk(random, fill(QStringLiteral("المتوسط الحسابي للسلسلة %1 ، %2 ، %3 هو:"), values), QString::number(m),
                  {m + 1, m - 2, values[1]}, QStringLiteral("المتوسط = المجموع ÷ العدد"));
}

ArcadeRound StatLabGame::_mean_round(std::mt19937& random) {
    // The whole series is redrawn until its sum divides by 3, so the mean is whole.
    std::vector<int> values = _series(random, 3);
    while (std::accumulate(values.begin(), values.end(), 0) % 3 != 0) values = _series(random, 3);
    return mean_round(random, values);
}

ArcadeRound StatLabGame::median_round(std::mt19937& random, const std::vector<int>& v) {
    // Position 2 is the median only because the five values come sorted. Half the sum of the
    // extremes is a wrong answer: 2, 5, 6, 9, 14 gives 6 against 5, 9 and 8.
    return R::_mk(random, fill(QStringLiteral("وسيط السلسلة المرتّبة %1 ، %2 ، %3 ، %4 ، %5 هو:"), v), QString::number(v[2]),
                  {v[1], v[3], (v[0] + v[4]) / 2}, QStringLiteral("الوسيط = القيمة الوسطى بعد الترتيب"));
}

ArcadeRound StatLabGame::_median_round(std::mt19937& random) { return median_round(random, _series(random, 5)); }

ArcadeRound StatLabGame::_range_round(std::mt19937& random) {
    const std::vector<int> v = _series(random, 4);
    // Sorted, so the extremes are the ends: 3, 5, 9, 12 gives 9, with 11, 12 and the inner gap 4
    // as wrong answers.
    const int range = v[3] - v[0];
    return R::_mk(random, fill(QStringLiteral("مدى السلسلة %1 ، %2 ، %3 ، %4 هو:"), v), QString::number(range),
                  {range + 2, v[3], v[2] - v[1]}, QStringLiteral("المدى = أكبر قيمة − أصغر قيمة"));
}

ArcadeRound StatLabGame::_variance_round(std::mt19937& random) {
    std::vector<int> v = even_steps(R::draw(random, 1, 4));
    // A sixth entry, the mean, for marker %6; it is not part of the series. With a = 3 the values
    // 3, 5, 7, 9, 11 have mean 7 and squared deviations 16, 4, 0, 4, 16, so 40 / 5 = 8.
    v.push_back(v[0] + 4);
    return R::_mk(random, fill(QStringLiteral("تباين السلسلة %1 ، %2 ، %3 ، %4 ، %5 (متوسطها %6) يساوي:"), v),
                  QStringLiteral("8"), {QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("16")},
                  QStringLiteral("V = متوسط مربعات الانحرافات عن المتوسط"));
}

ArcadeRound StatLabGame::_stddev_round(std::mt19937& random) {
    // The same pattern has variance 8 whatever the start, so the fixed answer √8 = 2√2 holds.
    return R::_mk(random, fill(QStringLiteral("الانحراف المعياري للسلسلة %1 ، %2 ، %3 ، %4 ، %5 (تباينها 8) يساوي:"),
                               even_steps(R::draw(random, 1, 4))),
                  QStringLiteral("2√2"), {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("4")},
                  QStringLiteral("σ = √(التباين) = √8"));
}

// Needs seven ascending values. The quartile ranks 7/4 and 21/4 round up to 2 and 6, hence indexes
// 1 and 5: 1, 3, 4, 8, 9, 12, 15 gives Q1 = 3 and Q3 = 12. Each quartile is a wrong answer for the
// other.
ArcadeRound StatLabGame::quartile_round(std::mt19937& random, const std::vector<int>& v, bool third) {
    const QString series = series_text(v);
    if (third)
        return R::_mk(random, QStringLiteral("الربيع الثالث Q3 للسلسلة %1 هو:").arg(series), QString::number(v[5]),
                      {v[4], v[1], v[6]}, QStringLiteral("Q3 تفصل أول 75% من القيم"));
    return R::_mk(random, QStringLiteral("الربيع الأول Q1 للسلسلة %1 هو:").arg(series), QString::number(v[1]),
                  {v[2], v[5], v[0]}, QStringLiteral("Q1 تفصل أول 25% من القيم"));
}

ArcadeRound StatLabGame::_quartile_round(std::mt19937& random) {
    const std::vector<int> v = _series(random, 7);
    return quartile_round(random, v, R::draw(random, 0, 1) == 1);
}

ArcadeRound StatLabGame::_freq_round(std::mt19937& random) {
    // Both totals divide by 4, so the quarter is whole (5 or 10) and the answer is 25% either way.
    const int n = R::draw(random, 0, 1) == 0 ? 20 : 40;
    return R::_mk(random, QStringLiteral("من بين %1 تلميذاً نجح %2. التكرار النسبي للناجحين:").arg(n).arg(n / 4),
                  QStringLiteral("25%"), {QStringLiteral("50%"), QStringLiteral("20%"), QStringLiteral("40%")},
                  QStringLiteral("التكرار النسبي = العدد ÷ المجموع"));
}

std::vector<ArcadeRound> StatLabGame::rounds(std::mt19937& random) {
    // Eight questions from seven kinds, so the first in the list comes round again.
    return ArcadeRound::in_turn(random, {_mean_round, _median_round, _range_round, _variance_round, _stddev_round,
                                         _quartile_round, _freq_round}, 8);
}
