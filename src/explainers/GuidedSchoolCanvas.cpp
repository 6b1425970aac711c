/*
 * Paints one small maths diagram chosen by a topic id, with its moving parts placed by a phase
 * from 0 to 1. paintEvent measures the widget in layout units, clamps the phase, draws the panel
 * and wraps painter and size in a Kit, then finds the topic in FIGURES and calls its figure
 * function. The figures keep nothing between redraws: positions come again from size and phase,
 * and thresholds on the phase decide when labels and extra parts appear. Nothing is painted until
 * the first show has stored a font.
 */
#include "explainers/GuidedSchoolCanvas.h"

#include "look/StudyUiMetrics.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Canvas = GuidedSchoolCanvas;
constexpr double PI = std::numbers::pi;

QColor alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

QPointF mid(QPointF a, QPointF b) { return (a + b) / 2; }

// The drawing kit over one redraw, in layout units.
struct Kit {
    // Refers to the painter that paintEvent owns, so a Kit must not outlive that call. Each
    // drawing helper sets the pen it needs, and those that fill put the brush back to none so that
    // later outlines stay unfilled.
    QPainter& p;
    double w, h;

    // Turns fractions of the plot area into a point, with y growing upward. The margins are 28 at
    // the sides, 26 at the top and 30 at the bottom: in a 320 by 260 layout (0, 0) gives (28, 230)
    // and (1, 1) gives (292, 26).
    QPointF at(double x, double y) const { return {28 + x * (w - 56), h - 30 - y * (h - 56)}; }
    QPointF window(double x, double y, double xmin, double xmax, double ymin, double ymax) const {
        return at((x - xmin) / (xmax - xmin), (y - ymin) / (ymax - ymin));
    }
    void ln(QPointF a, QPointF b, const QColor& colour, double width = 2, bool dashed = false) const {
        QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap);
        // Qt counts dash lengths in pen widths, hence the division; the width must not be zero.
        if (dashed) pen.setDashPattern({5 / width, 5 / width});  // 5 units on, 5 off
        p.setPen(pen);
        p.drawLine(a, b);
    }
    void poly(const QPolygonF& points, const QColor& colour, double width = 2) const {
        if (points.size() < 2) return;
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points);
    }
    void closed(QPolygonF points, const QColor& colour, double width = 2) const {
        if (!points.isEmpty()) points << points.first();
        poly(points, colour, width);
    }
    void dot(QPointF a, const QColor& colour, double radius = 5) const {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(a, radius, radius);
        p.setBrush(Qt::NoBrush);
    }
    void box(const QRectF& r, const QColor& fill, const QColor& outline = QColor(), double width = 2) const {
        p.setPen(outline.isValid() ? QPen(outline, width) : QPen(Qt::NoPen));
        p.setBrush(fill);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    }
    void txt(QPointF a, const QString& value, const QColor& colour = Canvas::INK) const {
        p.setPen(colour);
        p.drawText(a, value);
    }
    // From angle `from` to `to` (radians, screen angles: y downward) around c.
    void arc(QPointF c, double radius, double from, double to, int segments, const QColor& colour, double width = 2) const {
        // Takes segments + 1 points, both ends included, so segments must be at least 1. With `to`
        // below `from` the sweep runs backwards, which oriented uses.
        QPolygonF points;
        for (int k = 0; k <= segments; ++k) {
            const double a = from + (to - from) * k / segments;
            points << c + QPointF(std::cos(a), std::sin(a)) * radius;
        }
        poly(points, colour, width);
    }
    void circle(QPointF c, double radius, int segments, const QColor& colour, double width = 2) const {
        arc(c, radius, 0, 2 * PI, segments, colour, width);
    }
    // The disc in the panel colour hides what lies beneath before the ring goes on, so this must
    // come after the curve it interrupts.
    void hollow(QPointF c, double radius, int segments, const QColor& colour, double width) const {
        dot(c, Canvas::SURFACE, radius);
        circle(c, radius, segments, colour, width);
    }
    void arrow(QPointF a, QPointF b, const QColor& colour, const QString& label = {}) const {
        ln(a, b, colour, 3);
        const QPointF shaft = b - a;
        // A shaft of 5 units or less gets no head, as when vectors grows its arrows from nothing.
        // The two barbs turn 2.6 radians, about 149 degrees, from the shaft's direction and so
        // point back along it.
        if (std::hypot(shaft.x(), shaft.y()) > 5) {
            const double d = std::atan2(shaft.y(), shaft.x());
            for (const double turn : {2.6, -2.6})
                ln(b, b + QPointF(std::cos(d + turn), std::sin(d + turn)) * 10, colour, 2);
        }
        if (!label.isEmpty()) txt(mid(a, b) + QPointF(5, -8), label, colour);
    }
};

