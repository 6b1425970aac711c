/*
 * Makes eight first-degree inequalities whose bound is a whole number. _inequality draws the
 * coefficient, the bound, the constant and the relation, and round_for computes the right-hand
 * side from them, so nothing is ever divided. FLIP serves both to find the true direction and to
 * make wrong answers.
 */
#include "arcade/inequality_balance/InequalityBalanceGame.h"

#include "arcade/QuizArcadeSettings.h"

#include <cstdlib>

void InequalityBalanceGame::_configure() { QuizArcadeSettings::of("inequality_balance").apply(*this); }

QString InequalityBalanceGame::FLIP(const QString& rel) {
    // Must stay in step with RELS: entry k is the opposite of RELS[k]. A text that RELS lacks
    // comes back unchanged.
    static const QStringList flipped{QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("≥"), QStringLiteral("≤")};
    const qsizetype k = RELS.indexOf(rel);
    return k < 0 ? rel : flipped[k];
}

QString InequalityBalanceGame::_affine(int a, int b) {
    QString side = a == 1 ? QStringLiteral("x") : a == -1 ? QStringLiteral("-x") : QString::number(a) + QLatin1Char('x');
    if (b > 0) side += QStringLiteral(" + %1").arg(b);
    else if (b < 0) side += QStringLiteral(" - %1").arg(-b);
    return side;
}

ArcadeRound InequalityBalanceGame::round_for(std::mt19937& random, int a, int s, int b, const QString& rel) {
    // a = −2, s = 3, b = 1 and "<" give −2x + 1 < −5, solved by x > 3. The wrong answers are x <
    // 3, x > 4, x > 2 and x < 4. a must not be 0, which would leave no x to solve for.
    const int c = a * s + b;
    const QString solved = a > 0 ? rel : FLIP(rel);
    auto answer = [](const QString& r, int bound) { return QStringLiteral("x %1 %2").arg(r).arg(bound); };
    return ArcadeRound::_mk(random, QStringLiteral("حلّ المتراجحة: %1 %2 %3").arg(_affine(a, b), rel).arg(c),
                            answer(solved, s),
                            {answer(FLIP(solved), s), answer(solved, s + 1), answer(solved, s - 1), answer(FLIP(solved), s + 1)},
                            QStringLiteral("عند القسمة على عدد سالب ينقلب اتجاه المتراجحة."));
}

ArcadeRound InequalityBalanceGame::_inequality(std::mt19937& random) {
    int a = 0;
    while (a == 0) a = ArcadeRound::draw(random, -5, 5);
    const int s = ArcadeRound::draw(random, -6, 6);
    const int b = ArcadeRound::draw(random, -6, 6);
    const QString rel = RELS[ArcadeRound::draw(random, 0, int(RELS.size()) - 1)];
    return round_for(random, a, s, b, rel);
}

std::vector<ArcadeRound> InequalityBalanceGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) out.push_back(_inequality(random));
    return out;
}
