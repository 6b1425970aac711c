/*
 * Strips a question's spaces and line feeds and hashes what is left into a fixed-length key.
 */
#include "quiz/QuestionFingerprint.h"

#include <QCryptographicHash>

namespace QuestionFingerprint {

QString of(const QString& question) {
    QString compact;
    compact.reserve(question.size());
    // Tabs, carriage returns and letter case are kept, so they still change the result.
    for (QChar c : question)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\n')) compact.append(c);
    return QString::fromLatin1(QCryptographicHash::hash(compact.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace QuestionFingerprint
