/*
 * Opens four screens by registered path from one starting screen, clicks each one's own back
 * button and checks that the starting screen is current again. The path is read back from the
 * widget on the stage, so the checks cover what is really shown and not just what navigation
 * reported.
 */
#include "support/AppFixture.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include <QPushButton>

namespace {

class ScreenPathsTest : public StageFixture {
protected:
    BackButtonManager* nav() { return Services::get<BackButtonManager>("BackButton"); }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    void go(const QString& path) {
        ASSERT_EQ(nav()->change_scene(path), NavStatus::Success);
        frames(2);
    }
};

// Each screen opens by its path and its own back control returns to the screen it came from.
TEST_F(ScreenPathsTest, EachScreenOpensByPathAndItsBackControlReturns) {
    Startup::register_screens();
    go("ui/ParticleBackground");
    for (const char* path : {"ui/RemindersScreen", "ui/DailyRewardsScreen", "ui/AchievementsScreen", "ui/StudentDashboard"}) {
        SCOPED_TRACE(path);
        go(QString::fromLatin1(path));
        EXPECT_EQ(current_path(), QString::fromLatin1(path));
        auto* back = stage->current_screen()->findChild<QPushButton*>("BackButton");
        ASSERT_TRUE(back);
        // One millisecond more than the debounce span, so the click is not taken for a repeat of
        // the navigation just made.
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
        back->click();
        seconds(1);  // the animated return
        EXPECT_EQ(current_path(), QStringLiteral("ui/ParticleBackground"));
    }
}

}  // namespace
