/*
 * Reads the packaged lessons and flashcard banks and gathers what breaks their rules as findings
 * in a Report, going on after a fault so that one run lists many. check_files reads the lessons
 * first, because they leave quiz deck names and practice entries in the Walker for later passes;
 * then it checks cards singly, and last it compares decks with one another. Texts with maths are
 * split at the dollar signs and linted, while typed answers are normalised, run through a small
 * recursive-descent parser and also graded by GlobalMathValidator. check_programme is a separate
 * pass that looks for gaps in coverage and appends to a report it is given.
 */
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "explainers/ExplainerPlayer.h"
#include "lessons/answers/GlobalMathValidator.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ContentCheck {
namespace {

// A "level" outside this list makes tags() stop before it looks at the module or the streams,
// since both depend on the year.
const QStringList SERVED_YEARS = {"4AM", "1AS", "2AS", "3AS"};

// The last return serves 4AM, but it would also answer for an unknown year, so tags() tests
// SERVED_YEARS before it calls this.
QStringList streams_of(const QString& year) {
    if (year == "1AS") return {"science_core", "letters_core"};
    if (year == "2AS" || year == "3AS")
        return {"mathematics", "technical_math", "experimental_sciences", "lettres_philo",
                "foreign_languages", "economy_management"};
    return {"common_core"};
}

// Compared after toLower(), so entries here must be in lower case; "BEM" in a card then matches
// "bem". In tags() a universal tag skips both the year's stream list and the 3AS module limits,
// and a dream card may carry no other kind.
const QStringList UNIVERSAL_TAGS = {"all", "universal", "any", "common", "bem", "1am",
                                    "2am", "3am", "4am", "1as", "2as", "3as"};

// 3AS modules open to some streams only; other modules are open to all.
QStringList streams_3as(const QString& module) {
    static const QStringList sci = {"mathematics", "technical_math", "experimental_sciences"};
    // The anchors and the single digit keep this to M1 through M8. M9 has its own, narrower line
    // below.
    if (QRegularExpression("^M[1-8]$").match(module).hasMatch()) return sci;
    if (module == "M9") return {"mathematics", "technical_math"};
    if (module == "LETTRES") return {"lettres_philo", "foreign_languages"};
    if (module == "ECO") return {"economy_management"};
    // An empty list means "no limit", not "no stream": tags() leaves out the test when it gets
    // one. The 3AS module MR ends here, so any stream of the year may carry it.
    return {};
}

// answer_spec() refuses another type before it calls the validator. A new type needs an entry
// here, a branch in answer_spec() for its value and, unless its value is a plain text or number, a
// form in model_answer().
const QStringList HANDLED_TYPES = {"number", "fraction", "expression", "set",
                                   "interval", "point", "vector", "boolean"};
// The explainer player's topics, which a lesson's `explainers` list names.
bool is_explainer_topic(const QString& id) {
    for (const ExplainerPlayer::Topic& topic : ExplainerPlayer::TOPICS())
        if (topic.id == id) return true;
    return false;
}
// Values of x at which an expression and its accepted spellings are compared. Points where the
// reference is undefined are dropped and at least three must remain: sqrt(x-2) keeps 2.5, 3.9 and
// 5.1 and passes, while sqrt(x-3) keeps only 3.9 and 5.1 and is reported.
const double SAMPLES[] = {0.3, 1.7, 2.5, 3.9, 5.1, -0.8, -2.6};
// Smallest difference that counts as one. A spec's tolerance is raised to this value if it is
// lower, so a tolerance of 0 still absorbs floating-point rounding.
const double EPS = 1e-6;

// ---- maths text ----------------------------------------------------------------------------

const QSet<QString>& known_commands() {
    // Built by the lambda on the first call and kept until the program ends, which is why a
    // reference can be returned. Names stand without their backslash and case matters: "delta" and
    // "Delta" are two entries. lint_math() reports a lettered command that is absent here, so a
    // newly used command must be added to this list.
    static const QSet<QString> names = [] {
        const char* list[] = {
            // symbols
            "times", "cdot", "div", "pm", "mp", "le", "leq", "ge", "geq", "ne", "neq", "approx",
            "equiv", "propto", "rightarrow", "to", "Rightarrow", "implies", "Leftrightarrow", "iff",
            "leftarrow", "mapsto", "in", "notin", "subset", "subseteq", "cup", "cap", "setminus",
            "forall", "exists", "emptyset", "infty", "partial", "nabla", "alpha", "beta", "gamma",
            "delta", "epsilon", "varepsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda",
            "mu", "nu", "xi", "pi", "rho", "sigma", "tau", "upsilon", "phi", "varphi", "chi", "psi",
            "omega", "Delta", "Sigma", "Omega", "Gamma", "Phi", "Pi", "Theta", "Lambda", "Psi",
            "angle", "perp", "parallel", "circ", "degree", "prime", "dots", "ldots", "cdots",
            "quad", "qquad",
            // extra symbols
            "blacksquare", "checkmark", "hline", "bullet", "ast", "star", "triangle", "square",
            "diamond", "xrightarrow", "xleftarrow", "longrightarrow", "longleftarrow",
            "leftrightarrow", "Leftarrow", "Longrightarrow", "Longleftrightarrow", "longmapsto",
            "searrow", "nearrow", "swarrow", "nwarrow", "mid", "nmid", "sim", "cong", "simeq",
            "leqslant", "geqslant", "ll", "gg", "smallsetminus", "varnothing", "supset",
            "supseteq", "subsetneq", "supsetneq", "wedge", "land", "vee", "lor", "top", "bot",
            "nexists", "oplus", "otimes", "odot", "lfloor", "rfloor", "lceil", "rceil", "langle",
            "rangle", "ell", "aleph", "Re", "Im", "hbar", "wp", "vdots", "ddots",
            // function names
            "sin", "cos", "tan", "cot", "sec", "csc", "ln", "log", "exp", "lim", "max", "min",
            "gcd", "det", "arg", "deg", "sup", "inf", "arcsin", "arccos", "arctan", "sinh",
            "cosh", "tanh",
            // structure
            "frac", "dfrac", "tfrac", "cfrac", "sqrt", "text", "mathrm", "operatorname",
            "mathbf", "mathit", "textbf", "textit", "textrm", "textsf", "emph", "int", "oint",
            "iint", "sum", "prod", "bigcup", "bigcap", "displaystyle", "textstyle",
            "scriptstyle", "limits", "nolimits", "mathstrut", "strut", "boxed", "overset",
            "underset", "over", "left", "right", "middle", "big", "bigl", "bigr", "Big", "Bigl",
            "Bigr", "bigg", "biggl", "biggr", "Bigg", "Biggl", "Biggr", "vec", "overrightarrow",
            "overline", "bar", "hat", "widehat", "tilde", "widetilde", "dot", "underline",
            "mathbb", "mathcal", "mathfrak", "mathsf", "mathtt", "boldsymbol", "binom", "dbinom",
            "tbinom", "pmod", "bmod", "not", "begin", "end", "lVert", "rVert", "Vert", "lvert",
            "rvert", "vert", "substack"};
        QSet<QString> s;
        for (const char* n : list) s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

// Matched by exact name, so a starred form such as "align*" counts as unknown.
const QStringList ENVIRONMENTS = {"cases", "array", "matrix", "pmatrix", "bmatrix", "vmatrix",
                                  "aligned", "align", "gathered", "gather", "split"};
// Commands that take a delimiter as their next character; lint_math() reports a blank or the end
// of the formula after one of them.
const QStringList SIZING = {"left", "right", "middle", "big", "bigl", "bigr", "Big", "Bigl",
                            "Bigr", "bigg", "biggl", "biggr", "Bigg", "Biggl", "Biggr"};

// Reads the `{...}` group starting at i (after blanks); returns its inside, or a null string.
QString group_at(const QString& s, int& i) {
    while (i < s.size() && s[i].isSpace()) ++i;
    // The caller's i has already moved over the blanks when this fails, so a caller that must keep
    // its place passes a copy.
    if (i >= s.size() || s[i] != '{') return QString();
    int depth = 0;
    const int start = i + 1;
    for (; i < s.size(); ++i) {
        // A backslash takes the next character with it, so an escaped brace does not change the
        // depth: "{a\}b}" yields "a\}b" rather than ending at the first closing brace.
        if (s[i] == '\\') { ++i; continue; }
        // The opening brace itself raises depth to 1, and the group ends when it falls back to 0.
        // In "{ab}c" read from 0, start is 1 and the closing brace is at 3, so mid(1, 2) gives
        // "ab" and i is left at 4, just past the group.
        if (s[i] == '{') ++depth;
        else if (s[i] == '}' && --depth == 0) return s.mid(start, i++ - start);
    }
    return QString();
}

}  // namespace

// Gives other source files access to group_at(), which has internal linkage. The unnamed namespace
// is closed and reopened around this function for that reason.
QString tex_group(const QString& s, int& i) { return group_at(s, i); }

namespace {

// Takes the inside of one formula, without its dollars, and appends to out without clearing it. It
// is a single pass: each branch leaves i on the last character it has used, because the loop then
// adds one. Braces, \left and \right counts and open environments are tallied on the way and
// judged after the loop.
void lint_math(const QString& m, QStringList& out) {
    int depth = 0;
    int lefts = 0, rights = 0;
    QStringList envs;
    const int n = m.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = m[i];
        if (c == '{') { ++depth; continue; }
        if (c == '}') {
            // Depth goes back to 0 after the report, so one stray brace gives one message and a
            // later pair still balances: "a}{b}" is reported once.
            if (--depth < 0) { out << QString("a closing brace without its opening one in \"%1\"").arg(m); depth = 0; }
            continue;
        }
        if (c == '^' || c == '_') {
            // A script covers one character or one group. "x^" and "x^{}" have nothing to raise,
            // and "x^12" would raise the 1 alone, so it must be written "x^{12}"; "x^2" passes.
            // The character after the sign is only looked at, not consumed, so an opening brace
            // there is still counted by the loop.
            if (i + 1 >= n || m[i + 1] == '}' || m.mid(i + 1, 2) == "{}") out << QString("an empty script in \"%1\"").arg(m);
            else if (m[i + 1].isDigit() && i + 2 < n && m[i + 2].isDigit())
                out << QString("a script of several digits without braces in \"%1\"").arg(m);
            continue;
        }
        if (c != '\\') continue;
        if (i + 1 >= n) { out << QString("a lone backslash at the end of \"%1\"").arg(m); break; }
        int j = i + 1;
        while (j < n && m[j].isLetter() && m[j].unicode() < 128) ++j;
        // No ASCII letter follows the backslash, so the command is that one next character.
        if (j == i + 1) {  // a command of one sign
            if (!QString(",;:! {}%&#_\\|").contains(m[i + 1]))
                out << QString("an unknown command \\%1 in \"%2\"").arg(m[i + 1]).arg(m);
            // Stepping over the sign matters: the brace of "\{" must not reach the depth count,
            // and the second backslash of a line break must not start a new command.
            i = i + 1;
            continue;
        }
        const QString name = m.mid(i + 1, j - i - 1);
        // Resume after the last letter of the name. Its arguments are not skipped, so braces and
        // commands inside them are checked by the same loop.
        i = j - 1;
        if (!known_commands().contains(name)) {
            out << QString("an unknown command \\%1 in \"%2\"").arg(name, m);
            continue;
        }
        if (name == "left") ++lefts;
        if (name == "right") ++rights;
        // "\left(" passes, "\left (" is reported, and so is a sizing command that ends the
        // formula.
        if (SIZING.contains(name) && (j >= n || m[j].isSpace()))
            out << QString("\\%1 not followed at once by its delimiter in \"%2\"").arg(name, m);
        // The group is read with the copy k, so the main loop still meets its braces and counts
        // them. Only the braced form is accepted: "\mathbb R" yields no group and is reported. The
        // size test is needed because contains() is true for an empty text.
        if (name == "mathbb") {
            int k = j;
            const QString g = group_at(m, k);
            if (g.size() != 1 || !QString("RNZQCHPDKFE").contains(g))
                out << QString("\\mathbb of \"%1\", which has no blackboard letter, in \"%2\"").arg(g, m);
        }
        // An optional root index must be closed somewhere later in the formula: "\sqrt[3]{x}"
        // passes and "\sqrt[3{x}" does not.
        if (name == "sqrt") {
            int k = j;
            while (k < n && m[k].isSpace()) ++k;
            if (k < n && m[k] == '[' && m.indexOf(']', k) < 0)
                out << QString("an unclosed root index in \"%1\"").arg(m);
        }
        // envs works as a stack of open environments. A \begin met while one is open is reported
        // even if both names are known, and it is still pushed so that its own \end finds it.
        // takeLast() removes the open name even when it does not match, so one wrong \end does not
        // disturb the ones after it.
        if (name == "begin" || name == "end") {
            int k = j;
            const QString env = group_at(m, k);
            if (name == "begin") {
                if (!ENVIRONMENTS.contains(env)) out << QString("an unknown environment \"%1\" in \"%2\"").arg(env, m);
                if (!envs.isEmpty()) out << QString("an environment inside another in \"%1\"").arg(m);
                envs << env;
            } else if (envs.isEmpty() || envs.takeLast() != env) {
                out << QString("\\end{%1} without its \\begin in \"%2\"").arg(env, m);
            }
            // Jumps over the name group, whose braces therefore stay out of the depth count. For
            // "\begin{cases}" at 0 the group ends at 12, k is 13 and i becomes 12, so the loop
            // goes on at 13.
            i = k - 1;
        }
    }
    // Totals are judged once the whole formula is read, so several braces left open give one
    // message, and the environment message names the innermost one still open.
    if (depth > 0) out << QString("an opening brace without its closing one in \"%1\"").arg(m);
    if (lefts != rights) out << QString("\\left and \\right do not pair in \"%1\"").arg(m);
    if (!envs.isEmpty()) out << QString("\\begin{%1} without its \\end in \"%2\"").arg(envs.last(), m);
}

// ---- answer evaluation ---------------------------------------------------------------------

// The answer validator's normalisation of a typed text.
QString clean(QString s) {
    // Blanks and dollars go first so that factors written apart become neighbours. Signs are then
    // turned into ASCII, and this must come before the star is inserted: the root sign becomes
    // "sqrt", whose first letter is what lets "2√(3)" turn into "2*sqrt(3)".
    s = s.trimmed();
    s.remove('$');
    s.remove(' ');
    s.replace(QChar(0x060C), ',');
    s.replace(QChar(0x00D7), '*');
    s.replace(QChar(0x00B7), '*');
    s.replace(QChar(0x00F7), '/');
    s.replace(QChar(0x211D), 'R');
    s.replace(QString(QChar(0x221E)), "inf");
    s.replace(QString(QChar(0x221A)), "sqrt");
    s.replace(QString(QChar(0x2264)), "<=");
    s.replace(QString(QChar(0x2265)), ">=");
    // Writes out the implied product between a digit or closing parenthesis and a following ASCII
    // letter, underscore or opening parenthesis: "2(x+1)(x-1)" becomes "2*(x+1)*(x-1)". Neighbours
    // are read from s, not from out, so stars already added do not affect the test. A letter on
    // the left adds nothing, which keeps "sqrt(" whole.
    if (s.size() >= 2) {
        QString out(s[0]);
        for (int i = 1; i < s.size(); ++i) {
            const QChar l = s[i - 1], r = s[i];
            const bool left = (l >= '0' && l <= '9') || l == ')';
            const bool right = (r.unicode() < 128 && r.isLetter()) || r == '_' || r == '(';
            if (left && right) out += '*';
            out += r;
        }
        s = out;
    }
    // The parser knows a power only as "**".
    s.replace("^", "**");
    return s;
}

// A small evaluator of the normalised form: + - * / ** ( ) unary signs, x, sqrt(), pi.
struct Parser {
    // Kept by reference, so the text must outlive the Parser. The callers set the first three
    // members by position, so the order of s, i and x must stay as it is.
    const QString& s;
    int i = 0;
    // Null means the text may not contain x; atom() then marks the parse as failed.
    const double* x;
    // Once false it stays false and the loops stop. The number returned after that has no meaning,
    // so a caller must check ok, and also that i has reached the end of the text.
    bool ok = true;
    // Set for TeX read as maths: every Latin letter is a variable (a-z then A-Z), e is Euler's
    // number, ln() is read, and juxtaposed factors multiply.
    const double* letters = nullptr;

    // Juxtaposition counts as a product only when letters are given. In the validator's form
    // clean() has already written the stars, so "x(2)" is left half read there and is refused by
    // the caller's end-of-text test.
    bool starts_factor() const {
        if (!letters || i >= s.size()) return false;
        const QChar c = s[i];
        return c == '(' || (c.unicode() < 128 && (c.isLetter() || c.isDigit()));
    }

    // Moves i only on a match. Near the end mid() returns a shorter text, which simply fails to
    // match.
    bool eat(const QString& t) {
        if (s.mid(i, t.size()) == t) { i += t.size(); return true; }
        return false;
    }
    // Lowest level of the grammar. expr() calls term(), then unary(), power() and atom(), each
    // binding tighter than the one before. The loop adds from left to right, so "7-2-1" is 5-1=4.
    double expr() {
        double v = term();
        while (ok) {
            if (eat("+")) v += term();
            else if (eat("-")) v -= term();
            else break;
        }
        return v;
    }
    // Products and quotients also run from left to right. With letters set and a=4, "1/2a" is
    // (1/2)*4=2, not 1/8. A power is taken before its neighbours multiply, so "ab**2" squares b
    // alone.
    double term() {
        double v = unary();
        while (ok) {
            if (eat("*")) v *= unary();
            else if (eat("/")) v /= unary();
            else if (starts_factor()) v *= power();
            else break;
        }
        return v;
    }
    // The sign stands outside the power, so "-2**2" is -(2**2)=-4. Repeated signs are read by
    // recursion.
    double unary() {
        if (eat("-")) return -unary();
        if (eat("+")) return unary();
        return power();
    }
    // The exponent goes through unary(), which allows "2**-1"=0.5 and groups from the right:
    // "2**3**2" is 2**9=512. Trying "**" here, before term() looks for "*", keeps a power from
    // being taken as a product.
    double power() {
        double base = atom();
        if (eat("**")) return std::pow(base, unary());
        return base;
    }
    // Whole words are tried before single letters; otherwise, with letters set, "pi" would be read
    // as p times i. A root of a negative number or a division by zero does not clear ok: it yields
    // a value that is not finite, which the entry points test for.
    double atom() {
        if (eat("(")) {
            double v = expr();
            if (!eat(")")) ok = false;
            return v;
        }
        if (eat("sqrt(")) {
            double v = expr();
            if (!eat(")")) ok = false;
            return std::sqrt(v);
        }
        if (eat("pi")) return M_PI;
        if (letters && eat("ln(")) {
            double v = expr();
            if (!eat(")")) ok = false;
            return std::log(v);
        }
        // The table needs 52 values: a to z at 0 to 25, then A to Z at 26 to 51, so x is
        // letters[23] and B is letters[27]. The letter e takes its constant before the table is
        // consulted. In this mode x is read here and the branch below is not reached.
        if (letters && i < s.size() && s[i].unicode() < 128 && s[i].isLetter()) {
            const char c = s[i++].toLatin1();
            if (c == 'e') return M_E;
            return letters[c >= 'a' ? c - 'a' : 26 + c - 'A'];
        }
        if (i < s.size() && s[i] == 'x') {
            ++i;
            if (!x) ok = false;
            return x ? *x : 0;
        }
        // Accepts "3", "3.", ".5" and "2.5e-3", with a point as the decimal mark. The expression
        // is anchored and applied to the rest of the text, so a number must start exactly at i; if
        // none does, the parse fails.
        static const QRegularExpression number("^(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?");
        const auto match = number.match(s.mid(i));
        if (!match.hasMatch()) { ok = false; return 0; }
        i += match.capturedLength();
        return match.captured().toDouble();
    }
};

// Expects text already passed through clean(). It writes *value only on success, so a caller must
// not read it after false.
bool eval_clean(const QString& cleaned, double* value, const double* x) {
    if (cleaned.isEmpty()) return false;
    Parser p{cleaned, 0, x};
    const double v = p.expr();
    // Testing the end position refuses trailing text: "7,5" parses as 7 and stops at the comma, so
    // it is not taken for 7.
    if (!p.ok || p.i != cleaned.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

}  // namespace

// Counterpart of eval_clean() for text with several variables. It does not normalise its input,
// needs a table of 52 values laid out as in Parser::atom(), and leaves *value alone when it fails.
bool evaluate_with_letters(const QString& cleaned, const double* letters, double* value) {
    if (cleaned.isEmpty()) return false;
    Parser p{cleaned, 0, nullptr};
    p.letters = letters;
    const double v = p.expr();
    if (!p.ok || p.i != cleaned.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Opens clean() to other source files, for example to prepare text for evaluate_with_letters().
QString validator_form(const QString& typed) { return clean(typed); }

namespace {

// A reference value may be a JSON number or a text such as "3/5", which evaluates to 0.6. Any
// other JSON type is refused.
bool eval_value(const QJsonValue& v, double* out) {
    if (v.isDouble()) { *out = v.toDouble(); return true; }
    if (v.isString()) return evaluate(v.toString(), out);
    return false;
}

// The number shown by a model answer such as "$\frac{3}{5}$" or "$7{,}5$"; false for any other text.
bool shown_number(QString tex, double* out) {
    // The order counts, because the fraction and root patterns refuse inner braces. The decimal
    // comma goes first, so "\frac{7{,}5}{2}" becomes "((7.5)/(2))", which is 3.75. Fractions go
    // before roots, so "\sqrt{\frac{1}{4}}" becomes "sqrt(((1)/(4)))", which is 0.5.
    tex.remove('$');
    tex.replace("{,}", ".");
    tex.replace("^{\\circ}", "");
    tex.remove("\\left");
    tex.remove("\\right");
    static const QRegularExpression frac("\\\\frac\\{([^{}]*)\\}\\{([^{}]*)\\}");
    tex.replace(frac, "((\\1)/(\\2))");
    static const QRegularExpression sqrt("\\\\sqrt\\{([^{}]*)\\}");
    tex.replace(sqrt, "sqrt(\\1)");
    // TeX left over means the text is more than a plain number. Returning false makes the callers
    // skip their comparison instead of reporting a fault.
    if (tex.contains('\\') || tex.contains('{')) return false;
    return evaluate(tex, out);
}

// Turns "$\{1 ; 2\}$" or "$(1 ; 2)$" into its pieces. Blanks around a piece are left to clean(),
// and a bare \left or \right that remains once its parenthesis is gone is removed by
// shown_number().
QStringList shown_items(QString tex) {
    tex.remove('$');
    tex.remove("\\{");
    tex.remove("\\}");
    tex.remove('(');
    tex.remove(')');
    return tex.split(';', Qt::SkipEmptyParts);
}

// ---- file walking --------------------------------------------------------------------------

// What a pupil types for the reference value, in ASCII digits with a decimal point.
QString number_text(const QJsonValue& v) {
    // A text is kept as written, so "3/5" is graded as a fraction and not as 0.6. Fifteen
    // significant digits print 0.1 as "0.1", where seventeen would show its binary rounding.
    if (v.isString()) return v.toString();
    return QString::number(v.toDouble(), 'g', 15);
}

// Builds the text that graded() submits: a set [1, 2] gives "{1;2}", a point or vector gives
// "(1;2)", and an empty set gives "{}". A value that fits no form gives an empty text, and
// graded() then skips the model answer.
QString model_answer(const QJsonObject& spec) {
    const QString type = spec.value("type").toString();
    const QJsonValue value = spec.value("value");
    auto joined = [&](const QString& open, const QString& close) {
        QStringList items;
        for (const QJsonValue& e : value.toArray()) items << number_text(e);
        return open + items.join(';') + close;
    };
    if (type == "set") return joined("{", "}");
    if (type == "point" || type == "vector") return joined("(", ")");
    if (type == "boolean") return value.toBool() ? GlobalMathValidator::TRUE_WORDS.value(0) : GlobalMathValidator::FALSE_WORDS.value(0);
    if (value.isString() || value.isDouble()) return number_text(value);
    return {};
}

}  // namespace

BankScope scope_of(const QString& bank) {
    // The first group is lazy, so it stops at the earliest separator: "ported/3AS_M1" gives "3AS"
    // and "M1". Bank names are paths under the flashcards folder without ".json", which is why the
    // patterns are anchored at both ends.
    static const QRegularExpression module_bank("^ported/(\\w+?)_(\\w+)$");
    static const QRegularExpression lesson_deck("^(\\w+?)_MATH_(\\w+)$");
    static const QRegularExpression focus_union("^(\\w+?)_FOCUS_ALL$");
    static const QRegularExpression focus_deck("^(\\w+?)_FOCUS_(\\w+)$");
    auto in_programme = [](const QString& year, const QString& module) {
        return std::any_of(programme().begin(), programme().end(),
                           [&](const ModuleInfo& m) { return m.year == year && m.module == module; });
    };
    if (bank == "ported/ALL") return {BankKind::GeneralDeck};
    if (bank == "DREAM_FOUNDATIONS") return {BankKind::DreamDeck};
    // The union must be tested before the single deck, since the focus_deck pattern also matches a
    // name ending in _FOCUS_ALL and would take "ALL" for a module.
    auto m = focus_union.match(bank);
    if (m.hasMatch()) return {BankKind::FocusUnion, m.captured(1)};
    m = focus_deck.match(bank);
    if (m.hasMatch()) return {BankKind::FocusDeck, m.captured(1), m.captured(2)};
    m = lesson_deck.match(bank);
    if (m.hasMatch()) return {BankKind::LessonDeck, m.captured(1), m.captured(2)};
    m = module_bank.match(bank);
    // Only the programme's own modules are module banks: other banks under ported/ have rules of their own.
    if (m.hasMatch() && in_programme(m.captured(1), m.captured(2))) return {BankKind::ModuleBank, m.captured(1), m.captured(2)};
    // Cards of such a bank still go through Walker::card(), but the bank has no minimum number of
    // cards.
    return {BankKind::Other};
}

namespace {

// Reports into a Report it does not own, so it must not outlive it. Its other members carry facts
// from one pass to the next: lesson() fills lesson_decks and practices, and check_files() fills
// banks, so a full run needs one instance throughout.
struct Walker {
    Report& r;
    QSet<QString> lesson_decks;  // <level>_MATH_<module> of every packaged lesson

    // An empty card id marks a finding about the file as a whole.
    void fault(const QString& file, const QString& card, const QString& message) {
        r.findings.append({file, card, message});
    }

    void tex(const QString& file, const QString& card, const QString& where, const QString& text) {
        for (const QString& p : tex_problems(text)) fault(file, card, where + ": " + p);
    }

    // A missing key reads as undefined, so absence, a wrong type and a blank text share one
    // message. Pass maths as false for identifiers: an underscore in one would be reported as a
    // script outside dollars. The result tells the caller whether the text is there to examine,
    // even if its maths was faulted.
    bool text_key(const QString& file, const QString& card, const QJsonObject& o, const QString& key,
                  bool maths = true) {
        const QJsonValue v = o.value(key);
        if (!v.isString() || v.toString().trimmed().isEmpty()) {
            fault(file, card, QString("\"%1\" must be a non-empty text").arg(key));
            return false;
        }
        if (maths) tex(file, card, key, v.toString());
        return true;
    }

    // A bad entry is reported and the rest are still read, so one finding is added for each bad
    // entry.
    void text_list(const QString& file, const QString& card, const QJsonObject& o, const QString& key) {
        const QJsonValue v = o.value(key);
        if (!v.isArray() || v.toArray().isEmpty()) {
            fault(file, card, QString("\"%1\" must be a non-empty list of texts").arg(key));
            return;
        }
        for (const QJsonValue& e : v.toArray()) {
            if (!e.isString() || e.toString().trimmed().isEmpty())
                fault(file, card, QString("\"%1\" holds an entry that is not a non-empty text").arg(key));
            else tex(file, card, key, e.toString());
        }
    }

    // A typed card's steps: texts, or records of a text and the rule it applies.
    void solution_steps(const QString& file, const QString& card, const QJsonObject& o) {
        // toString() on a value of another type gives an empty text, so a number or a record
        // without "text" fails the same test as a blank step. A record's rule may be absent here,
        // because an empty text has no TeX problems; lesson() is stricter and requires a rule
        // text.
        const QJsonValue v = o.value("solution_steps");
        if (!v.isArray() || v.toArray().isEmpty()) {
            fault(file, card, "\"solution_steps\" must be a non-empty list of steps");
            return;
        }
        for (const QJsonValue& e : v.toArray()) {
            const QString text = e.isObject() ? e.toObject().value("text").toString() : e.toString();
            if (text.trimmed().isEmpty() || !(e.isString() || e.isObject())) {
                fault(file, card, "\"solution_steps\" holds an entry that is not a non-empty step");
                continue;
            }
            tex(file, card, "solution_steps", text);
            if (e.isObject()) tex(file, card, "solution_steps rule", e.toObject().value("rule").toString());
        }
    }

    // Year, streams and module; returns the year when it is valid.
    QString tags(const QString& file, const QString& card, const QJsonObject& o) {
        // With an unserved year it returns a null string after one finding, because modules,
        // streams and titles can only be judged within a year. Later faults in the tags do not
        // change the result: the year is still returned.
        const QString year = o.value("level").toString();
        if (!SERVED_YEARS.contains(year)) {
            fault(file, card, QString("\"level\" \"%1\" is not a year the app serves").arg(year));
            return QString();
        }
        const QString module = o.value("module").toString();
        const bool module_known = std::any_of(programme().begin(), programme().end(), [&](const ModuleInfo& m) {
            return m.year == year && m.module == module;
        });
        if (!module_known) fault(file, card, QString("\"module\" \"%1\" is not a module of %2").arg(module, year));
        const QJsonValue sv = o.value("streams");
        if (!sv.isArray() || sv.toArray().isEmpty()) {
            fault(file, card, "\"streams\" must be a non-empty list of stream ids");
        } else {
            // Empty for other years and for modules without limits. It is built once for the card
            // and tested after the year's own list, so a stream gets at most one of the two
            // messages.
            const QStringList allowed_3as = year == "3AS" ? streams_3as(module) : QStringList();
            for (const QJsonValue& t : sv.toArray()) {
                const QString tag = t.toString();
                if (UNIVERSAL_TAGS.contains(tag.toLower())) continue;
                if (!streams_of(year).contains(tag))
                    fault(file, card, QString("stream \"%1\" is not a stream of %2").arg(tag, year));
                else if (!allowed_3as.isEmpty() && !allowed_3as.contains(tag))
                    fault(file, card, QString("stream \"%1\" cannot see module %2 of 3AS").arg(tag, module));
            }
        }
        // An unknown module has no title to compare with, so it gives one finding and not two. The
        // comparison is exact, so a changed vowel mark or dash in the JSON is reported.
        if (module_known) {
            const QString title = o.value("module_title").toString();
            for (const ModuleInfo& m : programme())
                if (m.year == year && m.module == module && title != m.title)
                    fault(file, card, QString("\"module_title\" \"%1\" is not the title of %2 %3, \"%4\"")
                                          .arg(title, year, module, m.title));
        }
        return year;
    }

    // Takes a file name without its suffix. A file that cannot be read or parsed ends the method,
    // so it adds no deck name or practice entry for the later passes.
    void lesson(const QString& name) {
        const QString file = "lessons/" + name + ".json";
        bool ok = false;
        const QByteArray bytes = Paths::read_packaged(file, &ok);
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        if (!ok || err.error != QJsonParseError::NoError || !doc.isObject()) {
            fault(file, "", "not a JSON object: " + err.errorString());
            return;
        }
        const QJsonObject o = doc.object();
        text_key(file, "", o, "title");
        text_key(file, "", o, "module_title");
        text_key(file, "", o, "summary");
        const QJsonValue minutes = o.value("est_minutes");
        // Whole minutes, at least 1. A missing value is not a double and fails the first test.
        if (!minutes.isDouble() || minutes.toDouble() < 1 || std::floor(minutes.toDouble()) != minutes.toDouble())
            fault(file, "", "\"est_minutes\" must be a whole number of minutes");
        const QString year = tags(file, "", o);
        if (!year.isEmpty()) r.lessons_per_year[year] += 1;
        // The lesson overlay opens <level>_MATH_<module> whatever the lesson's file is called.
        if (o.value("level").isString() && o.value("module").isString())
            lesson_decks.insert(o.value("level").toString() + "_MATH_" + o.value("module").toString());
        text_list(file, "", o, "objectives");
        // A missing or wrongly typed "sections" becomes an empty array and is caught by the count.
        // Sections are numbered from 1 in the messages.
        const QJsonArray sections = o.value("sections").toArray();
        if (sections.size() < 3 || sections.size() > 6) fault(file, "", "a lesson needs three to six sections");
        for (int s = 0; s < sections.size(); ++s) {
            const QJsonObject sec = sections[s].toObject();
            const QString where = QString("section %1").arg(s + 1);
            if (!sections[s].isObject()) { fault(file, "", where + " is not an object"); continue; }
            for (const char* key : {"heading", "body"}) {
                if (!sec.value(key).isString() || sec.value(key).toString().trimmed().isEmpty())
                    fault(file, "", QString("%1: \"%2\" must be a non-empty text").arg(where, key));
                else tex(file, "", where, sec.value(key).toString());
            }
            // The list must be present but may be empty; the same holds for "examples" below. An
            // example that is given needs a prompt and at least one step.
            if (!sec.value("key_points").isArray()) fault(file, "", where + ": \"key_points\" must be a list");
            for (const QJsonValue& p : sec.value("key_points").toArray()) {
                if (!p.isString()) fault(file, "", where + ": a key point is not a text");
                else tex(file, "", where, p.toString());
            }
            if (!sec.value("examples").isArray()) fault(file, "", where + ": \"examples\" must be a list");
            for (const QJsonValue& e : sec.value("examples").toArray()) {
                const QJsonObject ex = e.toObject();
                if (!ex.value("prompt").isString() || ex.value("prompt").toString().isEmpty())
                    fault(file, "", where + ": an example has no prompt");
                else tex(file, "", where, ex.value("prompt").toString());
                const QJsonArray steps = ex.value("solution_steps").toArray();
                if (steps.isEmpty()) fault(file, "", where + ": an example has no solution steps");
                for (const QJsonValue& st : steps) {
                    const QJsonObject so = st.toObject();
                    if (!so.value("text").isString() || so.value("text").toString().isEmpty() ||
                        !so.value("rule").isString())
                        fault(file, "", where + ": a solution step needs a \"text\" and a \"rule\"");
                    else {
                        tex(file, "", where, so.value("text").toString());
                        tex(file, "", where, so.value("rule").toString());
                    }
                }
            }
        }
        if (o.contains("explainers")) {
            // Remembers the topics seen in this lesson, so that a repeated one is reported at its
            // second place in the list.
            QSet<QString> topics;
            const QJsonArray list = o.value("explainers").toArray();
            if (!o.value("explainers").isArray() || list.isEmpty()) fault(file, "", "\"explainers\" must be a non-empty list of topic ids");
            for (const QJsonValue& t : list) {
                if (!is_explainer_topic(t.toString())) fault(file, "", QString("explainer topic \"%1\" is not in the explainer catalogue").arg(t.toString()));
                if (topics.contains(t.toString())) fault(file, "", QString("explainer topic \"%1\" is listed twice").arg(t.toString()));
                topics.insert(t.toString());
            }
        }
        const QJsonObject practice = o.value("practice").toObject();
        // Only the types are tested here. An empty "module" is allowed and later means that a
        // typed-answer card of any module will do.
        if (!o.value("practice").isObject() || !practice.value("file").isString() ||
            !practice.value("module").isString() || !practice.value("label").isString()) {
            fault(file, "", "\"practice\" must hold the texts \"file\", \"module\" and \"label\"");
        } else {
            // Kept for later, since the bank it names has not been loaded yet.
            practices.append({file, practice});
        }
    }

    // The app's own validator: the model answer and every accepted spelling graded correct, the
    // typical mistake the card keeps graded wrong (not merely left to the AI teacher).
    void graded(const QString& file, const QString& card, const QJsonObject& c) {
        // The validator takes another JSON library's type, so the spec is written out as text and
        // parsed again. The last argument turns off exceptions, so a failed parse yields a
        // discarded value and does not end the run.
        const QJsonObject spec = c.value("answer_spec").toObject();
        const nlohmann::json js = nlohmann::json::parse(QJsonDocument(spec).toJson(QJsonDocument::Compact).toStdString(), nullptr, false);
        const QString model = model_answer(spec);
        // The status must match exactly. For the typical mistake this means that any verdict other
        // than "wrong" is a finding, and the message carries the validator's own reason.
        auto expect = [&](const QString& typed, const char* status, const QString& what) {
            const GlobalMathValidator::Grade g = GlobalMathValidator::grade(js, typed);
            if (g.status != QLatin1String(status))
                fault(file, card, QString("the validator grades %1 \"%2\" %3 (%4), not %5").arg(what, typed, g.status, g.reason, status));
        };
        if (!model.isEmpty()) expect(model, "correct", "the model answer");
        for (const QJsonValue& a : spec.value("accepted").toArray()) expect(a.toString(), "correct", "the accepted answer");
        // The mistake must be present on a typed card, because it is the only example here of an
        // answer that the validator has to refuse.
        const QString wrong = c.value("typical_mistake").toString();
        if (wrong.trimmed().isEmpty()) fault(file, card, "a typed-answer card keeps a typical mistake (\"typical_mistake\")");
        else expect(wrong, "wrong", "the typical mistake");
    }

    // Two independent judgements: graded() asks the app's validator, then the code below works out
    // the values itself and compares them. An accepted answer that is wrong can therefore be
    // reported by both. A missing spec reads as an empty object and stops at the type test.
    void answer_spec(const QString& file, const QString& card, const QJsonObject& c) {
        const QJsonObject spec = c.value("answer_spec").toObject();
        const QString type = spec.value("type").toString();
        if (!HANDLED_TYPES.contains(type)) {
            fault(file, card, QString("answer spec type \"%1\" is not one the validator grades").arg(type));
            return;
        }
        graded(file, card, c);
        const QJsonValue value = spec.value("value");
        const QJsonArray accepted = spec.value("accepted").toArray();
        // An absent tolerance becomes EPS, while one that is not a number reads as -1 and is
        // reported. tol is then at least EPS: 0.01 stays 0.01, and -1 gives 1e-6, so the
        // comparisons below can go on.
        const double tolerance = spec.contains("tolerance") ? spec.value("tolerance").toDouble(-1) : EPS;
        if (tolerance < 0) fault(file, card, "the tolerance must be a number not below 0");
        const double tol = std::max(tolerance, EPS);
        double ref = 0;
        if (type == "number" || type == "fraction") {
            // Without a reference value nothing can be compared, so the method ends here.
            if (!eval_value(value, &ref)) { fault(file, card, "the reference value does not evaluate"); return; }
            for (const QJsonValue& a : accepted) {
                // An accepted text that this small parser cannot read is passed over; graded() has
                // already put it to the validator.
                double v;
                if (evaluate(a.toString(), &v) && std::fabs(v - ref) > tol)
                    fault(file, card, QString("accepted answer \"%1\" differs from the value").arg(a.toString()));
            }
            if (type == "fraction" && spec.value("require_reduced").toBool()) {
                // Tests the written form after normalisation: "3/5" and "-3/5" match, "0.6" does
                // not. It does not look for a common divisor, so "6/10" matches as well and its
                // verdict rests with the validator.
                static const QRegularExpression reduced("^[+-]?\\d+/[+-]?\\d+$");
                for (const QJsonValue& a : accepted)
                    if (!reduced.match(clean(a.toString())).hasMatch())
                        fault(file, card, QString("accepted answer \"%1\" can never pass the reduced-fraction rule").arg(a.toString()));
            }
            // An answer with words or further TeX has no single number to compare, and
            // shown_number() returning false then leaves it alone.
            double shown;
            if (shown_number(c.value("answer").toString(), &shown) && std::fabs(shown - ref) > tol)
                fault(file, card, "the model answer does not show the reference value");
        } else if (type == "expression") {
            if (!value.isString()) { fault(file, card, "an expression value must be a text"); return; }
            // Pairs of a sample and the reference's value there. Samples at which the reference
            // has no finite value are left out.
            QList<QPair<double, double>> usable;
            for (double xs : SAMPLES) {
                double v;
                if (evaluate(value.toString(), &v, &xs)) usable.append({xs, v});
            }
            if (usable.size() < 3) { fault(file, card, "the reference expression evaluates at fewer than 3 samples"); return; }
            for (const QJsonValue& a : accepted) {
                // Spellings are compared by value, not by form. For "2x+2", the accepted "2(x+1)"
                // gives 2.6 at x=0.3, as the reference does, while "2x+1" gives 1.6 and is
                // reported. Samples where the accepted text has no value are passed over, and the
                // break keeps it to one finding for each accepted text.
                for (const auto& [xs, v] : usable) {
                    double av;
                    if (evaluate(a.toString(), &av, &xs) && std::fabs(av - v) > EPS) {
                        fault(file, card, QString("accepted answer \"%1\" differs from the value").arg(a.toString()));
                        break;
                    }
                }
            }
        } else if (type == "set" || type == "point" || type == "vector") {
            // An empty list is a valid set, as for an equation without solutions, but a point or
            // vector needs coordinates.
            if (!value.isArray() || (type != "set" && value.toArray().isEmpty())) {
                fault(file, card, "the value must be a list of numbers");
                return;
            }
            QList<double> items;
            for (const QJsonValue& e : value.toArray()) {
                double v;
                if (!eval_value(e, &v)) { fault(file, card, "an element of the value does not evaluate"); return; }
                items << v;
            }
            const QStringList shown = shown_items(c.value("answer").toString());
            QList<double> shown_values;
            for (const QString& piece : shown) {
                double v;
                // One piece that is not a plain number empties the list, so the comparison is
                // dropped as a whole and not made on part of the answer.
                if (!shown_number(piece, &v)) { shown_values.clear(); break; }
                shown_values << v;
            }
            if (!shown_values.isEmpty()) {
                // A set has no order, so both lists are sorted: {2;1} equals {1;2}. Coordinates
                // keep their places, so (2;1) differs from (1;2).
                if (type == "set") {
                    std::sort(items.begin(), items.end());
                    std::sort(shown_values.begin(), shown_values.end());
                }
                bool same = shown_values.size() == items.size();
                // Runs only when the sizes agree, which keeps both indexes in range, and stops at
                // the first difference.
                for (int k = 0; same && k < items.size(); ++k) same = std::fabs(items[k] - shown_values[k]) <= tol;
                if (!same) fault(file, card, "the model answer does not show the reference value");
            }
        } else if (type == "interval") {
            // Either bracket may stand at either end, as in "]2;5]", where the outward bracket
            // excludes the bound. The bounds themselves are not evaluated here.
            static const QRegularExpression form("^[\\[\\]].*;?.*[\\[\\]]$");
            if (!value.isString() || !form.match(clean(value.toString())).hasMatch())
                fault(file, card, "an interval value must be a text between brackets");
        } else if (type == "boolean" && !value.isBool()) {
            fault(file, card, "a boolean value must be true or false");
        }
    }

    // A dream-deck card serves every year: no `level`, universal streams, and the topic it trains.
    void dream_tags(const QString& file, const QString& card, const QJsonObject& o) {
        // Takes the place of tags() for the dream deck, so no year comes out of it and card()
        // leaves out the year prefix for that deck.
        if (o.contains("level")) fault(file, card, "a dream card carries no \"level\", so every year sees it");
        text_key(file, card, o, "dream_topic", false);
        text_key(file, card, o, "dream_topic_title");
        const QJsonArray streams = o.value("streams").toArray();
        if (streams.isEmpty() || std::any_of(streams.begin(), streams.end(), [](const QJsonValue& t) {
                return !UNIVERSAL_TAGS.contains(t.toString().toLower()); }))
            fault(file, card, "a dream card's \"streams\" must be universal tags");
        if (!card.startsWith("DREAM_")) fault(file, card, "the id of a dream card must begin with DREAM_");
    }

    void card(const QString& file, const QString& bank, const QJsonValue& cv, QSet<QString>& seen) {
        if (!cv.isObject()) { fault(file, "", "a card that is not an object"); return; }
        const QJsonObject c = cv.toObject();
        // Without an id a finding could not point to the card, so the method gives up at once.
        // Later faults do not stop it.
        const QString id = c.value("id").toString();
        if (id.isEmpty()) { fault(file, "", "a card without an id"); return; }
        // seen is shared by the banks of a run, so an id must be unique across files. Decks that
        // hold copies on purpose are not sent through this method.
        if (seen.contains(id)) fault(file, id, "the id is used by another card");
        seen.insert(id);
        const BankScope scope = scope_of(bank);
        QString year;
        if (scope.kind == BankKind::DreamDeck) dream_tags(file, id, c);
        else year = tags(file, id, c);
        if (text_key(file, id, c, "question")) {
            // The statement is read in Arabic: a bare formula gives the pupil no task.
            static const QRegularExpression maths("\\$[^$]*\\$");
            static const QRegularExpression arabic("[\\x{0600}-\\x{06FF}]");
            // Formulas are cut out first, so Arabic inside \text{...} within the dollars does not
            // count as a statement.
            if (!QString(c.value("question").toString()).remove(maths).contains(arabic))
                fault(file, id, "the question has no Arabic words around its maths");
        }
        text_key(file, id, c, "hint");
        text_key(file, id, c, "flashcard_summary");
        text_list(file, id, c, "visual_reveal_steps");
        const QJsonValue tier = c.value("tier");
        if (!tier.isDouble() || tier.toDouble() != std::floor(tier.toDouble()) || tier.toDouble() < 1 || tier.toDouble() > 5)
            fault(file, id, "\"tier\" must be a whole number from 1 to 5");
        // If tags() refused the level, year is null and the prefix becomes "_", so an ordinary id
        // then gets this finding as well.
        if (scope.kind != BankKind::DreamDeck && !id.startsWith(year + "_")) fault(file, id, "the id must begin with the card's year");
        // For these two kinds the bank's name fixes the year and the module, so a card copied into
        // another module's bank is caught here.
        if ((scope.kind == BankKind::ModuleBank || scope.kind == BankKind::FocusDeck) &&
            (c.value("level").toString() != scope.year || c.value("module").toString() != scope.module))
            fault(file, id, "the card's year and module are not those of its bank");
        // A card without "validation" is multiple choice. The later passes use the same default,
        // and they must agree for their counts to match.
        const QString validation = c.value("validation").toString("mcq");
        if (validation == "mcq") {
            r.mcq_per_bank[bank] += 1;
            // Study advice counts wrong answers at stages 1 and 2 as basic mistakes.
            const QJsonValue stage = c.value("focus_stage");
            // The focus decks climb one stage higher than the banks' study advice reads.
            const int top = scope.kind == BankKind::FocusDeck ? 5 : 4;
            if (!stage.isDouble() || stage.toDouble() != std::floor(stage.toDouble()) || stage.toInt() < 1 || stage.toInt() > top)
                fault(file, id, QString("a multiple-choice card needs a focus_stage from 1 to %1").arg(top));
            const QJsonArray options = c.value("options").toArray();
            if (options.size() < 2 || options.size() > 4) fault(file, id, "a multiple-choice card needs two to four options");
            int correct = 0;
            // Compared after simplified(), which trims a text and joins runs of blanks, so options
            // that differ only in spacing count as alike.
            QSet<QString> texts;
            for (const QJsonValue& ov : options) {
                const QJsonObject op = ov.toObject();
                if (!ov.isObject() || !op.value("text").isString() || !op.value("is_correct").isBool()) {
                    fault(file, id, "an option must be an object with a \"text\" and a boolean \"is_correct\"");
                    continue;
                }
                const QString t = op.value("text").toString().simplified();
                if (t.isEmpty()) fault(file, id, "an option has an empty text");
                if (texts.contains(t)) fault(file, id, QString("two options read alike: \"%1\"").arg(t));
                texts.insert(t);
                tex(file, id, "option", op.value("text").toString());
                if (op.value("is_correct").toBool()) ++correct;
            }
            // Catches none as well as several. A malformed option was skipped above, so its mark
            // is not counted.
            if (correct != 1) fault(file, id, QString("%1 options are marked correct instead of one").arg(correct));
        } else if (validation == "input") {
            r.input_per_bank[bank] += 1;
            text_key(file, id, c, "answer");
            solution_steps(file, id, c);
            if (!c.value("answer_spec").isObject()) fault(file, id, "a typed-answer card needs an answer spec");
            else answer_spec(file, id, c);
        } else if (validation == "ai") {
            // Such a card needs a text to compare with, but no spec, since the validator does not
            // grade it.
            text_key(file, id, c, "answer");
        } else {
            fault(file, id, QString("\"validation\" \"%1\" is not mcq, input or ai").arg(validation));
        }
    }

    QList<QPair<QString, QJsonObject>> practices;  // lesson file, its practice entry
    // Holds only files that parsed as arrays. Reading a missing name with [] would insert an empty
    // deck, so the passes test contains() first or use value().
    QMap<QString, QJsonArray> banks;              // bank name -> cards as parsed
};

}  // namespace

// Reference table for the other checks. Titles must match the cards and lessons letter for letter,
// a year and module pair stands once, and the order of the rows is the order in which counts()
// prints the long exercises. Adding a row makes check_programme() expect a bank and a lesson for
// it.
const QList<ModuleInfo>& programme() {
    static const QList<ModuleInfo> table = {
        {"4AM", "M1", "الأعداد الناطقة والحساب عليها"},
        {"4AM", "M2", "مبرهنة طالس وتطبيقاتها"},
        {"4AM", "M3", "الجذور التربيعية والحساب عليها"},
        {"4AM", "M4", "جُمَل معادلتين بمجهولين"},
        {"4AM", "M5", "الحساب الحرفي والمتطابقات"},
        {"4AM", "M6", "المعادلات والمتراجحات"},
        {"4AM", "M7", "الدوال الخطية والتآلفية"},
        {"4AM", "M8", "الإحصاء"},
        {"4AM", "M9", "فيثاغورس والمثلثات والمعلم"},
        {"4AM", "M10", "الأشعة والانسحاب"},
        {"4AM", "M11", "الدوران والمضلعات والزوايا"},
        {"4AM", "M12", "الهندسة في الفضاء"},
        {"4AM", "MR", "مراجعة BEM"},
        {"1AS", "M1", "الأعداد والحساب الحرفي"},
        {"1AS", "M2", "عموميات حول الدوال"},
        {"1AS", "M3", "الحدوديات"},
        {"1AS", "M4", "المعادلات والمتراجحات"},
        {"1AS", "M5", "الحساب المثلثي"},
        {"1AS", "M6", "الأشعة في المستوي"},
        {"1AS", "M7", "المستقيم في المستوي"},
        {"1AS", "M8", "الإحصاء"},
        {"2AS", "M1", "عموميات على الدوال"},
        {"2AS", "M2", "الدوال التربيعية وكثيرات الحدود من الدرجة الثانية"},
        {"2AS", "M3", "الاشتقاقية"},
        {"2AS", "M4", "الإحصاء والاحتمالات"},
        {"2AS", "M5", "المرجح"},
        {"2AS", "M6", "النهايات والدوال الناطقة"},
        {"2AS", "M7", "الحساب المثلثي"},
        {"2AS", "M8", "الجداء السلمي في المستوي"},
        {"2AS", "M9", "المتتاليات العددية"},
        {"2AS", "LETTRES", "الدوال والمتتاليات والإحصاء للشعب الأدبية"},
        {"2AS", "ECO", "الدوال والمتتاليات والإحصاء لشعبة تسيير واقتصاد"},
        {"3AS", "M1", "المتتاليات العددية"},
        {"3AS", "M2", "النهايات والاستمرارية"},
        {"3AS", "M3", "الاشتقاقية ودراسة الدوال"},
        {"3AS", "M4", "الدوال الأصلية والتكامل"},
        {"3AS", "M5", "الدالة الأسية واللوغاريتمية"},
        {"3AS", "M6", "الأعداد المركبة"},
        {"3AS", "M7", "الهندسة في الفضاء"},
        {"3AS", "M8", "الاحتمالات"},
        {"3AS", "M9", "الحساب في Z — رياضيات وتقني رياضي"},
        {"3AS", "MR", "مسار BAC الكبير — مراجعة مركبة"},
        {"3AS", "LETTRES", "رياضيات الشعب الأدبية"},
        {"3AS", "ECO", "رياضيات التسيير والاقتصاد"},
    };
    return table;
}

// File names without ".json", each with the "level" that its lesson must carry. check_programme()
// tests both.
const QList<QPair<QString, QString>>& hub_lessons() {
    static const QList<QPair<QString, QString>> names = {
        {"1AS_MATH_M1_LESSON", "1AS"}, {"2AS_MATH_M2_LESSON", "2AS"}, {"2AS_MATH_M3_LESSON", "2AS"},
        {"3AS_MATH_M3_LESSON", "3AS"}, {"4AM_DZX_L01_LESSON", "4AM"},
        {"3AS_MATH_M6_LESSON", "3AS"},  // the complex-numbers lesson of the 3AS catalog
    };
    return names;
}

// Fragments looked for inside module titles, so each has to be written as it occurs there:
// "احتمال" is found in "الاحتمالات". Changing a title in programme() can leave a word without a
// match.
const QStringList& badge_keywords() {
    static const QStringList words = {QStringLiteral("اشتقاق"), QStringLiteral("الأسية"), QStringLiteral("احتمال")};
    return words;
}

// File and card must match exactly, while part may be any piece of the message and is
// case-sensitive. An empty card matches only findings about a whole file.
bool Report::has(const QString& file, const QString& card, const QString& part) const {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.file == file && f.card == card && f.message.contains(part);
    });
}

QString Report::text() const {
    QStringList lines;
    for (const Finding& f : findings)
        lines << (f.card.isEmpty() ? f.file : f.file + " [" + f.card + "]") + ": " + f.message;
    return lines.join('\n');
}

// Prints only what was filled in: an empty table adds no line. After check_files() alone that
// means lessons, banks and focus stages.
QString Report::counts() const {
    QStringList lines;
    for (auto it = lessons_per_year.begin(); it != lessons_per_year.end(); ++it)
        lines << QString("lessons %1: %2").arg(it.key()).arg(it.value());
    // A bank may appear in one of the two tables only, so the names are merged and value()
    // supplies 0 for the missing side, as in "12 mcq, 0 input".
    QStringList banks = mcq_per_bank.keys() + input_per_bank.keys();
    banks.removeDuplicates();
    banks.sort();
    for (const QString& b : banks)
        lines << QString("%1: %2 mcq, %3 input").arg(b).arg(mcq_per_bank.value(b)).arg(input_per_bank.value(b));
    for (auto it = focus_stages.begin(); it != focus_stages.end(); ++it) {
        QStringList stages;
        for (int k = 0; k < it.value().size(); ++k) stages << QString("stage %1: %2").arg(k + 1).arg(it.value()[k]);
        lines << QString("focus %1: %2").arg(it.key(), stages.join(", "));
    }
    for (auto it = guided_per_module.begin(); it != guided_per_module.end(); ++it)
        lines << QString("guided %1: %2 tasks").arg(it.key()).arg(it.value());
    for (auto it = adaptive_per_skill.begin(); it != adaptive_per_skill.end(); ++it)
        lines << QString("adaptive %1: %2 questions").arg(it.key()).arg(it.value());
    // Goes through programme() and not through the table's keys, because text order would put M10
    // before M2. A key is the year, a space and the module; one that is not in the programme is
    // not printed.
    QMap<QString, QStringList> series;  // year -> "M1 6", in the programme's order
    for (const ModuleInfo& m : programme())
        if (long_per_module.contains(m.year + " " + m.module))
            series[m.year] << QString("%1 %2").arg(m.module).arg(long_per_module.value(m.year + " " + m.module));
    for (auto it = series.begin(); it != series.end(); ++it)
        lines << QString("long exercises %1: %2").arg(it.key(), it.value().join(", "));
    for (auto it = exam_points.begin(); it != exam_points.end(); ++it)
        lines << QString("exam %1: %2 points").arg(it.key(), it.value());
    for (auto it = papers_per_type.begin(); it != papers_per_type.end(); ++it)
        lines << QString("papers %1: %2").arg(it.key()).arg(it.value());
    for (auto it = card_bank_size.begin(); it != card_bank_size.end(); ++it)
        lines << QString("Bac cards %1: %2 mcq").arg(it.key()).arg(it.value());
    for (auto it = guided_lessons.begin(); it != guided_lessons.end(); ++it)
        lines << QString("%1: %2").arg(it.key(), it.value());
    for (auto it = school_lessons.begin(); it != school_lessons.end(); ++it) {
        lines << QString("school %1: %2 lessons").arg(it.key()).arg(it.value().size());
        for (const QString& l : it.value()) lines << "  " + l;
    }
    for (auto it = sprint_per_year.begin(); it != sprint_per_year.end(); ++it)
        lines << QString("sprint %1: %2 statements").arg(it.key()).arg(it.value());
    return lines.join('\n');
}

// Cuts the text at its dollars, which switch between prose and maths: "Let $x^2$ be" gives the
// prose "Let " and " be" and the formula "x^2". Prose may hold no TeX at all, and each formula
// goes to lint_math().
QStringList tex_problems(const QString& s) {
    QStringList out;
    QStringList maths, prose;
    QString buf;
    bool math = false;
    for (int i = 0; i < s.size(); ++i) {
        // An escaped dollar is text. It enters the buffer without its backslash, which would
        // otherwise be reported as a command outside maths.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '$') { buf += '$'; ++i; continue; }
        if (s[i] == '$') {
            if (i + 1 < s.size() && s[i + 1] == '$') {
                // Two dollars in a row are reported and then taken as one switch, so the rest of
                // the text keeps its role and does not produce a chain of false findings.
                out << "a double dollar, which reads as one delimiter (formulas touching?)";
                ++i;
            }
            (math ? maths : prose) << buf;
            buf.clear();
            math = !math;
            continue;
        }
        buf += s[i];
    }
    (math ? maths : prose) << buf;
    // An odd number of switches leaves the state on maths. The unfinished piece has been stored as
    // a formula and is linted too.
    if (math) out << "an unclosed $ turns the rest of the text into maths";
    for (const QString& p : prose) {
        if (p.contains('\\')) out << QString("a TeX command outside $ in \"%1\"").arg(p.trimmed());
        if (p.contains('^') || p.contains('_')) out << QString("a script outside $ in \"%1\"").arg(p.trimmed());
    }
    for (const QString& m : maths) lint_math(m, out);
    return out;
}

// Accepts text as a pupil types it and normalises it first. With x null, a text that contains x is
// refused, and *value is set only when the result is true.
bool evaluate(const QString& typed, double* value, const double* x) {
    return eval_clean(clean(typed), value, x);
}

// Checks one card without walking any files. A new Walker is enough, because answer_spec() uses
// nothing of it but the report.
void check_typed_answer(Report& report, const QString& file, const QString& card, const QJsonObject& c) {
    Walker w{report};
    if (!c.value("answer_spec").isObject()) w.fault(file, card, "a typed-answer card needs an answer spec");
    else w.answer_spec(file, card, c);
}

Report check_files() {
    Report report;
    Walker w{report};

    QStringList lesson_names;
    QDirIterator lit(Paths::packaged("lessons"), QDir::Files);
    while (lit.hasNext()) {
        const QString name = QFileInfo(lit.next()).fileName();
        if (name.endsWith(".json")) lesson_names << name.chopped(5);
        else w.fault("lessons/" + name, "", "not a lesson document (.json)");
    }
    // Directory iteration promises no order. Sorting makes reports comparable between runs, and
    // for the banks it also decides which of two cards with one id is named as the second.
    lesson_names.sort();
    for (const QString& n : lesson_names) w.lesson(n);

    const QString root = Paths::packaged("flashcards");
    QStringList bank_names;
    QDirIterator bit(root, QDir::Files, QDirIterator::Subdirectories);
    while (bit.hasNext()) {
        const QString rel = QDir(root).relativeFilePath(bit.next());
        // Files named "_..." are the series' manifest and index, not banks of cards.
        if (rel.endsWith(".json") && !QFileInfo(rel).fileName().startsWith('_')) bank_names << rel.chopped(5);
    }
    bank_names.sort();
    // One set for the whole loop, so that ids are compared across banks.
    QSet<QString> ids;
    QMap<QString, QJsonObject> by_id;  // cards of the module banks, for the general deck
    for (const QString& bank : bank_names) {
        const QString file = "flashcards/" + bank + ".json";
        bool ok = false;
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(Paths::read_packaged(file, &ok), &err);
        if (bank.startsWith("annales/")) continue;  // papers, read by check_exams
        if (!ok || err.error != QJsonParseError::NoError || !doc.isArray()) {
            w.fault(file, "", "not a JSON array of cards: " + err.errorString());
            continue;
        }
        // Stored before the kinds are sorted out, so that the decks of copies skipped below are at
        // hand for the later passes. A file that failed to parse is not stored, and those passes
        // then leave it out.
        w.banks[bank] = doc.array();
        const BankScope scope = scope_of(bank);
        // The general deck and the unions hold copies, checked against their originals below.
        if (scope.kind == BankKind::GeneralDeck || scope.kind == BankKind::FocusUnion) continue;
        // Lesson quiz decks count as sources of the general deck too, so their cards must be found
        // in it.
        const bool in_general = scope.kind == BankKind::ModuleBank || scope.kind == BankKind::LessonDeck;
        for (const QJsonValue& c : doc.array()) {
            w.card(file, bank, c, ids);
            if (in_general) by_id[c.toObject().value("id").toString()] = c.toObject();
        }
        // The counts come from card(), so these two tests must follow the loop over the bank's
        // cards.
        if (scope.kind == BankKind::ModuleBank && report.mcq_per_bank.value(bank) < 12)
            w.fault(file, "", "a module bank needs at least 12 multiple-choice cards to study");
        if (scope.kind == BankKind::ModuleBank && report.input_per_bank.value(bank) < 8)
            w.fault(file, "", "a module bank needs at least 8 typed-answer cards to practise");
        if (scope.kind == BankKind::FocusDeck)
            for (const QJsonValue& c : doc.array())
                if (c.toObject().value("validation").toString("mcq") != "mcq")
                    w.fault(file, c.toObject().value("id").toString(), "a focus deck holds multiple-choice cards only");
    }

    // A focus deck fills the quiz's quotas: stages 1 to 5 two each, or for a 3AS module other than
    // the review five at the start stage and five at the next for every start stage the diagnostic
    // gives (1 to 3); the 3AS diagnostic draws two basic (stage 2 or less) and two applied cards of
    // each module, and two misses in a row call a tier 1 support card.
    for (const QString& bank : bank_names) {
        const BankScope scope = scope_of(bank);
        if (scope.kind != BankKind::FocusDeck || !w.banks.contains(bank)) continue;
        const QString file = "flashcards/" + bank + ".json";
        // Index 0 stands for stage 1.
        QList<int> per_stage(5, 0);
        int support = 0;
        for (const QJsonValue& cv : w.banks[bank]) {
            const QJsonObject c = cv.toObject();
            // Cards without exactly four options do not count towards a quota, even though card()
            // accepts two or three.
            if (c.value("validation").toString("mcq") != "mcq" || c.value("options").toArray().size() != 4) continue;
            const int stage = c.value("focus_stage").toInt(1);
            if (stage >= 1 && stage <= 5) ++per_stage[stage - 1];
            if (c.value("tier").toInt() == 1) ++support;
        }
        report.focus_stages[bank] = per_stage;
        // A paced deck needs five cards at each of stages 1 to 4: the highest start stage is 3 and
        // the next is 4, so stage 5 may be empty. Other decks need two at each of the five stages.
        // Counts of 5, 5, 5, 5, 0 therefore pass for 3AS M1 but fail for a 4AM module, at stage 5.
        const bool paced = scope.year == "3AS" && scope.module != "MR";
        for (int s = 1; s <= 5; ++s) {
            const bool used = !paced || s <= 4;
            const int need = paced ? 5 : 2;
            if (used && per_stage[s - 1] < need)
                w.fault(file, "", QString("stage %1 holds %2 cards; the quiz takes %3").arg(s).arg(per_stage[s - 1]).arg(need));
        }
        if (paced && per_stage[0] + per_stage[1] < 2) w.fault(file, "", "the diagnostic needs two basic cards");
        if (paced && per_stage[2] + per_stage[3] + per_stage[4] < 2) w.fault(file, "", "the diagnostic needs two applied cards");
        if (support == 0) w.fault(file, "", "no tier 1 card to support a pupil after two misses");
    }

    // A year's union of focus decks holds every card of them once, unchanged.
    for (const QString& bank : bank_names) {
        const BankScope scope = scope_of(bank);
        if (scope.kind != BankKind::FocusUnion || !w.banks.contains(bank)) continue;
        const QString file = "flashcards/" + bank + ".json";
        // Originals by id, gathered from the focus decks of the same year. Together with held this
        // gives both directions: cards of the union without an original, and originals absent from
        // the union.
        QMap<QString, QJsonObject> originals;
        for (const QString& other : bank_names) {
            const BankScope o = scope_of(other);
            if (o.kind == BankKind::FocusDeck && o.year == scope.year)
                for (const QJsonValue& cv : w.banks.value(other)) originals[cv.toObject().value("id").toString()] = cv.toObject();
        }
        QSet<QString> held;
        for (const QJsonValue& cv : w.banks[bank]) {
            const QString id = cv.toObject().value("id").toString();
            if (held.contains(id)) w.fault(file, id, "the card is in the union twice");
            held.insert(id);
            // The comparison is between parsed objects, so the order of keys and the spacing in
            // the files do not matter, but a changed value or list order does.
            if (!originals.contains(id)) w.fault(file, id, "the card is in no focus deck of its year");
            else if (originals[id] != cv.toObject()) w.fault(file, id, "the card differs from its focus deck's copy");
        }
        for (const QString& id : originals.keys())
            if (!held.contains(id)) w.fault(file, id, "the card is missing from the union");
    }

    // A lesson's quiz deck: 10 to 12 four-option cards of its own lesson, the right one not
    // always at one place.
    static const QRegularExpression deck_name("^(\\w+?)_MATH_(\\w+)$");
    for (const QString& bank : bank_names) {
        if (!deck_name.match(bank).hasMatch() || !w.banks.contains(bank)) continue;
        const QString file = "flashcards/" + bank + ".json";
        // This needs the names left by lesson(), so the lessons must have been read before this
        // loop.
        if (!w.lesson_decks.contains(bank)) w.fault(file, "", "the quiz deck names no packaged lesson");
        const QJsonArray cards = w.banks[bank];
        if (cards.size() < 10 || cards.size() > 12) w.fault(file, "", QString("%1 cards; a lesson quiz deck holds 10 to 12").arg(cards.size()));
        // Positions of the right option over the deck. If ten cards all have it first, the set is
        // {0} and the deck is reported, since a pupil could pass by position alone.
        QSet<int> places;
        for (const QJsonValue& cv : cards) {
            const QJsonObject c = cv.toObject();
            const QString id = c.value("id").toString();
            if (c.value("validation").toString("mcq") != "mcq") { w.fault(file, id, "a quiz deck holds multiple-choice cards only"); continue; }
            const QJsonArray options = c.value("options").toArray();
            if (options.size() != 4) w.fault(file, id, "a quiz card has four options");
            for (int k = 0; k < options.size(); ++k)
                if (options[k].toObject().value("is_correct").toBool()) places.insert(k);
        }
        if (cards.size() > 1 && places.size() == 1) w.fault(file, "", "the right option is always at the same place");
    }

    // The general deck holds every card of every module bank, once and unchanged.
    const QString all_file = "flashcards/ported/ALL.json";
    // Also true when the file exists but did not parse, in which case this finding follows the
    // parse error.
    if (!w.banks.contains("ported/ALL")) {
        w.fault(all_file, "", "the general deck is missing");
    } else {
        QSet<QString> in_all;
        for (const QJsonValue& cv : w.banks["ported/ALL"]) {
            const QString id = cv.toObject().value("id").toString();
            if (in_all.contains(id)) w.fault(all_file, id, "the card is in the general deck twice");
            in_all.insert(id);
            // Both directions again: a card here without a source, a copy that has drifted from
            // its source, and below, a source card that was left out.
            if (!by_id.contains(id)) w.fault(all_file, id, "the card is in no module bank");
            else if (by_id[id] != cv.toObject()) w.fault(all_file, id, "the card differs from its module bank's copy");
        }
        for (const QString& id : by_id.keys())
            if (!in_all.contains(id)) w.fault(all_file, id, "the card is missing from the general deck");
    }

    // Every practice set names a bank holding typed-answer cards of its module.
    for (const auto& [file, practice] : w.practices) {
        // Here the bank's name is a path without ".json", the form of the keys of banks;
        // "ported/3AS_M1" is one.
        const QString bank = practice.value("file").toString();
        const QString module = practice.value("module").toString();
        if (!w.banks.contains(bank)) { w.fault(file, "", QString("practice bank \"%1\" is not packaged").arg(bank)); continue; }
        const QJsonArray cards = w.banks[bank];
        // One suitable card is enough. Multiple-choice cards do not count, since "validation" must
        // say "input" outright.
        const bool any = std::any_of(cards.begin(), cards.end(), [&](const QJsonValue& c) {
            const QJsonObject o = c.toObject();
            return o.value("validation").toString() == "input" && (module.isEmpty() || o.value("module").toString() == module);
        });
        if (!any) w.fault(file, "", QString("practice bank \"%1\" has no typed-answer card of module \"%2\"").arg(bank, module));
    }
    return report;
}

// Reads the files itself and does not need check_files() to have run. A file that does not parse
// gives an empty document here and is passed over, since reporting that belongs to check_files().
void check_programme(Report& report) {
    // What is packaged, as listed (a test tree shadows the packaged folders whole).
    const QString bank_root = Paths::packaged("flashcards");
    QSet<QString> banks;
    QSet<QString> module_titles;
    QDirIterator bit(bank_root, QDir::Files, QDirIterator::Subdirectories);
    while (bit.hasNext()) {
        QFile f(bit.next());
        // These names keep their ".json", unlike those in check_files(), and are entered before
        // the file is opened: a bank counts as present by its name, and only its titles depend on
        // its content.
        banks.insert(QDir(bank_root).relativeFilePath(f.fileName()));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QJsonValue& c : QJsonDocument::fromJson(f.readAll()).array())
            module_titles.insert(c.toObject().value("module_title").toString());
    }
    // The badges count correct answers by words in the module title; each word must be reachable.
    for (const QString& word : badge_keywords())
        if (std::none_of(module_titles.begin(), module_titles.end(), [&](const QString& t) { return t.contains(word); }))
            report.findings.append({"flashcards/", "", QString("no module title holds \"%1\", so its badge cannot be earned").arg(word)});
    QMap<QString, QJsonObject> lessons;  // file name -> document
    QDirIterator lit(Paths::packaged("lessons"), QDir::Files);
    while (lit.hasNext()) {
        QFile f(lit.next());
        if (f.open(QIODevice::ReadOnly)) lessons[QFileInfo(f).fileName()] = QJsonDocument::fromJson(f.readAll()).object();
    }
    QSet<QString> lesson_modules;  // "year module" of every lesson
    // Keyed by what the lesson says of itself, not by its file name, so a lesson may have any name
    // and still cover its module.
    for (const QJsonObject& o : lessons) lesson_modules.insert(o.value("level").toString() + " " + o.value("module").toString());

    // A module may lack a bank, a lesson or both, and each gap is a finding of its own.
    for (const ModuleInfo& m : programme()) {
        const QString bank = QString("ported/%1_%2.json").arg(m.year, m.module);
        if (!banks.contains(bank))
            report.findings.append({"flashcards/" + bank, "", QString("%1 %2 has no flashcard bank").arg(m.year, m.module)});
        if (!lesson_modules.contains(m.year + " " + m.module))
            report.findings.append({"lessons/", "", QString("%1 %2 has no lesson").arg(m.year, m.module)});
    }
    // The hub asks for a lesson by file name, so here the name must exist, and the level inside
    // must be the year for which the hub opens it.
    for (const auto& [name, year] : hub_lessons()) {
        const QString file = name + ".json";
        if (!lessons.contains(file))
            report.findings.append({"lessons/" + file, "", "the home hub opens this lesson, which is not packaged"});
        else if (lessons[file].value("level").toString() != year)
            report.findings.append({"lessons/" + file, "", QString("the home hub opens this lesson for %1").arg(year)});
    }
}

}  // namespace ContentCheck
