#pragma once
#include <QList>
#include <QRegularExpression>
#include <QString>

// The whole numbers of a text as a pupil reads them, signs included, in order.
inline QList<int> numbers(const QString& text) {
    QList<int> out;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (auto it = number.globalMatch(text); it.hasNext();) out << it.next().captured().toInt();
    return out;
}
