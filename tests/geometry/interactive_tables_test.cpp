/*
 * Checks the game's static tables and pure functions first, then drives a real canvas through the
 * challenge table. The first tests feed hand-written metrics, years and TeX to the static
 * functions and compare exact results. The last one sets a mode, moves points to a prepared
 * figure, reads the canvas's metrics and hands them to the same check the earlier tests pinned.
 * Mode number and row index tie the challenge and witness tables together, so their order has to
 * stay in step.
 */
#include "BoardFixture.h"

#include "geometry/InteractiveGeometryGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Game = InteractiveGeometryGame;
using Challenge = Game::Challenge;
using ordered_json = nlohmann::ordered_json;

QList<int> ids(std::initializer_list<int> v) { return QList<int>(v); }

TEST(GeometryModes, TabsFollowTheYear) {
    const QList<int> all = ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const struct {
        const char* year;
        QList<int> modes;
    } cases[] = {
        {"4AM", ids({0, 1, 2, 7, 8, 9})},  {"1AS", ids({2, 3, 5, 7})}, {"2AS", ids({2, 3, 4, 5, 6})},
        {"3AS", ids({2, 3, 4, 6, 10})},    {"1AM", all},               {"", all},
    };
    for (const auto& c : cases) EXPECT_EQ(Game::_compute_allowed(QString::fromLatin1(c.year)), c.modes) << c.year;

    // The size is asserted before the loop because a shorter table would be indexed past its end.
    // Ids must equal positions, since modes are looked up by index here and in the challenge
    // table.
    ASSERT_EQ(Game::MODES().size(), Game::MODE_COUNT);
    for (int id = 0; id < Game::MODE_COUNT; ++id) EXPECT_EQ(Game::MODES()[id].id, id);
    EXPECT_EQ(Game::MODES()[6].label, "جداء سلّمي");
    EXPECT_EQ(Game::MODES()[10].hint,
              "اسحب النقطة M. تُعرض لاحقتها z = a + bi والمرافق z̄ والمعيار |z| والعمدة arg(z) مباشرة.");
}

// Returns a copy of one challenge. The mode picks the list and the index the row within it, so
// inserting a row in the middle shifts the rows that the tests below name by number.
Challenge row(int mode, int index) { return Game::CHALLENGES()[size_t(mode)].at(index); }

TEST(GeometryChallenges, TheCheckAndItsFeedback) {
    const struct {
        const char* what;
        int mode, index;
        ordered_json metrics;
        bool met;
        const char* feedback;  // after a miss; null when met
    } cases[] = {
        {"thales inside", 0, 0, {{"t", 0.52}}, true, nullptr},
        {"thales outside", 0, 0, {{"t", 0.54}}, false, "القيمة الحالية: 0.54 (الهدف: 0.50)"},
        {"square window", 2, 1, {{"mid_x", 0.25}, {"mid_y", 0.25}}, true, nullptr},
        {"midpoint off", 2, 1, {{"mid_x", 0.5}, {"mid_y", 0.0}}, false, "المنتصف الحالي: (0.50؛0.00)"},
        {"midpoint missing", 2, 1, {{"dist", 1.0}}, false, "المنتصف الحالي: (99.00؛99.00)"},
        {"horizontal", 2, 2, {{"ay", 2.0}, {"by", 2.0}}, true, nullptr},
        {"not horizontal", 2, 2, {{"ay", 2.0}, {"by", 1.5}}, false, "القيمة الحالية: 0.50 (الهدف: 0.00)"},
        {"dy missing part", 2, 2, {{"ay", 0.1}}, true, nullptr},
        {"bound inclusive", 4, 0, {{"theta_deg", 34.0}}, true, nullptr},
        {"key missing", 4, 0, {{"cos", 1.0}}, false, "القيمة الحالية: 999.00 (الهدف: 30.00)"},
        {"right elsewhere", 9, 0, {{"right_vertex", "C"}}, false, "الزاوية القائمة الحالية: C"},
        {"no right angle", 9, 0, {{"right_vertex", ""}}, false, "الزاوية القائمة الحالية: لا توجد"},
        {"right missing", 9, 0, {{"is_right", false}}, false, "الزاوية القائمة الحالية: لا توجد"},
        {"right met", 9, 2, {{"right_vertex", "C"}}, true, nullptr},
        {"empty metrics", 2, 2, ordered_json::object(), false, "القيمة الحالية: 0.00 (الهدف: 0.00)"},
    };
    for (const auto& c : cases) {
        const Challenge ch = row(c.mode, c.index);
        EXPECT_EQ(Game::_evaluate(ch, c.metrics), c.met) << c.what;
        if (c.feedback) EXPECT_EQ(Game::_feedback(ch, c.metrics), QString::fromUtf8(c.feedback)) << c.what;
    }
    // A row without target or tolerance reads 0 and 0.1.
    Challenge bare;
    bare.key = QStringLiteral("x");
    // The value lies exactly on the default tolerance, |0.1 - 0| = 0.1, so the comparison has to
    // include the bound; 0.11 is just past it.
    EXPECT_TRUE(Game::_evaluate(bare, ordered_json{{"x", 0.1}}));
    EXPECT_FALSE(Game::_evaluate(bare, ordered_json{{"x", 0.11}}));
}

