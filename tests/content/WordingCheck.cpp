// What a pupil reads in every packaged file: options that are all different, texts free of control
// characters, the notation a pupil would write, mistakes that are really false and counted nouns in
// the right number.
#include "ContentCheck.h"

#include "engine/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace ContentCheck {
namespace {

constexpr int SAMPLES = 4;
constexpr double BIG = 1e300;  // an interval's infinite end

QString group(const QString& s, int& i) { return tex_group(s, i); }

// TeX of one formula as the evaluator's plain form; false for anything it cannot read as a value.
bool plain(const QString& s, QString* out) {
    static const QStringList IGNORED = {"left", "right", "displaystyle", "big", "Big", "bigl", "bigr", "Bigl", "Bigr"};
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == '\\') {
            int j = i + 1;
            if (j < s.size() && !s[j].isLetter()) {
                if (!QString(",;!: ").contains(s[j])) return false;
                i = j + 1;
                continue;
            }
            while (j < s.size() && s[j].isLetter()) ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            i = j;
            if (name == "frac" || name == "dfrac" || name == "tfrac") {
                const QString a = group(s, i), b = group(s, i);
                QString pa, pb;
                if (a.isNull() || b.isNull() || !plain(a, &pa) || !plain(b, &pb)) return false;
                *out += "((" + pa + ")/(" + pb + "))";
            } else if (name == "sqrt") {
                QString index;
                if (i < s.size() && s[i] == '[') {
                    const int close = s.indexOf(']', i);
                    if (close < 0) return false;
                    index = s.mid(i + 1, close - i - 1);
                    i = close + 1;
                }
                const QString a = group(s, i);
                QString pa, pi;
                if (a.isNull() || !plain(a, &pa) || (!index.isEmpty() && !plain(index, &pi))) return false;
                *out += index.isEmpty() ? "sqrt(" + pa + ")" : "((" + pa + ")**(1/(" + pi + ")))";
            } else if (name == "times" || name == "cdot") {
                *out += '*';
            } else if (name == "div") {
                *out += '/';
            } else if (name == "pi") {
                *out += name;
            } else if (name == "ln") {
                // \ln 3, \ln n, \ln(2x): the argument is the bracket, or the number or letter after it
                while (i < s.size() && s[i].isSpace()) ++i;
                if (i < s.size() && s[i] == '(') {
                    *out += "ln";
                    continue;
                }
                int j = i;
                while (j < s.size() && (s[j].isDigit() || s[j] == '.')) ++j;
                if (j == i && j < s.size() && s[j].unicode() < 128 && s[j].isLetter()) ++j;
                if (j == i) return false;
                *out += "ln(" + s.mid(i, j - i) + ")";
                i = j;
            } else if (name == "mathrm" || name == "operatorname") {
                QString pa;
                if (!plain(group(s, i), &pa)) return false;
                *out += pa;
            } else if (IGNORED.contains(name)) {
                if (i < s.size() && s[i] == '.') ++i;
            } else {
                return false;
            }
            continue;
        }
        // f(5), P(A): a function's value, not a product
        if (QString("fghuvFGHPCNEV").contains(c) && i + 1 < s.size() && s[i + 1] == '(') return false;
        if (c == '{') *out += '(';
        else if (c == '}') *out += ')';
        else if (c == QChar(0x2212)) *out += '-';
        else if (c == '|' || c == '_' || c == '!' || c == '<' || c == '>' || c == ',' || c == ';' || c == '%') return false;
        else if (c.unicode() >= 128 && c != QChar(0x00D7) && c != QChar(0x00B7) && c != QChar(0x221A) &&
                 c != QChar(0x00F7))
            return false;
        else *out += c;
        ++i;
    }
    return true;
}

// Letter values of sample k; `whole` gives small whole numbers, for congruences.
std::vector<double> letters(int k, bool whole) {
    std::vector<double> v(52);
    for (int i = 0; i < 52; ++i) v[i] = whole ? double((3 * i + 2 * k + 1) % 7) : std::fmod(0.37 * (i + 1) + 0.71 * k, 3.1) - 1.1;
    return v;
}

bool value_of(const QString& tex, int sample, double* value, bool whole = false) {
    QString p;
    if (!plain(tex, &p)) return false;
    p = validator_form(p);
    if (p.isEmpty()) return false;
    const std::vector<double> l = letters(sample, whole);
    return evaluate_with_letters(p, l.data(), value);
}

bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

