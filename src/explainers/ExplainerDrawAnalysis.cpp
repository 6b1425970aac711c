// The drawings of the analysis topics: plots of fixed sample functions whose curve is traced,
// whose point moves or whose count grows with t.
#include "explainers/ExplainerCanvas.h"

#include <cmath>

namespace {
using Canvas = ExplainerPlayer::ExplainerCanvas;
}  // namespace

// Adds these topics to the same kind of table of ids and drawing methods. Most of the plots set up
// a Frame of origin and scale from the canvas size and then work in the coordinates of the
// function, so a change of position or size belongs in that Frame and not in the single points.
void Canvas::add_analysis_drawings(QHash<QString, Drawing>& table) {
    table.insert(QStringLiteral("linear"), &Canvas::_draw_linear);
    table.insert(QStringLiteral("affine"), &Canvas::_draw_affine);
    table.insert(QStringLiteral("second_degree"), &Canvas::_draw_second_degree);
    table.insert(QStringLiteral("sign"), &Canvas::_draw_sign);
    table.insert(QStringLiteral("func_comp"), &Canvas::_draw_func_comp);
    table.insert(QStringLiteral("derivative"), &Canvas::_draw_derivative);
    table.insert(QStringLiteral("limits"), &Canvas::_draw_limits);
    table.insert(QStringLiteral("sequences"), &Canvas::_draw_sequences);
    table.insert(QStringLiteral("exp_log"), &Canvas::_draw_exp_log);
    table.insert(QStringLiteral("integral"), &Canvas::_draw_integral);
}

// The line is drawn with intercept 0.0, so it passes through the point marked O. With the smaller
// side at 300 the scale is 48, and the image of 1 stands 33.6 above the axis. The line grows over
// the whole animation, and the points appear from t = 0.6.
void Canvas::_draw_linear(double W, double H) {
    const double m = std::min(W, H), a = 0.7;
    const Frame f{0.5 * W, 0.55 * H, 0.16 * m};
    axes(f.ox, f.oy);
    grown_line(f, a, 0.0, _ease(t), C_B);
    disc(f(0, 0), 5, C_GOLD);
    label(QStringLiteral("O"), {f.ox + 8, f.oy + 18}, 16, C_TEXT);
    if (t >= 0.6) {
        // The image of 1 is the coefficient itself; the image of 2 is twice it.
        dashed(f(1, 0), f(1, a), C_MUTE, 1);
        dashed(f(1, a), f(0, a), C_MUTE, 1);
        disc(f(1, a), 4, C_A);
        disc(f(2, 2 * a), 4, C_A);
        label(QStringLiteral("(1 , a)"), f(1, a) + QPointF(8, -6), 14, C_A);
    }
    if (t >= 0.9) label(QStringLiteral("y = a·x"), {0.5 * W - 60, 0.08 * H}, 22, C_GOLD);
}

void Canvas::_draw_affine(double W, double H) {
    const double m = std::min(W, H), a = 0.6, b = 1.0;
    const Frame f{0.5 * W, 0.55 * H, 0.16 * m};
    axes(f.ox, f.oy);
    grown_line(f, a, b, _ease(t), C_B);
    disc(f(0, b), 5, C_GOLD);
    // The value is written into the text, so it has to be changed along with b.
    label(QStringLiteral("b = 1"), f(0, b) + QPointF(8, -6), 16, C_TEXT);
    if (t >= 0.6) {
        // One step right, a steps up: the slope triangle.
        const QPointF start = f(0, b), right = f(1, b), up = f(1, a + b);
        dashed(start, right, C_MUTE, 1);
        dashed(right, up, C_MUTE, 1);
        label(QStringLiteral("1"), mid(start, right) + QPointF(-4, 16), 14, C_MUTE);
        label(QStringLiteral("a"), mid(right, up) + QPointF(6, 0), 14, C_A);
    }
    if (t >= 0.9) label(QStringLiteral("y = a·x + b"), {0.5 * W - 70, 0.08 * H}, 22, C_GOLD);
}

