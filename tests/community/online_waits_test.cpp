// Taps and departures during the backend's waits: a double tap makes one class or assignment, and
// a screen left while its requests are out is never written to afterwards.
#include "CommunityFixture.h"

#include "community/ClassScreen.h"
#include "community/LeaderboardScreen.h"
#include "community/TeacherScreen.h"

#include <QLineEdit>

namespace {

class OnlineWaitsTest : public CommunityFixture {};

TEST_F(OnlineWaitsTest, ADoubleTapCreatesOnce) {
    use(T);
    auto* classes = open<ClassScreen>(ClassScreen::PATH);
    child<QLineEdit>(classes, "ClassNameField")->setText(QStringLiteral("فوج"));
    press(classes, "CreateButton");
    press(classes, "CreateButton");
    ASSERT_TRUE(settled(classes, "Status"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from classes")).value(), QStringLiteral("1"));
    const QString code = sql(QStringLiteral("select code from classes")).value();

    bank(QStringLiteral("ported/ALL"), nlohmann::json::array({mcq("q1"), mcq("q2"), mcq("q3")}));
    T.profile->set_class_code(code);
    auto* dashboard = open<TeacherScreen>(TeacherScreen::PATH);
    ASSERT_TRUE(settled(dashboard, "Status"));
    press(dashboard, "CreateAssignmentButton");
    press(dashboard, "CreateAssignmentButton");
    ASSERT_TRUE(settled(dashboard, "CardStatus"));
    EXPECT_EQ(text(dashboard, "CardStatus"), QStringLiteral("تم إنشاء الواجب ✔"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from assignments")).value(), QStringLiteral("1"));
}

TEST_F(OnlineWaitsTest, LeavingDuringEveryWaitLeavesNothingBehind) {
    const QString code = class_of_t();
    A.profile->set_class_code(code);
    use(A);
    const QString paths[] = {ClassScreen::PATH, TeacherScreen::PATH, LeaderboardScreen::PATH};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        server->hold_rest = true;
        change_scene(path);
        QPointer<QWidget> screen = current();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(wait_until([&] { return server->held_count() >= 1; }));
        go_back();
        EXPECT_FALSE(screen) << "the screen is freed on the way back";
        server->hold_rest = false;
        server->release_held();
        // Any later request of the learner is answered after the held ones were delivered.
        wait_for<bool>([&](auto reply) { A.backend->submit_score(reply); });
        frames(2);
    }
}

}  // namespace
