// Every registered screen, light and dark, at a small and a large phone: Arabic starts at the
// right, no key shows the mirror of its symbol, and nothing is wider than the phone.
#include "ScreenWalk.h"
#include "support/LayoutCheck.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"

namespace {

class ReadingLayoutTest : public ScreenWalk, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {};

TEST_P(ReadingLayoutTest, EveryScreenReadsRightToLeftWithinThePhone) {
    const auto [size, light] = GetParam();
    stage->resize(size);
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->set_light(light);
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    each_screen([this] {
        QWidget* screen = stage->current_screen();
        ASSERT_NE(screen, nullptr);
        // A shooter's targets fly across its field's edges by design; the field clips them.
        for (QWidget* w : screen->findChildren<QWidget*>())
            if (qstrcmp(w->metaObject()->className(), "ShooterTarget") == 0) w->hide();
        EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
    });
}

INSTANTIATE_TEST_SUITE_P(PhonesAndModes, ReadingLayoutTest,
                         ::testing::Combine(::testing::Values(QSize(360, 640), QSize(412, 915)), ::testing::Bool()));

}  // namespace
