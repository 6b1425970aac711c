/*
 * Pins how LessonMath turns lesson text with Unicode maths into text whose maths runs stand
 * between dollar signs as TeX. A table of rows drives source() from end to end, while separate
 * tests call plain(), which strips simple tags, and the inner steps _roots() and
 * _braced_scripts(), whose results carry no dollars. The last test fixes the script tables and the
 * character classes behind _allowed() and _strong(), so a change to those sets shows up there as
 * well as in the rows.
 */
#include "lessons/LessonMath.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Row {
    const char* name;
    const char16_t* in;
    const char16_t* out;  // null: unchanged
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// With it a failing row is reported by name instead of as the raw bytes of three pointers.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class LessonMathSource : public ::testing::TestWithParam<Row> {};

TEST_P(LessonMathSource, ConvertsUnicodeMaths) {
    const Row& r = GetParam();
    const QString in = QString::fromUtf16(r.in);
    // A null out compares the result with the input itself, so prose rows prove that nothing was
    // touched without repeating the text.
    EXPECT_EQ(LessonMath::source(in), r.out ? QString::fromUtf16(r.out) : in);
}

// No name generator is passed, so tests are numbered by position and inserting a row renumbers
// those after it. Where a bracket has no partner it stays outside the maths and splits the run:
// "√(x + 1" gives "$√$($x + 1$". A root takes a dot only with digits after it, so "√3.5" goes
// under the root whole while "√3. = a" leaves the dot outside.
INSTANTIATE_TEST_SUITE_P(Rows, LessonMathSource, ::testing::Values(
    // The worked examples of the conversion.
    Row{"square", u"x² + 3x = 0", u"$x^{2} + 3x = 0$"},
    Row{"arabic_sentence", u"حل المعادلة x² − 4 = 0 في ℝ.", u"حل المعادلة $x^{2} − 4 = 0$ في ℝ."},
    Row{"sequence", u"uₙ₊₁ = 2uₙ", u"$u_{n+1} = 2u_{n}$"},
    Row{"root_of_group", u"√(x+1)", u"$\\sqrt{x+1}$"},
    Row{"root_of_decimal", u"√3.5", u"$\\sqrt{3.5}$"},
    Row{"paren_power", u"x^(n+1)", u"$x^{n+1}$"},
    Row{"vectors", u"AB\u20D7 = 2CD\u20D7", u"$\\overrightarrow{AB} = 2\\overrightarrow{CD}$"},
    Row{"interval", u"]0؛+∞[", u"$]0;+∞[$"},
    Row{"point", u"النقطة (1, 2)", u"النقطة $(1, 2)$"},
    Row{"full_stop_outside", u"f(x) = 2x + 1.", u"$f(x) = 2x + 1$."},
    Row{"set_minus", u"x ∈ ℝ\\{1}", u"$x ∈ ℝ\\setminus\\{1\\}$"},
    Row{"unclosed_paren", u"f(x = 2", u"f($x = 2$"},
    Row{"tags_dropped", u"[b]x² = 4[/b]", u"$x^{2} = 4$"},
    Row{"existing_span_kept", u"لدينا $f(x)=x^2$ و x² > 0", u"لدينا $f(x)=x^2$ و $x^{2} > 0$"},
    Row{"french", u"Théorème de Pythagore", nullptr},
    Row{"unknown_word", u"sinx+1", nullptr},
    Row{"point_names", u"ABC", nullptr},
    Row{"one_variable", u"x", nullptr},
    Row{"all_prose_examples", u"Théorème de Pythagore, sinx+1, ABC, x", nullptr},
    // Edge cases.
    Row{"space_before_full_stop_goes", u"إذن x = 2 .", u"إذن $x = 2$."},
    Row{"colon_and_comma_outside", u"لدينا: x = 2, ثم", u"لدينا:$x = 2$, ثم"},
    Row{"names_with_equals", u"AB = 5", u"$AB = 5$"},
    Row{"french_word_with_equals", u"soit x = 2", nullptr},
    Row{"latin_word_veto_with_less", u"Note: a<b", nullptr},
    Row{"accepted_word", u"sqrt(x) = 2", u"$sqrt(x) = 2$"},
    Row{"root_before_space", u"√ x", u"$√ x$"},
    Row{"nested_roots", u"√(√2)", u"$\\sqrt{\\sqrt{2}}$"},
    Row{"root_of_letter", u"√x + √α", u"$\\sqrt{x} + \\sqrt{α}$"},
    Row{"root_unmatched", u"√(x + 1", u"$√$($x + 1$"},
    Row{"root_of_bracket", u"√[x+1] = 2", u"$\\sqrt{x+1} = 2$"},
    Row{"root_of_number_stops_at_dot", u"√3. = a", u"$\\sqrt{3}. = a$"},
    Row{"root_last", u"2 = √", u"$2 = √$"},
    Row{"nested_paren_power", u"e^(x^(2)) = 1", u"$e^{x^{2}} = 1$"},
    Row{"subscript_paren", u"a_(n+1) = 3", u"$a_{n+1} = 3$"},
    Row{"bar_and_hat", u"x\u0304 + y\u0302", u"$\\bar{x} + \\hat{y}$"},
    Row{"precomposed_accents", u"Ā Ĉ Ô", u"$\\bar{A} \\hat{C} \\hat{O}$"},
    Row{"complex_minus_real", u"z ∈ ℂ\\ℝ", u"$z ∈ ℂ\\setminus ℝ$"},
    Row{"superscript_group", u"x⁽ⁿ⁺¹⁾", u"$x^{(n+1)}$"},
    Row{"function_call_alone", u"g(t)", u"$g(t)$"},
    Row{"greek_call", u"φ(x)", u"$φ(x)$"},
    Row{"pair_with_semicolon", u"(1; 2)", u"$(1; 2)$"},
    Row{"parenthesised_word", u"(ABC)", nullptr},
    Row{"stray_close", u") x = 2", u") $x = 2$"},
    Row{"double_dollar_kept", u"$$\\frac{1}{2}$$ ثم x² + 1", u"$$\\frac{1}{2}$$ ثم $x^{2} + 1$"},
    Row{"escaped_dollar_opens_nothing", u"الثمن 5\\$ و x = 4", u"الثمن 5\\$ و $x = 4$"},
    Row{"unclosed_dollar_rest_is_maths", u"لدينا $x² + 1", u"لدينا $x² + 1"},
    Row{"simple_tags_with_values", u"[color=#A9761C]x² = 1[/color] [font_size=20]ب[/font_size]",
        u"$x^{2} = 1$ ب"},
    Row{"arabic_comma_breaks_runs", u"x = 1، y = 2", u"$x = 1$، $y = 2$"},
    Row{"lone_brackets_are_prose", u"انتبه [ملاحظة] هنا", nullptr},
    Row{"empty", u"", nullptr}));

