/*
 * Builds nine multiple-choice rounds on sine, cosine and tangent: three definitions, three values,
 * then sides at 30°, 60° and 45°. The tables share one index order, which the Ratio enum follows
 * too, so a single number picks the name, the definition and the row of values. The builders hand
 * ArcadeRound::_mk the answer and a list of wrong candidates; where the list also holds the
 * answer, that entry is not offered as a wrong option.
 */
#include "arcade/angle_sniper/AngleSniperGame.h"

#include "arcade/ArcadeText.h"
#include "arcade/RisingShooterSettings.h"

#include <QRegularExpression>

namespace {

const char* const RATIO_NAMES[] = {"sin", "cos", "tan"};
// The fourth entry is only ever a wrong option, since ratio runs from 0 to 2.
const char* const DEFINITIONS[] = {"المقابل / الوتر", "المجاور / الوتر", "المقابل / المجاور", "الوتر / المقابل"};
const int ANGLES[] = {30, 45, 60};
// The values at 30°, 45° and 60°, one row per ratio.
const char* const VALUES[3][3] = {{"1/2", "√2/2", "√3/2"}, {"√3/2", "√2/2", "1/2"}, {"√3/3", "1", "√3"}};
// Every value round offers the first three of these that differ from its answer, in this order.
const char* const VALUE_LIST[] = {"1/2", "√2/2", "√3/2", "√3/3", "1", "√3"};

QVariantList numbers(std::initializer_list<int> values) {
    QVariantList out;
    for (int v : values) out << QString::number(v);
    return out;
}

ArcadeRound definition_round(std::mt19937& random, int ratio) {
    QVariantList all;
    for (const char* d : DEFINITIONS) all << QString::fromUtf8(d);
    return ArcadeRound::_mk(random, QStringLiteral("في مثلث قائم: %1(الزاوية) = ؟").arg(QLatin1String(RATIO_NAMES[ratio])),
                            QString::fromUtf8(DEFINITIONS[ratio]), all);
}

// h must be even so that h / 2 is exact. One helper serves both prompts because sin 30° = cos 60°
// = 1/2. For h = 4 the candidate h - 2 equals the answer 2, which leaves 4, 8 and 3.
ArcadeRound side_round(std::mt19937& random, const QString& prompt, int h) {
    return ArcadeRound::_mk(random, prompt.arg(h), QString::number(h / 2), numbers({h, 2 * h, h / 2 + 1, h - 2}));
}

}  // namespace

// The formula holds an Arabic word or comma, which would otherwise split and turn it.
QString AngleSniperGame::_shown_prompt(const QString& prompt) const {
    static const QRegularExpression piece(QStringLiteral("(sin|cos|tan)\\(الزاوية\\)"));
    return ArcadeText::isolate_formulas_with(prompt, piece);
}

void AngleSniperGame::_configure() { RisingShooterSettings::of("angle_sniper").apply(*this); }

ArcadeRound AngleSniperGame::value_round(std::mt19937& random, Ratio ratio, int angle) {
    const int r = int(ratio);
    // An angle outside the table ends at index 2, and the prompt prints ANGLES[a], so question and
    // answer still agree on 60°.
    int a = 0;
    while (a < 2 && ANGLES[a] != angle) ++a;
    const QString correct = QString::fromUtf8(VALUES[r][a]);
    QVariantList others;
    for (const char* v : VALUE_LIST) others << QString::fromUtf8(v);
    return ArcadeRound::_mk(random, QStringLiteral("احسب: %1(%2°) = ؟").arg(QLatin1String(RATIO_NAMES[r])).arg(ANGLES[a]),
                            correct, others);
}

std::vector<ArcadeRound> AngleSniperGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int ratio = 0; ratio < 3; ++ratio) out.push_back(definition_round(random, ratio));
    for (int i = 0; i < 3; ++i) {
        const auto ratio = Ratio(ArcadeRound::draw(random, 0, 2));
        out.push_back(value_round(random, ratio, ANGLES[ArcadeRound::draw(random, 0, 2)]));
    }
    const int h30 = 2 * ArcadeRound::draw(random, 2, 6);
    out.push_back(side_round(random, QStringLiteral("مثلث قائم: الوتر = %1 والزاوية = 30°. الضلع المقابل؟"), h30));
    const int h60 = 2 * ArcadeRound::draw(random, 2, 6);
    out.push_back(side_round(random, QStringLiteral("مثلث قائم: الوتر = %1 والزاوية = 60°. الضلع المجاور؟"), h60));
    // From 3 up, the first three candidates are positive and distinct: 3 gives 4, 2 and 6.
    const int o = ArcadeRound::draw(random, 3, 9);
    out.push_back(ArcadeRound::_mk(random, QStringLiteral("مثلث قائم: الزاوية = 45° والضلع المقابل = %1. الضلع المجاور؟").arg(o),
                                   QString::number(o), numbers({o + 1, o - 1, 2 * o, o + 2})));
    return out;
}
