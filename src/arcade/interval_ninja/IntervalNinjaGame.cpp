/*
 * Makes eight questions asking for the intersection or the union of two closed intervals. rounds()
 * draws ends that are sure to overlap, and round_for works out both results, using the one not
 * asked for as a wrong answer.
 */
#include "arcade/interval_ninja/IntervalNinjaGame.h"

#include "arcade/ShooterSettings.h"

#include <algorithm>

namespace {
QString closed(int from, int to) { return QStringLiteral("[%1, %2]").arg(from).arg(to); }
}  // namespace

void IntervalNinjaGame::_configure() { _configure_from(ShooterSettings::of("interval_ninja")); }

// With a < c < b the two overlap: [a, b] ∩ [c, d] = [c, min(b, d)] and the union is [a, max(b, d)].
ArcadeRound IntervalNinjaGame::round_for(std::mt19937& random, int a, int b, int c, int d, bool intersection) {
    // min and max also cover a second interval lying inside the first: [0, 5] and [1, 3] meet in
    // [1, 3] and join to [0, 5].
    const QString meet = closed(c, std::min(b, d)), join = closed(a, std::max(b, d));
    return ArcadeRound::_mk(random,
                            QStringLiteral("الأزرق %1 والأحمر %2.\nاقطع نتيجة: %3")
                                .arg(closed(a, b), closed(c, d),
                                     intersection ? QStringLiteral("التقاطع ∩") : QStringLiteral("الاتحاد ∪")),
                            intersection ? meet : join,
                            {intersection ? join : meet, closed(a, d), closed(c, b), closed(a, std::min(b, d))});
}

std::vector<ArcadeRound> IntervalNinjaGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) {
        const int a = ArcadeRound::draw(random, -4, 1);
        const int b = a + ArcadeRound::draw(random, 3, 5);
        // Strictly between a and b, as round_for needs; b is at least a + 3, so this range always
        // holds two values or more.
        const int c = ArcadeRound::draw(random, a + 1, b - 1);
        const int d = c + ArcadeRound::draw(random, 2, 5);
        const bool intersection = ArcadeRound::draw(random, 0, 1) == 0;
        out.push_back(round_for(random, a, b, c, d, intersection));
    }
    return out;
}
