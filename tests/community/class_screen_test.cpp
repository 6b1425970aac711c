// The virtual classes screen against the loopback backend: teacher T, pupils A and B.
#include "CommunityFixture.h"

#include "cloud/BackendService.h"
#include "community/ClassScreen.h"
#include "community/TeacherScreen.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/AssignmentGame.h"
#include "engine/ScreenRegistry.h"

#include <QLineEdit>

namespace {

class ClassScreenTest : public CommunityFixture {
protected:
    // use(who) comes first, so the screen is built for that learner. A failed opening is only
    // noted here, since ASSERT_TRUE can't be used in a function that returns a value; the caller
    // then holds null.
    ClassScreen* classes(Learner& who) {
        use(who);
        auto* screen = open<ClassScreen>(ClassScreen::PATH);
        EXPECT_TRUE(screen);
        return screen;
    }
    static QStringList ranking(QWidget* screen) { return rows(child(screen, "Ranking"), "MemberRow", "MemberName"); }
    static QStringList assignments(QWidget* screen) {
        return rows(child(screen, "Assignments"), "AssignmentRow", "AssignmentTitle");
    }
    static bool loaded(QWidget* screen, int members) {
        return wait_until([&] { return ranking(screen).size() == members; });
    }
};

TEST_F(ClassScreenTest, WithoutAClassNothingLoads) {
    auto* screen = classes(A);
    EXPECT_FALSE(child(screen, "JoinedLine")->isVisible());
    EXPECT_TRUE(child(screen, "Ranking")->children().size() <= 1) << "only its layout";
    EXPECT_EQ(child<QLineEdit>(screen, "CodeField")->maxLength(), 6);
    // Neither button waits for a reply here; the missing class and the empty name are enough to
    // answer at once.
    press(screen, "RefreshButton");
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("لست في أي قسم بعد."));
    press(screen, "CreateButton");
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("أدخل اسم القسم أولاً."));
}

TEST_F(ClassScreenTest, CreatingShowsTheCodeWithoutMakingTheTeacherAMember) {
    auto* screen = classes(T);
    child<QLineEdit>(screen, "ClassNameField")->setText(QStringLiteral(" 3AS رياضيات "));
    press(screen, "CreateButton");
    ASSERT_TRUE(settled(screen, "Status"));
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("تم إنشاء القسم ✔"));
    // The code is read from the database and not from the screen, so the label is checked against
    // what was stored.
    const QString code = sql(QStringLiteral("select code from classes")).value();
    EXPECT_EQ(text(screen, "CreatedCode"), QStringLiteral("الرمز: ") + code);
    EXPECT_TRUE(child(screen, "CreatedCode")->isVisible());
    EXPECT_FALSE(child(screen, "JoinedLine")->isVisible());
    // class_code names the class a learner joined; owning one leaves it empty, and so the teacher
    // has no ranking row either.
    EXPECT_TRUE(T.profile->class_code().isEmpty());
    EXPECT_TRUE(ranking(screen).isEmpty());
}

TEST_F(ClassScreenTest, JoiningInLowerCaseShowsTheClassAndLoadsOnlyTheRanking) {
    // With false the class starts without pupils, so A's row is the only one after joining; the
    // tests that call it without an argument wait for two rows.
    const QString code = class_of_t(false);
    assign(code, QStringLiteral("واجب الدوال"), QStringLiteral("ported/ALL"), {"q1"});
    auto* screen = classes(A);
    child<QLineEdit>(screen, "CodeField")->setText(code.toLower());
    press(screen, "JoinButton");
    ASSERT_TRUE(loaded(screen, 1));
    // The profile holds the code as the class has it, not the lower-case text that was typed.
    EXPECT_EQ(A.profile->class_code(), code);
    EXPECT_EQ(text(screen, "JoinedLine"), QStringLiteral("قسمُك الحالي: ") + code);
    EXPECT_TRUE(text(screen, "Status").startsWith(QStringLiteral("انضممت إلى"))) << "the join message stays";
    EXPECT_TRUE(assignments(screen).isEmpty()) << "assignments wait for the next visit";
    EXPECT_EQ(ranking(screen), QStringList{QStringLiteral("أمينة  (أنت)")});

    go_back();
    auto* again = classes(A);
    // The second visit finds the stored class code and loads the assignments too; title and card
    // count make up the row, here one card.
    ASSERT_TRUE(wait_until([&] { return assignments(again).size() == 1; }));
    EXPECT_EQ(assignments(again), QStringList{QStringLiteral("واجب الدوال  (1 بطاقة)")});
}

