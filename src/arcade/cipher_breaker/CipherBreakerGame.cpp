/*
 * Makes eight questions on expanding and factoring. rounds shuffles the kinds and calls a drawing
 * method for each, which picks the numbers and passes them to the builder of the same question.
 * The builders list four wrong candidates although three are enough, so one may coincide with the
 * answer.
 */
#include "arcade/cipher_breaker/CipherBreakerGame.h"

#include "arcade/QuizArcadeSettings.h"

namespace {
QString n(int v) { return QString::number(v); }
// This form of arg takes strings only, so the numbers go through n first.
QString trinomial(const char* sign, int b, int c) { return QStringLiteral("x^2 %1 %2x + %3").arg(QLatin1String(sign), n(b), n(c)); }
QString plus_square(int a) { return QStringLiteral("(x + %1)^2").arg(a); }
QString minus_square(int a) { return QStringLiteral("(x - %1)^2").arg(a); }
}  // namespace

void CipherBreakerGame::_configure() { QuizArcadeSettings::of("cipher_breaker").apply(*this); }

ArcadeRound CipherBreakerGame::factor_diff(std::mt19937& random, int a) {
    // For a = 5 the question is x^2 - 25 and the answer (x - 5)(x + 5).
    return ArcadeRound::_mk(random, QStringLiteral("حلّل إلى جداء عاملين: x^2 - %1").arg(a * a),
                            QStringLiteral("(x - %1)(x + %1)").arg(a),
                            {QStringLiteral("(x - %1)(x - %1)").arg(a), plus_square(a), minus_square(a),
                             QStringLiteral("(x + %1)(x + %1)").arg(a)},
                            QStringLiteral("a^2 - b^2 = (a - b)(a + b)."));
}

ArcadeRound CipherBreakerGame::factor_square(std::mt19937& random, int a) {
    return ArcadeRound::_mk(random, QStringLiteral("حلّل: x^2 + %1x + %2").arg(2 * a).arg(a * a), plus_square(a),
                            {minus_square(a), QStringLiteral("(x + %1)(x - %1)").arg(a), plus_square(a + 1),
                             QStringLiteral("(x + %1)(x + %2)").arg(a).arg(2 * a)},
                            QStringLiteral("a^2 + 2ab + b^2 = (a + b)^2."));
}

ArcadeRound CipherBreakerGame::expand_product(std::mt19937& random, int a, int b) {
    // 3 and 4 give x^2 + 7x + 12, and the first candidate swaps sum and product: x^2 + 12x + 7.
    // For a = b = 2 both are 4, so the swap equals the answer and the spare x^2 + 5x + 4 is
    // needed.
    const int s = a + b, p = a * b;
    return ArcadeRound::_mk(random, QStringLiteral("انشر: (x + %1)(x + %2)").arg(a).arg(b), trinomial("+", s, p),
                            {trinomial("+", p, s), trinomial("+", s, p + 1), trinomial("-", s, p), trinomial("+", s + 1, p)},
                            QStringLiteral("(x + a)(x + b) = x^2 + (a+b)x + ab."));
}

ArcadeRound CipherBreakerGame::expand_square(std::mt19937& random, int a) {
    // For a = 2 the candidate with 2 * a as its last term equals the answer x^2 + 4x + 4, so the
    // spare x^2 + 4x + 5 takes its place.
    return ArcadeRound::_mk(random, QStringLiteral("انشر: (x + %1)^2").arg(a), trinomial("+", 2 * a, a * a),
                            {trinomial("+", a, a * a), trinomial("+", 2 * a, 2 * a), trinomial("-", 2 * a, a * a),
                             trinomial("+", 2 * a, a * a + 1)},
                            QStringLiteral("(x + a)^2 = x^2 + 2ax + a^2."));
}

ArcadeRound CipherBreakerGame::_factor_diff(std::mt19937& random) { return factor_diff(random, ArcadeRound::draw(random, 1, 9)); }

ArcadeRound CipherBreakerGame::_factor_square(std::mt19937& random) {
    return factor_square(random, ArcadeRound::draw(random, 2, 7));
}

ArcadeRound CipherBreakerGame::_expand_product(std::mt19937& random) {
    // Drawn in its own statement because C++ does not fix the order in which arguments are
    // evaluated; this way a seed gives the same a and b everywhere.
    const int a = ArcadeRound::draw(random, 1, 6);
    return expand_product(random, a, ArcadeRound::draw(random, 1, 6));
}

ArcadeRound CipherBreakerGame::_expand_square(std::mt19937& random) {
    return expand_square(random, ArcadeRound::draw(random, 2, 7));
}

std::vector<ArcadeRound> CipherBreakerGame::rounds(std::mt19937& random) {
    // The order must match the positions of the counts passed to shuffled_kinds, whose results
    // index this table.
    static ArcadeRound (*const kinds[])(std::mt19937&) = {_factor_diff, _factor_square, _expand_product, _expand_square};
    std::vector<ArcadeRound> out;
    for (int kind : ArcadeRound::shuffled_kinds(random, {2, 2, 2, 2})) out.push_back(kinds[kind](random));
    return out;
}
