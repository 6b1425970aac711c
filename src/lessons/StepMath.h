#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// Reads one short written step (a number, a fraction or a polynomial in x) into an exact
// polynomial with rational coefficients and decides whether it equals a reference. It never
// guesses: a text it cannot read exactly, or whose numbers would pass LIMIT, is reported as not
// supported with a short Arabic reason and is never a wrong answer. Stateless; each parse uses a
// parser of its own.
class StepMath {
public:
    static constexpr qint64 LIMIT = 100000000;  // |numerator| and denominator, after every operation
    static constexpr int MAX_DEGREE = 8;
    static constexpr int MAX_CHARS = 160;
    static constexpr int MAX_TOKENS = 96;
    static constexpr int MAX_NUMBER_CHARS = 12;
    static constexpr int MAX_DECIMALS = 6;
    static constexpr int MAX_EXPONENT = 6;
    static constexpr int MAX_NESTING = 20;

    // Canonical: den > 0, gcd(|num|, den) == 1, zero is 0/1.
    struct Rational {
        qint64 num = 0;
        qint64 den = 1;
        bool operator==(const Rational&) const = default;
    };
    // Coefficients by power, trimmed at the high end; the zero polynomial is {0/1}.
    using Poly = std::vector<Rational>;

    struct Parsed {
        bool ok = false;
        Poly poly;
        QString message;  // the first error met, when not ok
    };
    struct Verdict {
        bool supported = false;
        bool correct = false;
        QString message;
    };

    static QString normalize(const QString& raw);
    static Parsed parse(const QString& raw);
    // The learner's text against the reference; numeric_only refuses an answer that still holds x.
    static Verdict compare(const QString& learner, const QString& reference, bool numeric_only = false);
    static QString to_tex(const Poly& poly);
    static int degree(const Poly& poly) { return int(poly.size()) - 1; }
    // The text reads as a polynomial of degree 0.
    static bool is_constant(const QString& raw);

    // The reasons, byte for byte as the learner reads them.
    static const QString TOO_LONG, EQUATION, BAD_NUMBER, BAD_CHARACTER, TOO_MANY_TOKENS, EMPTY, EXPONENT,
        ZERO_POWER_ZERO, BRACKET, DECIMALS, INCOMPLETE, NESTING, TRAILING, TOO_LARGE, DIVISION_BY_ZERO, DEGREE,
        DIVISION_BY_X, BROKEN_REFERENCE, NUMBER_ONLY;
};
