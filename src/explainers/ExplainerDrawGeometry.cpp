// The drawings of the geometry and trigonometry topics: fixed sample figures whose parts appear,
// move or are labelled as t runs from 0 to 1.
#include "explainers/ExplainerCanvas.h"

#include <QtMath>
#include <cmath>

namespace {
using Canvas = ExplainerPlayer::ExplainerCanvas;

// ramp[a, b] of the play position t.
double ramp(double t, double a, double b) { return Canvas::_ease((t - a) / (b - a)); }
// w = 0 gives p and w = 1 gives q. Nothing clamps w here, so a caller that passes more than 1 goes
// past q.
QPointF lerp(QPointF p, QPointF q, double w) { return p + (q - p) * w; }
double lerp(double p, double q, double w) { return p + (q - p) * w; }
QPointF mid(QPointF p, QPointF q) { return (p + q) / 2.0; }
// Divides by the length, so v must not be the zero vector.
QPointF normalised(QPointF v) { return v / std::hypot(v.x(), v.y()); }
// A direction on screen at that angle, counter-clockwise from the x axis.
QPointF at_angle(double degrees) { return {std::cos(qDegreesToRadians(degrees)), -std::sin(qDegreesToRadians(degrees))}; }
// Works on a copy of the colour, so a shared constant such as C_A keeps its own alpha.
QColor faded(QColor col, double alpha) {
    col.setAlphaF(float(alpha));
    return col;
}
// A value that rounds to zero is written without its sign.
QString two_decimals(double value) { return Canvas::fixed(std::abs(value) < 0.005 ? 0.0 : value, 2); }
}  // namespace

// Binds each topic name to the member function that draws it. The name is the lookup key, so
// renaming one here means renaming it wherever the topic is asked for; a name inserted twice keeps
// the later drawing.
void Canvas::register_geometry(QHash<QString, Drawing>& table) {
    table.insert(QStringLiteral("pythagore"), &Canvas::_draw_pythagore);
    table.insert(QStringLiteral("thales"), &Canvas::_draw_thales);
    table.insert(QStringLiteral("vectors"), &Canvas::_draw_vectors);
    table.insert(QStringLiteral("scalar_product"), &Canvas::_draw_scalar_product);
    table.insert(QStringLiteral("homothety"), &Canvas::_draw_homothety);
    table.insert(QStringLiteral("barycenter"), &Canvas::_draw_barycenter);
    table.insert(QStringLiteral("inscribed_angle"), &Canvas::_draw_inscribed_angle);
    table.insert(QStringLiteral("central_symmetry"), &Canvas::_draw_central_symmetry);
    table.insert(QStringLiteral("space_geo"), &Canvas::_draw_space_geo);
    table.insert(QStringLiteral("trig_right"), &Canvas::_draw_trig_right);
    table.insert(QStringLiteral("trig_circle"), &Canvas::_draw_trig_circle);
    table.insert(QStringLiteral("oriented_angles"), &Canvas::_draw_oriented_angles);
}

// Builds a 3-4-5 triangle on the unit u with its right angle at C: legs 3u and 4u, hypotenuse √(9
// + 16)u = 5u. The square sides passed below are those lengths written out, so moving A or B means
// changing them too. The play is cut into three stretches: letters, squares on the legs, square on
// the hypotenuse.
void Canvas::_draw_pythagore(double W, double H) {
    const double m = std::min(W, H), u = 0.16 * m;
    const QPointF C(0.5 * W - 1.5 * u, 0.62 * H), A = C + QPointF(0, -4 * u), B = C + QPointF(3 * u, 0);
    const double p1 = ramp(t, 0, 0.33), p2 = ramp(t, 0.33, 0.70), p3 = ramp(t, 0.70, 1);
    // Each side takes the colour of the letter it is labelled with, the one of the opposite
    // corner: CA is b and uses C_B.
    line(C, A, C_B, 3);
    line(C, B, C_A, 3);
    line(A, B, C_C, 3);
    const double s = 0.28 * u;
    polyline({C, C + QPointF(s, 0), C + QPointF(s, -s), C + QPointF(0, -s)}, C_LINE, 2, true);
    if (p2 > 0) {
        // The directions point away from the triangle, left of the upright leg and below the level
        // one; y grows downwards on screen, so (0, 1) is down. The fill strengthens with p2 up to
        // an alpha of 0.18.
        _filled_square(C, A, {-1, 0}, 4 * u, C_B, 0.18 * p2);
        _filled_square(B, C, {0, 1}, 3 * u, C_A, 0.18 * p2);
    }
    if (p3 > 0) _filled_square(A, B, _outward(A, B, C), 5 * u, C_C, 0.18 * p3);
    // p1 serves only as a switch: the letters appear at full strength as soon as it leaves zero.
    if (p1 > 0) {
        label(QStringLiteral("a"), mid(C, B) + QPointF(-6, 20), 18, C_A);
        label(QStringLiteral("b"), mid(C, A) + QPointF(-22, 0), 18, C_B);
        label(QStringLiteral("c"), mid(A, B) + QPointF(12, -6), 18, C_C);
    }
    if (p3 >= 1) label(QStringLiteral("a² + b² = c²"), {0.5 * W - 80, 0.12 * H}, 26, C_GOLD);
}

