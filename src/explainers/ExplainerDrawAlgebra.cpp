// The drawings of the algebra, probability and statistics topics: area models, plots and a tree
// with fixed sample values whose parts appear, grow or move with t.
#include "explainers/ExplainerCanvas.h"

#include <QFontMetricsF>
#include <array>
#include <cmath>
#include <numeric>

namespace {
using Canvas = ExplainerPlayer::ExplainerCanvas;
}  // namespace

// Maps each topic id to the method that draws it, so a new drawing needs its line here besides its
// body. The methods keep nothing between calls: each builds the whole picture from the canvas size
// and t, so a jump backwards needs no reset. Inserting an id that the table already holds replaces
// its drawing.
void Canvas::add_algebra_drawings(QHash<QString, Drawing>& table) {
    table.insert(QStringLiteral("sets"), &Canvas::_draw_sets);
    table.insert(QStringLiteral("identity"), &Canvas::_draw_identity);
    table.insert(QStringLiteral("diff_squares"), &Canvas::_draw_diff_squares);
    table.insert(QStringLiteral("systems"), &Canvas::_draw_systems);
    table.insert(QStringLiteral("quadratic"), &Canvas::_draw_quadratic);
    table.insert(QStringLiteral("complex"), &Canvas::_draw_complex);
    table.insert(QStringLiteral("stats"), &Canvas::_draw_stats);
    table.insert(QStringLiteral("probability"), &Canvas::_draw_probability);
    table.insert(QStringLiteral("prob_tree"), &Canvas::_draw_prob_tree);
}

// The centres stand 1.2 r apart, less than 2 r, so the circles overlap and the midpoint lies in
// both. On 400 by 300, r is 66 and the centres are 79.2 apart. The second disc is translucent and
// leaves the first visible through it.
void Canvas::_draw_sets(double W, double H) {
    const double r = 0.22 * std::min(W, H);
    const QPointF ca(0.5 * W - 0.6 * r, 0.52 * H), cb(0.5 * W + 0.6 * r, 0.52 * H);
    if (t >= 0.05) {
        disc(ca, r, faded(C_A, 0.22));
        arc(ca, r, 0, 360, 64, C_A, 2);
        label(QStringLiteral("A"), ca + QPointF(-0.7 * r, -0.6 * r), 22, C_A);
    }
    if (t >= 0.4) {
        disc(cb, r, faded(C_C, 0.22));
        arc(cb, r, 0, 360, 64, C_C, 2);
        label(QStringLiteral("B"), cb + QPointF(0.5 * r, -0.6 * r), 22, C_C);
    }
    if (t >= 0.7) {
        disc(mid(ca, cb), 5, C_GOLD);
        label(QStringLiteral("A ∩ B"), mid(ca, cb) + QPointF(-14, 0.5 * r), 16, C_TEXT);
    }
}

// Splits a square of side a + b into its four pieces. For a side of 300, a is 180 and b is 120,
// and the areas 32400 + 2 · 21600 + 14400 make 90000 = 300². The two ab pieces move along one axis
// and b² along both, so the gaps between neighbours stay equal.
void Canvas::_draw_identity(double W, double H) {
    const double side = 0.6 * std::min(W, H), ox = (W - side) / 2, oy = (H - side) / 2 + 10;
    // a : b = 3 : 2; the pieces other than a² drift apart by up to 8 units.
    const double a = 0.6 * side, b = 0.4 * side, split = _ease((t - 0.4) / 0.35), gap = 8 * split;
    rect(QRectF(ox, oy, a, a), faded(C_A, 0.35), C_A, 2);
    rect(QRectF(ox + a + gap, oy + a + gap, b, b), faded(C_C, 0.35), C_C, 2);
    rect(QRectF(ox + a + gap, oy, b, a), faded(C_GOLD, 0.3), C_GOLD, 2);
    rect(QRectF(ox, oy + a + gap, a, b), faded(C_GOLD, 0.3), C_GOLD, 2);
    if (t > 0.2) label(QStringLiteral("a²"), {ox + a / 2 - 10, oy + a / 2}, 20, C_TEXT);
    // Split beyond 0.4, that is t > 0.54, written on t so the threshold is exact.
    if (t > 0.54) {
        label(QStringLiteral("ab"), {ox + a + gap + b / 2 - 10, oy + a / 2}, 18, C_TEXT);
        label(QStringLiteral("ab"), {ox + a / 2 - 10, oy + a + gap + b / 2}, 18, C_TEXT);
        label(QStringLiteral("b²"), {ox + a + gap + b / 2 - 8, oy + a + gap + b / 2}, 18, C_TEXT);
    }
    // Placed 40 below the undivided square, which clears the lower pieces after their drift of 8.
    if (t >= 0.95) label(QStringLiteral("(a+b)² = a² + 2ab + b²"), {ox - 6, oy + side + 40}, 22, C_GOLD);
}

