// Fixed-grid scans of a formula, refined by bisection or golden-section search only where the grid
// shows something (a sign change, a local peak or dip of |f|), so every study costs a bounded
// number of evaluations however hostile the formula.
#include "graph/GraphAnalysis.h"

#include "graph/ExprBuild.h"
#include "graph/ExprParser.h"
#include "graph/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int ROOT_STEPS = 2000;
constexpr int POLE_STEPS = 2500;
constexpr int DOMAIN_STEPS = 4000;
constexpr int HALVINGS = 40;
// |f| past this at a refined local peak is a pole of even order, not a tall hill.
constexpr double PEAK_POLE = 1e12;
// A refined dip is a touching root when |f| there is this small against its neighbours.
constexpr double DIP_ROOT = 1e-12;
// An infinite end after a cut.
constexpr double FAR = 1e12;

double at(const Expr& tree, double x) { return ExprParser::eval(tree, x); }
bool opposite(double p, double q) { return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0); }
// Sample i of n on [a, b]; computed from the ends so both ends and whole points land exactly.
double grid(double a, double b, int i, int n) { return i == n ? b : a + (b - a) * i / n; }

// Ends from which a grid can be laid: finite, and not so far apart that b - a overflows.
bool scannable(double a, double b) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(b - a); }

std::vector<double> samples(const Expr& tree, double a, double b, int n) {
    std::vector<double> ys(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) ys[size_t(i)] = at(tree, grid(a, b, i, n));
    return ys;
}

// The Part's test for a pole where a sign change happens: far above both neighbours.
bool towers_over(double value, double left, double right) {
    return !std::isfinite(value) || std::fabs(value) > 8.0 * std::max(std::fabs(left), std::fabs(right)) + 40.0;
}

// Golden-section search for the largest (peak) or smallest |f| on [lo, hi]. A non-finite value
// is the largest |f| there is: a peak search returns at once on one, a dip search avoids it.
struct Extremum {
    double x;
    double size;  // |f| at x, +inf when f is undefined there
};
Extremum golden(const Expr& tree, double lo, double hi, bool peak) {
    constexpr double ratio = 0.6180339887498949;
    auto size_at = [&](double x) {
        const double v = std::fabs(at(tree, x));
        return std::isfinite(v) ? v : INF;
    };
    auto better = [peak](double p, double q) { return peak ? p > q : p < q; };
    double c = hi - ratio * (hi - lo), d = lo + ratio * (hi - lo);
    double fc = size_at(c), fd = size_at(d);
    for (int k = 0; k < 90; ++k) {
        if (peak && (fc > PEAK_POLE || fd > PEAK_POLE)) break;
        if (!peak && (fc == 0.0 || fd == 0.0)) break;
        if (hi - lo <= 1e-13 * (1.0 + std::fabs(lo))) break;
        if (better(fc, fd)) {
            hi = d, d = c, fd = fc;
            c = hi - ratio * (hi - lo), fc = size_at(c);
        } else {
            lo = c, c = d, fc = fd;
            d = lo + ratio * (hi - lo), fd = size_at(d);
        }
    }
    return better(fc, fd) || fc == fd ? Extremum{c, fc} : Extremum{d, fd};
}

// Interior samples whose |f| stands strictly above (peak) or below (dip) both finite neighbours.
template <class Visit>
void local_extrema(const std::vector<double>& ys, bool peak, Visit visit) {
    for (size_t i = 1; i + 1 < ys.size(); ++i) {
        const double l = ys[i - 1], m = ys[i], r = ys[i + 1];
        if (!std::isfinite(l) || !std::isfinite(m) || !std::isfinite(r)) continue;
        const double al = std::fabs(l), am = std::fabs(m), ar = std::fabs(r);
        if (peak ? (am > al && am > ar) : (am < al && am < ar)) visit(int(i));
    }
}

