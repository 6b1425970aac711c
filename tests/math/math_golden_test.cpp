/*
 * Draws a catalogue of formulas through MathTeXLabel and compares each result with a stored PNG.
 * An entry becomes one parameterised test: draw() renders it, differing() measures how far it is
 * from the kept picture, and a small share of changed pixels is tolerated. With the update
 * variable set, the run writes the pictures instead of judging them.
 */
#include "TeXCases.h"

#include "math/MathTeXLabel.h"
#include "support/MathLabelShot.h"

#include <QDir>
#include <QImage>

namespace {

// A named catalogue of mixed Arabic and maths, drawn and compared with the images kept in
// tests/fixtures/tex. QALAMIRO_UPDATE_GOLDEN=1 writes the images anew after a deliberate change.
struct Golden {
    // Serves both as the test's name and as the PNG's file name, so it must be unique and limited
    // to letters, digits and underscores.
    const char* name;
    const char16_t* text;
    int width;
    bool clear_radical = false;
    bool compact_accent_bars = false;
};

const Golden CATALOGUE[] = {
    {"fraction_in_prose", u"احسب $\\dfrac{x^2+1}{x-1}$ ثم بسط $\\frac{a}{b}$", 360},
    {"radical_with_index", u"الجذر $\\sqrt[3]{x+1}$ و $\\sqrt{2}$", 300},
    {"scripts_and_limit", u"النهاية $\\lim_{x \\to +\\infty} e^{-x} = 0$ و $u_{n+1}$", 360},
    {"accents", u"الشعاع $\\vec{AB}$ و $\\overline{z}$ و $\\hat{u}$ و $\\tilde{x}$ و $\\dot{y}$", 400},
    {"matrices", u"$\\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix} \\begin{bmatrix} a \\\\ b \\end{bmatrix} \\begin{vmatrix} x & y \\end{vmatrix}$", 360},
    {"cases_and_sets", u"الدالة $f(x) = \\begin{cases} x^2 & x \\ge 0 \\\\ -x & x < 0 \\end{cases}$ على $\\mathbb{R}$", 380},
    {"binomial_wrapped", u"عدد الطرق هو $\\binom{n}{k}$ حيث $n$ عدد العناصر و $k$ عدد العناصر المختارة من بينها", 220},
    {"wide_formula_split", u"$a^2 + 2ab + b^2 = (a+b)^2 = a^2 + b^2 + 2ab$", 200},
    {"clear_radical", u"$\\sqrt{x} + \\sqrt[3]{8}$", 200, true},
    {"compact_bars", u"$\\bar{x} \\overline{z} \\overline{AB}$", 200, false, true},
    {"bracket_between_formulas", u"المعادلة $ax+b=0$ ($a\\ne 0$) حلها", 360},
    {"brackets_and_quotes", u"انظر ($x$) ثم [$y$] و «$z$».", 360},
    {"arabic_blank_in_formula", u"$\\text{ثم }x$ و $a سلام x$", 300},
};

QImage draw(const Golden& g) {
    return math_label_image(QString::fromUtf16(g.text), g.width, [&g](MathTeXLabel& label) {
        label.clear_radical = g.clear_radical;
        label.compact_accent_bars = g.compact_accent_bars;
    });
}

// Share of pixels that differ clearly; antialiasing may move a few by a shade.
double differing(const QImage& a, const QImage& b) {
    int bad = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Reads both images at the same place, so the caller must have checked that the sizes
            // match.
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A shift of 30 in all three channels sums to 90 and passes; 40 sums to 120 and
            // counts.
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 96) ++bad;
        }
    return double(bad) / double(a.width() * a.height());
}

class MathGolden : public TeXFixture, public ::testing::WithParamInterface<Golden> {};

TEST_P(MathGolden, DrawsAsKept) {
    const Golden& g = GetParam();
    const QImage got = draw(g);
    ASSERT_FALSE(got.isNull());
    const QString path = source_path(QStringLiteral("tests/fixtures/tex/%1.png").arg(g.name));
    // Only the presence of the variable counts, so a value of 0 also overwrites the pictures.
    if (qEnvironmentVariableIsSet("QALAMIRO_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(got.save(path));
        return;
    }
    // An unreadable file stays null through the conversion and is caught below.
    const QImage want = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(want.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(got.size(), want.size());
    // In a 360 x 100 picture this allows fewer than 72 differing pixels.
    EXPECT_LT(differing(got, want), 0.002);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, MathGolden, ::testing::ValuesIn(CATALOGUE),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