TEST_F(ClassScreenTest, RefreshClearsItsWaitingLine) {
    const QString code = class_of_t();
    auto* screen = classes(A);
    ASSERT_TRUE(loaded(screen, 2));
    press(screen, "RefreshButton");
    // Read before any wait, while the request is still open. The line must then become empty, or a
    // learner would go on seeing a refresh that has ended.
    EXPECT_TRUE(text(screen, "Status").startsWith(ClassScreen::REFRESHING));
    ASSERT_TRUE(wait_until([&] { return text(screen, "Status").isEmpty(); }));
    EXPECT_EQ(ranking(screen).size(), 2);
}

TEST_F(ClassScreenTest, OnlyTheLearnersOwnRowIsMarkedAmongNamesakes) {
    // B takes A's name before the class is made, so the name can't tell the two rows apart; a
    // match by name would mark both.
    B.profile->set_identity(A.profile->student_name(), QStringLiteral("1AS"), QStringLiteral("science_core"));
    class_of_t();
    auto* screen = classes(A);
    ASSERT_TRUE(loaded(screen, 2));
    EXPECT_EQ(ranking(screen).count(QStringLiteral("أمينة  (أنت)")), 1);
    EXPECT_EQ(ranking(screen).count(QStringLiteral("أمينة")), 1);
}

TEST_F(ClassScreenTest, SolvingHandsACopyOfTheRowToTheAssignmentGame) {
    const QString code = class_of_t();
    // An empty title is shown and handed on as the default word, so the game gets the text the
    // pupil saw.
    const QString id = assign(code, QString(), QStringLiteral("ported/ALL"), {"q1", "q2"});
    auto* screen = classes(A);
    ASSERT_TRUE(wait_until([&] { return assignments(screen).size() == 1; }));
    EXPECT_EQ(assignments(screen), QStringList{QStringLiteral("واجب  (2 بطاقة)")});
    press(child(screen, "Assignments"), "SolveButton");
    frames(40);
    EXPECT_EQ(ScreenRegistry::path_of(current()), AssignmentGame::PATH);
    const QVariantMap handed = A.backend->active_assignment;
    EXPECT_EQ(handed.value("id").toString(), id);
    EXPECT_EQ(handed.value("title").toString(), QStringLiteral("واجب"));
    EXPECT_EQ(handed.value("source_file").toString(), QStringLiteral("ported/ALL"));
    EXPECT_EQ(handed.value("card_ids").toStringList(), (QStringList{"q1", "q2"}));
}

TEST_F(ClassScreenTest, TheDashboardAboveNeverReplacesTheSuspendedLists) {
    const QString code = class_of_t();
    assign(code, QStringLiteral("واجب أ"), QStringLiteral("ported/ALL"), {"q1"});
    use(T);
    const auto other = wait_for<bool, const QString&, const QVariantMap&>(
        [&](auto reply) { T.backend->create_class(QStringLiteral("فوج ب"), reply); });
    const QString other_code = std::get<2>(other).value("code").toString();

    auto* screen = classes(A);
    ASSERT_TRUE(loaded(screen, 2));
    ASSERT_TRUE(wait_until([&] { return assignments(screen).size() == 1; }));
    // Snapshots from before the dashboard opens; the same rows are expected while it is on top and
    // after it closes.
    const QStringList members = ranking(screen), set = assignments(screen);

    press(screen, "TeacherButton");
    frames(40);
    auto* dashboard = qobject_cast<TeacherScreen*>(current());
    ASSERT_TRUE(dashboard);
    // Settling is awaited twice: the dashboard's first status must be over before the press, or it
    // could pass for the answer about the other class.
    ASSERT_TRUE(settled(dashboard, "Status"));
    child<QLineEdit>(dashboard, "CodeField")->setText(other_code);
    press(dashboard, "LoadButton");
    ASSERT_TRUE(settled(dashboard, "Status"));
    EXPECT_EQ(text(dashboard, "Status"), QStringLiteral("لا يوجد تلاميذ بعد في هذا القسم. شارك رمز القسم مع تلاميذك لينضمّوا."));
    EXPECT_EQ(ranking(screen), members);
    EXPECT_EQ(assignments(screen), set);
    go_back();
    // The same object returns, not a new screen that happened to load equal lists.
    EXPECT_EQ(current(), screen);
    EXPECT_EQ(ranking(screen), members);
    EXPECT_EQ(assignments(screen), set);
}

}  // namespace
