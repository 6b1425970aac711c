/*
 * Tests how expression trees are written out: plain text that the parser can read again, display
 * text with superscripts and true minus signs, LaTeX for the math label, and the explained steps
 * of a derivative. Fixed tables pin the exact spelling of each form. Random trees then check two
 * general rules, that plain text reads back to the same values and that LaTeX uses only commands
 * the label knows. Trees come from the parser where it can make them and are otherwise built from
 * nodes through the small helpers at the top. A rendered image checks one nested exponent by its
 * look.
 */
#include "ExprText.h"

#include "graph/GraphAnalysis.h"
#include "math/label/MathParser.h"
#include "math/label/MathSymbols.h"
#include "math/TeXEngine.h"
#include "support/AppFixture.h"
#include "support/GoldenImage.h"
#include "support/MathLabelShot.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <numbers>
#include <random>

namespace {

using Op = ExprNode::Op;
using F = ExprNode::Func;

Expr num(double v) { return ExprNode::num(v); }
Expr x() { return ExprNode::var(); }
// Either child may be null, which the tests for broken trees use.
Expr bin(Op op, Expr a, Expr b) { return ExprNode::bin(op, std::move(a), std::move(b)); }
// Two passes of simplify, the same treatment that the other tests give to a derivative before
// using it.
Expr tidy(const Expr& t) { return ExprParser::simplify(ExprParser::simplify(t)); }

// Trees the reader cannot make: negative numbers, as folding leaves them.
Expr minus_two_to_x() { return bin(Op::Pow, num(-2), x()); }
// Reading "x--2" would give a negation node over 2; here the constant itself is negative, and the
// printers have to handle it separately.
Expr x_minus_minus_two() { return bin(Op::Sub, x(), num(-2)); }

struct PrintCase {
    const char* name;
    Expr tree;
    // UTF-16 literals, since the display form contains superscripts and the true minus sign. The
    // pointer is not owned, so it has to refer to a literal.
    const char16_t* text;
};

// The three printers share one signature, so a single loop serves them all; the row name appears
// in a failure.
void expect_prints(QString (*printer)(const Expr&), const std::vector<PrintCase>& rows) {
    for (const PrintCase& row : rows) EXPECT_EQ(printer(row.tree), QString::fromUtf16(row.text)) << row.name;
}

TEST(ExprPrinters, NumberTexts) {
    // A value within 1e-9 of a whole number is written as whole, others to 4 decimals without
    // trailing zeros. -0.00001 rounds to zero and must lose its sign as well. 1e27 lies beyond
    // 64-bit integers and is written with the exact digits of its double. The display form changes
    // the minus sign, while the LaTeX form changes the decimal point to a braced comma.
    const struct {
        double v;
        const char* str;
        const char16_t* disp;
        const char* tex;
    } rows[] = {
        {-3, "-3", u"−3", "-3"},
        {3 + 1e-12, "3", u"3", "3"},
        {0.5, "0.5", u"0.5", "0{,}5"},
        {2.0 / 3.0, "0.6667", u"0.6667", "0{,}6667"},
        {std::numbers::pi, "3.1416", u"3.1416", "3{,}1416"},
        {-0.25, "-0.25", u"−0.25", "-0{,}25"},
        {-0.00001, "0", u"0", "0"},
        {1e27, "1000000000000000013287555072", u"1000000000000000013287555072", "1000000000000000013287555072"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ExprParser::_num_str(row.v), QString::fromLatin1(row.str)) << row.v;
        EXPECT_EQ(ExprParser::_num_disp(row.v), QString::fromUtf16(row.disp)) << row.v;
        EXPECT_EQ(ExprParser::_num_tex(row.v), QString::fromLatin1(row.tex)) << row.v;
    }
    EXPECT_EQ(ExprParser::_sup_int(10), QStringLiteral("¹⁰"));
    EXPECT_EQ(ExprParser::_sup_int(-1), QStringLiteral("⁻¹"));
    // 1e20 is above the range of a 64-bit integer, so the digits cannot come from a conversion to
    // one.
    EXPECT_EQ(ExprParser::_sup_int(1e20), QStringLiteral("¹⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰⁰"));
}

TEST(ExprPrinters, NullAndBrokenTreesPrintZero) {
    for (auto printer : {ExprParser::expr_to_string, ExprParser::expr_to_display, ExprParser::expr_to_latex}) {
        EXPECT_EQ(printer(nullptr), QStringLiteral("0"));
        // A missing child prints as 0. Comparing with the same tree holding a real 0 checks this
        // for each printer without spelling out three texts.
        EXPECT_EQ(printer(bin(Op::Add, x(), nullptr)), printer(bin(Op::Add, x(), num(0))));
    }
}

TEST(ExprPrinters, PlainText) {
    // Brackets appear where reading back would otherwise change the value. x/(2x) needs them,
    // since x / 2 * x would be (x/2)*x, but x*(1/x) does without, since (x*1)/x has the same
    // value. "x - -2" needs none because the parser accepts a sign after a minus.
    expect_prints(ExprParser::expr_to_string, {
        {"product", parsed("2x^2"), u"2 * x^2"},
        {"tower", parsed("x^2^3"), u"x^2^3"},
        {"power of power", parsed("(x^2)^3"), u"(x^2)^3"},
        {"negative exponent", parsed("x^-x"), u"x^(-x)"},
        {"negated power", parsed("-x^2"), u"-x^2"},
        {"power of negation", parsed("(-x)^2"), u"(-x)^2"},
        {"negated product", parsed("-(2x)"), u"-(2 * x)"},
        {"difference of sum", parsed("x-(1+x)"), u"x - (1 + x)"},
        {"quotient of product", parsed("x/(2x)"), u"x / (2 * x)"},
        {"product of quotient", parsed("x*(1/x)"), u"x * 1 / x"},
        {"negative number subtracted", x_minus_minus_two(), u"x - -2"},
        {"negative base", minus_two_to_x(), u"(-2)^x"},
        {"call", parsed("sqrt(x^2+1)"), u"sqrt(x^2 + 1)"},
        {"constant", parsed("2pi"), u"2 * 3.1416"},
    });
}

TEST(ExprPrinters, Display) {
    // A number moves to the front of a product and the sign between is dropped: x*3 becomes 3x.
    // Brackets or a dot keep digits apart where they would run together, as in 2(3^x) and 2·3. A
    // factor of -1 turns into a plain minus. Whole exponents become superscripts, while decimal
    // and variable ones keep the caret.
    expect_prints(ExprParser::expr_to_display, {
        {"polynomial", parsed("3x^2-3"), u"3x² − 3"},
        {"number on the right", parsed("x*3"), u"3x"},
        {"bracketed factor", parsed("(x+1)*2"), u"2(x + 1)"},
        {"function factor", parsed("0.5sin(x)"), u"0.5sin(x)"},
        {"negative factor", bin(Op::Mul, num(2), ExprNode::neg(parsed("sin(2x)"))), u"2(−sin(2x))"},
        {"quotient factor", parsed("2*(1/x)"), u"2(1/x)"},
        {"power factor", parsed("2*3^x"), u"2(3^x)"},
        {"minus one", bin(Op::Mul, num(-1), parsed("x+1")), u"−(x + 1)"},
        {"minus one right", bin(Op::Mul, x(), num(-1)), u"−x"},
        {"two functions", parsed("x*sin(x)"), u"x·sin(x)"},
        {"two numbers", bin(Op::Mul, num(2), num(3)), u"2·3"},
        {"half power", parsed("x^0.5"), u"x^0.5"},
        {"negative base squared", bin(Op::Pow, num(-2), num(2)), u"(−2)²"},
        {"whole exponents", parsed("(x+1)^3+x^10"), u"(x + 1)³ + x¹⁰"},
        {"negative whole exponent", bin(Op::Pow, x(), num(-1)), u"x⁻¹"},
        {"negative decimal exponent", bin(Op::Pow, x(), num(-0.5)), u"x^−0.5"},
        {"variable exponent", parsed("x^x+2^(x+1)"), u"x^x + 2^(x + 1)"},
        {"quotients", parsed("1/x+(x+1)/(x-1)"), u"1/x + (x + 1)/(x − 1)"},
        {"difference of difference", parsed("x-(x-1)"), u"x − (x − 1)"},
        {"negation", parsed("-(x+1)"), u"−(x + 1)"},
        {"decimal", num(1.5), u"1.5"},
        {"negative decimal", num(-1.5), u"−1.5"},
    });
}

TEST(ExprPrinters, Latex) {
    // The square of a sine or cosine is written on the function name, but a decimal power, or the
    // square of ln, stays behind the closing bracket. Numerators and denominators need no brackets
    // because the braces of \dfrac group them. A negative base does need them: without brackets,
    // -2^x would mean the negation of 2^x.
    expect_prints(ExprParser::expr_to_latex, {
        {"decimal comma", num(0.5), u"0{,}5"},
        {"exp", parsed("exp(x)"), u"\\mathrm{e}^{x}"},
        {"trig square", parsed("sin(x)^2"), u"\\sin^{2}(x)"},
        {"trig root", parsed("sin(x)^0.5"), u"\\sin(x)^{0{,}5}"},
        {"reciprocal trig square", parsed("1/cos(x)^2"), u"\\dfrac{1}{\\cos^{2}(x)}"},
        {"absolute value", parsed("abs(x-1)"), u"|x - 1|"},
        {"floor", parsed("floor(x)"), u"\\operatorname{floor}(x)"},
        {"sign", parsed("sign(x)"), u"\\operatorname{sign}(x)"},
        {"arc sine", parsed("asin(x)"), u"\\arcsin(x)"},
        {"logs", parsed("ln(x)+log(x)"), u"\\ln(x) + \\log(x)"},
        {"polynomial", parsed("3x^2-3"), u"3x^{2} - 3"},
        {"negative over square", bin(Op::Div, num(-1), parsed("x^2")), u"\\dfrac{-1}{x^{2}}"},
        {"product", parsed("x*sin(x)"), u"x \\cdot \\sin(x)"},
        {"decimal power", bin(Op::Mul, num(0.5), bin(Op::Pow, x(), num(-0.5))), u"0{,}5x^{-0{,}5}"},
        {"derivative of cos(2x)", tidy(ExprParser::differentiate(parsed("cos(2x)"))), u"2(-\\sin(2x))"},
        {"number times quotient", parsed("2*(1/x)"), u"2\\dfrac{1}{x}"},
        {"bracketed bases", parsed("(x+1)^2+(-x)^2"), u"(x + 1)^{2} + (-x)^{2}"},
        {"negative base", minus_two_to_x(), u"(-2)^{x}"},
        {"power of power", parsed("(x^2)^3"), u"(x^{2})^{3}"},
        {"root squared", parsed("sqrt(x)^2"), u"\\sqrt{x}^{2}"},
        {"log squared", parsed("ln(x)^2"), u"\\ln(x)^{2}"},
        {"decimal base", parsed("2.5^x"), u"2{,}5^{x}"},
        // e^{x}^{2} would show e²: the second superscript replaces the first.
        {"exp squared", parsed("exp(x)^2"), u"(\\mathrm{e}^{x})^{2}"},
        {"difference", parsed("x-(x+1)"), u"x - (x + 1)"},
        {"negated sum", parsed("-(x+1)"), u"-(x + 1)"},
    });
}

// Constants as the plain text writes them: whole within 1e-9, else 4 decimals.
Expr rounded(const Expr& node) {
    if (!node) return nullptr;
    if (node->is_num()) {
        const double w = std::round(node->v);
        // Follows the printer's rule for numbers: 1/3 becomes 0.3333, pi becomes 3.1416 and 1e-5
        // becomes 0.
        return num(std::fabs(node->v - w) < 1e-9 ? w : std::round(node->v * 1e4) / 1e4);
    }
    // Copies the node to keep its operation and function, then replaces both children with rounded
    // ones; the original tree is left as it was.
    ExprNode copy = *node;
    copy.a = rounded(node->a);
    copy.b = rounded(node->b);
    return ExprNode::copy_of(copy);
}

// The text is compared with the rounded tree and not with the original, because printing loses
// digits: 1/3 comes back as 0.3333, an error of about 3e-5 against a tolerance of 1e-9.
void expect_reads_back(const Expr& tree) {
    const QString text = ExprParser::expr_to_string(tree);
    ExprParser parser;
    const Expr again = parser.parse(text);
    // Returns from this helper only, so the caller goes on with its next tree.
    ASSERT_TRUE(again) << text.toStdString() << ": " << parser.error().toStdString();
    const Expr want = rounded(tree);
    // Negative points, 0 and 1 are included so that the edges of domains, such as those of ln and
    // of division, are tried along with ordinary values.
    for (const double at : {-2.71, -1.3, -0.37, 0.0, 0.41, 1.0, 1.7, 3.14, 5.5}) {
        const double a = ExprParser::eval(want, at), b = ExprParser::eval(again, at);
        // Outside the domain both sides must be non-finite, but infinity and NaN count as the
        // same. The loop then moves on, because a difference of infinities is NaN and would fail
        // the comparison below.
        if (!std::isfinite(a) || !std::isfinite(b)) {
            EXPECT_EQ(std::isfinite(a), std::isfinite(b)) << text.toStdString() << " at " << at;
            continue;
        }
        EXPECT_LE(std::fabs(a - b), 1e-9 * std::max(1.0, std::fabs(a))) << text.toStdString() << " at " << at;
    }
}

TEST(ExprPrinters, PlainTextOfDerivativesReadsBack) {
    for (const char* f : {"x^2", "1/x", "cos(2x)", "exp(-x^2)", "-(x^3)", "x^-2", "(x-1)^3/(x+2)", "ln(x^2+1)",
                          "sqrt(cos(x)+2)", "x^x", "2^x", "tan(x)", "asin(x/2)"}) {
        SCOPED_TRACE(f);
        // Simplified derivatives contain negative constants as single numbers, which typed
        // formulas do not.
        expect_reads_back(tidy(ExprParser::differentiate(parsed(f))));
    }
}

// Random trees of every kind, with the numbers folding leaves: negative, fractional, tiny, huge.
Expr random_tree(std::mt19937& rng, int depth) {
    static const double numbers[] = {0, 1, 2, 3, 10, 0.5, 2.5, 1.0 / 3.0, std::numbers::pi, -1, -2, -0.25, -1.5, 1e-5, 1e6};
    // At depth 0 only the two leaf cases can be drawn, which ends the recursion. Above that, one
    // draw in ten gives a number, one x, one a negation, two a call and five a binary operation.
    std::uniform_int_distribution<int> pick(0, depth <= 0 ? 1 : 9);
    switch (pick(rng)) {
    case 0: return num(numbers[std::uniform_int_distribution<size_t>(0, std::size(numbers) - 1)(rng)]);
    case 1: return x();
    case 2: return ExprNode::neg(random_tree(rng, depth - 1));
    case 3:
    // The cast relies on the function values running from 0 to FUNC_COUNT - 1 without gaps.
    case 4: return ExprNode::call(F(std::uniform_int_distribution<int>(0, ExprNode::FUNC_COUNT - 1)(rng)), random_tree(rng, depth - 1));
    default: {
        // Relies on the five binary operations having the values 0 to 4 in the enum; a new
        // operation placed among them would change what is built here.
        const Op op = Op(std::uniform_int_distribution<int>(0, 4)(rng));
        // C++ does not fix the order in which these two arguments are evaluated, so the same seed
        // may give other trees with another compiler.
        return bin(op, random_tree(rng, depth - 1), random_tree(rng, depth - 1));
    }
    }
}

TEST(ExprPrinters, RandomTreesReadBackToTheSameValues) {
    std::mt19937 rng(20270101);
    for (int i = 0; i < 500; ++i) {
        const Expr tree = random_tree(rng, 5);
        // Names the tree in prefix form, which does not depend on the printer under test.
        SCOPED_TRACE(expr_text(tree).toStdString());
        expect_reads_back(tree);
    }
}

// Every command a printer writes is one the math label knows: a layout command, a symbol, or a
// function name it shows as itself.
TEST(ExprPrinters, LatexUsesOnlyCommandsTheMathLabelKnows) {
    // Commands accepted here by name, in addition to those found in the symbol and function tables
    // below.
    static const QSet<QString> layout = {"dfrac", "sqrt", "mathrm", "operatorname", "mathbb"};
    QStringList outputs;
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) outputs << ExprParser::expr_to_latex(random_tree(rng, 5));
    // Domain texts come from a different writer in GraphAnalysis, and its commands must meet the
    // same rule.
    for (const char* f : {"1/x", "ln(x)", "sqrt(x^2-1)", "tan(x)", "sqrt(0.01-x^2)"})
        outputs << GraphAnalysis::domain_to_latex(GraphAnalysis::compute_domain(parsed(f), -10, 10));
    // Matches a backslash followed by a run of letters, or by any single other character such as a
    // brace. The captured name leaves out the backslash, as the tables do.
    static const QRegularExpression command(QStringLiteral("\\\\([A-Za-z]+|.)"));
    for (const QString& tex : outputs) {
        // Knowing each command is not enough: the text as a whole must also parse.
        EXPECT_TRUE(MathParser::_parse_string(tex)) << tex.toStdString();
        for (const QRegularExpressionMatch& m : command.globalMatch(tex)) {
            const QString name = m.captured(1);
            EXPECT_TRUE(layout.contains(name) || MathSymbols::SYMBOLS().contains(name) ||
                        MathSymbols::EXTRA_SYMBOLS().contains(name) || MathSymbols::FUNCS().contains(name))
                << name.toStdString() << " in " << tex.toStdString();
        }
    }
}

