// The study's limit, asymptote, continuity and tangent sections written into a math box, and the
// asymptote lists handed to the plots: texts, sizes and inks, and values against exact maths.
#include "CalculatorFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Layer.h"
#include "graph/ExprParser.h"
#include "graph/GraphCanvas.h"
#include "math/MathTeXLabel.h"
#include "math/label/MathParser.h"
#include "math/label/MathSymbols.h"

#include <QLayout>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Calc = GraphCalculatorGame;

// A function that returns a value cannot use ASSERT, so a parse failure is recorded here and the
// null tree still goes back to the caller.
Expr parsed(const char* text) {
    ExprParser parser;
    Expr tree = parser.parse(QString::fromUtf8(text));
    EXPECT_TRUE(tree) << text;
    return tree;
}

QString u(const char* text) { return QString::fromUtf8(text); }

// The tests write into one math box and read its lines back. They clear it before each call to a
// step writer, while the _fill_ sections are called repeatedly on the same box and are expected to
// leave nothing but their own lines.
class LimitWritersTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        box = calc->_make_math_box(calc);
    }
    // The box's lines in layout order.
    std::vector<MathTeXLabel*> lines() const {
        // Layout items that hold no math label are skipped: the cast gives null for another kind
        // of widget and for an item without one. The list is a snapshot, so take it again after
        // each write.
        std::vector<MathTeXLabel*> out;
        for (int i = 0; i < box->layout()->count(); ++i)
            if (auto* line = qobject_cast<MathTeXLabel*>(box->layout()->itemAt(i)->widget())) out.push_back(line);
        return out;
    }
    QStringList sources() const {
        QStringList out;
        for (MathTeXLabel* line : lines()) out << line->_source;
        return out;
    }
    // Every line is known to the math label: no command it would show as its bare name.
    void expect_known_commands() const {
        // Commands accepted by name although they may be in none of the symbol and function tables
        // consulted below.
        static const QSet<QString> layout = {"dfrac", "sqrt", "mathrm", "operatorname", "mathbb"};
        // Captures the name after a backslash: a run of letters if there is one, otherwise a
        // single character. So \lim gives "lim" and the spacing command \; gives ";".
        static const QRegularExpression command(QStringLiteral("\\\\([A-Za-z]+|.)"));
        for (const QString& src : sources()) {
            // Only the math segments have to parse; the Arabic prose between them is passed over.
            for (const MathSegment& segment : MathTeXLabel::_split_segments(src)) {
                if (!segment.math) continue;
                EXPECT_TRUE(MathParser::_parse_string(segment.text)) << src.toStdString();
            }
            // This search covers the whole line, prose included, so a command that slipped outside
            // the dollar signs is checked too.
            for (const QRegularExpressionMatch& m : command.globalMatch(src)) {
                const QString name = m.captured(1);
                EXPECT_TRUE(layout.contains(name) || MathSymbols::SYMBOLS().contains(name) || MathSymbols::EXTRA_SYMBOLS().contains(name) ||
                            MathSymbols::FUNCS().contains(name))
                    << name.toStdString() << " in " << src.toStdString();
            }
        }
    }
    QWidget* box = nullptr;
};

TEST_F(LimitWritersTest, BlocksAtInfinityFollowTheTreeAndEndOnTheSoundValue) {
    // Each entry picks a rule by the shape of its tree. Equal degrees give the ratio of the
    // leading coefficients, 2/1 = 2. For (-x^3+1)/(2x+1) the leading terms at x = -10 give 1000 /
    // -20 = -50, hence minus infinity. x^9 is sampled instead of being reduced to its leading
    // term, and its long digits are the doubles nearest 10^27 and 10^45 written in full. For
    // (1+1/x)^x the last line is e to two decimals, not the last sample.
    struct Case {
        const char* f;
        int sgn;
        // The full list is compared, so an extra, missing or reordered line fails as well as a
        // wrong one.
        std::vector<const char*> expected;  // the whole block, line by line
    } cases[] = {
        {"x^2-4", 1,
         {"• عند $x \\to +\\infty$ :", "الخطوة 1 — الحدّ المهيمن (الأعلى درجة):", "$\\lim_{x \\to +\\infty} f(x) = \\lim_{x \\to +\\infty} x^{2}$",
          "الخطوة 2 — التعويض:", "$\\lim_{x \\to +\\infty} f(x) = +\\infty$"}},
        {"x^2-4", -1,
         {"• عند $x \\to -\\infty$ :", "الخطوة 1 — الحدّ المهيمن (الأعلى درجة):", "$\\lim_{x \\to -\\infty} f(x) = \\lim_{x \\to -\\infty} x^{2}$",
          "الخطوة 2 — التعويض:", "$\\lim_{x \\to -\\infty} f(x) = +\\infty$"}},
        {"(2x^2+1)/(x^2-1)", -1,
         {"• عند $x \\to -\\infty$ :", "الخطوة 1 — الحدّ المهيمن في البسط والمقام:",
          "$\\lim_{x \\to -\\infty} f(x) = \\lim_{x \\to -\\infty} \\dfrac{2 x^{2}}{x^{2}}$",
          "الخطوة 2 — الدرجتان متساويتان ⟵ النهاية خارج المعاملين المهيمنين:", "$\\lim_{x \\to -\\infty} f(x) = \\dfrac{2}{1} = 2$"}},
        {"(x+1)/(x^2+1)", 1,
         {"• عند $x \\to +\\infty$ :", "الخطوة 1 — الحدّ المهيمن في البسط والمقام:",
          "$\\lim_{x \\to +\\infty} f(x) = \\lim_{x \\to +\\infty} \\dfrac{x}{x^{2}}$",
          "الخطوة 2 — درجة البسط $<$ درجة المقام ⟵ المقام يهيمن ⟵ النهاية $0$:", "$\\lim_{x \\to +\\infty} f(x) = 0$"}},
        {"(-x^3+1)/(2x+1)", -1,
         {"• عند $x \\to -\\infty$ :", "الخطوة 1 — الحدّ المهيمن في البسط والمقام:",
          "$\\lim_{x \\to -\\infty} f(x) = \\lim_{x \\to -\\infty} \\dfrac{-x^{3}}{2 x}$",
          "الخطوة 2 — درجة البسط $>$ درجة المقام ⟵ البسط يهيمن ⟵ نهاية لانهائية بإشارة المعاملين:", "$\\lim_{x \\to -\\infty} f(x) = -\\infty$"}},
        {"sqrt(x)", -1,
         {"• عند $x \\to -\\infty$ :", "نخرج $x$ من الجذر ($\\sqrt{x^2} = |x|$) أو نستعمل المرافق.", "$\\lim_{x \\to -\\infty} f(x)$  (غير معرّفة)"}},
        {"x^9", 1,
         {"• عند $x \\to +\\infty$ :", "نعوّض بقيم كبيرة جداً ونلاحظ الاتجاه:",
          "$f(10) = 1000000000$ ، $f(1000) = 1000000000000000013287555072$ ، $f(100000) = 999999999999999929757289024535551219930759168$",
          "$\\lim_{x \\to +\\infty} f(x) = +\\infty$"}},
        // the sound values where two samples read a wrong one
        {"ln(x)", 1, {"• عند $x \\to +\\infty$ :", "مقارنة رتب النمو: الأسّي ≫ كثيرات الحدود ≫ اللوغاريتم.", "$\\lim_{x \\to +\\infty} f(x) = +\\infty$"}},
        {"exp(x)", 1, {"• عند $x \\to +\\infty$ :", "مقارنة رتب النمو: الأسّي ≫ كثيرات الحدود ≫ اللوغاريتم.", "$\\lim_{x \\to +\\infty} f(x) = +\\infty$"}},
        {"1/ln(x)", 1, {"• عند $x \\to +\\infty$ :", "مقارنة رتب النمو: الأسّي ≫ كثيرات الحدود ≫ اللوغاريتم.", "$\\lim_{x \\to +\\infty} f(x) = 0$"}},
        {"(1+1/x)^x", 1,
         {"• عند $x \\to +\\infty$ :", "نعوّض بقيم كبيرة جداً ونلاحظ الاتجاه:",
          "$f(10) = 2{,}593742$ ، $f(1000) = 2{,}716924$ ، $f(100000) = 2{,}718268$", "$\\lim_{x \\to +\\infty} f(x) = 2{,}72$"}},
    };
    for (const Case& c : cases) {
        Calc::_clear_box(box);
        // sgn is 1 for plus infinity and -1 for minus infinity. The last argument is the function
        // name printed inside the limits.
        calc->_limit_steps_inf(box, parsed(c.f), c.sgn, QStringLiteral("f"));
        QStringList expected;
        for (const char* line : c.expected) expected << u(line);
        EXPECT_EQ(sources(), expected) << c.f << " at " << c.sgn;
    }
}

