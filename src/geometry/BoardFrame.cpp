// The six modes drawn in the coordinate frame: REPERE, VECTEURS, TRIG, LINE, DOT and COMPLEX.
#include "geometry/BoardMeasures.h"
#include "geometry/BoardModes.h"
#include "geometry/BoardPainter.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace BoardModes {

namespace {

using namespace BoardMeasures;
using C = GeometryCanvas;

const QPointF ORIGIN(0, 0);

// Drops the sign and rounds to a whole degree, so -39.7 reads 40°. Callers that need the direction
// of turn must show it another way.
QString degrees(double angle) { return fixed(std::abs(angle), 0) + QStringLiteral("°"); }
// The sign written in front of |v|, after the value as shown (a value shown as 0.00 takes "+").
QString sign_of(double v) { return value(v).startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QStringLiteral("+"); }
// The head must bring the opening parenthesis, because only the closing one is added here: "A("
// with the point (-3, 2) gives A(-3.00;2.00).
QString pair(const QString& head, QPointF p) {
    return head + value(p.x()) + QLatin1Char(';') + value(p.y()) + QLatin1Char(')');
}
// The colour is taken by value, so the shared palette constants passed in keep their own opacity.
QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

// ---------------------------------------------------------------- REPERE

void repere_draw(BoardPainter& bp, BoardPoints& pts) {
    // The midpoint is computed here, in repere_lines, in repere_metrics and in repere_derive
    // alike; a change to its definition has to reach all four.
    const QPointF a = at(pts, 'A'), b = at(pts, 'B'), i = (a + b) / 2.0;
    bp.line(a, b, C::C_BLUE, 3);
    bp.disc(i, 5, C::C_EMERALD);
    bp.label(i, QStringLiteral("I"), C::C_EMERALD);
    bp._handle(a, C::C_GOLD, QStringLiteral("A"));
    bp._handle(b, C::C_VIOLET, QStringLiteral("B"));
}

void repere_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B');
    // With the starting points A(-3, 2) and B(4, -1) these lines show I(0.50;0.50) and AB = √(49 +
    // 9) = 7.62.
    out << title(QStringLiteral("المعلَم المتعامد (Repère)")) << tex(pair(QStringLiteral("A("), a), C::_COL_AMBER)
        << tex(pair(QStringLiteral("B("), b), C::_COL_TITLE) << plain(QStringLiteral("منتصف [AB] :"))
        << tex(pair(QStringLiteral("I("), (a + b) / 2.0), C::_COL_OK)
        << tex(QStringLiteral("AB=\\sqrt{(x_B-x_A)^2+(y_B-y_A)^2}=") + value(length(b - a)), C::_COL_BLUE, 22);
}

// The metrics carry the unrounded numbers, unlike the info lines. The ordered JSON object keeps
// keys in the order they are first assigned, so moving these lines changes the output order.
void repere_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B');
    out["ax"] = a.x();
    out["ay"] = a.y();
    out["bx"] = b.x();
    out["by"] = b.y();
    out["mid_x"] = (a.x() + b.x()) / 2;
    out["mid_y"] = (a.y() + b.y()) / 2;
    out["dist"] = length(b - a);
}

// Follows whichever point is held, so the letter passed in must be one of this mode's points.
QString repere_bubble(const BoardPoints& pts, char held) {
    const QPointF p = at(pts, held);
    return QLatin1Char('(') + fixed(p.x(), 1) + QStringLiteral(" ; ") + fixed(p.y(), 1) + QLatin1Char(')');
}

// Assigning the whole list replaces anything the caller left in it, so repeated calls do not pile
// up points.
void repere_derive(const BoardPoints& pts, DerivedPoints& out) {
    out = {{QStringLiteral("I"), (at(pts, 'A') + at(pts, 'B')) / 2.0}};
}

// ---------------------------------------------------------------- VECTEURS

struct Vectors {
    // a, b, c and s are positions, while u, v and w are the vectors AB, AC and their sum. s equals
    // a + w, so mixing up s and w shifts the result by A.
    QPointF a, b, c, u, v, w, s;
    double det;
};

