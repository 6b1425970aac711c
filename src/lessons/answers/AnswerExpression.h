#pragma once
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// A pupil's or a card's numeric expression, read once and evaluated at as many values of x as
// asked. Our own reader over doubles, never a script engine: + - * / and ** (right-associative and
// tighter than a sign, so -x**2 is -(x**2)), parentheses, signs, real literals, x, pi and the
// functions sqrt, abs, exp, ln, sin, cos and tan. There is no implicit product: x(x+1) and x2 do
// not read. Texts longer than MAX_LENGTH or nested deeper than MAX_DEPTH do not read either, so
// whatever is typed costs bounded time.
class AnswerExpression {
public:
    static constexpr int MAX_LENGTH = 256;
    static constexpr int MAX_DEPTH = 32;

    // The node kinds, once; Evaluate.cpp gives each its rule.
    enum class Kind : std::uint8_t { Number, X, Negate, Add, Subtract, Multiply, Divide, Power,
                                     Sqrt, Abs, Exp, Ln, Sin, Cos, Tan };
    struct Node {
        Kind kind;
        std::uint16_t left = 0, right = 0;  // operand indices, always below the node's own
        double value = 0.0;                 // a Number's value
    };

    // Reads a normalised text. With allow_x false, an x makes the text unreadable.
    static AnswerExpression parse(QStringView text, bool allow_x);
    static AnswerExpression constant(double value);

    bool ok() const { return !_nodes.empty(); }
    // The value at x, or nothing when the text did not read or a step is not a finite number
    // (a root of a negative, a division by zero, an overflow).
    std::optional<double> evaluate(double x = 0.0) const;

    const std::vector<Node>& nodes() const { return _nodes; }

private:
    friend class AnswerReader;
    std::vector<Node> _nodes;  // operands before the operations that use them; the root last
};
