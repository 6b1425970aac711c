/*
 * Makes eight questions on roots, powers and scientific notation. rounds() shuffles the kinds and
 * calls the matching underscore method, which draws the numbers and passes them to its public
 * twin; that one builds the texts, the answer and the wrong answers. The public twins don't check
 * their arguments, so the ranges drawn here are what keeps the questions sound.
 */
#include "arcade/gem_mine/GemMineGame.h"

#include "arcade/QuizArcadeSettings.h"

#include <cstdlib>

namespace {
QString root_of(int k) { return QStringLiteral("√%1").arg(k); }
QString times_root(int m, int f) { return QStringLiteral("%1√%2").arg(m).arg(f); }
QString power(int a, int e) { return QStringLiteral("%1^%2").arg(a).arg(e); }
}  // namespace

void GemMineGame::_configure() { QuizArcadeSettings::of("gem_mine").apply(*this); }

ArcadeRound GemMineGame::root_simplify(std::mt19937& random, int f, int m) {
    // Built backwards from the answer: f = 3 and m = 4 give √48, answered by 4√3. Among the wrong
    // answers, 16√3 brings the square out without taking its root. f must have no square factor,
    // or m√f could be simplified further.
    const int k = m * m * f;
    return ArcadeRound::_mk(random, QStringLiteral("بسّط الجذر: √%1").arg(k), times_root(m, f),
                            {root_of(k), times_root(m * m, f), times_root(m, 2 * f), times_root(m + 1, f)},
                            QStringLiteral("√(m²·f) = m√f."));
}

ArcadeRound GemMineGame::root_product(std::mt19937& random, int a, int b, int r) {
    // r is taken as given, so the caller must pass a, b and r with r² = a·b, as 8 × 2 = 4².
    return ArcadeRound::_mk(random, QStringLiteral("احسب: √%1 × √%2").arg(a).arg(b), QString::number(r),
                            {r + 1, r - 1, root_of(a * b), a + b}, QStringLiteral("√a × √b = √(a·b)."));
}

ArcadeRound GemMineGame::exp_rule(std::mt19937& random, int a, int m, int n) {
    // For 3^2 × 3^4 the answer is 3^6, against 3^8 (exponents multiplied), 9^6 (bases multiplied),
    // 3^7, and 3^2 (exponents subtracted, with abs keeping the result from going negative).
    return ArcadeRound::_mk(random, QStringLiteral("بسّط: %1^%2 × %1^%3").arg(a).arg(m).arg(n), power(a, m + n),
                            {power(a, m * n), power(a * a, m + n), power(a, m + n + 1), power(a, std::abs(m - n))},
                            QStringLiteral("a^m × a^n = a^(m+n)."));
}

// d.e × 10^p, shown as the digits d and e followed by p − 1 zeros.
ArcadeRound GemMineGame::sci(std::mt19937& random, int d, int e, int p) {
    // p must be at least 1, since p − 1 is the count of zeros: d = 4, e = 7, p = 3 give 4700.
    const QString number = QString::number(d) + QString::number(e) + QString(p - 1, QLatin1Char('0'));
    auto form = [](const QString& mantissa, int power) { return QStringLiteral("%1 × 10^%2").arg(mantissa).arg(power); };
    const QString decimal = QStringLiteral("%1.%2").arg(d).arg(e);
    // For 4700 the answer is 4.7 × 10^3. 47 × 10^2 and 0.47 × 10^4 have the same value but count
    // as wrong, because their mantissa lies outside 1 ≤ a < 10.
    return ArcadeRound::_mk(random, QStringLiteral("اكتب بالكتابة العلمية: %1").arg(number), form(decimal, p),
                            {form(decimal, p + 1), form(decimal, p - 1), form(QStringLiteral("%1%2").arg(d).arg(e), p - 1),
                             form(QStringLiteral("0.%1%2").arg(d).arg(e), p + 1)},
                            QStringLiteral("a × 10^n حيث 1 ≤ a < 10."));
}

ArcadeRound GemMineGame::_root_simplify(std::mt19937& random) {
    // None of these has a square factor, which root_simplify relies on.
    static constexpr int factors[] = {2, 3, 5, 6, 7, 10, 11};
    const int f = factors[ArcadeRound::draw(random, 0, int(std::size(factors)) - 1)];
    return root_simplify(random, f, ArcadeRound::draw(random, 2, 5));
}

ArcadeRound GemMineGame::_root_product(std::mt19937& random) {
    const auto& row = PRODUCTS[size_t(ArcadeRound::draw(random, 0, int(PRODUCTS.size()) - 1))];
    return root_product(random, row[0], row[1], row[2]);
}

ArcadeRound GemMineGame::_exp_rule(std::mt19937& random) {
    const int a = ArcadeRound::draw(random, 2, 5);
    const int m = ArcadeRound::draw(random, 2, 4);
    return exp_rule(random, a, m, ArcadeRound::draw(random, 2, 4));
}

ArcadeRound GemMineGame::_sci(std::mt19937& random) {
    const int d = ArcadeRound::draw(random, 2, 9);
    const int e = ArcadeRound::draw(random, 1, 9);
    return sci(random, d, e, ArcadeRound::draw(random, 3, 6));
}

std::vector<ArcadeRound> GemMineGame::rounds(std::mt19937& random) {
    // The position in this table is the kind number that shuffled_kinds returns, so a new kind
    // needs an entry here and a count in the list below.
    static ArcadeRound (*const kinds[])(std::mt19937&) = {_root_simplify, _root_product, _exp_rule, _sci};
    std::vector<ArcadeRound> out;
    for (int kind : ArcadeRound::shuffled_kinds(random, {2, 2, 2, 2})) out.push_back(kinds[kind](random));
    return out;
}