// Poles seen by a grid of n steps on [a, b] with its samples ys. A sign change is a pole when its
// midpoint towers over its ends (then refined over 65 samples), or else when the bisected point
// of the change does; a step with one defined end is one too (a domain edge). A local peak of |f|
// is searched for a pole of even order.
std::vector<double> poles_on_grid(const Expr& tree, double a, double b, int n, const std::vector<double>& ys,
                                  bool stop_at_first) {
    std::vector<double> poles;
    for (int i = 1; i <= n; ++i) {
        if (stop_at_first && !poles.empty()) return poles;
        const double x0 = grid(a, b, i - 1, n), x1 = grid(a, b, i, n);
        const double y0 = ys[size_t(i) - 1], y1 = ys[size_t(i)];
        const bool f0 = std::isfinite(y0), f1 = std::isfinite(y1);
        if (f0 != f1) {
            GraphAnalysis::add_unique(poles, GraphAnalysis::refine_pole(tree, x0, x1));
        } else if (f0 && opposite(y0, y1)) {
            if (towers_over(at(tree, (x0 + x1) / 2.0), y0, y1)) {
                GraphAnalysis::add_unique(poles, GraphAnalysis::refine_pole(tree, x0, x1));
            } else {
                const double p = GraphAnalysis::bisect(tree, x0, x1);
                if (towers_over(at(tree, p), y0, y1)) GraphAnalysis::add_unique(poles, p);
            }
        }
    }
    local_extrema(ys, true, [&](int i) {
        if (stop_at_first && !poles.empty()) return;
        const Extremum top = golden(tree, grid(a, b, i - 1, n), grid(a, b, i + 1, n), true);
        if (top.size > PEAK_POLE) GraphAnalysis::add_unique(poles, top.x);
    });
    std::sort(poles.begin(), poles.end());
    return poles;
}

QString dom_num_tex(double v) { return GraphAnalysis::fmt(v).replace(u'.', QStringLiteral("{,}")); }

}  // namespace

QString GraphAnalysis::fmt(double v) {
    return NumberText::whole_or(v, 0.001, [](double x) { return QString::asprintf("%.2f", x); });
}

QString GraphAnalysis::fmt2(double v) {
    return NumberText::whole_or(v, 0.0005, [](double x) { return QString::asprintf("%.3f", x); });
}

QString GraphAnalysis::fmt_exact(double v) {
    return NumberText::whole_or(v, 1e-9, [](double x) { return NumberText::trimmed(x, 6); });
}

bool GraphAnalysis::node_has_var(const Expr& node) { return ExprBuild::has_var(node); }

void GraphAnalysis::add_unique(std::vector<double>& arr, double v) {
    for (const double e : arr)
        if (std::fabs(e - v) < 0.02) return;
    arr.push_back(v);
}

