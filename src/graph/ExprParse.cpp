// Tokens, the recursive-descent grammar and the class-wide cache of parsed formulas.
#include "graph/ExprParser.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

// An index here is also the Func value: function_named casts it one way and the printers look
// names up the other way, so a name and its enumerator must move together.
const std::array<const char*, ExprNode::FUNC_COUNT> ExprParser::FUNCS = {
    "sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh", "tanh",
    "exp", "ln", "log", "sqrt", "abs", "floor", "ceil", "sign"};

namespace {

const QString EMPTY = QStringLiteral("تعبير فارغ");
const QString BAD_NUMBER = QStringLiteral("رقم غير صالح: ");
const QString UNKNOWN = QStringLiteral("رمز غير معروف: ");
const QString NEEDS_BRACKET = QStringLiteral("ينتظر ( بعد الدالة ");
const QString MISSING_CLOSE = QStringLiteral("قوس إغلاق مفقود )");
const QString INCOMPLETE = QStringLiteral("تعبير غير مكتمل");
const QString UNEXPECTED = QStringLiteral("رمز غير متوقّع: ");
const QString TOO_LONG = QStringLiteral("تعبير طويل جدًا");

// One table for all parser instances, built on first use.
QHash<QString, Expr>& parse_cache() {
    static QHash<QString, Expr> cache;
    return cache;
}

// Lower-case ASCII only: a capital that reaches the tokenizer is an unknown symbol. The letter e
// is not part of a number either, so 2e3 reads as 2·e·3.
bool is_letter(QChar c) { return c >= u'a' && c <= u'z'; }
bool is_digit_or_point(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }
bool is_operator(QChar c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^' || c == u'(' || c == u')';
}

// A run of digits with at most one point: .5 is 0.5 and 5. is 5; a run too long for a double
// is infinite, one too small for it is 0.
double number_of(const std::string& run) {
    // On an out-of-range result from_chars leaves value untouched, so too large and too small must
    // be told apart by hand. A non-zero digit before the point means too large: 1 followed by 400
    // zeros gives HUGE_VAL, while 0. followed by 400 zeros and a 1 gives 0.
    double value = 0.0;
    const auto [end, status] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (status == std::errc::result_out_of_range) {
        const auto point = run.find('.');
        const bool whole_part = run.substr(0, point).find_first_not_of('0') != std::string::npos;
        return whole_part ? HUGE_VAL : 0.0;
    }
    return value;
}

// Keeps the count of grammar rules open at once, so a text cannot nest deeper than the stack.
struct Nesting {
    // Holds a reference to the parser's counter, so the destructor undoes the increment on
    // whichever return path the rule leaves by.
    explicit Nesting(int& count) : count(++count) {}
    ~Nesting() { --count; }
    int& count;
};

}  // namespace

// The whole name must match, so sinx is not sin followed by x. On false, function is left unset
// and must not be read.
bool ExprParser::function_named(QStringView name, ExprNode::Func& function) {
    for (int i = 0; i < ExprNode::FUNC_COUNT; ++i) {
        if (name == QLatin1String(FUNCS[size_t(i)])) {
            function = ExprNode::Func(i);
            return true;
        }
    }
    return false;
}

int ExprParser::_parse_cache_size() { return int(parse_cache().size()); }
void ExprParser::_clear_parse_cache() { parse_cache().clear(); }

// Returns false in every case, so a caller can fail and return in one expression. Outer rules may
// report again while unwinding without hiding the innermost cause.
bool ExprParser::_fail(const QString& message) {
    if (_error.isEmpty()) _error = message;  // the first error found wins
    return false;
}

// Catches height that the nesting count cannot see: a chain such as x+x+x is read in a loop, yet
// each term adds a level on the left. 200 terms give depth 200 and pass; the 201st fails.
bool ExprParser::_within_depth(const Expr& node) {
    return node->depth <= std::uint32_t(MAX_DEPTH) || _fail(TOO_LONG);
}

bool ExprParser::_peek_op(char op) const {
    const Token& token = _peek();
    return token.t == Token::Kind::Op && token.op == op;
}

QString ExprParser::_text_of(const Token& token) const { return _text.mid(token.start, token.length); }