// Splits at `sep` outside braces and brackets.
QStringList split_top(const QString& s, const QString& sep) {
    QStringList parts;
    int depth = 0, start = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.mid(i, sep.size()) != sep) {
            if (i + 1 < s.size() && (s[i + 1] == '{' || s[i + 1] == '}')) ++i;
            continue;
        }
        if (s[i] == '{' || s[i] == '(') ++depth;
        else if (s[i] == '}' || s[i] == ')') --depth;
        else if (depth == 0 && s.mid(i, sep.size()) == sep) {
            parts << s.mid(start, i - start);
            start = i + sep.size();
            i = start - 1;
        }
    }
    parts << s.mid(start);
    return parts;
}

QString squeeze(QString s) {
    s.remove(' ');
    s.replace(QChar(0x2212), '-');
    return s;
}

// One option read as a value: a prefix ("x =", "S ="), a shape and its numbers.
struct Reading {
    QString prefix, shape;
    std::vector<double> values;  // a set's sorted elements, an interval's ends, or samples
    std::vector<bool> defined;
};

bool read_ends(const QStringList& items, Reading* r) {
    for (QString item : items) {
        item = squeeze(item);
        if (item == "+\\infty" || item == "\\infty") { r->values.push_back(BIG); continue; }
        if (item == "-\\infty") { r->values.push_back(-BIG); continue; }
        double v = 0;
        if (!value_of(item, 0, &v)) return false;
        r->values.push_back(v);
    }
    return true;
}

bool read_option(QString tex, Reading* r) {
    tex.remove('$');
    tex.replace("{,}", ".");
    tex = tex.trimmed();
    if (tex.isEmpty()) return false;
    const QStringList parts = split_top(tex, "=");
    QString body = parts.last().trimmed();
    r->prefix = squeeze(QStringList(parts.mid(0, parts.size() - 1)).join('='));
    if (body == "\\varnothing" || body == "\\emptyset" || body == "\\{\\}") {
        r->shape = "set";
        return true;
    }
    if (body.startsWith("\\{") && body.endsWith("\\}")) {
        const QString inside = body.mid(2, body.size() - 4);
        if (!read_ends(split_top(inside, inside.contains(';') ? ";" : ","), r)) return false;
        std::sort(r->values.begin(), r->values.end());
        r->values.erase(std::unique(r->values.begin(), r->values.end(), close), r->values.end());
        r->shape = "set";
        return true;
    }
    const QChar first = body.isEmpty() ? QChar() : body.front(), last = body.isEmpty() ? QChar() : body.back();
    if ((first == '[' || first == ']') && (last == '[' || last == ']')) {
        const QStringList ends = split_top(body.mid(1, body.size() - 2), ";");
        if (ends.size() != 2 || !read_ends(ends, r)) return false;
        r->shape = QString("interval ") + first + last;
        return true;
    }
    if (first == '(' && last == ')' && split_top(body.mid(1, body.size() - 2), ";").size() > 1) {
        if (!read_ends(split_top(body.mid(1, body.size() - 2), ";"), r)) return false;
        r->shape = "tuple";
        return true;
    }
    r->shape = "value";
    int any = 0;
    for (int k = 0; k < SAMPLES; ++k) {
        double v = 0;
        const bool ok = value_of(body, k, &v);
        r->values.push_back(ok ? v : 0);
        r->defined.push_back(ok);
        any += ok;
    }
    return any >= 2;
}

bool alike(const Reading& a, const Reading& b) {
    if (a.prefix != b.prefix || a.shape != b.shape || a.values.size() != b.values.size()) return false;
    for (size_t i = 0; i < a.values.size(); ++i) {
        if (!a.defined.empty() && a.defined[i] != b.defined[i]) return false;
        if ((a.defined.empty() || a.defined[i]) && !close(a.values[i], b.values[i])) return false;
    }
    return true;
}

// The formulas of a text: all of it when it holds no `$`, else what stands between them.
QStringList formulas(const QString& text) {
    if (!text.contains('$')) return {text};
    QStringList out;
    const QStringList pieces = text.split('$');
    for (int i = 1; i < pieces.size(); i += 2) out << pieces[i];
    return out;
}

const QStringList RELATIONS = {"<", ">", "\\le", "\\ge", "\\ne", "\\neq", "\\approx", "\\Rightarrow", "\\iff",
                               "\\Leftrightarrow", "\\in", "\\to", "\\mapsto", "\\text", "\\quad", ","};

bool congruent(double a, double b, double m) {
    const double d = std::fmod(a - b, m);
    return close(d, 0) || close(std::fabs(d), m);
}

