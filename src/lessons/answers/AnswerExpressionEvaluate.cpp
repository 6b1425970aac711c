#include "lessons/answers/AnswerExpression.h"

#include <array>
#include <cmath>

std::optional<double> AnswerExpression::evaluate(double x) const {
    if (_nodes.empty() || _nodes.size() > size_t(MAX_LENGTH) + 1) return std::nullopt;
    // Operands come before their operations, so one pass in order computes every node.
    std::array<double, MAX_LENGTH + 1> v;
    v[0] = 0.0;  // what a leaf's unused operand index reads
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const Node& n = _nodes[i];
        const double a = v[n.left], b = v[n.right];
        double r = 0.0;
        switch (n.kind) {
        case Kind::Number: r = n.value; break;
        case Kind::X: r = x; break;
        case Kind::Negate: r = -a; break;
        case Kind::Add: r = a + b; break;
        case Kind::Subtract: r = a - b; break;
        case Kind::Multiply: r = a * b; break;
        case Kind::Divide: r = a / b; break;              // real division; by 0 it is not finite
        case Kind::Power: r = std::pow(a, b); break;      // a negative base needs a whole exponent
        case Kind::Sqrt: r = std::sqrt(a); break;         // of a negative: not a number
        case Kind::Abs: r = std::fabs(a); break;
        case Kind::Exp: r = std::exp(a); break;
        case Kind::Ln: r = a > 0.0 ? std::log(a) : NAN; break;  // defined for a > 0 only
        case Kind::Sin: r = std::sin(a); break;
        case Kind::Cos: r = std::cos(a); break;
        case Kind::Tan: r = std::tan(a); break;
        }
        // A step that leaves the finite numbers has no value, even if later steps would hide it
        // (1/(1/0) is not 0).
        if (!std::isfinite(r)) return std::nullopt;
        v[i] = r;
    }
    return v[_nodes.size() - 1];
}
