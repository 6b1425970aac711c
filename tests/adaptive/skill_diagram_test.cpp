/*
 * Checks a skill diagram at two levels: the scene worked out from a JSON record, and what the
 * widget then paints. The scene tests pass a record, a width and a scale to SkillDiagram::scene
 * and read back its labels, dots, bars and strokes as plain data. The widget tests configure a
 * record, resize, and then render into an image or collect the painted lines. The golden test also
 * registers a Palette service for as long as it paints and switches it between light and dark.
 */
#include "support/AppFixture.h"
#include "support/GoldenImage.h"
#include "support/PaintedText.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"

#include "adaptive/SkillDiagram.h"

#include <QImage>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
QStringList texts(const SkillDiagram::Scene& s) {
    QStringList out;
    for (const auto& l : s.labels) out << l.text;
    return out;
}
// The result points into the scene's own labels, so the scene must outlive it; null means no label
// has that text.
const SkillDiagram::Label* find(const SkillDiagram::Scene& s, const QString& text) {
    for (const auto& l : s.labels)
        if (l.text == text) return &l;
    return nullptr;
}

TEST(SkillDiagramScene, RightTriangleLabels) {
    json d = {{"type", "right_triangle"}, {"triangle", {5, 12, 13}}, {"a", 2}};
    // The first three labels are skipped; the rest are the sides times a, so 5, 12, 13 with a = 2
    // gives 10, 24, 26.
    EXPECT_EQ(texts(SkillDiagram::scene(d, 412, 1)).mid(3), QStringList({"10", "24", "26"}));
    d["hide_hypotenuse"] = true;
    EXPECT_EQ(texts(SkillDiagram::scene(d, 412, 1)).mid(3), QStringList({"10", "24", "?"}));
    // The default triangle; labels follow the unit unscaled, at least 14 units high.
    d = {{"type", "right_triangle"}, {"a", 1}, {"responsive_labels", true}};
    const auto s = SkillDiagram::scene(d, 412, 1.5);
    EXPECT_EQ(texts(s).mid(3), QStringList({"3", "4", "5"}));
    EXPECT_EQ(s.labels[0].size, 23);
    EXPECT_EQ(s.labels[0].at, QPointF(15, 214) * 1.5);
}

TEST(SkillDiagramScene, ThalesPlacesTheParallels) {
    const double w = 412;
    // The rays are offsets from A, not points: at width 412 they end at A + (0, 170) = (32, 195)
    // and A + (344, 170) = (376, 195).
    const QPointF A(32, 25), ray1(0, 170), ray2(w - 68, 170);
    const auto dot = [](const SkillDiagram::Scene& s, int i) { return s.dots.at(i).first; };
    // a 2, c 3: M and N at the rays' ends, B and C at two thirds.
    auto s = SkillDiagram::scene({{"type", "thales"}, {"a", 2}, {"c", 3}}, w, 1);
    ASSERT_EQ(s.dots.size(), 5u);
    // The larger of a and c takes the full ray and the other its share of it: 2/3 of 170 puts B at
    // y = 25 + 113.3 = 138.3.
    EXPECT_EQ(dot(s, 1), A + ray1 * (2.0 / 3));
    EXPECT_EQ(dot(s, 2), A + ray2 * (2.0 / 3));
    EXPECT_EQ(dot(s, 3), A + ray1);
    EXPECT_EQ(dot(s, 4), A + ray2);
    // a 3, c 2: the rays end at B and C.
    s = SkillDiagram::scene({{"type", "thales"}, {"a", 3}, {"c", 2}}, w, 1);
    EXPECT_EQ(dot(s, 1), A + ray1);
    EXPECT_EQ(dot(s, 2), A + ray2);
    EXPECT_EQ(dot(s, 3), A + ray1 * (2.0 / 3));
}

TEST(SkillDiagramScene, BarsScaleAgainstTheLargestValue) {
    auto s = SkillDiagram::scene({{"type", "bars"}, {"values", {2, 4}}}, 412, 1);
    ASSERT_EQ(s.bars.size(), 2u);
    EXPECT_DOUBLE_EQ(s.bars[0].height(), 77.5);
    EXPECT_DOUBLE_EQ(s.bars[1].height(), 155);
    EXPECT_TRUE(find(s, "1") && find(s, "2"));
    s = SkillDiagram::scene({{"type", "bars"}, {"values", {0.5}}}, 412, 1);
    EXPECT_DOUBLE_EQ(s.bars[0].height(), 77.5);  // scaled against 1
}

TEST(SkillDiagramScene, GraphScaleGridAndAxisValues) {
    const auto s = SkillDiagram::scene({{"type", "graph"}, {"a", 1}, {"b", 0}, {"at", 2}}, 412, 1);
    EXPECT_EQ(s.grid_max, 6);
    int grid = 0;
    for (const auto& st : s.strokes) grid += st.kind == SkillDiagram::Stroke::Grid;
    // Values from -6 to 6 take 13 lines one way, and -4 to 4 take 9 the other way.
    EXPECT_EQ(grid, 13 + 9);
    for (const char* v : {"-6", "-3", "3", "6"}) EXPECT_TRUE(find(s, v)) << v;
    EXPECT_TRUE(find(s, "f"));
    ASSERT_EQ(s.dots.size(), 1u);
}