// One computation feeds the drawing, lines, metrics, bubble and derived point. At the start u =
// (4, 2) and v = (1, 4.5), so w = (5, 6.5), s = (4, 5) and det = 4·4.5 - 2·1 = 16.
Vectors vectors(const BoardPoints& pts) {
    Vectors k;
    k.a = at(pts, 'A');
    k.b = at(pts, 'B');
    k.c = at(pts, 'C');
    k.u = k.b - k.a;
    k.v = k.c - k.a;
    k.w = k.u + k.v;
    k.s = k.b + k.c - k.a;  // the fourth vertex of the parallelogram on AB and AC
    k.det = cross(k.u, k.v);
    return k;
}

void vecteurs_draw(BoardPainter& bp, BoardPoints& pts) {
    const Vectors k = vectors(pts);
    // The side from B to S repeats AC and the side from C to S repeats AB, so each takes the
    // colour of the arrow it is parallel to. The thin sides come before the arrows and handles
    // that share their ends.
    bp.line(k.b, k.s, C::C_VIOLET, 1);
    bp.line(k.c, k.s, C::C_GOLD, 1);
    bp._arrow(k.a, k.b, C::C_GOLD);
    bp._arrow(k.a, k.c, C::C_VIOLET);
    bp._arrow(k.a, k.s, C::C_EMERALD);
    bp._handle(k.a, C::C_BLUE, QStringLiteral("A"));
    bp._handle(k.b, C::C_GOLD, QStringLiteral("B"));
    bp._handle(k.c, C::C_VIOLET, QStringLiteral("C"));
}

void vecteurs_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const Vectors k = vectors(pts);
    out << title(QStringLiteral("الأشعّة (Vecteurs)")) << tex(pair(QStringLiteral("\\vec{AB}("), k.u), C::_COL_AMBER)
        << tex(pair(QStringLiteral("\\vec{AC}("), k.v), C::_COL_TITLE)
        << tex(pair(QStringLiteral("\\vec{AB}+\\vec{AC}("), k.w), C::_COL_OK)
        << tex(QStringLiteral("\\det(\\vec{AB},\\vec{AC})=") + value(k.det));
    // On the half-unit grid det is a multiple of 0.25, so only det = 0 counts as collinear.
    if (std::abs(k.det) < 0.01)
        out << tex(QStringLiteral("\\vec{AB}\\parallel\\vec{AC}"), C::_COL_OK)
            << plain(QStringLiteral("⇒ متّجهان مرتبطان خطّيًا"), C::_COL_OK);
    else
        out << plain(QStringLiteral("⇒ غير مرتبطين خطّيًا"), C::_COL_BLUE);
}

// The determinant keeps its sign here: it is positive when AC lies counter-clockwise from AB, and
// swapping B and C negates it. The dot product is unchanged by that swap.
void vecteurs_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const Vectors k = vectors(pts);
    out["det"] = k.det;
    out["dot"] = dot(k.u, k.v);
    out["sum_x"] = k.w.x();
    out["sum_y"] = k.w.y();
}

QString dot_bubble_of(QPointF u, QPointF v) { return QStringLiteral("AB.AC = ") + value(dot(u, v)); }

// The held letter is ignored, because moving A, B or C can change the same dot product.
QString vecteurs_bubble(const BoardPoints& pts, char) {
    const Vectors k = vectors(pts);
    return dot_bubble_of(k.u, k.v);
}

void vecteurs_derive(const BoardPoints& pts, DerivedPoints& out) { out = {{QStringLiteral("S"), vectors(pts).s}}; }

// ---------------------------------------------------------------- TRIG

