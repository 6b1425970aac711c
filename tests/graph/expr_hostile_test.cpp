// Texts that nest as deep as they are long: each must end in a message, never in a crash, and
// the deepest trees that do read must go through every walk.
#include "ExprText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The default expected message in the first table; rows whose text cleans away to nothing name
// another one.
const QString TOO_LONG = QStringLiteral("تعبير طويل جدًا");

QString repeat(const QString& piece, int times) {
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A chain of n x's joined by the operator: a left-deep sum, a right-deep power.
QString chain(const QString& op, int n) { return repeat("x" + op, n - 1) + "x"; }

TEST(ExprHostile, PastesBeyondTheBoundsFailWithAMessage) {
    // Whole pieces are appended, so the text ends on a complete piece and passes a million
    // characters by less than one piece.
    QString megabyte;
    const QString piece = QStringLiteral("sin(|x|)·√2x²−٣٫٥÷(x+1");
    while (megabyte.size() < 1'000'000) megabyte += piece;
    // The rows of 201 stand just past the limit: a chain of 200 x is read in the next test, one of
    // 201 is refused. Brackets leave no node of their own in the tree, yet 201 of them are refused
    // as well, so nesting is bounded apart from tree depth.
    const struct {
        const char* name;
        QString text;
        QString error = TOO_LONG;
    } rows[] = {
        // Trailing brackets are what is left while typing, and are dropped.
        {"100,000 opening brackets", repeat("(", 100'000), QStringLiteral("تعبير فارغ")},
        {"100,000 opening brackets before x", repeat("(", 100'000) + "x"},
        {"a sum of 100,000 terms", chain("+", 100'000)},
        {"100,000 signs in a row", repeat("-", 100'000) + "x"},
        {"a power chain of 50,000 x", chain("^", 50'000)},
        {"a pasted megabyte", megabyte},
        {"a megabyte of roots", QString(1'000'000, QChar(0x221A))},
        {"a megabyte of bars", QString(1'000'000, u'|')},
        {"a megabyte of superscripts", QString(1'000'000, QChar(0x00B2))},
        {"a megabyte of letters", QString(1'000'000, u'x')},
        {"a megabyte of stars", QString(1'000'000, u'*'), QStringLiteral("تعبير فارغ")},
        {"a megabyte of signs and blanks", repeat("+ ", 500'000), QStringLiteral("تعبير فارغ")},
        {"a megabyte of separators", QString(1'000'000, QChar(0x066C)), QStringLiteral("تعبير فارغ")},
        {"1,001 digits", QString(1001, u'1')},
        {"201 signs", repeat("-", 201) + "x"},
        {"201 nested brackets", repeat("(", 201) + "x"},
        {"a power chain of 201 x", chain("^", 201)},
        {"a sum of 201 terms", chain("+", 201)},
        {"a product of 201 factors", chain(" ", 201)},
        {"201 nested calls", repeat("sin(", 201) + "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExprParser parser;
        EXPECT_EQ(parser.parse(row.text), nullptr);
        EXPECT_EQ(parser.error(), row.error);
    }
}

TEST(ExprHostile, TheDeepestTreesThatReadGoThroughEveryWalk) {
    // The values can be traced by hand: 199 signs are an odd number, so 2 becomes -2; 200 terms of
    // 0.5 make 100; 1,000 digits exceed the range of a double and read as infinity. In the last
    // row the power chain is 1 at x = 1, the first ln gives 0, and the calls after it leave the
    // domain of ln, so NaN comes out.
    const struct {
        const char* name;
        QString text;
        double x;
        double value;
    } rows[] = {
        {"1,000 digits", QString(1000, u'1'), 0, HUGE_VAL},
        {"199 signs", repeat("-", 199) + "x", 2, -2},
        {"199 nested brackets", repeat("(", 199) + "x", 2, 2},
        {"a power chain of 200 x", chain("^", 200), 1, 1},
        {"a sum of 200 terms", chain("+", 200), 0.5, 100},
        {"a product of 200 factors", chain("*", 200), 1, 1},
        {"199 nested calls", repeat("sin(", 199) + "x", 0, 0},
        {"99 nested calls of x^x", repeat("ln(", 99) + chain("^", 100), 1, NAN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExprParser parser;
        const Expr tree = parser.parse(row.text);
        // A failure has to end the test here, because the lines below dereference the tree.
        ASSERT_NE(tree, nullptr) << parser.error().toStdString();
        EXPECT_LE(tree->depth, 200u);
        const double value = ExprParser::eval(tree, row.x);
        // NaN is unequal even to itself, so it needs its own check; two infinities of the same
        // sign pass the comparison below.
        if (std::isnan(row.value)) EXPECT_TRUE(std::isnan(value));
        else EXPECT_DOUBLE_EQ(value, row.value);
        // f' as the full study makes it.
        const Expr derivative = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(tree)));
        (void)ExprParser::eval(derivative, row.x);
        // The copy has to arrive at the same depth as its source. No bound is set on the
        // derivative's own depth, only on that of the tree that was read.
        EXPECT_EQ(ExprParser::_clone(derivative)->depth, derivative->depth);
    }
}

TEST(ExprHostile, ThePastedMegabyteIsCleanedWhole) {
    const QString piece = QStringLiteral("|x|·٢−√3+");
    // The clean-up itself has no length limit; the refusal of long texts comes from parse. Each
    // piece of 9 characters grows to the 17 of "abs(x)*2-sqrt(3)+", so the result is longer than
    // the input.
    const QString text = repeat(piece, 100'000);
    const QString cleaned = ExprParser::autofix(text);
    EXPECT_TRUE(cleaned.startsWith(QStringLiteral("abs(x)*2-sqrt(3)+abs(x)")));
    EXPECT_TRUE(cleaned.endsWith(QStringLiteral("*2-sqrt(3)")));  // the last "+" is dropped
}

}  // namespace
