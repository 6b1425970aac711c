#pragma once
#include "graph/ExprNode.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The graph calculator's formula engine: our own clean-up and recursive-descent reader for a
// formula in x as a pupil types or pastes it, and the class-level operations on its trees
// (evaluation, derivative, simplification). Parsing works on an instance, which holds the tokens,
// the read position and the error; everything else works on trees alone. Failures are an Arabic
// message and a null tree, never an exception.
class ExprParser {
public:
    // The function names a formula may call, in the order of ExprNode::Func.
    static const std::array<const char*, ExprNode::FUNC_COUNT> FUNCS;
    // Successful parses kept, keyed by cleaned text; a full table is emptied whole.
    static constexpr int CACHE_MAX = 64;
    // No school formula comes near these; past them a text or a tree could nest deeper than the
    // stack allows, so it fails with TOO_LONG instead.
    static constexpr int MAX_TEXT = 1000;
    static constexpr int MAX_DEPTH = 200;

    ExprParser() = default;

    // Cleans, looks up the cache, tokenizes and parses. On success the tree and an empty error;
    // on failure null and the message.
    Expr parse(const QString& expr);
    const QString& error() const { return _error; }
    // parse without the clean-up: the text is read as it stands (and cached under it).
    Expr _parse_cleaned(const QString& cleaned);

    // The clean-up alone: digits, signs, superscripts, roots, bars, a leading "y =", trailing
    // operators and unbalanced brackets, rewritten into the reader's small ASCII grammar.
    static QString autofix(const QString& raw);

    // The value at x: NaN or an infinity where the formula is undefined, NaN for a null tree.
    // Allocates nothing and never throws: it is the plotting path.
    static double eval(const Expr& node, double x) noexcept;
    static double eval(const ExprNode& node, double x) noexcept;
    // The derivative in x, unsimplified; the number 0 for a null tree.
    static Expr differentiate(const Expr& node);
    // One bottom-up pass of folding and identities; the number 0 for a null tree.
    static Expr simplify(const Expr& node);
    // Printers, each of the whole tree; a null tree or a node of no known kind prints "0".
    // Plain text that reads back to the same values (constants to 4 decimals).
    static QString expr_to_string(const Expr& node);
    // Unicode for rich-text labels: true minus signs, superscripts, 3x² and 2sin(x).
    static QString expr_to_display(const Expr& node);
    // TeX for the math label, with the decimal comma "{,}".
    static QString expr_to_latex(const Expr& node);
    // Arabic lines, mixed with TeX, naming the rule that builds each part of the derivative.
    static QStringList derivative_steps(const Expr& node);
    // An antiderivative by the school roads, unsimplified, or null; one is returned only when its
    // derivative agrees with the integrand at fixed sample points.
    static Expr integrate(const Expr& node);

    // The printers' precedence levels: 1 sums, 2 products, 3 negation, 4 powers, 5 the rest.
    static int _node_prec(const Expr& node);
    static QString _num_str(double v);
    static QString _num_disp(double v);
    static QString _num_tex(double v);
    static QString _sup_int(double n);

    // A deep copy, no node shared with the original.
    static Expr _clone(const Expr& node);

    // The cache's entries, and emptying it, for tests and benchmarks.
    static int _parse_cache_size();
    static void _clear_parse_cache();

private:
    struct Token {
        enum class Kind : std::uint8_t { Num, Id, Op, Eof };
        Kind t = Kind::Eof;
        char op = 0;      // an Op's character
        double v = 0.0;   // a Num's value
        int start = 0;    // where its text starts in the cleaned formula
        int length = 0;
    };

    // The function of a name of FUNCS, or false.
    static bool function_named(QStringView name, ExprNode::Func& function);
    bool _tokenize(const QString& text);
    Expr _expr();
    Expr _term();
    Expr _factor();
    Expr _primary();
    const Token& _peek() const { return _toks[size_t(_pos)]; }
    bool _peek_op(char op) const;
    QString _text_of(const Token& token) const;
    bool _fail(const QString& message);
    // Whether a node built here stays within MAX_DEPTH; sets the error if not.
    bool _within_depth(const Expr& node);

    QString _error;
    QString _text;          // the cleaned formula the tokens point into
    std::vector<Token> _toks;
    int _pos = 0;
    int _nesting = 0;       // grammar rules open at once
};