// Builds a 3-4-5 triangle from one unit s, with the right angle at C. A 320 by 260 layout gives s
// = min(55, 47) = 47, so the legs are 141 and 188 long.
void triangle(const Kit& k, double t, bool angle) {
    const double s = std::min((k.w - 100) / 4, (k.h - 72) / 4);
    const QPointF c((k.w - 3 * s) / 2, k.h - 38), a = c + QPointF(0, -4 * s), b = c + QPointF(3 * s, 0);
    k.ln(c, a, Canvas::BLUE, 3);
    k.ln(c, b, Canvas::GOLD, 3);
    k.ln(a, b, Canvas::GREEN, 3);
    k.poly({c + QPointF(0, -12), c + QPointF(12, -12), c + QPointF(12, 0)}, Canvas::INK);
    k.txt(a + QPointF(-18, -8), QStringLiteral("A"));
    k.txt(b + QPointF(8, 9), QStringLiteral("B"));
    k.txt(c + QPointF(-20, 16), QStringLiteral("C"));
    if (t > 0.2) {
        k.txt(mid(a, c) + QPointF(-28, 0), QStringLiteral("4"), Canvas::BLUE);
        k.txt(mid(b, c) + QPointF(0, 22), QStringLiteral("3"), Canvas::GOLD);
    }
    if (t > 0.6) k.txt(mid(a, b) + QPointF(9, -4), QStringLiteral("5"), Canvas::GREEN);
    if (angle) {
        const QPointF to_b = b - a, to_c = c - a;
        // Sweeps around A from the direction of B, atan2(4, 3) or about 53 degrees, to that of C
        // at 90 degrees, which leaves the 37 degrees of the angle at A.
        k.arc(a, 28, std::atan2(to_b.y(), to_b.x()), std::atan2(to_c.y(), to_c.x()), 24, Canvas::GOLD);
    }
}

void thales(const Kit& k, double t) {
    const QPointF a = k.at(0.12, 0.9), b = k.at(0.14, 0.08), c = k.at(0.91, 0.08);
    k.closed({a, b, c}, Canvas::BLUE);
    // M and N use the same ratio r on AB and AC, which keeps MN parallel to BC. At phase 1 r is
    // 0.5, so both are midpoints and MN is half of BC.
    const double r = 0.25 + 0.25 * t;
    const QPointF m = a + r * (b - a), n = a + r * (c - a);
    k.ln(m, n, Canvas::GOLD, 3);
    k.dot(m, Canvas::GOLD);
    k.dot(n, Canvas::GOLD);
    k.txt(a + QPointF(-20, 0), QStringLiteral("A"));
    k.txt(b + QPointF(-10, 24), QStringLiteral("B"));
    k.txt(c + QPointF(0, 24), QStringLiteral("C"));
    k.txt(m + QPointF(-22, 3), QStringLiteral("M"), Canvas::GOLD);
    k.txt(n + QPointF(8, 0), QStringLiteral("N"), Canvas::GOLD);
}

void areas(const Kit& k, double t, bool difference) {
    // The sum picture splits this side into a = 0.6 and b = 0.4 of it. The difference picture uses
    // them only for the cut corner: there the label a² belongs to the whole square of width side.
    const double side = std::min(k.w - 80, k.h - 65);
    const QPointF o((k.w - side) / 2, 28);
    const double a = 0.6 * side, b = side - a;
    const auto piece = [&k](QPointF at, double width, double height, const QColor& colour, double fill = 0.12) {
        k.box(QRectF(at, QSizeF(width, height)), alpha(colour, fill), colour);
    };
    if (difference) {
        piece(o, side, side, Canvas::GOLD, 0.18);
        k.txt(o + QPointF(10, 24), QStringLiteral("a²"), Canvas::GOLD);
        if (t > 0.3) {
            const QPointF corner = o + QPointF(a, a);
            k.box(QRectF(corner, QSizeF(b, b)), Canvas::SURFACE, Canvas::BLUE);
            k.txt(corner + QPointF(4, 22), QStringLiteral("b²"), Canvas::BLUE);
        }
        return;
    }
    const double gap = 6 * t;  // the pieces drift apart as the phase grows
    piece(o, a, a, Canvas::BLUE);
    piece(o + QPointF(a + gap, 0), b, a, Canvas::GOLD);
    piece(o + QPointF(0, a + gap), a, b, Canvas::GOLD);
    piece(o + QPointF(a + gap, a + gap), b, b, Canvas::GREEN);
    k.txt(o + QPointF(0.35 * a, 0.55 * a), QStringLiteral("a²"), Canvas::BLUE);
    if (t > 0.35) {
        k.txt(o + QPointF(a + 0.3 * b + gap, 0.55 * a), QStringLiteral("ab"), Canvas::GOLD);
        k.txt(o + QPointF(0.35 * a, a + 0.65 * b + gap), QStringLiteral("ab"), Canvas::GOLD);
        k.txt(o + QPointF(a + 0.2 * b + gap, a + 0.65 * b + gap), QStringLiteral("b²"), Canvas::GREEN);
    }
}

