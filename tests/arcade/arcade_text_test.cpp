#include "arcade/ArcadeText.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// The isolates (U+2066, U+2069) written as < and >, and no-break spaces as ~, for the table.
QString marked(QString text) {
    return text.replace(QChar(0x2066), '<').replace(QChar(0x2069), '>').replace(QChar(0x00A0), '~');
}

TEST(ArcadeTextTest, FormulasInArabicLinesAreSetApartLeftToRight) {
    struct Case {
        const char* name;
        QString text, shown;
    } cases[] = {
        {"a signed number and the full stop after it", "المركز c = -4 ونطاق r = 1.\nأطلق", "المركز <c~=~-4> ونطاق <r~=~1>.\nأطلق"},
        {"two intervals around a word", "الأزرق [0, 4] والأحمر [2, 6].", "الأزرق <[0,~4]> والأحمر <[2,~6]>."},
        {"a condition after a colon", "الشرط: -2 < x ≤ 3\nأطلق", "الشرط: <-2~<~x~≤~3>\nأطلق"},
        {"percentages", "ارفع بـ 20% ثم اخفض بـ 10%.", "ارفع بـ <20%> ثم اخفض بـ <10%>."},
        {"points joined by an Arabic and", "A(0, 3) و B(1, 1).", "<A(0,~3)> و <B(1,~1)>."},
        {"a function at the end", "أطلق على قيمة: cos(30°)", "أطلق على قيمة: <cos(30°)>"},
        {"a symbol alone stays as it is", "نتيجة: التقاطع ∩", "نتيجة: التقاطع ∩"},
        {"an Arabic line without formulas", "لا توجد أسئلة.", "لا توجد أسئلة."},
        {"a formula alone", "(x + 3)^2", "<(x~+~3)^2>"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marked(ArcadeText::isolate_formulas(c.text)), c.shown);
    }
}

// A formula that holds an Arabic word or comma stays one run; the rest is set apart as before.
TEST(ArcadeTextTest, APieceWithArabicInsideIsKeptWhole) {
    const QRegularExpression gcd(QStringLiteral("PGCD\\(\\d+ ، \\d+\\)"));
    EXPECT_EQ(ArcadeText::isolate_formulas_with(QStringLiteral("أوجد: PGCD(6 ، 10)"), gcd),
              QStringLiteral("أوجد: \u2066PGCD(6\u00A0،\u00A010)\u2069"));
    EXPECT_EQ(ArcadeText::isolate_formulas_with(QStringLiteral("احسب x = 2 ثم PGCD(4 ، 6) ؟"), gcd),
              QStringLiteral("احسب \u2066x\u00A0=\u00A02\u2069 ثم \u2066PGCD(4\u00A0،\u00A06)\u2069 ؟"));
    // Without the piece, the text is set apart as isolate_formulas does.
    EXPECT_EQ(ArcadeText::isolate_formulas_with(QStringLiteral("احسب: c = -4"), gcd),
              ArcadeText::isolate_formulas(QStringLiteral("احسب: c = -4")));
}

}  // namespace
