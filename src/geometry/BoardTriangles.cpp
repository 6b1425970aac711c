// The five triangle-theorem modes, drawn on the plain grid: THALES, PYTHAGORE, COSINUS, MIDSEG
// and CIRCUM.
#include "geometry/BoardMeasures.h"
#include "geometry/BoardModes.h"
#include "geometry/BoardPainter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace BoardModes {

namespace {

using namespace BoardMeasures;
using C = GeometryCanvas;

QString degrees(double angle) { return fixed(std::abs(angle), 0) + QStringLiteral("°"); }
QString letter(char c) { return QString(QLatin1Char(c)); }
QVector2D stored(QPointF p) { return QVector2D(float(p.x()), float(p.y())); }

// A ratio of lengths, 0 when the denominator is not above 0.001.
double ratio(double top, double bottom) { return bottom > 0.001 ? top / bottom : 0.0; }

Triangle triangle(const BoardPoints& pts) { return {at(pts, 'A'), at(pts, 'B'), at(pts, 'C')}; }
// The two vertices other than v, in the order A, B, C.
int first_other(int v) { return v == 0 ? 1 : 0; }
int second_other(int v) { return v == 2 ? 1 : 2; }

// ---------------------------------------------------------------- THALES

struct Thales {
    QPointF o, a, b, m, n;
    double t, r1, r2, r3;
};

Thales thales(const BoardPoints& pts) {
    Thales th;
    th.o = at(pts, 'O');
    th.a = at(pts, 'A');
    th.b = at(pts, 'B');
    th.t = _thales_t(th.o, th.a, at(pts, 'M'));
    // M on [OA] at ratio t, and N at the same ratio on [OB]: (MN) is parallel to (AB).
    th.m = th.o + th.t * (th.a - th.o);
    th.n = th.o + th.t * (th.b - th.o);
    th.r1 = ratio(length(th.m - th.o), length(th.a - th.o));
    th.r2 = ratio(length(th.n - th.o), length(th.b - th.o));
    th.r3 = ratio(length(th.n - th.m), length(th.b - th.a));
    return th;
}

void thales_draw(BoardPainter& bp, BoardPoints& pts) {
    const Thales th = thales(pts);
    const QColor& text = bp.colours().text;
    bp.line(th.o, th.a, bp.colours().axis, 2);
    bp.line(th.o, th.b, bp.colours().axis, 2);
    bp.line(th.a, th.b, C::C_BLUE, 3);
    bp.line(th.m, th.n, C::C_EMERALD, 3);
    bp.disc(th.n, 6, C::C_EMERALD);
    bp.label(th.n, QStringLiteral("N"), text);
    bp._handle(th.o, C::C_VIOLET, QStringLiteral("O"));
    bp._handle(th.a, C::C_BLUE, QStringLiteral("A"));
    bp._handle(th.b, C::C_BLUE, QStringLiteral("B"));
    pts['M'] = stored(th.m);
    bp._handle(th.m, C::C_GOLD, QStringLiteral("M"));
}

void thales_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const Thales th = thales(pts);
    out << title(QStringLiteral("نظرية طالس (Thalès)")) << tex(QStringLiteral("(MN)\\parallel(AB)"))
        << tex(QStringLiteral("\\dfrac{OM}{OA}=") + value(th.r1), C::_COL_OK)
        << tex(QStringLiteral("\\dfrac{ON}{OB}=") + value(th.r2), C::_COL_OK)
        << tex(QStringLiteral("\\dfrac{MN}{AB}=") + value(th.r3), C::_COL_OK)
        << plain(QStringLiteral("⇒ النسب الثلاث متساوية ✔"), C::_COL_OK);
}

void thales_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) { out["t"] = thales(pts).t; }

QString thales_bubble(const BoardPoints& pts, char) { return QStringLiteral("OM/OA = ") + value(thales(pts).t); }

void thales_derive(const BoardPoints& pts, DerivedPoints& out) {
    const Thales th = thales(pts);
    out = {{QStringLiteral("M'"), th.m}, {QStringLiteral("N"), th.n}};
}