TEST(GeometryChallenges, TextsStateTheTargetAsChecked) {
    EXPECT_EQ(row(0, 0).text, "اسحب M على $[OA]$ حتى تصبح $\\dfrac{OM}{OA}\\approx 0.50$.");
    EXPECT_TRUE(row(0, 3).text.contains("\\approx 0.10$"));
    EXPECT_TRUE(row(1, 3).text.contains("AB = 5\\,(\\pm 0.3)"));
    EXPECT_TRUE(row(2, 4).text.contains("AB = 8\\,(\\pm 0.3)"));
    EXPECT_TRUE(row(1, 2).text.contains("$C$"));
    EXPECT_TRUE(row(2, 10).text.contains("I(-2\\,;\\,-2)"));
    int total = 0;
    for (const auto& list : Game::CHALLENGES()) {
        total += int(list.size());
        for (const Challenge& c : list) EXPECT_FALSE(c.text.isEmpty());
    }
    // The lists hold 10, 7, 11, 10, 12, 11, 11, 8, 8, 3 and 11 rows. Adding a challenge means
    // changing this total and adding a figure to the witnesses below.
    EXPECT_EQ(total, 102);
}

// Several cases depend on the order of replacement. Nested fractions must resolve from the inside,
// giving 1/2/x, and \neq must not be consumed as \ne, which would leave a stray q. Sums get
// brackets on both sides of the slash, as in (a+1)/(2), while simple parts get none.
TEST(GeometryMeasures, PlainText) {
    const struct {
        const char* tex;
        const char* plain;
    } cases[] = {
        {"\\dfrac{OM}{OA}=0.50", "OM/OA=0.50"},
        {"AB=\\sqrt{(x_B-x_A)^2+(y_B-y_A)^2}=7.62", "AB=√((x_B-x_A)²+(y_B-y_A)²)=7.62"},
        {"\\theta=40.00^{\\circ}", "θ=40.00°"},
        {"\\vec{AB}\\parallel\\vec{AC}", "AB∥AC"},
        {"\\frac{a+1}{2}", "(a+1)/(2)"},
        {"\\dfrac{\\dfrac{1}{2}}{x}", "1/2/x"},
        {"\\tfrac{{a}}{b}", "a/b"},
        {"\\dfrac{a}{b", "ab"},           // never closed: left as it is, then its braces dropped
        {"\\dfrac{a} x", "a x"},           // no second group
        {"\\sqrt{\\dfrac{1}{2}}", "√(1/2)"},
        {"\\sqrt{x", "\\sqrtx"},
        {"a\\neq b \\ne c", "a≠ b ≠ c"},
        {"\\left(x\\right)\\leq 2\\geq 1", "(x)≤ 2≥ 1"},
        {"AB=1\\quad BC=2", "AB=1  BC=2"},
        {"\\cos\\theta \\sin \\tan \\det \\arg", "cosθ sin tan det arg"},
        {"\\angle(\\vec{u})\\;\\vec{u}\\perp\\vec{v}", "∠(u) u⊥v"},
        {"\\bar{z}=2", "z\u0304=2"},
        {"  $x^3$  ", "x³"},
    };
    for (const auto& c : cases) EXPECT_EQ(Game::_plain_measure(QString::fromUtf8(c.tex)), QString::fromUtf8(c.plain)) << c.tex;
}