void Canvas::_draw_second_degree(double W, double H) {
    const double m = std::min(W, H);
    const Frame f{0.5 * W, 0.62 * H, 0.14 * m};
    // y = 0.5(x − 1)² − 2: vertex (1, −2), roots −1 and 3.
    const double alpha = 1.0, beta = -2.0;
    // Written from the vertex, so alpha and beta are directly the point marked below. At x = 3 it
    // gives 0.5 · 4 - 2 = 0, one of the roots.
    const auto y = [&](double x) { return 0.5 * (x - alpha) * (x - alpha) + beta; };
    axes(f.ox, f.oy);
    traced(
        [&](double u) {
            const double x = lerp(-2.6, 3.6, u);
            return f(x, y(x));
        },
        60, _ease(t), C_B, 2.5);
    if (t >= 0.55) {
        disc(f(alpha, beta), 5, C_GOLD);
        label(QStringLiteral("الرأس S"), f(alpha, beta) + QPointF(8, 18), 14, C_TEXT);
    }
    if (t >= 0.75) {
        dashed({f(alpha, 0).x(), 20.0}, {f(alpha, 0).x(), H - 20}, C_MUTE, 1);
        // Placed one unit right of the origin, which matches the dashed axis because alpha is 1;
        // another alpha would need another place.
        label(QStringLiteral("x = α"), {f.ox + f.sc + 6, 0.16 * H}, 14, C_MUTE);
    }
    if (t >= 0.92) label(QStringLiteral("y = a x² + b x + c"), {0.5 * W - 95, 0.08 * H}, 20, C_GOLD);
}

// x1 and x2 are the canvas positions of the roots, used by the curve's marks and by the sign line
// below, so the ticks stand exactly under the crossings. On 400 by 300 the scale is 51 and the
// roots fall at 138.8 and 251.
void Canvas::_draw_sign(double W, double H) {
    const double m = std::min(W, H), r1 = -1.2, r2 = 1.0;
    const Frame f{0.5 * W, 0.5 * H, 0.17 * m};
    const double x1 = f.ox + r1 * f.sc, x2 = f.ox + r2 * f.sc, ly = H - 60;
    static const QColor red = QColor::fromRgbF(0.86f, 0.27f, 0.27f);
    line({20.0, f.oy}, {W - 20, f.oy}, C_LINE, 1.5, false);
    // Shorter than the standard axis, leaving the bottom to the sign line.
    line({f.ox, 30.0}, {f.ox, H - 90}, C_LINE, 1.5, false);
    sampled([&](double x) { return (x - r1) * (x - r2); }, -2.1, 2.1, 0.04, f.ox, f.oy, f.sc, C_B, 2.5);
    if (t >= 0.25) {
        disc({x1, f.oy}, 4, C_GOLD);
        label(QStringLiteral("x₁"), {x1 - 8, f.oy + 22}, 16, C_TEXT);
    }
    if (t >= 0.45) {
        disc({x2, f.oy}, 4, C_GOLD);
        label(QStringLiteral("x₂"), {x2 - 8, f.oy + 22}, 16, C_TEXT);
    }
    if (t >= 0.62) {
        line({20.0, ly}, {W - 20, ly}, C_MUTE, 1.5, false);
        for (const double x : {x1, x2}) line({x, ly - 6}, {x, ly + 6}, C_MUTE, 1.5, false);
        // The leading coefficient is positive: + outside the roots, − between them.
        label(QStringLiteral("+"), {(20 + x1) / 2 - 6, ly - 10}, 24, C_C);
        label(QStringLiteral("−"), {(x1 + x2) / 2 - 6, ly - 10}, 24, red);
        label(QStringLiteral("+"), {(x2 + W - 20) / 2 - 6, ly - 10}, 24, C_C);
    }
    if (t >= 0.9) label(QStringLiteral("إشارة a خارج [x₁ , x₂]"), {0.5 * W - 70, 0.08 * H}, 20, C_GOLD);
}

