/*
 * Makes eight questions that match a double inequality to its interval. rounds() draws the ends
 * and whether each is included, and round_for writes the same four values once as a condition and
 * once, through interval(), as brackets. The wrong answers go through interval() too, so they
 * differ from the right one only in a bracket or an end.
 */
#include "arcade/interval_guard/IntervalGuardGame.h"

#include "arcade/ShooterSettings.h"

void IntervalGuardGame::_configure() { _configure_from(ShooterSettings::of("interval_guard")); }

// The French notation: a bracket turned outwards leaves its end out, so ]a , b[ is open at both.
QString IntervalGuardGame::interval(int a, int b, bool closed_left, bool closed_right) {
    return QStringLiteral("%1%2 , %3%4")
        .arg(closed_left ? QStringLiteral("[") : QStringLiteral("]"))
        .arg(a)
        .arg(b)
        .arg(closed_right ? QStringLiteral("]") : QStringLiteral("["));
}

ArcadeRound IntervalGuardGame::round_for(std::mt19937& random, int a, int b, bool closed_left, bool closed_right) {
    auto sign = [](bool closed) { return closed ? QStringLiteral("≤") : QStringLiteral("<"); };
    // For −2 ≤ x < 3 the answer is [−2 , 3[, against ]−2 , 3[, [−2 , 3], ]−2 , 3] and [−3 , 3[.
    return ArcadeRound::_mk(random,
                            QStringLiteral("الشرط: %1 %2 x %3 %4\nأطلق على المجال المطابق")
                                .arg(a)
                                .arg(sign(closed_left), sign(closed_right))
                                .arg(b),
                            interval(a, b, closed_left, closed_right),
                            {interval(a, b, !closed_left, closed_right), interval(a, b, closed_left, !closed_right),
                             interval(a, b, !closed_left, !closed_right), interval(a - 1, b, closed_left, closed_right)});
}

std::vector<ArcadeRound> IntervalGuardGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) {
        const int a = ArcadeRound::draw(random, -5, 3);
        // Drawn as a distance from a, so b is at least a + 2 and the ends never meet or cross.
        const int b = a + ArcadeRound::draw(random, 2, 6);
        const bool closed_left = ArcadeRound::draw(random, 0, 1) == 1;
        const bool closed_right = ArcadeRound::draw(random, 0, 1) == 1;
        out.push_back(round_for(random, a, b, closed_left, closed_right));
    }
    return out;
}