// Whether one formula is a checkable statement that holds: a chain of equal values, or a chain of
// congruences modulo a whole number written "[m]" or "\pmod{m}".
bool formula_holds(QString f) {
    f.replace("{,}", ".");
    static const QRegularExpression modulus(R"(\\pmod\s*\{([^{}]+)\}|\[\s*([0-9]+)\s*\]\s*$|\(\s*\\mod\s*([0-9]+)\s*\)\s*$)");
    const auto mod = modulus.match(f);
    if (f.contains("\\equiv")) {
        if (!mod.hasMatch()) return false;
        const double m = (mod.captured(1) + mod.captured(2) + mod.captured(3)).toDouble();
        if (m < 2) return false;
        QStringList parts;  // "2^{100} \equiv 2^{2} = 4": every side is congruent to the first
        for (const QString& side : split_top(f.left(mod.capturedStart()), "\\equiv")) parts << split_top(side, "=");
        // a^n is reduced by repeated squaring: its double would have lost the digits that matter
        static const QRegularExpression power(R"(^\s*(\d+)\s*\^\s*\{?\s*(\d+)\s*\}?\s*$)");
        const auto residue = [&](const QString& side, int k, double* v) {
            const auto pm = power.match(side);
            if (!pm.hasMatch()) return value_of(side, k, v, true) && std::fabs(*v) < 9e15;
            const long long mod = static_cast<long long>(m);
            long long base = pm.captured(1).toLongLong() % mod, result = 1;
            for (long long e = pm.captured(2).toLongLong(); e > 0; e >>= 1, base = base * base % mod)
                if (e & 1) result = result * base % mod;
            *v = double(result);
            return true;
        };
        for (int k = 0; k < SAMPLES; ++k) {
            double first = 0;
            if (!residue(parts[0], k, &first)) return false;
            for (int p = 1; p < parts.size(); ++p) {
                double v = 0;
                if (!residue(parts[p], k, &v) || !congruent(first, v, m)) return false;
            }
        }
        return true;
    }
    for (const QString& r : RELATIONS)
        if (f.contains(r)) return false;
    const QStringList parts = split_top(f, "=");
    if (parts.size() < 2) return false;
    for (int k = 0; k < SAMPLES; ++k) {
        double first = 0;
        if (!value_of(parts[0], k, &first)) return false;
        for (int p = 1; p < parts.size(); ++p) {
            double v = 0;
            if (!value_of(parts[p], k, &v) || !close(first, v)) return false;
        }
    }
    return true;
}

struct Lint {
    QRegularExpression pattern;
    const char* message;
};

const QList<Lint>& lints() {
    static const QList<Lint> list = {
        {QRegularExpression(R"((?<![0-9.,_^}\\a-zA-Z])1\s*x(?![a-zA-Z0-9]))"), "a coefficient 1 written before x"},
        {QRegularExpression(R"((?<![0-9.,])/\s*1(?![0-9.,]))"), "a division by 1 written out"},
        // a number over 1; a substitution such as \frac{2 - 3}{1} may show its denominator
        {QRegularExpression(R"(\\[dt]?frac\s*\{\s*-?[0-9]+\s*\}\s*\{\s*1\s*\})"), "a fraction over 1"},
        {QRegularExpression(R"(\\[dt]?frac\s*\{\s*0\s*\}\s*\{\s*(?!0\s*\})[^{}]+\})"), "a fraction with numerator 0"},
        // "u_n - (-1)": a sequence shifted by a negative number is written with a plus
        {QRegularExpression(R"(_\s*(\{[^{}]*\}|[a-zA-Z0-9])\s*(-|−)\s*\(\s*(-|−)\s*[0-9])"), "a minus before a bracketed negative number"},
    };
    return list;
}

// A first power written out on a letter or on a bracket holding one (x^{1}, e^{1}, (3x - 1)^{1}); a
// number's first power (2^{1} in a chain of congruences) and bounds such as \int_{0}^{1} are left.
bool letter_to_first_power(const QString& f) {
    static const QRegularExpression one(R"(\^\s*(\{\s*1\s*\}|1(?![0-9])))");
    auto it = one.globalMatch(f);
    while (it.hasNext()) {
        const int at = it.next().capturedStart();
        int j = at - 1;
        while (j >= 0 && f[j].isSpace()) --j;
        if (j < 0) continue;
        if (f[j] == ')') {
            int depth = 0, k = j;
            for (; k >= 0; --k) {
                if (f[k] == ')') ++depth;
                else if (f[k] == '(' && --depth == 0) break;
            }
            if (k < 0) continue;
            QString inside = f.mid(k + 1, j - k - 1);
            inside.remove(QRegularExpression(R"(\\[a-zA-Z]+)"));
            if (inside.contains(QRegularExpression("[a-zA-Z]"))) return true;
            continue;
        }
        if (f[j] == '}') continue;  // a subscript or a group: bounds, C_{n}^{1}
        if (f[j].unicode() < 128 && f[j].isLetter()) {
            int k = j;
            while (k >= 0 && f[k].unicode() < 128 && f[k].isLetter()) --k;
            if (k < 0 || (f[k] != '\\' && f[k] != '_')) return true;
        }
    }
    return false;
}