// Follows one value through two machines in three spans of t, cut at 0.35 and 0.7. In each span
// the dot has its own stretch of path and its own name: at exactly 0.35 it leaves the first box as
// g(x).
void Canvas::_draw_func_comp(double W, double H) {
    const QSizeF box(0.2 * W, 0.2 * H);
    const QPointF Gc(0.34 * W, 0.52 * H), Fc(0.66 * W, 0.52 * H), S(0.07 * W, 0.52 * H), E(0.93 * W, 0.52 * H);
    const QPointF half(box.width() / 2, 0);
    const QPointF g_in = Gc - half, g_out = Gc + half, f_in = Fc - half, f_out = Fc + half;
    // The value jumps across a machine the moment it enters it.
    QString name;
    QPointF p;
    if (t < 0.35) {
        name = QStringLiteral("x");
        p = lerp(S, g_in, _ease(t / 0.35));
    } else if (t < 0.7) {
        name = QStringLiteral("g(x)");
        p = lerp(g_out, f_in, _ease((t - 0.35) / 0.35));
    } else {
        name = QStringLiteral("f(g(x))");
        p = lerp(f_out, E, _ease((t - 0.7) / 0.3));
    }
    for (const auto& [centre, col] : {std::pair{Gc, C_A}, {Fc, C_B}})
        rect(QRectF(centre - QPointF(box.width(), box.height()) / 2, box), faded(col, 0.15), col, 2.5);
    label(QStringLiteral("g"), Gc + QPointF(-6, 8), 24, C_A);
    label(QStringLiteral("f"), Fc + QPointF(-6, 8), 24, C_B);
    dashed(S, g_in, C_MUTE, 1);
    dashed(g_out, f_in, C_MUTE, 1);
    dashed(f_out, E, C_MUTE, 1);
    // The gold trail is made of the finished stretches and the current one up to the dot. The
    // limits must equal those that chose p above, or a stretch would be drawn from the wrong
    // start. Drawn after the dashed path, it covers the part already travelled.
    if (t < 0.35) {
        line(S, p, C_GOLD, 2.5);
    } else {
        line(S, g_in, C_GOLD, 2.5);
        if (t < 0.7) {
            line(g_out, p, C_GOLD, 2.5);
        } else {
            line(g_out, f_in, C_GOLD, 2.5);
            line(f_out, p, C_GOLD, 2.5);
        }
    }
    disc(p, 6, C_GOLD);
    label(name, p + QPointF(-18, -14), 16, C_TEXT);
    if (t >= 0.9) label(QStringLiteral("(f∘g)(x) = f(g(x))"), {0.5 * W - 120, 0.1 * H}, 22, C_GOLD);
}

void Canvas::_draw_derivative(double W, double H) {
    const double m = std::min(W, H), x0 = 0.7;
    const Frame f{0.5 * W, 0.78 * H, 0.16 * m};
    const auto y = [](double x) { return x * x; };
    // h shrinks from 1.1 to 0.04 and never reaches 0, where the slope below would be 0/0. The
    // slope shown goes from 1.4 + 1.1 = 2.50 to 1.44, next to the exact 1.40 that is added near
    // the end.
    const double h = lerp(1.1, 0.04, _ease(t));
    // The secant's slope (f(x0 + h) − f(x0))/h = 2·x0 + h approaches f′(x0) = 2·x0 but never reaches it.
    const double slope = (y(x0 + h) - y(x0)) / h;
    const QPointF P = f(x0, y(x0)), Q = f(x0 + h, y(x0 + h));
    axes(f.ox, f.oy);
    sampled(y, -1.7, 1.7, 0.05, f.ox, f.oy, f.sc, C_B, 2.5);
    // Drawn through P with the secant's slope, so it also passes through Q and turns about P as Q
    // comes closer.
    _draw_line_through(P, slope, f.sc, f.ox, f.oy, C_GOLD);
    disc(P, 5, C_A);
    disc(Q, 5, C_C);
    label(QStringLiteral("P"), P + QPointF(8, -8), 16, C_A);
    label(QStringLiteral("Q"), Q + QPointF(8, -8), 16, C_C);
    label(QStringLiteral("ميل = %1").arg(fixed(slope, 2)), {0.5 * W - 90, 0.1 * H}, 22, C_GOLD);
    if (t >= 0.85) label(QStringLiteral("f′(x) = 2x = %1").arg(fixed(2 * x0, 2)), {0.5 * W - 90, 0.1 * H + 30}, 18, C_TEXT);
}

