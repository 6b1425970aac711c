/*
 * Turns pairs of percentage changes into questions on their overall multiplier. rounds() shuffles
 * a copy of the table and passes eight pairs to round_for, which computes in whole hundredths and
 * turns them into text last, so no floating-point rounding comes in.
 */
#include "arcade/potion_alchemist/PotionAlchemistGame.h"

#include "arcade/ShooterSettings.h"

#include <algorithm>
#include <cstdlib>

// A new pair must keep (100 + p)(100 + q) divisible by 100, or round_for cuts the result: 25 and
// -25 would give 9375 / 100 = 93.
const PotionAlchemistGame::Change PotionAlchemistGame::CHANGES[10] = {
    {20, -10}, {25, -20}, {50, -50}, {10, 20}, {-10, -10}, {20, 20}, {-20, -50}, {10, -10}, {30, -10}, {40, -50},
};

namespace {
// Multipliers are worked out in hundredths, where every one of the table is exact.
QString hundredths(int value) {
    // The sign is written apart because -5 / 100 is 0 and would lose it. Padding to two digits
    // makes 105 read 1.05, not 1.5.
    return QStringLiteral("%1%2.%3").arg(value < 0 ? QStringLiteral("-") : QString()).arg(std::abs(value) / 100).arg(std::abs(value) % 100, 2, 10, QLatin1Char('0'));
}
QString change_text(int percent) {
    return QStringLiteral("%1 %2%").arg(percent < 0 ? QStringLiteral("اخفض بـ") : QStringLiteral("ارفع بـ")).arg(std::abs(percent));
}
}  // namespace

void PotionAlchemistGame::_configure() { _configure_from(ShooterSettings::of("potion_alchemist")); }

// Two changes in a row multiply: (1 + p/100)(1 + q/100), not 1 + (p + q)/100.
ArcadeRound PotionAlchemistGame::round_for(std::mt19937& random, Change change) {
    // For 20 and -10: 120 · 90 / 100 = 108, shown as 1.08, while adding the percentages gives the
    // wrong choice 1.10.
    const int m = (100 + change.first) * (100 + change.second) / 100;
    const int naive = 100 + change.first + change.second;
    return ArcadeRound::_mk(random,
                            QStringLiteral("الجرعة عبر أنبوبين: %1 ثم %2.\nما المعامل الضربي الإجمالي؟")
                                .arg(change_text(change.first), change_text(change.second)),
                            hundredths(m), {hundredths(naive), hundredths(m + 5), hundredths(m - 5), hundredths(m + 10)});
}

// Eight of the ten pairs, each once.
std::vector<ArcadeRound> PotionAlchemistGame::rounds(std::mt19937& random) {
    std::vector<Change> pairs(std::begin(CHANGES), std::end(CHANGES));
    std::shuffle(pairs.begin(), pairs.end(), random);
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) out.push_back(round_for(random, pairs[size_t(i)]));
    return out;
}