// Takes b = 0.4 a, so what remains is a² - 0.16 a² = 0.84 a², the same as 0.6 a times 1.4 a. The
// small square must be painted after the large one, as it covers its corner.
void Canvas::_draw_diff_squares(double W, double H) {
    const double a = 0.55 * std::min(W, H), b = 0.4 * a, ox = (W - a) / 2, oy = (H - a) / 2 + 6;
    rect(QRectF(ox, oy, a, a), faded(C_GOLD, 0.2), C_GOLD, 2);
    label(QStringLiteral("a²"), {ox + 8, oy + 22}, 18, C_TEXT);
    label(QStringLiteral("a"), {ox + a / 2 - 6, oy - 8}, 16, C_GOLD);
    if (t >= 0.4) {
        // Cut out with the page's own colour, so only its outline tells it from the background.
        rect(QRectF(ox + a - b, oy + a - b, b, b), background(), C_B, 2);
        label(QStringLiteral("b²"), {ox + a - b + 6, oy + a - b + 18}, 16, C_B);
    }
    if (t >= 0.85) label(QStringLiteral("a² − b² = (a − b)(a + b)"), {0.5 * W - 150, 0.07 * H}, 20, C_GOLD);
}

// Draws both lines in the coordinates of f, which turns a pair (x, y) into a canvas point with y
// upwards. The second line starts at t = 0.3 and has its full length at 0.8, the moment the
// intersection is marked.
void Canvas::_draw_systems(double W, double H) {
    const Frame f{0.42 * W, 0.62 * H, 0.14 * std::min(W, H)};
    const double a1 = 0.5, b1 = 1, a2 = -1, b2 = 4;
    axes(f.ox, f.oy);
    grown_line(f, a1, b1, _ease(t / 0.5), C_A);
    const double f2 = _ease((t - 0.3) / 0.5);
    if (f2 > 0) grown_line(f, a2, b2, f2, C_C);
    if (t >= 0.8) {
        // a1·x + b1 = a2·x + b2.
        const double x = (b2 - b1) / (a1 - a2), y = a1 * x + b1;
        const QPointF P = f(x, y);
        dashed(f(x, 0), P, C_MUTE, 1);
        dashed(f(0, y), P, C_MUTE, 1);
        disc(P, 6, C_GOLD);
        label(QStringLiteral("(%1 , %2)").arg(QString::number(x), QString::number(y)), P + QPointF(8, -8), 18, C_GOLD);
    }
}

void Canvas::_draw_quadratic(double W, double H) {
    const Frame f{0.5 * W, 0.55 * H, 0.14 * std::min(W, H)};
    // 0.5(x + 1)(x − 2) = a x² + b x + c.
    const double a = 0.5, b = -0.5, c = -1.0;
    // Evaluated as nested products: for x = 2 it is (1 - 0.5) · 2 - 1 = 0, a root.
    const auto y = [&](double x) { return (a * x + b) * x + c; };
    axes(f.ox, f.oy);
    traced(
        [&](double u) {
            // u runs from 0 to 1 and x from -2.4 to 3.2, which takes in both roots with some curve
            // beyond each.
            const double x = -2.4 + 5.6 * u;
            return f(x, y(x));
        },
        60, _ease(t / 0.4), C_B, 2.5);
    if (t >= 0.3) label(QStringLiteral("Δ = b² − 4ac"), {0.5 * W - 110, 0.08 * H}, 22, C_GOLD);
    if (t >= 0.55) {
        const double delta = b * b - 4 * a * c;
        // The discriminant is 0.25 + 2 = 2.25 with root 1.5, giving -1 and 2. Other coefficients
        // must keep it from being negative, or the square root is NaN.
        for (const double root : {(-b - std::sqrt(delta)) / (2 * a), (-b + std::sqrt(delta)) / (2 * a)}) disc(f(root, 0), 5, C_C);
        // The two labels stand at x = -1 and x = 2 by hand and not from the computed roots, so a
        // change of the coefficients has to move them too.
        label(QStringLiteral("x₁"), {f.ox - f.sc - 14, f.oy + 24}, 16, C_C);
        label(QStringLiteral("x₂"), {f.ox + 2 * f.sc - 10, f.oy + 24}, 16, C_C);
    }
    if (t >= 0.85) label(QStringLiteral("x = (−b ± √Δ) / 2a"), {0.5 * W - 140, 0.9 * H}, 20, C_GOLD);
}

