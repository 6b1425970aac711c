#pragma once
#include "graph/ExprNode.h"

#include <map>
#include <optional>

// Limits of a formula tree at ±∞ and at a point from one side, as a pupil's tables give them.
// Polynomials and quotients of polynomials are read from their coefficients; other trees follow
// the operations on limits of determinate forms (sums, products, quotients, powers, compositions);
// only an indeterminate form is settled from samples, read as a sequence at 10², …, 10⁸ (or
// h = 10⁻², …, 10⁻⁸), so slow growth, overflow, oscillation and slow convergence are told apart.
class GraphLimits {
public:
    // Degree to coefficient; a missing degree is 0.
    using Coeffs = std::map<int, double>;

    struct Limit {
        enum class Kind : unsigned char { Finite, PosInf, NegInf, None };
        Kind kind = Kind::None;  // None: undefined near the target, or no limit
        double v = 0.0;
        bool finite() const { return kind == Kind::Finite; }
        bool infinite() const { return kind == Kind::PosInf || kind == Kind::NegInf; }
    };

    static Limit at_infinity(const Expr& f, int sgn);
    static Limit at_point(const Expr& f, double x0, int side);

    // The polynomial routines the limit writers show.
    static std::optional<Coeffs> poly_coeffs(const Expr& node);
    static Coeffs poly_mul(const Coeffs& a, const Coeffs& b);
    static int poly_lead_deg(const Coeffs& c);
    // The quotient by (x - r), or nothing when r is not a root (remainder above 1e-5·max(1, |c0|)).
    static std::optional<Coeffs> synthetic_div(const Coeffs& c, double r);
    static double poly_eval(const Coeffs& c, double x);
};