void trig_draw(BoardPainter& bp, BoardPoints& pts) {
    // The stored P serves as a direction; everything below uses d.p0, the point at distance TRIG_R
    // in that direction. At 40° the feet are near (2.30, 0) and (0, 1.93), three times the cosine
    // 0.77 and sine 0.64, since the radius 3 stands for 1.
    const TrigData d = _trig_theta(at(pts, 'P'));
    const QPointF foot_x(d.p0.x(), 0), foot_y(0, d.p0.y());
    bp.circle(ORIGIN, TRIG_R, bp.colours().axis, 2, 96);
    bp.line(ORIGIN, foot_x, C::C_VIOLET, 4);  // the cosine on the x axis
    bp.line(ORIGIN, foot_y, C::C_GOLD, 4);    // the sine on the y axis
    bp.line(d.p0, foot_x, C::C_GOLD, 1.5);
    bp.line(d.p0, foot_y, C::C_VIOLET, 1.5);
    bp.line(ORIGIN, d.p0, C::C_EMERALD, 2);
    // The arc label takes the signed angle and drops its sign, while the info lines use the 0 to
    // 360 form. With P at 300° the arc reads 60° and the line reads 300.00.
    bp._draw_angle_arc(ORIGIN, QPointF(TRIG_R, 0), d.p0, 34, C::C_GOLD, degrees(d.theta_deg));
    bp.dashed(ORIGIN, d.q, C::C_BLUE, 1.5, 6);
    bp.dashed(d.q, QPointF(d.q.x(), 0), C::C_BLUE, 1, 5);
    bp.disc(d.q, 5, C::C_BLUE);
    bp.label(d.q, QStringLiteral("π-θ"), C::C_BLUE, 15);
    // P sits on the circle in the direction the pupil gave it.
    pts['P'] = QVector2D(float(d.p0.x()), float(d.p0.y()));
    // The handle is drawn where P was just stored, so the two agree. Among the draw functions of
    // these six modes this is the one that changes its points; a P at the origin, which has angle
    // 0, ends up at (3, 0).
    bp._handle(d.p0, C::C_EMERALD, QStringLiteral("P"));
}

void trig_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const TrigData d = _trig_theta(at(pts, 'P'));
    out << title(QStringLiteral("الدائرة المثلّثية"))
        << tex(QStringLiteral("\\theta=") + value(d.deg) + QStringLiteral("^{\\circ}"), C::_COL_OK)
        << tex(QStringLiteral("\\cos\\theta=") + value(d.cos), C::_COL_TITLE)
        << tex(QStringLiteral("\\sin\\theta=") + value(d.sin), C::_COL_AMBER);
    // Near 90° and 270° d.tan holds the filler 9999.0, so has_tan must be tested before the number
    // is shown.
    if (d.has_tan) out << tex(QStringLiteral("\\tan\\theta=") + value(d.tan));
    else out << plain(QStringLiteral("tan θ غير معرّف (cos θ = 0)"));
    out << plain(QStringLiteral("الزاوية المرافقة π − θ :"), C::_COL_BLUE)
        << tex(QStringLiteral("\\sin(\\pi-\\theta)=\\sin\\theta"), C::_COL_OK)
        << tex(QStringLiteral("\\cos(\\pi-\\theta)=-\\cos\\theta"), C::_COL_OK);
}

// The tangent is written without its has_tan flag, so a reader of the metrics has to recognise
// 9999.0 as undefined. sin_minus_cos is close to zero at 45° and 225°.
void trig_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const TrigData d = _trig_theta(at(pts, 'P'));
    out["theta_deg"] = d.deg;
    out["cos"] = d.cos;
    out["sin"] = d.sin;
    out["tan"] = d.tan;
    out["sin_minus_cos"] = d.sin - d.cos;
}

QString trig_bubble(const BoardPoints& pts, char) {
    return QStringLiteral("θ = ") + fixed(_trig_theta(at(pts, 'P')).deg, 0) + QStringLiteral("°");
}

// P0 is the point on the circle, which can differ from the stored P until trig_draw has written it
// back.
void trig_derive(const BoardPoints& pts, DerivedPoints& out) {
    const TrigData d = _trig_theta(at(pts, 'P'));
    out = {{QStringLiteral("P0"), d.p0}, {QStringLiteral("Q"), d.q}};
}

// ---------------------------------------------------------------- LINE

constexpr double ON_LINE = 0.06;

void line_draw(BoardPainter& bp, BoardPoints& pts) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B'), c = at(pts, 'C');
    const LineParams line = _line_params(a, b);
    // With A on B there is no direction: the line is drawn horizontal through A.
    QPointF direction = length(b - a) < 0.001 ? QPointF(1, 0) : b - a;
    // The fallback above has length 1, so this division never meets a zero length. The unit vector
    // makes the line reach 60 units either side of A, however close B is.
    direction /= length(direction);
    bp.line(a - 60 * direction, a + 60 * direction, C::C_BLUE, 2.5);
    // A vertical line keeps the default p = 0, which would put a false intercept mark at the
    // origin.
    if (!line.vertical) bp.disc(QPointF(0, line.p), 5, C::C_EMERALD);
    // The threshold is the one line_lines uses, so a green C goes with the sentence that C belongs
    // to the line.
    const QColor& mark = _line_c_dist(a, b, c) < ON_LINE ? C::C_EMERALD : C::C_RED;
    // The pale, wider disc goes down first and forms a halo; drawn after the solid one it would
    // tint it.
    bp.disc(c, 9, faded(mark, 0.3));
    bp.disc(c, 6, mark);
    bp.label(c, QStringLiteral("C"), bp.colours().text);
    bp._handle(a, C::C_GOLD, QStringLiteral("A"));
    bp._handle(b, C::C_VIOLET, QStringLiteral("B"));
}