// re and im are whole numbers, so the labels print without decimals and the modulus shows √13 from
// 9 + 4. The arrow grows over the entire animation, while the end point and its label are there
// from the start.
void Canvas::_draw_complex(double W, double H) {
    const Frame f{0.32 * W, 0.62 * H, 0.13 * std::min(W, H)};
    const int re = 3, im = 2;
    const QPointF O = f(0, 0), P = f(re, im);
    axes(f.ox, f.oy);
    label(QStringLiteral("Re"), {W - 50, f.oy - 8}, 14, C_MUTE);
    label(QStringLiteral("Im"), {f.ox + 8, 24.0}, 14, C_MUTE);
    if (t >= 0.35) {
        dashed(f(re, 0), P, C_MUTE, 1);
        dashed(f(0, im), P, C_MUTE, 1);
        label(QStringLiteral("a=%1").arg(re), {P.x() - 4, f.oy + 16}, 14, C_A);
        label(QStringLiteral("b=%1").arg(im), {f.ox - 38, P.y() + 4}, 14, C_C);
    }
    _arrow(O, lerp(O, P, _ease(t)), C_GOLD);
    disc(P, 5, C_GOLD);
    label(QStringLiteral("z = %1 + %2i").arg(re).arg(im), P + QPointF(8, -8), 16, C_TEXT);
    // |a + bi| = √(a² + b²).
    if (t >= 0.85)
        label(QStringLiteral("|z| = √(") + QString::number(re) + QStringLiteral("²+") + QString::number(im) + QStringLiteral("²) = √") +
                  QString::number(re * re + im * im),
              {0.5 * W - 100, 0.08 * H}, 20, C_GOLD);
}

void Canvas::_draw_stats(double W, double H) {
    static constexpr std::array<int, 5> values{4, 6, 8, 10, 7};
    const double m = std::min(W, H), yb = 0.82 * H, unit = 0.06 * m, bw = 0.09 * m, grow = _ease(t / 0.7);
    // The sum starts from 0.0 to keep it a double: 35 / 5 gives 7 here, but with an integer start
    // a sum of 36 would give 7 and not 7.2.
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    line({20.0, yb}, {W - 20, yb}, C_LINE, 1.5, false);
    for (size_t i = 0; i < values.size(); ++i) {
        // The bars share one growth factor and so keep their proportions; they stand 1.6 bar
        // widths apart. With the smaller side at 300 a unit is 18, and the value 10 ends 180 above
        // the base line.
        const double x = 0.18 * W + i * (bw + 0.6 * bw), top = yb - values[i] * unit * grow;
        rect(QRectF(x, top, bw, yb - top), faded(C_B, 0.5), C_B, 2);
        label(QString::number(values[i]), {x + 0.25 * bw, top - 8}, 16, C_TEXT);
    }
    // The mean is drawn at full scale, without the growth factor, so it waits until the bars have
    // finished growing at t = 0.7. Shown earlier it would stand too high against them.
    if (t >= 0.72) {
        const double level = yb - mean * unit;
        dashed({0.18 * W - 10, level}, {W - 30, level}, C_GOLD, 2);
        label(QStringLiteral("المتوسط = %1").arg(QString::number(mean)), {W - 120, level - 8}, 16, C_GOLD);
    }
}

