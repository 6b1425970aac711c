#include "support/AppFixture.h"

#include "engine/Files.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "shell/AppLifecycle.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QFile>
#include <chrono>
#include <thread>

namespace {

using AppServicesTest = StageFixture;

TEST_F(AppServicesTest, TheAppStartsTheProgressServicesWiredTogether) {
    for (const char* name : {"Curriculum", "Profile", "ContentFilter", "Gamification", "Achievements"})
        EXPECT_NE(Services::find(name), nullptr) << name;
    QObject* profile = Services::find("Profile");
    // The badges follow the login streak of the profile they were started after.
    ASSERT_TRUE(QMetaObject::invokeMethod(profile, "register_login"));
    EXPECT_EQ(Services::get<AchievementManager>("Achievements")->counter("best_streak"), 1);
    // The profile checks streams against the curriculum; the filter answers with what it keeps.
    ASSERT_TRUE(QMetaObject::invokeMethod(profile, "set_identity", Q_ARG(QString, "Amina"), Q_ARG(QString, "3AS"),
                                          Q_ARG(QString, "tm")));
    QString filiere;
    ASSERT_TRUE(QMetaObject::invokeMethod(Services::find("ContentFilter"), "current_filiere",
                                          Q_RETURN_ARG(QString, filiere)));
    EXPECT_EQ(filiere, "mathematics");
    EXPECT_EQ(profile->property("selected_year").toString(), "3AS");
}

// A slow device: each write waits a while before its rename.
void slow_rename(const QString&) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

// The system may end a paused app at once, so the save has landed when going to the background
// returns.
TEST_F(AppServicesTest, GoingToTheBackgroundSavesTheProfileToDisk) {
    const QString file = data_path("student_profile.json");
    ASSERT_TRUE(QFile::remove(file));
    Files::set_rename_hook(slow_rename);
    Services::get<AppLifecycle>("AppLifecycle")->on_background();
    EXPECT_TRUE(QFile::exists(file));  // looked at without waiting for the writer
    Files::set_rename_hook(nullptr);
}

}  // namespace