void circle_angle(const Kit& k, double t) {
    const double r = std::min(0.28 * k.w, 0.32 * k.h);
    // The factors keep A and B on the circle, as 0.866² + 0.5² is about 1, and put them 30 degrees
    // below the horizontal through O. The angle AOB is thus 120 degrees and ACB, seen from the
    // top, is half of it, 60.
    const QPointF o(k.w / 2, 0.54 * k.h), a = o + QPointF(-0.866 * r, 0.5 * r), b = o + QPointF(0.866 * r, 0.5 * r),
                  c = o + QPointF(0, -r);
    k.circle(o, r, 96, Canvas::BLUE);
    for (const auto& [point, name] : {std::pair{a, "A"}, {b, "B"}, {c, "C"}, {o, "O"}}) {
        k.dot(point, Canvas::INK, 3);
        k.txt(point + QPointF(-7, -9), QString::fromLatin1(name));
    }
    if (t > 0.2) {
        k.ln(o, a, Canvas::GOLD, 3);
        k.ln(o, b, Canvas::GOLD, 3);
    }
    if (t > 0.6) {
        k.ln(c, a, Canvas::GREEN, 3);
        k.ln(c, b, Canvas::GREEN, 3);
    }
}

void symmetry(const Kit& k, double t) {
    const QPointF o(k.w / 2, k.h / 2), a = o + QPointF(-0.25 * k.w, -0.22 * k.h);
    // The faint line already reaches the image 2o - a. The turning point lands on that end at
    // phase 1, when the half turn has made v into -v.
    k.ln(a, 2 * o - a, alpha(Canvas::INK, 0.4));
    k.dot(o, Canvas::INK);
    k.dot(a, Canvas::BLUE);
    // Turned by t half turns, clockwise on the screen (y downward).
    const double turn = t * PI;
    const QPointF v = a - o;
    const QPointF q = o + QPointF(v.x() * std::cos(turn) - v.y() * std::sin(turn), v.x() * std::sin(turn) + v.y() * std::cos(turn));
    k.dot(q, Canvas::GOLD, 7);
    k.txt(o + QPointF(8, 18), QStringLiteral("O"));
    k.txt(a + QPointF(-14, -12), QStringLiteral("A"));
    if (t > 0.95) k.txt(q + QPointF(8, 18), QStringLiteral("A′"), Canvas::GOLD);
}

void bars(const Kit& k, double t) {
    static constexpr int VALUES[] = {4, 6, 8, 10, 7};
    const double span = (k.w - 64) / 5, base = k.h - 36, unit = (k.h - 70) / 11;
    k.ln({25, base}, {k.w - 20, base}, Canvas::INK);
    const double grown = std::min(1.0, 1.4 * t);
    for (int i = 0; i < 5; ++i) {
        const double height = VALUES[i] * unit * grown, x = 32 + i * span;
        k.box(QRectF(x, base - height, span - 12, height), Canvas::BLUE);
        k.txt({x, base - height - 7}, QString::number(VALUES[i]));
    }
    if (t > 0.75) {
        // The mean is written by hand here and in the label: (4 + 6 + 8 + 10 + 7) / 5 = 7.
        // Changing VALUES means changing both. The bars are full at phase 1 / 1.4, about 0.71,
        // before this line appears.
        const double mean = base - 7 * unit;
        k.ln({24, mean}, {k.w - 20, mean}, Canvas::GOLD, 2, true);
        k.txt({k.w - 52, mean - 8}, QStringLiteral("7"), Canvas::GOLD);
    }
}

