#include "support/AppFixture.h"
#include "support/LayoutCheck.h"

#include "../../tools/KitPage.h"
#include "engine/Stage.h"

#include <QScrollArea>

namespace {

class KitPageTest : public StageFixture, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {};

// The style kit's own page at phone sizes in both modes: every row gets the room it needs, so
// nothing is squeezed, stacked on its neighbour or cut at the sides.
TEST_P(KitPageTest, LaysOutWithoutSqueezingOverlapOrClipping) {
    const auto [size, light] = GetParam();
    Services::get<Palette>("Palette")->set_light(light);
    stage->resize(size);
    stage->show();
    auto* page = new KitPage;
    stage->add_screen(page);
    stage->set_current_screen(page);
    frames(5);

    EXPECT_EQ(LayoutCheck::short_wrapped_labels(page), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(page), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(page), QStringList());
    // Taller than the window, so it must scroll to show all of it.
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, KitPageTest,
                         ::testing::Combine(::testing::Values(QSize(412, 915), QSize(360, 640)), ::testing::Bool()));

}  // namespace