// Moves a point along y = 2 + 1/x towards its horizontal asymptote. At x = 0.7 the label reads
// 3.429 and at x = 4 it reads 2.250.
void Canvas::_draw_limits(double W, double H) {
    const double m = std::min(W, H), L = 2.0;
    const Frame f{0.16 * W, 0.64 * H, 0.16 * m};
    const auto y = [&](double x) { return L + 1.0 / x; };
    // The right end is taken from the canvas, 40 before its edge, so a wider canvas shows more of
    // the curve and lets the point come closer to 2.
    const double xmax = f.x_of(W - 40);
    // The end is at least 1.2, so on a narrow canvas the point still moves to the right from 0.7.
    const double xm = lerp(0.7, std::max(1.2, 0.95 * xmax), _ease(t));
    axes(f.ox, f.oy);
    dashed({f.ox, f(0, L).y()}, {W - 20, f(0, L).y()}, C_MUTE, 1.5);
    label(QStringLiteral("y = 2"), {W - 80, f(0, L).y() - 8}, 16, C_MUTE);
    // Starts at 0.42, away from x = 0, where 1/x is not defined.
    sampled(y, 0.42, xmax, 0.05, f.ox, f.oy, f.sc, C_B, 2.5);
    dashed(f(xm, y(xm)), f(xm, 0), C_LINE, 1);
    disc(f(xm, y(xm)), 5, C_GOLD);
    label(QStringLiteral("f(x) = %1").arg(fixed(y(xm), 3)), {0.5 * W - 70, 0.1 * H}, 20, C_GOLD);
}

void Canvas::_draw_sequences(double W, double H) {
    const double m = std::min(W, H), yb = 0.82 * H, bw = 0.07 * m;
    const double u0 = 1, r = 1, v0 = 1, q = 1.5;
    // Both sequences take their x from this one function, so the point of a term stands over the
    // middle of the bar with the same index. Columns are 2.1 bar widths apart.
    const auto column = [&](int i) { return 0.14 * W + i * (bw + 1.1 * bw); };
    // A new term every sixth of the animation, the seventh only at its end.
    const int n = std::max(1, int(lerp(1, 7, _ease(t))));
    line({20.0, yb}, {W - 20, yb}, C_LINE, 1.5, false);
    for (int i = 0; i < n; ++i) {
        const double u = u0 + i * r, top = yb - u * 0.07 * m, x = column(i);
        rect(QRectF(x, top, bw, yb - top), faded(C_A, 0.5), C_A, 2);
        label(QString::number(u), {x + 0.2 * bw, top - 8}, 16, C_TEXT);
        label(QStringLiteral("u%1").arg(i), {x + 0.1 * bw, yb + 18}, 14, C_MUTE);
    }
    if (t >= 0.6) {
        // Counts up to n, not to 7, so no geometric point appears over a column that has no bar
        // yet.
        const int gn = std::max(1, int(lerp(1, n, _ease((t - 0.6) / 0.3))));
        QList<QPointF> points;
        for (int i = 0; i < gn; ++i) {
            // Capped so the fast-growing terms stay on the canvas.
            const double v = v0 * std::pow(q, i);
            // The points use 0.045 for a unit and the bars 0.07, so equal heights do not mean
            // equal values. With q = 1.5 the seventh term is about 11.39 and takes about 0.51 of
            // the smaller side, under the cap of 0.62 H; a larger q or more terms would meet it.
            points << QPointF(column(i) + 0.5 * bw, yb - std::min(v * 0.045 * m, 0.62 * H));
            disc(points.last(), 5, C_B);
        }
        polyline(points, C_B, 2.5);
    }
    if (t >= 0.35) label(QStringLiteral("حسابية: uₙ = u₀ + n·r"), {0.06 * W, 0.08 * H}, 22, C_A);
    if (t >= 0.5) label(QStringLiteral("Sₙ = عدد الحدود × (الأول + الأخير) ÷ 2"), {0.06 * W, 0.08 * H + 30}, 16, C_GOLD);
    if (t >= 0.7) label(QStringLiteral("هندسية: vₙ = v₀ · qⁿ"), {0.06 * W, 0.08 * H + 58}, 22, C_B);
}

