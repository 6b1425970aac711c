/*
 * Checks short typed algebra in x by turning it into a polynomial with exact fractions. parse
 * normalizes the characters, drops a known left side such as "x =", and gives the rest to Parser,
 * which scans tokens and then builds the polynomial by recursive descent. Coefficients are stored
 * from the constant upwards, fractions are reduced and leading zeros trimmed, so equal expressions
 * end in equal vectors and compare needs only ==. Input that cannot be read yields a message in
 * place of a verdict.
 */
#include "lessons/StepMath.h"

#include <cstdlib>
#include <numeric>
#include <optional>

const QString StepMath::TOO_LONG = QStringLiteral("العبارة طويلة؛ اكتب خطوة واحدة قصيرة.");
const QString StepMath::EQUATION = QStringLiteral("اكتب العبارة المطلوبة فقط، دون معادلة إضافية.");
const QString StepMath::BAD_NUMBER = QStringLiteral("عدد غير صالح أو كبير جدًا لهذه الخطوة.");
const QString StepMath::BAD_CHARACTER =
    QStringLiteral("صيغة غير مدعومة؛ استخدم x، أعدادًا وكسورًا، + - * / ^ وأقواسًا. لا نحسبها إجابة خاطئة.");
const QString StepMath::TOO_MANY_TOKENS = QStringLiteral("العبارة معقدة جدًا لهذه الخطوة.");
const QString StepMath::EMPTY = QStringLiteral("اكتب إجابتك أولًا.");
const QString StepMath::EXPONENT = QStringLiteral("الأس المدعوم عدد صحيح من 0 إلى 6.");
const QString StepMath::ZERO_POWER_ZERO = QStringLiteral("الصيغة 0^0 غير مدعومة في هذا التدريب.");
const QString StepMath::BRACKET = QStringLiteral("تحقق من إغلاق الأقواس.");
const QString StepMath::DECIMALS = QStringLiteral("استخدم كسرًا دقيقًا أو عددًا بعشرية لا تتجاوز 6 أرقام.");
const QString StepMath::INCOMPLETE = QStringLiteral("عبارة ناقصة؛ تحقق من العمليات والأقواس.");
const QString StepMath::NESTING = QStringLiteral("الأقواس أو الإشارات متداخلة أكثر من المسموح.");
const QString StepMath::TRAILING = QStringLiteral("صيغة غير مدعومة؛ استخدم الأعداد وx والعمليات والأقواس.");
const QString StepMath::TOO_LARGE = QStringLiteral("الأعداد كبيرة جدًا للتحقق الآمن في هذه الخطوة.");
const QString StepMath::DIVISION_BY_ZERO = QStringLiteral("القسمة على صفر غير معرفة.");
const QString StepMath::DEGREE = QStringLiteral("أقصى درجة مدعومة هنا هي 8.");
const QString StepMath::DIVISION_BY_X = QStringLiteral("القسمة على عبارة فيها x غير مدعومة؛ لا نحكم بأنها خاطئة.");
const QString StepMath::BROKEN_REFERENCE = QStringLiteral("تعذر التحقق من مرجع السؤال؛ لم نسجل خطأ عليك.");
const QString StepMath::NUMBER_ONLY = QStringLiteral("هذه الخطوة تطلب عددًا؛ اكتب عددًا أو كسرًا.");

namespace {
using Rational = StepMath::Rational;
using Poly = StepMath::Poly;

struct Token {
    char kind;  // one of + - * / ^ ( ) x, or 'n' for a number
    int start;
    int length;
};

// One parse: the tokens, a cursor, the nesting level and the first error.
class Parser {
public:
    // Keeps a reference, not a copy, so the string must outlive the parser.
    explicit Parser(const QString& text) : _text(text) {}

