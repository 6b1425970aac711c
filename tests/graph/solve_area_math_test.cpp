// What the solve and area modals and the integral modal compute, as tables against exact values:
// roots and intersections, signed and geometric areas with their antiderivative check, the
// definite integral on its exact and numeric roads, the step cards and the bound reader.
#include "ExprText.h"
#include "ModalText.h"

#include "graph/GraphCalculatorGame.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Calc = GraphCalculatorGame;
// The same double is used both as an input bound, as in the sin(x) rows, and as the expected
// reading of "π" in the bound reader test, where EXPECT_DOUBLE_EQ allows only a few units in the
// last place.
constexpr double PI = std::numbers::pi;

// Rounds to six decimals so that whole root lists can be compared with ==: 1.9999999997 becomes 2
// and 0.50000000004 becomes 0.5. Expected values must therefore have no more than six decimals. A
// root found at -1e-9 rounds to -0.0, and adding 0.0 makes it a plain 0, which keeps failure
// messages readable.
std::vector<double> rounded(const std::vector<double>& xs) {
    std::vector<double> out;
    for (double x : xs) out.push_back(std::round(x * 1e6) / 1e6 + 0.0);
    return out;
}

// Each row runs _solve once and checks the roots of f, the roots of g and the meeting points
// separately. The rows are chosen around the ways a sign-change search goes astray: a double root
// such as (x-1)^2 has no sign change, while 1/x changes sign at 0 without having a root there.
TEST(SolveModalMath, FindsRootsAndIntersectionsIncludingTouchingAndAcrossPoles) {
    const struct {
        const char* f;
        const char* g;  // "" for none
        std::vector<double> f_roots, g_roots;
        std::vector<QPointF> points;
    } rows[] = {
        {"x^2 - 4", "", {-2, 2}, {}, {}},
        {"x^2", "x", {0}, {0}, {{0, 0}, {1, 1}}},
        {"exp(x)", "", {}, {}, {}},
        // Touching: no sign change, still one root, and the tangent line meets once.
        {"(x-1)^2", "", {1}, {}, {}},
        {"x^2", "2x-1", {0}, {0.5}, {{1, 1}}},
        // A pole is never a root nor a meeting point.
        {"1/x", "x", {}, {0}, {{-1, -1}, {1, 1}}},
        {"1/(x-2)", "x-x", {}, {}, {}},
        // Outside the domain: ln meets nothing left of 0.
        {"ln(x)", "x-1", {1}, {1}, {{1, 0}}},
        {"sqrt(x)", "", {0}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.f) + " | " + row.g);
        // An empty text has a zero first character, so g stays a null Expr, the way _solve is told
        // that there is no second curve. The with_g check below depends on this.
        const Expr g = *row.g ? parsed(QString::fromUtf8(row.g)) : nullptr;
        const Calc::Solution s = Calc::_solve(parsed(QString::fromUtf8(row.f)), g);
        // The lists are compared whole, so count and order matter as well as values. A touching
        // root reported twice, as {1, 1} for (x-1)^2, fails just as a missing one does.
        EXPECT_EQ(rounded(s.f_roots), row.f_roots);
        EXPECT_EQ(s.with_g, g != nullptr);
        EXPECT_EQ(rounded(s.g_roots), row.g_roots);
        // The loop below uses one index for both lists, so a size mismatch has to stop here.
        // ASSERT leaves the whole test function: the rows after a failing one and the checks after
        // the table do not run.
        ASSERT_EQ(s.points.size(), row.points.size());
        for (size_t i = 0; i < s.points.size(); ++i) {
            // Points are matched by position, so the rows must list them from left to right: x^2
            // against x gives (0, 0) and then (1, 1).
            EXPECT_NEAR(s.points[i].x(), row.points[i].x(), 1e-6);
            EXPECT_NEAR(s.points[i].y(), row.points[i].y(), 1e-6);
        }
    }
    // A g that is 0 everywhere, and g the same as f: no list of every sample, a line saying so.
    const Calc::Solution zero = Calc::_solve(parsed(QStringLiteral("x^2-1")), parsed(QStringLiteral("0")));
    // With g equal to 0 everywhere its root list stays empty and the flag carries the answer
    // instead. The meeting points are still worked out: x^2 - 1 = 0 at -1 and 1, hence two.
    EXPECT_TRUE(zero.g_zero);
    EXPECT_TRUE(zero.g_roots.empty());
    EXPECT_EQ(zero.points.size(), 2u);
    const Calc::Solution same = Calc::_solve(parsed(QStringLiteral("sin(x)^2+cos(x)^2")), parsed(QStringLiteral("1")));
    // The two expressions are written differently and agree only through an identity, up to
    // rounding in floating point, yet they must count as the same curve. Their common value is 1,
    // not 0, so f_zero has to stay false.
    EXPECT_TRUE(same.same);
    EXPECT_TRUE(same.points.empty());
    EXPECT_FALSE(same.f_zero);
    // Vanishing at every whole or half number is not vanishing.
    EXPECT_FALSE(Calc::_vanishes(parsed(QStringLiteral("sin(2*pi*x)")), nullptr, -50, 50));
    // The square root of a number at or below -1 has no real value at any x. A function with no
    // defined value in the range must not pass as one that is 0 everywhere.
    EXPECT_FALSE(Calc::_vanishes(parsed(QStringLiteral("sqrt(-1-x^2)")), nullptr, -50, 50));
    // tan: every kπ on [−50, 50] is a root, its 32 poles none.
    const Calc::Solution tan = Calc::_solve(parsed(QStringLiteral("tan(x)")), nullptr);
    // 50/π is about 15.9, so k runs from -15 to 15, which makes 31 roots.
    ASSERT_EQ(tan.f_roots.size(), 31u);
    // Index 0 stands for -15π, about -47.12, index 15 for 0 and index 30 for 15π. The cast to int
    // is needed because i is unsigned: 0 - 15 in size_t would wrap round to a huge number.
    for (size_t i = 0; i < tan.f_roots.size(); ++i) EXPECT_NEAR(tan.f_roots[i], (int(i) - 15) * PI, 1e-6);
}

