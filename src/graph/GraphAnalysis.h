#pragma once
#include "graph/ExprNode.h"

#include <QString>

#include <vector>

// One interval of a domain of definition. An infinite end keeps the scan's end (or ±1e12 after a
// cut) as its number and is always open.
struct DomainPiece {
    double lo = 0.0;
    double hi = 0.0;
    bool lo_open = true;
    bool hi_open = true;
    bool lo_inf = false;
    bool hi_inf = false;
};
using Domain = std::vector<DomainPiece>;

// The calculator's numeric studies of a formula tree, by sampling it with ExprParser::eval: number
// texts, roots, poles, a Simpson integral and the domain of definition with its TeX. Every scan has
// a fixed number of steps, so its cost is bounded whatever the formula; no state is kept.
class GraphAnalysis {
public:
    // A function defined at these ends of the default scan is taken to go on to ±∞.
    static constexpr double DOMAIN_LO = -500.0;
    static constexpr double DOMAIN_HI = 500.0;

    // Texts in the C locale with a point: the whole number when v is within 0.001 (fmt), 0.0005
    // (fmt2) or 1e-9 (fmt_exact) of one, else 2, 3 or up to 6 decimals.
    static QString fmt(double v);
    static QString fmt2(double v);
    static QString fmt_exact(double v);

    static bool node_has_var(const Expr& node);
    // Appends v unless an element lies strictly within 0.02 of it.
    static void add_unique(std::vector<double>& arr, double v);
    static double bisect(const Expr& tree, double lo, double hi);
    // Roots on [a, b], ascending: zeros hit by a sample, sign changes whose bisected point is smaller
    // than both ends (a pole or a jump is not), and touching roots at a local dip of |f|.
    static std::vector<double> find_roots(const Expr& tree, double a, double b);
    // Poles on [a, b], ascending, domain edges included.
    static std::vector<double> find_poles(const Expr& tree, double a, double b);
    static double refine_pole(const Expr& tree, double lo, double hi);
    // Simpson's rule over 1,000 subintervals (an even count of one's own); NaN at an undefined sample
    // or across a pole.
    static double numeric_integral(const Expr& tree, double a, double b, int steps = 1000);
    // Whether a pole lies on the grid of n steps on [a, b] whose samples are ys (all finite).
    static bool crosses_pole(const Expr& tree, double a, double b, int n, const std::vector<double>& ys);

    static Domain compute_domain(const Expr& tree, double lo = DOMAIN_LO, double hi = DOMAIN_HI);
    static QString domain_to_latex(const Domain& pieces);
    static Domain clip_to_domain(const Domain& dom, double a, double b, bool neg_inf = false, bool pos_inf = false);
    static std::vector<double> forbidden_points_of(const Domain& pieces);
    static QString pieces_to_union_latex(const Domain& pieces);

    static double _refine_domain_edge(const Expr& tree, double x_undef, double x_def);
    static double _snap_edge(double v);
    static void _punch_poles(Domain& pieces, const std::vector<double>& poles);
};
