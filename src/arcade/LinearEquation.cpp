/*
 * Writes the left side as text: a = -1, b = -4 gives "−x − 4"; a = 3, b = 0 gives "3x".
 */
#include "arcade/LinearEquation.h"

namespace {
const QChar MINUS(0x2212);
}

QString LinearEquation::left_side(int a, int b) {
    QString text = a == 1 ? QStringLiteral("x") : a == -1 ? QString(MINUS) + QLatin1Char('x') : QStringLiteral("%1x").arg(a);
    if (b > 0) text += QStringLiteral(" + %1").arg(b);
    else if (b < 0) text += QStringLiteral(" %1 %2").arg(MINUS).arg(-b);
    return text;
}