// Fixes the full wording that _solve_text makes from a Solution, including bullets, blank lines
// and section order. Without g, a prompt to enter one takes the place of both the g section and
// the intersections. When f has no roots the line names the interval [−50 ; 50], while the
// matching line for g does not.
TEST(SolveModalMath, TextListsEachSectionOrSaysItIsEmpty) {
    const struct {
        const char* f;
        const char* g;
        const char* text;
    } rows[] = {
        {"x^2-4", "", "جذور f(x)=0:\n• x = -2\n• x = 2\n\nأدخِل g(x) لعرض نقاط التقاطع بين المنحنيين."},
        {"x^2", "x", "جذور f(x)=0:\n• x = 0\n\nجذور g(x)=0:\n• x = 0\n\nنقاط التقاطع f=g:\n• (0 ، 0)\n• (1 ، 1)"},
        {"exp(x)", "", "جذور f(x)=0:\nلا توجد جذور حقيقية في [−50 ؛ 50].\n\nأدخِل g(x) لعرض نقاط التقاطع بين المنحنيين."},
        {"exp(x)", "-1", "جذور f(x)=0:\nلا توجد جذور حقيقية في [−50 ؛ 50].\n\nجذور g(x)=0:\nلا توجد جذور.\n\n"
                            "نقاط التقاطع f=g:\nلا توجد نقاط تقاطع ظاهرة."},
        {"x", "x", "جذور f(x)=0:\n• x = 0\n\nجذور g(x)=0:\n• x = 0\n\nنقاط التقاطع f=g:\n"
                   "المنحنيان متطابقان: كل نقطة منهما نقطة تقاطع."},
        {"0", "", "جذور f(x)=0:\nالدالة معدومة على كامل مجال تعريفها: كل عدد منه جذر.\n\n"
                  "أدخِل g(x) لعرض نقاط التقاطع بين المنحنيين."},
        // Three decimals off whole numbers.
        {"x^2-2", "", "جذور f(x)=0:\n• x = -1.414\n• x = 1.414\n\nأدخِل g(x) لعرض نقاط التقاطع بين المنحنيين."},
    };
    for (const auto& row : rows) {
        const Expr g = *row.g ? parsed(QString::fromUtf8(row.g)) : nullptr;
        // Tags are stripped before comparing, so a change of styling alone does not break these
        // rows, but any change of wording or spacing does.
        EXPECT_EQ(plain_of_tags(Calc::_solve_text(Calc::_solve(parsed(QString::fromUtf8(row.f)), g))), QString::fromUtf8(row.text))
            << row.f;
    }
}

