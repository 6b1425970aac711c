/*
 * Computes the numbers behind the geometry figures from plain points, keeping no state between
 * calls. Small vector helpers feed the angle, line, circle and projection measures, which return a
 * value or a filled struct. Lengths and denominators near zero are caught before the division or
 * angle that depends on them, and the result is then a fixed fallback. The text helpers round for
 * display, so callers should compute with the raw numbers.
 */
#include "geometry/BoardMeasures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BoardMeasures {

namespace {
constexpr double DEG = 180.0 / std::numbers::pi;
}

double dot(QPointF u, QPointF v) { return u.x() * v.x() + u.y() * v.y(); }
// Positive when v lies counter-clockwise from u with y pointing up: (1, 0) with (0, 1) gives 1.
// The sign of _angle_at comes from here.
double cross(QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); }
double length(QPointF u) { return std::hypot(u.x(), u.y()); }

double snap(double v, double step) {
    // Written as a negated test so that a NaN step also returns v unchanged.
    if (!(step > 0)) return v;
    // std::round takes halves away from zero; adding 0 turns -0 into 0, so "-0.0" is never shown.
    return std::round(v / step) * step + 0.0;
}

QString fixed(double v, int decimals) {
    QString text = QString::asprintf("%.*f", decimals, v);
    const auto zero = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); };
    // Looks at the printed digits, since rounding decides what shows: -0.004 prints as -0.00 and
    // loses its minus, while -0.01 keeps it.
    if (text.startsWith(QLatin1Char('-')) && std::all_of(text.cbegin() + 1, text.cend(), zero)) text.remove(0, 1);
    return text;
}

QString value(double v) { return fixed(v, 2); }

double _thales_t(QPointF o, QPointF a, QPointF m) {
    const QPointF oa = a - o;
    const double squared = dot(oa, oa);
    // The squared length is compared, so this means OA shorter than 0.01.
    if (squared < 0.0001) return 0.5;
    return std::clamp(dot(m - o, oa) / squared, 0.05, 0.97);
}

double _angle_at(const Triangle& t, int v) {
    // Picks the two other vertices in ascending order: 1 and 2 for A, 0 and 2 for B, 0 and 1 for
    // C. The sign of the angle depends on this order.
    const int first = v == 0 ? 1 : 0, second = v == 2 ? 1 : 2;
    const QPointF u = t[first] - t[v], w = t[second] - t[v];
    if (length(u) < 0.001 || length(w) < 0.001) return 0;
    return std::atan2(cross(u, w), dot(u, w)) * DEG;
}

char _right_vertex(const std::array<double, 3>& interior) {
    char best = 0;
    // Starting at the limit makes one strict comparison serve both rules: a gap of exactly 8 is
    // refused, and a tie keeps the earlier vertex. Angles 84, 88 and 8 give B.
    double best_gap = 8.0;
    for (int i = 0; i < 3; ++i) {
        const double gap = std::abs(interior[i] - 90.0);
        if (gap < best_gap) {
            best_gap = gap;
            best = char('A' + i);
        }
    }
    return best;
}

char _right_vertex(const Triangle& t) {
    // Signs must go first: in a counter-clockwise triangle the angle at B comes out negative.
    return _right_vertex({std::abs(_angle_at(t, 0)), std::abs(_angle_at(t, 1)), std::abs(_angle_at(t, 2))});
}

CosinusPoints _cosinus_pts(QPointF a, QPointF b) { return {a, b, QPointF(a.x(), b.y())}; }

double _cosinus_value(QPointF a, QPointF b) {
    const double ab = length(b - a);
    if (ab < 0.001) return 0;
    // AC is vertical, so its length is the difference in y. A(0, 3) and B(4, 0) give 3/5 = 0.6.
    return std::abs(a.y() - b.y()) / ab;
}

double _cosinus_angle_deg(QPointF a, QPointF b) {
    return std::acos(std::clamp(_cosinus_value(a, b), -1.0, 1.0)) * DEG;
}

CircumData _circum_data(const Triangle& t) {
    CircumData data;
    data.vertex = _right_vertex(t);
    if (!data.vertex) return data;
    const int v = data.vertex - 'A';
    const QPointF h1 = t[v == 0 ? 1 : 0], h2 = t[v == 2 ? 1 : 2];
    // The hypotenuse is a diameter of the circumscribed circle of a right triangle.
    data.centre = (h1 + h2) / 2.0;
    data.radius = length(h2 - h1) / 2.0;
    return data;
}

TrigData _trig_theta(QPointF p) {
    TrigData data;
    const double theta = length(p) < 0.0001 ? 0.0 : std::atan2(p.y(), p.x());
    data.theta_deg = theta * DEG;
    // Moves the lower half of the circle to 180..360: P at (0, -3) has -90, shown as 270.
    data.deg = data.theta_deg < 0 ? data.theta_deg + 360.0 : data.theta_deg;
    data.cos = std::cos(theta);
    data.sin = std::sin(theta);
    data.has_tan = std::abs(data.cos) > 0.0001;
    data.tan = data.has_tan ? data.sin / data.cos : 9999.0;
    data.p0 = QPointF(TRIG_R * data.cos, TRIG_R * data.sin);
    data.q = QPointF(-data.p0.x(), data.p0.y());  // the point of angle pi - theta
    return data;
}

LineParams _line_params(QPointF a, QPointF b) {
    LineParams line;
    line.dx = b.x() - a.x();
    line.vertical = std::abs(line.dx) < 0.001;
    if (line.vertical) return line;
    line.m = (b.y() - a.y()) / line.dx;
    line.p = a.y() - line.m * a.x();
    return line;
}

double _line_c_dist(QPointF a, QPointF b, QPointF c) {
    const LineParams line = _line_params(a, b);
    if (line.vertical) return std::abs(c.x() - a.x());
    // Distance from C to m x - y + p = 0. With m = 0.6, p = 0.8 and C(0, 3) it is 2.2 / √1.36,
    // about 1.89.
    return std::abs(line.m * c.x() - c.y() + line.p) / std::sqrt(1 + line.m * line.m);
}

double _complex_arg_deg(QPointF m) {
    if (length(m) < 0.0001) return 0;
    const double arg = std::atan2(m.y(), m.x()) * DEG;
    return arg < 0 ? arg + 360.0 : arg;
}

DotData dot_data(QPointF a, QPointF b, QPointF c) {
    DotData d;
    d.u = b - a;
    d.v = c - a;
    d.nu = length(d.u);
    d.nv = length(d.v);
    d.dot = dot(d.u, d.v);
    d.det = cross(d.u, d.v);
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN; the clamp prevents that.
    if (d.nu > 0.0001 && d.nv > 0.0001) d.angle_deg = std::acos(std::clamp(d.dot / (d.nu * d.nv), -1.0, 1.0)) * DEG;
    if (d.nu > 0.0001) d.proj = d.dot / d.nu;
    d.area = std::abs(d.det) / 2.0;
    const double squared = d.nu * d.nu;
    // H is A plus the fraction dot / |u|² of AB. For u = (4, 0.5) and v = (2, 3.5) it is 9.75 /
    // 16.25 = 0.6.
    d.h = squared > 0 ? a + d.u * (d.dot / squared) : a;
    return d;
}

}  // namespace BoardMeasures
