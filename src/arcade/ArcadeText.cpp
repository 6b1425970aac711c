/*
 * Prepares texts for right-to-left lines by wrapping their formulas in Unicode isolate characters.
 * A text is cut into runs at Arabic letters and line breaks, each run is trimmed of sentence
 * marks, and what is left is wrapped if it holds a strong left-to-right character.
 */
#include "arcade/ArcadeText.h"

#include <QRegularExpression>

namespace {

bool arabic(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF);
}

bool breaks_run(QChar c) { return arabic(c) || c == QLatin1Char('\n'); }

// Marks that belong to the sentence around a formula rather than to it.
bool sentence_mark(QChar c) {
    return c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('!') ||
           c == QChar(0x061F) || c == QChar(0x060C) || c == QChar(0x061B);
}

// The bound 0x0250 lets Latin letters in and keeps Greek out, so a run holding only "π" is not
// wrapped.
bool strong_ltr(QChar c) { return c.isDigit() || (c.isLetter() && c.unicode() < 0x0250); }

}  // namespace

QString ArcadeText::isolate_formulas(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (breaks_run(text[i])) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !breaks_run(text[end])) ++end;
        // The run " c = -4." is trimmed to "c = -4": the space and the full stop stay outside the
        // isolate and follow the order of the surrounding line.
        qsizetype from = i, to = end;
        while (from < to && sentence_mark(text[from])) ++from;
        while (to > from && sentence_mark(text[to - 1])) --to;
        bool ltr = false;
        for (qsizetype k = from; k < to && !ltr; ++k) ltr = strong_ltr(text[k]);
        if (!ltr) {
            out += QStringView(text).mid(i, end - i);
        } else {
            out += QStringView(text).mid(i, from - i);
            out += QChar(0x2066);
            // No line break inside a formula either: "r =" on one line and "1" on the next would
            // each be ordered apart.
            out += text.mid(from, to - from).replace(QLatin1Char(' '), QChar(0x00A0));
            out += QChar(0x2069);
            out += QStringView(text).mid(to, end - to);
        }
        i = end;
    }
    return out;
}

QString ArcadeText::score_line(int score, int combo) {
    QString text = QStringLiteral("⭐ %1").arg(score);
    if (combo >= 2) text += QStringLiteral("  🔥×%1").arg(combo);
    return text;
}

// The matched piece skips the run splitting, which would cut it at its Arabic letters; the text on
// either side goes through isolate_formulas separately. Without a match the whole text does.
QString ArcadeText::isolate_formulas_with(const QString& text, const QRegularExpression& piece) {
    const QRegularExpressionMatch match = piece.match(text);
    if (!match.hasMatch()) return isolate_formulas(text);
    QString whole = match.captured();
    whole.replace(QLatin1Char(' '), QChar(0x00A0));
    return isolate_formulas(text.left(match.capturedStart())) + QChar(0x2066) + whole + QChar(0x2069) +
           isolate_formulas(text.mid(match.capturedEnd()));
}