// Checks the numbers, the bounds really used and the primitive line together. For x - x^2 on [-1,
// 2] the primitive gives -2/3 - 5/6 = -1.5 as the signed value. Split where the curves cross, at 0
// and 1, the pieces are -5/6, 1/6 and -5/6, so the geometric area is 11/6.
TEST(AreaModalMath, SignedAndGeometricAreasWithThePrimitiveOnlyWhenItChecks) {
    const struct {
        const char* f;
        const char* g;
        double a, b;
        double used_b;
        double signed_value, geometric;  // NaN: undefined
        const char* primitive;           // "" when its lines are left out
    } rows[] = {
        {"x", "0", -2, 2, 2, 0, 4, "x²/2"},
        // Reversed and equal bounds are read as [a, a + 1].
        {"x", "0", 3, 1, 4, 3.5, 3.5, "x²/2"},
        {"x", "0", 2, 2, 3, 2.5, 2.5, "x²/2"},
        {"x^2", "x", 0, 1, 1, -1.0 / 6, 1.0 / 6, "x³/3 − x²/2"},
        {"x", "x^2", -1, 2, 2, -1.5, 11.0 / 6, "x²/2 − x³/3"},
        {"sin(x)", "0", 0, 2 * PI, 2 * PI, 0, 4, "−cos(x)"},
        // Poles, hit by a sample or between samples, and bounds outside the domain.
        {"1/x", "0", -2, 2, 2, NAN, NAN, ""},
        {"1/(x-0.3)", "0", -1, 1, 1, NAN, NAN, ""},
        {"1/(3x-1)", "0", 0, 1, 1, NAN, NAN, ""},
        {"sqrt(x)", "0", -1, 1, 1, NAN, NAN, ""},
        {"ln(x)", "0", 0, 1, 1, NAN, NAN, ""},
        // No antiderivative: the values without the primitive lines.
        {"exp(x^2)", "0", 0, 1, 1, 1.4626517459, 1.4626517459, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.f) + " - " + row.g);
        const Calc::AreaResult r = Calc::_area_between(parsed(QString::fromUtf8(row.f)), parsed(QString::fromUtf8(row.g)), row.a, row.b);
        // The lower bound is kept as given and only the upper one may be replaced: 3 and 1 become
        // [3, 4], over which x integrates to (16 - 9)/2 = 3.5.
        EXPECT_DOUBLE_EQ(r.a, row.a);
        EXPECT_DOUBLE_EQ(r.b, row.used_b);
        const QString text = plain_of_tags(r.text);
        // NaN compares unequal to everything, itself included, so the expected NaN selects a
        // branch here and is not compared with the result.
        if (std::isnan(row.signed_value)) {
            EXPECT_TRUE(std::isnan(r.signed_value));
            EXPECT_TRUE(std::isnan(r.geometric));
            // The undefined mark has to appear twice, once for the signed value and once for the
            // geometric area. The next check makes sure that no raw "nan" from number formatting
            // reaches the text.
            EXPECT_EQ(text.count(Calc::UNDEFINED), 2) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        } else {
            EXPECT_NEAR(r.signed_value, row.signed_value, 1e-6);
            // The geometric area is allowed more error than the signed value. 5e-5 is still a
            // tenth of half a unit in the third decimal.
            EXPECT_NEAR(r.geometric, row.geometric, 5e-5);
        }
        // An antiderivative that exists is still withheld when the integral is undefined. For 1/x
        // on [-2, 2], ln|x| would give ln 2 - ln 2 = 0, a believable number for an integral that
        // diverges.
        EXPECT_EQ(r.primitive != nullptr, *row.primitive != 0);
        EXPECT_EQ(text.contains(QStringLiteral("الدالة الأصلية: H(x) = ") + QString::fromUtf8(row.primitive) + QStringLiteral(" + C")),
                  *row.primitive != 0)
            << text.toStdString();
    }
}

