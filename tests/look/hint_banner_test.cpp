/*
 * Checks the hint banner's life on an exercise screen: it takes over a panel named by a path,
 * stays hidden until a hint comes, places itself below the top inset and hides again after a wait.
 * `make()` builds the screen and banner, then `show_hint` drives the tests, with the fixture's
 * clock moved on to reach the moment of hiding. Sizes follow from the window's width and the
 * height of the formula label.
 */
#include "support/AppFixture.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "shell/SafeArea.h"
#include "math/MathTeXLabel.h"
#include "look/PopupHintManager.h"

#include <QLabel>

namespace {

// An exercise screen's layout: a banner panel holding the placeholder label, and the banner layer.
class HintBannerTest : public StageFixture {
protected:
    // The banner looks its label up by path from the screen, so the object names must be set
    // before it is made. The stage is shown and the screen made current first, so that sizes are
    // real when a hint is placed.
    PopupHintManager* make(const QString& path = QStringLiteral("HintPanel/HintLabel")) {
        screen = new QWidget;
        screen->setObjectName("Exercise");
        auto* panel = new QWidget(screen);
        panel->setObjectName("HintPanel");
        placeholder = new QLabel("placeholder", panel);
        placeholder->setObjectName("HintLabel");
        stage->show();
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        auto* banner = new PopupHintManager(screen, path);
        frames(1);
        return banner;
    }
    // Both point to the widgets of the latest `make()`; a test that calls it in a loop must read
    // them after each call.
    QWidget* screen = nullptr;
    QLabel* placeholder = nullptr;
};

TEST_F(HintBannerTest, StartsHiddenWithTheMathLabelInThePanel) {
    PopupHintManager* banner = make();
    ASSERT_TRUE(banner->active());
    QWidget* panel = screen->findChild<QWidget*>("HintPanel");
    EXPECT_EQ(banner->panel(), panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(placeholder->isHidden());
    // The layout's label is emptied as well as hidden, since the math label created in the same
    // panel takes its place.
    EXPECT_TRUE(placeholder->text().isEmpty());
    auto* math = panel->findChild<MathTeXLabel*>("HintMath");
    ASSERT_EQ(math, banner->math());
    EXPECT_EQ(math->font_size, 20);
}

TEST_F(HintBannerTest, APathToNothingIgnoresEveryHint) {
    // The panel missing, no path at all, and a panel without the label: any of them leaves the
    // banner inactive, even when the panel exists.
    for (const char* path : {"NoPanel/HintLabel", "", "HintPanel/Nothing"}) {
        SCOPED_TRACE(path);
        PopupHintManager* banner = make(QString::fromLatin1(path));
        banner->show_hint("تلميح");
        EXPECT_FALSE(banner->active());
        EXPECT_EQ(screen->findChild<MathTeXLabel*>(), nullptr);
        EXPECT_TRUE(screen->findChild<QWidget*>("HintPanel")->isVisible());  // left as the layout made it
        EXPECT_FALSE(placeholder->text().isEmpty());
    }
}

TEST_F(HintBannerTest, ShowsAcrossTheTopBelowTheSafeArea) {
    auto* area = Services::get<SafeArea>("SafeArea");
    ASSERT_NE(area, nullptr);
    area->set_source([] { return SafeArea::Metrics{true, 915, QRectF(0, 40, 412, 875), 915}; });
    struct Case {
        int window_width;
        // The width is the window's less 16 on each side, but at least 120: 412 gives 380, while
        // 140 would give 108 and 100 would give 68, so both get 120.
        int banner_width;
    } cases[] = {{412, 380}, {140, 120}, {100, 120}};  // never narrower than 120
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window_width);
        // The size is set before the screen is built, because the banner's width depends on it.
        stage->resize(c.window_width, 915);
        PopupHintManager* banner = make();
        banner->show_hint("فكّر في $x+1$");
        QWidget* panel = banner->panel();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(banner->math()->isVisible());
        EXPECT_EQ(panel->mapTo(stage, QPoint(0, 0)), QPoint(16, 16 + int(area->top_inset())));
        EXPECT_EQ(panel->width(), c.banner_width);
        EXPECT_EQ(panel->height(), std::max(60, banner->math()->minimumHeight() + 16));
        EXPECT_EQ(banner->math()->geometry(), panel->rect());
        EXPECT_EQ(banner->math()->_source, "فكّر في $x+1$");
    }
    // Without an inset above 0, the position check in the loop would also pass for a banner that
    // ignored the safe area.
    EXPECT_GT(area->top_inset(), 0);
}

TEST_F(HintBannerTest, ATallFormulaMakesTheBannerTaller) {
    PopupHintManager* banner = make();
    banner->show_hint(R"(احسب $\dfrac{\dfrac{1}{x+1}}{\dfrac{2}{x-1}}$ ثم $\sqrt{\dfrac{a^2}{b^2}}$)");
    MathTeXLabel* math = banner->math();
    // More than 60 high, so with the 16 added the banner is well past its minimum of 60 and the
    // next check tests the formula's height, not the floor.
    EXPECT_GT(math->minimumHeight(), 3 * math->font_size);
    EXPECT_EQ(banner->panel()->height(), math->minimumHeight() + 16);
    EXPECT_EQ(math->height(), banner->panel()->height());  // the label fills the taller panel

    // A panel with contents margins keeps the hint inside them, and the label's wrap width with it.
    banner->panel()->setContentsMargins(14, 6, 14, 6);
    // Showing a hint again lays the banner out anew with the margins just set.
    banner->show_hint("تلميح");
    EXPECT_EQ(math->geometry(), banner->panel()->contentsRect());
    // The banner is 380 wide in the default window, and the margins of 14 on both sides leave 352.
    EXPECT_EQ(math->width(), 380 - 28);
}

TEST_F(HintBannerTest, ANewHintReplacesTheTextAndRestartsTheWait) {
    PopupHintManager* banner = make();
    banner->show_hint("الأول");
    seconds(1.0);
    banner->show_hint("الثاني");
    EXPECT_EQ(banner->math()->_source, "الثاني");
    // 2.9 s after the second hint and 3.9 s after the first. A wait still counting from the first
    // would have hidden the banner by now, and at 3.05 s the new one must have ended.
    seconds(2.9);
    EXPECT_TRUE(banner->panel()->isVisible());  // 3.9 s after the first
    seconds(0.15);
    EXPECT_FALSE(banner->panel()->isVisible());

    // The wait is at least 0.1 s.
    banner->show_hint("قصير", 0.0);
    EXPECT_TRUE(banner->panel()->isVisible());
    frames(3);
    EXPECT_TRUE(banner->panel()->isVisible());
    seconds(0.1);
    EXPECT_FALSE(banner->panel()->isVisible());
}

}  // namespace

namespace {

// The hint takes no colour of its own: it must read the mode's text colour from the palette.
TEST_F(HintBannerTest, TheHintReadsInBothModes) {
    auto* palette = Services::get<Palette>("Palette");
    for (bool light : {true, false}) {
        SCOPED_TRACE(light);
        palette->set_light(light);
        // A new banner for each mode, made after the switch, so its colour can only come from the
        // mode in force.
        PopupHintManager* banner = make();
        banner->show_hint("تلميح");
        EXPECT_EQ(banner->math()->color(), light ? Palette::C_TEXT_L : Palette::C_TEXT);
    }
}

}  // namespace