TEST_F(LimitWritersTest, TheProbeRuleShowsSamplesWithTheDecimalComma) {
    // The braces in 1{,}0575 stop TeX from adding the space it puts after a comma in a list. sin
    // and cos stay bounded without settling, so their last line gives no value and says that the
    // limit is undefined.
    struct Case {
        const char* f;
        int sgn;
        // Only the beginning of the sample line is compared. For x/(x+sin(x)) at 10 the value is
        // 10 / 9.455979, about 1.05753, and the prefix stops before the last printed digits.
        const char* probes_start;
        const char* last;
    } cases[] = {
        {"x/(x+sin(x))", 1, "$f(10) = 1{,}0575", "$\\lim_{x \\to +\\infty} f(x) = 1$"},
        {"x^1.5", 1, "$f(10) = 31{,}622777$", "$\\lim_{x \\to +\\infty} f(x) = +\\infty$"},
        {"sin(x)", 1, "$f(10) = -0{,}544021$", "$\\lim_{x \\to +\\infty} f(x)$  (غير معرّفة)"},
        {"cos(x)", 1, "$f(10) = -0{,}839072$", "$\\lim_{x \\to +\\infty} f(x)$  (غير معرّفة)"},
    };
    for (const Case& c : cases) {
        Calc::_clear_box(box);
        calc->_limit_steps_inf(box, parsed(c.f), c.sgn, QStringLiteral("f"));
        const QStringList got = sources();
        ASSERT_EQ(got.size(), 4) << c.f;
        EXPECT_TRUE(got[2].startsWith(u(c.probes_start))) << got[2].toStdString();
        EXPECT_EQ(got[3], u(c.last)) << c.f;
    }
    // The later samples close in on 1. At 1000 the value is 1000 / 1000.82688, about 0.99917. At
    // 100000 it differs from 1 by less than 4e-7, so at six decimals it prints as plain 1.
    Calc::_clear_box(box);
    calc->_limit_steps_inf(box, parsed("x/(x+sin(x))"), 1, QStringLiteral("f"));
    EXPECT_TRUE(sources()[2].contains(u("$f(1000) = 0{,}99917"))) << sources()[2].toStdString();
    EXPECT_TRUE(sources()[2].contains(u("$f(100000) = 1$")));
}

