/*
 * Grades a typed answer against a card's spec. grade() brings the text to one plain spelling with
 * clean(), applies the reduced-fraction rule and the accepted list, then hands over to the
 * function for the spec's type. Those functions read numbers through AnswerExpression and compare
 * them with agree(), or compare words and spellings directly. Outside the reduced-fraction rule,
 * an answer that cannot be read is "unknown" rather than "wrong". References written as text go
 * through clean() too, so both sides meet in the same spelling.
 */
#include "lessons/answers/GlobalMathValidator.h"

#include "lessons/answers/AnswerExpression.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

using json = nlohmann::json;

// boolean() looks words up after clean() and toLower(), so entries here and below must be
// lower-case and hold no spaces.
const QStringList GlobalMathValidator::TRUE_WORDS{QStringLiteral("true"), QStringLiteral("vrai"), QStringLiteral("صحيح"),
                                                  QStringLiteral("نعم"), QStringLiteral("1")};
const QStringList GlobalMathValidator::FALSE_WORDS{QStringLiteral("false"), QStringLiteral("faux"), QStringLiteral("خطأ"),
                                                   QStringLiteral("لا"), QStringLiteral("0")};

GlobalMathValidator::GlobalMathValidator(QObject* parent) : QObject(parent) {}

namespace {
const QString CORRECT = QStringLiteral("correct");
const QString WRONG = QStringLiteral("wrong");
const QString UNKNOWN = QStringLiteral("unknown");
const QString PARSE_FAIL = QStringLiteral("parse-fail -> IA");
const QString INVALID_REFERENCE = QStringLiteral("invalid-reference -> IA");

bool ascii_digit(QChar c) { return c >= u'0' && c <= u'9'; }
bool ascii_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
}  // namespace

// "$2x^2$" loses its dollars, becomes 2*x^2 and then 2*x**2. Symbols are replaced before products
// are inserted, so that 2√(3) is already 2sqrt(3) when the digit-letter pair is looked for, and
// becomes 2*sqrt(3).
QString GlobalMathValidator::clean(const QString& raw) {
    QString s = raw.trimmed();
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'$':
        case u' ': break;
        case 0x060C: out += u','; break;                        // ،
        case 0x00D7: case 0x00B7: out += u'*'; break;           // × ·
        case 0x00F7: out += u'/'; break;                        // ÷
        case 0x211D: out += u'R'; break;                        // ℝ
        case 0x221E: out += QLatin1String("inf"); break;        // ∞
        case 0x221A: out += QLatin1String("sqrt"); break;       // √
        case 0x2264: out += QLatin1String("<="); break;         // ≤
        case 0x2265: out += QLatin1String(">="); break;         // ≥
        default: out += c;
        }
    }
    // Implicit products: 2x, 3(x+1), (x+1)(x-1), 2√(3); never x2 or x(x+1).
    QString with_products;
    with_products.reserve(out.size() + 8);
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (i > 0 && out.size() >= 2) {
            const QChar left = out[i - 1], right = out[i];
            if ((ascii_digit(left) || left == u')') && (ascii_letter(right) || right == u'_' || right == u'('))
                with_products += u'*';
        }
        with_products += out[i];
    }
    with_products.replace(QLatin1Char('^'), QLatin1String("**"));
    return with_products;
}

// Either bound is enough. With a tolerance of 1e-6, 1e12 and 1e12+500 still agree, since 500 is
// under the relative bound of about 1000. A tolerance of 0 therefore does not demand exact
// equality. A NaN on either side agrees with nothing, because its comparisons are false.
bool GlobalMathValidator::agree(double a, double b, double tolerance) {
    const double d = std::fabs(a - b);
    return d <= tolerance || d <= RELATIVE_EPS * std::max(std::fabs(a), std::fabs(b));
}