void line_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B'), c = at(pts, 'C');
    const LineParams line = _line_params(a, b);
    out << title(QStringLiteral("معادلة المستقيم"));
    // The vertical case has to leave before the slope lines, since m and p then hold their
    // defaults 9999.0 and 0 rather than measures.
    if (line.vertical) {
        out << plain(QStringLiteral("مستقيم عمودي :")) << tex(QStringLiteral("x=") + value(a.x()), C::_COL_BLUE)
            << plain(QStringLiteral("(الميل غير معرّف)"));
        return;
    }
    // The sign and the absolute value of p are written apart, so p = -0.5 gives "- 0.50" and not
    // "+ -0.50". At the start m = 3/5 = 0.60 and p = -1 + 0.6·3 = 0.80.
    out << plain(QStringLiteral("الميل :")) << tex(QStringLiteral("m=") + value(line.m), C::_COL_AMBER)
        << plain(QStringLiteral("الترتيب عند المبدأ :")) << tex(QStringLiteral("p=") + value(line.p), C::_COL_OK)
        << tex(QStringLiteral("y=") + value(line.m) + QStringLiteral("\\cdot x ") + sign_of(line.p) + QLatin1Char(' ') +
                   value(std::abs(line.p)),
               C::_COL_AMBER, 22);
    const double distance = _line_c_dist(a, b, c);
    if (distance < ON_LINE) out << plain(QStringLiteral("✔ النقطة C تنتمي إلى المستقيم (AB)"), C::_COL_OK);
    else out << tex(QStringLiteral("d(C,(AB))=") + value(distance), C::_COL_ERR);
}

void line_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B');
    const LineParams line = _line_params(a, b);
    out["m"] = line.m;
    out["p"] = line.p;
    out["dx"] = line.dx;
    out["c_dist"] = _line_c_dist(a, b, at(pts, 'C'));
}

// Holding C shows its distance to the line; holding A or B shows what they change, the slope, or
// the x position when there is no slope.
QString line_bubble(const BoardPoints& pts, char held) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B');
    if (held == 'C') return QStringLiteral("d = ") + value(_line_c_dist(a, b, at(pts, 'C')));
    const LineParams line = _line_params(a, b);
    return line.vertical ? QStringLiteral("x = ") + fixed(a.x(), 1) : QStringLiteral("m = ") + value(line.m);
}

void line_derive(const BoardPoints& pts, DerivedPoints& out) {
    // The clear is needed because a vertical line adds no point, and an intercept from an earlier
    // call would otherwise stay.
    out.clear();
    const LineParams line = _line_params(at(pts, 'A'), at(pts, 'B'));
    if (!line.vertical) out = {{QStringLiteral("p"), QPointF(0, line.p)}};
}

// ---------------------------------------------------------------- DOT

DotData dot_of(const BoardPoints& pts) { return dot_data(at(pts, 'A'), at(pts, 'B'), at(pts, 'C')); }