void Canvas::_draw_exp_log(double W, double H) {
    // The square window [−2.5, 4]², as large as the smaller side allows and centred.
    const double lo = -2.5, hi = 4.0, span = hi - lo;
    const QPointF avail(W - 52, H - 52);
    // The smaller of the two free lengths sets one scale for both axes, so the line y = x keeps
    // its 45 degrees and the mirror image looks right. On 600 by 400 the free space is 548 by 348,
    // and the scale is 348 / 6.5, about 53.5.
    const double sc = std::min(avail.x(), avail.y()) / span, box = span * sc;
    // Narrower than its margins the window has no room: a negative scale would mirror it.
    if (sc <= 0.001) return;
    // The origin is the window's corner moved by -lo to the right and by hi downwards, since
    // canvas y grows down. On 600 by 400 it lies at about (260, 240).
    const Frame f{26 + (avail.x() - box) / 2 - lo * sc, 26 + (avail.y() - box) / 2 + hi * sc, sc};
    const double rev = _ease(t);
    line(f(lo, 0), f(hi, 0), C_LINE, 1.6);
    line(f(0, lo), f(0, hi), C_LINE, 1.6);
    _arrow_head(f(hi, 0), {1, 0});
    _arrow_head(f(0, hi), {0, -1});
    for (int i = -2; i <= 4; ++i) {
        // Zero gets no ticks or numbers, as both axes cross there and O marks the place.
        if (i == 0) continue;
        const QPointF xt = f(i, 0), yt = f(0, i);
        line(xt - QPointF(0, 4), xt + QPointF(0, 4), C_LINE, 1.2, false);
        line(yt - QPointF(4, 0), yt + QPointF(4, 0), C_LINE, 1.2, false);
        label(QString::number(i), xt + QPointF(-3, 17), 12, C_MUTE);
        label(QString::number(i), yt + QPointF(8, 5), 12, C_MUTE);
    }
    label(QStringLiteral("O"), f(0, 0) + QPointF(-16, 16), 13, C_MUTE);
    label(QStringLiteral("x"), f(hi, 0) + QPointF(-12, 20), 14, C_MUTE);
    label(QStringLiteral("y"), f(0, hi) + QPointF(8, 4), 14, C_MUTE);
    dashed(f(lo, lo), f(hi, hi), C_MUTE, 1.2);
    label(QStringLiteral("y = x"), f(3.3, 3.3) + QPointF(8, -6), 13, C_MUTE);
    // Both curves revealed left to right, each kept inside the window.
    QList<QPointF> exp_points, ln_points;
    // Points above 4.05 are left out, so exp stops near x = 1.4 while the sweep goes on to 4. The
    // curve is therefore complete well before the ln one.
    for (double x = lo; x <= lerp(lo, hi, rev); x += 0.03)
        if (std::exp(x) <= 4.05) exp_points << f(x, std::exp(x));
    // Starts above 0, where the logarithm is defined. The first sample, at 0.06, is about -2.81
    // and is dropped; the one at 0.09, about -2.41, begins the curve.
    for (double x = 0.06; x <= lerp(0.06, hi, rev); x += 0.03)
        if (std::log(x) >= -2.55) ln_points << f(x, std::log(x));
    polyline(exp_points, C_A, 2.6);
    polyline(ln_points, C_C, 2.6);
    label(QStringLiteral("exp"), f(1.05, std::exp(1.05)) + QPointF(6, 2), 15, C_A);
    label(QStringLiteral("ln"), f(3.2, std::log(3.2)) + QPointF(6, -4), 15, C_C);
    if (t >= 0.35) {
        // M on exp and its mirror image M′ on ln: (a, eᵃ) and (eᵃ, a) about y = x.
        const double a = lerp(0, 1.15, _ease((t - 0.35) / 0.5)), ea = std::exp(a);
        const QPointF M = f(a, ea), M2 = f(ea, a);
        dashed(M, f(a, 0), faded(C_A, 0.5), 1);
        dashed(M, f(0, ea), faded(C_A, 0.5), 1);
        dashed(M2, f(ea, 0), faded(C_C, 0.5), 1);
        dashed(M2, f(0, a), faded(C_C, 0.5), 1);
        dashed(M, M2, C_GOLD, 1.4);
        // The midpoint has both coordinates equal to half of a + ea, so it lies on the line y = x
        // wherever M is; this is what shows the symmetry.
        disc(mid(M, M2), 3, C_MUTE);
        disc(M, 5, C_A);
        disc(M2, 5, C_C);
        label(QStringLiteral("M(a, e^a)"), M + QPointF(9, -8), 13, C_A);
        label(QStringLiteral("M'(e^a, a)"), M2 + QPointF(9, -8), 13, C_C);
    }
    // 8 units below the top whatever the height: what rises above is clipped.
    if (t >= 0.9) label(QStringLiteral("exp و ln متناظرتان حول y = x"), {0.5 * W - 130, 8}, 18, C_GOLD);
}

