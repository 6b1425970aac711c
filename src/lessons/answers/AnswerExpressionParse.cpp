/*
 * Turns a numeric expression into the flat node list that evaluate() walks. parse() makes a
 * short-lived reader whose grammar functions call one another from the loosest operator down to
 * the tightest, moving one shared cursor and appending nodes. An operation is appended after its
 * operands, so the newest node is the root of whatever was read last, and the grammar functions
 * rely on this to find their operands. A function that returns false ends the whole read, and the
 * half-built list is dropped with the reader.
 */
#include "lessons/answers/AnswerExpression.h"

#include <charconv>

// Recursive descent over the ASCII text, one function per precedence level:
//   sum     := product (("+" | "-") product)*
//   product := signed (("*" | "/") signed)*
//   signed  := ("+" | "-") signed | power
//   power   := primary ("**" signed)?
//   primary := number | "x" | "pi" | function "(" sum ")" | "(" sum ")"
class AnswerReader {
public:
    AnswerReader(QStringView text, bool allow_x) : _text(text), _allow_x(allow_x) {}

    bool read(std::vector<AnswerExpression::Node>& out) {
        // The cap bounds the recursion, number()'s buffer and the node count. A node uses up at
        // least one character, so 256 characters give at most 256 nodes, which fits evaluate()'s
        // array and the 16-bit operand indices.
        if (_text.size() > AnswerExpression::MAX_LENGTH) return false;
        for (QChar c : _text)
            if (c.unicode() >= 0x80) return false;  // Arabic-Indic digits, the Unicode minus …
        _nodes.reserve(size_t(_text.size()) + 1);
        if (!sum()) return false;
        skip_space();
        if (_at != _text.size()) return false;
        // Written on success only, so a failed read leaves the caller's list empty and ok() false.
        out = std::move(_nodes);
        return true;
    }

private:
    using Kind = AnswerExpression::Kind;

    // Gives '\0' past the end, which matches no operator, digit or letter, so callers look ahead
    // without checking bounds.
    char peek(qsizetype ahead = 0) const {
        const qsizetype i = _at + ahead;
        return i < _text.size() ? char(_text[i].unicode()) : '\0';
    }
    void skip_space() {
        for (char c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; c = peek()) ++_at;
    }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

    bool add(Kind kind, int left = 0, int right = 0, double value = 0.0) {
        _nodes.push_back({kind, std::uint16_t(left), std::uint16_t(right), value});
        return true;
    }
    int last() const { return int(_nodes.size()) - 1; }

    bool sum() {
        if (!product()) return false;
        for (;;) {
            skip_space();
            const char op = peek();
            if (op != '+' && op != '-') return true;
            // Taken before the right operand is read, because that moves last(). 1-2-3 gives the
            // nodes 1, 2, Subtract(0, 1), 3, Subtract(2, 3), which groups from the left and is -4.
            const int left = last();
            ++_at;
            if (!product()) return false;
            add(op == '+' ? Kind::Add : Kind::Subtract, left, last());
        }
    }

    bool product() {
        if (!signed_term()) return false;
        for (;;) {
            skip_space();
            const char op = peek();
            if ((op != '*' || peek(1) == '*') && op != '/') return true;
            const int left = last();
            ++_at;
            if (!signed_term()) return false;
            add(op == '*' ? Kind::Multiply : Kind::Divide, left, last());
        }
    }

    // Signs are counted rather than recursed, so a long run of them costs no stack.
    bool signed_term() {
        // An even run of signs leaves no node: --3 is just 3, while ---3 gets a single Negate.
        bool negative = false;
        for (;;) {
            skip_space();
            if (peek() == '-') negative = !negative;
            else if (peek() != '+') break;
            ++_at;
        }
        if (!power()) return false;
        return !negative || add(Kind::Negate, last());
    }