TEST_F(LimitWritersTest, BlocksAtAPointFactorOrTellTheSideOfTheDenominator) {
    // When N and D are both 0 and both polynomials, the common factor is divided out:
    // (x^2-1)/(x-1) leaves (x + 1)/1, which is 2 at 1. With sin or a root in the quotient, a hint
    // replaces the factoring. When only D vanishes, its sign on the chosen side decides the
    // infinity. ln(x^2) and sin(1/x) are no quotients at the top of the tree, so they are sampled
    // at 0.1, 0.001 and 0.00001 from the point.
    struct Case {
        const char* f;
        double x0;
        // Side 1 approaches from the right and -1 from the left; it sets the superscript on x0 and
        // the sign of the sampling steps.
        int side;
        std::vector<const char*> expected;
    } cases[] = {
        {"(x^2-1)/(x-1)", 1, -1,
         {"• عند $x \\to 1^{-}$ :", "$N(1) = 0$ ، $D(1) = 0$ ⟵ $\\dfrac{0}{0}$", "$N(x) = (x - (1))(x + 1)$", "$D(x) = (x - (1))(1)$",
          "$\\lim_{x \\to 1^{-}} f(x) = \\lim_{x \\to 1^{-}} \\dfrac{x + 1}{1}$", "$\\lim_{x \\to 1^{-}} f(x) = 2$"}},
        {"1/(x-1)", 1, 1, {"• عند $x \\to 1^{+}$ :", "$N(1) = 1$ ، $D(x) \\to 0^{+}$", "$\\lim_{x \\to 1^{+}} f(x) = +\\infty$"}},
        {"1/(x-1)", 1, -1, {"• عند $x \\to 1^{-}$ :", "$N(1) = 1$ ، $D(x) \\to 0^{-}$", "$\\lim_{x \\to 1^{-}} f(x) = -\\infty$"}},
        {"sin(x)/x", 0, 1,
         {"• عند $x \\to 0^{+}$ :", "$N(0) = 0$ ، $D(0) = 0$ ⟵ $\\dfrac{0}{0}$", "نخرج العامل المشترك $(x - (0))$ ثم نعوّض",
          "$\\lim_{x \\to 0^{+}} f(x) = 1$"}},
        {"(sqrt(x+1)-1)/x", 0, 1,
         {"• عند $x \\to 0^{+}$ :", "$N(0) = 0$ ، $D(0) = 0$ ⟵ $\\dfrac{0}{0}$", "المرافق: $(a-b)(a+b) = a^2 - b^2$",
          "$\\lim_{x \\to 0^{+}} f(x) = 0{,}50$"}},
        {"x^2", 2, 1, {"• عند $x \\to 2^{+}$ :", "$\\lim_{x \\to 2^{+}} f(x) = f(2) = 4$"}},
        {"ln(x^2)", 0, -1,
         {"• عند $x \\to 0^{-}$ :", "$f(-0{,}1) = -4{,}60517$ ، $f(-0{,}001) = -13{,}815511$ ، $f(-0{,}00001) = -23{,}025851$",
          "$\\lim_{x \\to 0^{-}} f(x) = -\\infty$"}},
        {"sin(1/x)", 0, 1,
         {"• عند $x \\to 0^{+}$ :", "$f(0{,}1) = -0{,}544021$ ، $f(0{,}001) = 0{,}82688$ ، $f(0{,}00001) = 0{,}035749$",
          "$\\lim_{x \\to 0^{+}} f(x)$  (غير معرّفة)"}},
    };
    for (const Case& c : cases) {
        Calc::_clear_box(box);
        calc->_limit_steps_finite(box, parsed(c.f), c.x0, c.side, QStringLiteral("f"));
        QStringList expected;
        for (const char* line : c.expected) expected << u(line);
        EXPECT_EQ(sources(), expected) << c.f << " at " << c.x0 << (c.side > 0 ? "+" : "-");
    }
}

TEST_F(LimitWritersTest, LimitTextsAreTheSoundValues) {
    // These are the bare texts, with a decimal point and a U+2212 minus; _lim_src is what turns
    // such a text into TeX. Slow growth must still read as infinite: at x = 100000, x^0.3 is only
    // about 31.6 and ln(x) about 11.5. sqrt(x) has no limit at 0 from the left because f has no
    // values there.
    struct Case {
        const char* f;
        double x0;  // NaN: at infinity, on the side of `side`
        int side;
        const char* text;
    } cases[] = {
        {"ln(x)", NAN, 1, "+∞"}, {"sqrt(x)", NAN, 1, "+∞"}, {"x^0.3", NAN, 1, "+∞"}, {"exp(x)", NAN, 1, "+∞"},
        {"exp(x)/x", NAN, 1, "+∞"}, {"cosh(x)", NAN, 1, "+∞"}, {"0.05x", NAN, 1, "+∞"}, {"0.01x^2/(x+1)", NAN, 1, "+∞"},
        {"sin(x)", NAN, 1, "غير معرّفة"}, {"cos(x)", NAN, 1, "غير معرّفة"}, {"1/ln(x)", NAN, 1, "0"}, {"(1+1/x)^x", NAN, 1, "2.72"},
        {"sqrt(x^2+1)-x", NAN, 1, "0"}, {"x*exp(x)", NAN, -1, "0"}, {"x^2-4", NAN, -1, "+∞"}, {"-x^3", NAN, 1, "−∞"},
        {"ln(x^2)", 0, 1, "−∞"}, {"ln(x^2)", 0, -1, "−∞"}, {"1/sqrt(abs(x))", 0, 1, "+∞"}, {"exp(1/x)", 0, 1, "+∞"},
        {"exp(1/x)", 0, -1, "0"}, {"sin(1/x)", 0, 1, "غير معرّفة"}, {"sin(x)/x", 0, -1, "1"}, {"(exp(x)-1)/x", 0, 1, "1"},
        {"x*ln(abs(x))", 0, 1, "0"}, {"sqrt(x)", 0, -1, "غير معرّفة"},
    };
    for (const Case& c : cases) {
        // NaN does not compare equal even to itself, so the marker has to be tested with isnan.
        const QString got = std::isnan(c.x0) ? Calc::_inf_lim_text(parsed(c.f), c.side) : Calc::_limit_text(parsed(c.f), c.x0, c.side);
        EXPECT_EQ(got, u(c.text)) << c.f;
    }
}

