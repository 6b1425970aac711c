/*
 * Parses TeX math into a tree of nodes by recursive descent. One cursor moves through the string:
 * _parse_row collects items, _parse_command dispatches on a command's name, and the argument and
 * group readers call back into them. Root indices, rows and cells are cut out as strings and go
 * through _parse_string to a parser of their own, one level deeper. Malformed input raises no
 * error: missing arguments become empty text, unclosed groups run to the end, and content at
 * MAX_DEPTH is kept as plain characters, which bounds the recursion.
 */
#include "math/label/MathParser.h"

#include <functional>

#include "math/TeXEngine.h"
#include "math/label/MathSymbols.h"

namespace MathParser {

bool is_arabic_char(char32_t u) {
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0x08A0 && u <= 0x08FF) ||
           (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

namespace {

bool is_letter(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_white(QChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters of a group too deep to parse, without TeX's punctuation.
QString flat(const QString& raw) {
    // Command names survive as letters: "\frac{a}{b}" becomes "fracab".
    QString out;
    for (QChar c : raw)
        if (c != '{' && c != '}' && c != '\\') out += c;
    return out;
}

// Avoids a row around one item and returns that very node, so a flag set on the result lands on
// the item. No items give an empty row, not null.
MathNodePtr single(std::vector<MathNodePtr> items) {
    if (items.size() == 1) return items.front();
    return MathNode::row(std::move(items));
}

bool has_arabic(const QString& s) {
    for (QChar c : s)
        if (is_arabic_char(c.unicode())) return true;
    return false;
}

// An Arabic run is shaped right to left, which would carry its edge blanks to the far side of
// the words: they become blanks of their own, so each stays where it was written.
bool has_edge_blanks(const MathNode& n) {
    return n.t == MathKind::Text && !n.s.isEmpty() && (n.s.front() == ' ' || n.s.back() == ' ') && has_arabic(n.s);
}

// Expects a node that is not null. A text with one blank before its Arabic words and two after
// becomes four items, and the words keep their scale.
void push_split(std::vector<MathNodePtr>& items, MathNodePtr node) {
    if (!has_edge_blanks(*node)) {
        items.push_back(std::move(node));
        return;
    }
    // Refers into the node, which therefore must not be moved away on this path. The text holds an
    // Arabic character, so the two scans below stop before running off either end.
    const QString& s = node->s;
    int a = 0, b = int(s.size());
    while (s[a] == ' ') ++a;
    while (s[b - 1] == ' ') --b;
    for (int i = 0; i < a; ++i) items.push_back(MathNode::text(QStringLiteral(" ")));
    items.push_back(MathNode::text(s.mid(a, b - a), node->scale));
    for (int i = b; i < s.size(); ++i) items.push_back(MathNode::text(QStringLiteral(" ")));
}

QString trimmed(const QString& s) {
    int a = 0, b = s.size();
    while (a < b && is_white(s[a])) ++a;
    while (b > a && is_white(s[b - 1])) --b;
    return s.mid(a, b - a);
}

// The primes a script holds, as one text ("″" for two), or empty when it holds anything else.
QString primes_of(const MathNodePtr& node) {
    int count = 0;
    // A std::function because the lambda calls itself for nested rows. One item that is not a
    // prime rejects the whole script, and so does an empty row.
    std::function<bool(const MathNodePtr&)> walk = [&](const MathNodePtr& n) {
        if (!n) return false;
        if (n->t == MathKind::Row) {
            for (const auto& item : n->items)
                if (!walk(item)) return false;
            return !n->items.empty();
        }
        if (n->t != MathKind::Text || n->s.isEmpty()) return false;
        for (const QChar ch : n->s) {
            if (ch == QChar(0x2032) || ch == QLatin1Char('\'')) ++count;
            else if (ch == QChar(0x2033)) count += 2;
            else return false;
        }
        return true;
    };
    if (!walk(node) || count == 0) return {};
    static const QChar marks[] = {QChar(0x2032), QChar(0x2033), QChar(0x2034)};
    // Up to three primes become a single glyph, so '' gives ″; four or more repeat the single
    // prime.
    return count <= 3 ? QString(marks[count - 1]) : QString(count, QChar(0x2032));
}

class Parser {
public:
    // Keeps a reference to the string, which must outlive the parser.
    Parser(const QString& s, int depth) : _s(s), _depth(depth) {}

    MathNodePtr parse_all() { return single(_parse_row(_depth)); }

private:
    bool at_end() const { return _pos >= _s.size(); }
    QChar peek() const { return _s[_pos]; }

    // One character, a surrogate pair counting as one.
    QString take_char() {
        // Must not be called at the end of the input. A lone surrogate is taken by itself.
        const int start = _pos++;
        if (_s[start].isHighSurrogate() && _pos < _s.size() && _s[_pos].isLowSurrogate()) ++_pos;
        return _s.mid(start, _pos - start);
    }

    // Stops at a closing brace without consuming it, since group does that. Each turn of the loop
    // consumes at least one character, which guarantees that it ends.
    std::vector<MathNodePtr> _parse_row(int depth) {
        std::vector<MathNodePtr> items;
        while (!at_end() && peek() != '}') {
            const QChar c = peek();
            if (c == '{') {
                items.push_back(group(depth));
            } else if (c == '^' || c == '_') {
                ++_pos;
                MathNodePtr arg = _parse_arg(depth);
                // A base that already has a script is left out, so the prime of x_1^{\prime} goes
                // into that script's superscript.
                if (c == '^' && !items.empty() && items.back()->t != MathKind::Script) {
                    // f^{\prime} is f′ as printed: the prime glyph is already raised, and a
                    // superscript of it would be a speck above the letter.
                    if (QString primes = primes_of(arg); !primes.isEmpty()) {
                        items.push_back(MathNode::text(std::move(primes)));
                        continue;
                    }
                }
                // A script with nothing before it gets an empty text as its base, so the base is
                // never null.
                MathNodePtr base = items.empty() ? MathNode::text({}) : items.back();
                MathNodePtr script = base;
                // An existing script is reused, which gives x_1^2 one node with both parts. A
                // second superscript on the same base replaces the first.
                if (base->t != MathKind::Script) {
                    script = MathNode::make(MathKind::Script);
                    script->base = base;
                }
                (c == '^' ? script->sup : script->sub) = std::move(arg);
                if (items.empty()) items.push_back(script);
                else items.back() = script;
            } else if (c == '\\') {
                // Commands can return Arabic text with blanks at its edges, as \text may, so their
                // results are split as well.
                push_split(items, _parse_command(depth));
            } else if (c == ' ') {
                ++_pos;
                items.push_back(MathNode::text(QStringLiteral(" ")));
            } else if (is_arabic_char(c.unicode())) {
                // Blanks are taken into the run so that several Arabic words are shaped as one
                // text; push_split then detaches the trailing ones.
                const int start = _pos;
                while (!at_end() && (peek() == ' ' || is_arabic_char(peek().unicode()))) ++_pos;
                push_split(items, MathNode::text(_s.mid(start, _pos - start)));
            } else {
                items.push_back(MathNode::text(take_char()));
            }
        }
        return items;
    }

    // At "{": the group as one item; deeper than the bound, its characters flat.
    MathNodePtr group(int depth) {
        MathNodePtr node;
        if (depth + 1 >= MathParser::MAX_DEPTH) {
            // Reading the raw group still balances its braces, so the cursor ends behind the group
            // just as after a normal parse.
            node = MathNode::text(flat(_read_group_raw()));
        } else {
            ++_pos;
            node = single(_parse_row(depth + 1));
            if (!at_end() && peek() == '}') ++_pos;
        }
        // Set on the item itself when the group holds only one, which is how the "=" of {=} is
        // kept from starting a piece of a split formula.
        node->braced = true;
        return node;
    }

    void _skip_arg_space() {
        while (!at_end() && is_white(peek())) ++_pos;
    }

    // Without braces an argument is one character or one command, so "\frac12" has the parts 1 and
    // 2. At the end of the input it is an empty text, so callers never store a null part.
    MathNodePtr _parse_arg(int depth) {
        _skip_arg_space();
        if (at_end()) return MathNode::text({});
        if (peek() == '{') return group(depth);
        if (peek() == '\\') return nested_command(depth);
        return MathNode::text(take_char());
    }

    // A command as the argument of another ("\sqrt\sqrt x") nests as deep as a group does.
    MathNodePtr nested_command(int depth) {
        if (depth + 1 < MathParser::MAX_DEPTH) {
            MathNodePtr node = _parse_command(depth + 1);
            if (!has_edge_blanks(*node)) return node;
            std::vector<MathNodePtr> parts;
            push_split(parts, std::move(node));
            return single(std::move(parts));
        }
        // At the bound only the command's name is kept as text; its arguments stay in the input
        // for the caller to read as ordinary items.
        ++_pos;
        return MathNode::text(command_name());
    }

    // Returns the inside of a group without its outer braces, or a single character when no brace
    // follows. From "{a{b}c}" it gives "a{b}c"; an unclosed group gives the rest of the input.
    QString _read_group_raw() {
        _skip_arg_space();
        if (at_end()) return {};
        if (peek() != '{') return take_char();
        ++_pos;
        QString out;
        int level = 1;
        while (!at_end()) {
            const QChar c = _s[_pos++];
            // An escaped character is copied along with its backslash, so "\}" does not close the
            // group.
            if (c == '\\' && !at_end()) {
                out += c;
                out += _s[_pos++];
                continue;
            }
            if (c == '{') ++level;
            else if (c == '}' && --level == 0) break;
            out += c;
        }
        return out;
    }

    QString command_name() {
        if (at_end()) return {};
        // A name is a run of ASCII letters or exactly one other character, as in "\,". Blanks
        // after the name are left in the input.
        if (!is_letter(peek())) return take_char();
        const int start = _pos;
        while (!at_end() && is_letter(peek())) ++_pos;
        return _s.mid(start, _pos - start);
    }

    MathNodePtr text_of_raw(int depth) {
        const QString raw = _read_group_raw();
        // The content goes to the text renderer instead of being parsed as a formula.
        return MathNode::text(depth + 1 >= MathParser::MAX_DEPTH ? flat(raw) : TeXEngine::render_text_fragment(raw));
    }

    MathNodePtr two_args(MathKind kind, int depth) {
        auto n = MathNode::make(kind);
        // The order of these two calls matters, because each moves the shared cursor: the
        // numerator comes first in the source.
        n->num = _parse_arg(depth);
        n->den = _parse_arg(depth);
        return n;
    }

    MathNodePtr accent(AccentKind kind, int depth) {
        auto n = MathNode::make(MathKind::Accent);
        n->accent = kind;
        n->body = _parse_arg(depth);
        return n;
    }

    // Expects the cursor on the backslash. The names handled here come before the symbol tables,
    // and a name found nowhere is shown as its own letters.
    MathNodePtr _parse_command(int depth) {
        ++_pos;  // the backslash
        const QString name = command_name();
        using namespace MathSymbols;
        if (name == "frac" || name == "dfrac" || name == "tfrac" || name == "cfrac") {
            auto n = two_args(MathKind::Frac, depth);
            n->disp = name == "dfrac" || name == "cfrac";
            return n;
        }
        if (name == "sqrt") return radical(depth);
        static const QSet<QString> text_like = {"text", "mathrm", "operatorname", "mathbf", "mathit", "textbf",
                                                "textit", "textrm", "textsf", "emph", "mathcal", "mathfrak",
                                                "mathsf", "mathtt", "boldsymbol"};
        if (text_like.contains(name)) return text_of_raw(depth);
        // Limits are not read here: in "\sum_{i}" the row parser attaches the script to the
        // enlarged sign as its base.
        if (name == "int" || name == "oint") return MathNode::text(QStringLiteral("∫"), 1.7);
        if (name == "iint") return MathNode::text(QStringLiteral("∬"), 1.7);
        if (name == "sum") return MathNode::text(QStringLiteral("∑"), 1.6);
        if (name == "prod") return MathNode::text(QStringLiteral("∏"), 1.6);
        if (name == "bigcup") return MathNode::text(QStringLiteral("⋃"), 1.6);
        if (name == "bigcap") return MathNode::text(QStringLiteral("⋂"), 1.6);
        static const QSet<QString> ignored = {"displaystyle", "textstyle", "scriptstyle", "limits", "nolimits",
                                              "mathstrut", "strut", "!", "boxed", "overset", "underset", "over"};
        // Only the command itself vanishes. What follows is parsed as ordinary items, so
        // "\boxed{x}" still shows x.
        if (ignored.contains(name)) return MathNode::text({});
        if (name == "\\") return MathNode::text(QStringLiteral(" "));
        if (const double scale = sizing_scale(name); scale > 0) return sized(scale, depth);
        if (name == "vec" || name == "overrightarrow") return accent(AccentKind::Vec, depth);
        if (name == "overline" || name == "bar") return accent(AccentKind::Bar, depth);
        if (name == "hat" || name == "widehat") return accent(AccentKind::Hat, depth);
        if (name == "tilde" || name == "widetilde") return accent(AccentKind::Tilde, depth);
        if (name == "dot") return accent(AccentKind::Dot, depth);
        if (name == "underline") return accent(AccentKind::Under, depth);
        if (name == "mathbb") {
            const QString raw = _read_group_raw();
            // A key missing from the table is returned unchanged.
            return MathNode::text(MATHBB().value(raw, raw));
        }
        if (name == "binom" || name == "dbinom" || name == "tbinom") return two_args(MathKind::Binom, depth);
        if (name == "pmod")
            return MathNode::row({MathNode::text(QStringLiteral(" (mod ")), _parse_arg(depth),
                                  MathNode::text(QStringLiteral(")"))});
        if (name == "bmod") return MathNode::text(QStringLiteral(" mod "));
        if (name == "not") {
            if (!at_end()) {
                const QChar c = peek();
                const char16_t* negated = c == '=' ? u"≠" : c == '<' ? u"≮" : c == '>' ? u"≯" : nullptr;
                if (negated) {
                    ++_pos;
                    return MathNode::text(QString::fromUtf16(negated));
                }
            }
            return _parse_arg(depth);
        }
        if (name == "begin") return environment(depth);
        if (name == "end") {
            // Reached by an \end that no environment consumed; its name is swallowed so that it
            // does not appear in the formula.
            if (!at_end() && peek() == '{') _read_group_raw();
            return MathNode::text({});
        }
        if (name == "lVert" || name == "rVert" || name == "Vert" || name == "|") return MathNode::text(QStringLiteral("‖"));
        if (name == "lvert" || name == "rvert" || name == "vert") return MathNode::text(QStringLiteral("|"));
        if (name == "substack") {
            const QString raw = _read_group_raw();
            auto n = MathNode::make(MathKind::Cases);
            n->s = QStringLiteral("none");
            for (const QString& r : _split_env_rows(raw)) n->items.push_back(_parse_env_row(r, depth));
            return n;
        }
        // This table is searched first, so its entry wins when both contain the name.
        if (auto it = EXTRA_SYMBOLS().constFind(name); it != EXTRA_SYMBOLS().constEnd()) return MathNode::text(*it);
        if (auto it = SYMBOLS().constFind(name); it != SYMBOLS().constEnd()) return MathNode::text(*it);
        return MathNode::text(name);
    }

    MathNodePtr radical(int depth) {
        auto n = MathNode::make(MathKind::Sqrt);
        _skip_arg_space();
        if (!at_end() && peek() == '[') {
            // In "\sqrt[3]{x}" the index is "3" and the cursor moves behind the bracket before the
            // radicand is read. Without a closing bracket the index takes the rest of the input
            // and the radicand is empty text.
            const int close = _s.indexOf(']', _pos + 1);
            const int end = close < 0 ? _s.size() : close;
            n->index = _parse_string(_s.mid(_pos + 1, end - _pos - 1), depth + 1);
            _pos = close < 0 ? _s.size() : close + 1;
        }
        n->rad = _parse_arg(depth);
        return n;
    }

    // The very next character, with no white space skipped, is the delimiter.
    MathNodePtr sized(double scale, int depth) {
        if (at_end()) return MathNode::text({});
        // A dot stands for an invisible delimiter, as in "\right.".
        if (peek() == '.') {
            ++_pos;
            return MathNode::text({});
        }
        if (peek() == '\\') return nested_command(depth);
        return MathNode::text(take_char(), scale);
    }

    MathNodePtr environment(int depth) {
        const QString env = _read_group_raw();
        // The column specification has to be consumed before the body is read, or it would become
        // part of the first cell.
        if (env == "array") {
            _skip_arg_space();
            if (!at_end() && peek() == '{') _read_group_raw();
        }
        const QString body = _read_env_body();
        const QStringList rows = _split_env_rows(body);
        static const QSet<QString> grids = {"array", "matrix", "pmatrix", "bmatrix", "vmatrix"};
        if (grids.contains(env)) {
            auto n = MathNode::make(MathKind::Grid);
            n->s = env;
            for (QString r : rows) {
                // Rules are removed before the row is cut into cells, so they never reach the
                // command parser. This is why the loop works on a copy of each row.
                r.remove(QStringLiteral("\\hline"));
                std::vector<MathNodePtr> cells;
                for (const QString& cell : _split_env_cells(r)) cells.push_back(_parse_string(trimmed(cell), depth + 1));
                // Rows are not padded, so they can differ in length.
                n->cells.push_back(std::move(cells));
            }
            return n;
        }
        static const QSet<QString> unbraced = {"aligned", "align", "gathered", "gather", "split"};
        auto n = MathNode::make(MathKind::Cases);
        // Every other environment name, known or not, gets the brace.
        n->s = unbraced.contains(env) ? QStringLiteral("none") : QStringLiteral("brace");
        for (const QString& r : rows) n->items.push_back(_parse_env_row(r, depth));
        return n;
    }

    // Up to the first "\end" at brace depth 0; environments do not nest.
    QString _read_env_body() {
        const int start = _pos;
        int level = 0;
        while (!at_end()) {
            const QChar c = peek();
            if (c == '{') ++level;
            else if (c == '}') --level;
            else if (c == '\\' && level == 0 && QStringView(_s).mid(_pos + 1, 3) == QLatin1String("end")) {
                const QString body = _s.mid(start, _pos - start);
                // Skips the backslash and the three letters of "end"; the environment's name is
                // read next.
                _pos += 4;
                if (!at_end() && peek() == '{') _read_group_raw();
                return body;
            }
            ++_pos;
        }
        return _s.mid(start);
    }

    // Cuts at each double backslash outside braces and skips an optional spacing argument after
    // it: "a\\[2pt]b" gives "a" and "b".
    static QStringList _split_env_rows(const QString& body) {
        QStringList rows;
        QString current;
        int level = 0;
        for (int i = 0; i < body.size(); ++i) {
            const QChar c = body[i];
            if (c == '\\' && i + 1 < body.size()) {
                if (body[i + 1] == '\\' && level == 0) {
                    rows.push_back(current);
                    current.clear();
                    i += 2;
                    while (i < body.size() && (body[i] == ' ' || body[i] == '\t')) ++i;
                    if (i < body.size() && body[i] == '[') {
                        const int close = body.indexOf(']', i);
                        i = close < 0 ? body.size() : close + 1;
                    }
                    // The loop's own increment follows, so the index steps back to avoid losing
                    // the first character of the next row.
                    --i;
                    continue;
                }
                // Other escapes are copied as pairs, so an escaped brace does not change the
                // level.
                current += c;
                current += body[++i];
                continue;
            }
            if (c == '{') ++level;
            else if (c == '}') --level;
            current += c;
        }
        // A blank remainder after a final double backslash adds no row, yet an empty body still
        // gives one, so the result is never empty.
        if (rows.isEmpty() || !trimmed(current).isEmpty()) rows.push_back(current);
        return rows;
    }

    static QStringList _split_env_cells(const QString& row) {
        QStringList cells;
        QString current;
        int level = 0;
        for (QChar c : row) {
            // An ampersand inside braces belongs to nested content and does not split this row.
            // The result has at least one cell, and "a&" gives "a" and an empty one.
            if (c == '&' && level == 0) {
                cells.push_back(current);
                current.clear();
                continue;
            }
            if (c == '{') ++level;
            else if (c == '}') --level;
            current += c;
        }
        cells.push_back(current);
        return cells;
    }

    MathNodePtr _parse_env_row(const QString& row, int depth) {
        const QStringList cells = _split_env_cells(row);
        if (cells.size() == 1) return _parse_string(trimmed(cells[0]), depth + 1);
        std::vector<MathNodePtr> items;
        for (int i = 0; i < cells.size(); ++i) {
            // Columns are not aligned across rows here: the cells are joined by a text of four
            // blanks.
            if (i) items.push_back(MathNode::text(QStringLiteral("    ")));
            items.push_back(_parse_string(trimmed(cells[i]), depth + 1));
        }
        return MathNode::row(std::move(items));
    }

    const QString& _s;
    int _pos = 0;
    int _depth;
};

}  // namespace

MathNodePtr _parse_string(const QString& s, int depth) {
    // The check comes before a parser is created, so nested strings stop recursing at the same
    // bound as brace groups.
    if (depth >= MAX_DEPTH) return MathNode::text(flat(s));
    return Parser(s, depth).parse_all();
}

}  // namespace MathParser