// Fixes the complete text for one case in which the two values differ. H(2) and H(-2) are both 2,
// so the signed value cancels to 0, while the two triangles of area 2 add up to 4.
TEST(AreaModalMath, TheLinesOfXAgainstZero) {
    const Calc::AreaResult r = Calc::_area_between(parsed(QStringLiteral("x")), parsed(QStringLiteral("0")), -2, 2);
    EXPECT_EQ(plain_of_tags(r.text), QStringLiteral("∫ (من -2 إلى 2) (f−g) dx = 0\n"
                                                    "(قيمة جبرية بإشارة — قد تكون سالبة إذا كان g فوق f.)\n"
                                                    "الدالة الأصلية: H(x) = x²/2 + C\n"
                                                    "⇒ H(2) − H(-2) = 0\n"
                                                    "\n"
                                                    "المساحة الهندسية بين المنحنيين = ∫|f−g| = 4 وحدة²"));
}

// The exact values are ln(1000) for the first and last rows and 100 - 1 = 99 for the middle one.
// The integrand is positive over the whole of each range, so a single exact column serves both the
// signed and the geometric value.
TEST(AreaModalMath, BesideAPoleBothValuesSettleToTheDigitsShown) {
    const struct {
        const char* f;
        double a, b, exact;
    } rows[] = {
        {"1/x", 0.001, 1, 6.907755279},     // 6.921 and 6.95 at the first counts
        {"1/x^2", 0.01, 1, 99},             // 99.001
        {"-1/x", -1, -0.001, 6.907755279},  // left of the pole, below the axis
    };
    for (const auto& row : rows) {
        const Calc::AreaResult r = Calc::_area_between(parsed(QString::fromUtf8(row.f)), parsed(QStringLiteral("0")), row.a, row.b);
        // Both sides go through _fmt2, so what must agree is the digits a user reads, not a chosen
        // tolerance. An error that changes the last digit shown fails, however small it is
        // relative to the value.
        EXPECT_EQ(Calc::_fmt2(r.signed_value), Calc::_fmt2(row.exact)) << row.f;
        EXPECT_EQ(Calc::_fmt2(r.geometric), Calc::_fmt2(row.exact)) << row.f;
    }
}

TEST(AreaModalMath, TheTrapezoidOfTheGapIsUndefinedAtAnyUndefinedSampleOrPole) {
    // Calls the trapezoid sum directly, without the bounds handling of _area_between. The shared
    // zero serves as g, so the gap is simply |f|. On [-1, 3] the two triangles under |x| have
    // areas 0.5 and 4.5, which gives 5.
    const Expr x = parsed(QStringLiteral("x")), zero = parsed(QStringLiteral("0"));
    // |x| on [−1, 3]: the kink falls on a sample, so the trapezoids are exact.
    EXPECT_NEAR(Calc::_numeric_abs_integral(x, zero, -1, 3), 5.0, 1e-12);
    // x² − 1 crosses zero inside; 2,000 steps leave an error far below the three decimals shown.
    EXPECT_NEAR(Calc::_numeric_abs_integral(parsed(QStringLiteral("x^2")), parsed(QStringLiteral("1")), 0, 2), 2.0, 1e-5);
    // Each function fails in its own way on [-1, 2]. With 2,000 steps of 0.0015 the pole of 1/x
    // falls between samples, since 1/0.0015 is not whole. 1/(x-0.3)^2 is positive on both sides of
    // its pole, so a sign change cannot give it away. ln(x) has no value on the whole left part.
    for (const char* f : {"1/x", "tan(x)", "1/(x-0.3)^2", "ln(x)"})
        EXPECT_TRUE(std::isnan(Calc::_numeric_abs_integral(parsed(QString::fromUtf8(f)), zero, -1, 2))) << f;
    // A null expression and an infinite bound must also come back as NaN, so a caller needs just
    // one test for every kind of undefined result.
    EXPECT_TRUE(std::isnan(Calc::_numeric_abs_integral(nullptr, zero, 0, 1)));
    EXPECT_TRUE(std::isnan(Calc::_numeric_abs_integral(x, zero, 0, INFINITY)));
}