    // Scans everything first, then descends through sum, product, signed_operand, power and
    // primary, from the loosest binding to the tightest.
    std::optional<Poly> run() {
        if (!scan()) return std::nullopt;
        if (_tokens.empty()) return fail(StepMath::EMPTY);
        std::optional<Poly> result = sum(1);
        if (!result) return std::nullopt;
        // Tokens left over mean the grammar stopped early: "2 3" ends after the 2, and "2)" ends
        // before the bracket.
        if (_cursor != int(_tokens.size())) return fail(StepMath::TRAILING);
        return result;
    }
    const QString& error() const { return _error; }

private:
    // Keeps the first message only, and returns nullopt so that a caller can report and leave in
    // one statement.
    std::nullopt_t fail(const QString& message) {
        if (_error.isEmpty()) _error = message;
        return std::nullopt;
    }

    // Knows only ASCII digits and operators, so the text must have been through normalize.
    // Positions in the tokens refer to that same text.
    bool scan() {
        const int n = int(_text.size());
        for (int i = 0; i < n;) {
            const QChar c = _text[i];
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
                ++i;
                continue;
            }
            Token token{0, i, 1};
            if (QStringView(u"+-*/^()x").contains(c)) {
                token.kind = char(c.unicode());
                ++i;
            } else if ((c >= u'0' && c <= u'9') || c == u'.') {
                int points = 0;
                int end = i;
                for (; end < n && ((_text[end] >= u'0' && _text[end] <= u'9') || _text[end] == u'.'); ++end)
                    if (_text[end] == u'.') ++points;
                token = {'n', i, end - i};
                // Refuses "1.2.3", a lone "." and overlong numbers; ".5" and "3." pass and are
                // read by number.
                if (points > 1 || (token.length == 1 && points == 1) || token.length > StepMath::MAX_NUMBER_CHARS) {
                    fail(StepMath::BAD_NUMBER);
                    return false;
                }
                i = end;
            } else {
                fail(StepMath::BAD_CHARACTER);
                return false;
            }
            // Tested before the push, so exactly MAX_TOKENS tokens are still accepted.
            if (int(_tokens.size()) == StepMath::MAX_TOKENS) {
                fail(StepMath::TOO_MANY_TOKENS);
                return false;
            }
            _tokens.push_back(token);
        }
        return true;
    }

    // Gives 0 past the end, which matches no token kind, so the callers need no separate end test.
    char peek() const { return _cursor < int(_tokens.size()) ? _tokens[_cursor].kind : 0; }
    char last() const { return _cursor > 0 ? _tokens[_cursor - 1].kind : 0; }
    QStringView text_of(const Token& t) const { return QStringView(_text).mid(t.start, t.length); }

    // Rationals: reduced, sign on the numerator, refused past LIMIT after every operation.
    std::optional<Rational> make(qint64 num, qint64 den) {
        if (den == 0) return fail(StepMath::DIVISION_BY_ZERO);
        if (den < 0) num = -num, den = -den;
        // For a zero numerator the gcd is the denominator, so 0/5 becomes 0/1 and zero has a
        // single form.
        const qint64 g = std::gcd(num < 0 ? -num : num, den);
        if (g > 1) num /= g, den /= g;
        // The limit applies to the reduced value, so a large fraction that cancels down is still
        // accepted.
        if (num > StepMath::LIMIT || num < -StepMath::LIMIT || den > StepMath::LIMIT) return fail(StepMath::TOO_LARGE);
        return Rational{num, den};
    }
    // Operands are within LIMIT, so every intermediate stays below 2·10^16.
    std::optional<Rational> add(const Rational& a, const Rational& b) {
        return make(a.num * b.den + b.num * a.den, a.den * b.den);
    }
    std::optional<Rational> mul(const Rational& a, const Rational& b) { return make(a.num * b.num, a.den * b.den); }

    // Drops zero coefficients of the highest powers but keeps at least one entry, so zero is a
    // single 0. is_zero and the comparison of polynomials depend on this.
    static void trim(Poly& p) {
        while (p.size() > 1 && p.back().num == 0) p.pop_back();
    }
    static bool is_zero(const Poly& p) { return p.size() == 1 && p[0].num == 0; }

