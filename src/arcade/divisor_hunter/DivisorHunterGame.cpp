/*
 * Makes nine questions on greatest common divisors and on reducing fractions, in three blocks of
 * three. rounds draws numbers that share a chosen factor, and gcd_round and fraction_round work
 * out the answer and plausible wrong ones from them.
 */
#include "arcade/divisor_hunter/DivisorHunterGame.h"

#include "arcade/ArcadeText.h"
#include "arcade/RisingShooterSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

QString fraction(int n, int m) { return QStringLiteral("%1/%2").arg(n).arg(m); }

}  // namespace

// The formula holds an Arabic word or comma, which would otherwise split and turn it.
QString DivisorHunterGame::_shown_prompt(const QString& prompt) const {
    // Must follow the wording in gcd_round, down to the spaces around the Arabic comma, or the
    // formula is no longer found as one piece.
    static const QRegularExpression piece(QStringLiteral("PGCD\\(\\d+ ، \\d+\\)"));
    return ArcadeText::isolate_formulas_with(prompt, piece);
}

void DivisorHunterGame::_configure() { RisingShooterSettings::of("divisor_hunter").apply(*this); }

ArcadeRound DivisorHunterGame::gcd_round(std::mt19937& random, int a, int b) {
    const int d = std::gcd(a, b);
    QVariantList others;
    // For 12 and 20, d is 4 and the wrong answers are 8, 5, 6, 12 and 3. The max keeps 0 from
    // being offered when d is 1.
    for (int v : {2 * d, d + 1, d + 2, std::min(a, b), std::max(1, d - 1)}) others << QString::number(v);
    return ArcadeRound::_mk(random, QStringLiteral("أوجد القاسم المشترك الأكبر: PGCD(%1 ، %2)").arg(a).arg(b),
                            QString::number(d), others);
}

ArcadeRound DivisorHunterGame::fraction_round(std::mt19937& random, int n, int m) {
    // For 12/18, d is 6 and the answer 2/3. The wrong ones are 12/18 and 4/6, equal in value but
    // not reduced, then 3/2 and 3/3. n and m must not both be zero, as d divides here.
    const int d = std::gcd(n, m), p = n / d, q = m / d;
    return ArcadeRound::_mk(random, QStringLiteral("اختزل الكسر إلى أبسط صورة: %1/%2").arg(n).arg(m), fraction(p, q),
                            {fraction(n, m), fraction(2 * p, 2 * q), fraction(q, p), fraction(p + 1, q)});
}

std::vector<ArcadeRound> DivisorHunterGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    const auto draw = [&](int lo, int hi) { return ArcadeRound::draw(random, lo, hi); };
    for (int i = 0; i < 3; ++i) {
        const int limit = 3 + 2 * i, g = draw(2, 6);
        // Drawn in its own statement because C++ leaves the order of argument evaluation open; two
        // draws in one call could swap between compilers. g is only a common factor: 6 · 4 and 6 ·
        // 8 have the divisor 24, so gcd_round works it out afresh.
        const int a = g * draw(2, limit);
        out.push_back(gcd_round(random, a, g * draw(2, limit)));
    }
    for (int i = 0; i < 3; ++i) {
        const int g = draw(6, 18);
        const int a = g * draw(4, 12);
        out.push_back(gcd_round(random, a, g * draw(4, 12)));
    }
    for (int i = 0; i < 3; ++i) {
        // A shared factor of at least 3 means every fraction here can be reduced.
        const int g = draw(3, 12);
        const int n = g * draw(2, 9);
        out.push_back(fraction_round(random, n, g * draw(2, 9)));
    }
    return out;
}