// ---------------------------------------------------------------- PYTHAGORE

void pythagore_draw(BoardPainter& bp, BoardPoints& pts) {
    const Triangle t = triangle(pts);
    bp.line(t[0], t[1], C::C_BLUE, 3);
    bp.line(t[1], t[2], C::C_VIOLET, 3);
    bp.line(t[2], t[0], C::C_VIOLET, 3);
    for (int v = 0; v < 3; ++v)
        bp._draw_angle_arc(t[v], t[first_other(v)], t[second_other(v)], 24, bp.colours().text, degrees(_angle_at(t, v)));
    if (const char right = _right_vertex(t)) {
        const int v = right - 'A';
        bp._draw_right_marker(t[v], t[first_other(v)], t[second_other(v)]);
    }
    for (int v = 0; v < 3; ++v) bp._handle(t[v], C::C_GOLD, letter(char('A' + v)));
}

void pythagore_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const Triangle t = triangle(pts);
    const double ab = length(t[1] - t[0]), bc = length(t[2] - t[1]), ca = length(t[0] - t[2]);
    std::array<double, 3> sides{ab, bc, ca};
    std::sort(sides.begin(), sides.end());
    out << title(QStringLiteral("نظرية فيثاغورس (Pythagore)"))
        << tex(QStringLiteral("AB=") + value(ab) + QStringLiteral("\\quad BC=") + value(bc) + QStringLiteral("\\quad CA=") +
                   value(ca),
               {}, 22)
        << tex(QStringLiteral("a^2+b^2=") + value(sides[0] * sides[0] + sides[1] * sides[1]), C::_COL_BLUE)
        << tex(QStringLiteral("c^2=") + value(sides[2] * sides[2]), C::_COL_AMBER);
    if (const char right = _right_vertex(t))
        out << plain(QStringLiteral("✔ مثلث قائم في ") + letter(right), C::_COL_OK)
            << tex(QStringLiteral("a^2+b^2=c^2"), C::_COL_OK);
    else
        out << plain(QStringLiteral("✘ المثلث ليس قائمًا — حرّك رأسًا حتى تظهر الزاوية القائمة"), C::_COL_ERR);
}

void right_metrics(const Triangle& t, nlohmann::ordered_json& out) {
    const char right = _right_vertex(t);
    out["right_vertex"] = right ? std::string(1, right) : std::string();
    out["is_right"] = right != 0;
}

void pythagore_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    const Triangle t = triangle(pts);
    out["ab"] = length(t[1] - t[0]);
    out["bc"] = length(t[2] - t[1]);
    out["ca"] = length(t[0] - t[2]);
    right_metrics(t, out);
}

QString pythagore_bubble(const BoardPoints& pts, char held) {
    const Triangle t = triangle(pts);
    if (const char right = _right_vertex(t)) return QStringLiteral("90° at ") + letter(right);
    return degrees(_angle_at(t, std::clamp(held - 'A', 0, 2)));
}

void no_derived(const BoardPoints&, DerivedPoints& out) { out.clear(); }

// ---------------------------------------------------------------- COSINUS

void cosinus_draw(BoardPainter& bp, BoardPoints& pts) {
    const CosinusPoints k = _cosinus_pts(at(pts, 'A'), at(pts, 'B'));
    bp.line(k.a, k.c, C::C_VIOLET, 3);
    bp.line(k.b, k.c, C::C_BLUE, 3);
    bp.line(k.a, k.b, C::C_GOLD, 3.5);
    // The corner of a square of side 0.45 at C, its sides along [CB] and [CA].
    const QPointF towards_b(k.b.x() < k.c.x() ? -0.45 : 0.45, 0), towards_a(0, k.a.y() < k.c.y() ? -0.45 : 0.45);
    bp.corner(k.c, towards_b, towards_a);
    bp._draw_angle_arc(k.a, k.c, k.b, 30, C::C_GOLD, degrees(_cosinus_angle_deg(k.a, k.b)));
    bp.label(k.c, QStringLiteral("C"), bp.colours().text);
    bp._handle(k.a, C::C_GOLD, QStringLiteral("A"));
    bp._handle(k.b, C::C_BLUE, QStringLiteral("B"));
}

