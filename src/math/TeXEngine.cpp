/*
 * Converts text mixing prose and TeX into a normalised source with "$" around its maths, text with
 * [sup]/[sub] tags, or plain Unicode. The source comes from pattern rewrites, followed by wrapping
 * bare TeX tokens between existing spans. The other forms send the spans through a recursive
 * scanner; for plain text its tags are then mapped to Unicode scripts from the inside out, and
 * runs without Arabic are isolated left to right. Tables and patterns are built on first use and
 * shared by later calls. Creating the engine also sets the application font.
 */
#include "math/TeXEngine.h"

#include "engine/Paths.h"
#include "engine/TextTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

namespace {

// Set once both font families are in place; until then a further install_font call tries again.
bool g_font_installed = false;

// Untrusted TeX (AI replies) may nest without end; past this depth groups convert flat.
constexpr int MAX_DEPTH = 48;

// Covers the main Arabic block and the two blocks of presentation forms.
bool is_arabic(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}
bool is_ascii_letter(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

using Table = QHash<QString, QString>;
using TextTable::Row;

const Table& greek() {
    static const Table t = [] {
        Table m;
        // The order matters: names take consecutive code points from U+03B1 on. "rho" gets U+03C1,
        // U+03C2 is stepped over and "sigma" gets U+03C3, so a name added or moved here would
        // shift those after it.
        const char* small[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                               "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",
                               "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};
        char16_t code = 0x03B1;
        for (const char* name : small) {
            if (code == 0x03C2) ++code;  // final sigma has no name of its own
            m.insert(QString::fromLatin1(name), QString(QChar(code++)));
        }
        const Row rest[] = {
            {"Gamma", u"Γ"}, {"Delta", u"Δ"}, {"Theta", u"Θ"}, {"Lambda", u"Λ"}, {"Xi", u"Ξ"},
            {"Pi", u"Π"}, {"Sigma", u"Σ"}, {"Upsilon", u"Υ"}, {"Phi", u"Φ"}, {"Psi", u"Ψ"},
            {"Omega", u"Ω"}, {"varepsilon", u"ε"}, {"vartheta", u"ϑ"}, {"varpi", u"ϖ"},
            {"varrho", u"ϱ"}, {"varsigma", u"ς"}, {"varphi", u"φ"}, {"ell", u"ℓ"}};
        TextTable::add(m, rest);
        return m;
    }();
    return t;
}

const Table& sym() {
    static const Table t = [] {
        const Row rows[] = {
            {"times", u"×"}, {"div", u"÷"}, {"cdot", u"·"}, {"pm", u"±"}, {"mp", u"∓"},
            {"ast", u"∗"}, {"star", u"⋆"}, {"circ", u"∘"}, {"bullet", u"•"}, {"oplus", u"⊕"},
            {"otimes", u"⊗"}, {"wedge", u"∧"}, {"vee", u"∨"}, {"neg", u"¬"}, {"lnot", u"¬"},
            {"setminus", u"\\"}, {"backslash", u"\\"},
            {"le", u"≤"}, {"leq", u"≤"}, {"ge", u"≥"}, {"geq", u"≥"}, {"ne", u"≠"}, {"neq", u"≠"},
            {"approx", u"≈"}, {"equiv", u"≡"}, {"cong", u"≅"}, {"sim", u"∼"}, {"simeq", u"≃"},
            {"propto", u"∝"}, {"gg", u"≫"}, {"ll", u"≪"}, {"mid", u"|"}, {"nmid", u"∤"},
            {"parallel", u"∥"}, {"perp", u"⊥"},
            {"to", u"→"}, {"rightarrow", u"→"}, {"longrightarrow", u"⟶"}, {"mapsto", u"↦"},
            {"longmapsto", u"⟼"}, {"leftarrow", u"←"}, {"leftrightarrow", u"↔"},
            {"Rightarrow", u"⇒"}, {"implies", u"⇒"}, {"Leftarrow", u"⇐"}, {"impliedby", u"⇐"},
            {"Leftrightarrow", u"⇔"}, {"iff", u"⇔"},
            {"in", u"∈"}, {"notin", u"∉"}, {"ni", u"∋"}, {"subset", u"⊂"}, {"subseteq", u"⊆"},
            {"subsetneq", u"⊊"}, {"supset", u"⊃"}, {"supseteq", u"⊇"}, {"cup", u"∪"}, {"cap", u"∩"},
            {"emptyset", u"∅"}, {"varnothing", u"∅"}, {"forall", u"∀"}, {"exists", u"∃"},
            {"nexists", u"∄"},
            {"sum", u"∑"}, {"prod", u"∏"}, {"int", u"∫"}, {"oint", u"∮"}, {"partial", u"∂"},
            {"nabla", u"∇"}, {"infty", u"∞"},
            {"ldots", u"…"}, {"dots", u"…"}, {"cdots", u"⋯"}, {"vdots", u"⋮"}, {"ddots", u"⋱"},
            {"lfloor", u"⌊"}, {"rfloor", u"⌋"}, {"lceil", u"⌈"}, {"rceil", u"⌉"}, {"langle", u"⟨"},
            {"rangle", u"⟩"}, {"lVert", u"‖"}, {"rVert", u"‖"}, {"Vert", u"‖"}, {"lvert", u"|"},
            {"rvert", u"|"}, {"vert", u"|"},
            {"angle", u"∠"}, {"triangle", u"△"}, {"prime", u"′"}, {"deg", u"°"}};
        return TextTable::of(rows);
    }();
    return t;
}

const Table& mathbb() {
    static const Table t = [] {
        // The values are strings because some, such as 𝔻, lie outside the basic plane and take two
        // UTF-16 units.
        const Row rows[] = {
            {"R", u"ℝ"}, {"N", u"ℕ"}, {"Z", u"ℤ"}, {"Q", u"ℚ"}, {"C", u"ℂ"},
            {"P", u"ℙ"}, {"H", u"ℍ"}, {"D", u"𝔻"}, {"E", u"𝔼"}, {"K", u"𝕂"}};
        return TextTable::of(rows);
    }();
    return t;
}

// Digits, "n", "+" and "-" are the whole set. A script holding anything else is written with "^"
// by run_mapping.
const QHash<QChar, QChar>& supmap() {
    static const QHash<QChar, QChar> t = [] {
        QHash<QChar, QChar> m;
        const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
        for (int d = 0; d < 10; ++d) m.insert(QChar('0' + d), QChar(digits[d]));
        m.insert('n', QChar(u'ⁿ'));
        m.insert('+', QChar(u'⁺'));
        m.insert('-', QChar(u'⁻'));
        return m;
    }();
    return t;
}

const QHash<QChar, QChar>& submap() {
    static const QHash<QChar, QChar> t = [] {
        QHash<QChar, QChar> m;
        // The subscript digits are consecutive in Unicode, unlike the superscript ones, which
        // therefore need a written-out list above.
        for (int d = 0; d < 10; ++d) m.insert(QChar('0' + d), QChar(char16_t(0x2080 + d)));
        m.insert('+', QChar(u'₊'));
        m.insert('-', QChar(u'₋'));
        const std::pair<char, char16_t> letters[] = {
            {'a', u'ₐ'}, {'e', u'ₑ'}, {'h', u'ₕ'}, {'i', u'ᵢ'}, {'j', u'ⱼ'}, {'k', u'ₖ'},
            {'l', u'ₗ'}, {'m', u'ₘ'}, {'n', u'ₙ'}, {'o', u'ₒ'}, {'p', u'ₚ'}, {'r', u'ᵣ'},
            {'s', u'ₛ'}, {'t', u'ₜ'}, {'u', u'ᵤ'}, {'v', u'ᵥ'}, {'x', u'ₓ'}};
        for (auto [k, v] : letters) m.insert(QChar(k), QChar(v));
        return m;
    }();
    return t;
}

const Table& vulgar() {
    static const Table t = [] {
        // The keys are the two converted parts joined by "/", as fraction() builds them.
        const Row rows[] = {
            {"1/2", u"½"}, {"1/3", u"⅓"}, {"2/3", u"⅔"}, {"1/4", u"¼"}, {"3/4", u"¾"},
            {"1/5", u"⅕"}, {"2/5", u"⅖"}, {"3/5", u"⅗"}, {"4/5", u"⅘"}, {"1/6", u"⅙"},
            {"5/6", u"⅚"}, {"1/8", u"⅛"}, {"3/8", u"⅜"}, {"5/8", u"⅝"}, {"7/8", u"⅞"}};
        return TextTable::of(rows);
    }();
    return t;
}

const QSet<QString>& funcs() {
    static const QSet<QString> t = {
        "sin", "cos", "tan", "cot", "sec", "csc", "sinh", "cosh", "tanh", "coth", "arcsin",
        "arccos", "arctan", "ln", "log", "lg", "exp", "lim", "limsup", "liminf", "max", "min",
        "sup", "inf", "gcd", "det", "dim", "ker", "arg", "mod", "hom", "Pr"};
    return t;
}
const QSet<QString>& spaces() {
    // Whatever their width in TeX, these become one blank, "quad" as well as ",".
    static const QSet<QString> t = {"quad", "qquad", ",", ";", ":", ">", " "};
    return t;
}
const QSet<QString>& ignored() {
    // Layout hints that leave no trace in the text. For "left" and "right" the delimiter that
    // follows is read as ordinary text.
    static const QSet<QString> t = {
        "displaystyle", "textstyle", "scriptstyle", "limits", "nolimits", "left", "right",
        "big", "Big", "bigg", "Bigg", "bigl", "bigr", "Bigl", "Bigr", "biggl", "biggr",
        "mathstrut", "strut", "!"};
    return t;
}
const QSet<QString>& text_styles() {
    static const QSet<QString> t = {
        "text", "textbf", "textit", "textrm", "textsf", "emph", "mathrm", "mathbf", "mathsf",
        "mathit", "mathtt", "operatorname", "mathcal", "mathfrak", "boldsymbol"};
    return t;
}

// The converter from a bare TeX fragment to text with [sup]/[sub]/[lb] tags: one left-to-right
// scan that never fails; unknown commands show their names.
class Converter {
public:
    Converter(const QString& s, int depth) : _s(s), _depth(depth) {}

    QString run() {
        QString out;
        while (_pos < _s.size()) step(out);
        return out;
    }

private:
    // Each nested fragment gets its own scanner one level deeper. At MAX_DEPTH the recursion stops
    // and the fragment is flattened, which bounds the stack.
    QString convert(const QString& fragment) {
        if (_depth >= MAX_DEPTH) return flatten(fragment);
        return Converter(fragment, _depth + 1).run();
    }
    // What nesting too deep still shows: the characters, without braces or backslashes.
    static QString flatten(const QString& fragment) {
        QString out;
        for (QChar c : fragment)
            if (c != '{' && c != '}' && c != '\\' && c != '$') out += c;
        return out;
    }

    // A run of letters is one name, otherwise a single character is: "\alpha2" gives "alpha" and
    // leaves "2", "\{" gives "{". A backslash at the very end gives itself.
    QString read_command_name() {
        // _pos is just after the backslash.
        if (_pos >= _s.size()) return QStringLiteral("\\");
        if (is_ascii_letter(_s[_pos])) {
            const int start = _pos;
            while (_pos < _s.size() && is_ascii_letter(_s[_pos])) ++_pos;
            return _s.mid(start, _pos - start);
        }
        return QString(_s[_pos++]);
    }

    // Inner braces are counted, so from "{a{b}c}d" this returns "a{b}c" and leaves _pos at "d". A
    // group that is not closed runs to the end of the text.
    QString read_group() {
        // _pos is just after "{".
        int depth = 1;
        const int start = _pos;
        while (_pos < _s.size()) {
            const QChar c = _s[_pos];
            if (c == '{') ++depth;
            else if (c == '}' && --depth == 0) {
                QString inside = _s.mid(start, _pos - start);
                ++_pos;
                return inside;
            }
            ++_pos;
        }
        return _s.mid(start);
    }

    // An argument is a group without its braces, a command with its backslash, or a single
    // character, so "\frac12" reads "1" and then "2". At the end of the text it is empty. The
    // result is unconverted, which lets callers compare it with TeX spellings first.
    QString read_arg_raw() {
        while (_pos < _s.size() && _s[_pos] == ' ') ++_pos;
        if (_pos >= _s.size()) return {};
        const QChar c = _s[_pos];
        if (c == '{') {
            ++_pos;
            return read_group();
        }
        if (c == '\\') {
            const int start = _pos++;
            read_command_name();
            return _s.mid(start, _pos - start);
        }
        // A character outside the basic plane is two units; taking one would split it and leave
        // half behind.
        if (c.isHighSurrogate() && _pos + 1 < _s.size() && _s[_pos + 1].isLowSurrogate()) {
            _pos += 2;
            return _s.mid(_pos - 2, 2);
        }
        ++_pos;
        return QString(c);
    }
    QString read_arg() { return convert(read_arg_raw()); }

    void step(QString& out) {
        const QChar c = _s[_pos++];
        switch (c.unicode()) {
            case '\\': command(out); return;
            case '^':
            case '_': {
                // Read raw because the degree test needs the command itself: converted, "\circ"
                // would already be "∘". Both "90^\circ" and "90^{\circ}" give "90°".
                const QString raw = read_arg_raw();
                if (c == '^' && raw == QLatin1String("\\circ")) {
                    out += QChar(u'°');
                    return;
                }
                const char* tag = c == '^' ? "sup" : "sub";
                // "x^{n+1}" becomes "x[sup]n+1[/sup]". The content is converted first, so scripts
                // inside it turn into nested tags.
                out += QStringLiteral("[%1]%2[/%1]").arg(QLatin1String(tag), convert(raw));
                return;
            }
            // Grouping braces vanish and their content is converted in place.
            case '{': out += convert(read_group()); return;
            case '}':
            // A closing brace without its opener and a stray "$" are swallowed.
            case '$': return;
            case '&': out += QStringLiteral("  "); return;
            case '~': out += ' '; return;
            // A bracket from the maths is escaped, so the tags this class writes cannot be
            // confused with it.
            case '[': out += QStringLiteral("[lb]"); return;
            default: out += c;
        }
    }

    // Writes the text for one command, reading its arguments as it goes, so _pos ends after the
    // last one. Function names are written with a blank behind them, as in "lim ", and
    // limit_name_ends later looks for exactly that blank. The name comparisons are case-sensitive:
    // "\Delta" and "\delta" differ.
    void command(QString& out) {
        if (_pos >= _s.size()) {  // a lone backslash at the end
            out += '\n';
            return;
        }
        const QString name = read_command_name();
        if (name == QLatin1String("\\")) out += '\n';
        else if (name == QLatin1String("|")) out += QChar(u'‖');
        else if (name == QLatin1String("'")) out += '\'';
        else if (name.size() == 1 && QStringLiteral("{}%$_&#").contains(name[0])) out += name;
        else if (name == QLatin1String(" ")) out += ' ';
        else if (name == "frac" || name == "dfrac" || name == "tfrac" || name == "cfrac") out += fraction();
        else if (name == "binom" || name == "dbinom" || name == "tbinom") {
            // Read in two statements because C++ does not fix the order in which the operands of
            // "+" are evaluated, and the first argument must be consumed first.
            const QString a = read_arg();
            const QString b = read_arg();
            out += QStringLiteral("C(") + a + QStringLiteral(", ") + b + ')';
        } else if (name == "sqrt") out += radical();
        else if (name == "vec" || name == "overrightarrow") out += read_arg() + QChar(0x20D7);
        else if (name == "overline" || name == "bar") out += combine_each(read_arg(), QChar(0x0305));
        else if (name == "widehat" || name == "hat") {
            QString a = read_arg();
            // The mark goes behind the middle character: for "abc" the index is 3 / 2 + 1 = 2,
            // which puts it over "b". An empty argument is left out, since inserting past the end
            // of a QString pads it with blanks.
            if (!a.isEmpty()) a.insert(a.size() / 2 + 1, QChar(0x0302));
            out += a;
        } else if (name == "tilde" || name == "widetilde") out += read_arg() + QChar(0x0303);
        else if (name == "boxed" || name == "fbox" || name == "framebox")
            out += QChar(u'⟦') + read_arg() + QChar(u'⟧');
        else if (name == "underline") out += combine_each(read_arg(), QChar(0x0332));
        else if (name == "underbrace" || name == "overbrace") out += read_arg();
        else if (name == "stackrel" || name == "overset" || name == "underset") {
            // The first argument, the text set above or below, is consumed and dropped;
            // "\overset{a}{=}" shows "=".
            read_arg_raw();
            out += read_arg();
        } else if (name == "not") {
            // The three relations with a ready-made negated character are matched on the raw
            // argument. Others get the combining slash U+0338 behind them, where a combining mark
            // must stand.
            const QString raw = read_arg_raw();
            if (raw == QLatin1String("=")) out += QChar(u'≠');
            else if (raw == QLatin1String("<")) out += QChar(0x226E);
            else if (raw == QLatin1String(">")) out += QChar(0x226F);
            else out += convert(raw) + QChar(0x0338);
        } else if (text_styles().contains(name)) out += read_arg();
        else if (name == "mathbb") {
            // Looked up unconverted, so "\mathbb{R}" finds "R". A letter without an entry is shown
            // in its plain form.
            const QString raw = read_arg_raw();
            auto it = mathbb().constFind(raw);
            out += it != mathbb().constEnd() ? *it : convert(raw);
        } else if (name == "pmod") out += QStringLiteral(" (mod ") + read_arg() + ')';
        else if (name == "bmod") out += QStringLiteral("mod");
        else if (ignored().contains(name)) {
            // In "\left." and "\right." the dot stands for an invisible delimiter and must not be
            // printed.
            if ((name == "left" || name == "right") && _pos < _s.size() && _s[_pos] == '.') ++_pos;
        } else if (spaces().contains(name)) out += ' ';
        else if (auto g = greek().constFind(name); g != greek().constEnd()) out += *g;
        else if (auto y = sym().constFind(name); y != sym().constEnd()) out += *y;
        else if (funcs().contains(name)) out += name + ' ';
        else if (name == "substack") out += convert(read_arg_raw().replace(QStringLiteral("\\\\"), QStringLiteral(", ")));
        else if (name == "begin") {
            // The environment's name is consumed in either case. "cases" leaves an opening brace;
            // others leave no mark, and their content is scanned as usual.
            if (read_arg_raw() == QLatin1String("cases")) out += QStringLiteral("{ ");
        } else if (name == "end") read_arg_raw();
        else out += name;
    }

    // "\frac{1}{2}" gives "½", "\frac{a}{b}" gives "a/b" and "\frac{x+1}{2}" gives "(x+1)/2". Both
    // parts are converted before the lookup, so blanks around them are trimmed for the key.
    QString fraction() {
        const QString a = read_arg();
        const QString b = read_arg();
        auto it = vulgar().constFind(a.trimmed() + '/' + b.trimmed());
        if (it != vulgar().constEnd()) return *it;
        auto wrap = [](const QString& part) {
            static const QString signs = QStringLiteral("+-−=<>×÷±/ ");
            // A part with an operator, a blank or a script tag needs brackets, or the flat "/"
            // would bind to just a piece of it.
            bool compound = part.contains(QLatin1String("[su"));
            for (QChar c : part) compound = compound || signs.contains(c);
            return compound ? '(' + part + ')' : part;
        };
        return wrap(a) + '/' + wrap(b);
    }

    // "\sqrt[3]{x}" gives "³√x" and "\sqrt{ab}" gives "√(ab)". Index characters without a
    // superscript form stay as they are.
    QString radical() {
        while (_pos < _s.size() && _s[_pos] == ' ') ++_pos;
        QString index;
        if (_pos < _s.size() && _s[_pos] == '[') {
            const int close = _s.indexOf(']', _pos + 1);
            // Without a closing "]" the rest of the text is taken as the index, and the radicand
            // is then empty.
            const int end = close < 0 ? _s.size() : close;
            index = convert(_s.mid(_pos + 1, end - _pos - 1));
            _pos = close < 0 ? _s.size() : close + 1;
        }
        const QString radicand = read_arg();
        QString out;
        for (QChar c : index) out += supmap().value(c, c);
        out += QChar(u'√');
        out += radicand.size() > 1 ? '(' + radicand + ')' : radicand;
        return out;
    }

    // A combining mark applies to the character before it, so it is written after each one: "ab"
    // with an overline gives a, mark, b, mark.
    static QString combine_each(const QString& s, QChar mark) {
        QString out;
        for (QChar c : s) {
            out += c;
            out += mark;
        }
        return out;
    }

    // A reference, not a copy: the string must outlive the scanner. convert() and to_bbcode() keep
    // to this by running it to the end while their own parameter is alive.
    const QString& _s;
    int _pos = 0;
    int _depth;
};

// The patterns of to_math_source, compiled once for the life of the process.
struct SourcePatterns {
    QRegularExpression br{QStringLiteral("<\\s*[bB][rR]\\s*/?\\s*>")};
    // The content may hold no brackets, so "x^(2n)" matches while in "x^(f(n))" the outer pair
    // does not.
    QRegularExpression sup_paren{QStringLiteral("\\^\\(([^()]*)\\)")};
    QRegularExpression sub_paren{QStringLiteral("_\\(([^()]*)\\)")};
    // Two digits or more: TeX would raise just the "1" of "x^10". A single digit already reads
    // right without braces.
    QRegularExpression sup_digits{QStringLiteral("\\^([0-9]{2,})")};
    QRegularExpression sub_digits{QStringLiteral("_([0-9]{2,})")};
    // The lookbehind keeps the word from matching at the end of a longer one, and one to four
    // letters limit it to names such as "AB".
    QRegularExpression arrow_word{QStringLiteral("(?<![A-Za-z])overrightarrow\\(([A-Za-z]{1,4})\\)")};
    QRegularExpression vec_word{QStringLiteral("(?<![A-Za-z])vec\\(([A-Za-z]{1,4})\\)")};
    // The "$$" form must come first; otherwise the two dollars that open a display span would
    // match as an empty inline span. Matching is lazy, so a span ends at the nearest closing
    // delimiter, and it may run over line breaks.
    QRegularExpression spans{QStringLiteral("\\$\\$[\\s\\S]*?\\$\\$|\\$[\\s\\S]*?\\$")};
};
const SourcePatterns& source_patterns() {
    static const SourcePatterns p;
    return p;
}

// "\(" and "\)" become "$", "\[" and "\]" become "$$"; a "\\" pair is passed over first so a TeX
// line break never starts a delimiter.
QString convert_delimiters(const QString& s) {
    if (!s.contains('\\')) return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            const QChar n = s[i + 1];
            if (n == '\\') out += QStringLiteral("\\\\");
            else if (n == '(' || n == ')') out += '$';
            else if (n == '[' || n == ']') out += QStringLiteral("$$");
            else {
                // Another command: the backslash alone is copied, and the next turn of the loop
                // copies the character after it.
                out += c;
                continue;
            }
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// Offsets into the stretch, with end one past the token's last character.
struct Token {
    int start, end;
};

// A command, meaning a backslash before a letter or "|", makes a token maths even beside Arabic
// letters. A "^" or "_" does so just where the token holds no Arabic, so an Arabic word with an
// underscore stays prose.
bool is_math_token(QStringView t) {
    const int slash = t.indexOf('\\');
    if (slash >= 0) {
        if (slash + 1 < t.size() && (is_ascii_letter(t[slash + 1]) || t[slash + 1] == '|')) return true;
    }
    bool arabic = false, script = false;
    for (QChar c : t) {
        arabic = arabic || is_arabic(c);
        script = script || c == '^' || c == '_';
    }
    return !arabic && script;
}

// Such a token may sit inside a run of maths but does not start or end one by itself.
bool is_operator_token(QStringView t) {
    static const QString ops = QStringLiteral("+-=<>*/×÷·±≤≥≠≈");
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!ops.contains(c)) return false;
    return true;
}

// Above zero, the token leaves a group open. The character after a backslash is skipped, so "\{"
// and "\}" do not count.
int brace_balance(QStringView t) {
    int b = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == '\\') ++i;
        else if (t[i] == '{') ++b;
        else if (t[i] == '}') --b;
    }
    return b;
}

// Wraps the bare TeX runs of a stretch of prose in "$".
QString wrap_tokens(QStringView stretch) {
    // Without one of these three characters no token can be maths, so ordinary prose returns
    // before it is cut up.
    bool any = false;
    for (QChar c : stretch)
        if (c == '\\' || c == '^' || c == '_') {
            any = true;
            break;
        }
    if (!any) return stretch.toString();

    auto blank = [](QChar c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    std::vector<Token> tokens;
    for (int i = 0; i < stretch.size();) {
        if (blank(stretch[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < stretch.size() && !blank(stretch[i])) ++i;
        tokens.push_back({start, i});
    }
    auto view = [&](size_t k) { return stretch.mid(tokens[k].start, tokens[k].end - tokens[k].start); };

    QString out;
    int copied = 0;
    // "Let x^2 + y^2 be" becomes "Let $x^2 + y^2$ be". A run starts at a maths token and grows
    // while maths or operator tokens follow.
    for (size_t i = 0; i < tokens.size();) {
        if (!is_math_token(view(i))) {
            ++i;
            continue;
        }
        int depth = brace_balance(view(i));
        // The last token that belongs to the run. Operators do not move it, so in "x^2 + 3" the
        // run ends at "x^2" and the "+" stays in the prose.
        size_t last = i;
        for (size_t j = i + 1; j < tokens.size(); ++j) {
            const QStringView t = view(j);
            // While a group is open any token belongs to the run, so "\text{if x}" is not cut at
            // its blank.
            if (depth > 0 || is_math_token(t)) {
                depth += brace_balance(t);
                last = j;
            } else if (!is_operator_token(t)) {
                break;
            }
        }
        // Copied from the original with its blanks and line breaks, so nothing but the two dollars
        // is added.
        out += stretch.mid(copied, tokens[i].start - copied);
        out += '$';
        out += stretch.mid(tokens[i].start, tokens[last].end - tokens[i].start);
        out += '$';
        copied = tokens[last].end;
        i = last + 1;
    }
    out += stretch.mid(copied);
    return out;
}

// "x^{10}" becomes "x[sup]10[/sup]" and "x_1" becomes "x[sub]1[/sub]". A group matches only
// without braces inside, and the one-character form takes ASCII letters, digits, "+" and "-".
QString bare_scripts_to_tags(QString s) {
    static const QRegularExpression sup_group(QStringLiteral("\\^\\{([^{}]*)\\}"));
    static const QRegularExpression sub_group(QStringLiteral("_\\{([^{}]*)\\}"));
    static const QRegularExpression sup_one(QStringLiteral("\\^([0-9A-Za-z+\\-])"));
    static const QRegularExpression sub_one(QStringLiteral("_([0-9A-Za-z+\\-])"));
    s.replace(sup_group, QStringLiteral("[sup]\\1[/sup]"));
    s.replace(sub_group, QStringLiteral("[sub]\\1[/sub]"));
    s.replace(sup_one, QStringLiteral("[sup]\\1[/sup]"));
    s.replace(sub_one, QStringLiteral("[sub]\\1[/sub]"));
    return s;
}

// The mapping is all or nothing: "2n" gives "²ⁿ", but "2x" gives "^(2x)" because "x" has no
// superscript here. A single unmapped character goes without brackets, as in "^x"; an empty script
// leaves nothing.
QString run_mapping(const QString& inside, const QHash<QChar, QChar>& map, QChar prefix) {
    if (inside.isEmpty()) return {};
    QString mapped;
    for (QChar c : inside) {
        auto it = map.constFind(c);
        if (it == map.constEnd()) return prefix + (inside.size() > 1 ? '(' + inside + ')' : inside);
        mapped += *it;
    }
    return mapped;
}

// The names whose subscript is the range they run over, written beneath them in typeset maths.
bool limit_name_ends(QString& out) {
    static const char* const names[] = {"lim", "limsup", "liminf", "max", "min", "sup", "inf"};
    for (const char* name : names) {
        const QString with_space = QLatin1String(name) + ' ';
        if (!out.endsWith(with_space)) continue;
        // The index of the character before the name, or -1 at the start of the text. A letter
        // there means the name is the tail of a longer word: "argmax " does not count as "max ".
        const qsizetype before = out.size() - with_space.size() - 1;
        if (before >= 0 && is_ascii_letter(out[before])) continue;
        out.chop(1);  // the name's own space
        return true;
    }
    return false;
}

// "lim" followed by its range in plain text: "limₙ", or "lim(x→0)" where a character has no
// subscript form, never a stray underscore; a blank parts it from what follows.
QString limit_range(const QString& inside, const QString& s, qsizetype next) {
    QString mapped = run_mapping(inside, submap(), '_');
    // The subscript characters in the map do not include "_", so a leading one shows that the
    // mapping failed. "_(x→0)" is then replaced by "(x→0)".
    if (mapped.startsWith('_')) mapped = '(' + inside.trimmed() + ')';
    if (next < s.size() && s[next] != ' ' && s[next] != '\n') mapped += ' ';
    return mapped;
}

// Scripts inside scripts are mapped innermost first, so e^{x^{2}} reads e^(x²). Each pass reads
// the whole text, so passes are bounded: tags nested deeper (only typed ones can be) stay as text.
constexpr int MAX_SCRIPT_PASSES = MAX_DEPTH + 2;

QString plain_conversion(const QString& tagged) {
    // Matches a tag whose content holds no other script tag, that is, an innermost one, and the
    // closing tag must have the same name. A pass therefore removes one level of nesting.
    static const QRegularExpression innermost(
        QStringLiteral("\\[(sup|sub)\\]((?:(?!\\[/?su[bp]\\])[\\s\\S])*?)\\[/\\1\\]"));
    QString s = bare_scripts_to_tags(tagged);
    for (int pass = 0; pass < MAX_SCRIPT_PASSES; ++pass) {
        QString out;
        qsizetype last = 0;
        bool changed = false;
        auto it = innermost.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            const bool sup = m.capturedView(1) == QLatin1String("sup");
            out += QStringView(s).mid(last, m.capturedStart() - last);
            // The test looks at the end of what has been written so far and may remove its last
            // blank, so the text before the tag must be appended first.
            if (!sup && limit_name_ends(out)) out += limit_range(m.captured(2), s, m.capturedEnd());
            else out += run_mapping(m.captured(2), sup ? supmap() : submap(), sup ? '^' : '_');
            last = m.capturedEnd();
            changed = true;
        }
        // No match means no tags are left to map, so the usual text ends well before the limit.
        if (!changed) break;
        out += QStringView(s).mid(last);
        s = out;
    }
    // Done last: unescaped earlier, a literal "[" followed by "sup]" would read as a tag in the
    // passes above.
    return s.replace(QStringLiteral("[lb]"), QStringLiteral("["));
}

}  // namespace

TeXEngine::TeXEngine(QObject* parent) : QObject(parent) { install_font(); }

bool TeXEngine::font_installed() { return g_font_installed; }

// Needs a running QGuiApplication. Returns true once both families are there, in which case the
// application font has been replaced; otherwise that font keeps its old value.
bool TeXEngine::install_font() {
    if (g_font_installed) return true;
    auto load = [](const char* file, const QString& family) -> QString {
        // An installed family is drawn from its installed file even when the packaged copy is
        // added too, so the packaged file is read only where the family is missing.
        if (QFontDatabase::hasFamily(family)) return family;
        const QString rel = QStringLiteral("fonts/") + QLatin1String(file);
        if (!Paths::packaged_exists(rel)) return {};
        const int id = QFontDatabase::addApplicationFont(Paths::packaged(rel));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // A missing list entry gives an empty string, so a file that fails to load is reported
        // like an absent one.
        return families.value(0);
    };
    const QString arabic = load("NotoSansArabic-Regular.ttf", QStringLiteral("Noto Sans Arabic"));
    // Checked before the regular face is added, which makes the family present.
    const bool dejavu_absent = !QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"));
    const QString maths = load("DejaVuSans.ttf", QStringLiteral("DejaVu Sans"));
    const QString bold = QStringLiteral("fonts/DejaVuSans-Bold.ttf");
    // The bold face is added just where the regular one came from the package, so an installed
    // family is not mixed with packaged files.
    if (dejavu_absent && !maths.isEmpty() && Paths::packaged_exists(bold))
        QFontDatabase::addApplicationFont(Paths::packaged(bold));
    if (arabic.isEmpty() || maths.isEmpty()) return false;
    QFont font = QGuiApplication::font();
    // Families are tried in this order for a glyph: the Arabic face first, then the maths face for
    // what it lacks.
    font.setFamilies({arabic, maths});
    QGuiApplication::setFont(font);
    g_font_installed = true;
    return true;
}

// The order of steps matters: delimiters are unified before the spans are searched, and scripts
// are braced before bare tokens are wrapped. "x^(2n) = 4" becomes "x^{2n} = 4" and then "$x^{2n}$
// = 4".
QString TeXEngine::to_math_source(const QString& value) {
    if (value.isEmpty()) return {};
    const SourcePatterns& p = source_patterns();
    QString s = value;
    if (s.contains('<')) s.replace(p.br, QStringLiteral("\n"));
    s = convert_delimiters(s);
    if (s.contains('^') || s.contains('_')) {
        s.replace(p.sup_paren, QStringLiteral("^{\\1}"));
        s.replace(p.sub_paren, QStringLiteral("_{\\1}"));
        s.replace(p.sup_digits, QStringLiteral("^{\\1}"));
        s.replace(p.sub_digits, QStringLiteral("_{\\1}"));
    }
    if (s.contains(QLatin1String("overrightarrow(")))
        s.replace(p.arrow_word, QStringLiteral("\\overrightarrow{\\1}"));
    if (s.contains(QLatin1String("vec(")))
        s.replace(p.vec_word, QStringLiteral("\\vec{\\1}"));

    QString out;
    qsizetype last = 0;
    auto it = p.spans.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += wrap_tokens(QStringView(s).mid(last, m.capturedStart() - last));
        // An existing span is copied with its dollars; wrapping it again would close it early.
        out += m.capturedView();
        last = m.capturedEnd();
    }
    out += wrap_tokens(QStringView(s).mid(last));
    return out;
}

QString TeXEngine::render(const QString& value) { return render_spans(value, false); }

// The display spans are found first and the single-dollar spans only in the text between them,
// so a "$" that a converted span writes (from "\$") is never read as a delimiter again.
QString TeXEngine::render_spans(const QString& value, bool escape_prose) {
    static const QRegularExpression display(QStringLiteral("\\$\\$([\\s\\S]*?)\\$\\$"));
    static const QRegularExpression inline_(QStringLiteral("\\$([\\s\\S]*?)\\$"));
    auto prose = [escape_prose](QStringView s) {
        QString t = s.toString();
        // Where the result is read as tagged text, a bracket in the prose has to be escaped; the
        // spans escape their own in the scanner.
        if (escape_prose) t.replace('[', QStringLiteral("[lb]"));
        return t;
    };
    // Converts what the pattern captures and hands the text between matches to outside. The inline
    // pass is itself the outside of the display pass, and the prose function is the outside of the
    // inline one.
    auto pass = [](const QString& s, const QRegularExpression& re, const auto& outside) {
        QString out;
        qsizetype last = 0;
        auto it = re.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            out += outside(QStringView(s).mid(last, m.capturedStart() - last));
            out += to_bbcode(m.captured(1));
            last = m.capturedEnd();
        }
        out += outside(QStringView(s).mid(last));
        return out;
    };
    // Without a dollar there is no span, so the text goes straight through as prose.
    if (!value.contains('$')) return prose(value);
    return pass(value, display, [&](QStringView s) { return pass(s.toString(), inline_, prose); });
}