void graphs(const Kit& k, double t, const QString& topic) {
    double xmin = -2, xmax = 4, ymin = -3, ymax = 6;
    if (topic == QLatin1String("limits")) xmin = 0, xmax = 4, ymin = 0, ymax = 6;
    if (topic == QLatin1String("derivative")) xmin = 0, xmax = 2, ymin = 0, ymax = 4.5;
    const auto g = [&](double x, double y) { return k.window(x, y, xmin, xmax, ymin, ymax); };
    const QColor grid = alpha(Canvas::INK, 0.12);
    for (int x = int(std::ceil(xmin)); x <= xmax; ++x) {
        k.ln(g(x, ymin), g(x, ymax), grid, 1);
        k.txt(g(x, 0) + QPointF(-5, 20), QString::number(x));
    }
    for (int y = int(std::ceil(ymin)); y <= ymax; ++y) {
        k.ln(g(xmin, y), g(xmax, y), grid, 1);
        if (y % 2 == 0 && y != 0) k.txt(g(0, y) + QPointF(-25, 4), QString::number(y));
    }
    k.ln(g(xmin, 0), g(xmax, 0), Canvas::INK);
    k.ln(g(0, ymin), g(0, ymax), Canvas::INK);
    k.txt(g(xmax, 0) + QPointF(3, -6), QStringLiteral("x"));
    k.txt(g(0, ymax) + QPointF(7, 0), QStringLiteral("y"));

    using Fn = std::function<double(double)>;
    // A topic without a branch of its own falls back to x + 2, which is the line that limits
    // relies on.
    QList<Fn> curves;
    if (topic == QLatin1String("affine")) curves = {[](double x) { return x + 1; }};
    else if (topic == QLatin1String("linear")) curves = {[](double x) { return x; }};
    else if (topic == QLatin1String("systems")) curves = {[](double x) { return x / 2 + 1; }, [](double x) { return -x + 4; }};
    else if (topic == QLatin1String("sign") || topic == QLatin1String("quadratic")) curves = {[](double x) { return (x + 1) * (x - 2); }};
    else if (topic == QLatin1String("second_degree")) curves = {[](double x) { return (x - 1) * (x - 1) - 2; }};
    else if (topic == QLatin1String("derivative")) curves = {[](double x) { return x * x; }};
    else curves = {[](double x) { return x + 2; }};
    // Traced from the left as the phase grows, but for the two whose motion is elsewhere.
    const bool whole = topic == QLatin1String("limits") || topic == QLatin1String("derivative");
    // The x range is cut into 120 steps. In the window from -2 to 4, phase 0.5 stops at i = 60, x
    // = 1; phase 0 leaves a single sample, and poly draws nothing for fewer than two points.
    const int last = whole ? 120 : int(std::floor(120 * t));
    for (int c = 0; c < curves.size(); ++c) {
        QPolygonF run;
        const auto flush = [&] {
            k.poly(run, c == 0 ? Canvas::BLUE : Canvas::GREEN, 3);
            run.clear();
        };
        for (int i = 0; i <= last; ++i) {
            const double x = xmin + i * (xmax - xmin) / 120, y = curves[c](x);
            // A sample outside the window joins neither neighbour.
            if (!(y >= ymin && y <= ymax)) {
                // The curve breaks off instead of running along the edge: (x + 1)(x - 2) passes
                // the top value 6 near x = 3.37 and would be 10 at x = 4.
                flush();
                continue;
            }
            run << g(x, y);
        }
        flush();
    }

    if (topic == QLatin1String("affine") || topic == QLatin1String("linear"))
        k.dot(g(2 * t, 2 * t + (topic == QLatin1String("affine") ? 1 : 0)), Canvas::GOLD, 6);
    else if (topic == QLatin1String("systems")) {
        // x / 2 + 1 and -x + 4 meet at (2, 2). Both traces reach x = 2 at phase 4 / 6, about 0.67,
        // so the lines have crossed before the point appears.
        if (t > 0.8) k.dot(g(2, 2), Canvas::GOLD, 6);
    } else if (topic == QLatin1String("second_degree")) {
        if (t > 0.6) {
            k.dot(g(1, -2), Canvas::GOLD, 6);
            k.txt(g(1, -2) + QPointF(10, -9), QStringLiteral("S(1,-2)"), Canvas::GOLD);
        }
    } else if (topic == QLatin1String("sign") || topic == QLatin1String("quadratic")) {
        if (t > 0.6) {
            k.dot(g(-1, 0), Canvas::GOLD);
            k.dot(g(2, 0), Canvas::GOLD);
        }
    } else if (topic == QLatin1String("limits")) {
        k.hollow(g(2, 4), 7, 32, Canvas::GOLD, 2);
        // The points go from x = 0.2 to 1.9 and from 3.8 to 2.1, so they stop short of 2, with
        // values 3.9 and 4.1 on either side of the ring's 4.
        for (const double x : {0.2 + 1.7 * t, 3.8 - 1.7 * t}) k.dot(g(x, x + 2), Canvas::GREEN);
    } else if (topic == QLatin1String("derivative")) {
        // The secant through (1, 1) closes in on the tangent, of slope 2.
        const double dx = 0.8 + (0.025 - 0.8) * t, slope = 2 + dx;
        // The slope between 1 and 1 + dx is ((1 + dx)² - 1) / dx = 2 + dx, so it falls from 2.8 to
        // 2.025 and dx never reaches 0. The ends lie 0.4 left and 0.8 right of the fixed point.
        k.ln(g(0.6, 1 - 0.4 * slope), g(1.8, 1 + 0.8 * slope), Canvas::GOLD);
        k.dot(g(1, 1), Canvas::BLUE);
        k.dot(g(1 + dx, (1 + dx) * (1 + dx)), Canvas::GOLD);
    }
}

