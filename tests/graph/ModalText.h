#pragma once
// What a pupil reads of a tagged text or a rich label: the plain text, one line per line.
#include "math/RichText.h"

#include <QLabel>
#include <QString>
#include <QTextDocument>

inline QString plain_of_html(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().replace(QChar(0x2028), QLatin1Char('\n'));
}
inline QString plain_of_tags(const QString& tagged) { return plain_of_html(RichText::from_tags(tagged)); }
inline QString plain_of(const QLabel* label) { return label ? plain_of_html(label->text()) : QString(); }