// --- every row against the real canvas -----------------------------------------------------------

struct Move {
    // Letter of the point to move; the coordinates that follow are in the figure's own units, not
    // pixels.
    char point;
    double x, y;
};
using Figure = std::vector<Move>;

double cosd(double deg) { return std::cos(deg * std::numbers::pi / 180); }
double sind(double deg) { return std::sin(deg * std::numbers::pi / 180); }
Figure on_circle(double deg) { return {{'P', 3 * cosd(deg), 3 * sind(deg)}}; }
// M at the fraction t of the segment from (0, 3.2) to (-3.4, -2.6), so that OM/OA equals t. For t
// = 0.5 this is (-1.7, 0.3).
Figure thales_at(double t) { return {{'M', -3.4 * t, 3.2 - 5.8 * t}}; }
// DOT: A at (-2, -2), then B at A + u and C at A + v.
Figure vectors(double ux, double uy, double vx, double vy) {
    // Taking offsets from A lets a row state its two vectors directly. For example vectors(4, 0,
    // 2, 2√3) gives two sides of length 4 at 60 degrees, with B at (2, -2).
    return {{'A', -2, -2}, {'B', -2 + ux, -2 + uy}, {'C', -2 + vx, -2 + vy}};
}
// COSINUS: A at (3, -2), then B on the grid.
Figure cosinus(double bx, double by) { return {{'A', 3, -2}, {'B', bx, by}}; }

// One figure per row, in the table's order, from the mode's reset figure.
const std::vector<std::vector<Figure>>& witnesses() {
    // Outer index is the mode, inner index the row. An empty figure means that the reset figure
    // already meets the challenge, as for the first row of mode 9. Moves within a figure are
    // applied in the order written.
    static const std::vector<std::vector<Figure>> all{
        {thales_at(0.5), thales_at(0.25), thales_at(0.75), thales_at(0.1), thales_at(0.2), thales_at(0.33),
         thales_at(0.4), thales_at(0.6), thales_at(0.67), thales_at(0.9)},
        {{{'B', 2.8, 2.8}}, {{'A', 3, 2.8}}, {}, {{'B', 2.8, 2.8}}, {}, {{'A', 3.8, -2.2}}, {{'B', -5.2, -2.2}}},
        {{{'B', 0, -2}}, {{'B', 3, -2}}, {{'B', 4, 2}}, {{'B', 1, 2}}, {{'B', 5, 2}}, {{'A', -3, 0}}, {{'B', 4, 0}},
         {{'A', 0, 2}}, {{'A', 0, 2}, {'B', 4, -2}}, {{'B', 3, 2}}, {{'A', -3, -2}, {'B', -1, -2}}},
        {{{'C', 1, -0.5}}, {{'C', -2, 0.5}}, {{'C', 0, -3.5}}, {{'C', -5, 3}}, {{'C', 0, 0.5}}, {{'C', 2, -1.5}},
         {{'C', 0, -1.5}}, {{'C', -2, -1.5}}, {{'C', 0, -0.5}}, {{'C', -1, 3}}},
        {on_circle(30), on_circle(90), on_circle(60), on_circle(45), on_circle(120), on_circle(135), on_circle(150),
         on_circle(180), on_circle(120), on_circle(30), on_circle(45), on_circle(270)},
        {{{'B', 2, 4}}, {{'B', 3, 1}}, {{'B', 2, -1}}, {{'A', 0, 2}, {'B', 1, 0}}, {{'C', -0.5, 0.5}}, {{'B', -1, 3}},
         {{'B', 1, 1}}, {{'B', -1, -3}}, {{'A', 0, 2}}, {{'A', 0, -2}}, {{'B', -2, 2}}},
        {vectors(3, 0, 0, 3), vectors(4, 0, 2, 2 * std::sqrt(3.0)), vectors(4, 0, -2, 2 * std::sqrt(3.0)),
         vectors(4, 0, 0, 3), vectors(3, 0, 0, 3), vectors(4, 0, 3, 3), vectors(4, 0, 2 * std::sqrt(3.0), 2),
         vectors(4, 0, 1, 2), vectors(4, 0, 1, 4), {{'A', -2, -2}, {'B', 1, 2}}, {{'A', -2, -2}, {'C', 2, 1}}},
        {cosinus(-4, 2), cosinus(-1, 2), cosinus(0, 2), cosinus(0.75, 2), cosinus(-2.25, 2), cosinus(-2.5, -0.5),
         cosinus(-1, 1), cosinus(1, 2)},
        {{{'C', 3, 4}}, {{'C', 3, 3}}, {{'C', -5, -2}}, {{'C', 3, 2}}, {{'C', -4, -2}}, {{'C', 3, 1}}, {{'C', -5, -2}},
         {{'C', 3, 3}}},
        {{}, {{'C', -2.6, 1.6}}, {{'C', 0, 0.6}}},
        {{{'M', 3, 4}}, {{'M', 2, 2}}, {{'M', 2, 2}}, {{'M', 3, 0}}, {{'M', 0, 4}}, {{'M', 3.5, 2}}, {{'M', 2, 3.5}},
         {{'M', 0, 2}}, {{'M', -2, 2}}, {{'M', 2, 1}}, {{'M', 1, -2}}},
    };
    return all;
}