using ExprLatexLook = AppFixture;

// A power of exp keeps both exponents: the label nests one script inside the other.
TEST_F(ExprLatexLook, PowerOfExpShowsBothExponents) {
    const QString tex = ExprParser::expr_to_latex(parsed("exp(x)^2"));
    const QString dump = math_dump(MathParser::_parse_string(tex));
    // Both exponents must be present in the parsed structure; if the second replaced the first,
    // only the 2 would be found.
    EXPECT_TRUE(dump.contains(QStringLiteral("^\"x\"")) && dump.contains(QStringLiteral("^\"2\""))) << dump.toStdString();

    // The font has to be installed before the label is drawn, or the image could not be compared
    // with the stored one.
    ASSERT_TRUE(TeXEngine::install_font());
    const QImage image = math_label_image(u'$' + tex + u'$', 200);
    EXPECT_LT(GoldenImage::against(image, source_path(QStringLiteral("tests/fixtures/graph/latex_exp_squared.png"))), 0.002);
}

TEST(ExprDerivativeSteps, RuleLinesOfSchoolFunctions) {
    const struct {
        const char* formula;
        // The expected lines in order. A rule at depth d starts with 2d blanks and its u and v
        // lines with 2d + 3, so in the sin(x^2) row the inner power rule has 2 blanks and its u
        // line has 5.
        std::vector<const char16_t*> lines;
    } rows[] = {
        {"x", {u"(x)′ = 1"}},
        {"3", {u"المشتقة مباشرة من الجدول الأساسي."}},
        {"ln(2)*pi", {u"المشتقة مباشرة من الجدول الأساسي."}},
        {"sin(x^2)",
         {u"قاعدة السلسلة: [sin(u)]′ = sin′(u)·u′", u"   u = $x^{2}$ ⇒ u′ = $2x$",
          u"  قاعدة القوة: (uⁿ)′ = n·uⁿ⁻¹·u′ ، هنا n = 2", u"     u = $x$ ⇒ u′ = $1$"}},
        {"x^3-3x",
         {u"(u - v)′ = u′ - v′ — نشتقّ كلّ حدّ على حدة", u"  قاعدة القوة: (uⁿ)′ = n·uⁿ⁻¹·u′ ، هنا n = 3",
          u"     u = $x$ ⇒ u′ = $1$", u"  (c·u)′ = c·u′ — المعامل الثابت يبقى"}},
        {"-x", {u"(−u)′ = −u′"}},
        {"x*ln(x)",
         {u"قاعدة الجداء: (u·v)′ = u′·v + u·v′", u"   u = $x$ ⇒ u′ = $1$", u"   v = $\\ln(x)$ ⇒ v′ = $\\dfrac{1}{x}$",
          u"  قاعدة السلسلة: [ln(u)]′ = ln′(u)·u′", u"     u = $x$ ⇒ u′ = $1$"}},
        {"(x+1)/x",
         {u"قاعدة القسمة: (u/v)′ = (u′·v − u·v′)/v²", u"   u = $x + 1$ ⇒ u′ = $1$", u"   v = $x$ ⇒ v′ = $1$",
          u"  (u + v)′ = u′ + v′ — نشتقّ كلّ حدّ على حدة"}},
        {"2^(3x)", {u"دالة أُسّية: (aᵘ)′ = aᵘ·ln(a)·u′", u"  (c·u)′ = c·u′ — المعامل الثابت يبقى"}},
        {"x^x", {u"قاعدة عامّة: (uᵛ)′ = uᵛ·(v′·ln u + v·u′/u)"}},
        {"x^-0.5", {u"قاعدة عامّة: (uᵛ)′ = uᵛ·(v′·ln u + v·u′/u)"}},
    };
    for (const auto& row : rows) {
        QStringList want;
        for (const char16_t* line : row.lines) want << QString::fromUtf16(line);
        // Whole lists are compared, so a missing, extra or misplaced line fails as well as a wrong
        // one.
        EXPECT_EQ(ExprParser::derivative_steps(parsed(row.formula)), want) << row.formula;
    }
    // A null tree gets the same single line as a constant.
    EXPECT_EQ(ExprParser::derivative_steps(nullptr), QStringList{QStringLiteral("المشتقة مباشرة من الجدول الأساسي.")});
    // A negative whole exponent, as folding leaves it, is shown with a true minus sign.
    EXPECT_EQ(ExprParser::derivative_steps(bin(Op::Pow, x(), num(-2))).first(),
              QStringLiteral("قاعدة القوة: (uⁿ)′ = n·uⁿ⁻¹·u′ ، هنا n = −2"));
}