// The accepted spellings include a decimal comma, the Arabic comma, the typographic minus and π as
// a symbol or as a word. Text that parses can still be refused for its value: ln(0) and 1/0 are
// infinite and sqrt(-1) is not a number.
TEST(BoundReader, ReadsConstantsAndExpressionsAndFallsBack) {
    const struct {
        const char* text;
        double expected;
    } rows[] = {
        {"2,5", 2.5}, {"1،5", 1.5}, {"−1", -1}, {"π", PI}, {"pi/2", PI / 2}, {"π/2", PI / 2}, {"2*pi", 2 * PI},
        {"e^2", std::exp(2.0)}, {"ln(2)", std::log(2.0)}, {"sqrt(2)", std::sqrt(2.0)}, {" 3 ", 3},
        // A stray x counts as 0.
        {"x", 0}, {"x+1", 1},
        // Blank, unreadable or not finite: the default.
        {"", 7}, {"   ", 7}, {"hello", 7}, {"(", 7}, {"ln(0)", 7}, {"1/0", 7}, {"sqrt(-1)", 7},
    };
    // QLineEdit is a widget, so a QApplication must exist before this test runs. The one field
    // serves all rows, because setText replaces the whole content.
    QLineEdit field;
    for (const auto& row : rows) {
        field.setText(QString::fromUtf8(row.text));
        // The default of 7 is not the value of any readable row, so a 7 can only come from the
        // fallback. A new row that evaluates to 7 would blur that.
        EXPECT_DOUBLE_EQ(Calc::_read_bound(&field, 7), row.expected) << row.text;
    }
    // A null field is a valid argument and gives the default. Here the default is 4, which shows
    // that the value is passed through and not fixed.
    EXPECT_DOUBLE_EQ(Calc::_read_bound(nullptr, 4), 4);
}