// Counted nouns the generators write: 3 to 10 take the plural; 2 things are said by the dual alone.
const QRegularExpression& after_three() {
    static const QRegularExpression r(QString::fromUtf8(
        R"((?<![0-9.,{}])\$?\s*([3-9]|10)\s*\$?\s+(تلميذًا|تلميذا|تلميذ(?![ا-ي])|كرية|كرة|طالبًا|شخصًا|قلمًا|كتابًا|ساعة|سنة(?![ا-ي])|قطعة))"));
    return r;
}
const QRegularExpression& after_two() {
    static const QRegularExpression r(QString::fromUtf8(
        R"((?<![0-9.,{}])\$?\s*2\s*\$?\s+(تلاميذ|كريات|تلميذان|تلميذين|كريتان|كريتين|أشخاص|أقلام|كتب))"));
    return r;
}

// Keys whose text is TeX as a whole; other texts hold their formulas between `$`.
const QSet<QString> MATHS_KEYS = {"latex", "display_math", "math", "answer", "rule", "correct_example", "common_error",
                                  "solution_math", "function_latex"};

// A statement that asks for a written form: there an option may equal the answer in value and
// still be wrong (a fraction not reduced, a root not simplified, a factorisation left half done).
bool asks_for_form(const QString& statement) {
    static const QRegularExpression form(QString::fromUtf8(
        "غير قابل للاختزال|غير القابل للاختزال|الكتابة العلمية|على الشكل|تحليل|المحلّل|المحلل|حلّل|حلل|اختزل|نكتب"));
    return form.match(statement).hasMatch();
}

// A product's factors in a fixed order, so 3(x - 1)(x + 1) and 3(x + 1)(x - 1) read alike.
QString factors_sorted(QString t) {
    t.remove('$');
    t = squeeze(t);
    static const QRegularExpression shape(R"(^([-0-9a-z]*)((\([^()]*\))+)$)");
    const auto m = shape.match(t);
    if (!m.hasMatch()) return t;
    QStringList groups;
    static const QRegularExpression group_re(R"(\([^()]*\))");
    auto it = group_re.globalMatch(m.captured(2));
    while (it.hasNext()) groups << it.next().captured();
    groups.sort();
    return m.captured(1) + groups.join(QString());
}

struct Walker {
    Report& report;
    QString file;

    void fault(const QString& item, const QString& message) { report.findings.append({file, item, message}); }

    void string(const QString& item, const QString& key, const QString& s) {
        for (const QChar c : s)
            if (c.unicode() < 0x20 && c != '\n') {
                fault(item, QString("a control character U+%1 (a backslash lost its TeX command?) in \"%2\"")
                                .arg(int(c.unicode()), 4, 16, QChar('0')).arg(s.left(60)));
                break;
            }
        for (const QString& p : notation_problems(s, !s.contains('$') && MATHS_KEYS.contains(key))) fault(item, p);
        for (const QString& p : counted_noun_problems(s)) fault(item, p);
    }

    // Options of one question: no two wrong ones equal, and none equal to the right one unless the
    // question asks for a form and it is written in another.
    void options(const QString& item, const json& question) {
        const json& list = question["options"];
        const QString statement = QString::fromStdString(question.value("question", json("")).is_string()
                                                             ? question.value("question", std::string()) : std::string());
        const std::string right_id = question.value("correct_option_id", json("")).is_string()
                                         ? question.value("correct_option_id", std::string()) : std::string();
        struct Option { QString text; Reading reading; bool right; };
        std::vector<Option> read;
        for (const json& o : list) {
            if (!o.is_object()) continue;
            QString t;
            for (const char* key : {"latex", "text"})
                if (o.contains(key) && o[key].is_string()) t = QString::fromStdString(o[key].get<std::string>());
            const bool right = o.value("is_correct", json(false)) == json(true) ||
                               (!right_id.empty() && o.value("id", json("")) == json(right_id));
            static const QRegularExpression over_one(R"(\\[dt]?frac\s*\{([^{}]|\{[^{}]*\})*\}\s*\{\s*1\s*\})");
            if (over_one.match(t).hasMatch()) fault(item, "an option written as a fraction over 1: \"" + t + "\"");
            Reading r;
            if (!read_option(t, &r)) continue;
            for (const Option& other : read) {
                if (!alike(other.reading, r)) continue;
                const bool with_right = other.right || right;
                if (with_right && asks_for_form(statement) && factors_sorted(other.text) != factors_sorted(t)) continue;
                fault(item, QString(with_right ? "a wrong option equals the right one: \"%1\" and \"%2\""
                                               : "two wrong options are equal: \"%1\" and \"%2\"").arg(other.text, t));
            }
            read.push_back({t, r, right});
        }
    }

