/*
 * Turns lesson text that mixes prose, markup tags and loosely typed maths into source with its
 * formulas between dollar signs. LessonMath::source strips the tags, copies what already stands
 * inside dollars and sends the rest to _bare, which cuts it into runs of formula characters.
 * _formula_run judges each run, and rewrite turns the accepted ones into TeX through
 * group_scripts, _braced_scripts and _roots. The joined text goes last through
 * TeXEngine::to_math_source. The character classes, script tables and patterns are built on first
 * use and then shared read-only.
 */
#include "lessons/LessonMath.h"

#include "math/TeXEngine.h"

#include <QRegularExpression>
#include <QSet>
#include <bitset>
#include <memory>
#include <vector>

namespace {

struct ScriptRow {
    char16_t glyph;
    char ascii;
};

// These rows feed both the character classes and the replacement table, so a glyph added here is
// recognised and converted together.
constexpr ScriptRow SUP_ROWS[] = {
    {u'⁰', '0'}, {u'¹', '1'}, {u'²', '2'}, {u'³', '3'}, {u'⁴', '4'}, {u'⁵', '5'}, {u'⁶', '6'}, {u'⁷', '7'},
    {u'⁸', '8'}, {u'⁹', '9'}, {u'⁺', '+'}, {u'⁻', '-'}, {u'⁼', '='}, {u'⁽', '('}, {u'⁾', ')'}, {u'ⁿ', 'n'},
    {u'ˣ', 'x'}, {u'ʸ', 'y'}, {u'ᵏ', 'k'}, {u'ᵖ', 'p'}, {u'ᵇ', 'b'}, {u'ᵃ', 'a'}, {u'ᵐ', 'm'}, {u'ᵗ', 't'},
};

constexpr ScriptRow SUB_ROWS[] = {
    {u'₀', '0'}, {u'₁', '1'}, {u'₂', '2'}, {u'₃', '3'}, {u'₄', '4'}, {u'₅', '5'}, {u'₆', '6'}, {u'₇', '7'},
    {u'₈', '8'}, {u'₉', '9'}, {u'₊', '+'}, {u'₋', '-'}, {u'₌', '='}, {u'₍', '('}, {u'₎', ')'}, {u'ₙ', 'n'},
    {u'ᵢ', 'i'}, {u'ₖ', 'k'}, {u'ₚ', 'p'}, {u'ₐ', 'a'}, {u'ₘ', 'm'}, {u'ₓ', 'x'},
};

// The symbols a formula run may hold besides letters, digits, Greek and the scripts.
constexpr char16_t FORMULA_SYMBOLS[] =
    u" \t()[]{}+-−=<>≤≥≠≈≡±×·÷*/^_√∞∈∉∩∪∅ℝℂℕℤℚλΔ⇒⇔→⟶⟺⟹↦←∀∃‖∥∫∘½ℓ⋯…°"
    u"\u20D7\u0304\u0302ĀĈÔ,;\u061B:.'\u2032!|\\";

// The signs that make a run a formula; the scripts count too.
constexpr char16_t STRONG_SIGNS[] = u"=+−-/²³^_√≤≥<>≠∈∩∪⇒⇔±×÷\u20D7\u0304\u0302ĀĈÔ";

// Character classes as bit sets over the Basic Multilingual Plane: every character of the tables
// lies in it, so one test per character decides a run.
struct Classes {
    // A character outside allowed ends a run; one strong character is enough to make a run a
    // formula. Every strong character must be allowed too, or the run would be cut there and the
    // sign never seen.
    std::bitset<0x10000> allowed, strong;
};

const Classes& classes() {
    // Two sets of 65,536 bits take 16 KB, so they are built on the heap rather than on the stack.
    static const std::unique_ptr<Classes> c = [] {
        auto out = std::make_unique<Classes>();
        for (char16_t ch = '0'; ch <= '9'; ++ch) out->allowed.set(ch);
        for (char16_t ch = 'a'; ch <= 'z'; ++ch) out->allowed.set(ch);
        for (char16_t ch = 'A'; ch <= 'Z'; ++ch) out->allowed.set(ch);
        // The Greek block is allowed but not strong: a lone "π" in a sentence stays prose, while
        // "π/2" becomes a formula through its slash.
        for (char16_t ch = 0x0370; ch <= 0x03FF; ++ch) out->allowed.set(ch);
        for (const char16_t* p = FORMULA_SYMBOLS; *p; ++p) out->allowed.set(*p);
        for (const char16_t* p = STRONG_SIGNS; *p; ++p) out->strong.set(*p);
        for (const ScriptRow& r : SUP_ROWS) out->allowed.set(r.glyph), out->strong.set(r.glyph);
        for (const ScriptRow& r : SUB_ROWS) out->allowed.set(r.glyph), out->strong.set(r.glyph);
        return out;
    }();
    return *c;
}

QHash<QChar, QChar> script_table(const ScriptRow* rows, size_t count) {
    QHash<QChar, QChar> t;
    for (size_t i = 0; i < count; ++i) t.insert(QChar(rows[i].glyph), QChar(rows[i].ascii));
    return t;
}

bool is_ascii_letter(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// ASCII digits only, unlike QChar::isDigit, which also accepts Arabic-Indic digits.
bool is_digit(QChar c) { return c >= '0' && c <= '9'; }
bool is_space(QChar c) { return c == ' ' || c == '\t'; }

// TeX command names that latin_veto must not take for prose. The views point into string literals,
// which live as long as the program; a view of a temporary QString would dangle.
const QSet<QStringView>& accepted_words() {
    static const QSet<QStringView> words = {
        u"sqrt", u"frac", u"dfrac", u"tfrac", u"arcsin", u"arccos", u"arctan", u"text",
        u"left", u"right", u"times", u"cdot", u"infty", u"mathbb", u"overrightarrow"};
    return words;
}

struct Patterns {
    // Only these tag names match, with an optional "=value", so "[color=red]" is removed while an
    // interval such as "[0, 1]" stays.
    QRegularExpression tags{QStringLiteral("\\[/?(?:b|i|u|s|center|right|left|color|font_size|font)(?:=[^\\]\\n]*)?\\]")};
    QRegularExpression latin_word{QStringLiteral("[A-Za-z]{4,}")};
    QRegularExpression call{QStringLiteral("[A-Za-z\\x{0391}-\\x{03C9}][A-Za-z0-9_]*\\(")};
    QRegularExpression arrow{QStringLiteral("([A-Za-z]{1,4})\\x{20D7}")};
    QRegularExpression bar{QStringLiteral("([A-Za-z\\x{0391}-\\x{03C9}])\\x{0304}")};
    QRegularExpression hat{QStringLiteral("([A-Za-z\\x{0391}-\\x{03C9}])\\x{0302}")};
};

const Patterns& patterns() {
    static const Patterns p;
    return p;
}

// Four or more Latin letters in a row count as prose unless the whole word is accepted: "sqrt"
// passes, "then" or "sqrtx" vetoes the run. The comparison is case-sensitive.
bool latin_veto(const QString& body) {
    auto it = patterns().latin_word.globalMatch(body);
    while (it.hasNext())
        if (!accepted_words().contains(it.next().capturedView())) return true;
    return false;
}

// The body must not be empty, since front and back are read. Calls, intervals and pairs are tested
// first because "f(x)", "[0;1]" and "(2,3)" may hold no strong sign; "(2)" passes none of the
// tests and stays prose.
bool is_formula(const QString& body) {
    if (body.contains('(') && patterns().call.match(body).hasMatch()) return true;
    // An interval has something between its brackets; a lone bracket is the prose's own.
    const QChar first = body.front(), last = body.back();
    if (body.size() >= 3 && (first == '[' || first == ']') && (last == '[' || last == ']')) return true;
    if (first == '(' && last == ')' &&
        (body.contains(',') || body.contains(';') || body.contains(QChar(0x061B))))
        return true;
    const Classes& c = classes();
    for (QChar ch : body)
        if (c.strong.test(ch.unicode())) return true;
    return false;
}

// Each maximal group of script characters becomes mark{…} of their ASCII equivalents.
QString group_scripts(const QString& s, const QHash<QChar, QChar>& table, QChar mark) {
    QString out;
    out.reserve(s.size() + 8);
    for (int i = 0; i < s.size();) {
        auto it = table.constFind(s[i]);
        if (it == table.constEnd()) {
            out += s[i++];
            continue;
        }
        out += mark;
        out += '{';
        // Consumes the whole group, so "x⁻¹" gives "x^{-1}" with one mark; a mark for each glyph
        // would give a double superscript, which TeX rejects.
        for (; i < s.size() && (it = table.constFind(s[i])) != table.constEnd(); ++i) out += *it;
        out += '}';
    }
    return out;
}

// For each opening bracket, the index of its matching closer (nesting of that kind counted), or -1.
std::vector<int> matches(const QString& s, QChar open, QChar close) {
    std::vector<int> match(s.size(), -1);
    std::vector<int> stack;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == open) stack.push_back(i);
        else if (s[i] == close && !stack.empty()) {
            // A closer pairs with the latest open bracket: in "((a)" index 1 gets 3 and index 0
            // keeps -1. A closer with nothing open is ignored.
            match[stack.back()] = i;
            stack.pop_back();
        }
    }
    return match;
}

