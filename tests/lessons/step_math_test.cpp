/*
 * Checks the exact algebra that reads a learner's polynomial in x, writes it as TeX and compares
 * it with a reference. Most of the work sits in one table of texts, where a row either names the
 * TeX it must produce or the one reason it must be refused with. The later tests take the stages
 * singly: character clean-up, comparison, TeX output and the constant check. Limits on size,
 * nesting, exponent and degree are tested on both sides of the border, so moving one of them
 * breaks a row here.
 */
#include "lessons/StepMath.h"

#include <gtest/gtest.h>

namespace {
using R = StepMath::Rational;
using P = StepMath::Poly;

// A parse case: the text and either the TeX of the polynomial it reads as, or the reason it fails.
struct Case {
    QString text;
    // Compared after parsing and rewriting, so it also proves that like terms were gathered:
    // (x+1)(x-1) must come out as x^{2}-1.
    QString tex;      // when it reads
    // Empty means the row is expected to read; the test picks its branch by this field alone.
    QString message;  // when it fails
};

// Used to build texts that land exactly on a limit or one past it.
QString repeat(const QString& piece, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Gives balanced brackets, so a refusal can come only from their depth: 19 pairs read and 20 do
// not.
QString nested(int brackets) { return repeat("(", brackets) + "x" + repeat(")", brackets); }

// Magnitudes are checked on intermediate results, for numerator and denominator alike. In
// 1/10000+1/10001 the common denominator is 100,010,000, past the limit of 100,000,000, while
// 1/9999+1/9998 stays inside with 99,970,002. Likewise (100000000+1)-1 is refused although its
// final value would fit.
std::vector<Case> cases() {
    // An empty message, written as ok in the rows that must read.
    const QString ok;
    // Two limits on powers apply separately: a written exponent goes up to 6, while a product may
    // reach degree 8. So x^7 fails as an exponent, x^4*x^4 reads, and x^4*x^5 fails as a degree.
    // Nesting counts brackets and signs together, so ten pairs of "(-" make 20 levels and are
    // refused like 20 brackets. The token count is checked before the grammar: 96 tokens of "1+"
    // are incomplete, but adding a final 1 makes 97 and is refused for the count although the sum
    // is now complete.
    return {
        // The learner's ways of writing the same thing.
        {QStringLiteral("٣x"), "3x", ok},
        {QStringLiteral("۳x"), "3x", ok},
        {QStringLiteral("x²−1"), "x^{2}-1", ok},
        {QStringLiteral("x³"), "x^{3}", ok},
        {QStringLiteral("1,5x"), "\\frac{3}{2}x", ok},
        {QStringLiteral("1٫5x"), "\\frac{3}{2}x", ok},
        {QStringLiteral("١٫٥×x"), "\\frac{3}{2}x", ok},
        {QStringLiteral("6÷4·x"), "\\frac{3}{2}x", ok},
        {QStringLiteral("  2x \t\n"), "2x", ok},
        {"2 x", "2x", ok},
        {"x2", "2x", ok},
        {"2(x+1)", "2x+2", ok},
        {"(x+1)(x-1)", "x^{2}-1", ok},
        {"(x+1)3", "3x+3", ok},
        {"1/2x", "\\frac{1}{2}x", ok},
        {"-x^2", "-x^{2}", ok},
        {"2*-3", "-6", ok},
        {"--x", "x", ok},
        {"+-+x", "-x", ok},
        {".5", "\\frac{1}{2}", ok},
        {"5.", "5", ok},
        {"0.000001", "\\frac{1}{1000000}", ok},
        // Magnitude: LIMIT itself reads, one more does not, checked after every operation.
        {"100000000", "100000000", ok},
        {"-100000000", "-100000000", ok},
        {"100000001", "", StepMath::TOO_LARGE},
        {"999999999999", "", StepMath::TOO_LARGE},
        {"1/100000000", "\\frac{1}{100000000}", ok},
        {"1/100000001", "", StepMath::TOO_LARGE},
        {"100000000+1", "", StepMath::TOO_LARGE},
        {"(100000000+1)-1", "", StepMath::TOO_LARGE},   // never wrapped nor checked only at the end
        {"10000*10000*10000/10000", "", StepMath::TOO_LARGE},
        {"(10000x)^2", "100000000x^{2}", ok},
        {"(10001x)^2", "", StepMath::TOO_LARGE},
        {"1/10000+1/10001", "", StepMath::TOO_LARGE},    // the common denominator passes LIMIT
        {"1/9999+1/9998", "\\frac{19997}{99970002}", ok},
        {"0.0001/10001", "", StepMath::TOO_LARGE},
        // Numbers.
        {"1234567890123", "", StepMath::BAD_NUMBER},    // 13 characters
        {"0.1234567", "", StepMath::DECIMALS},
        {"1..2", "", StepMath::BAD_NUMBER},
        {"1.2.3", "", StepMath::BAD_NUMBER},
        {".", "", StepMath::BAD_NUMBER},
        {"x+.", "", StepMath::BAD_NUMBER},
        // Powers.
        {"x^0", "1", ok},
        {"0^0", "", StepMath::ZERO_POWER_ZERO},
        {"(x-x)^0", "", StepMath::ZERO_POWER_ZERO},
        {"0^2", "0", ok},
        {"x^6", "x^{6}", ok},
        {"x^06", "x^{6}", ok},
        {"x^7", "", StepMath::EXPONENT},
        {"x^8", "", StepMath::EXPONENT},
        {"x^-1", "", StepMath::EXPONENT},
        {"x^(2)", "", StepMath::EXPONENT},
        {"x^2.0", "", StepMath::EXPONENT},
        {"x^", "", StepMath::EXPONENT},
        {"x^999999999999", "", StepMath::EXPONENT},
        {"x^4*x^4", "x^{8}", ok},
        {"x^4*x^5", "", StepMath::DEGREE},
        {"(x^2+1)^5", "", StepMath::DEGREE},
        {"(x+1)^2", "x^{2}+2x+1", ok},
        // Division.
        {"x/x", "", StepMath::DIVISION_BY_X},
        {"1/(2-2)", "", StepMath::DIVISION_BY_ZERO},
        {"x/0", "", StepMath::DIVISION_BY_ZERO},
        {"x/(x-x+2)", "\\frac{1}{2}x", ok},
        {"x/(2^9)", "", StepMath::EXPONENT},
        {"(2^9+1)", "", StepMath::EXPONENT},
        {"x/-2", "-\\frac{1}{2}x", ok},
        // Grammar.
        {"2 3", "", StepMath::TRAILING},
        {"x^2 3", "", StepMath::TRAILING},
        {"x^2^3", "", StepMath::TRAILING},
        {"(x+1", "", StepMath::BRACKET},
        {"x+", "", StepMath::INCOMPLETE},
        {"x)", "", StepMath::TRAILING},
        {"*x", "", StepMath::INCOMPLETE},
        {"()", "", StepMath::INCOMPLETE},
        {"x+*2", "", StepMath::INCOMPLETE},
        // Characters: nothing the parser does not know is judged.
        {"X", "", StepMath::BAD_CHARACTER},
        {QStringLiteral("س"), "", StepMath::BAD_CHARACTER},
        {"x'", "", StepMath::BAD_CHARACTER},
        {"sqrt(2)", "", StepMath::BAD_CHARACTER},
        {QStringLiteral("2\u00A0x"), "", StepMath::BAD_CHARACTER},
        {QStringLiteral("x😀"), "", StepMath::BAD_CHARACTER},
        {"", "", StepMath::EMPTY},
        {"   ", "", StepMath::EMPTY},
        // Equations.
        {"x = 3", "3", ok},
        {"f'(x) = 2x", "2x", ok},
        {QStringLiteral("f′(x)=2x"), "2x", ok},
        {"u ( x ) = x+1", "x+1", ok},
        {"u'(x)=-x", "-x", ok},
        {"f(x) = 2x", "", StepMath::EQUATION},
        {"1=2=3", "", StepMath::EQUATION},
        {"y = 3", "", StepMath::EQUATION},
        {"x = ", "", StepMath::EMPTY},
        // Sizes: characters, tokens, nesting.
        {repeat("1", 160), "", StepMath::BAD_NUMBER},
        {repeat("x", 161), "", StepMath::TOO_LONG},
        {repeat(QStringLiteral("٣"), 161), "", StepMath::TOO_LONG},
        {repeat("x", 96), "", StepMath::DEGREE},
        {repeat("x", 97), "", StepMath::TOO_MANY_TOKENS},
        {repeat("1+", 48), "", StepMath::INCOMPLETE},
        {repeat("1+", 48) + "1", "", StepMath::TOO_MANY_TOKENS},
        {nested(19), "x", ok},
        {nested(20), "", StepMath::NESTING},
        {repeat("-", 19) + "x", "-x", ok},
        {repeat("-", 20) + "x", "", StepMath::NESTING},
        {repeat("(", 79), "", StepMath::NESTING},
        {repeat("(-", 10) + "x" + repeat(")", 10), "", StepMath::NESTING},
    };
}
}  // namespace

TEST(StepMath, ReadsEachCaseOrGivesItsReason) {
    for (const Case& c : cases()) {
        // A fresh result for each text, holding either a polynomial with ok set or a message.
        const StepMath::Parsed p = StepMath::parse(c.text);
        if (c.message.isEmpty()) {
            // Fatal, because the polynomial of a failed parse means nothing and the checks below
            // would only add noise. It ends the whole table at that row.
            ASSERT_TRUE(p.ok) << c.text.toStdString() << ": " << p.message.toStdString();
            EXPECT_EQ(StepMath::to_tex(p.poly), c.tex) << c.text.toStdString();
            // Holds for all texts that read, including products such as x^4*x^4, which reaches the
            // bound exactly.
            EXPECT_LE(StepMath::degree(p.poly), StepMath::MAX_DEGREE);
        } else {
            EXPECT_FALSE(p.ok) << c.text.toStdString();
            // Being refused is not enough: the learner sees the reason, so a refusal with another
            // reason is a failure too.
            EXPECT_EQ(p.message, c.message) << c.text.toStdString() << " gave " << p.message.toStdString();
        }
    }
}

TEST(StepMath, NormalisesEveryReplacementInOrder) {
    // Both Arabic digit sets map to 0 to 9, the outer spaces go, and the single space between the
    // numbers stays. The parser needs that space, since "2 3" must be refused and not read as 23.
    EXPECT_EQ(StepMath::normalize(QStringLiteral("  ٠١٢٣٤٥٦٧٨٩ ۰۱۲۳۴۵۶۷۸۹ ")), "0123456789 0123456789");
    // A superscript grows into two characters, so the output is longer than the input: ² becomes
    // ^2. Both the comma and the Arabic decimal separator become a point.
    EXPECT_EQ(StepMath::normalize(QStringLiteral("−×·÷²³,٫′")), "-**/^2^3..'");
    EXPECT_EQ(StepMath::normalize(QStringLiteral("\t x \n")), "x");
}

TEST(StepMath, EqualFormsAreEqualAndTheNumericFlagRefusesX) {
    struct Pair {
        QString learner, reference;
        // supported says whether a verdict was possible at all. When it is false, correct is false
        // as well and message carries the reason, so a false correct alone does not mean a wrong
        // answer.
        bool numeric_only, supported, correct;
        QString message;
    };
    // Fractions are exact, so 0.1+0.2 equals 3/10 here, where binary floating point would miss it.
    // The numeric flag looks at the reduced polynomial and not at the text: x-x+2 passes since x
    // cancels, while 2x is refused even against the same 2x. That refusal in turn gives way to a
    // broken reference, as the last row shows.
    const Pair pairs[] = {
        {"0.5x", "x/2", false, true, true, {}},
        {"(x+1)^2", "x^2+2x+1", false, true, true, {}},
        {"0.1+0.2", "3/10", false, true, true, {}},
        {QStringLiteral("٣x − ٣"), "3(x-1)", false, true, true, {}},
        {"x/2", "2x", false, true, false, {}},
        {"0.3333", "1/3", false, true, false, {}},  // exact: no tolerance
        {"x-x+2", "2", true, true, true, {}},
        {"2x", "2x", true, false, false, StepMath::NUMBER_ONLY},
        {"4/2", "2", true, true, true, {}},
        {"", "2", false, false, false, StepMath::EMPTY},
        // The learner's reason wins over a broken reference; a broken reference alone is no verdict.
        {"x+", "y", false, false, false, StepMath::INCOMPLETE},
        {"2", "y", false, false, false, StepMath::BROKEN_REFERENCE},
        {"2x", "sqrt(2)", true, false, false, StepMath::BROKEN_REFERENCE},
    };
    for (const Pair& p : pairs) {
        const StepMath::Verdict v = StepMath::compare(p.learner, p.reference, p.numeric_only);
        // Both texts go into the failure message, since several rows share a reference.
        const std::string what = (p.learner + " ~ " + p.reference).toStdString();
        EXPECT_EQ(v.supported, p.supported) << what;
        EXPECT_EQ(v.correct, p.correct) << what;
        EXPECT_EQ(v.message, p.message) << what;
    }
}

TEST(StepMath, WritesTeXFromTheHighestPowerDown) {
    struct Tex {
        // Coefficients run from the constant upwards, the index being the power: {-5/4, 3, -1} is
        // -x^2+3x-5/4.
        P poly;
        const char* tex;
    };
    // Zero coefficients vanish unless the whole polynomial is zero, which must still print 0. A
    // coefficient of 1 or -1 leaves only its sign before x but keeps its digit as a constant. The
    // sign stands outside the fraction, so {1, 0, 0, -7/3} gives -\frac{7}{3}x^{3}+1.
    const Tex rows[] = {
        {{R{0, 1}}, "0"},
        {{R{0, 1}, R{1, 1}}, "x"},
        {{R{0, 1}, R{-1, 1}}, "-x"},
        {{R{2, 1}}, "2"},
        {{R{-1, 1}}, "-1"},
        {{R{0, 1}, R{1, 2}}, "\\frac{1}{2}x"},
        {{R{-5, 4}, R{3, 1}, R{-1, 1}}, "-x^{2}+3x-\\frac{5}{4}"},
        {{R{1, 1}, R{0, 1}, R{0, 1}, R{-7, 3}}, "-\\frac{7}{3}x^{3}+1"},
        {{R{-100000000, 1}, R{0, 1}, R{0, 1}, R{0, 1}, R{0, 1}, R{0, 1}, R{0, 1}, R{0, 1}, R{1, 100000000}},
         "\\frac{1}{100000000}x^{8}-100000000"},
    };
    for (const Tex& row : rows) EXPECT_EQ(StepMath::to_tex(row.poly), row.tex);
}

TEST(StepMath, KnowsAConstantAnswer) {
    EXPECT_TRUE(StepMath::is_constant("5"));
    // Judged after reduction, so an x that cancels does not count.
    EXPECT_TRUE(StepMath::is_constant("x-x+1/2"));
    EXPECT_FALSE(StepMath::is_constant("x+1"));
    // False here because the text does not parse, so a false result does not prove that the answer
    // contains x.
    EXPECT_FALSE(StepMath::is_constant("sqrt(2)"));
}
