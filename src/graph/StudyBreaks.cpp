// The full study's columns and the summary under its table.
#include "graph/GraphCalculatorGame.h"

#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SCAN_STEPS = 2000;
// The domain's scan places an excluded point to a few thousandths (and snaps it for print): the
// columns are searched again this far around it.
constexpr double EXCLUDED_REACH = 0.02;
constexpr double EDGE_REACH = 0.5;
constexpr double ZERO_REACH = 0.005;

double at(const Expr& tree, double x) { return ExprParser::eval(tree, x); }
bool opposite(double p, double q) { return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0); }
double size_at(const Expr& tree, double x) {
    const double v = std::fabs(at(tree, x));
    return std::isfinite(v) ? v : INFINITY;
}

// Where |f| peaks near p, narrowed eightfold per round around the largest of 17 samples; p itself
// when f is undefined there already or does not grow nearby (a hole, not a pole).
double refine_excluded(const Expr& f, double p) {
    const double start = size_at(f, p);
    if (!std::isfinite(start)) return p;
    double lo = p - EXCLUDED_REACH, hi = p + EXCLUDED_REACH, best = p, best_size = start;
    constexpr int N = 16;
    while (hi - lo > 1e-13 * (1.0 + std::fabs(best))) {
        const double step = (hi - lo) / N;
        int top = -1;
        double top_size = -1.0;
        for (int i = 0; i <= N; ++i) {
            const double s = size_at(f, i == N ? hi : lo + step * i);
            if (s > top_size) top_size = s, top = i;
        }
        const double x = top == N ? hi : lo + step * top;
        best = x, best_size = top_size;
        if (!std::isfinite(top_size)) break;
        lo = std::max(lo, x - step), hi = std::min(hi, x + step);
    }
    return best_size > 10.0 * (1.0 + start) ? best : p;
}

// An end of the domain, printed snapped to a whole or a half, placed again where f stops being
// defined; `side` is +1 when the domain lies to its right.
double refine_edge(const Expr& f, double x, int side) {
    const auto defined = [&](double t) { return std::isfinite(at(f, t)); };
    const double near = side * 1e-9 * (1.0 + std::fabs(x));
    if (defined(x) != defined(x - near) || defined(x) != defined(x + near)) return x;
    const double in = x + side * EXCLUDED_REACH, out = x - side * EXCLUDED_REACH;
    if (!defined(in) || defined(out)) return x;
    return GraphAnalysis::_refine_domain_edge(f, out, in);
}

// Where the sign of a tree changes across one grid step (or across a lone undefined sample)
// without passing through 0: a corner of f′, a jump of f. Roots are found by GraphAnalysis.
std::vector<double> sign_flips(const Expr& tree, double a, double b) {
    std::vector<double> out;
    if (!(b > a)) return out;
    double last_x = a, last = at(tree, a);
    int since = std::isfinite(last) ? 0 : 2;
    for (int i = 1; i <= SCAN_STEPS; ++i) {
        const double x = i == SCAN_STEPS ? b : a + (b - a) * i / SCAN_STEPS, y = at(tree, x);
        ++since;
        if (!std::isfinite(y)) continue;
        if (since <= 2 && opposite(last, y)) {
            const double c = GraphAnalysis::bisect(tree, last_x, x);
            const double fc = std::fabs(at(tree, c));
            if (!(fc < std::fabs(last) && fc < std::fabs(y))) GraphAnalysis::add_unique(out, c);
        }
        last_x = x, last = y, since = 0;
    }
    return out;
}

// A zero of f′ where f′ jumps (sign(x − 1) at the corner of |x − 1|) is no critical point: f has no
// derivative there. Near a true zero |f′| shrinks with the distance to it.
bool vanishes_smoothly(const Expr& fp, double r) {
    const double h = 1e-7 * (1.0 + std::fabs(r)), far = 1e-3 * (1.0 + std::fabs(r));
    for (const double side : {-1.0, 1.0}) {
        const double near_v = std::fabs(at(fp, r + side * h)), far_v = std::fabs(at(fp, r + side * far));
        if (std::isfinite(near_v) && std::isfinite(far_v) && near_v > 0.5 * far_v && near_v > 0.0) return false;
    }
    return true;
}

// At most `cap` of the items, those nearest 0 (the first of equals), in ascending order.
template <class T, class X>
void keep_nearest_zero(std::vector<T>& items, int cap, X x_of) {
    if (items.size() > size_t(cap)) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& l, const T& r) { return std::abs(x_of(l)) < std::abs(x_of(r)); });
        items.resize(size_t(cap));
    }
    std::sort(items.begin(), items.end(), [&](const T& l, const T& r) { return x_of(l) < x_of(r); });
}

}  // namespace