void dot_draw(BoardPainter& bp, BoardPoints& pts) {
    const QPointF a = at(pts, 'A'), b = at(pts, 'B'), c = at(pts, 'C');
    const DotData d = dot_of(pts);
    bp._arrow(a, b, C::C_GOLD);
    bp._arrow(a, c, C::C_VIOLET);
    // Both lengths must be above zero before the cosine is formed and before the corner's legs are
    // scaled to half a unit by 0.5 / nu and 0.5 / nv. With B or C on A there is no angle to draw.
    if (d.nu > 0.001 && d.nv > 0.001) {
        bp._draw_angle_arc(a, b, c, 26, C::C_BLUE, degrees(d.angle_deg));
        // The mark follows the cosine (within about 4.6° of 90°), the lines the dot product.
        if (std::abs(d.dot / (d.nu * d.nv)) < 0.08) bp.corner(a, d.u * (0.5 / d.nu), d.v * (0.5 / d.nv));
    }
    // H needs a direction for AB but none for AC, so this test leaves nv out; with C on A, H falls
    // on A too.
    if (d.nu > 0.001) {
        bp.dashed(c, d.h, C::C_BLUE, 1.5, 6);
        bp.disc(d.h, 5, C::C_BLUE);
        bp.label(d.h, QStringLiteral("H"), C::C_BLUE, 15);
    }
    bp._handle(a, C::C_BLUE, QStringLiteral("A"));
    bp._handle(b, C::C_GOLD, QStringLiteral("B"));
    bp._handle(c, C::C_VIOLET, QStringLiteral("C"));
}

void dot_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    // At the start u = (4, 0.5) and v = (2, 3.5), so the lines show AB·AC = 8 + 1.75 = 9.75, an
    // angle of 53.13°, AH = 2.42 and an area of 6.50.
    const DotData d = dot_of(pts);
    out << title(QStringLiteral("الجداء السلّمي"))
        << tex(QStringLiteral("‖\\vec{AB}‖=") + value(d.nu) + QStringLiteral("\\quad ‖\\vec{AC}‖=") + value(d.nv), {}, 22)
        << tex(QStringLiteral("\\vec{AB}\\cdot\\vec{AC}=") + value(d.dot), C::_COL_OK);
    if (d.nu > 0.0001 && d.nv > 0.0001) {
        out << tex(QStringLiteral("\\angle(\\vec{AB},\\vec{AC})=") + value(d.angle_deg) + QStringLiteral("^{\\circ}"),
                   C::_COL_BLUE);
        // This tests the dot product itself, so it depends on the lengths. With both sides 4 long
        // and a product of 1, the cosine is 0.0625: the drawing has its corner mark, but this line
        // stays out.
        if (std::abs(d.dot) < 0.15)
            out << tex(QStringLiteral("\\vec{AB}\\perp\\vec{AC}"), C::_COL_OK) << plain(QStringLiteral("⇒ متعامدان"), C::_COL_OK);
    }
    // AH is signed: it is negative when the angle at A is obtuse and H lies on the far side of A
    // from B.
    if (d.nu > 0.0001)
        out << tex(QStringLiteral("AH=\\dfrac{\\vec{AB}\\cdot\\vec{AC}}{‖\\vec{AB}‖}=") + value(d.proj), C::_COL_BLUE);
    out << tex(QStringLiteral("S_{ABC}=\\dfrac{|\\det|}{2}=") + value(d.area), C::_COL_AMBER);
}

void dot_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const DotData d = dot_of(pts);
    out["dot"] = d.dot;
    out["angle_deg"] = d.angle_deg;
    out["nu"] = d.nu;
    out["nv"] = d.nv;
    out["area"] = d.area;
    out["proj"] = d.proj;
}

QString dot_bubble(const BoardPoints& pts, char) {
    const DotData d = dot_of(pts);
    return dot_bubble_of(d.u, d.v);
}

// With A and B together H is A itself, so this list holds one point in every case.
void dot_derive(const BoardPoints& pts, DerivedPoints& out) { out = {{QStringLiteral("H"), dot_of(pts).h}}; }

// ---------------------------------------------------------------- COMPLEX

void complex_draw(BoardPainter& bp, BoardPoints& pts) {
    // The conjugate mirrors M in the x axis. For M on that axis the two coincide, and M's arrow
    // and handle, drawn later, lie over the conjugate's.
    const QPointF m = at(pts, 'M'), conjugate(m.x(), -m.y());
    bp.dashed(m, QPointF(m.x(), 0), C::C_VIOLET, 1.5, 6);
    bp.dashed(m, QPointF(0, m.y()), C::C_GOLD, 1.5, 6);
    bp.dashed(m, conjugate, C::C_BLUE, 1.5, 6);
    bp._arrow(ORIGIN, conjugate, C::C_BLUE, 1.5);
    bp.disc(conjugate, 6, C::C_BLUE);
    bp.label(conjugate, QStringLiteral("M'"), C::C_BLUE);
    bp._arrow(ORIGIN, m, C::C_EMERALD, 2.5);
    // The arc goes the shorter way while its label gives the argument from 0 to 360.
    if (length(m) > 0.1) bp._draw_angle_arc(ORIGIN, QPointF(1, 0), m, 30, C::C_GOLD, degrees(_complex_arg_deg(m)));
    bp._handle(m, C::C_EMERALD, QStringLiteral("M"));
}

