/*
 * Asks for the cosine or sine of a special angle, with one table of values serving both functions.
 * rounds picks the function and the angle at random, and round_for looks up the answer and offers
 * the other four values as wrong ones.
 */
#include "arcade/trig_wheel/TrigWheelGame.h"

#include "arcade/ShooterSettings.h"

#include <algorithm>

namespace {
const int ANGLES[] = {0, 30, 45, 60, 90};
// Must stay parallel to ANGLES, and in UTF-8, as it is read with fromUtf8.
const char* const VALUES[] = {"1", "√3/2", "√2/2", "1/2", "0"};  // cos at the angles in order
}  // namespace

void TrigWheelGame::_configure() { _configure_from(ShooterSettings::of("trig_wheel")); }

// sin θ = cos(90° − θ), so the sine reads the cosine's table backwards.
ArcadeRound TrigWheelGame::round_for(std::mt19937& random, bool cosine, int angle) {
    const auto at = std::find(std::begin(ANGLES), std::end(ANGLES), angle);
    // An angle not in the table falls back to 0°, and the question then shows 0° too, so text and
    // answer agree.
    const int index = at == std::end(ANGLES) ? 0 : int(at - std::begin(ANGLES));
    // sin 30° has index 1, so it reads entry 4 − 1 = 3, which is 1/2.
    const QString correct = QString::fromUtf8(VALUES[cosine ? index : 4 - index]);
    QVariantList others;
    for (const char* value : VALUES)
        if (QString::fromUtf8(value) != correct) others << QString::fromUtf8(value);
    std::shuffle(others.begin(), others.end(), random);
    return ArcadeRound::_mk(random,
                            QStringLiteral("أطلق على قيمة: %1(%2°)").arg(cosine ? QStringLiteral("cos") : QStringLiteral("sin")).arg(ANGLES[index]),
                            correct, others);
}

std::vector<ArcadeRound> TrigWheelGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) {
        const bool cosine = ArcadeRound::draw(random, 0, 1) == 0;
        const int angle = ANGLES[ArcadeRound::draw(random, 0, 4)];
        out.push_back(round_for(random, cosine, angle));
    }
    return out;
}
