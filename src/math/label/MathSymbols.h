#pragma once
#include <QHash>
#include <QSet>
#include <QString>

// The math label's own TeX vocabulary, keyed by command name without the backslash.
namespace MathSymbols {

const QHash<QString, QString>& SYMBOLS();
const QHash<QString, QString>& EXTRA_SYMBOLS();
const QSet<QString>& FUNCS();                 // shown as their own names
const QHash<QString, QString>& MATHBB();      // blackboard capitals
double sizing_scale(const QString& name);    // 0 when the command is no sizing command

}  // namespace MathSymbols