    // A shown mistake: a note's example after "مثال خاطئ:", or a text that is maths alone.
    void mistake(const QString& item, QString text) {
        const QString marker = QString::fromUtf8("مثال خاطئ:");
        if (text.contains(marker)) text = text.mid(text.indexOf(marker) + marker.size());
        else if (text.contains('$')) return;
        if (mistake_is_true(text)) fault(item, "the mistake shown is true: \"" + text.trimmed() + "\"");
    }

    void visit(const json& v, QString item, const std::string& key) {
        if (v.is_string()) {
            const QString text = QString::fromStdString(v.get<std::string>());
            string(item, QString::fromStdString(key), text);
            if (key == "common_error") mistake(item, text);
            return;
        }
        if (v.is_array()) {
            for (const json& e : v) visit(e, item, key);
            return;
        }
        if (!v.is_object()) return;
        // an option's own id ("a") does not name the item
        if (key != "options" && v.contains("id") && v["id"].is_string()) item = QString::fromStdString(v["id"].get<std::string>());
        if (v.contains("options") && v["options"].is_array()) options(item, v);
        for (const auto& [k, e] : v.items())
            // Teacher notes are keyed by their question's id.
            visit(e, key == "questions" && e.is_object() && !e.contains("id") ? QString::fromStdString(k) : item, k);
    }
};

}  // namespace

QStringList notation_problems(const QString& text, bool whole_maths) {
    QStringList out;
    if (!whole_maths && !text.contains('$')) return out;
    for (const QString& f : formulas(text)) {
        for (const Lint& l : lints())
            if (l.pattern.match(f).hasMatch()) out << QString("%1 in \"%2\"").arg(l.message, f);
        if (letter_to_first_power(f)) out << QString("a power 1 written out in \"%1\"").arg(f);
        const QStringList parts = split_top(f, "=");
        // "625 = 625" closes a check; a repeated side anywhere else is a step that changes nothing
        static const QRegularExpression whole_number("^-?[0-9]+$");
        const bool check = parts.size() == 2 && whole_number.match(squeeze(parts[0])).hasMatch();
        for (int i = 1; i < parts.size() && !check; ++i)
            if (!squeeze(parts[i]).isEmpty() && squeeze(parts[i]) == squeeze(parts[i - 1]))
                out << QString("an equality repeats its side \"%1\" in \"%2\"").arg(parts[i].trimmed(), f);
    }
    return out;
}

// From 11 on the noun is singular again.
const QRegularExpression& after_eleven() {
    static const QRegularExpression r(QString::fromUtf8(
        R"((?<![0-9.,{}])\$?\s*(1[1-9]|[2-9][0-9]|[0-9]{3,})\s*\$?\s+(تلاميذ|كريات|قارورات|علب|كراريس|أقلام|كتب|أشخاص|سنوات|مرات|ساعات|أيام|قطع)(?![ء-ي]))"));
    return r;
}

QStringList counted_noun_problems(const QString& text) {
    QStringList out;
    for (const QRegularExpression* r : {&after_three(), &after_two(), &after_eleven()}) {
        auto it = r->globalMatch(text);
        while (it.hasNext()) out << "a counted noun in the wrong number: \"" + it.next().captured().trimmed() + "\"";
    }
    return out;
}

bool options_equal(const QString& a, const QString& b) {
    Reading ra, rb;
    return read_option(a, &ra) && read_option(b, &rb) && alike(ra, rb);
}

bool mistake_is_true(const QString& text) {
    for (const QString& f : formulas(text))
        if (formula_holds(f)) return true;
    return false;
}

void check_wording(Report& report, const QString& dir) {
    const QString base = dir.isEmpty() ? QStringLiteral(":/data") : dir;
    QStringList names;
    QDirIterator it(base, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(base).relativeFilePath(it.next());
    names.sort();
    for (const QString& name : names) {
        QFile f(QDir(base).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const json doc = json::parse(f.readAll().toStdString(), nullptr, false);
        if (doc.is_discarded()) continue;  // the format checks report it
        Walker{report, name}.visit(doc, QString(), std::string());
    }
}

}  // namespace ContentCheck