QString rewrite(QString body) {
    const Patterns& p = patterns();
    // Scripts are grouped before the roots are built, so "√(x²+1)" is already "√(x^{2}+1)" when
    // _roots wraps its content.
    body = group_scripts(body, LessonMath::SUP(), '^');
    body = group_scripts(body, LessonMath::SUB(), '_');
    body.replace(QChar(0x061B), ';');
    // The combining mark follows its letters in the text. An arrow takes up to four of them, so
    // "AB" with an arrow becomes "\overrightarrow{AB}", while a bar or hat takes only the letter
    // just before it.
    if (body.contains(QChar(0x20D7))) body.replace(p.arrow, QStringLiteral("\\overrightarrow{\\1}"));
    if (body.contains(QChar(0x0304))) body.replace(p.bar, QStringLiteral("\\bar{\\1}"));
    if (body.contains(QChar(0x0302))) body.replace(p.hat, QStringLiteral("\\hat{\\1}"));
    if (body.contains('\\')) {
        // TeX reads "\{" as a printed brace, so the set difference has to be spelled out as
        // \setminus.
        body.replace(QStringLiteral("ℝ\\{1}"), QStringLiteral("ℝ\\setminus\\{1\\}"));
        body.replace(QStringLiteral("ℂ\\ℝ"), QStringLiteral("ℂ\\setminus ℝ"));
    }
    // These precomposed letters carry no separate combining mark, so the patterns above cannot
    // match them.
    body.replace(QChar(u'Ā'), QStringLiteral("\\bar{A}"));
    body.replace(QChar(u'Ĉ'), QStringLiteral("\\hat{C}"));
    body.replace(QChar(u'Ô'), QStringLiteral("\\hat{O}"));
    if (body.contains(QLatin1String("^(")) || body.contains(QLatin1String("_(")))
        body = LessonMath::_braced_scripts(body);
    if (body.contains(QChar(u'√'))) body = LessonMath::_roots(body);
    return body;
}