void vectors(const Kit& k, double t, bool orthogonal) {
    const double s = std::min((k.w - 80) / 4, (k.h - 70) / 4);
    const QPointF o(0.3 * k.w, (orthogonal ? 0.4 : 0.68) * k.h);
    const auto v = [s](double x, double y) { return QPointF(x * s, -y * s); };  // maths axes, y upward
    if (orthogonal) {
        // u = (2, 1) and v = (1, -2) are perpendicular, since 2 · 1 + 1 · (-2) = 0. Scaling both
        // by the phase keeps the right angle while they grow.
        k.arrow(o, o + t * v(2, 1), Canvas::BLUE, QStringLiteral("u"));
        k.arrow(o, o + t * v(1, -2), Canvas::GOLD, QStringLiteral("v"));
        return;
    }
    k.arrow(o, o + v(2, 1), Canvas::BLUE, QStringLiteral("u"));
    const QPointF tail = o + t * v(2, 1);  // v slides to the tip of u
    k.arrow(tail, tail + v(1, 2), Canvas::GOLD, QStringLiteral("v"));
    if (t > 0.6) k.arrow(o, o + v(3, 3), Canvas::GREEN, QStringLiteral("u+v"));
}

void sets(const Kit& k, double t) {
    const double r = std::min(0.23 * k.w, 0.29 * k.h);
    // The centres are 1.1 r apart, so the discs share a band 0.9 r wide around o, where the 2 is
    // written. Translucent fills let both colours show there.
    const QPointF o(k.w / 2, 0.51 * k.h), a = o - QPointF(0.55 * r, 0), b = o + QPointF(0.55 * r, 0);
    k.dot(a, alpha(Canvas::BLUE, 0.15), r);
    k.circle(a, r, 80, Canvas::BLUE);
    if (t > 0.3) {
        k.dot(b, alpha(Canvas::GREEN, 0.15), r);
        k.circle(b, r, 80, Canvas::GREEN);
    }
    k.txt(a + QPointF(-0.55 * r, -0.6 * r), QStringLiteral("A"), Canvas::BLUE);
    k.txt(b + QPointF(0.4 * r, -0.6 * r), QStringLiteral("B"), Canvas::GREEN);
    if (t > 0.6) {
        k.txt(a + QPointF(-0.45 * r, 8), QStringLiteral("1"));
        k.txt(o + QPointF(-5, 8), QStringLiteral("2"), Canvas::GOLD);
        k.txt(b + QPointF(0.4 * r, 8), QStringLiteral("3"));
    }
}

