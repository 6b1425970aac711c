/*
 * Tests a game that pairs functions with their derivatives, from the choice of pairs to the
 * recorded result. In play, a function card is selected first and a derivative card then answers
 * it; a wrong try blocks further taps for a pause, and the last match starts another pause before
 * the end. The curve preview is tested apart from the game, by drawing it into an image and
 * looking for its two colours in chosen columns.
 */
#include "DragFixture.h"

#include "support/LayoutCheck.h"

#include "arcade/derivative_match/DerivativeMatchGame.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "arcade/derivative_match/DerivativePreview.h"
#include "look/kit/KitButton.h"
#include "quiz/MathGameCatalog.h"

#include <QImage>
#include <QRegularExpression>
#include <QPainter>
#include <set>

namespace {

class DerivativeMatchTest : public DragFixture {
protected:
    DerivativeMatchGame* open() { return open_game<DerivativeMatchGame>(DerivativeMatchGame::PATH); }
    static QString status(QWidget* game) { return bare(game, "StatusLabel"); }
    // Cards are addressed by pair, so derivative_card(i) is the answer to function_card(i) and any
    // other index is wrong. The last pair wraps round to the first.
    static int first_wrong(DerivativeMatchGame* game, int pair) { return (pair + 1) % DerivativeMatchGame::ROUND_PAIRS; }
    static bool has_verdict(QWidget* card) { return card->findChild<QWidget*>("Verdict", Qt::FindDirectChildrenOnly); }
};

// A text in both columns would be confusing: 1/x is a function of its own and also the derivative
// of ln(x). Many seeds are tried because the choice is random.
TEST(DerivativeMatchPairs, NoTextStandsInBothColumns) {
    for (quint32 seed = 0; seed < 500; ++seed) {
        std::mt19937 random(seed);
        const auto pairs = DerivativeMatchGame::choose(random);
        ASSERT_EQ(pairs.size(), size_t(DerivativeMatchGame::ROUND_PAIRS));
        std::set<QString> f, d;
        for (const auto& p : pairs) f.insert(QString::fromUtf8(p.f)), d.insert(QString::fromUtf8(p.d));
        // A function chosen twice would make the set smaller than the list. Derivatives are not
        // held to this.
        EXPECT_EQ(f.size(), pairs.size());
        EXPECT_FALSE(f.count("1/x") && f.count("ln(x)")) << seed;
        EXPECT_FALSE(f.count("x³") && f.count("3x²")) << seed;
        // A function that is its own derivative is let through, as its text stands in both columns
        // by nature.
        for (const auto& p : pairs)
            if (QString::fromUtf8(p.f) != QString::fromUtf8(p.d)) EXPECT_FALSE(d.count(QString::fromUtf8(p.f))) << seed;
    }
    EXPECT_EQ(DerivativeMatchGame::PAIRS().size(), size_t(14));
    // These indices depend on the order of the table; a pair inserted before them changes what is
    // checked.
    EXPECT_EQ(DerivativeMatchGame::tex_of(DerivativeMatchGame::PAIRS()[6], true), "$-\\frac{1}{x^{2}}$");
    EXPECT_EQ(DerivativeMatchGame::tex_of(DerivativeMatchGame::PAIRS()[4], false), "$x$");
}

TEST(DerivativeMatchRules, ByFunction) {
    EXPECT_EQ(DerivativeMatchGame::_rule("5"), "مشتقة الثابت تساوي صفرًا.");
    // Both reciprocals share one rule, so only their equality is checked and not the wording.
    EXPECT_EQ(DerivativeMatchGame::_rule("1/x²"), DerivativeMatchGame::_rule("1/x"));
    EXPECT_EQ(DerivativeMatchGame::_rule("2x + 3"), "نشتق كل حد على حدة؛ مشتقة الثابت صفر.");
    EXPECT_EQ(DerivativeMatchGame::_rule("3x²"), "قاعدة القوى: ننزل الأس معاملًا، ثم ننقص الأس بواحد.");
    EXPECT_EQ(DerivativeMatchGame::_rule("ln(x)"), QStringLiteral("مشتقة ln(x) هي \u20661/x\u2069، على المجال \u2066x > 0\u2069."));
}

TEST_F(DerivativeMatchTest, AWrongTryThenTheRightDerivativeCountsFourOfFive) {
    DerivativeMatchGame* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "ProgressLabel"), "0 / 5");
    // Kept as text, to compare with the preview and the rule after the pair has been matched.
    const QString f0 = QString::fromUtf8(game->pairs()[0].f);
    game->function_card(0)->click();
    EXPECT_EQ(game->selected(), 0);
    EXPECT_EQ(game->preview()->selected(), f0);
    EXPECT_EQ(status(game), "اختر بطاقة مشتقة الدالة المحدّدة.");
    KitButton* wrong = game->derivative_card(first_wrong(game, 0));
    wrong->click();
    EXPECT_TRUE(game->busy());
    EXPECT_TRUE(has_verdict(wrong));
    EXPECT_EQ(status(game), bare("↺ " + DerivativeMatchGame::_rule(f0) + " — جرّب مجدداً"));
    EXPECT_EQ(sounds(), (QStringList{"sfx:click", "sfx:wrong"}));
    // Taps are ignored while the wrong try shows.
    game->derivative_card(0)->click();
    game->function_card(1)->click();
    EXPECT_EQ(game->matched(), 0);
    EXPECT_EQ(game->selected(), 0);
    // The extra 0.05 s steps past the pause, so the block is surely lifted.
    seconds(DerivativeMatchGame::WRONG_PAUSE + 0.05);
    EXPECT_FALSE(game->busy());
    EXPECT_FALSE(has_verdict(wrong)) << "the mark comes off";
    // Another function selected meanwhile keeps the wrong try with the first.
    game->function_card(1)->click();
    game->function_card(0)->click();
    game->derivative_card(0)->click();
    EXPECT_EQ(game->matched(), 1);
    EXPECT_EQ(game->clean(), 0);
    EXPECT_FALSE(game->function_card(0)->isEnabled());
    EXPECT_EQ(status(game), bare("✔ " + DerivativeMatchGame::_rule(f0)));
    EXPECT_EQ(game->selected(), -1);
    EXPECT_EQ(game->preview()->selected(), f0) << "the preview keeps the last plot";
    for (int i = 1; i < 5; ++i) {
        game->function_card(i)->click();
        game->derivative_card(i)->click();
    }
    EXPECT_EQ(text(game, "ProgressLabel"), "5 / 5");
    // 14 + 16 + 18 + 20 + 22 after the run broke on the first.
    EXPECT_EQ(game->score(), 14 + 16 + 18 + 20 + 22);
    EXPECT_FALSE(game->ended());
    seconds(DerivativeMatchGame::END_PAUSE + 0.05);
    ASSERT_TRUE(game->ended());
    // The record holds the 4 clean pairs out of 5, not the 5 matched ones.
    EXPECT_EQ(learner->log.filter("record|").join(';'), "record|derivative_match|4|5|" + QString::number(120 + 5));
}

