/*
 * Turns an angle in degrees into the TeX strings shown beside a unit circle. The text functions
 * first reduce the angle to a whole degree from 0 to 360. Cosine and sine then come from a table
 * of exact values or, for a degree without a row, from rounding to three decimals. The numeric
 * values keep fractions of a degree, and the long explanation is joined from the angle and
 * coordinate strings.
 */
#include "explainers/UnitCircleModel.h"

#include "engine/Numbers.h"

#include <QStringList>
#include <cmath>
#include <numeric>
#include <numbers>

// The same twelve degrees have rows in EXACT, so each preset shows exact values; a preset added
// here without a row there would show decimals.
const std::array<int, 12> UnitCircleModel::PRESETS{0, 30, 45, 60, 90, 120, 135, 150, 180, 225, 270, 360};

const std::array<UnitCircleModel::Exact, 12> UnitCircleModel::EXACT{{
    {0, "1", "0"},
    {30, "\\frac{\\sqrt3}{2}", "\\frac12"},
    {45, "\\frac{\\sqrt2}{2}", "\\frac{\\sqrt2}{2}"},
    {60, "\\frac12", "\\frac{\\sqrt3}{2}"},
    {90, "0", "1"},
    {120, "-\\frac12", "\\frac{\\sqrt3}{2}"},
    {135, "-\\frac{\\sqrt2}{2}", "\\frac{\\sqrt2}{2}"},
    {150, "-\\frac{\\sqrt3}{2}", "\\frac12"},
    {180, "-1", "0"},
    {225, "-\\frac{\\sqrt2}{2}", "-\\frac{\\sqrt2}{2}"},
    {270, "0", "-1"},
    {360, "1", "0"},
}};

namespace {

const UnitCircleModel::Exact* exact_at(int n) {
    for (const UnitCircleModel::Exact& e : UnitCircleModel::EXACT)
        if (e.degrees == n) return &e;
    return nullptr;
}

}  // namespace

int UnitCircleModel::whole_degrees(double degrees) {
    return int(std::lround(Numbers::real(degrees, 0.0, 360.0, 0.0)));
}

QString UnitCircleModel::decimal_text(double value, int places) {
    if (!std::isfinite(value)) return QStringLiteral("0.0");
    const double scale = std::pow(10.0, places);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0.0"
    QString text = QString::number(rounded, 'f', places);
    // Trimming is limited to text with a point, since the last zero of 120 printed with 0 places
    // belongs to the number. 0.500 becomes 0.5, while 1.000 shrinks to "1." and gets one zero
    // back.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text += QLatin1Char('0');
    }
    return text;
}

QString UnitCircleModel::radians_source(double degrees) {
    const int n = whole_degrees(degrees);
    // Without this exit 0 would come out as 0\pi. For 225 the common divisor is 45, giving
    // \frac{5\pi}{4}; for 360 it is 180, giving 2\pi.
    if (n == 0) return QStringLiteral("0");
    const int g = std::gcd(n, 180);
    const int numerator = n / g, denominator = 180 / g;
    const QString top = numerator == 1 ? QStringLiteral("\\pi") : QString::number(numerator) + QStringLiteral("\\pi");
    if (denominator == 1) return top;
    return QStringLiteral("\\frac{%1}{%2}").arg(top).arg(denominator);
}

std::pair<double, double> UnitCircleModel::values(double degrees) {
    const double theta = Numbers::real(degrees, 0.0, 360.0, 0.0) * std::numbers::pi / 180.0;
    return {std::cos(theta), std::sin(theta)};
}

std::pair<QString, QString> UnitCircleModel::value_sources(double degrees) {
    const int n = whole_degrees(degrees);
    if (const Exact* e = exact_at(n)) return {QString::fromLatin1(e->cosine), QString::fromLatin1(e->sine)};
    // Computed from the rounded degree so that the decimals match the angle shown: 20.4 gives the
    // cosine of 20 degrees, 0.94.
    const auto [c, s] = values(n);
    return {decimal_text(c, 3), decimal_text(s, 3)};
}

QString UnitCircleModel::angle_source(double degrees) {
    return QStringLiteral("$\\theta=%1^\\circ=%2$").arg(whole_degrees(degrees)).arg(radians_source(degrees));
}

QString UnitCircleModel::coordinate_source(double degrees, int index) {
    const auto [c, s] = value_sources(degrees);
    // This is the same lookup as in value_sources, so "=" goes with a table row and "\approx" with
    // decimals, as in \cos\theta\approx0.643 at 50 degrees.
    const QString relation = exact_at(whole_degrees(degrees)) ? QStringLiteral("=") : QStringLiteral("\\approx");
    return QStringLiteral("$%1\\theta%2%3$")
        .arg(index == 0 ? QStringLiteral("\\cos") : QStringLiteral("\\sin"), relation, index == 0 ? c : s);
}

QString UnitCircleModel::detail_source(double degrees) {
    return QStringList{
        QStringLiteral("النقطة على دائرة الوحدة هي $M(\\cos\\theta,\\sin\\theta)$."),
        QStringLiteral("الأفقي الأزرق: جيب التمام. العمودي البنفسجي: الجيب."),
        angle_source(degrees),
        coordinate_source(degrees, 0),
        coordinate_source(degrees, 1),
        QStringLiteral("$\\cos^2\\theta+\\sin^2\\theta=1$."),
        QStringLiteral("الزاوية الموجبة تدور عكس عقارب الساعة. إشارة الإحداثيين تتبع الربع، وليست موجبة دائماً."),
        QStringLiteral("لأي عدد صحيح $k$، الزاويتان $\\theta$ و $\\theta+2k\\pi$ تمثّلان النقطة نفسها."),
        QStringLiteral("$\\tan\\theta=\\frac{\\sin\\theta}{\\cos\\theta}$ فقط عندما $\\cos\\theta\\ne0$."),
    }
        .join(QLatin1Char('\n'));
}
