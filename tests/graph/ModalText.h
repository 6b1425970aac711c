#pragma once
// What a pupil reads of a tagged text or a rich label: the plain text, one line per line, without
// the invisible marks that hold formulas left to right.
#include "math/RichText.h"

#include <QLabel>
#include <QString>
#include <QTextDocument>

inline QString plain_of_html(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    QString text = doc.toPlainText().replace(QChar(0x2028), QLatin1Char('\n'));
    text.remove(QChar(0x2066)).remove(QChar(0x2069)).remove(QChar(0x200E)).remove(QChar(0x200F));
    return text;
}
inline QString plain_of_tags(const QString& tagged) { return plain_of_html(RichText::from_tags(tagged)); }
inline QString plain_of(const QLabel* label) { return label ? plain_of_html(label->text()) : QString(); }

#include <QTextLayout>
#include <QTextOption>

// Each minus sign directly before a digit, in the plain lines of a tagged text laid out right to
// left as the app lays it out, that shows on the right of its digits (its marks kept).
inline QStringList minus_on_the_wrong_side(const QString& tagged) {
    QTextDocument doc;
    doc.setHtml(RichText::from_tags(tagged));
    QStringList faults;
    for (const QString& line : doc.toPlainText().replace(QChar(0x2028), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        QTextLayout layout(line);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine text_line = layout.createLine();
        if (!text_line.isValid()) {
            layout.endLayout();
            continue;
        }
        text_line.setLineWidth(100000);
        layout.endLayout();
        for (int i = 0; i + 1 < line.size(); ++i) {
            if ((line[i] != u'-' && line[i] != QChar(0x2212)) || !line[i + 1].isDigit()) continue;
            if (text_line.cursorToX(i) > text_line.cursorToX(i + 1)) faults << line;
        }
    }
    return faults;
}