// Two rays from O are cut by two transversals. d1 and d2 have length 1, so a factor k is a true
// distance from O, and using the same k on both rays is what makes the transversals parallel.
void Canvas::_draw_thales(double W, double H) {
    const double m = std::min(W, H), L = 1.05 * m;
    const QPointF O(0.16 * W, 0.22 * H), d1 = normalised({0.96, 0.18}), d2 = normalised({0.52, 0.94});
    // The moving cut stays between the fixed one at 0.42 L and the ray ends at L. OA/OA' therefore
    // falls from 0.42/0.55 ≈ 0.76 to 0.42/0.82 ≈ 0.51.
    const double k2 = lerp(0.55 * L, 0.82 * L, ramp(t, 0, 1));
    line(O, O + L * d1, C_LINE, 2);
    line(O, O + L * d2, C_LINE, 2);
    disc(O, 4, C_TEXT);
    label(QStringLiteral("O"), O + QPointF(-18, 4), 16, C_TEXT);
    const auto transversal = [&](double k, const QColor& col, const QString& a, const QString& b) {
        const QPointF P = O + k * d1, Q = O + k * d2;
        line(P, Q, col, 2.5);
        disc(P, 4, col);
        disc(Q, 4, col);
        label(a, P + QPointF(6, -6), 16, col);
        label(b, Q + QPointF(6, 10), 16, col);
    };
    transversal(0.42 * L, C_A, QStringLiteral("A"), QStringLiteral("B"));
    transversal(k2, C_C, QStringLiteral("A'"), QStringLiteral("B'"));
    if (t >= 0.7) label(QStringLiteral("OA/OA' = OB/OB' = AB/A'B'"), {0.5 * W - 150, 0.08 * H}, 22, C_GOLD);
}

// Shows the triangle rule by sliding v, unchanged in length and direction, from the common origin
// o to the tip of u. Once s reaches o + u, the tip of v is o + u + v, where the sum arrow ends.
void Canvas::_draw_vectors(double W, double H) {
    const QPointF o(0.3 * W, 0.62 * H), u(0.26 * W, -0.12 * H), v(0.12 * W, -0.34 * H);
    const QPointF s = lerp(o, o + u, ramp(t, 0, 1));
    _arrow(o, o + u, C_A, QStringLiteral("u"));
    _arrow(s, s + v, C_B, QStringLiteral("v"));
    if (t >= 0.6) _arrow(o, o + u + v, C_GOLD, QStringLiteral("u + v"));
    label(QStringLiteral("قاعدة المثلّث"), {0.5 * W - 80, 0.1 * H}, 22, C_TEXT);
}

// The angle of 42 degrees is written separately in v, in the foot F and in the arc, so the three
// must change together.
void Canvas::_draw_scalar_product(double W, double H) {
    const double m = std::min(W, H);
    const QPointF o(0.3 * W, 0.64 * H), u(0.42 * m, 0), v = 0.34 * m * at_angle(42);
    // The foot of the perpendicular from the tip of v. Keeping o's height is right only because u
    // is horizontal. Its distance, 0.34 m · cos 42° ≈ 0.25 m, is less than u's 0.42 m, so F falls
    // on u.
    const QPointF F = o + QPointF(0.34 * m * std::cos(qDegreesToRadians(42.0)), 0);
    _arrow(o, o + u, C_A, QStringLiteral("u"));
    if (t >= 0.2) _arrow(o, o + v, C_B, QStringLiteral("v"));
    if (t >= 0.45) {
        arc(o, 34, 0, 42, 32, C_GOLD, 2);
        label(QStringLiteral("θ"), o + QPointF(42, -10), 16, C_GOLD);
    }
    if (t >= 0.55) {
        dashed(o + v, F, C_MUTE, 1);
        line(o, F, C_GOLD, 3);
    }
    if (t >= 0.85) label(QStringLiteral("u·v = |u|·|v|·cos θ"), {0.5 * W - 120, 0.1 * H}, 22, C_GOLD);
}

