#pragma once
#include <QString>

#include <cmath>

// Number texts of the calculator, in the C locale with a point. A whole value is written from the
// double itself: no 64-bit integer holds x^9 at 1,000, and -0 is written 0.
namespace NumberText {

inline QString whole(double rounded) { return QString::number(rounded + 0.0, 'f', 0); }

// v with `decimals` decimals, trailing zeros and then a trailing point removed; "-0" is "0".
inline QString trimmed(double v, int decimals) {
    QString text = QString::number(v, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

// The whole number when v lies strictly within `tolerance` of one, else `otherwise(v)`.
template <class Otherwise>
QString whole_or(double v, double tolerance, Otherwise otherwise) {
    const double rounded = std::round(v);
    return std::fabs(v - rounded) < tolerance ? whole(rounded) : otherwise(v);
}

}  // namespace NumberText
