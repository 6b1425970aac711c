/*
 * Checks TeXEngine and RichText with tables that pair a UTF-16 input with the exact text expected
 * back. Every table row carries a name, so a failure points at its row, whether the table feeds a
 * parameterised suite or a loop inside one test. The engine turns TeX or loose prose into plain
 * Unicode, normalised maths source, isolated left-to-right runs or bracket tags. RichText then
 * turns such tags into HTML, which is why [sup], [sub] and [lb] turn up on both sides. The last
 * test changes the application font and puts the old one back.
 */
#include "TeXCases.h"

#include "math/TeXEngine.h"
#include "math/RichText.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace {

const QChar LRI(0x2066), PDI(0x2069);

// Takes its string by value because remove() edits in place; the caller's text keeps its marks.
QString without_isolates(QString s) { return s.remove(LRI).remove(PDI); }

using Case = TextCase;

class RenderPlain : public ::testing::TestWithParam<Case> {};

TEST_P(RenderPlain, GivesUnicodeText) {
    const Case& c = GetParam();
    // Isolates are stripped from the result alone, so this table judges the conversion, and where
    // the marks belong is left to the IsolateLtr test.
    EXPECT_EQ(without_isolates(TeXEngine::render_plain(QString::fromUtf16(c.in))), QString::fromUtf16(c.out));
}

// The rows pin when brackets are added. A numerator that is a sum or holds a script gets them, so
// \frac{a+b}{2} gives (a+b)/2 while \frac{a}{b} stays a/b. A root brackets anything longer than
// one character, so 16 becomes √(16). A script with a character that has no raised form falls back
// as a whole: e^{-x} gives e^(-x), not a half-raised mix. In converted_dollar_not_reread, the
// dollar that comes out of the first formula must not pair up with a later one.
INSTANTIATE_TEST_SUITE_P(Table, RenderPlain, ::testing::Values(
    Case{"vulgar", u"$\\frac{1}{2}$", u"½"},
    Case{"vulgar_trimmed", u"$\\frac{ 1 }{ 2 }$", u"½"},
    Case{"compound_numerator", u"$\\frac{a+b}{2}$", u"(a+b)/2"},
    Case{"script_numerator", u"$\\frac{x^2}{3}$", u"(x²)/3"},
    Case{"simple_fraction", u"$\\frac{a}{b}$", u"a/b"},
    Case{"sqrt_one", u"$\\sqrt{x}$", u"√x"},
    Case{"sqrt_long", u"$\\sqrt{16}$", u"√(16)"},
    Case{"sqrt_index", u"$\\sqrt[3]{x+1}$", u"³√(x+1)"},
    Case{"sup_group", u"$x^{2}$", u"x²"},
    Case{"sup_prose", u"x^2", u"x²"},
    Case{"sup_unmapped", u"$e^{-x}$", u"e^(-x)"},
    Case{"sub_digits", u"$x_{12}$", u"x₁₂"},
    Case{"degree", u"$x^\\circ$", u"x°"},
    Case{"sup_greek", u"$x^\\alpha$", u"x^α"},
    Case{"mathbb_R", u"$\\mathbb{R}$", u"ℝ"},
    Case{"mathbb_D", u"$\\mathbb{D}$", u"𝔻"},
    Case{"mathbb_absent", u"$\\mathbb{F}$", u"F"},
    Case{"vec", u"$\\vec{AB}$", u"AB\u20D7"},
    Case{"hat_two", u"$\\hat{AB}$", u"AB\u0302"},
    Case{"hat_three", u"$\\hat{ABC}$", u"AB\u0302C"},
    Case{"overline", u"$\\overline{AB}$", u"A\u0305B\u0305"},
    Case{"not_in", u"$\\not\\in$", u"∈\u0338"},
    Case{"not_eq", u"$\\not=$", u"≠"},
    Case{"left_right", u"$\\left( x \\right)$", u"( x )"},
    Case{"left_dot", u"$\\left. x \\right)$", u" x )"},
    Case{"func_space", u"$\\sin x$", u"sin  x"},
    Case{"deg", u"$\\deg$", u"°"},
    Case{"quad", u"$\\quad$", u" "},
    Case{"binom", u"$\\binom{n}{k}$", u"C(n, k)"},
    Case{"pmod", u"$a \\pmod{7}$", u"a  (mod 7)"},
    Case{"lone_dollar", u"5 $ فقط", u"5 $ فقط"},
    Case{"nested_scripts", u"$e^{x^{2}}$", u"e^(x²)"},
    Case{"display_then_inline", u"$$\\alpha$$ و $\\beta$", u"α و β"},
    Case{"converted_dollar_not_reread", u"$$\\$x$$ $y$", u"$x y"},
    Case{"bracket_in_maths", u"$[a, b]$", u"[a, b]"},
    Case{"unknown_command", u"$\\foo$", u"foo"},
    Case{"unmatched_brace", u"$\\frac{a$", u"a/"},
    // The range of a limit follows its name, never as a stray underscore.
    Case{"limit_range", u"$\\lim_{x\\to 0} f(x)$", u"lim(x→ 0) f(x)"},
    Case{"limit_range_touching", u"$\\lim_{x\\to 0}\\frac{\\sin x}{x}$", u"lim(x→ 0) (sin  x)/x"},
    Case{"limit_range_mapped", u"$\\lim_{n} u_n$", u"limₙ uₙ"},
    Case{"max_range", u"$\\max_{x\\in I} f$", u"max(x∈ I) f"},
    Case{"sub_after_other_name", u"$\\log_{ab} x$", u"log _(ab) x"}));