void GraphCalculatorGame::_merge_break(std::vector<StudyBreak>& list, double x, bool StudyBreak::*flag) {
    for (auto& entry : list)
        if (std::abs(entry.x - x) < STUDY_MERGE) {
            entry.*flag = true;
            return;
        }
    StudyBreak entry;
    entry.x = x;
    entry.*flag = true;
    list.push_back(entry);
}

std::vector<StudyBreak> GraphCalculatorGame::_study_breaks(const Expr& f, const Expr& fp, double a, double b,
                                                          const std::vector<double>& excluded, bool neg_inf,
                                                          bool pos_inf, const std::vector<StudyBreak>& edges) {
    // An open side has no bound to keep away from; it is searched as far as the domain was.
    const auto inside = [&](double x) {
        return (neg_inf ? x >= GraphAnalysis::DOMAIN_LO : x > a + STUDY_INSIDE) &&
               (pos_inf ? x <= GraphAnalysis::DOMAIN_HI : x < b - STUDY_INSIDE);
    };
    // [a, b], then what lies beyond it on an open side: one scan each, so opening a side loses no
    // detail of the interval itself.
    const auto scan = [&](auto find, bool near_edges) {
        std::vector<double> out = find(a, b);
        if (neg_inf)
            for (double x : find(GraphAnalysis::DOMAIN_LO, a)) out.push_back(x);
        if (pos_inf)
            for (double x : find(b, GraphAnalysis::DOMAIN_HI)) out.push_back(x);
        // The far scans' steps are a quarter wide: a root that close to where the domain stops,
        // where a step ends undefined, is looked for again beside it.
        for (const StudyBreak& e : edges)
            if (near_edges && (e.x < a || e.x > b))
                for (double x : find(e.x - EDGE_REACH, e.x + EDGE_REACH)) out.push_back(x);
        std::erase_if(out, [&](double x) { return !inside(x); });
        return out;
    };
    // Where the tree is 0 on a whole stretch (|x| − x right of 0) every sample there is a root:
    // only the stretch's ends are columns.
    const auto roots_of = [&](const Expr& tree) {
        std::vector<double> out = scan([&](double lo, double hi) { return GraphAnalysis::find_roots(tree, lo, hi); }, true);
        std::erase_if(out, [&](double x) { return at(tree, x - ZERO_REACH) == 0.0 && at(tree, x + ZERO_REACH) == 0.0; });
        return out;
    };
    const auto flips_of = [&](const Expr& tree) {
        return scan([&](double lo, double hi) { return sign_flips(tree, lo, hi); }, false);
    };
    const auto add_plain = [](std::vector<StudyBreak>& list, double x) {
        if (std::none_of(list.begin(), list.end(), [&](const StudyBreak& e) { return std::abs(e.x - x) < STUDY_MERGE; }))
            list.push_back(StudyBreak{x});
    };
    // A constant vanishes everywhere: no list of roots.
    const bool f_varies = f && GraphAnalysis::node_has_var(f), fp_varies = fp && GraphAnalysis::node_has_var(fp);

    std::vector<StudyBreak> list;
    if (f_varies)
        for (double x : roots_of(f)) _merge_break(list, x, &StudyBreak::root);
    for (double x : excluded)
        if (inside(x)) _merge_break(list, x, &StudyBreak::pole);
    for (const StudyBreak& e : edges)
        if (e.pole && inside(e.x)) _merge_break(list, e.x, &StudyBreak::pole);
    std::vector<double> corners;
    if (fp_varies)
        for (double x : roots_of(fp)) {
            if (vanishes_smoothly(fp, x)) _merge_break(list, x, &StudyBreak::crit);
            else corners.push_back(x);
        }
    // Where the domain stops at a point of it, or a sign turns without a zero (the corner of |x − 1|,
    // a jump), the column carries no mark.
    for (const StudyBreak& e : edges)
        if (!e.pole && inside(e.x)) add_plain(list, e.x);
    for (double x : corners) add_plain(list, x);
    if (fp_varies)
        for (double x : flips_of(fp)) add_plain(list, x);
    if (f_varies)
        for (double x : flips_of(f)) add_plain(list, x);

    keep_nearest_zero(list, STUDY_MAX_BREAKS, [](const StudyBreak& e) { return e.x; });
    // An open end stands beyond the last column on its side; the table labels it with ∞.
    StudyBreak lo, hi;
    lo.x = neg_inf && !list.empty() ? std::min(a, list.front().x - 1.0) : a;
    hi.x = pos_inf && !list.empty() ? std::max(b, list.back().x + 1.0) : b;
    list.insert(list.begin(), lo);
    list.push_back(hi);
    return list;
}

