#pragma once
#include <QHash>
#include <QString>

// Lesson prose carries its maths as Unicode (x², uₙ₊₁, √(x+1), AB⃗, ]0؛+∞[) beside TeX between "$".
// This finds the stretches that are formulas, rewrites them in TeX inside "$…$", leaves prose and
// existing spans alone, and hands the result to the shared normaliser. Stateless; its patterns are
// compiled on first use and kept.
class LessonMath {
public:
    // Brackets nested deeper than this inside a formula are left as written, so a hostile line
    // cannot exhaust the stack.
    static constexpr int MAX_NESTING = 32;

    // Superscript and subscript characters to their ASCII equivalents.
    static const QHash<QChar, QChar>& SUP();
    static const QHash<QChar, QChar>& SUB();

    // The text without its simple tags ([b], [/color], [font_size=20] …).
    static QString plain(const QString& value);
    // The text as the math label reads it: TeX between "$" or "$$".
    static QString source(const QString& value);

    static QString _bare(const QString& text);
    static QString _formula_run(const QString& run);
    static QString _braced_scripts(const QString& text, int depth = 0);
    static QString _roots(const QString& text, int depth = 0);
    static bool _allowed(QChar c);
    static bool _strong(QChar c);
};