// Counts the leading blanks; a line made of blanks alone gives its full length, an empty one 0.
int indent_of(const QString& line) {
    int spaces = 0;
    while (spaces < line.size() && line[spaces] == u' ') ++spaces;
    return spaces;
}

TEST(ExprDerivativeSteps, DeepAndWideTreesStopAtTheirLimits) {
    // Six nested calls: depths 0 to 4 are explained, two lines each.
    const QStringList deep = ExprParser::derivative_steps(parsed("sin(sin(sin(sin(sin(sin(x))))))"));
    // Five explained depths with two lines each; the innermost sine lies at depth 5 and adds
    // nothing.
    EXPECT_EQ(deep.size(), 10);
    // The deepest explained depth is 4, so its u line has the largest indent, 2 * 4 + 3 = 11
    // blanks.
    for (const QString& line : deep) EXPECT_LE(indent_of(line), 2 * 4 + 3);
    // A wide tree stops once 26 lines are passed; a node writes at most three.
    QString wide = QStringLiteral("x*sin(x)");
    // Both markers are replaced, so each round doubles the text: five rounds give 32 copies of
    // x*sin(x) under 31 products. At three lines for each product that would be 93 lines, far
    // beyond the limit.
    for (int i = 0; i < 5; ++i) wide = QStringLiteral("(%1)*(%1)").arg(wide);
    const QStringList many = ExprParser::derivative_steps(parsed(wide));
    EXPECT_GT(many.size(), 26);
    // A node that starts with 26 lines already written may still add its three, which gives 29 at
    // most.
    EXPECT_LE(many.size(), 29);
}

}  // namespace
