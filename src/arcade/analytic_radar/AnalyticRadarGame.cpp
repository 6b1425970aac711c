/*
 * Builds multiple-choice rounds on coordinates: distance, midpoint, slope, line equation, parallel
 * or perpendicular slope, and vector. Four of the six kinds are split in two: a method with a
 * leading underscore draws the numbers, and one without it builds the round from given numbers.
 * rounds() hands the six drawing methods to in_turn().
 */
#include "arcade/analytic_radar/AnalyticRadarGame.h"

#include "arcade/QuizArcadeSettings.h"

#include <cstdlib>

namespace {
using R = ArcadeRound;
QString point(int x, int y) { return QStringLiteral("(%1 ؛ %2)").arg(x).arg(y); }
QString two_points(const char* format, int xa, int ya, int xb, int yb) {
    return QString::fromUtf8(format).arg(xa).arg(ya).arg(xb).arg(yb);
}
QString line(int a, int b) { return QStringLiteral("y = %1x + %2").arg(a).arg(b); }
}  // namespace

void AnalyticRadarGame::_configure() { QuizArcadeSettings::of("analytic_radar").apply(*this); }

ArcadeRound AnalyticRadarGame::_dist_round(std::mt19937& random) {
    const auto& [p, q, h] = TRIPLES[size_t(R::draw(random, 0, int(TRIPLES.size()) - 1))];
    const int xa = R::draw(random, -4, 2), ya = R::draw(random, -4, 2);
    // B is A moved by p and q, and h is given as the distance. With 3, 4 and 5 the wrong answers
    // are 6, 7 and 1.
    return R::_mk(random, two_points("A(%1 ؛ %2) و B(%3 ؛ %4). المسافة AB تساوي:", xa, ya, xa + p, ya + q),
                  QString::number(h), {h + 1, p + q, std::abs(q - p)},
                  QStringLiteral("AB = √(فرق الفواصل² + فرق التراتيب²)"));
}

ArcadeRound AnalyticRadarGame::_mid_round(std::mt19937& random) {
    const int xa = R::draw(random, -6, 4), ya = R::draw(random, -6, 4);
    // Adding an even number keeps both sums even, so the halves below are exact. A(-5 ; 2) with
    // draws 3 and 1 gives B(1 ; 4) and the midpoint (-2 ; 3).
    const int xb = xa + 2 * R::draw(random, 1, 4), yb = ya + 2 * R::draw(random, 1, 4);
    const int xm = (xa + xb) / 2, ym = (ya + yb) / 2;
    return R::_mk(random, two_points("منتصف القطعة [AB] حيث A(%1 ؛ %2) و B(%3 ؛ %4):", xa, ya, xb, yb), point(xm, ym),
                  {point(xm + 1, ym), point(xm, ym - 2), point(xb - xa, yb - ya)},
                  QStringLiteral("المنتصف = نصف مجموع الإحداثيين"));
}

ArcadeRound AnalyticRadarGame::slope_round(std::mt19937& random, int xa, int ya, int run, int rise) {
    // This is integer division, so run must not be 0 and must divide rise. From A(1 ; 2), a run of
    // 2 and a rise of -6 lead to B(3 ; -4) and the slope -3.
    const int m = rise / run;
    return R::_mk(random, two_points("ميل المستقيم (AB) حيث A(%1 ؛ %2) و B(%3 ؛ %4):", xa, ya, xa + run, ya + rise),
                  QString::number(m), {m + 1, m - 1, rise * run}, QStringLiteral("الميل = فرق التراتيب ÷ فرق الفواصل"));
}

ArcadeRound AnalyticRadarGame::_slope_round(std::mt19937& random) {
    const int xa = R::draw(random, -4, 2), ya = R::draw(random, -4, 4);
    const int run = R::draw(random, 1, 4);
    // Zero makes the loop below run at least once. It can end because each run from 1 to 4 has a
    // nonzero multiple between -6 and 6.
    int rise = 0;
    while (rise == 0 || rise % run != 0) rise = R::draw(random, -6, 6);
    return slope_round(random, xa, ya, run, rise);
}