void trim_end(QString& s) {
    int n = s.size();
    while (n > 0 && is_space(s[n - 1])) --n;
    s.truncate(n);
}
void trim_start(QString& s) {
    int n = 0;
    while (n < s.size() && is_space(s[n])) ++n;
    s.remove(0, n);
}

}  // namespace

const QHash<QChar, QChar>& LessonMath::SUP() {
    static const QHash<QChar, QChar> t = script_table(SUP_ROWS, std::size(SUP_ROWS));
    return t;
}

const QHash<QChar, QChar>& LessonMath::SUB() {
    static const QHash<QChar, QChar> t = script_table(SUB_ROWS, std::size(SUB_ROWS));
    return t;
}

bool LessonMath::_allowed(QChar c) { return classes().allowed.test(c.unicode()); }
bool LessonMath::_strong(QChar c) { return classes().strong.test(c.unicode()); }

// Text without "[" can hold no tag and is returned without running the pattern.
QString LessonMath::plain(const QString& value) {
    if (!value.contains('[')) return value;
    QString out = value;
    return out.remove(patterns().tags);
}

QString LessonMath::source(const QString& value) {
    const QString text = plain(value);
    QString out, buffer;
    out.reserve(text.size() + 16);
    bool in_math = false;
    // Uses in_math as it was while the buffer filled, so it must run before the flag is toggled.
    // For "x²=4 $y²$" the first part becomes "$x^{2}=4$ " and "y²" is copied as typed.
    auto flush = [&] {
        if (buffer.isEmpty()) return;
        out += in_math ? buffer : _bare(buffer);
        buffer.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A dollar after a backslash is a literal sign and stays in the buffer.
        if (c == '$' && (i == 0 || text[i - 1] != '\\')) {
            flush();
            // A double dollar is one delimiter: both characters are consumed and the mode toggles
            // once.
            if (i + 1 < text.size() && text[i + 1] == '$') {
                out += QLatin1String("$$");
                ++i;
            } else {
                out += '$';
            }
            in_math = !in_math;
        } else {
            buffer += c;
        }
    }
    flush();  // an unclosed "$" leaves the rest as maths, unconverted
    return TeXEngine::to_math_source(out);
}

QString LessonMath::_bare(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    const Classes& c = classes();
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Arabic letters, line breaks and dollar signs are outside the class, so they end a run
        // and are copied through; a formula therefore never spans two lines.
        if (c.allowed.test(text[i].unicode())) continue;
        if (i > start) out += _formula_run(text.mid(start, i - start));
        out += text[i];
        start = i + 1;
    }
    // The loop hands over a run only when a character ends it, so one that reaches the end of the
    // text is handled here.
    if (start < text.size()) out += _formula_run(text.mid(start));
    return out;
}

