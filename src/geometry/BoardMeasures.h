#pragma once
#include <QPointF>
#include <QString>

#include <array>

// The measures of the geometry board's figures, in world units and degrees, free of widgets so
// that the drawing, the info lines, the metrics and the tests read one computation. Every measure
// has a guard for degenerate figures: none returns NaN or an infinity for finite points.
namespace BoardMeasures {

constexpr double TRIG_R = 3.0;  // radius of the trigonometric circle, standing for the unit circle

double dot(QPointF u, QPointF v);
double cross(QPointF u, QPointF v);
double length(QPointF u);

// A coordinate to the nearest multiple of step, halves away from zero; step 0 keeps it.
double snap(double v, double step);
// "%.2f", without a minus sign in front of a value that shows as zero.
QString value(double v);
// printf-style "%.Nf" with the same rule, for the bubbles' one-decimal values.
QString fixed(double v, int decimals);

// THALES: the ratio of M's projection on [OA], held to 0.05..0.97; 0.5 while O and A coincide.
double _thales_t(QPointF o, QPointF a, QPointF m);

// Triangle ABC, vertices in that order.
using Triangle = std::array<QPointF, 3>;
// The signed angle in degrees at vertex index v (0 A, 1 B, 2 C) from the vector towards the first
// other vertex to the one towards the second; 0 when either is shorter than 0.001.
double _angle_at(const Triangle& t, int v);
// The vertex whose interior angle is nearest to 90°, strictly within 8°, earlier on ties: 'A',
// 'B', 'C', or 0 when there is none.
char _right_vertex(const std::array<double, 3>& interior);
char _right_vertex(const Triangle& t);

// COSINUS: C = (x of A, y of B), so the right angle is always at C.
struct CosinusPoints {
    QPointF a, b, c;
};
CosinusPoints _cosinus_pts(QPointF a, QPointF b);
double _cosinus_value(QPointF a, QPointF b);      // AC/AB, 0 when AB < 0.001
double _cosinus_angle_deg(QPointF a, QPointF b);  // angle A, 0..90

// CIRCUM: with a right vertex, the centre is the hypotenuse's midpoint and R half of it.
struct CircumData {
    char vertex = 0;  // 0 when the triangle has no right vertex
    QPointF centre;
    double radius = 0;
};
CircumData _circum_data(const Triangle& t);

// TRIG: the direction of P, 0 at the origin.
struct TrigData {
    double theta_deg = 0;  // -180..180
    double deg = 0;        // 0 <= deg < 360
    double cos = 1, sin = 0;
    bool has_tan = true;
    double tan = 0;        // 9999.0 when |cos| <= 0.0001
    QPointF p0, q;         // P on the circle, and its mirror in the y axis
};
TrigData _trig_theta(QPointF p);

// LINE: (AB) as y = m x + p, or the vertical line through A when |dx| < 0.001.
struct LineParams {
    double dx = 0;
    bool vertical = false;
    double m = 9999.0, p = 0;
};
LineParams _line_params(QPointF a, QPointF b);
double _line_c_dist(QPointF a, QPointF b, QPointF c);

// COMPLEX: arg z in degrees, 0 <= arg < 360, 0 when |z| < 0.0001.
double _complex_arg_deg(QPointF m);

// DOT: the dot product and its companions for u = B - A and v = C - A.
struct DotData {
    QPointF u, v;
    double nu = 0, nv = 0, dot = 0, det = 0;
    double angle_deg = 0;  // 0 unless both lengths exceed 0.0001
    double proj = 0;       // AH, 0 unless nu exceeds 0.0001
    double area = 0;
    QPointF h;             // foot of the perpendicular from C to (AB); A when AB is null
};
DotData dot_data(QPointF a, QPointF b, QPointF c);

}  // namespace BoardMeasures