namespace {
using Grade = GlobalMathValidator::Grade;

// Refuses x, as the text must be a plain number. An unreadable text needs no check of its own,
// since evaluate() gives nothing for it.
std::optional<double> value_of(const QString& normalised) {
    return AnswerExpression::parse(normalised, false).evaluate();
}

// A reference taken as the number it is; a text is normalised and read like an answer.
std::optional<double> reference_value(const json& value) {
    if (value.is_number()) {
        const double v = value.get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (value.is_string()) return value_of(GlobalMathValidator::clean(QString::fromStdString(value.get<std::string>())));
    return std::nullopt;
}

// An accepted element as text: numbers as they are written ("3", "0.75"), booleans as words.
std::optional<QString> as_text(const json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean()) return QString::fromLatin1(value.get<bool>() ? "true" : "false");
    if (value.is_number_integer()) return QString::fromStdString(value.dump());
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 3.0 becomes "3", so that it matches a typed 3. The 1e15 bound keeps the cast within 64
        // bits; other values take the shortest digits that read back to the same double.
        if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    return std::nullopt;
}

// None means the text is not integer/integer, TooLarge that it has that shape but a part passes
// the signed 64-bit range. The two numbers are meaningful in state Ok only.
struct FractionForm {
    enum State { None, Ok, TooLarge } state = None;
    qint64 numerator = 0, denominator = 0;
};

// [+-]digits, fitting 64 bits.
FractionForm::State read_integer(QStringView text, qint64& out) {
    if (text.startsWith(u'+') || text.startsWith(u'-')) text = text.sliced(1);
    if (text.isEmpty()) return FractionForm::None;
    quint64 v = 0;
    bool large = false;
    for (QChar c : text) {
        if (!ascii_digit(c)) return FractionForm::None;
        const quint64 digit = c.unicode() - u'0';
        // Tells whether v * 10 + digit would pass INT64_MAX before computing it. At v =
        // 922337203685477580 a 7 still fits and an 8 does not. The loop runs on after an overflow,
        // so a later non-digit still makes the result None.
        if (v > (quint64(INT64_MAX) - digit) / 10) large = true;
        else v = v * 10 + digit;
    }
    if (large) return FractionForm::TooLarge;
    // The magnitude without its sign, which fraction_form() puts back. As it is at most INT64_MAX,
    // negating it cannot overflow.
    out = qint64(v);
    return FractionForm::Ok;
}

// integer "/" integer, split at the first slash.
FractionForm fraction_form(const QString& cs) {
    FractionForm form;
    const qsizetype slash = cs.indexOf(u'/');
    if (slash <= 0 || slash == cs.size() - 1) return form;
    const auto top = read_integer(QStringView(cs).first(slash), form.numerator);
    const auto bottom = read_integer(QStringView(cs).sliced(slash + 1), form.denominator);
    // 1/2/3 ends here: its bottom part is "2/3", whose slash is not a digit. None is tested before
    // TooLarge, so a malformed text is not reported as merely too long.
    if (top == FractionForm::None || bottom == FractionForm::None) return form;
    if (top == FractionForm::TooLarge || bottom == FractionForm::TooLarge) {
        form.state = FractionForm::TooLarge;
        return form;
    }
    if (cs[0] == u'-') form.numerator = -form.numerator;
    if (cs[slash + 1] == u'-') form.denominator = -form.denominator;
    form.state = FractionForm::Ok;
    return form;
}

// Euclid on the absolute values; the divisor of 0 and d is d, so 0/1 is reduced and 0/5 is not.
qint64 gcd(qint64 a, qint64 b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const qint64 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The reduced-fraction rule: the answer must be integer/integer in lowest terms. Nothing when
// the answer passes.
std::optional<Grade> reduced_form_fault(const FractionForm& form) {
    switch (form.state) {
    case FractionForm::None: return Grade{WRONG, QStringLiteral("forme-non-fractionnaire")};
    case FractionForm::TooLarge: return Grade{UNKNOWN, PARSE_FAIL};  // too long to judge here
    case FractionForm::Ok: break;
    }
    // Tested before the divisor: gcd(1, 0) is 1, so 1/0 would otherwise pass as reduced. 6/8 has
    // the divisor 2 and fails on the next line.
    if (form.denominator == 0) return Grade{WRONG, QStringLiteral("denominator-zero")};
    if (gcd(form.numerator, form.denominator) != 1) return Grade{WRONG, QStringLiteral("non-irreductible")};
    return std::nullopt;
}

// The items of a set, point or vector: wrappers stripped from both ends, split at "," or ";".
QStringList items_of(QString cs, QStringView wrappers) {
    qsizetype from = 0, to = cs.size();
    while (from < to && wrappers.contains(cs[from])) ++from;
    while (to > from && wrappers.contains(cs[to - 1])) --to;
    cs = cs.sliced(from, to - from);
    cs.replace(u';', u',');
    // Skipping empty parts lets "{1;2;}" give two items and "{}" none. A comma is a separator
    // here, so "1,5" is two numbers and not a decimal.
    return cs.split(u',', Qt::SkipEmptyParts);
}

// Both sides of a list answer as numbers, or the unknown result that stops the grading.
std::optional<Grade> read_lists(const QStringList& items, const json& reference, std::vector<double>& answer,
                                std::vector<double>& expected) {
    for (const QString& item : items) {
        const auto v = value_of(item);
        if (!v) return Grade{UNKNOWN, PARSE_FAIL};
        answer.push_back(*v);
    }
    if (!reference.is_array()) return Grade{UNKNOWN, INVALID_REFERENCE};
    for (const json& element : reference) {
        const auto v = reference_value(element);
        if (!v) return Grade{UNKNOWN, INVALID_REFERENCE};
        expected.push_back(*v);
    }
    return std::nullopt;
}

Grade by_value(const QString& cs, const json& value, double tolerance, const QString& reason) {
    const auto answer = value_of(cs);
    const auto expected = reference_value(value);
    if (!answer || !expected) return {UNKNOWN, PARSE_FAIL};
    return {GlobalMathValidator::agree(*answer, *expected, tolerance) ? CORRECT : WRONG, reason};
}

Grade fraction(const QString& cs, const json& value, double tolerance, bool reduced) {
    const auto expected = reference_value(value);
    if (!expected) return {UNKNOWN, PARSE_FAIL};
    // Without the reduced rule 2/4, 0.5 and 1/2 are the same answer, so comparing values is
    // enough.
    if (!reduced) return by_value(cs, value, tolerance, QStringLiteral("numeric"));
    const FractionForm form = fraction_form(cs);
    // grade() has already applied this test; here it also guarantees a non-zero denominator for
    // the division below.
    if (auto fault = reduced_form_fault(form)) return *fault;
    const double answer = double(form.numerator) / double(form.denominator);
    return {GlobalMathValidator::agree(answer, *expected, tolerance) ? CORRECT : WRONG, QStringLiteral("fraction-reduite")};
}

// Two expressions count as equal when they agree at the sample points where both have a value;
// nothing is simplified. x*(x+1) and x**2+x agree at 7 of 7. The bound is EPS, as the spec's
// tolerance is not passed in.
Grade expression(const QString& cs, const json& value) {
    const AnswerExpression answer = AnswerExpression::parse(cs, true);
    const AnswerExpression expected =
        value.is_number() ? AnswerExpression::constant(value.get<double>())
        : value.is_string() ? AnswerExpression::parse(GlobalMathValidator::clean(QString::fromStdString(value.get<std::string>())), true)
                            : AnswerExpression();
    int usable = 0, agreeing = 0;
    if (answer.ok() && expected.ok()) {
        for (double x : GlobalMathValidator::SAMPLES) {
            const auto a = answer.evaluate(x), b = expected.evaluate(x);
            if (!a || !b) continue;  // outside a domain: this sample says nothing
            ++usable;
            if (GlobalMathValidator::agree(*a, *b, GlobalMathValidator::EPS)) ++agreeing;
        }
    }
    // ln(x) has a value at the five positive samples and not at the two negative ones, so usable
    // is 5 and that is enough to judge. An unreadable side leaves usable at 0 and ends here too.
    if (usable < GlobalMathValidator::MIN_SAMPLES) return {UNKNOWN, QStringLiteral("insufficient-samples -> IA")};
    return {agreeing == usable ? CORRECT : WRONG, QStringLiteral("sampling(%1/%2)").arg(agreeing).arg(usable)};
}

Grade set(const QString& cs, const json& value, double tolerance) {
    std::vector<double> answer, expected;
    if (auto stop = read_lists(items_of(cs, u"{}"), value, answer, expected)) return *stop;
    // Sorting makes the order irrelevant and pairs the values for the loop below. Repeats are
    // kept, so {1,1,2} against [1,2] differs in size.
    std::sort(answer.begin(), answer.end());
    std::sort(expected.begin(), expected.end());
    if (answer.size() != expected.size()) return {WRONG, QStringLiteral("set-size")};
    for (size_t i = 0; i < answer.size(); ++i)
        if (!GlobalMathValidator::agree(answer[i], expected[i], tolerance)) return {WRONG, QStringLiteral("set")};
    return {CORRECT, QStringLiteral("set")};
}

// Position matters here, unlike in set(): (1,2) does not match [2,1].
Grade components(const QString& cs, const json& value, double tolerance) {
    std::vector<double> answer, expected;
    if (auto stop = read_lists(items_of(cs, u"()[]"), value, answer, expected)) return *stop;
    if (answer.size() != expected.size()) return {WRONG, QStringLiteral("dim")};
    for (size_t i = 0; i < answer.size(); ++i)
        if (!GlobalMathValidator::agree(answer[i], expected[i], tolerance)) return {WRONG, QStringLiteral("components")};
    return {CORRECT, QStringLiteral("components")};
}

// No bound is read as a number, and the two separators stay different: "[0;1]" does not match
// "[0,1]".
Grade interval(const QString& cs, const json& value) {
    if (!value.is_string()) return {UNKNOWN, INVALID_REFERENCE};
    // Compared as written: other spellings belong in the card's accepted list.
    return {cs == GlobalMathValidator::clean(QString::fromStdString(value.get<std::string>())) ? CORRECT : WRONG,
            QStringLiteral("interval")};
}

Grade boolean(const QString& cs, const json& value) {
    const QString word = cs.toLower();
    const bool is_true = GlobalMathValidator::TRUE_WORDS.contains(word);
    if (!is_true && !GlobalMathValidator::FALSE_WORDS.contains(word)) return {UNKNOWN, QStringLiteral("unrecognized-bool -> IA")};
    if (!value.is_boolean()) return {UNKNOWN, INVALID_REFERENCE};
    return {is_true == value.get<bool>() ? CORRECT : WRONG, QStringLiteral("boolean")};
}
}  // namespace

GlobalMathValidator::Grade GlobalMathValidator::grade(const json& answer_spec, const QString& raw) {
    static const json empty = json::object();
    const json& spec = answer_spec.is_object() ? answer_spec : empty;
    // Returns a reference in both cases, to the spec's own value or to the static empty object, so
    // the references kept below stay valid for the whole call. A spec that is not an object reads
    // as one with no fields and ends as an unhandled type.
    const auto field = [&spec](const char* key) -> const json& {
        const auto it = spec.find(key);
        return it != spec.end() ? *it : empty;
    };
    const QString type = field("type").is_string() ? QString::fromStdString(field("type").get<std::string>()) : QString();
    const json& value = field("value");  // missing: an empty record, which no type takes as a reference
    const double tolerance = field("tolerance").is_number() ? field("tolerance").get<double>() : EPS;
    const bool reduced = type == QLatin1String("fraction") && field("require_reduced") == true;
    const QString cs = clean(raw);

    // The reduced form is checked before the accepted list: a listed whole number is still wrong.
    if (reduced)
        if (auto fault = reduced_form_fault(fraction_form(cs))) return *fault;
    // A match settles the grade before the type is looked at. Both sides are cleaned, so an entry
    // "2x" matches a typed "2*x".
    if (field("accepted").is_array())
        for (const json& element : field("accepted"))
            if (const auto text = as_text(element); text && clean(*text) == cs) return {CORRECT, QStringLiteral("accepted-list")};

    if (type == QLatin1String("number")) return by_value(cs, value, tolerance, QStringLiteral("numeric"));
    if (type == QLatin1String("fraction")) return fraction(cs, value, tolerance, reduced);
    if (type == QLatin1String("expression")) return expression(cs, value);
    if (type == QLatin1String("set")) return set(cs, value, tolerance);
    if (type == QLatin1String("interval")) return interval(cs, value);
    if (type == QLatin1String("point") || type == QLatin1String("vector")) return components(cs, value, tolerance);
    if (type == QLatin1String("boolean")) return boolean(cs, value);
    return {UNKNOWN, QStringLiteral("type non géré -> IA")};
}