void homothety(const Kit& k, double t) {
    // The image must fit at its largest: the farthest corner, 0.48 s to the right, doubles to 0.96
    // s, within the w - 90 allowed. At phase 0 the ratio is 1 and the image covers the shape.
    const double s = std::min(k.w - 90, k.h - 50), ratio = 1 + t;
    const QPointF o(35, k.h - 25);
    const QPointF corners[] = {{0.18 * s, -0.08 * s}, {0.48 * s, -0.08 * s}, {0.24 * s, -0.44 * s}};
    QPolygonF shape, image;
    for (const QPointF& c : corners) {
        shape << o + c;
        image << o + ratio * c;
    }
    k.closed(shape, Canvas::BLUE);
    k.closed(image, Canvas::GREEN);
    for (const QPointF& end : image) k.ln(o, end, alpha(Canvas::INK, 0.4), 1, true);
    k.dot(o, Canvas::GOLD);
    k.txt(o + QPointF(-18, -4), QStringLiteral("O"));
    k.txt({k.w - 100, 25}, QString::asprintf("k=%.1f", ratio), Canvas::GOLD);
}

void cube(const Kit& k, double t) {
    const double s = std::min((k.w - 90) / 1.4, (k.h - 80) / 1.3);
    // The square plus the sideways shift is 1.35 s wide, hence the centring. Corners run from
    // bottom left, and back corner i is front corner i moved by shift, so A joins E.
    const QPointF a((k.w - 1.35 * s) / 2, k.h - 42), shift(0.35 * s, -0.28 * s);
    const QPointF front[] = {a, a + QPointF(s, 0), a + QPointF(s, -s), a + QPointF(0, -s)};
    k.closed({front[0], front[1], front[2], front[3]}, Canvas::BLUE);
    static const char* const FRONT[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) k.txt(front[i] + (i < 2 ? QPointF(-8, 20) : QPointF(-8, -8)), QString::fromLatin1(FRONT[i]));
    if (t <= 0.3) return;
    k.closed({front[0] + shift, front[1] + shift, front[2] + shift, front[3] + shift}, Canvas::GREEN);
    static const char* const BACK[] = {"E", "F", "G", "H"};
    for (int i = 0; i < 4; ++i) {
        k.ln(front[i], front[i] + shift, alpha(Canvas::INK, 0.5));
        k.txt(front[i] + shift + QPointF(5, -6), QString::fromLatin1(BACK[i]), Canvas::GREEN);
    }
}

void probability(const Kit& k, double t) {
    const double d = std::min((k.w - 80) / 4, (k.h - 65) / 4);
    const QPointF s((k.w - 4 * d) / 2, 38);
    for (int i = 0; i < 4; ++i) {
        const QString letter = i < 2 ? QStringLiteral("R") : QStringLiteral("B");
        k.txt(s + QPointF(i * d + 6, -10), letter);
        k.txt(s + QPointF(-22, i * d + 22), letter);
    }
    // Uncovers cells row by row: one at phase 0, nine at phase 0.5. Phase 1 gives 17 for 16 cells,
    // which just means that none stays hidden.
    const int shown = int(std::floor(16 * t)) + 1;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The hidden test comes first, so a cell does not show gold before its turn. Gold
            // marks R for both row and column, 4 cells of 16.
            const QColor colour = 4 * i + j >= shown ? Canvas::HIDDEN_CELL : i < 2 && j < 2 ? Canvas::GOLD : Canvas::BLUE;
            k.box(QRectF(s + QPointF(j * d, i * d), QSizeF(d - 4, d - 4)), colour);
        }
}

void tree(const Kit& k, double t) {
    const QPointF o(20, k.h / 2), a(0.34 * k.w, 0.25 * k.h), b(0.34 * k.w, 0.75 * k.h);
    k.ln(o, a, Canvas::GOLD);
    k.ln(o, b, Canvas::BLUE);
    k.txt(a + QPointF(-15, -25), QStringLiteral("R: 2/4"), Canvas::GOLD);
    k.txt(b + QPointF(-15, 35), QStringLiteral("B: 2/4"), Canvas::BLUE);
    if (t <= 0.4) return;
    // The order ties labels to branches: the first two leave a, the last two leave b. From 2 R and
    // 2 B, taking an R without putting it back leaves 1 R and 2 B, hence 1/3 and 2/3.
    static const char* const ENDS[] = {"R: 1/3", "B: 2/3", "R: 2/3", "B: 1/3"};
    for (int i = 0; i < 4; ++i) {
        const QPointF end(k.w - 100, 35 + i * (k.h - 70) / 3);
        k.ln(i < 2 ? a : b, end, i == 0 ? Canvas::GOLD : Canvas::BLUE);
        k.txt(end + QPointF(5, 5), QString::fromLatin1(ENDS[i]));
    }
}