TEST(SkillDiagramScene, NothingForNarrowTypelessOrIncompleteRecords) {
    // Seven records that draw nothing: a needed field is missing, the type is absent or unknown,
    // or a is zero or negative.
    const json cases[] = {
        {{"type", "graph"}, {"a", 1}, {"b", 0}},          {{"type", "thales"}, {"a", 0}, {"c", 2}},
        {{"type", "thales"}, {"a", 2}},                   {{"type", "right_triangle"}},
        {{"a", 1}},                                       {{"type", "pie"}, {"a", 1}},
        {{"type", "thales"}, {"a", -1}, {"c", 2}},
    };
    for (const json& d : cases) {
        const auto s = SkillDiagram::scene(d, 412, 1);
        EXPECT_TRUE(s.strokes.empty() && s.labels.empty() && s.dots.empty()) << d.dump();
    }
    EXPECT_TRUE(SkillDiagram::scene({{"type", "bars"}, {"values", {1}}}, 99, 1).bars.empty());
}

class SkillDiagramWidget : public AppFixture {};

TEST_F(SkillDiagramWidget, KeepsItsMinimumHeightAndPaintsWithoutInput) {
    SkillDiagram diagram;
    diagram.configure({{"type", "nothing"}});
    diagram.resize(80, 245);
    EXPECT_EQ(diagram.minimumHeight(), 245);
    EXPECT_TRUE(diagram.testAttribute(Qt::WA_TransparentForMouseEvents));
    diagram.configure({{"type", "bars"}, {"values", {1, 2, 3, 4}}});
    diagram.resize(412, 245);
    QImage image(diagram.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    diagram.render(&image);
    // x = 52 lies in the first bar. Its value 1 against the largest, 4, makes it the lowest of the
    // four, so the sample has to be taken low down.
    EXPECT_EQ(image.pixelColor(32 + 0 * 88 + 20, 200), SkillDiagram::ACCENT);
}

// A right-to-left app still writes numbers left to right: "-4", never "4-".
TEST_F(SkillDiagramWidget, AxisNumbersReadLeftToRight) {
    SkillDiagram diagram;
    diagram.setLayoutDirection(Qt::RightToLeft);
    diagram.configure({{"type", "graph"}, {"a", 1}, {"b", 0}, {"at", 2}});
    diagram.resize(412, diagram.minimumHeight());
    const QStringList lines = PaintedText::lines(&diagram);
    EXPECT_TRUE(lines.contains("-4 -3 -2 -1 0 1 2 3 4")) << lines.join(" | ").toStdString();
    for (const char* y : {"6", "3", "-3", "-6"}) EXPECT_TRUE(lines.contains(y)) << y << ": " << lines.join(" | ").toStdString();
}

// Each kind on the page background of each mode: ink follows the mode, accent and guide do not.
TEST_F(SkillDiagramWidget, EachKindMatchesItsGoldenInLightAndDarkMode) {
    Stage stage;
    Palette palette(&stage);
    Services::add(QStringLiteral("Palette"), &palette);
    const std::pair<const char*, json> kinds[] = {
        {"right_triangle", {{"type", "right_triangle"}, {"triangle", {5, 12, 13}}, {"a", 2}}},
        {"thales", {{"type", "thales"}, {"a", 2}, {"c", 3}}},
        {"bars", {{"type", "bars"}, {"values", {2, 4, 3}}}},
        {"graph", {{"type", "graph"}, {"a", 1}, {"b", 0}, {"at", 2}}},
    };
    for (const bool light : {true, false}) {
        palette.set_light(light);
        for (const auto& [name, record] : kinds) {
            SCOPED_TRACE(std::string(name) + (light ? " light" : " dark"));
            SkillDiagram diagram;
            diagram.configure(record);
            diagram.resize(412, diagram.minimumHeight());
            QImage image(diagram.size(), QImage::Format_ARGB32);
            image.fill(palette.background_color());
            // DrawChildren alone leaves out the widget's window background, so the page colour
            // filled in above stays visible behind the diagram.
            diagram.render(&image, {}, {}, QWidget::DrawChildren);
            const QString file = QStringLiteral("tests/fixtures/skill_diagram/%1_%2.png")
                                     .arg(QString::fromLatin1(name), light ? QStringLiteral("light") : QStringLiteral("dark"));
            EXPECT_LT(GoldenImage::against(image, source_path(file)), 0.002) << file.toStdString();
        }
    }
    // The palette is a local variable, so the registry must drop it before it is destroyed. The
    // loop uses EXPECT, so a mismatch still reaches this line.
    Services::remove(QStringLiteral("Palette"));
}
}  // namespace
