// The four online screens laid out with rows from the backend: nothing overlaps, is cut off or
// is squeezed, on a phone.
#include "CommunityFixture.h"
#include "support/LayoutCheck.h"

#include "community/ClassScreen.h"
#include "community/CloudScreen.h"
#include "community/LeaderboardScreen.h"
#include "community/TeacherScreen.h"

namespace {

class OnlineLayoutTest : public CommunityFixture {};

TEST_F(OnlineLayoutTest, ScreensWithRowsFitAPhone) {
    const QString code = class_of_t();
    // A long title on purpose: a short one would fit its row even in a layout that squeezes or
    // cuts text.
    assign(code, QStringLiteral("مراجعة المجال الأول: الدوال والمتتاليات"), QStringLiteral("ported/ALL"), {"q1", "q2"});
    A.profile->add_xp(12);
    use(A);
    const QString paths[] = {CloudScreen::PATH, LeaderboardScreen::PATH, ClassScreen::PATH, TeacherScreen::PATH};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // The comma keeps both calls under the one if. TeacherScreen::PATH is last in the list, so
        // the other three screens are checked before the switch.
        if (path == TeacherScreen::PATH) use(T), T.profile->set_class_code(code);
        change_scene(path);
        QWidget* screen = current();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(settled(screen, "Status"));
        // The status can settle before the assignment rows are there, and an empty list would pass
        // the layout checks without testing a row.
        if (path == ClassScreen::PATH || path == TeacherScreen::PATH)
            ASSERT_TRUE(wait_until([&] { return !rows(child(screen, "Assignments"), "AssignmentRow", "AssignmentTitle").isEmpty(); }));
        // Gives the new rows time to be laid out before their geometry is measured.
        frames(3);
        EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
    }
}

}  // namespace
