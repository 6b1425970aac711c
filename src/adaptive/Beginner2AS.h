#pragma once
#include <QString>
#include <QStringList>

// Short worked examples for the beginner skills of the second secondary year. The table does not
// look at the learner's year: callers check for "2AS" themselves.
namespace Beginner2AS {
bool has(const QString& skill);
QStringList steps(const QString& skill);  // empty for an unknown id
QString hint(const QString& skill);       // empty for an unknown id
}  // namespace Beginner2AS