// On success the list ends with an Eof token. The grammar steps only over tokens it has
// recognised, never over Eof, so _peek stays inside the vector.
bool ExprParser::_tokenize(const QString& text) {
    _toks.clear();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t') {
            ++i;
            continue;
        }
        Token token;
        token.start = int(i);
        if (is_digit_or_point(c)) {
            // Points are gathered freely and counted afterwards, so 1.2.3 is reported whole as one
            // bad number instead of being split into 1.2 and .3, which would read as a product.
            std::string run;
            while (i < size && is_digit_or_point(text[i])) run += char(text[i++].unicode());
            // A lone point is no number either.
            if (std::count(run.begin(), run.end(), '.') > 1 || run == ".")
                return _fail(BAD_NUMBER + QString::fromLatin1(run.data(), qsizetype(run.size())));
            token.t = Token::Kind::Num;
            token.v = number_of(run);
        } else if (is_letter(c)) {
            while (i < size && is_letter(text[i])) ++i;
            // The run of letters is kept as one name and judged later by _primary, so xx is an
            // unknown name, not x·x, while 2x splits into a number and a name.
            token.t = Token::Kind::Id;
        } else if (is_operator(c)) {
            ++i;
            token.t = Token::Kind::Op;
            token.op = char(c.unicode());
        } else {
            // A whole character, even one outside the basic plane.
            const qsizetype width = (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) ? 2 : 1;
            return _fail(UNKNOWN + text.mid(i, width));
        }
        token.length = int(i - token.start);
        _toks.push_back(token);
    }
    // Eof has length 0 and starts just past the text.
    Token end;
    end.start = int(size);
    _toks.push_back(end);
    return true;
}

// sum: term (("+" | "-") term)*, left-associative.
Expr ExprParser::_expr() {
    Expr left = _term();
    while (left && (_peek_op('+') || _peek_op('-'))) {
        // The operator must be read before _pos moves on, since _peek looks at the current token.
        const auto op = _peek().op == '+' ? ExprNode::Op::Add : ExprNode::Op::Sub;
        ++_pos;
        Expr right = _term();
        // The rule that returned null has already set the error, so null is simply passed up.
        if (!right) return nullptr;
        left = ExprNode::bin(op, std::move(left), std::move(right));
        if (!_within_depth(left)) return nullptr;
    }
    return left;
}

// product: factor (("*" | "/") factor | factor)*; the implicit product stands with * and /, so
// 1/2x is (1/2)·x, and a "-" never starts one.
Expr ExprParser::_term() {
    // The loop folds to the left: 8/4/2 becomes (8/4)/2 = 1. A factor takes its own power first,
    // so 2x^2 is 2·(x^2). A token that cannot start a factor, such as - or ), ends the product and
    // is left for the caller.
    Expr left = _factor();
    while (left) {
        auto op = ExprNode::Op::Mul;
        // A reference into _toks, which does not change while the grammar runs; it still names the
        // operator after _pos advances.
        const Token& next = _peek();
        if (_peek_op('*') || _peek_op('/')) {
            op = next.op == '*' ? ExprNode::Op::Mul : ExprNode::Op::Div;
            ++_pos;
        } else if (!(next.t == Token::Kind::Num || next.t == Token::Kind::Id || _peek_op('('))) {
            break;
        }
        Expr right = _factor();
        if (!right) return nullptr;
        left = ExprNode::bin(op, std::move(left), std::move(right));
        if (!_within_depth(left)) return nullptr;
    }
    return left;
}

// factor: "-" factor | "+" factor | primary ("^" factor)?; the power binds tighter than a
// leading sign and to the right: -x^2 is -(x²), x^2^3 is x^(2^3), 2^-x is 2^(-x).
Expr ExprParser::_factor() {
    // Every recursive path of the grammar passes through here, whether by signs, powers, brackets
    // or function arguments, so this one count bounds them all. 199 brackets around x open 200
    // factors and pass; 200 brackets open 201 and fail.
    const Nesting nesting(_nesting);
    if (_nesting > MAX_DEPTH) {
        _fail(TOO_LONG);
        return nullptr;
    }
    if (_peek_op('-')) {
        ++_pos;
        Expr operand = _factor();
        if (!operand) return nullptr;
        Expr node = ExprNode::neg(std::move(operand));
        return _within_depth(node) ? node : nullptr;
    }
    if (_peek_op('+')) {
        ++_pos;
        // A plus sign leaves no node, but the recursion still uses up a nesting level.
        return _factor();
    }
    Expr base = _primary();
    if (!base || !_peek_op('^')) return base;
    ++_pos;
    Expr exponent = _factor();
    if (!exponent) return nullptr;
    Expr node = ExprNode::bin(ExprNode::Op::Pow, std::move(base), std::move(exponent));
    return _within_depth(node) ? node : nullptr;
}