TEST(LessonMathPlain, RemovesOnlySimpleTags) {
    EXPECT_EQ(LessonMath::plain(QStringLiteral("[b]a[/b] [i]b[/i] [s]c[/s] [center][right][left]d[/left][/right][/center]")),
              QStringLiteral("a b c d"));
    // A tag with a value goes together with its value, whether that is a path or a number.
    EXPECT_EQ(LessonMath::plain(QStringLiteral("[font=res://f.ttf][font_size=18]e[/font_size][/font]")), QStringLiteral("e"));
    // Not simple tags: kept as written.
    EXPECT_EQ(LessonMath::plain(QStringLiteral("[url]x[/url] u[n] [b=\n]")), QStringLiteral("[url]x[/url] u[n] [b=\n]"));
}

// Brackets nested past the limit are left as they stand, and even a line nested a hundred
// thousand deep comes back.
TEST(LessonMathNesting, StopsConvertingBelowTheLimit) {
    // Eight levels beyond the limit: the outermost MAX_NESTING pairs are converted and the
    // innermost eight, with their own closing brackets, must come back unchanged.
    const int deep = LessonMath::MAX_NESTING + 8;
    const QString roots = QStringLiteral("√(").repeated(deep) + 'x' + QString(')').repeated(deep);
    const QString kept = QStringLiteral("√(").repeated(8) + 'x' + QString(')').repeated(8);
    EXPECT_EQ(LessonMath::_roots(roots),
              QStringLiteral("\\sqrt{").repeated(LessonMath::MAX_NESTING) + kept + QString('}').repeated(LessonMath::MAX_NESTING));

    const QString scripts = 'x' + QStringLiteral("^(").repeated(deep) + '1' + QString(')').repeated(deep);
    const QString inner = QStringLiteral("^(").repeated(8) + '1' + QString(')').repeated(8);
    EXPECT_EQ(LessonMath::_braced_scripts(scripts),
              'x' + QStringLiteral("^{").repeated(LessonMath::MAX_NESTING) + inner + QString('}').repeated(LessonMath::MAX_NESTING));

    // The closing run is 2 * huge long because it has to balance both the roots and the powers.
    // The roots alone pass the limit, so the check needs just the start of the result; the real
    // point is that the call returns at this depth.
    const int huge = 100000;
    const QString hostile = QStringLiteral("√(").repeated(huge) + QStringLiteral("x^(") .repeated(huge) + '1' +
                            QString(')').repeated(2 * huge);
    EXPECT_TRUE(LessonMath::source(hostile).startsWith(QStringLiteral("$\\sqrt{")));
}

// Each script table holds its characters and nothing else is a script.
TEST(LessonMathTables, ScriptsAndFormulaCharacters) {
    // The sizes are exact, so adding a script character to either table means changing the count
    // here too.
    EXPECT_EQ(LessonMath::SUP().size(), 24);
    EXPECT_EQ(LessonMath::SUB().size(), 22);
    // value() gives a null QChar for a missing key, so a lost entry fails the comparison. The keys
    // are superscript n and subscript i.
    EXPECT_EQ(LessonMath::SUP().value(QChar(0x207F)), QChar('n'));
    EXPECT_EQ(LessonMath::SUB().value(QChar(0x1D62)), QChar('i'));
    // The loop walks UTF-16 units, which works because these characters each fit in one unit. A
    // failure prints the code number, since a combining mark is hard to read by itself.
    for (QChar c : QStringLiteral("aZ09αΩ²₁ \t()[]{}−≤√∞ℝ⟺ℓ°\u20D7Ô؛'′!|\\")) EXPECT_TRUE(LessonMath::_allowed(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("بé،\n$&%@")) EXPECT_FALSE(LessonMath::_allowed(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("=+−-/^_√≤∈⇒±×ᵏ\u0304Ā")) EXPECT_TRUE(LessonMath::_strong(c)) << int(c.unicode());
    // Letters and brackets are not strong, yet the rows "g(t)" and "(1; 2)" are still typeset, so
    // check those rows when changing this set.
    for (QChar c : QStringLiteral("x(),.;*∞ℝ")) EXPECT_FALSE(LessonMath::_strong(c)) << int(c.unicode());
}

}  // namespace
