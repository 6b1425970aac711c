/*
 * Makes the range, mean and median questions of a timed quiz. Each underscored maker draws a
 * series and passes it to the builder of its kind, which shows it in the order given and derives
 * the answer and the wrong ones from it. The mean goes the other way: the answer is chosen first
 * and the series is fitted to it.
 */
#include "arcade/stats_detective/StatsDetectiveGame.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

namespace {
using R = ArcadeRound;
QString num(int v) { return QString::number(v); }
std::vector<int> draws(std::mt19937& random, int count, int lo, int hi) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(R::draw(random, lo, hi));
    return out;
}
}  // namespace

QString StatsDetectiveGame::series_text(const std::vector<int>& values) {
    QStringList parts;
    for (int v : values) parts << num(v);
    return parts.join(QStringLiteral("; "));
}

ArcadeRound StatsDetectiveGame::range_round(std::mt19937& random, const std::vector<int>& v) {
    // Finds both extremes without sorting; the series must not be empty, as both iterators are
    // read. For 4, 17, 9, 2, 11 the answer is 15, with 17, 2, 19 and 16 as wrong ones.
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return R::_mk(random, QStringLiteral("السلسلة: %1\nما المدى (المدى = الأكبر − الأصغر)؟").arg(series_text(v)), num(*hi - *lo),
                  {num(*hi), num(*lo), num(*hi + *lo), num(*hi - *lo + 1)});
}

ArcadeRound StatsDetectiveGame::_range_round(std::mt19937& random) {
    const int n = R::draw(random, 5, 7);
    return range_round(random, draws(random, n, 1, 20));
}

// The last value makes the sum m × n; a draw that would push it out of 1 … 3m is drawn again whole.
std::vector<int> StatsDetectiveGame::mean_series(std::mt19937& random, int n, int m) {
    std::vector<int> values;
    int last = 0;
    do {
        values = draws(random, n - 1, 1, 2 * m);
        // With n = 4 and m = 5, draws of 3, 8, 6 leave 20 − 17 = 3, which is kept; 9, 8, 6 would
        // leave −3 and are drawn again.
        last = m * n - std::accumulate(values.begin(), values.end(), 0);
    } while (last < 1 || last > 3 * m);
    values.push_back(last);
    // Keeps the fitted value from always standing last.
    std::shuffle(values.begin(), values.end(), random);
    return values;
}

// m has to be the true mean, as it is not recomputed. The wrong answer m × size is then the
// undivided sum.
ArcadeRound StatsDetectiveGame::mean_round(std::mt19937& random, const std::vector<int>& v, int m) {
    return R::_mk(random, QStringLiteral("السلسلة: %1\nما المتوسط الحسابي؟").arg(series_text(v)), num(m),
                  {num(m + 1), num(m - 1), num(m * int(v.size()))});
}

ArcadeRound StatsDetectiveGame::_mean_round(std::mt19937& random) {
    const int n = R::draw(random, 3, 4);
    const int m = R::draw(random, 3, 8);
    return mean_round(random, mean_series(random, n, m), m);
}

ArcadeRound StatsDetectiveGame::median_round(std::mt19937& random, const std::vector<int>& v) {
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // The middle for an odd count; five values give index 2. An even count would give the upper of
    // the two middle values.
    const int med = sorted[sorted.size() / 2];
    return R::_mk(random, QStringLiteral("السلسلة: %1\nما الوسيط (القيمة الوسطى بعد الترتيب)؟").arg(series_text(v)), num(med),
                  {num(sorted.front()), num(sorted.back()), num(med + 1), num(med - 1)});
}

ArcadeRound StatsDetectiveGame::_median_round(std::mt19937& random) { return median_round(random, draws(random, 5, 1, 15)); }

std::vector<ArcadeRound> StatsDetectiveGame::rounds(std::mt19937& random) {
    return R::in_blocks(random, {_range_round, _mean_round, _median_round}, 3);
}