void cosinus_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const CosinusPoints k = _cosinus_pts(at(pts, 'A'), at(pts, 'B'));
    out << title(QStringLiteral("جيب تمام زاوية حادّة (Cosinus)")) << plain(QStringLiteral("المثلث ABC قائم في C دائمًا"))
        << tex(QStringLiteral("A=") + value(_cosinus_angle_deg(k.a, k.b)) + QStringLiteral("^{\\circ}"), C::_COL_AMBER)
        << tex(QStringLiteral("AC=") + value(length(k.c - k.a)) + QStringLiteral("\\quad AB=") + value(length(k.b - k.a)),
               {}, 22)
        << tex(QStringLiteral("\\cos A=\\dfrac{AC}{AB}=") + value(_cosinus_value(k.a, k.b)), C::_COL_OK);
}

void cosinus_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    out["cos"] = _cosinus_value(at(pts, 'A'), at(pts, 'B'));
    out["angle_deg"] = _cosinus_angle_deg(at(pts, 'A'), at(pts, 'B'));
}

QString cosinus_bubble(const BoardPoints& pts, char) {
    return QStringLiteral("cos(A) = ") + value(_cosinus_value(at(pts, 'A'), at(pts, 'B')));
}

void cosinus_derive(const BoardPoints& pts, DerivedPoints& out) {
    out = {{QStringLiteral("C"), _cosinus_pts(at(pts, 'A'), at(pts, 'B')).c}};
}

// ---------------------------------------------------------------- MIDSEG

void midseg_draw(BoardPainter& bp, BoardPoints& pts) {
    const Triangle t = triangle(pts);
    const QPointF i = (t[0] + t[1]) / 2.0, j = (t[0] + t[2]) / 2.0;
    bp.line(t[0], t[1], bp.colours().axis, 2.5);
    bp.line(t[0], t[2], bp.colours().axis, 2.5);
    bp.line(t[1], t[2], C::C_BLUE, 3);
    bp.line(i, j, C::C_EMERALD, 3);
    for (const auto& [name, p] : {std::pair{QStringLiteral("I"), i}, std::pair{QStringLiteral("J"), j}}) {
        bp.disc(p, 5, C::C_EMERALD);
        bp.label(p, name, C::C_EMERALD);
    }
    for (int v = 0; v < 3; ++v) bp._handle(t[v], C::C_GOLD, letter(char('A' + v)));
}

// The midsegment theorem: IJ is half of BC, read from BC itself.
double midseg_bc(const BoardPoints& pts) { return length(at(pts, 'C') - at(pts, 'B')); }

void midseg_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const double bc = midseg_bc(pts);
    out << title(QStringLiteral("القطعة المتوسطة في المثلث")) << plain(QStringLiteral("I منتصف [AB] و J منتصف [AC]"))
        << tex(QStringLiteral("BC=") + value(bc) + QStringLiteral("\\quad IJ=") + value(bc / 2), {}, 22)
        << tex(QStringLiteral("IJ=\\dfrac{BC}{2}"), C::_COL_OK) << tex(QStringLiteral("(IJ)\\parallel(BC)"), C::_COL_OK);
}

void midseg_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) {
    out["bc"] = midseg_bc(pts);
    out["ij"] = midseg_bc(pts) / 2;
}

QString midseg_bubble(const BoardPoints& pts, char) { return QStringLiteral("IJ = ") + value(midseg_bc(pts) / 2); }

void midseg_derive(const BoardPoints& pts, DerivedPoints& out) {
    const Triangle t = triangle(pts);
    out = {{QStringLiteral("I"), (t[0] + t[1]) / 2.0}, {QStringLiteral("J"), (t[0] + t[2]) / 2.0}};
}