double GraphAnalysis::bisect(const Expr& tree, double lo, double hi) {
    double flo = at(tree, lo);
    for (int k = 0; k < HALVINGS; ++k) {
        const double mid = (lo + hi) / 2.0;
        const double fm = at(tree, mid);
        if (!std::isfinite(fm)) return mid;
        if ((fm < 0.0 && flo < 0.0) || (fm > 0.0 && flo > 0.0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2.0;
}

std::vector<double> GraphAnalysis::find_roots(const Expr& tree, double a, double b) {
    std::vector<double> roots;
    if (!tree || !scannable(a, b)) return roots;
    const int n = ROOT_STEPS;
    const std::vector<double> ys = samples(tree, a, b, n);
    for (int i = 0; i <= n; ++i) {
        const double y = ys[size_t(i)];
        if (y == 0.0) add_unique(roots, grid(a, b, i, n));
        if (i == 0) continue;
        const double y0 = ys[size_t(i) - 1];
        if (!std::isfinite(y0) || !std::isfinite(y) || !opposite(y0, y)) continue;
        // At a root |f| falls below both ends; at a pole it grows, across a jump it stays.
        const double r = bisect(tree, grid(a, b, i - 1, n), grid(a, b, i, n));
        const double fr = std::fabs(at(tree, r));
        if (fr < std::fabs(y0) && fr < std::fabs(y)) add_unique(roots, r);
    }
    // A root where f touches 0 without changing sign shows as a dip of |f|.
    local_extrema(ys, false, [&](int i) {
        if (ys[size_t(i)] == 0.0) return;
        const Extremum low = golden(tree, grid(a, b, i - 1, n), grid(a, b, i + 1, n), false);
        const double around = std::max(std::fabs(ys[size_t(i) - 1]), std::fabs(ys[size_t(i) + 1]));
        if (low.size <= DIP_ROOT * (1.0 + around)) add_unique(roots, low.x);
    });
    std::sort(roots.begin(), roots.end());
    return roots;
}

std::vector<double> GraphAnalysis::find_poles(const Expr& tree, double a, double b) {
    if (!tree || !scannable(a, b)) return {};
    return poles_on_grid(tree, a, b, POLE_STEPS, samples(tree, a, b, POLE_STEPS), false);
}

double GraphAnalysis::refine_pole(const Expr& tree, double lo, double hi) {
    double best_x = lo, best = -1.0;
    for (int k = 0; k <= 64; ++k) {
        const double x = lo + (hi - lo) * k / 64.0;
        const double v = at(tree, x);
        if (!std::isfinite(v)) return x;
        if (std::fabs(v) > best) {
            best = std::fabs(v);
            best_x = x;
        }
    }
    return best_x;
}

double GraphAnalysis::numeric_integral(const Expr& tree, double a, double b, int steps) {
    if (!tree || !scannable(a, b) || steps < 2 || steps % 2) return NaN;
    const int n = steps;
    const std::vector<double> ys = samples(tree, a, b, n);
    double s = ys.front() + ys.back();
    if (!std::isfinite(s)) return NaN;
    for (int i = 1; i < n; ++i) {
        const double y = ys[size_t(i)];
        if (!std::isfinite(y)) return NaN;
        s += (i % 2 ? 4.0 : 2.0) * y;
    }
    // A pole between samples leaves every sample finite, yet the integral diverges.
    if (crosses_pole(tree, a, b, n, ys)) return NaN;
    return s * ((b - a) / n) / 3.0;
}

bool GraphAnalysis::crosses_pole(const Expr& tree, double a, double b, int n, const std::vector<double>& ys) {
    return !poles_on_grid(tree, a, b, n, ys, true).empty();
}

double GraphAnalysis::_refine_domain_edge(const Expr& tree, double x_undef, double x_def) {
    for (int k = 0; k < HALVINGS; ++k) {
        const double mid = (x_undef + x_def) / 2.0;
        (std::isfinite(at(tree, mid)) ? x_def : x_undef) = mid;
    }
    return x_def;
}

double GraphAnalysis::_snap_edge(double v) {
    const double whole = std::round(v);
    if (std::fabs(v - whole) < 0.003) return whole;
    const double half = std::round(2.0 * v) / 2.0;
    if (std::fabs(v - half) < 0.003) return half;
    return v;
}

void GraphAnalysis::_punch_poles(Domain& pieces, const std::vector<double>& poles) {
    for (const double p : poles) {
        Domain punched;
        for (const DomainPiece& piece : pieces) {
            const bool inside = (piece.lo_inf || p > piece.lo + 0.000001) && (piece.hi_inf || p < piece.hi - 0.000001);
            if (!inside) {
                punched.push_back(piece);
                continue;
            }
            DomainPiece left = piece, right = piece;
            left.hi = p, left.hi_open = true, left.hi_inf = false;
            right.lo = p, right.lo_open = true, right.lo_inf = false;
            punched.push_back(left);
            punched.push_back(right);
        }
        pieces = std::move(punched);
    }
}

Domain GraphAnalysis::compute_domain(const Expr& tree, double lo, double hi) {
    if (!tree || !scannable(lo, hi) || !(hi > lo)) return {};
    const int n = DOMAIN_STEPS;
    const double dx = (hi - lo) / n;
    auto defined = [&](double x) { return std::isfinite(at(tree, x)); };
    Domain pieces;
    bool open = defined(lo);
    if (open) pieces.push_back({lo, hi, true, true, true, false});
    double previous = lo;
    for (int i = 1; i <= n; ++i) {
        const double x = grid(lo, hi, i, n);
        const bool here = defined(x);
        if (here && !open) {
            const double e = _snap_edge(_refine_domain_edge(tree, previous, x));
            pieces.push_back({e, hi, !defined(e), true, false, false});
            open = true;
        } else if (!here && open) {
            const double e = _snap_edge(_refine_domain_edge(tree, x, previous));
            pieces.back().hi = e;
            pieces.back().hi_open = !defined(e);
            open = false;
        }
        previous = x;
    }
    if (open) pieces.back().hi = hi, pieces.back().hi_open = true, pieces.back().hi_inf = true;

    std::vector<double> poles = find_poles(tree, lo, hi);
    for (double& p : poles) p = _snap_edge(p);
    std::sort(poles.begin(), poles.end());
    _punch_poles(pieces, poles);

    // A bounded piece no longer than a step is a sliver of the scan, not an interval.
    std::erase_if(pieces, [dx](const DomainPiece& p) { return !p.lo_inf && !p.hi_inf && p.hi - p.lo <= dx; });
    return pieces;
}

QString GraphAnalysis::domain_to_latex(const Domain& pieces) {
    if (pieces.empty()) return QStringLiteral("\\varnothing");
    if (pieces.front().lo_inf && pieces.back().hi_inf) {
        bool touching = true;
        for (size_t i = 1; i < pieces.size() && touching; ++i) {
            const DomainPiece& first = pieces[i - 1];
            const DomainPiece& second = pieces[i];
            touching = !first.hi_inf && !second.lo_inf && std::fabs(first.hi - second.lo) <= 0.01;
        }
        if (touching) {
            if (pieces.size() == 1) return QStringLiteral("\\mathbb{R}");
            QStringList points;
            for (size_t i = 1; i < pieces.size() && points.size() < 6; ++i) points << dom_num_tex(pieces[i - 1].hi);
            QString text = QStringLiteral("\\mathbb{R} \\setminus \\{") + points.join(QStringLiteral(" ; "));
            if (pieces.size() - 1 > 6) text += QStringLiteral(" ; \\dots");
            return text + QStringLiteral("\\}");
        }
    }
    return pieces_to_union_latex(pieces);
}

QString GraphAnalysis::pieces_to_union_latex(const Domain& pieces) {
    if (pieces.empty()) return QStringLiteral("\\varnothing");
    QStringList parts;
    for (const DomainPiece& p : pieces) {
        const QString left = p.lo_inf ? QStringLiteral("]-\\infty")
                                      : (p.lo_open ? QStringLiteral("]") : QStringLiteral("[")) + dom_num_tex(p.lo);
        const QString right = p.hi_inf ? QStringLiteral("+\\infty[")
                                       : dom_num_tex(p.hi) + (p.hi_open ? QStringLiteral("[") : QStringLiteral("]"));
        parts << left + QStringLiteral(" \\;;\\; ") + right;
    }
    return parts.join(QStringLiteral(" \\cup "));
}

Domain GraphAnalysis::clip_to_domain(const Domain& dom, double a, double b, bool neg_inf, bool pos_inf) {
    double ua = neg_inf ? -FAR : a, ub = pos_inf ? FAR : b;
    if (std::isnan(ua) || std::isnan(ub)) return {};
    if (ua > ub) std::swap(ua, ub);
    Domain cut;
    for (const DomainPiece& piece : dom) {
        const double lo = piece.lo_inf ? -FAR : piece.lo;
        const double hi = piece.hi_inf ? FAR : piece.hi;
        const double clo = std::max(lo, ua), chi = std::min(hi, ub);
        if (!(chi - clo >= 0.000001)) continue;
        DomainPiece p;
        p.lo = clo, p.hi = chi;
        p.lo_inf = neg_inf && piece.lo_inf;
        p.hi_inf = pos_inf && piece.hi_inf;
        // Open at the piece's own open end, closed at a study bound.
        p.lo_open = p.lo_inf || (std::fabs(clo - lo) < 0.0001 && piece.lo_open);
        p.hi_open = p.hi_inf || (std::fabs(chi - hi) < 0.0001 && piece.hi_open);
        cut.push_back(p);
    }
    return cut;
}

std::vector<double> GraphAnalysis::forbidden_points_of(const Domain& pieces) {
    std::vector<double> points;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const DomainPiece& first = pieces[i - 1];
        const DomainPiece& second = pieces[i];
        if (!first.hi_inf && !second.lo_inf && std::fabs(first.hi - second.lo) < 0.01) add_unique(points, first.hi);
    }
    return points;
}