ArcadeRound AnalyticRadarGame::line_round(std::mt19937& random, int a, int x0, int b) {
    // The point is computed from the line and so lies on it: a = 2, x0 = 3 and b = -1 give y0 = 5.
    const int y0 = a * x0 + b;
    QVariantList distractors{line(a, y0), line(b, a)};
    // For b ≤ 0 "− b" would be the right line written another way.
    if (b > 0) distractors << QStringLiteral("y = %1x − %2").arg(a).arg(b);
    return R::_mk(random, QStringLiteral("المستقيم ميله %1 ويمرّ بالنقطة (%2 ؛ %3). معادلته:").arg(a).arg(x0).arg(y0), line(a, b),
                  distractors, QStringLiteral("y = ax + b ثم عوّض بالنقطة لإيجاد b"));
}

ArcadeRound AnalyticRadarGame::_line_round(std::mt19937& random) {
    const int a = R::draw(random, 1, 4), x0 = R::draw(random, -2, 3);
    // Just one draw stands among the arguments, as C++ leaves their order of evaluation open and
    // two could swap values.
    return line_round(random, a, x0, R::draw(random, -4, 4));
}

ArcadeRound AnalyticRadarGame::parallel_round(std::mt19937& random, int a, bool perpendicular) {
    // For a = 3 the perpendicular slope is −1/3, and the parallel one is 3.
    const QString inverse = QStringLiteral("1/%1").arg(a), minus_inverse = QStringLiteral("−1/%1").arg(a);
    if (perpendicular)
        return R::_mk(random, QStringLiteral("المستقيم العمودي على y = %1x + 1 ميله يساوي:").arg(a), minus_inverse,
                      {a, inverse, -a}, QStringLiteral("العموديان: جداء الميلين = −1"));
    return R::_mk(random, QStringLiteral("المستقيم الموازي للمستقيم y = %1x + 1 ميله يساوي:").arg(a), QString::number(a),
                  {-a, inverse, minus_inverse}, QStringLiteral("المتوازيان لهما نفس الميل"));
}

ArcadeRound AnalyticRadarGame::_parallel_round(std::mt19937& random) {
    // Starting at 2 keeps a and 1/a apart; at 1 both would be the same slope.
    const int a = R::draw(random, 2, 6);
    return parallel_round(random, a, R::draw(random, 0, 1) == 1);
}

ArcadeRound AnalyticRadarGame::vector_round(std::mt19937& random, int xa, int ya, int p, int q) {
    const int xb = xa + p, yb = ya + q;
    // A(-1 ; 2) with p = 3 and q = -2 gives B(2 ; 0). The wrong answers are the sum of the points
    // (1 ; 2), the swapped pair (-2 ; 3) and the opposite (-3 ; 2).
    return R::_mk(random, two_points("إحداثيا الشعاع AB⃗ حيث A(%1 ؛ %2) و B(%3 ؛ %4):", xa, ya, xb, yb), point(p, q),
                  {point(xa + xb, ya + yb), point(q, p), point(-p, -q)}, QStringLiteral("AB⃗ = (xB − xA ؛ yB − yA)"));
}

ArcadeRound AnalyticRadarGame::_vector_round(std::mt19937& random) {
    const int xa = R::draw(random, -4, 3), ya = R::draw(random, -4, 3);
    int p = R::draw(random, -5, 5);
    // q is drawn once; drawing only p again is enough to rule out the zero vector, whose swapped
    // and opposite forms equal itself.
    const int q = R::draw(random, -5, 5);
    while (p == 0 && q == 0) p = R::draw(random, -5, 5);
    return vector_round(random, xa, ya, p, q);
}

std::vector<ArcadeRound> AnalyticRadarGame::rounds(std::mt19937& random) {
    return ArcadeRound::in_turn(random, {_dist_round, _mid_round, _slope_round, _line_round, _parallel_round, _vector_round}, 8);
}