// The factor k grows from 1, where the image covers the original triangle, to 2, where each corner
// is twice as far from O.
void Canvas::_draw_homothety(double W, double H) {
    const double m = std::min(W, H), k = lerp(1, 2, ramp(t, 0, 1));
    const QPointF O(0.22 * W, 0.8 * H);
    const QList<QPointF> P{O + QPointF(0.18 * m, -0.18 * m), O + QPointF(0.4 * m, -0.1 * m), O + QPointF(0.26 * m, -0.42 * m)};
    QList<QPointF> Q;
    // Scales the offset from O, not the point itself, so O stays fixed. At k = 2 the corner at
    // offset (0.18 m, -0.18 m) lands at (0.36 m, -0.36 m).
    for (const QPointF& p : P) Q << O + k * (p - O);
    polyline(P, C_A, 2, true);
    polyline(Q, C_C, 2.5, true);
    for (const QPointF& q : Q) dashed(O, q, C_MUTE, 1);
    disc(O, 5, C_GOLD);
    label(QStringLiteral("O"), O + QPointF(-18, 6), 16, C_GOLD);
    label(QStringLiteral("k = ") + fixed(k, 2), {0.5 * W - 60, 0.1 * H}, 22, C_GOLD);
}

// Weights 1 and 3 put G at (A + 3B)/4, three quarters of the way from A to B: x = (0.25 + 3 ·
// 0.78)/4 W ≈ 0.65 W. The moving point starts on A and ends there.
void Canvas::_draw_barycenter(double W, double H) {
    const QPointF A(0.25 * W, 0.55 * H), B(0.78 * W, 0.55 * H), G = (1 * A + 3 * B) / 4;
    const QPointF Gt = lerp(A, G, ramp(t, 0, 1));
    line(A, B, C_LINE, 2);
    // The radius grows by 3 for each unit of weight, giving 9 for A and 15 for B, so the heavier
    // point looks heavier. The weights also appear in G and in the labels.
    disc(A, 6 + 3 * 1, faded(C_A, 0.6));
    disc(B, 6 + 3 * 3, faded(C_C, 0.6));
    label(QStringLiteral("A (1)"), A + QPointF(-6, -24), 16, C_A);
    label(QStringLiteral("B (3)"), B + QPointF(-6, -34), 16, C_C);
    disc(Gt, 6, C_GOLD);
    label(QStringLiteral("G"), Gt + QPointF(-6, 22), 18, C_GOLD);
    if (t >= 0.85) label(QStringLiteral("G = (α·A + β·B)/(α+β)"), {0.5 * W - 120, 0.12 * H}, 20, C_GOLD);
}

// A at 210° and B at 330° are 120° apart seen from the centre, and C at the top sees them under
// 60°, which is the two-to-one ratio in the closing label. The central angle is drawn first, then
// the inscribed one.
void Canvas::_draw_inscribed_angle(double W, double H) {
    const double R = 0.32 * std::min(W, H);
    const QPointF c(0.5 * W, 0.54 * H), A = c + R * at_angle(210), B = c + R * at_angle(330), C = c + R * at_angle(90);
    arc(c, R, 0, 360, 72, C_B, 2);
    disc(A, 4, C_TEXT);
    disc(B, 4, C_TEXT);
    label(QStringLiteral("A"), A + QPointF(-18, 8), 16, C_TEXT);
    label(QStringLiteral("B"), B + QPointF(8, 8), 16, C_TEXT);
    if (t >= 0.3) {
        line(c, A, C_A, 2.5);
        line(c, B, C_A, 2.5);
        disc(c, 4, C_GOLD);
        label(QStringLiteral("O"), c + QPointF(-18, -6), 16, C_GOLD);
    }
    if (t >= 0.6) {
        line(C, A, C_C, 2.5);
        line(C, B, C_C, 2.5);
        disc(C, 4, C_C);
        label(QStringLiteral("C"), C + QPointF(-6, -10), 16, C_C);
    }
    if (t >= 0.85) label(QStringLiteral("المركزية = 2 × المحيطية"), {0.5 * W - 150, 0.05 * H}, 18, C_GOLD);
}