    // Adds or subtracts power by power, treating the missing powers of the shorter operand as
    // zero. In (x + 1) - x the x terms cancel, leaving {1, 0}, which is trimmed to {1}.
    std::optional<Poly> plus(const Poly& a, const Poly& b, bool negate_b) {
        Poly out(std::max(a.size(), b.size()));
        for (size_t i = 0; i < out.size(); ++i) {
            Rational rb = i < b.size() ? b[i] : Rational{};
            if (negate_b) rb.num = -rb.num;
            auto r = add(i < a.size() ? a[i] : Rational{}, rb);
            if (!r) return std::nullopt;
            out[i] = *r;
        }
        trim(out);
        return out;
    }

    // Multiplies every pair of terms and adds the product at the sum of their powers. The degree
    // is checked before any work, which bounds the size of the result.
    std::optional<Poly> times(const Poly& a, const Poly& b) {
        if (StepMath::degree(a) + StepMath::degree(b) > StepMath::MAX_DEGREE) return fail(StepMath::DEGREE);
        Poly out(a.size() + b.size() - 1);
        for (size_t i = 0; i < a.size(); ++i)
            for (size_t j = 0; j < b.size(); ++j) {
                auto product = mul(a[i], b[j]);
                if (!product) return std::nullopt;
                auto total = add(out[i + j], *product);
                if (!total) return std::nullopt;
                out[i + j] = *total;
            }
        trim(out);
        return out;
    }

    // Only a non-zero constant may divide. It multiplies by the inverse, and make moves the sign
    // up: for 3/-2 the inverse is -1/2 and the result -3/2.
    std::optional<Poly> divide(const Poly& a, const Poly& b) {
        if (StepMath::degree(b) > 0) return fail(StepMath::DIVISION_BY_X);
        if (b[0].num == 0) return fail(StepMath::DIVISION_BY_ZERO);
        auto inverse = make(b[0].den, b[0].num);
        if (!inverse) return std::nullopt;
        return times(a, Poly{*inverse});
    }

    // Folds from left to right, so 5-2-1 is (5-2)-1 = 2.
    std::optional<Poly> sum(int level) {
        std::optional<Poly> left = product(level);
        while (left && (peek() == '+' || peek() == '-')) {
            const bool minus = peek() == '-';
            ++_cursor;
            std::optional<Poly> right = product(level);
            if (!right) return std::nullopt;
            left = plus(*left, *right, minus);
        }
        return left;
    }

    // Explicit and implied multiplication rank the same and go from left to right with division:
    // 1/2x is (1/2)x, and 6/2(3) is 3 times 3 = 9.
    std::optional<Poly> product(int level) {
        std::optional<Poly> left = signed_operand(level);
        while (left) {
            const char next = peek();
            if (next == '*' || next == '/') {
                ++_cursor;
                std::optional<Poly> right = signed_operand(level);
                if (!right) return std::nullopt;
                left = next == '*' ? times(*left, *right) : divide(*left, *right);
            } else if (next == 'x' || next == '(' || (next == 'n' && (last() == ')' || last() == 'x'))) {
                // Nothing is consumed for an implied product, as the next token already starts the
                // operand. A number joins only after ")" or x, so x2 means 2x, while "2 3" is not
                // read as a product.
                std::optional<Poly> right = signed_operand(level);
                if (!right) return std::nullopt;
                left = times(*left, *right);
            } else {
                break;
            }
        }
        return left;
    }