QString LessonMath::_formula_run(const QString& run) {
    int a = 0, b = run.size();
    while (a < b && is_space(run[a])) ++a;
    while (b > a && is_space(run[b - 1])) --b;
    if (a == b) return run;
    const QString prefix = run.left(a), suffix = run.mid(b);
    QString body = run.mid(a, b - a);

    // A sentence's full stop or a colon before the formula stays prose.
    QString trailing, leading;
    static const QString TRAILING = QStringLiteral(".,:\u061B"), LEADING = QStringLiteral(":,\u061B");
    // Peeling repeats for stacked marks, and prepend keeps their order. Only the ends are touched,
    // so the point in "3.5" survives.
    while (!body.isEmpty() && TRAILING.contains(body.back())) {
        trailing.prepend(body.back());
        body.chop(1);
        trim_end(body);
    }
    while (!body.isEmpty() && LEADING.contains(body.front())) {
        leading += body.front();
        body.remove(0, 1);
        trim_start(body);
    }
    // A run of punctuation alone ends here, which also keeps is_formula from reading the front of
    // an empty string.
    if (body.isEmpty()) return run;

    // Parentheses that open or close nothing split the run; each piece is judged on its own.
    std::vector<int> cuts, open;
    for (int i = 0; i < body.size(); ++i) {
        if (body[i] == '(') open.push_back(i);
        else if (body[i] == ')') {
            if (open.empty()) cuts.push_back(i);
            else open.pop_back();
        }
    }
    // For " x=2)" the closer at index 3 of the body is a cut: "x=2" becomes "$x=2$" and ")"
    // follows as prose. The pieces between cuts are balanced, so the recursion goes one level
    // deep.
    if (!cuts.empty() || !open.empty()) {
        cuts.insert(cuts.end(), open.begin(), open.end());
        std::sort(cuts.begin(), cuts.end());
        QString out = prefix + leading;
        int start = 0;
        for (int cut : cuts) {
            out += _formula_run(body.mid(start, cut - start));
            out += body[cut];
            start = cut + 1;
        }
        out += _formula_run(body.mid(start));
        return out + trailing + suffix;
    }

    // The veto looks at the text as typed, before rewrite adds command names of its own. One prose
    // word leaves the whole run unchanged.
    if (latin_veto(body) || !is_formula(body)) return run;
    return prefix + leading + '$' + rewrite(body) + '$' + trailing + suffix;
}

QString LessonMath::_braced_scripts(const QString& text, int depth) {
    // Past the nesting limit the inner text is returned as it stands, which bounds the recursion
    // on deeply nested input.
    if (depth >= MAX_NESTING) return text;
    const std::vector<int> match = matches(text, '(', ')');
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // In "2^(n+1)" the bracket at 2 closes at 6, so "n+1" goes into braces and the scan
        // resumes after the closer. A bracket without a partner is left alone.
        if ((c == '^' || c == '_') && i + 1 < text.size() && text[i + 1] == '(' && match[i + 1] >= 0) {
            const int close = match[i + 1];
            out += c;
            out += '{';
            out += _braced_scripts(text.mid(i + 2, close - i - 2), depth + 1);
            out += '}';
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

QString LessonMath::_roots(const QString& text, int depth) {
    if (depth >= MAX_NESTING) return text;
    const std::vector<int> round = matches(text, '(', ')');
    const std::vector<int> square = matches(text, '[', ']');
    QString out;
    out.reserve(text.size() + 16);
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QChar(u'√') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == '(' || next == '[') {
            const int close = (next == '(' ? round : square)[i + 1];
            // With no closer only the root sign is copied; the bracket and what follows are
            // scanned as usual.
            if (close < 0) {
                out += c;
                continue;
            }
            out += QLatin1String("\\sqrt{") + _roots(text.mid(i + 2, close - i - 2), depth + 1) + '}';
            i = close;
        } else if (is_digit(next)) {
            // The longest number: a "." only between two digits.
            int end = i + 1;
            // "√2.5" takes "2.5", but in "√2." the point has no digit after it, so the root covers
            // "2" alone.
            while (end < n && (is_digit(text[end]) || (text[end] == '.' && end + 1 < n && is_digit(text[end + 1]) &&
                                                        is_digit(text[end - 1]))))
                ++end;
            out += QLatin1String("\\sqrt{");
            out += QStringView(text).mid(i + 1, end - i - 1);
            out += '}';
            // Stops on the last digit because the loop's own increment moves past it.
            i = end - 1;
        } else if (is_ascii_letter(next) || (next.unicode() >= 0x0370 && next.unicode() <= 0x03FF)) {
            // Without brackets the root covers a single letter: "√x+1" gives "\sqrt{x}+1".
            out += QLatin1String("\\sqrt{") + next + '}';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