TEST(RenderPlainTest, NullGivesEmpty) { EXPECT_EQ(TeXEngine::render_plain(QString()), QString()); }

class MathSource : public ::testing::TestWithParam<Case> {};

TEST_P(MathSource, Normalises) {
    // The result is compared raw, so an isolate mark added at this stage would fail the row.
    const Case& c = GetParam();
    EXPECT_EQ(TeXEngine::to_math_source(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

// Here loose TeX in prose gains dollar signs, and the rows pin where a run ends. In x^2 + 1 only
// the script is wrapped, because nothing after the operator looks like maths, whereas x^2 + y^2 =
// r^2 is one span since maths stands on both sides of each operator. Digits of a script are braced
// together, x^12 becoming x^{12}, because TeX would otherwise raise just the 1. A word that merely
// ends in vec, such as avec(AB), is left alone.
INSTANTIATE_TEST_SUITE_P(Table, MathSource, ::testing::Values(
    Case{"run_stops_at_prose", u"احسب x^2 + 1 ثم", u"احسب $x^2$ + 1 ثم"},
    Case{"brace_carries_run", u"\\frac{a + b}{2} = 1", u"$\\frac{a + b}{2}$ = 1"},
    Case{"operator_between_maths", u"x^2 + y^2 = r^2", u"$x^2 + y^2 = r^2$"},
    Case{"delimiters", u"\\(x\\) و \\[y\\]", u"$x$ و $$y$$"},
    Case{"line_break_not_delimiter", u"$a \\\\[2pt] b$", u"$a \\\\[2pt] b$"},
    Case{"vec_prose", u"vec(AB)", u"$\\vec{AB}$"},
    Case{"vec_after_letter", u"avec(AB)", u"avec(AB)"},
    Case{"arrow_prose", u"overrightarrow(AB)", u"$\\overrightarrow{AB}$"},
    Case{"paren_script", u"x^(n+1)", u"$x^{n+1}$"},
    Case{"digit_sub", u"a_12", u"$a_{12}$"},
    Case{"inside_span", u"$x^12$", u"$x^{12}$"},
    Case{"single_digit_stays", u"$x^2$", u"$x^2$"},
    Case{"br_tags", u"a<br>b<BR />c< br/>d", u"a\nb\nc\nd"},
    Case{"arabic_with_script_is_prose", u"سx^2", u"سx^2"},
    Case{"command_with_arabic", u"\\text{س}", u"$\\text{س}$"},
    Case{"trailing_operator_is_prose", u"\\alpha + ثم", u"$\\alpha$ + ثم"},
    Case{"no_maths", u"نص عادي", u"نص عادي"},
    Case{"whitespace_kept", u"\\alpha\t\n\\beta", u"$\\alpha\t\n\\beta$"}));

// Isolates shown as ⦃ and ⦄; punctuation and one-sided blanks at a run's edge stay with the prose.
TEST(IsolateLtr, WrapsLatinRunsWithTheirSpacesAndLeavesEdgePunctuationOutside) {
    // Brackets stay inside a run when both ends fall in it, as in (x). In (x، y) the Arabic comma
    // splits the run, so each bracket has lost its partner and stays with the prose.
    const Case cases[] = {
        {"run_with_spaces", u"احسب x+1=2 ثم", u"احسب⦃ x+1=2 ⦄ثم"},
        {"blank_on_one_side_stays_outside", u"احسب x", u"احسب ⦃x⦄"},
        {"spaces_alone", u"احسب   ثم", u"احسب   ثم"},
        {"newline_ends_a_run", u"a\nb", u"⦃a⦄\n⦃b⦄"},
        {"tab_is_visible", u"احسب\t", u"احسب⦃\t⦄"},
        {"full_stop", u"احسب x.", u"احسب ⦃x⦄."},
        {"full_stop_then_prose", u"احسب x. ثم", u"احسب ⦃x⦄. ثم"},
        {"marks_after_a_formula", u"حيث x=1، y=2:", u"حيث ⦃x=1⦄، ⦃y=2⦄:"},
        {"paired_brackets_stay", u"احسب (x) ثم", u"احسب⦃ (x) ⦄ثم"},
        {"brackets_split_by_arabic", u"في (x، y) ثم", u"في (⦃x⦄، ⦃y⦄) ثم"},
        {"prose_brackets", u"انظر (الشكل)", u"انظر (الشكل)"},
        {"interval_brackets_stay", u"على ]0;1[ فقط", u"على⦃ ]0;1[ ⦄فقط"},
        {"sign_stays", u"العدد −1", u"العدد ⦃−1⦄"},
        {"punctuation_alone", u"نعم.", u"نعم."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString got = TeXEngine::isolate_ltr(QString::fromUtf16(c.in));
        // The marks are invisible, so they are swapped for printable brackets that make a failed
        // comparison readable.
        got.replace(LRI, QChar(u'⦃')).replace(PDI, QChar(u'⦄'));
        EXPECT_EQ(got, QString::fromUtf16(c.out));
    }
}

TEST(BbcodeAuto, TagsScriptsAndKeepsProseBracketsLiteral) {
    // An opening bracket that belongs to the text comes out as [lb], in maths and in prose alike,
    // so [b] typed by a writer cannot act as a tag. The closing bracket needs no escape: [a]
    // becomes [lb]a].
    const Case cases[] = {
        {"nested_tags", u"$e^{x^{2}}$", u"e[sup]x[sup]2[/sup][/sup]"},
        {"paren_script_in_prose", u"x^(n+1)", u"x[sup]n+1[/sup]"},
        {"bare_sub", u"a_n", u"a[sub]n[/sub]"},
        {"maths_bracket", u"$[a]$", u"[lb]a]"},
        {"prose_tag_escaped", u"[b]x[/b]", u"[lb]b]x[lb]/b]"},
        {"null", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeXEngine::render_bbcode_auto(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

TEST(TextFragment, ConvertsWithoutIsolation) {
    // Neither result passes through without_isolates, so a stray mark would break the equality.
    EXPECT_EQ(TeXEngine::render_text_fragment("x^2 + \\alpha"), QString::fromUtf16(u"x² + α"));
    EXPECT_EQ(TeXEngine::render_text_fragment(QString::fromUtf16(u"مجموعة \\mathbb{R}")),
              QString::fromUtf16(u"مجموعة ℝ"));
}

// Outside TeX may nest without end; it must come back quickly and show its characters.
TEST(Converter, DeepNestingIsBounded) {
    // 20000 balanced levels around one letter; a converter that recursed once per level without a
    // limit could exhaust the stack. The check asks just that the innermost x survives, not how
    // the braces are shown.
    const QString deep = QString(20000, '{') + "x" + QString(20000, '}');
    EXPECT_TRUE(TeXEngine::render_plain("$" + deep + "$").contains('x'));
    QString fracs;
    // These 5000 groups are left open, so the same bound has to hold when no closing brace ever
    // comes.
    for (int i = 0; i < 5000; ++i) fracs += "\\frac{";
    EXPECT_TRUE(TeXEngine::render_text_fragment(fracs + "1").contains('1'));
}

class RichTextTable : public ::testing::TestWithParam<Case> {};

QString body(const QString& html) {
    const QString head = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    // A helper that returns a value cannot use ASSERT, so a wrong wrapper is reported here and the
    // rest still runs.
    EXPECT_TRUE(html.startsWith(head) && html.endsWith("</div>")) << html.toStdString();
    // The 6 is the length of the closing div tag.
    return html.mid(head.size(), html.size() - head.size() - 6);
}

TEST_P(RichTextTable, EscapesAllButKnownTags) {
    const Case& c = GetParam();
    EXPECT_EQ(body(RichText::from_tags(QString::fromUtf16(c.in))), QString::fromUtf16(c.out));
}

// Known tags become HTML and the rest is escaped or kept as text. Eight-digit colours carry their
// alpha last in a tag but first in the output, so #11223380 turns into #80112233. A colour value
// that does not parse loses its tags and keeps the text between them. Closing [b] while [i] is
// still open closes the inner one first, so the HTML stays properly nested.
INSTANTIATE_TEST_SUITE_P(Table, RichTextTable, ::testing::Values(
    Case{"html_is_text", u"<img src=x onerror=y> & \"q\"", u"&lt;img src=x onerror=y&gt; &amp; &quot;q&quot;"},
    Case{"scripts", u"x[sup]2[/sup]a[sub]n[/sub]", u"x<sup>2</sup>a<sub>n</sub>"},
    Case{"literal_bracket", u"[lb]a]", u"[a]"},
    Case{"colour", u"[color=#2D5DA1]ok[/color]", u"<span style=\"color:#2D5DA1\">ok</span>"},
    Case{"colour_alpha_last", u"[color=#11223380]a[/color]", u"<span style=\"color:#80112233\">a</span>"},
    Case{"colour_injection", u"[color=red\" onload=\"x]a[/color]", u"a"},
    Case{"unclosed_is_closed", u"[b]bold", u"<b>bold</b>"},
    Case{"stray_close", u"a[/b]", u"a[/b]"},
    Case{"crossed_close", u"[b][i]x[/b]y", u"<b><i>x</i></b>y"},
    Case{"unknown_tag", u"[blink]y[/blink]", u"[blink]y[/blink]"},
    Case{"alignment", u"[right]س[/right]", u"<div align=\"right\">س</div>"},
    Case{"newline", u"a\nb", u"a<br/>b"}));

// The app-wide font is the packaged Arabic font with the maths font behind it.
TEST_F(AppFixture, TeXServiceInstallsTheFont) {
    // The font belongs to the whole application, so it is saved before the engine's constructor
    // replaces it and restored for the tests that follow.
    const QFont before = QGuiApplication::font();
    TeXEngine engine;
    ASSERT_TRUE(TeXEngine::font_installed());
    const QStringList families = QGuiApplication::font().families();
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0], "Noto Sans Arabic");
    EXPECT_EQ(families[1], "DejaVu Sans");
    QGuiApplication::setFont(before);
}

}  // namespace