    bool power() {
        if (!primary()) return false;
        skip_space();
        if (peek() != '*' || peek(1) != '*') return true;
        // The exponent's nodes follow, so the base index is kept first. A chain of powers recurses
        // through signed_term() without touching _depth; the text length bounds it.
        const int base = last();
        _at += 2;
        // a ** b ** c is a ** (b ** c), and 2 ** -1 takes the sign into the exponent.
        if (!signed_term()) return false;
        return add(Kind::Power, base, last());
    }

    bool primary() {
        skip_space();
        const char c = peek();
        if (c == '(') return group();
        if (is_digit(c) || c == '.') return number();
        if (is_letter(c)) return name();
        return false;
    }

    // Plain parentheses and function calls both come through here, so they share one depth count.
    // A failure leaves _depth raised, which has no effect because the whole read is over.
    bool group() {
        if (++_depth > AnswerExpression::MAX_DEPTH) return false;
        ++_at;
        if (!sum()) return false;
        skip_space();
        if (peek() != ')') return false;
        ++_at;
        --_depth;
        return true;
    }

    // digits ["." digits] | "." digits, then an optional exponent; it may not run into a letter,
    // a digit or another point ("1.2.3", "2x" and "3e" do not read).
    bool number() {
        const qsizetype start = _at;
        auto digits = [this] {
            const qsizetype from = _at;
            while (is_digit(peek())) ++_at;
            return _at > from;
        };
        bool whole = digits();
        if (peek() == '.') {
            ++_at;
            // digits() has to run first: with the operands swapped, 1.5 would short-circuit, leave
            // the 5 unread and fail the check below.
            whole = digits() || whole;
        }
        if (!whole) return false;
        if ((peek() == 'e' || peek() == 'E') &&
            (is_digit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && is_digit(peek(2))))) {
            _at += is_digit(peek(1)) ? 1 : 2;
            while (is_digit(peek())) ++_at;
        }
        if (is_letter(peek()) || is_digit(peek()) || peek() == '.') return false;
        char buffer[AnswerExpression::MAX_LENGTH + 1];
        const qsizetype length = _at - start;
        for (qsizetype i = 0; i < length; ++i) buffer[i] = char(_text[start + i].unicode());
        double value = 0.0;
        const auto [end, error] = std::from_chars(buffer, buffer + length, value);
        if (error != std::errc() || end != buffer + length) return false;  // "1e999" is out of range
        return add(Kind::Number, 0, 0, value);
    }

    bool name() {
        const qsizetype start = _at;
        while (is_letter(peek()) || is_digit(peek())) ++_at;
        // The whole run of letters and digits is one word, so x2 or sinx matches nothing below.
        // Matching is case-sensitive: Sin does not read.
        const QStringView word = _text.sliced(start, _at - start);
        if (word == u"x") return _allow_x && add(Kind::X);
        if (word == u"pi") return add(Kind::Number, 0, 0, 3.14159265358979323846);
        static const struct {
            const char16_t* word;
            Kind kind;
        } functions[] = {{u"sqrt", Kind::Sqrt}, {u"abs", Kind::Abs}, {u"exp", Kind::Exp}, {u"ln", Kind::Ln},
                         {u"sin", Kind::Sin},   {u"cos", Kind::Cos}, {u"tan", Kind::Tan}};
        for (const auto& f : functions) {
            if (word != f.word) continue;
            skip_space();
            if (peek() != '(' || !group()) return false;
            return add(f.kind, last());
        }
        return false;
    }

    QStringView _text;
    bool _allow_x;
    qsizetype _at = 0;
    int _depth = 0;
    std::vector<AnswerExpression::Node> _nodes;
};

AnswerExpression AnswerExpression::parse(QStringView text, bool allow_x) {
    AnswerExpression e;
    AnswerReader(text, allow_x).read(e._nodes);
    return e;
}

AnswerExpression AnswerExpression::constant(double value) {
    AnswerExpression e;
    e._nodes.push_back({Kind::Number, 0, 0, value});
    return e;
}