QString TeXEngine::to_bbcode(const QString& latex) { return Converter(latex, 0).run(); }

// Scripts typed in the prose are turned into tags too: "x^(2n)" outside any "$" becomes "x^{2n}"
// and then "x[sup]2n[/sup]". Prose brackets have been escaped by then, so the tags added here stay
// distinct.
QString TeXEngine::render_bbcode_auto(const QString& value) {
    static const QRegularExpression sup_paren(QStringLiteral("\\^\\(([^()]*)\\)"));
    static const QRegularExpression sub_paren(QStringLiteral("_\\(([^()]*)\\)"));
    QString s = render_spans(value, true);
    s.replace(sup_paren, QStringLiteral("^{\\1}"));
    s.replace(sub_paren, QStringLiteral("_{\\1}"));
    return bare_scripts_to_tags(s);
}

// Isolation comes last, since it has to see the final characters and its invisible marks would get
// in the way of the script patterns.
QString TeXEngine::render_plain(const QString& value) { return isolate_ltr(plain_conversion(render(value))); }

// The whole value is taken as TeX, with no "$" needed, and the result carries no direction marks.
QString TeXEngine::render_text_fragment(const QString& value) { return plain_conversion(to_bbcode(value)); }

namespace {

// The opening bracket that belongs to a closing one, or -1 for any other character. The two
// strings correspond by position and must be extended together.
int opener_of(QChar c) {
    static const QString close = QStringLiteral(")]}»"), open = QStringLiteral("([{«");
    const int k = int(close.indexOf(c));
    return k < 0 ? -1 : open[k].unicode();
}

bool is_opener(QChar c) { return QStringLiteral("([{«").contains(c); }
bool is_sentence_mark(QChar c) { return QStringLiteral(".,;:!?،؛؟…").contains(c); }

// For each character of a run, whether it is a bracket without its partner inside the run.
std::vector<bool> unpaired_brackets(const QString& run) {
    // A stack of open positions: a closing bracket pairs just with the opener on top. In "]0;1["
    // the first finds the stack empty and the last stays on it, so both are unpaired; in "(a)"
    // neither is.
    std::vector<bool> unpaired(size_t(run.size()), false);
    std::vector<int> open;
    for (int i = 0; i < run.size(); ++i) {
        if (is_opener(run[i])) {
            open.push_back(i);
            continue;
        }
        const int partner = opener_of(run[i]);
        if (partner < 0) continue;
        if (!open.empty() && run[open.back()].unicode() == partner) open.pop_back();
        else unpaired[size_t(i)] = true;
    }
    for (int i : open) unpaired[size_t(i)] = true;
    return unpaired;
}

// Punctuation at the edge of a run belongs to the prose around it, whose direction it takes (and
// where its brackets mirror): an opening bracket whose partner is not in the run at its start;
// sentence marks and closing brackets without their partner at its end. The interval brackets of
// "]0;1[" face the other way and stay inside.
void write_isolated(QString& out, const QString& run) {
    // A run of blanks, such as the gap between two Arabic words, is written without direction
    // marks.
    bool visible = false;
    for (QChar c : run) visible = visible || c != ' ';
    if (!visible) {
        out += run;
        return;
    }
    // Pairing is only worked out once a bracket stands at an edge of the run.
    std::vector<bool> pairing;
    auto unpaired = [&](int i) {
        if (pairing.empty()) pairing = unpaired_brackets(run);
        return bool(pairing[size_t(i)]);
    };
    int head = 0;
    // The scan may pass blanks, but head moves only behind an opener. For " (abc", whose bracket
    // closes outside the run, head is 2; for " abc" it stays 0.
    for (int i = 0; i < run.size() && (run[i] == ' ' || (is_opener(run[i]) && unpaired(i))); ++i)
        if (run[i] != ' ') head = i + 1;
    int tail = int(run.size());
    // For "x = 2). " with no opener in the run, the blank is passed, the "." sets tail to 6, the
    // ")" sets it to 5, and the "2" ends the scan.
    for (int i = int(run.size()) - 1; i >= head; --i) {
        const QChar c = run[i];
        if (c == ' ') continue;
        if (!is_sentence_mark(c) && !(opener_of(c) >= 0 && unpaired(i))) break;
        tail = i;
    }
    // Blanks on one side only would show on the far side of a left-to-right isolate in
    // right-to-left prose: they stay outside with the prose. Blanks on both sides stay inside.
    int lead = head, trail = tail;
    while (lead < tail && run[lead] == ' ') ++lead;
    while (trail > lead && run[trail - 1] == ' ') --trail;
    // "x + 1 " has a blank at its end alone, so the blank is moved out; " x + 1 " keeps both of
    // its blanks inside.
    if ((lead > head) != (trail < tail)) {
        head = lead;
        tail = trail;
    }
    const QStringView inner = QStringView(run).mid(head, tail - head);
    out += QStringView(run).left(head);
    bool inner_visible = false;
    for (QChar c : inner) inner_visible = inner_visible || c != ' ';
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the two must be written
    // together. When nothing visible is left between the edges, no isolate is made.
    if (inner_visible) out += QChar(0x2066) + inner.toString() + QChar(0x2069);
    else out += inner;
    out += QStringView(run).mid(tail);
}

}  // namespace

// Cuts the text into runs at Arabic characters and line breaks, which are copied as they are. A
// line break must end a run because an isolate does not reach past its paragraph.
QString TeXEngine::isolate_ltr(const QString& src) {
    QString out;
    out.reserve(src.size() + 8);
    QString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        write_isolated(out, run);
        run.clear();
    };
    for (QChar c : src) {
        if (is_arabic(c) || c == '\n') {
            flush();
            out += c;
        } else {
            run += c;
        }
    }
    // A text that ends in a run, as purely Latin text does, still has it waiting here.
    flush();
    return out;
}
