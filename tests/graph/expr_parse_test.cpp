/*
 * Follows typed text through its two stages, the clean-up in ExprParser::autofix and the grammar
 * that turns the cleaned text into a tree, and checks the message left when reading fails. One
 * table holds the expected result of both stages for each input, and shorter tests cover exact
 * constants, number range and bracket errors that the clean-up normally hides. The rest concerns
 * the parse cache, which is keyed by the cleaned text and shared by all parsers. Tests that count
 * its entries therefore run in a fixture that empties it.
 */
#include "ExprText.h"

#include <gtest/gtest.h>

namespace {

const QString EMPTY = QStringLiteral("تعبير فارغ");
// Texts ending in a colon or a blank are beginnings of messages: the parser appends the offending
// number, symbol or function name, and the rows below do the same.
const QString BAD_NUMBER = QStringLiteral("رقم غير صالح: ");
const QString UNKNOWN = QStringLiteral("رمز غير معروف: ");
const QString NEEDS_BRACKET = QStringLiteral("ينتظر ( بعد الدالة ");
const QString MISSING_CLOSE = QStringLiteral("قوس إغلاق مفقود )");
const QString INCOMPLETE = QStringLiteral("تعبير غير مكتمل");
const QString UNEXPECTED = QStringLiteral("رمز غير متوقّع: ");

// A typed text, what the clean-up makes of it, and the tree it reads as or the message it fails with.
struct Case {
    QString input;
    // Checked for failing inputs too, since the clean-up gives a result whether or not the grammar
    // accepts it.
    QString cleaned;
    // Prefix form with each operation in brackets, so precedence and grouping can be seen. Empty
    // means that a null tree is expected, and then the error is filled in.
    QString tree;
    QString error;
};

// The trees fix the grammar's choices. A power binds tighter than a sign and groups to the right:
// -x^2 is (neg (^ x 2)) and x^2^3 is (^ x (^ 2 3)). An implied product ranks with a written one,
// so 1/2x is (1/2)*x. There is no exponent notation, so 1e5 is 1 times e times 5. A function name
// must be followed by a bracket, and letters that run together are one unknown name, as in "xx" or
// "2xsin(x)".
const std::vector<Case>& cases() {
    // Some clean-up results are easy to misjudge. A comma is a decimal mark, so "1,000" is 1,
    // while the Arabic thousands separator is removed and leaves 1000. Neighbouring superscripts
    // form one exponent: x²³ becomes x^23. A root without a bracket takes just the next number or
    // name, so √2x is sqrt(2)x. Bars pair from left to right, which makes "||x|-1|" into
    // "abs()xabs(-1)"; an odd number of bars is left as typed and fails as an unknown symbol.
    static const std::vector<Case> table = {
        // Nothing to read.
        {"", "", "", EMPTY},
        {" \t\n ", "", "", EMPTY},
        {"y =", "", "", EMPTY},
        {"(", "", "", EMPTY},
        {"+-*/^.(", "", "", EMPTY},
        // What a phone keyboard types.
        {QStringLiteral("f(x)= ٢x² + ١"), "2x^2 + 1", "(+ (* 2 (^ x 2)) 1)", ""},
        {QStringLiteral("Y=3×X−1"), "3*x-1", "(- (* 3 x) 1)", ""},
        {QStringLiteral("۱۲x"), "12x", "(* 12 x)", ""},
        {QStringLiteral("٣٫٥x"), "3.5x", "(* 3.5 x)", ""},
        {QStringLiteral("۱٬۰۰۰"), "1000", "1000", ""},
        {QStringLiteral("1،5"), "1.5", "1.5", ""},
        {"1,5x", "1.5x", "(* 1.5 x)", ""},
        {"1,000", "1.000", "1", ""},
        {QStringLiteral("2·x⋅3•x∗x＊x×x"), "2*x*3*x*x*x*x", "(* (* (* (* (* (* 2 x) 3) x) x) x) x)", ""},
        {QStringLiteral("6÷2∕3⁄x"), "6/2/3/x", "(/ (/ (/ 6 2) 3) x)", ""},
        {QStringLiteral("x−1–2—3‐4－5"), "x-1-2-3-4-5", "(- (- (- (- (- x 1) 2) 3) 4) 5)", ""},
        {QStringLiteral("（x+1）＊＊2"), "(x+1)^2", "(^ (+ x 1) 2)", ""},
        {QStringLiteral("x＾2"), "x^2", "(^ x 2)", ""},
        {"x**2", "x^2", "(^ x 2)", ""},
        {"x***2", "x^*2", "", INCOMPLETE},
        {"SIN(X)+Pi", "sin(x)+pi", "(+ (sin x) pi)", ""},
        {QStringLiteral("2π"), "2pi", "(* 2 pi)", ""},
        {QStringLiteral("Π"), "pi", "pi", ""},
        {QStringLiteral("x¹⁰"), "x^10", "(^ x 10)", ""},
        {QStringLiteral("x²³+x⁴"), "x^23+x^4", "(+ (^ x 23) (^ x 4))", ""},
        {QStringLiteral("x⁻¹"), QStringLiteral("x⁻^1"), "", UNKNOWN + QStringLiteral("⁻")},
        {"arcsin(x)+arccos(x)+arctan(x)", "asin(x)+acos(x)+atan(x)", "(+ (+ (asin x) (acos x)) (atan x))", ""},
        {"x\n+\t1", "x + 1", "(+ x 1)", ""},
        // Signs and powers.
        {"-x^2", "-x^2", "(neg (^ x 2))", ""},
        {"(-x)^2", "(-x)^2", "(^ (neg x) 2)", ""},
        {"2^-x", "2^-x", "(^ 2 (neg x))", ""},
        {"x^2^3", "x^2^3", "(^ x (^ 2 3))", ""},
        {"-2^2", "-2^2", "(neg (^ 2 2))", ""},
        {"exp(-x^2)", "exp(-x^2)", "(exp (neg (^ x 2)))", ""},
        {"--x", "--x", "(neg (neg x))", ""},
        {"+-+x", "+-+x", "(neg x)", ""},
        {"sin(x)^2", "sin(x)^2", "(^ (sin x) 2)", ""},
        {"a-b-c", "a-b-c", "", UNKNOWN + "a"},
        {"x-1-2", "x-1-2", "(- (- x 1) 2)", ""},
        // Products, written and implied.
        {"1/2x", "1/2x", "(* (/ 1 2) x)", ""},
        {"2pi", "2pi", "(* 2 pi)", ""},
        {"pi x", "pi x", "(* pi x)", ""},
        {"1e5", "1e5", "(* (* 1 e) 5)", ""},
        {"e^x", "e^x", "(^ e x)", ""},
        {"2sin(x)", "2sin(x)", "(* 2 (sin x))", ""},
        {"x(x+1)", "x(x+1)", "(* x (+ x 1))", ""},
        {"(x+1)(x-1)", "(x+1)(x-1)", "(* (+ x 1) (- x 1))", ""},
        {"2 3", "2 3", "(* 2 3)", ""},
        {"2 -x", "2 -x", "(- 2 x)", ""},
        {"2x sin(x)", "2x sin(x)", "(* (* 2 x) (sin x))", ""},
        {"2xsin(x)", "2xsin(x)", "", UNKNOWN + "xsin"},
        {"xx", "xx", "", UNKNOWN + "xx"},
        {"pix", "pix", "", UNKNOWN + "pix"},
        {"y", "y", "", UNKNOWN + "y"},
        {"t+1", "t+1", "", UNKNOWN + "t"},
        // Numbers.
        {".5x", ".5x", "(* 0.5 x)", ""},
        {"5.x", "5.x", "(* 5 x)", ""},
        {"5.", "5", "5", ""},
        {"1..2", "1..2", "", BAD_NUMBER + "1..2"},
        {"1.2.3", "1.2.3", "", BAD_NUMBER + "1.2.3"},
        {". + x", ". + x", "", BAD_NUMBER + "."},
        {"0.000001x", "0.000001x", "(* 1e-06 x)", ""},
        // Roots.
        {QStringLiteral("√2x"), "sqrt(2)x", "(* (sqrt 2) x)", ""},
        {QStringLiteral("√(x+1)"), "sqrt(x+1)", "(sqrt (+ x 1))", ""},
        {QStringLiteral("√ (x)"), "sqrt (x)", "(sqrt x)", ""},
        {QStringLiteral("√x2"), "sqrt(x)2", "(* (sqrt x) 2)", ""},
        {QStringLiteral("√ 3"), "sqrt(3)", "(sqrt 3)", ""},
        {QStringLiteral("√pi+√e"), "sqrt(pi)+sqrt(e)", "(+ (sqrt pi) (sqrt e))", ""},
        {QStringLiteral("√1.5"), "sqrt(1.5)", "(sqrt 1.5)", ""},
        {QStringLiteral("√sin(x)"), "sqrtsin(x)", "", UNKNOWN + "sqrtsin"},
        {QStringLiteral("√-x"), "sqrt-x", "", NEEDS_BRACKET + "sqrt"},
        {QStringLiteral("x+√"), "x+sqrt", "", NEEDS_BRACKET + "sqrt"},
        // Bars.
        {"|x-1|", "abs(x-1)", "(abs (- x 1))", ""},
        {"|x|+|x-1|", "abs(x)+abs(x-1)", "(+ (abs x) (abs (- x 1)))", ""},
        {"|x", "|x", "", UNKNOWN + "|"},
        {"|x|+|x", "|x|+|x", "", UNKNOWN + "|"},
        {"||x|-1|", "abs()xabs(-1)", "", INCOMPLETE},
        // A leading name.
        {"y = 2x", "2x", "(* 2 x)", ""},
        {"f(x)=x^2", "x^2", "(^ x 2)", ""},
        {"g ( x ) = x", "x", "x", ""},
        {"h=x", "x", "x", ""},
        {"f(t)=t", "f(t)=t", "", UNKNOWN + "="},
        {"x=3", "x=3", "", UNKNOWN + "="},
        // Left while typing.
        {"sin(x", "sin(x)", "(sin x)", ""},
        {"x^2+", "x^2", "(^ x 2)", ""},
        {"x^2 + ", "x^2", "(^ x 2)", ""},
        {"2*(", "2", "2", ""},
        {"sin(", "sin", "", NEEDS_BRACKET + "sin"},
        {"x)+1", "x+1", "(+ x 1)", ""},
        {"sin(x))", "sin(x)", "(sin x)", ""},
        {"((x", "((x))", "x", ""},
        // Malformed.
        {"sin x", "sin x", "", NEEDS_BRACKET + "sin"},
        {"sin^2(x)", "sin^2(x)", "", NEEDS_BRACKET + "sin"},
        {"2+*3", "2+*3", "", INCOMPLETE},
        {"2*)", "2*", "", INCOMPLETE},
        {"()", "()", "", INCOMPLETE},
        {"abs()", "abs()", "", INCOMPLETE},
        {"[x]", "[x]", "", UNKNOWN + "["},
        {"x!", "x!", "", UNKNOWN + "!"},
        {QStringLiteral("x+ب"), QStringLiteral("x+ب"), "", UNKNOWN + QStringLiteral("ب")},
        {QStringLiteral("x+😀"), QStringLiteral("x+😀"), "", UNKNOWN + QStringLiteral("😀")},
        {QStringLiteral("x\u00A0+1"), QStringLiteral("x\u00A0+1"), "", UNKNOWN + QStringLiteral("\u00A0")},
    };
    return table;
}

TEST(ExprParser, CleansAndReadsEveryWayOfTyping) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.input.toStdString());
        // The clean-up is checked by itself before the full parse, so a failure shows which stage
        // changed.
        EXPECT_EQ(ExprParser::autofix(c.input), c.cleaned);
        ExprParser parser;
        // Several inputs clean to the same text, such as the ways of writing x^2, so later ones
        // may be answered from the cache and must still give the same tree.
        const Expr tree = parser.parse(c.input);
        // A successful row expects an empty message, so this also checks that success reports no
        // error.
        EXPECT_EQ(parser.error(), c.error);
        EXPECT_EQ(expr_text(tree), c.tree.isEmpty() ? QStringLiteral("null") : c.tree);
    }
}

