#include "support/AppFixture.h"
#include "support/LayoutCheck.h"

#include "../../tools/KitPage.h"
#include "../../tools/WidgetsPage.h"
#include "engine/Stage.h"

#include <QScrollArea>

namespace {

// The pages for looking at the style kit and the shared widgets, at phone sizes in both modes:
// every row gets the room it needs, so nothing is squeezed, stacked on its neighbour or cut at the
// sides. The widgets page draws some widgets over others on purpose (verdict badges, the HUD's
// message, the particles), so only the kit page is checked for overlaps.
enum class Page { Kit, Widgets };

class ToolPagesTest : public StageFixture, public ::testing::WithParamInterface<std::tuple<Page, QSize, bool>> {};

TEST_P(ToolPagesTest, LayOutWithoutSqueezingOrClipping) {
    const auto [kind, size, light] = GetParam();
    Services::get<Palette>("Palette")->set_light(light);
    stage->resize(size);
    stage->show();
    Screen* page = kind == Page::Kit ? static_cast<Screen*>(new KitPage) : new WidgetsPage;
    stage->add_screen(page);
    stage->set_current_screen(page);
    frames(5);

    EXPECT_EQ(LayoutCheck::short_wrapped_labels(page), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(page), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(page), QStringList());
    // Taller than the window, so it must scroll to show all of it.
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
    if (kind == Page::Kit) {
        EXPECT_EQ(LayoutCheck::overlaps(page), QStringList());
    } else {
        EXPECT_TRUE(page->findChild<QWidget*>("HintPanel")->isVisible());
        EXPECT_EQ(page->findChild<QLabel*>("ScoreLabel")->text(), "XP: 25");
        EXPECT_EQ(page->findChildren<QLabel*>("Verdict").size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ToolPagesTest,
                         ::testing::Combine(::testing::Values(Page::Kit, Page::Widgets),
                                            ::testing::Values(QSize(412, 915), QSize(360, 640)), ::testing::Bool()));

}  // namespace
