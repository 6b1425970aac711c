/*
 * Checks the progress map at two levels: the functions that turn a mastery fraction into a colour
 * or a percentage, and the opened screen. The screen tests first load a deck and its practice
 * records with start, then open the screen and find its widgets by object name. Text, colours,
 * grid positions and layout are compared with values worked out by hand from those same records.
 */
#include "RevisionFixture.h"

#include "engine/Stage.h"
#include "exams/ExamKit.h"
#include "exams/ProgressMapScreen.h"
#include "support/LayoutCheck.h"

#include <QGridLayout>
#include <QLabel>
#include <cmath>

using nlohmann::json;

namespace {
struct Rgb {
    double r, g, b;
};
constexpr Rgb RED{0.86, 0.27, 0.27}, AMBER{0.88, 0.66, 0.10}, GREEN{0.13, 0.66, 0.44};
Rgb halfway(const Rgb& a, const Rgb& b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}; }

// The tolerance of 0.003 is wider than half a step of an 8-bit channel (about 0.002), so a colour
// rounded to 0-255 still matches.
void expect_colour(const QColor& c, const Rgb& want, const std::string& name) {
    EXPECT_NEAR(c.redF(), want.r, 0.003) << name;
    EXPECT_NEAR(c.greenF(), want.g, 0.003) << name;
    EXPECT_NEAR(c.blueF(), want.b, 0.003) << name;
}
}  // namespace

class ProgressMapTest : public RevisionFixture {
protected:
    QWidget* open() { return show_screen(ProgressMapScreen::PATH); }
    // findChildren lists siblings in the order they were added, so the lists compared below check
    // the order of the cells as well as their text.
    static QStringList texts(QWidget* s, const char* name) {
        QStringList out;
        for (QLabel* l : s->findChildren<QLabel*>(QString::fromLatin1(name))) out << l->text();
        return out;
    }
};

TEST_F(ProgressMapTest, HeatRunsRedAmberGreenOnStraightLines) {
    const struct {
        double mastery;
        Rgb colour;
        const char* name;
    } cases[] = {
        {0.0, RED, "none"},   {0.25, halfway(RED, AMBER), "quarter"}, {0.5, AMBER, "half"},
        {0.75, halfway(AMBER, GREEN), "three quarters"}, {1.0, GREEN, "all"}, {-0.4, RED, "below"},
        {3.0, GREEN, "above"}, {std::nan(""), RED, "not a number"},
    };
    // At 0.25 the expected colour is the mean of RED and AMBER, (0.87, 0.465, 0.185). Values
    // outside 0 to 1 clamp to the end colours, and NaN falls to RED.
    for (const auto& c : cases) expect_colour(ProgressMapScreen::heat_colour(c.mastery), c.colour, c.name);
    // Halves round away from zero: 0.125 is 12.5 and gives 13, -0.125 gives -13, while 0.12 gives
    // 12. Negative fractions are not clamped here, and NaN gives 0.
    const std::pair<double, int> percents[] = {{0.125, 13}, {0.375, 38}, {0.12, 12}, {1.0, 100}, {0.0, 0}, {-0.125, -13}, {std::nan(""), 0}};
    for (auto [fraction, percent] : percents) EXPECT_EQ(ExamKit::percent(fraction), percent) << fraction;
}

TEST_F(ProgressMapTest, OneCellPerChapterInTwoColumns) {
    json deck = json::array(), records = json::object();
    chapter(deck, records, "أعداد", 4, 0, 0, 0);    // never practised
    // The numbers are cards, cards covered, answers and right answers. Coverage weighs 0.3 and
    // accuracy 0.7: 0.3 * 1 + 0.7 * 0.75 = 0.825, shown below as 83%.
    chapter(deck, records, "دوال", 2, 2, 8, 6);     // coverage 1, accuracy 0.75: 0.825
    chapter(deck, records, "هندسة", 4, 1, 4, 1);    // coverage 0.25, accuracy 0.25: 0.25
    start(deck, records);
    QWidget* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(music->log, QStringList{QStringLiteral("music:bgm_menu")});
    EXPECT_EQ(texts(s, "ChapterTitle"), (QStringList{"أعداد", "دوال", "هندسة"}));
    EXPECT_EQ(texts(s, "MasteryLabel"), (QStringList{"0%", "83%", "25%"}));
    EXPECT_EQ(texts(s, "CoverageLine"),
              (QStringList{"تغطية 0/4 · دقّة 0%", "تغطية 2/2 · دقّة 75%", "تغطية 1/4 · دقّة 25%"}));
    const QList<QWidget*> cells = s->findChildren<QWidget*>(QStringLiteral("ChapterCell"));
    ASSERT_EQ(cells.size(), 3);
    expect_colour(cells[0]->property("heat").value<QColor>(), RED, "never practised");
    expect_colour(cells[2]->property("heat").value<QColor>(), halfway(RED, AMBER), "a quarter");
    QLabel* red_percent = s->findChildren<QLabel*>(QStringLiteral("MasteryLabel"))[0];
    expect_colour(red_percent->palette().color(QPalette::WindowText), RED, "the percentage in its colour");

    // Right to left: the first cell on the right, the odd one alone in the second row.
    auto* grid = s->findChild<QGridLayout*>(QStringLiteral("MapGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 2);
    int row = 0, column = 0, rows = 0, columns = 0;
    // getItemPosition reports logical positions, which right-to-left mirroring leaves unchanged.
    // Column 0 is therefore the rightmost one, and the x comparison below runs against the column
    // order.
    grid->getItemPosition(grid->indexOf(cells[2]), &row, &column, &rows, &columns);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 0));
    // The empty neighbour shows that the odd cell does not span both columns.
    EXPECT_EQ(grid->itemAtPosition(1, 1), nullptr);
    EXPECT_GT(cells[0]->x(), cells[1]->x());
    EXPECT_EQ(cells[0]->width(), cells[1]->width());
    EXPECT_EQ(LayoutCheck::overlaps(s), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(s), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(s), QStringList());
}

TEST_F(ProgressMapTest, AnEmptyPoolShowsTheLegendAndTheLine) {
    start(json::array());
    QWidget* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->findChildren<QWidget*>(QStringLiteral("Swatch")).size(), ProgressMapScreen::SWATCHES);
    EXPECT_EQ(texts(s, "LegendWeak"), QStringList{"ضعيف"});
    EXPECT_EQ(texts(s, "LegendMastered"), QStringList{"متقن"});
    EXPECT_EQ(texts(s, "EmptyLabel"), QStringList{ProgressMapScreen::EMPTY});
    EXPECT_TRUE(s->findChildren<QWidget*>(QStringLiteral("ChapterCell")).isEmpty());
    // The swatches run from red to green at sevenths.
    const QList<QWidget*> swatches = s->findChildren<QWidget*>(QStringLiteral("Swatch"));
    expect_colour(swatches.first()->palette().color(QPalette::Window), RED, "first swatch");
    expect_colour(swatches.last()->palette().color(QPalette::Window), GREEN, "last swatch");
    EXPECT_EQ(LayoutCheck::reading_faults(s), QStringList());
}