TEST(ExprParser, ReadsNamedConstantsAtFullPrecision) {
    // Exact equality is intended: the stored constant must be the full double, not the 4 decimals
    // that the printers write. The tree text shows only the name "pi" and could not reveal a
    // rounded value.
    EXPECT_EQ(parsed("pi")->v, std::numbers::pi);
    EXPECT_EQ(parsed("e")->v, std::numbers::e);
    EXPECT_EQ(parsed("0.1")->v, 0.1);
}

TEST(ExprParser, NumbersBeyondADoubleAreInfiniteOrZero) {
    // 400 nines are far above the largest double, about 1.8e308.
    EXPECT_EQ(parsed(QString(400, u'9'))->v, HUGE_VAL);
    // The 1 stands at the 401st decimal place, far below the smallest positive double, so the
    // number becomes zero and not an error.
    EXPECT_EQ(parsed("0." + QString(400, u'0') + "1")->v, 0.0);
}

// The clean-up balances every bracket, so only a text read as it stands can lack a ")" or keep
// tokens after a complete sum; the grammar still says so.
TEST(ExprParser, GrammarReportsBracketsTheCleanUpWouldMend) {
    // Through parse, "(x" would gain its closing bracket and "x)" would lose the stray one, and
    // both would succeed.
    const struct {
        const char* text;
        QString error;
    } rows[] = {
        {"(x", MISSING_CLOSE},
        {"sin(x", MISSING_CLOSE},
        {"x)", UNEXPECTED + ")"},
        {"(x+1))", UNEXPECTED + ")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ExprParser parser;
        // Calls the grammar stage directly and so skips autofix.
        EXPECT_EQ(parser._parse_cleaned(row.text), nullptr);
        EXPECT_EQ(parser.error(), row.error);
    }
}

// Gives each test an empty cache. The cache is static and outlives any one parser, so entries from
// other tests would otherwise upset the sizes counted here.
class ParseCache : public ::testing::Test {
protected:
    void SetUp() override { ExprParser::_clear_parse_cache(); }
    void TearDown() override { ExprParser::_clear_parse_cache(); }
};

TEST_F(ParseCache, SecondParseGivesADistinctEqualTree) {
    ExprParser parser;
    const Expr first = parser.parse("x^2+3x");
    const Expr second = parser.parse("x^2+3x");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The second parse is answered from the cache, yet the caller receives a tree of its own and
    // not the one handed out before.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(expr_text(first), expr_text(second));
    EXPECT_EQ(ExprParser::_parse_cache_size(), 1);
    // A deep copy shares nothing with what it copies.
    const Expr copy = ExprParser::_clone(first);
    EXPECT_EQ(expr_text(copy), expr_text(first));
    // Two levels are compared, the x^2 node and the x inside it, because a copy of the root alone
    // would still share its children.
    EXPECT_NE(copy->a.get(), first->a.get());
    EXPECT_NE(copy->a->a.get(), first->a->a.get());
}

TEST_F(ParseCache, IsKeyedByTheCleanedText) {
    // The three typings differ, but each cleans to "x^2" and so they share one entry.
    EXPECT_EQ(expr_text(parsed("x**2")), "(^ x 2)");
    EXPECT_EQ(expr_text(parsed(QStringLiteral("y = x²"))), "(^ x 2)");
    EXPECT_EQ(expr_text(parsed("  x^2  ")), "(^ x 2)");
    EXPECT_EQ(ExprParser::_parse_cache_size(), 1);
}

TEST_F(ParseCache, TheSixtyFifthTextEmptiesIt) {
    // Fills the cache exactly, with x+1 to x+64. The sizes below are written as plain numbers, so
    // a change of CACHE_MAX has to be made here as well.
    for (int i = 1; i <= ExprParser::CACHE_MAX; ++i) ASSERT_NE(parsed(QStringLiteral("x+%1").arg(i)), nullptr);
    EXPECT_EQ(ExprParser::_parse_cache_size(), 64);
    EXPECT_NE(parsed("x+1"), nullptr);  // a hit stores nothing
    EXPECT_EQ(ExprParser::_parse_cache_size(), 64);
    // A new text that finds the cache full empties all of it and is then stored alone. Dropping
    // just the oldest entry would leave the size at 64.
    EXPECT_EQ(expr_text(parsed("x+65")), "(+ x 65)");
    EXPECT_EQ(ExprParser::_parse_cache_size(), 1);
    // The earlier entry for x+1 went with the rest, so this is a miss that reads the text again
    // and stores a second entry.
    EXPECT_EQ(expr_text(parsed("x+1")), "(+ x 1)");
    EXPECT_EQ(ExprParser::_parse_cache_size(), 2);
}

TEST_F(ParseCache, AFailureStoresNothingAndALaterSuccessClearsTheError) {
    ExprParser parser;
    ASSERT_NE(parser.parse("x+1"), nullptr);
    EXPECT_EQ(parser.parse("sin x"), nullptr);
    EXPECT_EQ(parser.error(), NEEDS_BRACKET + "sin");
    // The message must be produced anew on each failure; an answer of null from the cache would
    // have no message to go with it.
    EXPECT_EQ(parser.parse("sin x"), nullptr);  // failed again, not answered from the cache
    EXPECT_EQ(parser.error(), NEEDS_BRACKET + "sin");
    EXPECT_EQ(ExprParser::_parse_cache_size(), 1);
    // A hit skips the grammar, so the old message has to be cleared on this path too; the miss
    // further down covers the other path.
    EXPECT_EQ(expr_text(parser.parse("x+1")), "(+ x 1)");  // a hit
    EXPECT_TRUE(parser.error().isEmpty());
    EXPECT_EQ(parser.parse(""), nullptr);
    EXPECT_EQ(parser.error(), EMPTY);
    EXPECT_EQ(expr_text(parser.parse("2x")), "(* 2 x)");  // a miss
    EXPECT_TRUE(parser.error().isEmpty());
}

}  // namespace