void sequences(const Kit& k, double t) {
    const double base = k.h - 34, unit = (k.h - 65) / 18, step = (k.w - 60) / 5;
    k.ln({25, base}, {k.w - 15, base}, Canvas::INK);
    const int last = int(std::floor(5 * t));
    // Phase 1 gives last = 5, so the n < 5 bound is needed. u is n + 1 and v is 2 to the n: both
    // start at 1 and end at 5 and 16, within the 18 units of height.
    for (int n = 0; n < 5 && n <= last; ++n) {
        const double x = 32 + n * step, u = (n + 1) * unit, v = std::pow(2.0, n) * unit;
        k.box(QRectF(x, base - u, 12, u), Canvas::BLUE);
        k.box(QRectF(x + 16, base - v, 12, v), Canvas::GOLD);
        k.txt({x + 4, base + 23}, QString::number(n));
    }
    k.txt({32, 22}, QStringLiteral("u: +1"), Canvas::BLUE);
    k.txt({k.w - 95, 22}, QStringLiteral("v: ×2"), Canvas::GOLD);
}

void balance(const Kit& k, double t) {
    const QPointF a(30, 0.53 * k.h), b(k.w - 30, 0.53 * k.h);
    k.ln(a, b, Canvas::INK, 3);
    k.dot(a, Canvas::BLUE);
    k.dot(b, Canvas::BLUE);
    // Weight 1 at 0 and weight 3 at 4 balance at (1 · 0 + 3 · 4) / 4 = 3, three quarters of the
    // way, which 0.5 + 0.25 reaches at phase 1.
    const QPointF g = a + (0.5 + 0.25 * t) * (b - a);  // from the midpoint to G of (A, 1), (B, 3)
    k.dot(g, Canvas::GOLD, 8);
    k.txt(a + QPointF(-8, -23), QStringLiteral("A: 1"));
    k.txt(b + QPointF(-35, -23), QStringLiteral("B: 3"));
    k.txt(a + QPointF(-5, 28), QStringLiteral("0"));
    k.txt(b + QPointF(-5, 28), QStringLiteral("4"));
    k.txt(g + QPointF(-6, 28), QStringLiteral("G"), Canvas::GOLD);
}

void composition(const Kit& k, double t) {
    const double y0 = k.h / 2;
    const QPointF g(0.34 * k.w, y0), f(0.67 * k.w, y0);
    for (const auto& [centre, letter] : {std::pair{g, "g"}, {f, "f"}}) {
        k.box(QRectF(centre - QPointF(26, 28), QSizeF(52, 56)), alpha(Canvas::BLUE, 0.12));
        k.txt(centre + QPointF(-5, 5), QString::fromLatin1(letter), Canvas::BLUE);
    }
    k.arrow({20, y0}, {g.x() - 28, y0}, Canvas::INK);
    k.arrow({g.x() + 28, y0}, {f.x() - 28, y0}, Canvas::INK);
    k.arrow({f.x() + 28, y0}, {k.w - 18, y0}, Canvas::INK);
    // Runs from the start of the first arrow to the end of the last, and is drawn after the boxes
    // so that it shows while crossing them.
    k.dot({20 + (k.w - 38) * t, y0}, Canvas::GOLD, 6);
    k.txt({15, y0 - 55}, QStringLiteral("x"));
    k.txt({0.4 * k.w, y0 + 65}, QStringLiteral("g(x)"));
    k.txt({k.w - 100, y0 - 55}, QStringLiteral("f(g(x))"));
}

void oriented(const Kit& k, double t) {
    const QPointF o(k.w / 2, 0.56 * k.h);
    const double r = std::min(0.3 * k.w, 0.32 * k.h);
    // v reaches 140 degrees at phase 0.6 and then rests, so w and its arc, drawn after 0.7, start
    // from a fixed v. At phase 0.3 it stands at 70 degrees.
    const double degree = PI / 180, v = 140 * degree * std::min(1.0, t / 0.6);
    // Counter-clockwise on the screen: the screen angle is the negative one.
    const auto ray = [&](double angle, double length) { return o + QPointF(std::cos(angle), -std::sin(angle)) * length; };
    k.arrow(o, ray(0, r), Canvas::BLUE, QStringLiteral("u"));
    k.arrow(o, ray(v, r), Canvas::GOLD, QStringLiteral("v"));
    k.arc(o, 0.45 * r, 0, -v, 48, Canvas::GOLD);
    if (t > 0.7) {
        k.arrow(o, ray(220 * degree, r), Canvas::GREEN, QStringLiteral("w"));
        // Covers the 80 degrees from v to w, on a wider radius than the first arc so that the two
        // stay apart.
        k.arc(o, 0.6 * r, -140 * degree, -220 * degree, 48, Canvas::GREEN);
    }
    k.txt({22, 26}, QStringLiteral("140° + 80° = 220°"));
}