// ---------------------------------------------------------------- CIRCUM

void circum_draw(BoardPainter& bp, BoardPoints& pts) {
    const Triangle t = triangle(pts);
    bp.line(t[0], t[1], C::C_BLUE, 2.5);
    bp.line(t[1], t[2], C::C_VIOLET, 2.5);
    bp.line(t[2], t[0], C::C_VIOLET, 2.5);
    const CircumData data = _circum_data(t);
    if (data.vertex) {
        const int v = data.vertex - 'A';
        bp.circle(data.centre, data.radius, C::C_GOLD, 2.5, 96);
        bp.disc(data.centre, 5, C::C_GOLD);
        bp.label(data.centre, QStringLiteral("O"), C::C_GOLD);
        bp.line(data.centre, t[v], C::C_GOLD, 1.5);
        bp._draw_right_marker(t[v], t[first_other(v)], t[second_other(v)]);
    }
    for (int v = 0; v < 3; ++v) bp._handle(t[v], C::C_GOLD, letter(char('A' + v)));
}

void circum_lines(const BoardPoints& pts, QList<InfoLine>& out) {
    const CircumData data = _circum_data(triangle(pts));
    out << title(QStringLiteral("الدائرة المحيطة بالمثلث القائم"));
    if (data.vertex)
        out << plain(QStringLiteral("✔ المثلث قائم في ") + letter(data.vertex), C::_COL_OK)
            << plain(QStringLiteral("مركز الدائرة O = منتصف الوتر"), C::_COL_OK)
            << tex(QStringLiteral("R=\\dfrac{c}{2}=") + value(data.radius), C::_COL_OK);
    else
        out << plain(QStringLiteral("✘ المثلث ليس قائمًا — لا تُرسم الدائرة"), C::_COL_ERR)
            << plain(QStringLiteral("حرّك رأسًا حتى تصبح إحدى الزوايا قائمة (90°)"));
}

void circum_metrics(const BoardPoints& pts, nlohmann::ordered_json& out) { right_metrics(triangle(pts), out); }

QString circum_bubble(const BoardPoints& pts, char) {
    const char right = _right_vertex(triangle(pts));
    return right ? QStringLiteral("right at ") + letter(right) : QStringLiteral("no right angle");
}

void circum_derive(const BoardPoints& pts, DerivedPoints& out) {
    out.clear();
    const CircumData data = _circum_data(triangle(pts));
    if (data.vertex) out = {{QStringLiteral("O"), data.centre}};
}

}  // namespace

const BoardMode THALES{"thales", "OABM", {{'O', 0, 3.2}, {'A', -3.4, -2.6}, {'B', 3.4, -2.6}, {'M', -1.7, 0.3}}, 0,
                       false, thales_draw, thales_lines, thales_metrics, thales_bubble, thales_derive};
const BoardMode PYTHAGORE{"pythagore", "ABC", {{'C', -2.2, -2.2}, {'A', 2.8, -2.2}, {'B', -2.2, 2.8}}, 0, false,
                          pythagore_draw, pythagore_lines, pythagore_metrics, pythagore_bubble, no_derived};
const BoardMode COSINUS{"cosinus", "AB", {{'A', 2.6, -2}, {'B', -2.6, 2}}, 0.25, false,
                        cosinus_draw, cosinus_lines, cosinus_metrics, cosinus_bubble, cosinus_derive};
const BoardMode MIDSEG{"midseg", "ABC", {{'A', -3, -2}, {'B', 3, -2}, {'C', 0.5, 2.5}}, 0.5, false,
                       midseg_draw, midseg_lines, midseg_metrics, midseg_bubble, midseg_derive};
const BoardMode CIRCUM{"circum", "ABC", {{'A', 2.6, -2}, {'B', -2.6, -2}, {'C', 2.6, 1.6}}, 0, false,
                       circum_draw, circum_lines, circum_metrics, circum_bubble, circum_derive};

}  // namespace BoardModes