// The image of p is 2 · O - p, the point for which O is the midpoint.
void Canvas::_draw_central_symmetry(double W, double H) {
    const double m = std::min(W, H), w = ramp(t, 0, 1);
    const QPointF O(0.5 * W, 0.54 * H);
    const QList<QPointF> P{O + QPointF(-0.3 * m, -0.26 * m), O + QPointF(-0.1 * m, -0.32 * m), O + QPointF(-0.16 * m, -0.1 * m)};
    QList<QPointF> Q;
    // Interpolates from O to the final image, so the triangle grows out of the centre: a single
    // point at w = 0, half size at w = 0.5, full size at w = 1.
    for (const QPointF& p : P) Q << lerp(O, 2 * O - p, w);
    polyline(P, C_A, 2.5, true);
    label(QStringLiteral("M"), P[1] + QPointF(0, -10), 16, C_A);
    polyline(Q, C_C, 2.5, true);
    if (t >= 0.6) {
        // These lines and the M′ label use the final image points, not the growing Q, so they are
        // in their end position from the moment they appear.
        dashed(P[0], 2 * O - P[0], C_MUTE, 1);
        dashed(P[1], 2 * O - P[1], C_MUTE, 1);
        label(QStringLiteral("M′"), 2 * O - P[1] + QPointF(0, 12), 16, C_C);
    }
    disc(O, 5, C_GOLD);
    label(QStringLiteral("O"), O + QPointF(8, -4), 16, C_GOLD);
    if (t >= 0.85) label(QStringLiteral("O منتصف [M M′]"), {0.5 * W - 130, 0.08 * H}, 18, C_GOLD);
}

// A box in oblique view: the front face ABCD, and the same face shifted by d, up and to the right,
// for the back. Before t = 0.3 it is just a flat rectangle.
void Canvas::_draw_space_geo(double W, double H) {
    const double m = std::min(W, H), w = 0.42 * m, h = 0.3 * m;
    const QPointF d(0.2 * m, -0.16 * m);
    const QPointF A(0.5 * W - 0.5 * w - 0.1 * m, 0.62 * H), B = A + QPointF(w, 0), C = A + QPointF(w, -h), D = A + QPointF(0, -h);
    if (t >= 0.3) {
        // The three edges that meet at A + d are the ones hidden behind the box, hence dashed.
        // With two visible back edges, three joining edges and four in front, that makes the
        // twelve edges of a box.
        dashed(A + d, B + d, C_MUTE, 1);
        dashed(A + d, D + d, C_MUTE, 1);
        dashed(A, A + d, C_MUTE, 1);
        polyline({B + d, C + d, D + d}, C_B, 1.5);
        for (const QPointF& p : {B, C, D}) line(p, p + d, C_B, 1.5);
    }
    polyline({A, B, C, D}, C_A, 2.5, true);
    if (t >= 0.9) label(QStringLiteral("الحجم = الطول × العرض × الارتفاع"), {0.5 * W - 140, 0.1 * H}, 18, C_GOLD);
}

// The right angle is at C and θ is at A, so AC is the adjacent side and CB the opposite one. The
// corner mark is drawn to the left and upwards because the triangle lies on that side of C.
void Canvas::_draw_trig_right(double W, double H) {
    const double m = std::min(W, H), s = 0.04 * m;
    const QPointF A(0.26 * W, 0.7 * H), C = A + QPointF(0.5 * m, 0), B = C + QPointF(0, -0.34 * m);
    line(A, C, C_A, 3);
    line(C, B, C_B, 3);
    line(A, B, C_C, 3);
    polyline({C, C + QPointF(-s, 0), C + QPointF(-s, -s), C + QPointF(0, -s)}, C_LINE, 2, true);
    if (t >= 0.3) {
        // The opening of θ comes from the leg lengths, atan(0.34/0.5) ≈ 34.2°. The two numbers
        // repeat those of C and B above and must follow them, or the arc no longer ends on the
        // hypotenuse.
        arc(A, 34, 0, qRadiansToDegrees(std::atan(0.34 / 0.5)), 32, C_GOLD, 2);
        label(QStringLiteral("θ"), A + QPointF(40, -8), 16, C_GOLD);
    }
    if (t >= 0.5) {
        label(QStringLiteral("المجاور"), mid(A, C) + QPointF(-10, 20), 14, C_A);
        label(QStringLiteral("المقابل"), mid(C, B) + QPointF(8, 0), 14, C_B);
        label(QStringLiteral("الوتر"), mid(A, B) + QPointF(-34, -10), 14, C_C);
    }
    if (t >= 0.85) {
        const QPointF at(0.5 * W - 150, 0.07 * H);
        label(QStringLiteral("sin θ = المقابل/الوتر"), at, 16, C_GOLD);
        label(QStringLiteral("cos θ = المجاور/الوتر"), at + QPointF(0, 24), 16, C_GOLD);
        label(QStringLiteral("tan θ = المقابل/المجاور"), at + QPointF(0, 48), 16, C_GOLD);
    }
}