    // Takes any run of signs, each minus flipping the result. The sign is applied after power, so
    // -2^2 is -(2^2) = -4.
    std::optional<Poly> signed_operand(int level) {
        if (level > StepMath::MAX_NESTING) return fail(StepMath::NESTING);
        bool negative = false;
        while (peek() == '+' || peek() == '-') {
            negative = negative != (peek() == '-');
            ++_cursor;
            // Each sign costs a nesting level just as a bracket does; level is a local copy, so
            // neighbouring operands do not add up.
            if (++level > StepMath::MAX_NESTING) return fail(StepMath::NESTING);
        }
        std::optional<Poly> value = power(level);
        if (!value || !negative) return value;
        for (Rational& r : *value) r.num = -r.num;
        return value;
    }

    // Raises by repeated multiplication starting from 1, so exponent 0 gives 1 and the degree and
    // size limits are checked at each step. One exponent is read per base: in x^2^3 the second ^
    // is left over and run refuses it.
    std::optional<Poly> power(int level) {
        std::optional<Poly> base = primary(level);
        if (!base || peek() != '^') return base;
        ++_cursor;
        // The exponent must be a bare number token, so x^-1 and x^(2) are both refused here.
        if (peek() != 'n') return fail(StepMath::EXPONENT);
        const QStringView digits = text_of(_tokens[_cursor]);
        if (digits.contains(u'.')) return fail(StepMath::EXPONENT);
        bool read = false;
        const int exponent = digits.toInt(&read);
        if (!read || exponent > StepMath::MAX_EXPONENT) return fail(StepMath::EXPONENT);
        ++_cursor;
        // Tests the computed base, so (x-x)^0 is refused as well as 0^0.
        if (exponent == 0 && is_zero(*base)) return fail(StepMath::ZERO_POWER_ZERO);
        std::optional<Poly> out = Poly{Rational{1, 1}};
        for (int i = 0; i < exponent && out; ++i) out = times(*out, *base);
        return out;
    }

    std::optional<Poly> primary(int level) {
        switch (peek()) {
        case 'x': ++_cursor; return Poly{Rational{0, 1}, Rational{1, 1}};
        case '(': {
            ++_cursor;
            // The deeper level is checked in signed_operand, which every bracketed expression
            // reaches, so the recursion stays bounded.
            std::optional<Poly> inner = sum(level + 1);
            if (!inner) return std::nullopt;
            if (peek() != ')') return fail(StepMath::BRACKET);
            ++_cursor;
            return inner;
        }
        case 'n': return number(text_of(_tokens[_cursor++]));
        // Covers the end of the input and an operator or closing bracket where a value is due, as
        // in "2+" or "()".
        default: return fail(StepMath::INCOMPLETE);
        }
    }

    // At most 12 characters, so the integer part times 10^k stays far below 2^63.
    std::optional<Poly> number(QStringView text) {
        const qsizetype point = text.indexOf(u'.');
        const QStringView whole = point < 0 ? text : text.left(point);
        const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
        if (fraction.size() > StepMath::MAX_DECIMALS) return fail(StepMath::DECIMALS);
        // Reads the digits as one integer over a power of ten: "1.25" becomes 125/100, which make
        // reduces to 5/4. An empty whole part, as in ".5", simply adds no digits.
        qint64 num = 0, den = 1;
        for (QChar c : whole) num = num * 10 + (c.unicode() - u'0');
        for (QChar c : fraction) num = num * 10 + (c.unicode() - u'0'), den *= 10;
        auto r = make(num, den);
        if (!r) return std::nullopt;
        return Poly{*r};
    }

    const QString& _text;
    std::vector<Token> _tokens;
    int _cursor = 0;
    QString _error;
};

bool blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c.isSpace(); }

// Counts a surrogate pair as one character, so the length limit does not depend on how the text is
// encoded; an unpaired surrogate also counts as one.
qsizetype code_points(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
    return count;
}

QString integer_tex(qint64 v) { return QString::number(v); }
}  // namespace

