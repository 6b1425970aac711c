/*
 * Checks the box (width, ascent, descent) that MathBoxes computes for a formula against the same
 * proportions written out by hand. A formula goes through MathParser first, so a parsing change
 * can fail these tests too. Expected values are built from the widths, ascents and descents that
 * the same boxes object reports for plain text, which keeps them valid whichever font is
 * installed. What is tested is therefore how parts are combined, not the font measurements
 * themselves.
 */
#include "TeXCases.h"

#include "math/TeXEngine.h"
#include "math/label/MathBoxes.h"
#include "math/label/MathParser.h"

#include <QApplication>
#include <functional>

namespace {

class MathBoxesTest : public TeXFixture {
protected:
    MathMetrics measure(const char16_t* tex, int fs) const {
        return boxes->_measure(*MathParser::_parse_string(QString::fromUtf16(tex)), fs);
    }
    double tw(const char16_t* s, int size) const { return boxes->text_width(QString::fromUtf16(s), size); }
    double A(int size) const { return boxes->ascent(size); }
    double D(int size) const { return boxes->descent(size); }
};

TEST_F(MathBoxesTest, ScriptSizes) {
    // 6 comes back as 10, larger than its base, and both 12 and 14 give 10: small sizes stop at
    // that floor.
    const std::pair<int, int> sizes[] = {{22, 16}, {16, 12}, {12, 10}, {14, 10}, {6, 10}, {30, 22}, {25, 18}};
    for (auto [fs, expected] : sizes) EXPECT_EQ(MathBoxes::_sub_fs(fs), expected) << fs;
}

// Each row: a formula and its box from the proportions, evaluated at two sizes.
TEST_F(MathBoxesTest, MetricsAtTwoSizes) {
    using Expect = std::function<MathMetrics(int fs, int s)>;
    struct Case {
        const char* name;
        const char16_t* tex;
        Expect box;
    };
    const Case cases[] = {
        {"text", u"x", [&](int fs, int) { return MathMetrics{tw(u"x", fs), A(fs), D(fs)}; }},
        {"empty_text_full_height", u"\\text{}", [&](int fs, int) { return MathMetrics{0, A(fs), D(fs)}; }},
        {"big_operator", u"\\sum", [&](int fs, int) {
             // The enlarged size is rounded to a whole font size: 22 gives 35.2, so 35, and 12
             // gives 19.2, so 19.
             const int f = int(std::lround(fs * 1.6));
             return MathMetrics{tw(u"∑", f), A(f), D(f)};
         }},
        {"row_sums", u"ab", [&](int fs, int) { return MathMetrics{tw(u"a", fs) + tw(u"b", fs), A(fs), D(fs)}; }},
        {"frac_script_size", u"\\frac{a}{bb}", [&](int fs, int s) {
             // The wider part, here the two letters below, sets the width. At 22 the parts use
             // size 16, with 7.92 added to the width, 10.12 to the ascent and 3.08 taken from the
             // descent, which may not go below zero.
             return MathMetrics{tw(u"b", s) * 2 + 0.36 * fs, 0.46 * fs + A(s) + D(s),
                                std::max(0.0, -0.14 * fs + A(s) + D(s))};
         }},
        {"dfrac_full_size", u"\\dfrac{a}{b}", [&](int fs, int) {
             return MathMetrics{std::max(tw(u"a", fs), tw(u"b", fs)) + 0.36 * fs, 0.46 * fs + A(fs) + D(fs),
                                std::max(0.0, -0.14 * fs + A(fs) + D(fs))};
         }},
        {"sqrt", u"\\sqrt{x}", [&](int fs, int) {
             // The 0.62 and 0.36 add up to the 0.98 of the next two rows. An empty radicand has no
             // height of its own, unlike an empty \text, so only the 0.22 remains there.
             return MathMetrics{0.62 * fs + tw(u"x", fs) + 0.36 * fs, A(fs) + 0.22 * fs, D(fs)};
         }},
        {"sqrt_empty_radicand", u"\\sqrt{}", [&](int fs, int) { return MathMetrics{0.98 * fs, 0.22 * fs, 0}; }},
        {"sqrt_index_double_script", u"\\sqrt[3]{x}", [&](int fs, int s) {
             // The index shrinks twice: from 22 to 16, then to 12.
             const int ss = MathBoxes::_sub_fs(s);
             return MathMetrics{tw(u"3", ss) + 0.98 * fs + tw(u"x", fs), A(fs) + 0.22 * fs, D(fs)};
         }},
        {"sup", u"x^2", [&](int fs, int s) {
             return MathMetrics{tw(u"x", fs) + 0.05 * fs + tw(u"2", s), std::max(A(fs), 0.6 * A(fs) + A(s) + D(s)), D(fs)};
         }},
        {"sub", u"x_n", [&](int fs, int s) {
             return MathMetrics{tw(u"x", fs) + 0.05 * fs + tw(u"n", s), A(fs), std::max(D(fs), 0.22 * fs + D(s))};
         }},
        {"script_on_empty_base", u"^2", [&](int fs, int s) {
             return MathMetrics{0.05 * fs + tw(u"2", s), std::max(A(fs), 0.6 * A(fs) + A(s) + D(s)), D(fs)};
         }},
        {"script_on_script", u"x^{y^2}", [&](int fs, int s) {
             const int ss = MathBoxes::_sub_fs(s);
             // The inner script's gap follows its own base size: 0.05 of 16 is 0.8, against 1.1
             // for the outer one at 22.
             const double inner = tw(u"y", s) + 0.05 * s + tw(u"2", ss);
             const double inner_asc = std::max(A(s), 0.6 * A(s) + A(ss) + D(ss));
             return MathMetrics{tw(u"x", fs) + 0.05 * fs + inner, std::max(A(fs), 0.6 * A(fs) + inner_asc + D(s)), D(fs)};
         }},
        {"accent_over", u"\\vec{v}", [&](int fs, int) { return MathMetrics{tw(u"v", fs), A(fs) + 0.2 * fs, D(fs)}; }},
        {"accent_under", u"\\underline{v}", [&](int fs, int) { return MathMetrics{tw(u"v", fs), A(fs), D(fs) + 0.2 * fs}; }},
        {"binom_script_size", u"\\binom{n}{k}", [&](int fs, int s) {
             return MathMetrics{std::max(tw(u"n", s), tw(u"k", s)) + 0.8 * fs, 0.46 * fs + A(s) + D(s),
                                std::max(0.0, -0.14 * fs + A(s) + D(s))};
         }},
        {"pmatrix", u"\\begin{pmatrix}a&bb\\\\c\\end{pmatrix}", [&](int fs, int) {
             // A row is at least 0.7 + 0.3 of the font size high, so 22 at size 22. Two such rows
             // and one gap of 11 give h = 55.
             const double ra = std::max(0.7 * fs, A(fs)), rd = std::max(0.3 * fs, D(fs));
             const double h = 2 * (ra + rd) + 0.5 * fs;
             const double inner = std::max(tw(u"a", fs), tw(u"c", fs)) + 2 * tw(u"b", fs) + 0.5 * fs;
             // The box is centred 0.28 of the font size above the baseline: with h = 55 at size
             // 22, the ascent is 27.5 + 6.16 = 33.66 and the descent 21.34.
             return MathMetrics{inner + fs, h / 2 + 0.28 * fs, std::max(0.0, h / 2 - 0.28 * fs)};
         }},
        {"matrix_no_pad", u"\\begin{matrix}a\\end{matrix}", [&](int fs, int) {
             const double h = std::max(0.7 * fs, A(fs)) + std::max(0.3 * fs, D(fs));
             return MathMetrics{tw(u"a", fs), h / 2 + 0.28 * fs, std::max(0.0, h / 2 - 0.28 * fs)};
         }},
        {"cases_one_row_no_gap", u"\\begin{cases}a\\end{cases}", [&](int fs, int) {
             // Rows here take the font's own line height, without the matrix minimum.
             const double total = A(fs) + D(fs);
             return MathMetrics{0.6 * fs + tw(u"a", fs), total / 2 + 0.28 * fs, std::max(0.0, total / 2 - 0.28 * fs)};
         }},
        {"cases_two_rows", u"\\begin{cases}a\\\\b\\end{cases}", [&](int fs, int) {
             const double total = 2 * (A(fs) + D(fs)) + 0.45 * fs;
             return MathMetrics{0.6 * fs + std::max(tw(u"a", fs), tw(u"b", fs)), total / 2 + 0.28 * fs,
                                std::max(0.0, total / 2 - 0.28 * fs)};
         }},
    };
    for (int fs : {22, 12}) {
        const int s = MathBoxes::_sub_fs(fs);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fs));
            const MathMetrics got = measure(c.tex, fs), want = c.box(fs, s);
            EXPECT_NEAR(got.w, want.w, 1e-6);
            EXPECT_NEAR(got.asc, want.asc, 1e-6);
            EXPECT_NEAR(got.desc, want.desc, 1e-6);
        }
    }
}

// Script sizes differ between the two font sizes only where they should.
TEST_F(MathBoxesTest, SmallFontsKeepScriptsReadable) {
    EXPECT_DOUBLE_EQ(measure(u"\\frac{a}{a}", 12).w, tw(u"a", 10) + 0.36 * 12);
    // The tiny allowance lets exact equality pass, so this asks for at least the width at size 16.
    EXPECT_GT(measure(u"\\frac{a}{a}", 22).w, tw(u"a", 16) + 0.36 * 22 - 1e-9);
    EXPECT_GT(measure(u"\\dfrac{a}{a}", 22).w, measure(u"\\frac{a}{a}", 22).w);
}

}  // namespace