class GeometryWitnessTest : public BoardFixture {};

// The keys a row reads.
QStringList keys_read(const Challenge& c) {
    switch (c.form) {
    case Challenge::RIGHT_ANGLE: return {QStringLiteral("right_vertex")};
    case Challenge::MIDPOINT: return {QStringLiteral("mid_x"), QStringLiteral("mid_y")};
    case Challenge::MEASURE:
        // The key _dy is not itself a metric: the check derives it from the heights of A and B, so
        // 2.0 and 1.5 read as 0.50. Both source keys are therefore returned.
        return c.key == QLatin1String("_dy") ? QStringList{QStringLiteral("ay"), QStringLiteral("by")} : QStringList{c.key};
    }
    // Reached only by a form without a case above. It would return no keys, and the presence check
    // below would then have nothing to test.
    return {};
}

TEST_F(GeometryWitnessTest, EveryRowReadsItsModesMeasuresAndCanBeMet) {
    ASSERT_EQ(witnesses().size(), size_t(Game::MODE_COUNT));
    for (int m = 0; m < Game::MODE_COUNT; ++m) {
        const QList<Challenge>& rows = Game::CHALLENGES()[size_t(m)];
        // Compared before indexing, so a challenge without a witness stops the test with its mode
        // number instead of reading past the list.
        ASSERT_EQ(witnesses()[size_t(m)].size(), size_t(rows.size())) << m;
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(Game::xp_key(m, i).toStdString());
            // Set again for each row, because the witnesses are written as moves from the reset
            // figure and not from where the previous row left the points.
            mode(m);
            const ordered_json reset = canvas->get_metrics();
            for (const QString& key : keys_read(rows[i])) EXPECT_TRUE(reset.contains(key.toStdString())) << key.toStdString();
            for (const Move& move : witnesses()[size_t(m)][size_t(i)]) place(move.point, {move.x, move.y});
            const ordered_json now = canvas->get_metrics();
            EXPECT_TRUE(Game::_evaluate(rows[i], now)) << Game::_feedback(rows[i], now).toStdString();
        }
    }
}

}  // namespace