// P travels counter-clockwise from 0° to 310°, through all four quadrants. Dropping P onto the
// horizontal axis gives foot: the segment from c to foot is the cosine and the one from foot to P
// is the sine.
void Canvas::_draw_trig_circle(double W, double H) {
    const double R = 0.32 * std::min(W, H), theta = lerp(0, 310, ramp(t, 0, 1));
    const QPointF c(0.5 * W, 0.52 * H), P = c + R * at_angle(theta), foot(P.x(), c.y());
    line({c.x() - R - 30, c.y()}, {c.x() + R + 30, c.y()}, C_LINE, 1.5);
    line({c.x(), c.y() - R - 30}, {c.x(), c.y() + R + 30}, C_LINE, 1.5);
    arc(c, R, 0, 360, 72, C_B, 2);
    line(c, foot, C_C, 3);
    line(foot, P, C_A, 3);
    line(c, P, C_GOLD, 2);
    disc(P, 5, C_GOLD);
    const double r = qDegreesToRadians(theta);
    // The values come from the angle itself, not from screen coordinates, so the sine is positive
    // above the axis. At 270° the computed cosine is a tiny negative number, which would otherwise
    // be written as -0.00.
    label(QStringLiteral("cos θ = %1    sin θ = %2").arg(two_decimals(std::cos(r)), two_decimals(std::sin(r))),
          {0.5 * W - 120, 0.07 * H}, 20, C_GOLD);
}

// Illustrates the sum rule for oriented angles. v turns from u to 140° in a ramp that ends at t =
// 0.6, before w comes in at 0.7, so the second arc can start from a fixed 140°.
void Canvas::_draw_oriented_angles(double W, double H) {
    const double R = 0.3 * std::min(W, H), phi = lerp(0, 140, ramp(t, 0, 0.6));
    const QPointF O(0.5 * W, 0.58 * H);
    disc(O, 5, C_GOLD);
    label(QStringLiteral("O"), O + QPointF(-16, 16), 16, C_GOLD);
    _arrow(O, O + R * QPointF(1, 0), C_A, QStringLiteral("u"));
    // At the start v lies on top of u, so its letter is held back until the two have begun to
    // part.
    _arrow(O, O + R * at_angle(phi), C_B, t > 0.05 ? QStringLiteral("v") : QString());
    // Below 0.05 radians, about 3°, the arc would be no more than a dot on u.
    if (qDegreesToRadians(phi) > 0.05) {
        arc(O, 0.45 * R, 0, phi, 32, C_GOLD, 2.5);
        disc(O + 0.45 * R * at_angle(phi), 3.5, C_GOLD);
    }
    // Placed along the bisector, phi / 2, and outside the arc, so the letter stays in the middle
    // of the opening as it widens.
    if (t >= 0.35) label(QStringLiteral("θ"), O + 0.62 * R * at_angle(phi / 2) + QPointF(-6, -6), 18, C_GOLD);
    if (t >= 0.7) {
        _arrow(O, O + R * at_angle(220), C_C, QStringLiteral("w"));
        // From v at 140° to w at 220°, that is 80°, and 140 + 80 = 220 is the angle from u to w.
        // Its radius is larger than the first arc's, which keeps the two apart.
        arc(O, 0.55 * R, 140, 220, 32, C_C, 2);
    }
    if (t >= 0.9) label(QStringLiteral("(u ، v) + (v ، w) = (u ، w)"), {0.5 * W - 160, 0.06 * H}, 20, C_GOLD);
}