// Maps typographic signs, superscripts and both sets of Arabic digits to the ASCII the scanner
// knows. A comma is a decimal mark: "1,5" becomes "1.5". The text can grow, as x² becomes x^2.
QString StepMath::normalize(const QString& raw) {
    const QString text = raw.trimmed();
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2212) out += u'-';
        else if (u == 0x00D7 || u == 0x00B7) out += u'*';
        else if (u == 0x00F7) out += u'/';
        else if (u == 0x00B2) out += u"^2";
        else if (u == 0x00B3) out += u"^3";
        else if (u == u',' || u == 0x066B) out += u'.';
        else if (u == 0x2032) out += u'\'';
        else if (u >= 0x0660 && u <= 0x0669) out += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) out += QChar(u'0' + (u - 0x06F0));
        else out += c;
    }
    return out;
}

// The length is measured on the raw input, before normalize can lengthen it. On failure ok is not
// set and message holds the reason.
StepMath::Parsed StepMath::parse(const QString& raw) {
    Parsed result;
    if (code_points(raw) > MAX_CHARS) {
        result.message = TOO_LONG;
        return result;
    }
    QString text = normalize(raw);
    if (const qsizetype equals = text.indexOf(u'='); equals >= 0) {
        QString left = text.left(equals);
        // Spaces are removed before the test, so "u ' (x) = 2x" is accepted and only 2x is parsed.
        left.removeIf(blank);
        const bool known = left == u"x" || left == u"u(x)" || left == u"u'(x)" || left == u"f'(x)";
        // A second equals sign or any other left side is refused, so 2x = 4 counts as an extra
        // equation and not as an answer.
        if (text.indexOf(u'=', equals + 1) >= 0 || !known) {
            result.message = EQUATION;
            return result;
        }
        text = text.mid(equals + 1);
    }
    Parser parser(text);
    std::optional<Poly> poly = parser.run();
    if (!poly) {
        result.message = parser.error();
        return result;
    }
    result.ok = true;
    result.poly = std::move(*poly);
    return result;
}

// The first flag says whether a comparison took place, the second whether the two agree. Equality
// is by value, not by form: 2(x+1) matches 2x+2, and x/2 matches 0.5x.
StepMath::Verdict StepMath::compare(const QString& learner, const QString& reference, bool numeric_only) {
    const Parsed mine = parse(learner);
    if (!mine.ok) return {false, false, mine.message};
    const Parsed theirs = parse(reference);
    // A reference that does not parse gets its own message, so the learner's readable answer is
    // not marked wrong.
    if (!theirs.ok) return {false, false, BROKEN_REFERENCE};
    // Looks at the degree after simplifying, so x-x+3 passes as the number 3.
    if (numeric_only && degree(mine.poly) >= 1) return {false, false, NUMBER_ONLY};
    return {true, mine.poly == theirs.poly, QString()};
}

// Unreadable text gives false, the same as an expression that depends on x.
bool StepMath::is_constant(const QString& raw) {
    const Parsed p = parse(raw);
    return p.ok && degree(p.poly) == 0;
}

// Writes from the highest power down, skipping zero terms. The coefficients {1, -3/2, 1} give
// x^{2}-\frac{3}{2}x+1.
QString StepMath::to_tex(const Poly& poly) {
    QString out;
    for (int power = degree(poly); power >= 0; --power) {
        const Rational& c = poly[size_t(power)];
        if (c.num == 0) continue;
        if (c.num < 0) out += u'-';
        else if (!out.isEmpty()) out += u'+';
        const qint64 magnitude = std::llabs(c.num);
        // A coefficient of 1 is left out before x but kept for the constant term, where it is the
        // whole term.
        if (c.den != 1)
            out += QStringLiteral("\\frac{%1}{%2}").arg(integer_tex(magnitude), integer_tex(c.den));
        else if (magnitude != 1 || power == 0)
            out += integer_tex(magnitude);
        if (power == 1) out += u'x';
        else if (power >= 2) out += QStringLiteral("x^{%1}").arg(power);
    }
    // Nothing was written only when every coefficient is zero.
    return out.isEmpty() ? QStringLiteral("0") : out;
}