GraphCalculatorGame::StudyPlan GraphCalculatorGame::_study_plan(const Expr& f, const Expr& fp, const Domain& domain,
                                                                 double a, double b, bool neg_inf, bool pos_inf) {
    StudyPlan plan;
    plan.pieces = GraphAnalysis::clip_to_domain(domain, a, b, neg_inf, pos_inf);
    if (plan.pieces.empty()) return plan;
    plan.empty = false;
    // Capped before they are placed again: a periodic f has hundreds out to ±500.
    const std::vector<double> forbidden = GraphAnalysis::forbidden_points_of(plan.pieces);
    std::vector<double> kept = forbidden;
    keep_nearest_zero(kept, STUDY_MAX_EXCLUDED, [](double x) { return x; });
    for (double p : kept) plan.excluded.push_back(refine_excluded(f, p));
    std::sort(plan.excluded.begin(), plan.excluded.end());

    // The pieces' own finite ends that are no excluded point: where the domain begins or stops.
    // Open there, f is undefined at the end (a bar); closed, the end belongs to the domain.
    struct End {
        double x;
        bool open;
        int side;  // +1 when the domain lies to its right
    };
    std::vector<End> ends;
    for (const DomainPiece& piece : plan.pieces) {
        if (!piece.lo_inf) ends.push_back({piece.lo, piece.lo_open, 1});
        if (!piece.hi_inf) ends.push_back({piece.hi, piece.hi_open, -1});
    }
    std::erase_if(ends, [&](const End& e) {
        const bool bound = (!neg_inf && e.x == a) || (!pos_inf && e.x == b);
        return (bound && !e.open) ||
               std::any_of(forbidden.begin(), forbidden.end(), [&](double p) { return std::fabs(p - e.x) < 0.01; });
    });
    keep_nearest_zero(ends, STUDY_MAX_BREAKS, [](const End& e) { return e.x; });
    std::vector<StudyBreak> edges;
    for (const End& e : ends) {
        StudyBreak entry;
        entry.x = refine_edge(f, e.x, e.side);
        entry.pole = e.open;
        edges.push_back(entry);
    }

    plan.asymptote_points = plan.excluded;
    for (const StudyBreak& e : edges)
        if (e.pole && _is_vertical_asymptote(f, e.x)) plan.asymptote_points.push_back(e.x);
    keep_nearest_zero(plan.asymptote_points, STUDY_MAX_EXCLUDED, [](double x) { return x; });
    plan.breaks = _study_breaks(f, fp, a, b, plan.excluded, neg_inf, pos_inf, edges);
    return plan;
}

namespace {

QString tagged_line(const char* colour, const QString& text) {
    return QStringLiteral("[color=") + QLatin1String(colour) + QStringLiteral("]") + text + QStringLiteral("[/color]");
}

QString point_list(const std::vector<StudyBreak>& breaks, bool StudyBreak::*flag) {
    QString out;
    for (const auto& entry : breaks)
        if (entry.*flag) out += QStringLiteral("x=") + GraphAnalysis::fmt(entry.x) + QStringLiteral("   ");
    return out;
}

}  // namespace

QString GraphCalculatorGame::_study_sign_summary(const std::vector<StudyBreak>& breaks) {
    const auto any = [&](bool StudyBreak::*flag) {
        return std::any_of(breaks.begin(), breaks.end(), [&](const StudyBreak& e) { return e.*flag; });
    };
    QStringList lines;
    if (!any(&StudyBreak::root)) {
        // Across an excluded point the sign may still change, so only the missing roots are told.
        lines << tagged_line("#9aa0c0", any(&StudyBreak::pole) ? QStringLiteral("لا جذور داخل المجال.")
                                                                : QStringLiteral("لا جذور داخل المجال — إشارة f ثابتة."));
    } else {
        lines << tagged_line("#8A5A12", QStringLiteral("جذور f (f=0): ") + point_list(breaks, &StudyBreak::root));
    }
    if (any(&StudyBreak::crit))
        lines << tagged_line("#A9761C", QStringLiteral("نقاط حرجة (f′=0): ") + point_list(breaks, &StudyBreak::crit));
    if (any(&StudyBreak::pole))
        lines << tagged_line("#7A5CFF", QStringLiteral("نقاط انقطاع (‖): ") + point_list(breaks, &StudyBreak::pole));
    lines << tagged_line("#9aa0c0",
                         QStringLiteral("الصف «إشارة f» يعطي إشارة الدالة، والصف الأوسط تغيّراتها حسب إشارة f′."));
    return lines.join(QLatin1Char('\n'));
}
