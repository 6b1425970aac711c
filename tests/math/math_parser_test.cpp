/*
 * Pins down the tree that the parser builds from TeX. Table rows parse a short string and compare
 * the dump of the tree with exact text, so a change in tree shape or in the dump format shows up
 * at once. A separate test feeds very deep nesting, where the exact tree doesn't matter, and asks
 * only that parsing ends and a letter survives.
 */
#include "TeXCases.h"

#include "math/label/MathNode.h"
#include "math/label/MathParser.h"

namespace {

using Case = TextCase;  // TeX in, the tree's dump out

// Each row of the table runs as a test of its own, so one wrong tree doesn't hide the results of
// the others.
class ParsesLike : public ::testing::TestWithParam<Case> {};

TEST_P(ParsesLike, Tree) {
    const Case& c = GetParam();
    // In the dump, text is quoted, a row is bracketed and "*1.4" is a scale. A script prints its
    // upper part first whatever the input order, so x_1^2 gives script("x", ^"2", _"1").
    EXPECT_EQ(math_dump(MathParser::_parse_string(QString::fromUtf16(c.in))), QString::fromUtf16(c.out));
}

// Many rows fix what happens to incomplete or unusual input, which yields a tree and not an error.
// A missing argument becomes empty text, as in frac("a", ""), and an unknown command shows its
// name. An unbraced argument is a single character, so x^12 raises the 1 and leaves the 2 on the
// line. Blanks count as well: they decide whether Arabic words stay in one run, so "سلام عليكم" is
// one text and the blank before x another.
INSTANTIATE_TEST_SUITE_P(Table, ParsesLike, ::testing::Values(
    Case{"sup", u"x^2", u"script(\"x\", ^\"2\")"},
    Case{"script_on_empty_base", u"^2", u"script(\"\", ^\"2\")"},
    // A prime is printed raised already: f^{\prime} is the letter and the glyph, not a script.
    Case{"prime_after_letter", u"f^{\\prime}(x)", u"[\"f\" \"′\" \"(\" \"x\" \")\"]"},
    Case{"two_primes_one_glyph", u"f^{\\prime\\prime}", u"[\"f\" \"″\"]"},
    Case{"bare_prime_command", u"g^\\prime", u"[\"g\" \"′\"]"},
    Case{"prime_and_more_stays_script", u"x^{\\prime 2}", u"script(\"x\", ^[\"′\" \" \" \"2\"])"},
    Case{"prime_on_empty_base_stays_script", u"^{\\prime}", u"script(\"\", ^\"′\")"},
    Case{"sub_then_sup_one_node", u"x_1^2", u"script(\"x\", ^\"2\", _\"1\")"},
    Case{"second_sup_replaces", u"x^2^3", u"script(\"x\", ^\"3\")"},
    Case{"caret_takes_one_digit", u"x^12", u"[script(\"x\", ^\"1\") \"2\"]"},
    Case{"frac_two_digits", u"\\frac12", u"frac(\"1\", \"2\")"},
    Case{"dfrac_display", u"\\dfrac{a}{b}", u"dfrac(\"a\", \"b\")"},
    Case{"cfrac_display", u"\\cfrac{a}{b}", u"dfrac(\"a\", \"b\")"},
    Case{"frac_missing_arg", u"\\frac{a}", u"frac(\"a\", \"\")"},
    Case{"sqrt_index", u"\\sqrt[3]{x}", u"sqrt[\"3\"](\"x\")"},
    Case{"sqrt_index_ends_early", u"\\sqrt[a]b]{x}", u"[sqrt[\"a\"](\"b\") \"]\" \"x\"]"},
    Case{"left_scaled", u"\\left(x\\right)", u"[\"(\"*1.4 \"x\" \")\"*1.4]"},
    Case{"left_dot_nothing", u"\\left.x", u"[\"\" \"x\"]"},
    Case{"left_escaped_brace_normal", u"\\left\\{x", u"[\"{\" \"x\"]"},
    Case{"left_blank_is_delimiter", u"\\left (x", u"[\" \"*1.4 \"(\" \"x\"]"},
    Case{"bigg", u"\\Bigg[", u"\"[\"*2.2"},
    Case{"not_command", u"\\not\\in", u"\"∈\""},
    Case{"not_equals", u"\\not=", u"\"≠\""},
    Case{"boxed_plain", u"\\boxed{x}", u"[\"\" \"x\"]"},
    Case{"overset_side_by_side", u"\\overset{a}{b}", u"[\"\" \"a\" \"b\"]"},
    Case{"over_side_by_side", u"a\\over b", u"[\"a\" \"\" \" \" \"b\"]"},
    Case{"unknown_command_name", u"\\foo", u"\"foo\""},
    Case{"func_name", u"\\sin x", u"[\"sin\" \" \" \"x\"]"},
    Case{"lone_backslash", u"a\\", u"[\"a\" \"\"]"},
    Case{"mathbb", u"\\mathbb{R}", u"\"ℝ\""},
    Case{"mathbb_F_double_struck", u"\\mathbb F", u"\"𝔽\""},
    Case{"mathbb_unknown", u"\\mathbb{X}", u"\"X\""},
    Case{"mathbb_several", u"\\mathbb{RN}", u"\"RN\""},
    Case{"mathbb_script", u"\\mathbb{R}^2", u"script(\"ℝ\", ^\"2\")"},
    Case{"stray_brace_hides_rest", u"a}b", u"\"a\""},
    Case{"group_script", u"{a+b}^2", u"script([\"a\" \"+\" \"b\"], ^\"2\")"},
    Case{"pmatrix", u"\\begin{pmatrix}1&2\\\\3&4\\end{pmatrix}", u"pmatrix{\"1\", \"2\"; \"3\", \"4\"}"},
    Case{"array_spec_dropped", u"\\begin{array}{cc}1&2\\\\\\hline 3\\end{array}", u"array{\"1\", \"2\"; \"3\"}"},
    Case{"cases_gap", u"\\begin{cases}x & y\\\\z\\end{cases}", u"cases:brace{[\"x\" \"    \" \"y\"]; \"z\"}"},
    Case{"cases_hline_nothing", u"\\begin{cases}\\hline a\\end{cases}", u"cases:brace{[\"\" \" \" \"a\"]}"},
    Case{"aligned_trailing_break", u"\\begin{aligned}a\\\\b\\\\\\end{aligned}", u"cases:none{\"a\"; \"b\"}"},
    Case{"row_spacing_dropped", u"\\begin{gather}a\\\\[2pt]b\\end{gather}", u"cases:none{\"a\"; \"b\"}"},
    Case{"unknown_env_braced", u"\\begin{foo}a\\end{foo}", u"cases:brace{\"a\"}"},
    Case{"nested_env_ends_outer",
         u"\\begin{cases}\\begin{matrix}a\\end{matrix} b\\end{cases}",
         u"[cases:brace{matrix{\"a\"}} \" \" \"b\" \"\"]"},
    Case{"substack", u"\\substack{a\\\\b}", u"cases:none{\"a\"; \"b\"}"},
    Case{"text_plain", u"\\text{س x^2}", u"\"س x²\""},
    Case{"big_operator_limits", u"\\int_0^1", u"script(\"∫\"*1.7, ^\"1\", _\"0\")"},
    Case{"sum", u"\\sum", u"\"∑\"*1.6"},
    Case{"binom", u"\\binom{n}{k}", u"binom(\"n\", \"k\")"},
    Case{"vec", u"\\vec{AB}", u"vec([\"A\" \"B\"])"},
    Case{"accents", u"\\hat u\\dot v\\underline{w}", u"[hat(\"u\") dot(\"v\") under(\"w\")]"},
    Case{"pmod", u"\\pmod{7}", u"[\" (mod \" \"7\" \")\"]"},
    Case{"spacing", u"a\\,b\\!c\\quad", u"[\"a\" \" \" \"b\" \"\" \"c\" \"  \"]"},
    Case{"line_break_blank", u"a\\\\b", u"[\"a\" \" \" \"b\"]"},
    // Blanks at the edges of Arabic stay where they were written, apart from the shaped run.
    Case{"arabic_run", u"سلام عليكم x", u"[\"سلام عليكم\" \" \" \"x\"]"},
    Case{"arabic_run_between", u"a سلام x", u"[\"a\" \" \" \"سلام\" \" \" \"x\"]"},
    Case{"text_trailing_blank", u"\\text{ثم }x", u"[\"ثم\" \" \" \"x\"]"},
    Case{"text_blanks_both_sides", u"x\\text{  ثم }", u"[\"x\" \" \" \" \" \"ثم\" \" \"]"},
    Case{"text_argument_blank", u"x^\\text{ثم }", u"script(\"x\", ^[\"ثم\" \" \"])"},
    Case{"latin_text_keeps_blanks", u"\\text{if }x", u"[\"if \" \"x\"]"},
    Case{"symbols", u"\\alpha\\le\\infty\\lfloor", u"[\"α\" \"≤\" \"∞\" \"⌊\"]"},
    Case{"vert", u"\\|x\\lvert", u"[\"‖\" \"x\" \"|\"]"},
    Case{"empty", u"", u"[]"}));

// Text from outside may nest without end: parsing stays bounded and still shows the characters.
TEST(MathParserBounds, DeepInputShowsItsCharacters) {
    // At this depth, a parser that called itself once per level without a limit would run out of
    // stack.
    const int n = 100000;
    // The inputs reach depth by different routes: braces, fraction and root arguments, scripts,
    // environments, and in the last three commands that take the next command as their argument
    // without any brace. A limit on braces alone would miss those three.
    const QString cases[] = {
        QString(n, '{') + "x" + QString(n, '}'),
        QString("\\frac{").repeated(n) + "x",
        QString("\\sqrt{").repeated(n) + "x",
        QString("x^{").repeated(n) + "y",
        QString("\\begin{cases}").repeated(2000) + "x",
        QString("\\sqrt").repeated(n) + "x",
        QString("\\left\\vec").repeated(n) + "x",
        QString("\\frac\\not").repeated(n) + "x",
    };
    for (const QString& tex : cases) {
        // The dump walks the tree as well, so the depth of the result has to be bounded, not only
        // the parsing.
        const QString dump = math_dump(MathParser::_parse_string(tex));
        // The message shows just the first 20 characters, as an input can be 900001 characters
        // long.
        EXPECT_TRUE(dump.contains('x') || dump.contains('y')) << tex.left(20).toStdString();
    }
}

}  // namespace