Expr ExprParser::_primary() {
    const Token& token = _peek();
    if (token.t == Token::Kind::Num) {
        ++_pos;
        return ExprNode::num(token.v);
    }
    if (_peek_op('(')) {
        ++_pos;
        // Brackets leave no node of their own; the grouping survives only in the tree's shape.
        Expr inside = _expr();
        if (!inside) return nullptr;
        if (!_peek_op(')')) {
            _fail(MISSING_CLOSE);
            return nullptr;
        }
        ++_pos;
        return inside;
    }
    if (token.t != Token::Kind::Id) {
        _fail(INCOMPLETE);
        return nullptr;
    }
    const QString name = _text_of(token);
    ++_pos;
    ExprNode::Func function;
    if (function_named(name, function)) {
        // The bracket is required: sin x fails here rather than being read as sin(x).
        if (!_peek_op('(')) {
            _fail(NEEDS_BRACKET + name);
            return nullptr;
        }
        ++_pos;
        Expr argument = _expr();
        if (!argument) return nullptr;
        if (!_peek_op(')')) {
            _fail(MISSING_CLOSE);
            return nullptr;
        }
        ++_pos;
        // The argument may already be at the depth limit, so the call built over it is checked
        // again.
        Expr node = ExprNode::call(function, std::move(argument));
        return _within_depth(node) ? node : nullptr;
    }
    if (name == QLatin1String("x")) return ExprNode::var();
    // Constants become plain numbers at once, so later steps cannot tell pi from a typed value,
    // and it prints as a rounded decimal.
    if (name == QLatin1String("pi")) return ExprNode::num(std::numbers::pi);
    if (name == QLatin1String("e")) return ExprNode::num(std::numbers::e);
    _fail(UNKNOWN + name);
    return nullptr;
}

Expr ExprParser::parse(const QString& expr) { return _parse_cleaned(autofix(expr).trimmed()); }

Expr ExprParser::_parse_cleaned(const QString& cleaned) {
    // Clears whatever the last parse left, since an instance may be reused after a failure. It
    // comes before the early returns, so a cache hit also ends with an empty error.
    _error.clear();
    _pos = 0;
    _nesting = 0;
    _toks.clear();
    _text = cleaned;
    if (_text.size() > MAX_TEXT) {
        _fail(TOO_LONG);
        return nullptr;
    }
    QHash<QString, Expr>& cache = parse_cache();
    if (const auto hit = cache.constFind(_text); hit != cache.constEnd())
        return ExprNode::copy_of(**hit);  // a fresh root, so the cached tree is never handed out
    if (!_tokenize(_text)) return nullptr;
    // Only Eof was produced: the text was empty or held nothing but spaces and tabs.
    if (_toks.size() == 1) {
        _fail(EMPTY);
        return nullptr;
    }
    Expr tree = _expr();
    if (!tree) return nullptr;
    // A complete formula was read but text remains: x) stops at the bracket, which is then
    // reported.
    if (_peek().t != Token::Kind::Eof) {
        _fail(UNEXPECTED + _text_of(_peek()));
        return nullptr;
    }
    // Only trees that used up the whole text get this far, so a failed formula is read afresh each
    // time. Emptying before the insert keeps the table at CACHE_MAX entries or fewer.
    if (cache.size() >= CACHE_MAX) cache.clear();
    cache.insert(_text, tree);
    return tree;
}

Expr ExprParser::_clone(const Expr& node) {
    if (!node) return nullptr;
    // The copy first shares the original's children; the two recursive calls then replace them.
    // Depth and the other fields come along unchanged, as the shape is the same.
    auto copy = std::make_shared<ExprNode>(*node);
    copy->a = _clone(node->a);
    copy->b = _clone(node->b);
    return copy;
}
