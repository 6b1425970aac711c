/*
 * Checks the text and numbers that UnitCircleModel derives from an angle: radians as fractions of
 * pi, cosine and sine as exact TeX or rounded decimals, and the lines built from them. Expected
 * strings are spelled out in tables, and two tests also turn the TeX back into numbers and compare
 * these with values computed from the angle. Those readers return not-a-number for a form they
 * don't know, which fails the comparison that follows.
 */
#include "explainers/UnitCircleModel.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// The angle is rounded and clamped first, then n/180 is reduced: 29.6 becomes 30, hence pi/6;
// 100/180 loses the common factor 20 and gives 5/9. 400 ends at 360, while -5 and not-a-number end
// at 0.
TEST(UnitCircleModel, RadiansAsFractionsOfPi) {
    const struct {
        double degrees;
        const char* expected;
    } cases[] = {
        {30, "\\frac{\\pi}{6}"},  {135, "\\frac{3\\pi}{4}"}, {100, "\\frac{5\\pi}{9}"}, {1, "\\frac{\\pi}{180}"},
        {180, "\\pi"},            {360, "2\\pi"},            {0, "0"},                  {29.6, "\\frac{\\pi}{6}"},
        {400, "2\\pi"},           {-5, "0"},                 {std::nan(""), "0"},       {270, "\\frac{3\\pi}{2}"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnitCircleModel::radians_source(c.degrees), QString::fromLatin1(c.expected)) << c.degrees;
}

// Read back independently: "0", "\pi", "k\pi", "\frac{\pi}{d}" or "\frac{k\pi}{d}" is k/d of pi.
double read_radians(const QString& source) {
    if (source == QLatin1String("0")) return 0;
    // Groups 1 and 2 hold the numerator and denominator of a fraction, group 3 the factor of a
    // plain multiple. The anchors refuse trailing text.
    static const QRegularExpression form(QStringLiteral(R"(^(?:\\frac\{(\d*)\\pi\}\{(\d+)\}|(\d*)\\pi)$)"));
    const QRegularExpressionMatch m = form.match(source);
    if (!m.hasMatch()) return std::nan("");
    // A filled group 2 marks the fraction form. An empty factor means 1, so "\frac{\pi}{6}" reads
    // as 1/6 of pi, "\frac{5\pi}{9}" as 5/9 and "2\pi" as 2/1.
    const QString k = m.captured(1).isEmpty() && m.captured(2).isEmpty() ? m.captured(3) : m.captured(1);
    const double numerator = k.isEmpty() ? 1 : k.toDouble();
    const double denominator = m.captured(2).isEmpty() ? 1 : m.captured(2).toDouble();
    return numerator / denominator * std::numbers::pi;
}

TEST(UnitCircleModel, EveryWholeDegreeReadsBackAsItsRadians) {
    // Both ends are included, so the plain "0" and "2\pi" are read back as well as the fractions.
    for (int n = 0; n <= 360; ++n)
        EXPECT_NEAR(read_radians(UnitCircleModel::radians_source(n)), n * std::numbers::pi / 180, 1e-12) << n;
}

// The exact table against the values it stands for, each checked against cos and sin.
TEST(UnitCircleModel, ExactTableIsTheTeXOfTheTrueValues) {
    const double r3 = std::sqrt(3.0) / 2, r2 = std::sqrt(2.0) / 2;
    const struct {
        const char* tex;
        double value;
    } forms[] = {
        {"0", 0},          {"1", 1},           {"-1", -1}, {"\\frac12", 0.5},           {"-\\frac12", -0.5},
        {"\\frac{\\sqrt3}{2}", r3}, {"-\\frac{\\sqrt3}{2}", -r3}, {"\\frac{\\sqrt2}{2}", r2}, {"-\\frac{\\sqrt2}{2}", -r2},
    };
    // Compares the text and not the pointers, since equal literals may live at different
    // addresses.
    const auto value_of = [&forms](const char* tex) {
        for (const auto& f : forms)
            if (QString::fromLatin1(f.tex) == QString::fromLatin1(tex)) return f.value;
        return std::nan("");
    };
    // Has to stop the test on a mismatch, because the loop uses one index for both arrays.
    ASSERT_EQ(UnitCircleModel::PRESETS.size(), UnitCircleModel::EXACT.size());
    for (size_t i = 0; i < UnitCircleModel::EXACT.size(); ++i) {
        const auto& e = UnitCircleModel::EXACT[i];
        SCOPED_TRACE(e.degrees);
        EXPECT_EQ(e.degrees, UnitCircleModel::PRESETS[i]);
        const double theta = e.degrees * std::numbers::pi / 180;
        // The tolerance is needed because cos() of 90 degrees in radians is about 6e-17 and not
        // the table's exact 0.
        EXPECT_NEAR(value_of(e.cosine), std::cos(theta), 1e-12);
        EXPECT_NEAR(value_of(e.sine), std::sin(theta), 1e-12);
        const auto [c, s] = UnitCircleModel::value_sources(e.degrees);
        EXPECT_EQ(c, QString::fromLatin1(e.cosine));
        EXPECT_EQ(s, QString::fromLatin1(e.sine));
        // Exact values are joined with "=", rounded ones with "\approx", so finding "\theta="
        // proves that the exact branch was taken.
        EXPECT_TRUE(UnitCircleModel::coordinate_source(e.degrees, 0).contains(QLatin1String("\\theta=")));
    }
    // These angles have simple exact values too, but the table leaves them out, so they are
    // written as decimals; 210 and 315 show this in the next test.
    for (const int missing : {210, 240, 300, 315, 330})
        EXPECT_EQ(std::count(UnitCircleModel::PRESETS.begin(), UnitCircleModel::PRESETS.end(), missing), 0) << missing;
}

TEST(UnitCircleModel, RoundedValuesOffTheTable) {
    const struct {
        double degrees;
        const char *cosine, *sine;
    } cases[] = {
        {100, "-0.174", "0.985"}, {1, "1.0", "0.017"}, {210, "-0.866", "-0.5"}, {100.4, "-0.174", "0.985"},
        {315, "0.707", "-0.707"}, {359, "1.0", "-0.017"},
    };
    for (const auto& c : cases) {
        const auto [cosine, sine] = UnitCircleModel::value_sources(c.degrees);
        EXPECT_EQ(cosine, QString::fromLatin1(c.cosine)) << c.degrees;
        EXPECT_EQ(sine, QString::fromLatin1(c.sine)) << c.degrees;
    }
    // 400 is clamped to 360 and not wrapped to 40, whose cosine would be about 0.766. The sine
    // needs a tolerance because sin() of 2 pi isn't exactly 0.
    const auto [c, s] = UnitCircleModel::values(400);
    EXPECT_DOUBLE_EQ(c, 1);
    EXPECT_NEAR(s, 0, 1e-15);
    const auto [nc, ns] = UnitCircleModel::values(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nc, 1);
    EXPECT_EQ(ns, 0);
}

// The second argument picks the coordinate, 0 for the cosine and 1 for the sine. At 1 degree the
// cosine prints as 1.0 yet keeps "\approx", so the sign follows the table and not the look of the
// number.
TEST(UnitCircleModel, AngleAndCoordinateLines) {
    EXPECT_EQ(UnitCircleModel::angle_source(135), QStringLiteral("$\\theta=135^\\circ=\\frac{3\\pi}{4}$"));
    EXPECT_EQ(UnitCircleModel::angle_source(0), QStringLiteral("$\\theta=0^\\circ=0$"));
    EXPECT_EQ(UnitCircleModel::coordinate_source(100, 0), QStringLiteral("$\\cos\\theta\\approx-0.174$"));
    EXPECT_EQ(UnitCircleModel::coordinate_source(100, 1), QStringLiteral("$\\sin\\theta\\approx0.985$"));
    EXPECT_EQ(UnitCircleModel::coordinate_source(45, 0), QStringLiteral("$\\cos\\theta=\\frac{\\sqrt2}{2}$"));
    EXPECT_EQ(UnitCircleModel::coordinate_source(1, 0), QStringLiteral("$\\cos\\theta\\approx1.0$"));
    EXPECT_EQ(UnitCircleModel::coordinate_source(1, 1), QStringLiteral("$\\sin\\theta\\approx0.017$"));
}

TEST(UnitCircleModel, IdeaTextHasItsNineLines) {
    const QStringList lines = UnitCircleModel::detail_source(45).split(QLatin1Char('\n'));
    // Asserted before the lines are indexed, since a shorter text would put lines[8] out of range.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("النقطة على دائرة الوحدة هي $M(\\cos\\theta,\\sin\\theta)$."));
    EXPECT_EQ(lines[1], QStringLiteral("الأفقي الأزرق: جيب التمام. العمودي البنفسجي: الجيب."));
    EXPECT_EQ(lines[2], QStringLiteral("$\\theta=45^\\circ=\\frac{\\pi}{4}$"));
    EXPECT_EQ(lines[3], QStringLiteral("$\\cos\\theta=\\frac{\\sqrt2}{2}$"));
    EXPECT_EQ(lines[4], QStringLiteral("$\\sin\\theta=\\frac{\\sqrt2}{2}$"));
    EXPECT_EQ(lines[5], QStringLiteral("$\\cos^2\\theta+\\sin^2\\theta=1$."));
    EXPECT_EQ(lines[8], QStringLiteral("$\\tan\\theta=\\frac{\\sin\\theta}{\\cos\\theta}$ فقط عندما $\\cos\\theta\\ne0$."));
}

}  // namespace