// A non-empty check column means the exact road, where an antiderivative gives the value and a
// Simpson sum confirms it. Reversed bounds keep their order and flip the sign: x^2 from 1 to 0
// gives -1/3. This differs from the area modal, which replaces such an upper bound.
TEST(IntegralModalMath, ExactRoadNumericRoadAndUndefined) {
    const struct {
        const char* f;
        double a0, b0;
        const char* first_line;
        const char* check;  // the numeric check's line on the exact road, "" off it
    } rows[] = {
        {"x^2", 0, 1, "∫ (من 0 إلى 1) f(x) dx = 0.333333", "تحقّق عددي (سيمبسون، 1000 قسمة): 0.333 ✓"},
        {"x^2", 1, 0, "∫ (من 1 إلى 0) f(x) dx = -0.333333", "تحقّق عددي (سيمبسون، 1000 قسمة): -0.333 ✓"},
        {"sin(x)", 0, PI, "∫ (من 0 إلى 3.14) f(x) dx = 2", "تحقّق عددي (سيمبسون، 1000 قسمة): 2 ✓"},
        {"x^2-4", -2, 2, "∫ (من -2 إلى 2) f(x) dx = -10.666667", "تحقّق عددي (سيمبسون، 1000 قسمة): -10.667 ✓"},
        {"exp(x^2)", 0, 1, "∫ (من 0 إلى 1) f(x) dx = 1.463", ""},
        // Beside a pole 1,000 steps are off by more than the tolerance; finer sums confirm F.
        {"1/x", 0.001, 1, "∫ (من 0.00 إلى 1) f(x) dx = 6.907755", "تحقّق عددي (سيمبسون، 4000 قسمة): 6.908 ✓"},
        {"tan(x)", 0, 1.57, "∫ (من 0 إلى 1.57) f(x) dx = 7.135501", "تحقّق عددي (سيمبسون، 8000 قسمة): 7.136 ✓"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        const Calc::IntegralResult r = Calc::_integral_result(parsed(QString::fromUtf8(row.f)), QStringLiteral("f"), row.a0, row.b0);
        const QStringList lines = plain_of_tags(r.text).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QString::fromUtf8(row.first_line));
        EXPECT_EQ(r.exact, *row.check != 0);
        // The formula and the exact flag go together: a numeric result leaves primitive_tex empty,
        // so there is no formula to show.
        EXPECT_EQ(r.primitive_tex.isEmpty(), !r.exact);
        if (r.exact) {
            // On the exact road the text has a fixed layout: the result at index 0, the worked
            // steps at indices 2 to 9 and the numeric check at index 11. The slice taken after the
            // loop relies on these positions.
            EXPECT_EQ(lines.size(), 12);
            EXPECT_EQ(lines.last(), QString::fromUtf8(row.check));
            EXPECT_TRUE(r.primitive_tex.endsWith(QStringLiteral(" + C$")));
            EXPECT_TRUE(r.primitive_tex.startsWith(QStringLiteral("$\\int f(x)\\,dx = ")));
        } else {
            // The area of 1.463 is written into the expected text because exp(x^2) is the only
            // numeric row. Another numeric row would need its own value here.
            EXPECT_EQ(lines, (QStringList{lines.first(), QStringLiteral("المساحة الجبرية بين المنحنى والمحور = 1.463 وحدة²"),
                                          QStringLiteral("(تُحسب عددياً — قاعدة سيمبسون بـ 2000 قسمة.)")}));
        }
    }
    // The five steps of x² from 0 to 1.
    const QStringList steps =
        plain_of_tags(Calc::_integral_result(parsed(QStringLiteral("x^2")), QStringLiteral("g"), 0, 1).text).split(QLatin1Char('\n'));
    // mid(2, 8) skips the result line and the one after it, then takes the heading and the five
    // steps. The name passed in, g, must show up in step 1 as F′(x) = g(x), while the
    // antiderivative is called F whatever the function's name.
    EXPECT_EQ(steps.mid(2, 8), (QStringList{
                                   QStringLiteral("كيف نحسبها (القيمة الدقيقة) خطوة بخطوة:"),
                                   QStringLiteral("1) نوجد الدالة الأصلية F حيث F′(x) = g(x):"),
                                   QStringLiteral("   F(x) = x³/3 + C"),
                                   QStringLiteral("2) بنظرية التكامل الأساسية: ∫ من a إلى b = F(b) − F(a)"),
                                   QStringLiteral("3) نُعوّض الحدّ الأعلى b = 1:  F(1) = 0.333333"),
                                   QStringLiteral("4) نُعوّض الحدّ الأدنى a = 0:  F(0) = 0"),
                                   QStringLiteral("5) نطرح الناتجين: F(b) − F(a) = 0.333333 − 0"),
                                   QStringLiteral("   النتيجة: ∫ = 0.333333"),
                               }));
}

