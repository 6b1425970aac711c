/*
 * Checks that the started app has its progress services registered by name and connected to each
 * other. Calls go to the profile by method name, and the effect is read from another service or
 * from the saved file.
 */
#include "support/AppFixture.h"

#include "engine/Services.h"
#include "globals/AchievementManager.h"
#include "globals/AppLifecycle.h"
#include "globals/PlayerProfileManager.h"

#include <QFile>

namespace {

using AppServicesTest = StageFixture;

TEST_F(AppServicesTest, TheAppStartsTheProgressServicesWiredTogether) {
    for (const char* name : {"Curriculum", "Profile", "ContentFilter", "Gamification", "Achievements"})
        EXPECT_NE(Services::find(name), nullptr) << name;
    // invokeMethod returns false when no method matches the name and arguments, so the assertions
    // around these calls catch a renamed or no longer invokable method.
    QObject* profile = Services::find("Profile");
    // The badges follow the login streak of the profile they were started after.
    ASSERT_TRUE(QMetaObject::invokeMethod(profile, "register_login"));
    EXPECT_EQ(Services::get<AchievementManager>("Achievements")->counter("best_streak"), 1);
    // The profile checks streams against the curriculum; the filter answers with what it keeps.
    ASSERT_TRUE(QMetaObject::invokeMethod(profile, "set_identity", Q_ARG(QString, "Amina"), Q_ARG(QString, "3AS"),
                                          Q_ARG(QString, "tm")));
    // The stream goes in as "tm" and the filter reports it as "mathematics".
    QString filiere;
    ASSERT_TRUE(QMetaObject::invokeMethod(Services::find("ContentFilter"), "current_filiere",
                                          Q_RETURN_ARG(QString, filiere)));
    EXPECT_EQ(filiere, "mathematics");
    EXPECT_EQ(profile->property("selected_year").toString(), "3AS");
}

TEST_F(AppServicesTest, GoingToTheBackgroundSavesTheProfile) {
    // The file must already exist for remove to succeed; once it is gone, its presence below can
    // come only from the background save.
    ASSERT_TRUE(QFile::remove(data_path("student_profile.json")));
    Services::get<AppLifecycle>("AppLifecycle")->on_background();
    EXPECT_TRUE(QFile::exists(data_path("student_profile.json")));
}

}  // namespace
