// Limits by the school's operations on limits; samples settle only the indeterminate forms.
#include "graph/GraphLimits.h"

#include "graph/ExprParser.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using Limit = GraphLimits::Limit;
using Coeffs = GraphLimits::Coeffs;
using F = ExprNode::Func;
using Op = ExprNode::Op;

// Finds limits by walking the formula tree from its leaves up. A Target says where x goes; walk
// gives a node its Res, the kind of limit it has, and the coefficients too when the subtree is a
// polynomial. Coefficients decide where they exist, otherwise the rules in add, multiply, divide,
// power and call do. A node left Unknown is sampled by sequence before its parent reads it, so the
// parent can go on with a settled value. finish turns the root's Res into the public Limit.
constexpr double PI = 3.14159265358979323846;
// A limit this close to 0 (or to the edge of a function's domain) is taken to be there.
constexpr double NEAR = 1e-9;
// Past this degree a product of powers is no school polynomial, and degrees stay far from overflow.
constexpr int MAX_DEGREE = 64;
// Both tables run from the farthest point to the closest; sequence and side_of depend on that
// order because they pick samples by index.
constexpr std::array<double, 7> DECADES{1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr std::array<double, 7> STEPS{1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

// Where x goes: sgn·∞, or x0 from one side.
struct Target {
    // sgn matters only when inf is true, x0 and side only when it is false.
    bool inf = true;
    int sgn = 1;
    double x0 = 0.0;
    int side = 1;

    // The sample points, farthest first; near a point only those that differ from x0 and each other.
    int points(std::array<double, 7>& out) const {
        int n = 0;
        double prev = x0;
        for (int k = 0; k < 7; ++k) {
            const double x = inf ? sgn * DECADES[size_t(k)] : x0 + side * STEPS[size_t(k)];
            // For a large x0 the small steps are lost to rounding. Near 1e12 neighbouring doubles
            // lie about 1.2e-4 apart, so 1e-2, 1e-3 and 1e-4 still move x, 1e-5 gives x0 again,
            // and the loop stops with 3 points.
            if (!inf && (x == x0 || x == prev)) break;
            out[size_t(n++)] = x;
            prev = x;
        }
        return n;
    }
};

// What a subtree tends to. Bounded: no known limit but bounded (sin x at ∞), which a product with
// 0 or a sum with ∞ still settles. Unknown: an indeterminate form, or samples that showed no limit.
enum class K : unsigned char { Finite, PosInf, NegInf, Undef, Bounded, Unknown };
// v carries meaning only for Finite; the other kinds leave it at 0. A default Res is Unknown,
// which walk takes as a request to sample.
struct Res {
    K k = K::Unknown;
    double v = 0.0;
};

// An overflow or NaN in a rule's arithmetic becomes Unknown instead of a false finite limit, so
// walk falls back on samples.
Res fin(double v) { return std::isfinite(v) ? Res{K::Finite, v} : Res{K::Unknown, 0.0}; }
Res inf_of(int s) { return {s > 0 ? K::PosInf : K::NegInf, 0.0}; }
Res undef() { return {K::Undef, 0.0}; }
Res unknown() { return {K::Unknown, 0.0}; }
Res bounded() { return {K::Bounded, 0.0}; }
bool is_inf(const Res& r) { return r.k == K::PosInf || r.k == K::NegInf; }
int inf_sign(const Res& r) { return r.k == K::PosInf ? 1 : -1; }
// The tolerance is absolute: a finite limit of 5e-10 counts as 0 and takes the zero branches.
bool is_zero(const Res& r) { return r.k == K::Finite && std::fabs(r.v) <= NEAR; }
int sign_of(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
bool whole(double v) { return v == std::floor(v); }

bool has_var(const ExprNode& node) {
    return node.t == ExprNode::Kind::Var || (node.a && has_var(*node.a)) || (node.b && has_var(*node.b));
}

// f(u) as the evaluator gives it, through one shared node f(x) per function.
double apply(F f, double u) {
    // Built on the first call and then shared. The enumerator's value is the index, so the array
    // must cover the values 0 to FUNC_COUNT - 1.
    static const auto nodes = [] {
        std::array<Expr, ExprNode::FUNC_COUNT> out;
        for (int i = 0; i < ExprNode::FUNC_COUNT; ++i) out[size_t(i)] = ExprNode::call(F(i), ExprNode::var());
        return out;
    }();
    return ExprParser::eval(*nodes[size_t(f)], u);
}

// The side from which the subtree reaches its limit L: +1 above, -1 below, 0 when the closest
// samples do not agree (it oscillates about L, equals it, or is undefined there).
int side_of(const ExprNode& node, double L, const Target& t) {
    std::array<double, 7> xs{};
    const int n = t.points(xs);
    int side = 0;
    // Farther points may still lie on the other side of L. On the right of 0, x² − 0.001x tends to
    // 0 from below, yet its sample at 0.01 is +9e-5; the last four samples are all negative.
    for (int i = std::max(0, n - 4); i < n; ++i) {
        const double d = ExprParser::eval(node, xs[size_t(i)]) - L;
        const int s = std::isnan(d) ? 0 : sign_of(d);
        if (s == 0 || (side != 0 && s != side)) return 0;
        side = s;
    }
    return side;
}

// The samples read as a sequence. Steps that shrink give the value where they stop shrinking (past
// it the rounding of the formula takes over); one-sign growth whose steps do not shrink, or an
// overflow after values of that sign, is ±∞; anything else has no limit.
Res sequence(const ExprNode& node, const Target& t) {
    std::array<double, 7> xs{};
    std::array<double, 7> ys{};
    const int m = t.points(xs);
    int n = 0;
    double stop = 0.0;
    for (int i = 0; i < m; ++i) {
        const double y = ExprParser::eval(node, xs[size_t(i)]);
        if (!std::isfinite(y)) {
            stop = y;
            break;
        }
        ys[size_t(n++)] = y;
    }
    // Sampling stopped early. For exp(x) − x at +∞ the value at 100 is finite and positive and the
    // one at 1000 overflows to +∞, so one good sample is enough. After a NaN, or signs that
    // disagree, at least three values are needed to go on.
    if (n < m) {
        if (std::isinf(stop) && n >= 1) {
            bool agree = true;
            for (int i = 0; i < n; ++i) agree = agree && sign_of(ys[size_t(i)]) == sign_of(stop);
            if (agree) return inf_of(sign_of(stop));
        }
        if (n < 3) return unknown();
    }
    // All samples can be finite and still too few: a huge x0 may give fewer than two distinct
    // points, and then there is no step to read.
    if (n < 2) return unknown();
    std::array<double, 6> d{};
    for (int i = 0; i + 1 < n; ++i) d[size_t(i)] = ys[size_t(i + 1)] - ys[size_t(i)];
    const int steps = n - 1;
    // A step within the rounding of the two values it joins.
    auto tiny = [&](int i) {
        // The bound grows with the values: near 0 it is about 1e-12, between two samples near 1e6
        // about 2e-6.
        return std::fabs(d[size_t(i)]) <= 1e-12 * (1.0 + std::fabs(ys[size_t(i)]) + std::fabs(ys[size_t(i + 1)]));
    };
    bool flat = true;
    for (int i = 0; i < steps; ++i) flat = flat && tiny(i);
    if (flat) return fin(ys[size_t(n - 1)]);

    int good = 0;
    double first_ratio = 1.0;
    // good counts accepted steps in a row, so ys[good + 1] is the far end of the last one. For
    // sqrt(x² + x) − x at +∞ the samples begin 0.49876, 0.499875, 0.4999875: each step is about a
    // tenth of the one before, and the count rises until rounding breaks the pattern.
    for (int i = 1; i < steps; ++i) {
        const double cur = std::fabs(d[size_t(i)]), prev = std::fabs(d[size_t(i - 1)]);
        if (tiny(i)) {
            ++good;
            continue;
        }
        // This also keeps a zero prev out of the division below.
        if (tiny(i - 1)) break;  // settled, then moved again: rounding
        const double ratio = cur / prev;
        const bool turns = d[size_t(i)] * d[size_t(i - 1)] < 0;
        // Steps that change direction must at least halve; steps that keep one direction may
        // shrink by as little as 5 percent.
        if (ratio > (turns ? 0.5 : 0.95)) break;
        if (i == 1) first_ratio = ratio;
        ++good;
    }
    // One shrinking step is enough only if it fell to a fifth or less. When step 1 is tiny,
    // first_ratio stays 1.0, so a single tiny step does not pass.
    if (good >= 2 || (good == 1 && first_ratio <= 0.2)) return fin(ys[size_t(good + 1)]);

    const int s = sign_of(ys[0]);
    bool grows = s != 0;
    for (int i = 0; grows && i < steps; ++i) {
        grows = sign_of(ys[size_t(i + 1)]) == s && sign_of(d[size_t(i)]) == s;
        // Equal steps pass, which lets logarithmic growth through: 2·ln x − ln x rises by about
        // 2.303 per decade and reads as +∞.
        if (grows && i > 0) grows = std::fabs(d[size_t(i)]) >= 0.8 * std::fabs(d[size_t(i - 1)]);
    }
    if (grows) return inf_of(s);
    return unknown();
}

double lead_coef(const Coeffs& c, int deg) {
    const auto it = c.find(deg);
    return it == c.end() ? 0.0 : it->second;
}

Res from_poly(const Coeffs& c, const Target& t) {
    if (!t.inf) return fin(GraphLimits::poly_eval(c, t.x0));
    const int d = GraphLimits::poly_lead_deg(c);
    if (d < 1) return fin(d < 0 ? 0.0 : lead_coef(c, 0));
    // An even degree hides the sign of x, an odd one keeps it: −2x³ at −∞ gives (−1)·(−1) = 1, so
    // +∞.
    const int s = sign_of(lead_coef(c, d)) * ((d % 2 == 1) ? t.sgn : 1);
    return inf_of(s);
}

// How many times (x - r) divides c, to the rounding of its terms; c is left as the quotient.
int multiplicity(Coeffs& c, double r) {
    int m = 0;
    while (GraphLimits::poly_lead_deg(c) >= 1 && m < 64) {
        double magnitude = 0.0;
        for (const auto& [deg, coef] : c) magnitude += std::fabs(coef) * std::pow(std::fabs(r), deg);
        // The tolerance scales with the size of the terms at r, since large terms that cancel
        // leave a larger rounding error. For x² − 4 at r = 2 the value is 0 and the quotient x + 2
        // is kept; that gives 4, so the count stops at 1.
        if (std::fabs(GraphLimits::poly_eval(c, r)) > NEAR * std::max(1.0, magnitude)) break;
        const auto q = GraphLimits::synthetic_div(c, r);
        if (!q) break;
        c = *q;
        ++m;
    }
    return m;
}

// num and den are taken by value because multiplicity divides them down in place.
Res rational(Coeffs num, Coeffs den, const Target& t) {
    const int dd = GraphLimits::poly_lead_deg(den);
    // A zero denominator is tested before a zero numerator, so 0/0 as polynomials is undefined,
    // not 0.
    if (dd < 0) return undef();
    const int dn = GraphLimits::poly_lead_deg(num);
    if (dn < 0) return fin(0.0);
    if (t.inf) {
        const double q = lead_coef(num, dn) / lead_coef(den, dd);
        if (dn < dd) return fin(0.0);
        if (dn == dd) return fin(q);
        // Only an odd difference of degrees lets the sign of x through: x³/x² at −∞ gives −∞,
        // x⁴/x² gives +∞.
        return inf_of(sign_of(q) * (((dn - dd) % 2 == 1) ? t.sgn : 1));
    }
    // Both calls must run before q is computed, since they strip the factors that vanish at x0.
    // (x² − 4)/(x − 2) at 2 becomes (x + 2)/1 with k = 0 and q = 4; 1/(x − 2) from the left has k
    // = 1 and goes to −∞.
    const int k = multiplicity(den, t.x0) - multiplicity(num, t.x0);
    const double q = GraphLimits::poly_eval(num, t.x0) / GraphLimits::poly_eval(den, t.x0);
    if (k < 0) return fin(0.0);
    if (k == 0) return fin(q);
    return inf_of(sign_of(q) * ((k % 2 == 1) ? t.side : 1));
}

Res add(const Res& a, const Res& b) {
    // Undef comes before Unknown, so an undefined operand decides the result whatever the other
    // one is.
    if (a.k == K::Undef || b.k == K::Undef) return undef();
    if (a.k == K::Unknown || b.k == K::Unknown) return unknown();
    if (a.k == K::Finite && b.k == K::Finite) return fin(a.v + b.v);
    // ∞ − ∞ is left Unknown, and walk then samples the whole sum.
    if (is_inf(a) && is_inf(b)) return a.k == b.k ? a : unknown();
    if (is_inf(a)) return a;
    if (is_inf(b)) return b;
    return bounded();
}

Res negate(const Res& a) {
    switch (a.k) {
    case K::Finite: return fin(-a.v);
    case K::PosInf: return inf_of(-1);
    case K::NegInf: return inf_of(1);
    default: return a;
    }
}

Res multiply(const Res& a, const Res& b) {
    if (a.k == K::Undef || b.k == K::Undef) return undef();
    if (a.k == K::Unknown || b.k == K::Unknown) return unknown();
    if (a.k == K::Finite && b.k == K::Finite) return fin(a.v * b.v);
    if (a.k == K::Bounded || b.k == K::Bounded) {
        const Res& other = a.k == K::Bounded ? b : a;
        if (is_zero(other)) return fin(0.0);  // bounded times a factor that tends to 0
        // Bounded times ∞ stays open: x·sin x keeps swinging ever wider and has no sign to give.
        return other.k == K::Finite || other.k == K::Bounded ? bounded() : unknown();
    }
    if (is_inf(a) && is_inf(b)) return inf_of(inf_sign(a) * inf_sign(b));
    const Res& f = is_inf(a) ? b : a;
    const Res& i = is_inf(a) ? a : b;
    if (is_zero(f)) return unknown();
    return inf_of(sign_of(f.v) * inf_sign(i));
}

Res divide(const Res& a, const Res& b, const ExprNode& den, const Target& t) {
    if (a.k == K::Undef || b.k == K::Undef) return undef();
    // A bounded divisor may pass through 0 again and again, so no rule applies to it.
    if (a.k == K::Unknown || b.k == K::Unknown || b.k == K::Bounded) return unknown();
    if (is_zero(b)) {
        if (a.k == K::Bounded || is_zero(a)) return unknown();
        // The sign of the infinity needs the side from which the divisor reaches 0: 1/sin x at 0
        // from the left has a negative divisor and goes to −∞.
        const int s = side_of(den, 0.0, t);
        if (s == 0) return unknown();
        return inf_of((is_inf(a) ? inf_sign(a) : sign_of(a.v)) * s);
    }
    if (b.k == K::Finite) {
        if (a.k == K::Finite) return fin(a.v / b.v);
        if (a.k == K::Bounded) return bounded();
        return inf_of(inf_sign(a) * sign_of(b.v));
    }
    return is_inf(a) ? unknown() : fin(0.0);  // b is infinite
}

Res power(const Res& a, const Res& b, const ExprNode& base, const ExprNode& exponent, const Target& t) {
    if (a.k == K::Undef || b.k == K::Undef) return undef();
    if (a.k == K::Unknown || b.k == K::Unknown) return unknown();
    // An exponent without x is an exact number, so whether it is whole, even or odd can be
    // trusted. An exponent that merely tends to 2 must not be treated as a square.
    if (!has_var(exponent)) {
        if (b.k != K::Finite) return unknown();
        const double n = b.v;
        if (n == 0.0) return fin(1.0);
        switch (a.k) {
        case K::Finite: {
            if (a.v > NEAR) return fin(std::pow(a.v, n));
            if (a.v < -NEAR) return whole(n) ? fin(std::pow(a.v, n)) : undef();
            // A positive whole power tends to 0 from either side, so the side is not needed.
            if (whole(n) && n > 0) return fin(0.0);
            const int s = side_of(base, 0.0, t);
            if (whole(n)) {  // a negative whole power of something that tends to 0
                // An even negative power is positive on both sides of 0, so it holds even when
                // side_of found no agreement.
                if (std::fmod(n, 2.0) == 0.0) return inf_of(1);
                return s == 0 ? unknown() : inf_of(s);
            }
            if (s > 0) return n > 0 ? fin(0.0) : inf_of(1);
            // A fractional power of a base below 0 is undefined; with no clear side the samples
            // decide.
            return s < 0 ? undef() : unknown();
        }
        case K::PosInf: return n > 0 ? inf_of(1) : fin(0.0);
        case K::NegInf:
            if (!whole(n)) return undef();
            if (n < 0) return fin(0.0);
            return inf_of(std::fmod(n, 2.0) == 0.0 ? 1 : -1);
        // A negative power could blow up where the bounded base nears 0, and a fractional one
        // could be undefined where it is negative.
        default: return whole(n) && n > 0 ? bounded() : unknown();
        }
    }
    if (a.k == K::Finite && a.v > NEAR) {
        if (b.k == K::Finite) return fin(std::pow(a.v, b.v));
        if (b.k == K::Bounded) return bounded();
        if (std::fabs(a.v - 1.0) <= NEAR) return unknown();  // 1^∞
        // Growth needs a base above 1 with +∞ or a base below 1 with −∞: 0.5 to the power −∞ is
        // +∞, 2 to the power −∞ is 0.
        const bool grows = (a.v > 1.0) == (b.k == K::PosInf);
        return grows ? inf_of(1) : fin(0.0);
    }
    const bool at_zero_above = is_zero(a) && side_of(base, 0.0, t) > 0;
    if (at_zero_above || a.k == K::PosInf) {
        int e = 0;  // the sign of the exponent's limit
        if (is_inf(b)) e = inf_sign(b);
        else if (b.k == K::Finite && std::fabs(b.v) > NEAR) e = sign_of(b.v);
        // 0⁰, ∞⁰ and a bounded exponent have no fixed sign and are left to the samples.
        if (e == 0) return unknown();
        return (e > 0) == (a.k == K::PosInf) ? inf_of(1) : fin(0.0);
    }
    return unknown();
}

Res call(F f, const Res& a, const ExprNode& arg, const Target& t) {
    if (a.k == K::Undef) return undef();
    if (a.k == K::Unknown) return unknown();
    if (a.k == K::Bounded) {
        // These functions keep a bounded argument bounded. The rest could meet a pole or leave
        // their domain within the same range.
        switch (f) {
        case F::Sin: case F::Cos: case F::Atan: case F::Tanh: case F::Sinh: case F::Cosh:
        case F::Exp: case F::Abs: case F::Floor: case F::Ceil: case F::Sign: return bounded();
        default: return unknown();
        }
    }
    if (is_inf(a)) {
        const int s = inf_sign(a);
        switch (f) {
        case F::Sin: case F::Cos: return bounded();
        case F::Tan: return unknown();
        case F::Asin: case F::Acos: return undef();
        case F::Atan: return fin(s * PI / 2);
        case F::Sinh: case F::Floor: case F::Ceil: return inf_of(s);
        case F::Cosh: case F::Abs: return inf_of(1);
        case F::Tanh: case F::Sign: return fin(s);
        case F::Exp: return s > 0 ? inf_of(1) : fin(0.0);
        case F::Ln: case F::Log: case F::Sqrt: return s > 0 ? inf_of(1) : undef();
        }
        return unknown();
    }
    const double L = a.v;
    auto value = [f](double u) { return fin(apply(f, u)); };
    switch (f) {
    case F::Sin: case F::Cos: case F::Atan: case F::Sinh: case F::Cosh: case F::Tanh: case F::Exp: case F::Abs:
        return value(L);
    case F::Tan: {
        if (std::fabs(std::cos(L)) > NEAR) return value(L);
        const int s = side_of(arg, L, t);  // tan rises to +∞ before each pole and from -∞ after it
        // Here arg nears a pole, so -s is the sign: from below (s = −1) tan goes to +∞.
        return s == 0 ? unknown() : inf_of(-s);
    }
    case F::Ln: case F::Log: case F::Sqrt: {
        if (L > NEAR) return value(L);
        if (L < -NEAR) return undef();
        // Just at the edge of the domain the side decides: from below the function is undefined,
        // from above sqrt gives 0 and the logarithms −∞.
        const int s = side_of(arg, 0.0, t);
        if (s < 0) return undef();
        if (s == 0) return unknown();
        return f == F::Sqrt ? fin(0.0) : inf_of(-1);
    }
    case F::Asin: case F::Acos: {
        if (std::fabs(L) < 1.0 - NEAR) return value(L);
        if (std::fabs(L) > 1.0 + NEAR) return undef();
        const double edge = L > 0 ? 1.0 : -1.0;
        const int s = side_of(arg, edge, t);
        if (s == 0) return unknown();
        // The argument must come from inside [−1, 1], below 1 or above −1. edge is evaluated
        // instead of L, as L may lie a rounding error outside the domain.
        return s == -int(edge) ? value(edge) : undef();
    }
    case F::Floor: case F::Ceil: {
        const double n = std::round(L);
        if (std::fabs(L - n) > NEAR) return value(L);
        const int s = side_of(arg, n, t);
        if (s == 0) return unknown();
        // At a whole number the two sides differ: near 3, floor gives 3 from above and 2 from
        // below, ceil gives 4 and 3. A constant argument has no side and is settled by the flat
        // samples.
        if (f == F::Floor) return fin(s > 0 ? n : n - 1);
        return fin(s > 0 ? n + 1 : n);
    }
    case F::Sign: {
        if (std::fabs(L) > NEAR) return fin(sign_of(L));
        const int s = side_of(arg, 0.0, t);
        return s == 0 ? unknown() : fin(s);
    }
    }
    return unknown();
}

// poly is set only when the whole subtree is a polynomial; a parent then works on the coefficients
// and not on r.
struct Walk {
    Res r;
    std::optional<Coeffs> poly;
};

std::optional<Coeffs> poly_of(const ExprNode& node, const std::optional<Coeffs>& a, const std::optional<Coeffs>& b);

Walk walk(const ExprNode& node, const Target& t) {
    using Kd = ExprNode::Kind;
    Walk w;
    switch (node.t) {
    case Kd::Num:
        return {fin(node.v), Coeffs{{0, node.v}}};
    case Kd::Var:
        return {t.inf ? inf_of(t.sgn) : fin(t.x0), Coeffs{{1, 1.0}}};
    case Kd::Neg: {
        if (!node.a) return {undef(), {}};
        Walk a = walk(*node.a, t);
        w.poly = poly_of(node, a.poly, {});
        // Coefficients come first because they settle forms the limit rules leave open: x² − x at
        // +∞ would be ∞ − ∞ in add.
        w.r = w.poly ? from_poly(*w.poly, t) : negate(a.r);
        break;
    }
    case Kd::Call: {
        if (!node.a) return {undef(), {}};
        const Walk a = walk(*node.a, t);
        w.r = call(node.n, a.r, *node.a, t);
        break;
    }
    case Kd::Bin: {
        if (!node.a || !node.b) return {undef(), {}};
        const Walk a = walk(*node.a, t);
        const Walk b = walk(*node.b, t);
        w.poly = poly_of(node, a.poly, b.poly);
        if (w.poly) {
            w.r = from_poly(*w.poly, t);
            break;
        }
        switch (node.op) {
        case Op::Add: w.r = add(a.r, b.r); break;
        case Op::Sub: w.r = add(a.r, negate(b.r)); break;
        case Op::Mul: w.r = multiply(a.r, b.r); break;
        case Op::Div:
            w.r = a.poly && b.poly ? rational(*a.poly, *b.poly, t) : divide(a.r, b.r, *node.b, t);
            break;
        case Op::Pow: w.r = power(a.r, b.r, *node.a, *node.b, t); break;
        }
        break;
    }
    }
    // Sampling happens here, at the lowest node that needs it. A parent that still meets Unknown
    // has a child whose samples showed no limit.
    if (w.r.k == K::Unknown) w.r = sequence(node, t);
    return w;
}

// Counts the highest stored degree even when its coefficient is 0, unlike poly_lead_deg, so the
// degree cap errs on the strict side.
int top_degree(const Coeffs& c) { return c.empty() ? 0 : c.rbegin()->first; }

std::optional<Coeffs> poly_of(const ExprNode& node, const std::optional<Coeffs>& a, const std::optional<Coeffs>& b) {
    using Kd = ExprNode::Kind;
    switch (node.t) {
    case Kd::Num: return Coeffs{{0, node.v}};
    case Kd::Var: return Coeffs{{1, 1.0}};
    case Kd::Neg: {
        if (!a) return std::nullopt;
        Coeffs out = *a;
        for (auto& entry : out) entry.second = -entry.second;
        return out;
    }
    case Kd::Call: return std::nullopt;
    case Kd::Bin: break;
    }
    if (!a || !b) return std::nullopt;
    switch (node.op) {
    case Op::Add:
    case Op::Sub: {
        Coeffs out = *a;
        for (const auto& [deg, coef] : *b) out[deg] += node.op == Op::Add ? coef : -coef;
        return out;
    }
    case Op::Mul:
        if (top_degree(*a) + top_degree(*b) > MAX_DEGREE) return std::nullopt;
        return GraphLimits::poly_mul(*a, *b);
    case Op::Div: {
        // Only a constant divisor keeps a polynomial. Its map must hold the single key 0, and a
        // value within 1e-12 of 0 is refused before the division.
        if (b->size() != 1 || b->begin()->first != 0 || std::fabs(b->begin()->second) <= 1e-12) return std::nullopt;
        Coeffs out = *a;
        for (auto& entry : out) entry.second /= b->begin()->second;
        return out;
    }
    case Op::Pow: {
        if (b->size() != 1 || b->begin()->first != 0) return std::nullopt;
        const double n = b->begin()->second;
        // Exponents are limited to whole numbers from 0 to 8, and the resulting degree to
        // MAX_DEGREE: (x⁸)⁸ reaches 64 and passes. For n = 0 the loop does not run and 1 is
        // returned.
        if (!whole(n) || n < 0 || n > 8 || top_degree(*a) * n > MAX_DEGREE) return std::nullopt;
        Coeffs out{{0, 1.0}};
        for (int i = 0; i < int(n); ++i) out = GraphLimits::poly_mul(out, *a);
        return out;
    }
    }
    return std::nullopt;
}

Limit finish(const Expr& f, const Target& t) {
    if (!f) return {};
    Res r = walk(*f, t).r;
    // walk samples only Unknown nodes, so a root that is merely bounded gets its samples here.
    if (r.k == K::Bounded) r = sequence(*f, t);
    switch (r.k) {
    case K::Finite: return {Limit::Kind::Finite, r.v};
    case K::PosInf: return {Limit::Kind::PosInf, 0.0};
    case K::NegInf: return {Limit::Kind::NegInf, 0.0};
    default: return {};
    }
}

}  // namespace

GraphLimits::Limit GraphLimits::at_infinity(const Expr& f, int sgn) {
    Target t;
    // Any sgn of 0 or more means +∞; at_point reads side the same way.
    t.sgn = sgn >= 0 ? 1 : -1;
    return finish(f, t);
}

GraphLimits::Limit GraphLimits::at_point(const Expr& f, double x0, int side) {
    if (!std::isfinite(x0)) return {};
    Target t;
    t.inf = false;
    t.x0 = x0;
    t.side = side >= 0 ? 1 : -1;
    return finish(f, t);
}

std::optional<Coeffs> GraphLimits::poly_coeffs(const Expr& node) {
    if (!node) return std::nullopt;
    std::optional<Coeffs> a, b;
    // One child that is no polynomial ends the recursion, so a formula with a function call in it,
    // even sin(2), gives nothing.
    if (node->a) {
        a = poly_coeffs(node->a);
        if (!a) return std::nullopt;
    }
    if (node->b) {
        b = poly_coeffs(node->b);
        if (!b) return std::nullopt;
    }
    return poly_of(*node, a, b);
}

Coeffs GraphLimits::poly_mul(const Coeffs& a, const Coeffs& b) {
    // Terms that cancel stay in the map with coefficient 0: (x − 1)(x + 1) holds −1, 0 and 1 for
    // degrees 0, 1 and 2.
    Coeffs out;
    for (const auto& [da, ca] : a)
        for (const auto& [db, cb] : b) out[da + db] += ca * cb;
    return out;
}

int GraphLimits::poly_lead_deg(const Coeffs& c) {
    for (auto it = c.rbegin(); it != c.rend(); ++it)
        if (std::fabs(it->second) > 1e-9) return it->first;
    // −1 marks the zero polynomial; callers test for a negative degree before they use the leading
    // coefficient.
    return -1;
}

std::optional<Coeffs> GraphLimits::synthetic_div(const Coeffs& c, double r) {
    const int deg = poly_lead_deg(c);
    if (deg < 1) return std::nullopt;
    // Both arrays run from the highest degree down, with missing degrees filled in as 0 by
    // lead_coef.
    std::vector<double> coef(size_t(deg) + 1), out(size_t(deg) + 1);
    for (int i = 0; i <= deg; ++i) coef[size_t(i)] = lead_coef(c, deg - i);
    out[0] = coef[0];
    // Each entry is the next coefficient plus r times the entry before. For x² − 3x + 2 and r = 2
    // this gives 1, −1, 0: quotient x − 1, and the last entry is the remainder.
    for (int i = 1; i <= deg; ++i) out[size_t(i)] = coef[size_t(i)] + out[size_t(i - 1)] * r;
    if (std::fabs(out[size_t(deg)]) > 0.00001 * std::max(1.0, std::fabs(coef[0]))) return std::nullopt;
    Coeffs q;
    for (int i = 0; i < deg; ++i) q[deg - 1 - i] = out[size_t(i)];
    return q;
}

double GraphLimits::poly_eval(const Coeffs& c, double x) {
    double sum = 0.0;
    // std::pow(0, 0) is 1, so the constant term survives at x = 0.
    for (const auto& [deg, coef] : c) sum += coef * std::pow(x, deg);
    return sum;
}