// Both outcomes replace the whole text with a single line. Substituting bounds into an
// antiderivative is not enough to detect the undefined cases: for 1/x on [-1, 1], ln|1| - ln|-1|
// is a harmless-looking 0. ln(x) from 0 is refused as well, although its improper integral
// converges to -1, because the function has no value at the bound.
TEST(IntegralModalMath, EqualBoundsAndUndefinedIntegralsShowNoNumber) {
    const struct {
        const char* f;
        double a0, b0;
        const char* text;
    } rows[] = {
        {"x^2", 1, 1, "∫ = 0   (الحدّان متساويان a=b)"},
        {"x^2", 1e6, 1e6 + 1, "∫ = 0   (الحدّان متساويان a=b)"},
        {"1/x", -1, 1, "⚠ التكامل غير معرّف على [-1 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        // The bounds as typed, not reordered.
        {"1/x", 1, -1, "⚠ التكامل غير معرّف على [1 ؛ -1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        {"ln(x)", 0, 1, "⚠ التكامل غير معرّف على [0 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        // Divergent across a pole no sample hits.
        {"1/(x-0.3)", -1, 1, "⚠ التكامل غير معرّف على [-1 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        {"1/(3x-1)", 0, 1, "⚠ التكامل غير معرّف على [0 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        {"tan(x)", 1, 2, "⚠ التكامل غير معرّف على [1 ؛ 2] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        {"sqrt(x)", -1, 1, "⚠ التكامل غير معرّف على [-1 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        // A removable singularity is reported undefined, as the method note says.
        {"sin(x)/x", -1, 1, "⚠ التكامل غير معرّف على [-1 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
    };
    for (const auto& row : rows) {
        const Calc::IntegralResult r = Calc::_integral_result(parsed(QString::fromUtf8(row.f)), QStringLiteral("f"), row.a0, row.b0);
        EXPECT_EQ(plain_of_tags(r.text), QString::fromUtf8(row.text)) << row.f << " " << row.a0;
        // This holds for x^2 from 1 to 1 too. Its antiderivative exists, but the equal-bounds
        // answer is given without it, so exact stays false and the formula stays empty.
        EXPECT_FALSE(r.exact);
        EXPECT_TRUE(r.primitive_tex.isEmpty());
    }
    // The tolerance depends on the size of the bounds. Near 0 a gap of 0.000009 counts as equal
    // and 0.00002 does not, while the row above with bounds near one million treats a gap of 1 as
    // equal.
    EXPECT_TRUE(Calc::_bounds_equal(0, 0.000009));
    EXPECT_FALSE(Calc::_bounds_equal(0, 0.00002));
}

// Sums, differences and negations are opened up, and every minus on the way down flips the sign.
// In x + (2x - (1 - x)) the 1 lies under one minus and gets -1, while the last x lies under two
// and gets +1. A product such as x*exp(x) stays one term.
TEST(IntegralModalMath, TermsAreFlattenedWithTheirSigns) {
    const struct {
        const char* f;
        std::vector<std::pair<int, const char*>> terms;
    } rows[] = {
        {"x^2 - 4", {{1, "(^ x 2)"}, {-1, "4"}}},
        {"-(x - sin(x)) + 3", {{-1, "x"}, {1, "(sin x)"}, {1, "3"}}},
        {"x + (2x - (1 - x))", {{1, "x"}, {1, "(* 2 x)"}, {-1, "1"}, {1, "x"}}},
        {"x*exp(x)", {{1, "(* x (exp x))"}}},
    };
    for (const auto& row : rows) {
        std::vector<Calc::Term> terms;
        // The second argument is the sign the whole expression starts with, so 1 leaves the signs
        // as written. The vector is filled by the call and is new for each row, so terms of one
        // row cannot mix with the next.
        Calc::_collect_terms(parsed(QString::fromUtf8(row.f)), 1, terms);
        ASSERT_EQ(terms.size(), row.terms.size()) << row.f;
        for (size_t i = 0; i < terms.size(); ++i) {
            EXPECT_EQ(terms[i].sign, row.terms[i].first) << row.f << " " << i;
            // The prefix form spells out the tree, so 2x must arrive as (* 2 x), a product kept
            // whole, and not merely as text that looks right.
            EXPECT_EQ(expr_text(terms[i].node), QString::fromUtf8(row.terms[i].second)) << row.f << " " << i;
        }
    }
}

// Each term gets its own card, in the order of the sum. A negative term keeps its sign in the
// title, ∫ (−4) dx, and its card explains taking the minus out. Where no elementary antiderivative
// is found, as for exp(x^2), the card ends by saying so instead of giving a result line.
TEST(IntegralModalMath, StepCardsNameTheRuleOfEachTerm) {
    const struct {
        const char* f;
        std::vector<std::pair<const char*, const char*>> cards;  // title, detail
    } rows[] = {
        {"x^2 - 4",
         {{"∫ (x²) dx", "قاعدة القوّة:\n∫uⁿ dx = uⁿ⁺¹/(n+1) + C  (n ≠ −1) ، وإذا n = −1 فإنّ ∫u⁻¹ dx = ln|u|.\n⇒ ∫ (x²) dx = x³/3 + C"},
          {"∫ (−4) dx", "القاعدة: الإشارة السالبة تخرج.\n∫(−u) dx = −∫u dx\n⇒ ∫ (−4) dx = −(4x) + C"}}},
        {"exp(x^2)",
         {{"∫ (exp(x²)) dx", "القاعدة: من جدول التكاملات الأساسية (مع تعويض خطّي إن لزم).\n∫ exp(u) dx\n"
                             "لا توجد دالّة أصلية بسيطة — يُحسب عددياً (قاعدة سيمبسون)."}}},
        {"5", {{"∫ (5) dx", "القاعدة: تكامل ثابت.\n∫ c dx = c·x + C\n⇒ ∫ (5) dx = 5x + C"}}},
        {"x", {{"∫ (x) dx", "القاعدة: قاعدة القوّة.\n∫ x dx = x²/2 + C\n⇒ ∫ (x) dx = x²/2 + C"}}},
        {"3sin(x)", {{"∫ (3sin(x)) dx", "إخراج ثابت:\n∫(c·u)dx = c·∫u dx\n⇒ ∫ (3sin(x)) dx = 3(−cos(x)) + C"}}},
        {"x*exp(x)", {{"∫ (x·exp(x)) dx", "التكامل بالتجزئة:\n∫ u·dv = u·v − ∫ v·du"}}},
        {"1/(x+1)", {{"∫ (1/(x + 1)) dx", "كسر:\n∫ c/(kx+m) dx = (c/k)·ln|kx+m| ، أو نستعمل الكسور الجزئية."}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        const std::vector<Calc::Step> steps = Calc::_integral_detailed_steps(parsed(QString::fromUtf8(row.f)));
        // The loop indexes the expected cards by the number of steps returned, so a difference in
        // count must end the test before it.
        ASSERT_EQ(steps.size(), row.cards.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].title, QString::fromUtf8(row.cards[i].first));
            const QString detail = plain_of_tags(steps[i].detail);
            // The parts rows leave open are checked by their start only.
            EXPECT_TRUE(detail.startsWith(QString::fromUtf8(row.cards[i].second))) << detail.toStdString();
        }
    }
}

}  // namespace

namespace {

// Collects one or more texts from each text builder used above and checks the placement of the
// minus in right-to-left lines. x^2 from -2 to -1 is a useful case: besides the bounds, F(-1) =
// -0.333333 and F(-2) = -2.666667 are negative as well.
TEST(ModalTexts, NegativeNumbersShowTheirMinusOnTheLeftInsideArabicLines) {
    using Calc = GraphCalculatorGame;
    // The texts are passed on as built, without plain_of_tags, so the check sees any tags and
    // direction marks they contain. The last entry takes index 1 of the step cards, which exists
    // because x^2 - 4 splits into two terms and the second is the negative one.
    const QString texts[] = {
        Calc::_solve_text(Calc::_solve(parsed(QStringLiteral("x^2-4")), parsed(QStringLiteral("x")))),
        Calc::_solve_text(Calc::_solve(parsed(QStringLiteral("exp(x)")), nullptr)),
        Calc::_area_between(parsed(QStringLiteral("x^2")), parsed(QStringLiteral("x")), -3, -1).text,
        Calc::_integral_result(parsed(QStringLiteral("x^2")), QStringLiteral("f"), -2, -1).text,
        Calc::_integral_result(parsed(QStringLiteral("1/x")), QStringLiteral("f"), -1, -2e-9).text,
        Calc::_integral_result(parsed(QStringLiteral("x^2 - 4")), QStringLiteral("f"), -1, 1).text,
        Calc::_integral_detailed_steps(parsed(QStringLiteral("x^2 - 4")))[1].detail,
    };
    for (const QString& text : texts) {
        // Guards against an empty success: a text without any minus would pass the next check
        // while proving nothing. Both the ASCII hyphen and the typographic minus U+2212 count,
        // since these texts use both.
        EXPECT_TRUE(text.contains(u'-') || text.contains(QChar(0x2212))) << text.toStdString();
        EXPECT_EQ(minus_on_the_wrong_side(text), QStringList());
    }
}

}  // namespace