void complex_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const QPointF m = at(pts, 'M');
    // The sign is chosen once from the value as shown, and the conjugate takes the opposite one. M
    // = (2.5, 1.5) gives z=2.50+1.50i and \bar{z}=2.50-1.50i, with |z| = √8.5 = 2.92 and an
    // argument of 30.96°.
    const QString sign = sign_of(m.y()), opposite = sign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
    const QString im = value(std::abs(m.y())) + QLatin1Char('i');
    out << title(QStringLiteral("الأعداد المركبة (Nombres complexes)"))
        << tex(QStringLiteral("z=") + value(m.x()) + sign + im, C::_COL_OK)
        << tex(QStringLiteral("\\bar{z}=") + value(m.x()) + opposite + im)
        << tex(QStringLiteral("|z|=\\sqrt{a^2+b^2}=") + value(length(m)), C::_COL_BLUE)
        << tex(QStringLiteral("\\arg(z)=") + value(_complex_arg_deg(m)) + QStringLiteral("^{\\circ}"), C::_COL_AMBER);
}

// The argument is the 0 to 360 form, so a point just below the positive x axis reports nearly 360,
// not a small negative number.
void complex_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const QPointF m = at(pts, 'M');
    out["x"] = m.x();
    out["y"] = m.y();
    out["mod"] = length(m);
    out["arg_deg"] = _complex_arg_deg(m);
    out["re_minus_im"] = m.x() - m.y();
}

QString complex_bubble(const BoardPoints& pts, char) {
    const QPointF m = at(pts, 'M');
    return QStringLiteral("z = ") + fixed(m.x(), 1) + QLatin1Char(' ') + sign_of(m.y()) + QLatin1Char(' ') +
           fixed(std::abs(m.y()), 1) + QLatin1Char('i');
}

void complex_derive(const BoardPoints& pts, DerivedPoints& out) {
    const QPointF m = at(pts, 'M');
    out = {{QStringLiteral("M'"), QPointF(m.x(), -m.y())}};
}

}  // namespace

// The letters in the second field and in the starting points must cover those the five functions
// ask for through at(). The functions stand in the order draw, lines, metrics, bubble, derive.
const BoardMode REPERE{"repere", "AB", {{'A', -3, 2}, {'B', 4, -1}}, 0.5, true,
                       repere_draw, repere_lines, repere_metrics, repere_bubble, repere_derive};
const BoardMode VECTEURS{"vecteurs", "ABC", {{'A', -1, -1.5}, {'B', 3, 0.5}, {'C', 0, 3}}, 0.5, true,
                         vecteurs_draw, vecteurs_lines, vecteurs_metrics, vecteurs_bubble, vecteurs_derive};
// P at 40° on the circle of radius 3: (3 cos 40°, 3 sin 40°).
const BoardMode TRIG{"trig", "P", {{'P', 2.2981333293569337, 1.9283628290596178}}, 0, true,
                     trig_draw, trig_lines, trig_metrics, trig_bubble, trig_derive};
// The start is neither vertical nor has C on the line, so slope, intercept and a non-zero distance
// all show at first.
const BoardMode LINE{"line", "ABC", {{'A', -3, -1}, {'B', 2, 2}, {'C', 0, 3}}, 0.5, true,
                     line_draw, line_lines, line_metrics, line_bubble, line_derive};
const BoardMode DOT{"dot", "ABC", {{'A', -1.5, -1}, {'B', 2.5, -0.5}, {'C', 0.5, 2.5}}, 0, true,
                    dot_draw, dot_lines, dot_metrics, dot_bubble, dot_derive};
const BoardMode COMPLEX{"complex", "M", {{'M', 2.5, 1.5}}, 0.5, true,
                        complex_draw, complex_lines, complex_metrics, complex_bubble, complex_derive};

}  // namespace BoardModes