using Figure = void (*)(const Kit&, double, const QString&);
// Figure is a plain function pointer, so the lambdas must not capture; they drop the topic and set
// the flag of a shared figure. graphs takes the topic because its window, curves and markers
// depend on it. A new topic for graphs therefore needs an entry here and its branches there.
const std::pair<const char*, Figure> FIGURES[] = {
    {"pythagore", [](const Kit& k, double t, const QString&) { triangle(k, t, false); }},
    {"trig_right", [](const Kit& k, double t, const QString&) { triangle(k, t, true); }},
    {"thales", [](const Kit& k, double t, const QString&) { thales(k, t); }},
    {"identity", [](const Kit& k, double t, const QString&) { areas(k, t, false); }},
    {"diff_squares", [](const Kit& k, double t, const QString&) { areas(k, t, true); }},
    {"inscribed_angle", [](const Kit& k, double t, const QString&) { circle_angle(k, t); }},
    {"central_symmetry", [](const Kit& k, double t, const QString&) { symmetry(k, t); }},
    {"stats", [](const Kit& k, double t, const QString&) { bars(k, t); }},
    {"affine", graphs},
    {"linear", graphs},
    {"systems", graphs},
    {"sign", graphs},
    {"second_degree", graphs},
    {"quadratic", graphs},
    {"derivative", graphs},
    {"limits", graphs},
    {"vectors", [](const Kit& k, double t, const QString&) { vectors(k, t, false); }},
    {"scalar_product", [](const Kit& k, double t, const QString&) { vectors(k, t, true); }},
    {"sets", [](const Kit& k, double t, const QString&) { sets(k, t); }},
    {"homothety", [](const Kit& k, double t, const QString&) { homothety(k, t); }},
    {"space_geo", [](const Kit& k, double t, const QString&) { cube(k, t); }},
    {"probability", [](const Kit& k, double t, const QString&) { probability(k, t); }},
    {"prob_tree", [](const Kit& k, double t, const QString&) { tree(k, t); }},
    {"sequences", [](const Kit& k, double t, const QString&) { sequences(k, t); }},
    {"barycenter", [](const Kit& k, double t, const QString&) { balance(k, t); }},
    {"func_comp", [](const Kit& k, double t, const QString&) { composition(k, t); }},
    {"oriented_angles", [](const Kit& k, double t, const QString&) { oriented(k, t); }},
};

}  // namespace

GuidedSchoolCanvas::GuidedSchoolCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GuidedSchoolCanvas"));
    // Coordinates and labels read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
    // Touches go to what lies below, such as the lab's scroll view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only the first show reads the app font and sets the minimum height, 260 layout units turned into
// widget pixels. Storing the font is also what lets paintEvent draw.
void GuidedSchoolCanvas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (_entered) return;
    _entered = true;
    _font = QGuiApplication::font();
    setMinimumHeight(int(260 * StudyUiMetrics::scale_for(this)));
    update();
}

void GuidedSchoolCanvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

void GuidedSchoolCanvas::paintEvent(QPaintEvent*) {
    // The figures subtract fixed margins, up to 100 units of width, so a very narrow widget would
    // give them negative lengths.
    if (!_font || width() < 100) return;
    const double unit = StudyUiMetrics::scale_for(this);
    _w = width() / unit;
    _h = height() / unit;
    // NaN is handled apart because std::clamp would let it through. The host's phase is left
    // unchanged; _t holds the value drawn.
    _t = std::isnan(phase) ? 0.0 : std::clamp(phase, 0.0, 1.0);

    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before scale, while painter coordinates are still the widget pixels that rect() uses.
    p.setClipRect(rect());
    p.scale(unit, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(SURFACE);
    p.drawRoundedRect(QRectF(0, 0, _w, _h), 12, 12);
    p.setBrush(Qt::NoBrush);
    QFont font = *_font;
    font.setPixelSize(int(TEXT_SIZE));
    p.setFont(font);

    const Kit kit{p, _w, _h};
    // A topic that matches no entry leaves the empty panel.
    for (const auto& [id, figure] : FIGURES)
        if (topic == QLatin1String(id)) return figure(kit, _t, topic);
}