TEST_F(LimitWritersTest, TheLimitsSectionHoldsBothInfinitiesThenEachPoleLeftThenRight) {
    // The step writers receive the function's name as an argument, but the whole section takes it
    // from this member. That is why the limit line further down reads g(x).
    calc->_st_name = QStringLiteral("g");
    calc->_fill_limits_full(box, parsed("1/(x-1)"), -3, 3, {1.0}, false, false);
    const QStringList got = sources();
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got[0], u("حالات عدم التعيين: $\\dfrac{0}{0}$ ، $\\dfrac{\\infty}{\\infty}$ ، $\\infty - \\infty$ ، $0 \\times \\infty$"));
    // Picking out the heading lines checks the order of the blocks without fixing every step
    // inside them.
    QStringList heads;
    for (const QString& line : got)
        if (line.startsWith(u("• عند"))) heads << line;
    EXPECT_EQ(heads, (QStringList{u("• عند $x \\to -\\infty$ :"), u("• عند $x \\to +\\infty$ :"), u("• عند $x \\to 1^{-}$ :"),
                                  u("• عند $x \\to 1^{+}$ :")}));
    EXPECT_TRUE(got.contains(u("$\\lim_{x \\to 1^{+}} g(x) = +\\infty$")));
    // The study's interval does not change the section.
    const QStringList first = got;
    // The box is not cleared before this second call, so equal lists also show that the section
    // replaces its earlier lines instead of adding to them.
    calc->_fill_limits_full(box, parsed("1/(x-1)"), 0, 2, {1.0}, true, true);
    EXPECT_EQ(sources(), first);
    expect_known_commands();
}

TEST_F(LimitWritersTest, LinesKeepTheirSizesAndReadableInks) {
    calc->_limit_steps_inf(box, parsed("x^2-4"), 1, QStringLiteral("f"));
    const std::vector<MathTeXLabel*> got = lines();
    ASSERT_EQ(got.size(), 5u);
    // One entry per line of the x^2-4 block: heading, step text, equation, step text, result. The
    // inks below follow the same order.
    const int sizes[] = {19, 18, 20, 18, 22};
    const QColor inks[] = {Calc::C_HEAD, Calc::C_MUTE, Calc::C_EQ, Calc::C_MUTE, Calc::C_POS};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->font_size, sizes[i]) << i;
        // The expected ink goes through the same mapping as the written one, so the comparison
        // does not depend on the colours of the current mode.
        EXPECT_EQ(got[i]->color(), calc->_readable_math_color(inks[i])) << i;
    }
}

TEST_F(LimitWritersTest, AsymptotesSectionListsOnlyTrueAsymptotes) {
    // The note follows the vertical lines. The explanation of m and p comes once, after the first
    // oblique line. The closing prompt ends every list that has an asymptote, and the "none" text
    // stands alone.
    const QString note = u("هندسياً: يقترب المنحنى من المستقيم العمودي دون أن يلمسه ($f \\to \\pm\\infty$).");
    const QString press = u("اضغط الزرّ أدناه لرسمها بالأحمر على المنحنى ورؤيتها هندسياً.");
    const QString none = u("لا توجد مستقيمات مقاربة ظاهرة على هذا المجال.");
    const QString why = u("حيث $m = \\lim \\dfrac{f(x)}{x}$ و $p = \\lim (f(x) - m x)$.");
    // A horizontal line shared by both ends is written once, at plus infinity, while atan(x) has
    // two different ones and gets both. An oblique line is written for each end even when the two
    // are equal. A straight line such as 0.05x counts as its own oblique asymptote. The poles are
    // candidates only: sin(x)/x is handed 0, but its limit there is 1, so no vertical line
    // appears.
    struct Case {
        const char* f;
        std::vector<double> poles;
        QStringList expected;
    } cases[] = {
        {"1/(x-1)", {1}, {u("• مقارب عمودي: $x = 1$"), note, u("• مقارب أفقي عند $+\\infty$: $y = 0$"), press}},
        {"x^2", {}, {none}},
        {"2x+1+1/x", {0},
         {u("• مقارب عمودي: $x = 0$"), note, u("• مقارب مائل عند $+\\infty$: $y = 2x + 1$"), why,
          u("• مقارب مائل عند $-\\infty$: $y = 2x + 1$"), press}},
        {"(x^2+1)/x", {0},
         {u("• مقارب عمودي: $x = 0$"), note, u("• مقارب مائل عند $+\\infty$: $y = 1x$"), why, u("• مقارب مائل عند $-\\infty$: $y = 1x$"),
          press}},
        // removable points are no asymptote
        {"sin(x)/x", {0}, {u("• مقارب أفقي عند $+\\infty$: $y = 0$"), press}},
        {"(x^2-1)/(x-1)", {1}, {u("• مقارب مائل عند $+\\infty$: $y = 1x + 1$"), why, u("• مقارب مائل عند $-\\infty$: $y = 1x + 1$"), press}},
        {"x*ln(abs(x))", {0}, {none}},
        {"1/(x-2)^2", {2}, {u("• مقارب عمودي: $x = 2$"), note, u("• مقارب أفقي عند $+\\infty$: $y = 0$"), press}},
        {"ln(x^2)", {0}, {u("• مقارب عمودي: $x = 0$"), note, press}},
        // no line where two samples drew one
        {"sin(x)", {}, {none}},
        {"cos(x)", {}, {none}},
        {"ln(x)", {}, {none}},
        {"sqrt(x)", {}, {none}},
        {"1/ln(x)", {1}, {u("• مقارب عمودي: $x = 1$"), note, u("• مقارب أفقي عند $+\\infty$: $y = 0$"), press}},
        {"exp(x)", {}, {u("• مقارب أفقي عند $-\\infty$: $y = 0$"), press}},
        {"atan(x)", {}, {u("• مقارب أفقي عند $+\\infty$: $y = 1{,}57$"), u("• مقارب أفقي عند $-\\infty$: $y = -1{,}57$"), press}},
        {"0.05x", {}, {u("• مقارب مائل عند $+\\infty$: $y = 0{,}05x$"), why, u("• مقارب مائل عند $-\\infty$: $y = 0{,}05x$"), press}},
    };
    for (const Case& c : cases) {
        // The section is rewritten for each case without clearing the box, so a line left by the
        // previous case would show up here.
        calc->_fill_asymptotes_full(box, parsed(c.f), c.poles, false, false);
        EXPECT_EQ(sources(), c.expected) << c.f;
        expect_known_commands();
    }
}