// The square has side 1 in probability: A is a strip 0.6 wide at the left and B a strip 0.5 high
// at the bottom. Their overlap has the area 0.6 · 0.5 = 0.30. Canvas y grows downwards, so the
// upper edge of B lies at 1 - pb of the side.
void Canvas::_draw_probability(double W, double H) {
    const double s = 0.6 * std::min(W, H), ox = (W - s) / 2, oy = (H - s) / 2 + 6;
    // Independent events: P(A ∩ B) = P(A)·P(B), the area of the overlap in the unit square.
    const double pa = 0.6, pb = 0.5, pab = pa * pb;
    rect(QRectF(ox, oy, s, s), QColor(), C_LINE, 2);
    if (t >= 0.3) {
        rect(QRectF(ox, oy, pa * s, s), faded(C_A, 0.18), QColor(), 0);
        dashed({ox + pa * s, oy}, {ox + pa * s, oy + s}, C_A, 1.5);
        label(QStringLiteral("P(A)=%1").arg(fixed(pa, 1)), {ox + 0.3 * s - 22, oy - 8}, 14, C_A);
    }
    if (t >= 0.5) {
        dashed({ox, oy + (1 - pb) * s}, {ox + s, oy + (1 - pb) * s}, C_C, 1.5);
        label(QStringLiteral("P(B)=%1").arg(fixed(pb, 1)), {ox + s + 6, oy + (1 - pb) * s}, 14, C_C);
    }
    if (t >= 0.72) {
        rect(QRectF(ox, oy + (1 - pb) * s, pa * s, pb * s), faded(C_GOLD, 0.45), QColor(), 0);
        // At 0.75 of the side, halfway down the overlap, which reaches from 0.5 to the bottom
        // edge.
        label(fixed(pab, 2), {ox + 6, oy + 0.75 * s}, 16, C_TEXT);
    }
    if (t >= 0.9) label(QStringLiteral("P(A∩B) = P(A)·P(B) = %1").arg(fixed(pab, 2)), {0.5 * W - 140, 0.05 * H}, 18, C_GOLD);
}

// The tree grows in two halves: the first branches until t = 0.5, the second from there to the
// end. Nodes sit at fractions of the canvas, so the tree stretches with it.
void Canvas::_draw_prob_tree(double W, double H) {
    const double pa = 0.6, pb_given_a = 0.5;
    const QPointF R(0.16 * W, 0.5 * H), A(0.5 * W, 0.26 * H), notA(0.5 * W, 0.74 * H);
    const double f1 = _ease(t / 0.5), f2 = _ease((t - 0.5) / 0.5);
    disc(R, 6, C_GOLD);
    if (f1 > 0) {
        line(R, lerp(R, A, f1), C_A, 2.5);
        line(R, lerp(R, notA, f1), C_C, 2.5);
    }
    if (t >= 0.45) {
        disc(A, 5, C_A);
        disc(notA, 5, C_C);
        label(QStringLiteral("P(A)=%1").arg(fixed(pa, 1)), mid(R, A) + QPointF(-10, -10), 14, C_A);
        // The two branches of a node add up to 1.
        label(QStringLiteral("P(Ā)=%1").arg(fixed(1 - pa, 1)), mid(R, notA) + QPointF(-10, 18), 14, C_C);
    }
    if (f2 > 0) {
        // Each row holds the node a branch leaves, the leaf it reaches and its colour. The first
        // row's leaf is written again for the P(B|A) label below, and the two must stay the same.
        const struct {
            QPointF node, leaf;
            QColor col;
        } branches[] = {{A, {0.84 * W, 0.14 * H}, C_A},
                        {A, {0.84 * W, 0.38 * H}, C_MUTE},
                        {notA, {0.84 * W, 0.62 * H}, C_C},
                        {notA, {0.84 * W, 0.86 * H}, C_MUTE}};
        for (const auto& branch : branches) {
            line(branch.node, lerp(branch.node, branch.leaf, f2), branch.col, 2);
            if (f2 >= 0.95) disc(branch.leaf, 4, branch.col);
        }
    }
    if (t >= 0.92) {
        // Beside its leaf; where the canvas is too narrow for that, above the leaf and whole.
        const QString text = QStringLiteral("P(B|A)=%1").arg(fixed(pb_given_a, 1));
        const QPointF leaf(0.84 * W, 0.14 * H);
        // room is the greatest x at which the text still ends 4 before the right edge. For a text
        // 60 wide and W = 800, the leaf is at 672 and 680 is within 736, so the label stands
        // beside it. With W = 400, 344 exceeds 336, and the label moves to x = 336 above the leaf.
        const double room = W - 4 - QFontMetricsF(_font(13)).horizontalAdvance(text);
        label(text, leaf.x() + 8 <= room ? leaf + QPointF(8, 2) : QPointF(room, leaf.y() - 8), 13, C_TEXT);
    }
}
