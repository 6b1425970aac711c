// Horizontal and oblique asymptotes at ±∞, the screen's asymptote lists and their show/hide
// toggle. The horizontal value is the limit the limits section writes, so text and plot agree.
#include "graph/GraphCalculatorGame.h"

#include "graph/ExprParser.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphLimits.h"
#include "shell/SoundCues.h"

#include <cmath>
#include <limits>

namespace {
const QString DRAWN = QStringLiteral("✓ رُسمت المستقيمات المقاربة تلقائياً بألوان مختلفة: العمودي وردي، الأفقي سماوي، المائل ذهبي.");
const QString SHOWN = QStringLiteral("✓ تم رسم المستقيمات المقاربة بألوان مختلفة (عمودي وردي، أفقي سماوي، مائل ذهبي). أغلِق النافذة لرؤيتها.");
const QString HIDDEN = QStringLiteral("✓ تم إخفاء المقاربات.");
}  // namespace

double GraphCalculatorGame::_inf_lim_value(const Expr& tree, int s) {
    const GraphLimits::Limit limit = GraphLimits::at_infinity(tree, s);
    return limit.finite() ? limit.v : std::numeric_limits<double>::quiet_NaN();
}

GraphCalculatorGame::Oblique GraphCalculatorGame::_oblique(const Expr& tree, int s) {
    const double sgn = s >= 0 ? 1.0 : -1.0;
    // An oblique line needs f to tend to ±∞ on that side.
    if (!GraphLimits::at_infinity(tree, s).infinite()) return {};
    const double x1 = sgn * 1000.0, x2 = sgn * 100000.0;
    const double y1 = ExprParser::eval(tree, x1), y2 = ExprParser::eval(tree, x2);
    if (!std::isfinite(y1) || !std::isfinite(y2)) return {};
    const double m1 = y1 / x1, m2 = y2 / x2;
    if (std::fabs(m2) < 0.0001 || std::fabs(m2 - m1) > 0.01 * (1.0 + std::fabs(m2))) return {};
    // The slope at each distance is the secant to ten times farther, never y/x of the sample itself
    // (which would make f(x) - m·x vanish there).
    auto estimate = [&](double x, double y, double& slope) {
        const double far = ExprParser::eval(tree, 10.0 * x);
        slope = (far - y) / (9.0 * x);
        return y - slope * x;
    };
    double slope1 = 0.0, slope2 = 0.0;
    const double p1 = estimate(x1, y1, slope1), p2 = estimate(x2, y2, slope2);
    if (!std::isfinite(p1) || !std::isfinite(p2) || std::fabs(p2 - p1) > 0.05 * (1.0 + std::fabs(p2))) return {};
    // Far out f(x) - m·x still differs from p by about its own rest term: an intercept below the
    // tolerance of equal lines is 0, not a "+ 0" in the equation.
    return {true, slope2, std::fabs(p2) < 0.001 ? 0.0 : p2};
}

bool GraphCalculatorGame::_obl_eq(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() >= 2 && b.size() >= 2 && std::fabs(a[0] - b[0]) < 0.001 && std::fabs(a[1] - b[1]) < 0.001;
}

void GraphCalculatorGame::_recompute_asym_geometry(const Expr& f, const std::vector<double>& excluded) {
    _asym_v_cache.clear();
    for (const double p : excluded)
        if (_is_vertical_asymptote(f, p)) _asym_v_cache.push_back(p);
    _asym_h_cache.clear();
    const double hp = _inf_lim_value(f, 1), hm = _inf_lim_value(f, -1);
    if (std::isfinite(hp)) _asym_h_cache.push_back(hp);
    if (std::isfinite(hm) && (!std::isfinite(hp) || std::fabs(hm - hp) > 0.001)) _asym_h_cache.push_back(hm);
    _asym_o_cache.clear();
    if (!std::isfinite(hp))
        if (const Oblique o = _oblique(f, 1); o.ok) _asym_o_cache.push_back({o.m, o.p});
    if (!std::isfinite(hm))
        if (const Oblique o = _oblique(f, -1); o.ok) {
            const std::vector<double> pair{o.m, o.p};
            if (_asym_o_cache.empty() || !_obl_eq(_asym_o_cache.front(), pair)) _asym_o_cache.push_back(pair);
        }
    const bool any = !_asym_v_cache.empty() || !_asym_h_cache.empty() || !_asym_o_cache.empty();
    if (any) _asym_visible = true;
    for (GraphCanvas* plot : {_canvas, _st_canvas.data()})
        if (plot) plot->set_asymptotes(_asym_v_cache, _asym_h_cache, _asym_o_cache, _asym_visible);
    _sync_fs_canvas();
    if (any && _status) _set_status(DRAWN, C_INFO);
}

void GraphCalculatorGame::_toggle_asymptotes() {
    SoundCues::play_sfx(QStringLiteral("click"));
    _asym_visible = !_asym_visible;
    for (GraphCanvas* plot : {_canvas, _st_canvas.data()})
        if (plot) plot->set_asymptotes(_asym_v_cache, _asym_h_cache, _asym_o_cache, _asym_visible);
    _sync_fs_canvas();
    if (_status) _set_status(_asym_visible ? SHOWN : HIDDEN, C_INFO);
}