void Canvas::_draw_integral(double W, double H) {
    const double m = std::min(W, H), a = 0.0, b = 1.5;
    const Frame f{0.22 * W, 0.8 * H, 0.22 * m};
    const auto y = [](double x) { return x * x; };
    // Grows from 2 to 24 in whole steps, as the fraction is cut off. The lower bound of 1 protects
    // the division that gives dx.
    const int n = std::max(1, int(lerp(2, 24, _ease(t))));
    axes(f.ox, f.oy);
    // Left endpoints of an increasing function: every rectangle lies under the curve.
    const double dx = (b - a) / n;
    for (int i = 0; i < n; ++i) {
        const double x = a + i * dx;
        // The corner on the curve is the upper left one and the corner on the axis the lower
        // right, which gives the rectangle a positive size. The first has no height because y(0) =
        // 0. Two rectangles cover 0.75 · 0.5625, about 0.42, and 24 about 1.056, still under the
        // exact 1.125.
        rect(QRectF(f(x, y(x)), f(x + dx, 0)), faded(C_C, 0.28), C_C, 1);
    }
    // Drawn after the rectangles so the curve stays on top of them, and carried on to 1.62, a
    // little beyond the end of the interval.
    sampled(y, 0.0, 1.62, 0.04, f.ox, f.oy, f.sc, C_B, 2.5);
    // The limit is written into this label and into the formula below, so both texts have to
    // follow a change of b.
    label(QStringLiteral("1.5"), {f.ox + b * f.sc - 6, f.oy + 18}, 14, C_MUTE);
    // ∫ₐᵇ x² dx = (b³ − a³)/3.
    const double exact = (b * b * b - a * a * a) / 3.0;
    if (t >= 0.88) label(QStringLiteral("∫₀^1.5 x² dx = %1").arg(fixed(exact, 3)), {0.5 * W - 110, 0.1 * H}, 22, C_GOLD);
}