TEST_F(DerivativeMatchTest, ADerivativeTappedFirstCostsNothing) {
    DerivativeMatchGame* game = open();
    // No function is selected, so there is nothing to judge: only the status line answers, with no
    // sound, no points and no block.
    game->derivative_card(2)->click();
    EXPECT_EQ(status(game), "اختر بطاقة الدالة f أولاً");
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(game->score(), 0);
    EXPECT_FALSE(game->busy());
    EXPECT_TRUE(game->derivative_card(2)->isEnabled());
}

TEST_F(DerivativeMatchTest, LeavingBeforeTheEndReportsNothing) {
    DerivativeMatchGame* game = open();
    // All the pairs are matched without a wait, so the end is still pending when the pupil goes
    // back.
    for (int i = 0; i < 5; ++i) {
        game->function_card(i)->click();
        game->derivative_card(i)->click();
    }
    nav()->go_back();
    seconds(1.0);
    EXPECT_TRUE(learner->log.filter("record|").isEmpty());
}

// The preview drawn into an image: where its blue (f) and green (f′) pixels lie.
class PreviewProbe {
public:
    // Only the widget's own drawing is rendered, without the window background, so pixels it
    // leaves alone stay transparent. The function must be selected before the rendering.
    PreviewProbe(const QString& function, QSize size = {416, 200}) : preview(), image(size, QImage::Format_ARGB32) {
        preview.resize(size);
        preview.select(function);
        image.fill(Qt::transparent);
        preview.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Whether a column holds a pixel near that colour.
    bool column_has(int x, const QColor& colour) const {
        // Searches the full height, captions included, while the two methods below start under
        // them.
        for (int y = 0; y < image.height(); ++y)
            if (near(image.pixelColor(x, y), colour)) return true;
        return false;
    }
    int rows_with(int x, const QColor& colour) const {
        int n = 0;
        for (int y = 30; y < image.height(); ++y) n += near(image.pixelColor(x, y), colour);  // below the captions
        return n;
    }
    int row_of(int x, const QColor& colour) const {
        for (int y = 30; y < image.height(); ++y)
            if (near(image.pixelColor(x, y), colour)) return y;
        // No row holds the colour; -1 cannot be mistaken for a real row.
        return -1;
    }
    static bool near(const QColor& a, const QColor& b) {
        // The three channel differences are added up, so slightly blended edge pixels still count.
        // The curves' blue and green are 97 apart and cannot pass for each other, and a
        // transparent pixel reads as black, far from both.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    }
    // The column of the plot at x.
    int column(double x) const { return 8 + int(std::lround((x + 3) / 6 * (image.width() - 16))); }
    DerivativePreview preview;
    QImage image;
};

TEST_F(DerivativeMatchTest, ThePreviewDrawsEachCurveWhereItIsDefined) {
    const QColor blue("#205c99"), green("#256445");  // the light mode
    // The plot starts at row 30 and is 160 high in an image of 200, so y = 0 lies at row 110.
    const int centre_row = 30 + (200 - 40) / 2;
    {
        PreviewProbe root("√x");
        // The plot spans x from -3 to 3 inside margins of 8. At a width of 416, x = -1 falls on
        // column 141 and x = 0 on column 208.
        EXPECT_FALSE(root.column_has(root.column(-1.0), blue));
        // Column 205, only three to the left of zero, so a curve that starts too early is caught.
        EXPECT_FALSE(root.column_has(root.column(-0.05), blue));
        EXPECT_TRUE(root.column_has(root.column(0.1), blue));
        EXPECT_TRUE(root.column_has(root.column(1.0), green));
        PreviewProbe log("ln(x)");
        EXPECT_FALSE(log.column_has(log.column(-2.0), blue));
        EXPECT_TRUE(log.column_has(log.column(0.5), blue));
    }
    for (const char* f : {"1/x", "1/x²"}) {
        SCOPED_TRACE(f);
        PreviewProbe p(QString::fromUtf8(f));
        // A line joining the two branches would cross this column.
        EXPECT_FALSE(p.column_has(p.column(0.0), blue)) << "broken at 0";
        // At 0.1 the values are 10 and 100, above the plot's upper limit of 6.
        EXPECT_FALSE(p.column_has(p.column(0.1), blue)) << "beyond 6";
        EXPECT_TRUE(p.column_has(p.column(1.0), blue));
        // Here the values are about -1.4 and 2.0, well inside the plot, so the left branch must
        // show.
        EXPECT_TRUE(p.column_has(p.column(-0.7), blue));
    }
    PreviewProbe constant("5");
    const int y5 = constant.row_of(constant.column(-2.5), blue);
    // Twelve units share 160 rows, so y = 5 lies 66 rows above the centre, at row 44.
    EXPECT_NEAR(y5, centre_row - 5 * 160 / 12, 2);
    EXPECT_NEAR(constant.row_of(constant.column(2.5), blue), y5, 1) << "a horizontal line";
    EXPECT_NEAR(constant.row_of(constant.column(-2.5), green), centre_row, 2) << "f′ lies on the axis";
    PreviewProbe none("");
    EXPECT_FALSE(none.column_has(none.column(1.0), blue));
    EXPECT_FALSE(none.column_has(none.column(1.0), green));
}

TEST_F(DerivativeMatchTest, NarrowCanvasesDrawNoCurve) {
    const QColor blue("#205c99");
    // The margins take 16 columns, so up to that width no room is left for a curve. Width 17
    // leaves a single column and is only drawn, with no demand on the result.
    for (int width = 9; width <= 17; ++width) {
        PreviewProbe p("x", QSize(width, 150));
        int curve = 0;
        // A column counts as curve only with more than three blue pixels, so a few stray ones do
        // not matter.
        for (int x = 0; x < width; ++x) curve += p.rows_with(x, blue) > 3;
        if (width <= 16) EXPECT_EQ(curve, 0) << width;
        if (width < 10) EXPECT_EQ(p.image.pixelColor(width / 2, 75).alpha(), 0) << "nothing drawn";
    }
}

TEST_F(DerivativeMatchTest, TheGameOpensFromItsRowsAndFitsPhones) {
    for (const QVariant& e : MathGameCatalog::builtin_entries("3AS"))
        if (MathGameCatalog::entry_id(e.toMap()) == "derivative_match")
            EXPECT_EQ(MathGameCatalog::entry_scene(e.toMap()), DerivativeMatchGame::PATH);
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        // Resized before the game opens, so that it is laid out for this size from the start.
        stage->resize(size);
        DerivativeMatchGame* game = open();
        ASSERT_NE(game, nullptr);
        game->snap_match_one();
        seconds(1.0);  // the confetti has flown
        QStringList faults = LayoutCheck::short_wrapped_labels(game) + LayoutCheck::cut_off(game) +
                             LayoutCheck::overlaps(game) + LayoutCheck::reading_faults(game);
        // The pattern matches only lines that nowhere contain ConfettiBurst, and filter keeps the
        // lines that match.
        faults = faults.filter(QRegularExpression("^((?!ConfettiBurst).)*$"));  // the burst lets touches through
        EXPECT_TRUE(faults.isEmpty()) << size.width() << ": " << faults.join(", ").toStdString();
    }
}

}  // namespace