TEST_F(LimitWritersTest, ContinuityListsExcludedPointsAndJumps) {
    const QString note = u("(عند هذه النقاط الدالة غير معرّفة ويحدث انقطاع.)");
    const QString warn = u("⚠ الدالة مستمرّة على المجال ما عدا نقاط الانقطاع:");
    // Jumps are found from the tree and joined in order with the excluded points: ceil(x)+1/x
    // lists -1, 0 and 1. The note that f is undefined appears when the points are all excluded
    // ones, so this mixed case goes without it. floor(x) on [-3, 3] lists -2 to 2 and not the
    // bounds. atan(1000x) is steep at 0 but continuous, and must not be taken for a jump.
    struct Case {
        double a, b;
        std::vector<double> poles;
        // An open side prints infinity in place of its number, and two open sides print the whole
        // real line.
        bool neg_inf, pos_inf;
        const char* f;  // null: the call without a tree
        QStringList expected;
    } cases[] = {
        {-10, 10, {}, false, false, nullptr, {u("✔ الدالة مستمرّة على كامل المجال $[-10 \\;;\\; 10]$")}},
        {-20, 20, {}, true, true, nullptr, {u("✔ الدالة مستمرّة على كامل المجال $ℝ = ]-\\infty \\;;\\; +\\infty[$")}},
        {-20, 3.5, {}, true, false, "x^2", {u("✔ الدالة مستمرّة على كامل المجال $]-\\infty \\;;\\; 3{,}50]$")}},
        {-10, 10, {-1, 1}, false, false, "1/(x^2-1)", {warn, u("$x = -1$    $x = 1$    "), note}},
        {-3, 3, {}, false, false, "floor(x)", {warn, u("$x = -2$    $x = -1$    $x = 0$    $x = 1$    $x = 2$    ")}},
        {-1, 1, {}, false, false, "sign(x)", {warn, u("$x = 0$    ")}},
        {-2, 2, {0}, false, false, "ceil(x)+1/x", {warn, u("$x = -1$    $x = 0$    $x = 1$    ")}},
        {-10, 10, {}, false, false, "atan(1000x)", {u("✔ الدالة مستمرّة على كامل المجال $[-10 \\;;\\; 10]$")}},
        {-5, 5, {-M_PI / 2, M_PI / 2}, false, false, "tan(x)", {warn, u("$x = -1{,}57$    $x = 1{,}57$    "), note}},
    };
    for (const Case& c : cases) {
        // Without a tree no jumps can be looked for, so the answer rests on the excluded points
        // alone.
        calc->_fill_continuity(box, c.a, c.b, c.poles, c.neg_inf, c.pos_inf, c.f ? parsed(c.f) : Expr{});
        EXPECT_EQ(sources(), c.expected) << (c.f ? c.f : "no tree");
        expect_known_commands();
    }
}

TEST_F(LimitWritersTest, TangentOnlyWhereFIsDifferentiable) {
    // For x^2 at 1 the slope is 2 and the value 1, so y = 2(x - 1) + 1 = 2x - 1. The refusals
    // cover an infinite slope, a corner, a jump, a point outside the domain and a pole.
    struct Case {
        const char* f;
        double x0;
        QStringList expected;
    } cases[] = {
        {"x^2", 1,
         {u("العبارة المشتقّة: $f^{\\prime}(x) = 2x$"), u("نعوّض $x = 1$ في العبارة:"), u("$f^{\\prime}(1) = 2$   (ميل المماس)"),
          u("معادلة المماس: $y = 2x - 1$")}},
        {"x^2", 0,
         {u("العبارة المشتقّة: $f^{\\prime}(x) = 2x$"), u("نعوّض $x = 0$ في العبارة:"), u("$f^{\\prime}(0) = 0$   (ميل المماس)"),
          u("معادلة المماس: $y = 0$")}},
        {"x", 3, {u("العبارة المشتقّة: $f^{\\prime}(x) = 1$"), u("نعوّض $x = 3$ في العبارة:"), u("$f^{\\prime}(3) = 1$   (ميل المماس)"), u("معادلة المماس: $y = x$")}},
        {"sqrt(x)", 0, {u("$f^{\\prime}$ غير معرّفة عند $x = 0$")}},
        {"abs(x)", 0, {u("$f^{\\prime}$ غير معرّفة عند $x = 0$")}},
        {"floor(x)", 1, {u("$f^{\\prime}$ غير معرّفة عند $x = 1$")}},
        {"ln(x)", -1, {u("$f^{\\prime}$ غير معرّفة عند $x = -1$")}},
        {"1/x", 0, {u("$f^{\\prime}$ غير معرّفة عند $x = 0$")}},
    };
    for (const Case& c : cases) {
        const Expr f = parsed(c.f);
        // f is passed along with its derivative because the formula of f′ can have a value where f
        // has none: for ln(x) at -1, 1/x gives -1, and still no tangent may be written.
        calc->_fill_tangent(box, QStringLiteral("f"), ExprParser::simplify(ExprParser::differentiate(f)), f, c.x0);
        EXPECT_EQ(sources(), c.expected) << c.f << " at " << c.x0;
        expect_known_commands();
    }
    // |x| at 1 is differentiable: y = x, whatever f′ prints as.
    const Expr abs_x = parsed("abs(x)");
    calc->_fill_tangent(box, QStringLiteral("f"), ExprParser::simplify(ExprParser::differentiate(abs_x)), abs_x, 1);
    ASSERT_FALSE(sources().isEmpty());
    EXPECT_EQ(sources().back(), u("معادلة المماس: $y = x$"));
    const std::vector<MathTeXLabel*> got = lines();
    // Index 2 is the slope line, which has a size and an ink of its own.
    EXPECT_EQ(got[2]->font_size, 21);
    EXPECT_EQ(got[2]->color(), calc->_readable_math_color(QColor(0xC8, 0x86, 0x2A)));
    // With no derivative the section writes nothing, and it also removes the lines of the call
    // before.
    calc->_fill_tangent(box, QStringLiteral("f"), nullptr, abs_x, 1);
    EXPECT_TRUE(sources().isEmpty());
}

// These helpers are called on the class itself, so no screen or fixture is needed.
TEST(LimitWriterTexts, RightHandSidesAndPolynomials) {
    // _tangent_latex takes the slope, the value and the point: (2, 1, 1) has the intercept 1 - 2 *
    // 1 = -1 and reads 2x - 1. It drops a coefficient of 1, whereas _obl_latex keeps it as 1x.
    // Whole numbers print without decimals and others with two. Polynomials map degree to
    // coefficient and are written from the highest degree down; a coefficient as small as 1e-12 is
    // left out, and an empty map reads 0.
    struct Case {
        QString got;
        const char* expected;
    } cases[] = {
        {Calc::_obl_latex(1, 0), "1x"},
        {Calc::_obl_latex(2, -1.5), "2x - 1{,}50"},
        {Calc::_obl_latex(-0.5, 3), "-0{,}50x + 3"},
        {Calc::_tangent_latex(2, 1, 1), "2x - 1"},
        {Calc::_tangent_latex(0, 4, 2), "4"},
        {Calc::_tangent_latex(-1, 2, 0), "-x + 2"},
        {Calc::_tangent_latex(1.000001, 1.000001, 1), "x"},
        {Calc::_limit_coeffs_latex({{0, 1}, {1, 1}}), "x + 1"},
        {Calc::_limit_coeffs_latex({{0, -3}, {2, -2}, {3, 1}}), "x^{3} - 2 x^{2} - 3"},
        {Calc::_limit_coeffs_latex({{0, 1e-12}}), "0"},
        {Calc::_limit_coeffs_latex({}), "0"},
        {Calc::_limit_lead_latex(-1, 2), "-x^{2}"},
        {Calc::_limit_lead_latex(3.5, 1), "3{,}50 x"},
        {Calc::_limit_lead_latex(-4, 0), "-4"},
        {Calc::_lim_src(QStringLiteral("L"), u("غير معرّفة")), "$L$  (غير معرّفة)"},
        {Calc::_lim_src(QStringLiteral("L"), u("−∞")), "$L = -\\infty$"},
        {Calc::_lim_src(QStringLiteral("L"), u("+∞")), "$L = +\\infty$"},
        {Calc::_lim_src(QStringLiteral("L"), QStringLiteral("-2.50")), "$L = -2{,}50$"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, u(c.expected));
    EXPECT_TRUE(Calc::_limit_is_quotient(parsed("sin(x)/x")));
    EXPECT_FALSE(Calc::_limit_is_quotient(parsed("x*2")));
    // The call sits under a minus, a sum, a product and another call, so the search has to go
    // through the whole tree.
    EXPECT_TRUE(Calc::_limit_tree_has_call(parsed("-(2+x*sqrt(exp(x)))"), QStringLiteral("exp")));
    EXPECT_FALSE(Calc::_limit_tree_has_call(parsed("x^2+1"), QStringLiteral("exp")));
    // Division by (x - 1) yields a result only when the remainder is 0. For x^2+1 the remainder is
    // 2, so there is none. For x^2-1 the coefficients 1, 0, -1 give 1, 1 and remainder 0, which is
    // x + 1.
    EXPECT_FALSE(Calc::_limit_synthetic_div({{0, 1}, {2, 1}}, 1));
    EXPECT_EQ(*Calc::_limit_synthetic_div({{0, -1}, {2, 1}}, 1), (Calc::Coeffs{{0, 1}, {1, 1}}));
}

TEST_F(LimitWritersTest, AsymptoteListsFollowTheLimitsAndReachEveryPlot) {
    // v holds the excluded points where f grows without bound, h the limits at infinity and o
    // pairs of slope and intercept. A line shared by both ends is listed once. sqrt(x^2+1)-x has
    // one of each kind: it tends to 0 on the right and behaves like -x - x = -2x on the left. For
    // 0.01x^2/(x+1), division gives 0.01x - 0.01 plus a vanishing rest.
    struct Case {
        const char* f;
        std::vector<double> excluded;
        std::vector<double> v, h;
        std::vector<std::vector<double>> o;
    } cases[] = {
        {"1/x", {0}, {0}, {0}, {}},
        {"(x^2+1)/x", {0}, {0}, {}, {{1, 0}}},
        {"2x+1+1/x", {0}, {0}, {}, {{2, 1}}},
        {"x^2", {}, {}, {}, {}},
        {"sqrt(x)", {}, {}, {}, {}},
        {"exp(x)", {}, {}, {0}, {}},
        {"atan(x)", {}, {}, {M_PI / 2, -M_PI / 2}, {}},
        {"3", {}, {}, {3}, {}},
        {"sin(x)/x", {0}, {}, {0}, {}},
        {"sin(x)", {}, {}, {}, {}},
        {"1/ln(x)", {1}, {1}, {0}, {}},
        {"0.01x^2/(x+1)", {-1}, {-1}, {}, {{0.01, -0.01}}},
        {"(1+1/x)^x", {}, {}, {M_E}, {}},
        {"sqrt(x^2+1)-x", {}, {}, {0}, {{-2, 0}}},
        {"x*exp(x)", {}, {}, {0}, {}},
        {"cos(x)", {}, {}, {}, {}},
        {"ln(x)", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        calc->_recompute_asym_geometry(parsed(c.f), c.excluded);
        const GraphCanvas::Overlays& ov = calc->canvas()->overlays();
        // Limits are found numerically, so values are compared within 1e-4, after the sizes, which
        // keeps the indexing in range.
        auto near_all = [](const std::vector<double>& got, const std::vector<double>& want) {
            if (got.size() != want.size()) return false;
            for (size_t i = 0; i < got.size(); ++i)
                if (std::fabs(got[i] - want[i]) > 1e-4) return false;
            return true;
        };
        EXPECT_TRUE(near_all(ov._asym_v, c.v)) << c.f;
        EXPECT_TRUE(near_all(ov._asym_h, c.h)) << c.f;
        ASSERT_EQ(ov._asym_o.size(), c.o.size()) << c.f;
        for (size_t i = 0; i < c.o.size(); ++i) EXPECT_TRUE(near_all(ov._asym_o[i], c.o[i])) << c.f;
        // The plot must hold the very numbers of the cache, so no tolerance is used here.
        EXPECT_EQ(ov._asym_v, calc->_asym_v_cache);
    }
}

TEST_F(LimitWritersTest, HidingThenRefreshingShowsTheLinesAgain) {
    // The full-screen plot is opened first so that there are three plots to keep in step: the main
    // one, this one and the study's.
    calc->_open_graph_fullscreen();
    frames(1);
    // A local canvas plays the study's plot. calc holds just a pointer to it, so the pointer must
    // be set back to null before this variable goes out of scope.
    GraphCanvas study;
    calc->_st_canvas = &study;
    // A refresh that finds asymptotes switches them on by itself and reports it with a different
    // message from the one the button gives.
    calc->_recompute_asym_geometry(parsed("1/(x-1)"), {1});
    EXPECT_TRUE(calc->_asym_visible);
    EXPECT_EQ(calc->status()->text(), u("✓ رُسمت المستقيمات المقاربة تلقائياً بألوان مختلفة: العمودي وردي، الأفقي سماوي، المائل ذهبي."));
    for (GraphCanvas* plot : {calc->canvas(), calc->fullscreen_canvas(), &study}) {
        ASSERT_NE(plot, nullptr);
        EXPECT_TRUE(plot->overlays()._asym_on);
        EXPECT_EQ(plot->overlays()._asym_v, std::vector<double>{1});
    }
    // Emptied so that a sound found in the log afterwards can only come from the toggle.
    audio.log.clear();
    calc->_toggle_asymptotes();
    EXPECT_FALSE(calc->_asym_visible);
    EXPECT_EQ(calc->status()->text(), u("✓ تم إخفاء المقاربات."));
    EXPECT_FALSE(audio.log.isEmpty());
    for (GraphCanvas* plot : {calc->canvas(), calc->fullscreen_canvas(), &study}) EXPECT_FALSE(plot->overlays()._asym_on);
    calc->_toggle_asymptotes();
    EXPECT_EQ(calc->status()->text(), u("✓ تم رسم المستقيمات المقاربة بألوان مختلفة (عمودي وردي، أفقي سماوي، مائل ذهبي). أغلِق النافذة لرؤيتها."));
    // Hides the lines again, so that the refreshes below start from a hidden state.
    calc->_toggle_asymptotes();
    // A refresh with asymptotes shows them again; one without any keeps the pupil's choice.
    calc->_recompute_asym_geometry(parsed("x^2"), {});
    EXPECT_FALSE(calc->_asym_visible);
    calc->_recompute_asym_geometry(parsed("exp(x)"), {});
    EXPECT_TRUE(calc->_asym_visible);
    EXPECT_TRUE(calc->canvas()->overlays()._asym_on);
    // The study closed: its plot is gone, the main plot still gets the lines.
    calc->_st_canvas = nullptr;
    calc->_recompute_asym_geometry(parsed("1/x"), {0});
    EXPECT_EQ(calc->canvas()->overlays()._asym_v, std::vector<double>{0});
    // The line y = 0 on the detached plot is the one the exp(x) refresh gave it.
    EXPECT_EQ(study.overlays()._asym_h, std::vector<double>{0});
}

TEST(AsymptoteProbes, ObliqueAndEqualLines) {
    // The second argument is the side: -1 looks towards minus infinity, 1 towards plus infinity.
    const auto o = Calc::_oblique(parsed("2x+1+1/x"), -1);
    ASSERT_TRUE(o.ok);
    EXPECT_NEAR(o.m, 2, 1e-6);
    EXPECT_NEAR(o.p, 1, 1e-4);
    // Expected lines come from expansion by hand. (x^2+x+1)/(x-1) is x + 2 + 3/(x - 1). For
    // x*atan(x) on the right, atan(x) is close to pi/2 - 1/x, so the product approaches (pi/2)x -
    // 1; on the left only the slope changes sign.
    struct Line {
        const char* f;
        int s;
        double m, p;
    } lines[] = {
        {"(x^3+1)/x^2", 1, 1, 0}, {"(x^2+x+1)/(x-1)", -1, 1, 2}, {"x+exp(-x)", 1, 1, 0},
        {"x*atan(x)", 1, M_PI / 2, -1}, {"x*atan(x)", -1, -M_PI / 2, -1}, {"0.01x^2/(x+1)", 1, 0.01, -0.01},
    };
    for (const Line& l : lines) {
        const auto got = Calc::_oblique(parsed(l.f), l.s);
        ASSERT_TRUE(got.ok) << l.f;
        EXPECT_NEAR(got.m, l.m, 1e-4) << l.f;
        EXPECT_NEAR(got.p, l.p, 1e-3) << l.f;
    }
    // The line y = x holds on the right alone; on the left exp(-x) outgrows any line.
    EXPECT_FALSE(Calc::_oblique(parsed("x+exp(-x)"), -1).ok);
    // A slope that settles is not enough. x+ln(x) and x+sin(x) both have slope 1, but what remains
    // after taking x away grows without bound in one and keeps oscillating in the other. 1/x and 3
    // have slope 0 and belong to the horizontal lines.
    for (const char* f : {"x^2", "sqrt(x)", "ln(x)", "x+ln(x)", "x+sqrt(x)", "x*sin(x)", "x+sin(x)", "exp(x)", "1/x", "3"})
        EXPECT_FALSE(Calc::_oblique(parsed(f), 1).ok) << f;
    // Slope and intercept are each compared with a tolerance: a difference of 0.0005 still counts
    // as the same line, 0.002 does not.
    EXPECT_TRUE(Calc::_obl_eq({1, 0}, {1.0005, -0.0005}));
    EXPECT_FALSE(Calc::_obl_eq({1, 0}, {1.002, 0}));
    EXPECT_FALSE(Calc::_obl_eq({1, 0}, {1, 0.002}));
    // NaN stands for "no limit". A limit of 0 has to come back as 0 itself: a mere sample such as
    // 1/100000 = 0.00001 would fail the second check.
    EXPECT_TRUE(std::isnan(Calc::_inf_lim_value(parsed("sin(x)"), 1)));
    EXPECT_DOUBLE_EQ(Calc::_inf_lim_value(parsed("1/x"), 1), 0);
}

// Each section as the study shows it: in a modal frame, in both modes, on two phone sizes.
TEST_F(LimitWritersTest, SectionsLayOutRightToLeftWithoutFaults) {
    for (const bool light : {true, false}) {
        for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
            stage->resize(size);
            palette->set_light(light);
            frames(3);
            // The screen is looked up again after the resize and the mode change, so the sections
            // are written on the screen now shown and not through a pointer kept from before.
            calc = qobject_cast<Calc*>(stage->current_screen());
            ASSERT_NE(calc, nullptr);
            const Calc::Modal modal = calc->_make_modal(120);
            calc->_modal_header(modal.box, u("دراسة تغيّرات f(x)"), {});
            QWidget* limits = calc->_make_math_box(modal.box);
            QWidget* asymptotes = calc->_make_math_box(modal.box);
            QWidget* continuity = calc->_make_math_box(modal.box);
            QWidget* tangent = calc->_make_math_box(modal.box);
            // This equals x + 1 + 1/x away from 1, so it has a removable point at 1, a pole at 0
            // and the oblique line y = x + 1. One formula thus brings factoring, a vertical line
            // and an oblique line into the layout.
            const Expr f = parsed("(x^2-1)/(x-1)+1/x");
            calc->_fill_limits_full(limits, f, -10, 10, {0, 1}, false, false);
            calc->_fill_asymptotes_full(asymptotes, f, {0, 1}, false, false);
            calc->_fill_continuity(continuity, -10, 10, {0, 1}, true, false, f);
            calc->_fill_tangent(tangent, QStringLiteral("f"), ExprParser::simplify(ExprParser::differentiate(f)), f, 2);
            // The layout must settle before geometry is measured.
            frames(6);
            SCOPED_TRACE(std::to_string(size.width()) + (light ? " light" : " dark"));
            // The three checks return lists of faults. Joined and compared with an empty list, a
            // failure prints every fault found.
            EXPECT_EQ(LayoutCheck::overlaps(modal.layer) + LayoutCheck::cut_off(modal.layer) + LayoutCheck::reading_faults(modal.layer),
                      QStringList());
            // The layer is hidden at once but deleted only when events are processed; the frame
            // that follows gives that a chance before the next size is set.
            modal.layer->hide();
            modal.layer->deleteLater();
            frames(1);
        }
    }
}

// No tree (a study opened on a formula that no longer parses) writes the Part's empty answers.
TEST_F(LimitWritersTest, NoTreeWritesNoValue) {
    // The headings and limit lines are still written, but each value reads as undefined.
    calc->_fill_limits_full(box, nullptr, -10, 10, {1}, false, false);
    EXPECT_TRUE(sources().contains(u("$\\lim_{x \\to +\\infty} f(x)$  (غير معرّفة)")));
    EXPECT_TRUE(sources().contains(u("$\\lim_{x \\to 1^{+}} f(x)$  (غير معرّفة)")));
    calc->_fill_asymptotes_full(box, nullptr, {1}, false, false);
    EXPECT_EQ(sources(), QStringList{u("لا توجد مستقيمات مقاربة ظاهرة على هذا المجال.")});
    // A derivative alone is not enough: without f there is no value at the point, so the tangent
    // is refused.
    calc->_fill_tangent(box, QStringLiteral("f"), parsed("2x"), nullptr, 1);
    EXPECT_EQ(sources(), QStringList{u("$f^{\\prime}$ غير معرّفة عند $x = 1$")});
    // The point 1 is only a candidate, and with no function to confirm it the three lists end up
    // empty.
    calc->_recompute_asym_geometry(nullptr, {1});
    EXPECT_TRUE(calc->_asym_v_cache.empty() && calc->_asym_h_cache.empty() && calc->_asym_o_cache.empty());
    calc->_fill_continuity(nullptr, -1, 1, {}, false, false, parsed("x"));  // no box: nothing to write
}

// Every line of the four sections, over the school's functions and their traps, is one the math
// label reads: no command it would show as a bare name.
TEST_F(LimitWritersTest, EverySectionLineUsesKnownCommands) {
    // The poles are passed to each section as candidates, whether or not f is unbounded there, so
    // the removable cases go through the same path as the true poles.
    struct Case {
        const char* f;
        std::vector<double> poles;
    } cases[] = {
        {"ln(x)", {}}, {"sqrt(x)", {}}, {"x^0.3", {}}, {"exp(x)", {}}, {"exp(x)/x", {0}}, {"cosh(x)", {}},
        {"0.05x", {}}, {"0.01x^2/(x+1)", {-1}}, {"sin(x)", {}}, {"cos(x)", {}}, {"1/ln(x)", {1}}, {"(1+1/x)^x", {0}},
        {"sqrt(x^2+1)-x", {}}, {"x*exp(x)", {}}, {"ln(x^2)", {0}}, {"1/sqrt(abs(x))", {0}}, {"exp(1/x)", {0}},
        {"sin(1/x)", {0}}, {"sin(x)/x", {0}}, {"(exp(x)-1)/x", {0}}, {"x*ln(abs(x))", {0}}, {"(x^2-1)/(x-1)", {1}},
        {"floor(x)", {}}, {"abs(x)", {}}, {"sign(x)", {}}, {"x/(x+sin(x))", {}}, {"(sqrt(x+1)-1)/x", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const Expr f = parsed(c.f);
        const Expr fp = ExprParser::simplify(ExprParser::differentiate(f));
        calc->_fill_limits_full(box, f, -10, 10, c.poles, false, false);
        expect_known_commands();
        calc->_fill_asymptotes_full(box, f, c.poles, false, false);
        expect_known_commands();
        calc->_fill_continuity(box, -10, 10, c.poles, true, false, f);
        expect_known_commands();
        // The three points bring out both outcomes: ln(x) is refused at 0 and at -2.5 but has the
        // tangent y = x - 1 at 1. The value -2.5 also puts a minus sign and a decimal comma into
        // the lines.
        for (const double x0 : {0.0, 1.0, -2.5}) {
            calc->_fill_tangent(box, QStringLiteral("f"), fp, f, x0);
            expect_known_commands();
        }
    }
}

}  // namespace
