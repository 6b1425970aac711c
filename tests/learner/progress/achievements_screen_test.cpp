/*
 * Checks what the badges screen shows for given states of the profile and badge services. State is
 * changed through the services first, then the screen is opened and its cards are found by object
 * name. Icon, state text, progress bar and heading count are read from each card's labels. The
 * tests separate the progress value from the unlock record: a full bar alone does not open a lock.
 */
#include "support/AppFixture.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/progress/AchievementsScreen.h"

#include <QLabel>
#include <QProgressBar>
#include <functional>

namespace {

class AchievementsScreenTest : public StageFixture {
protected:
    AchievementsScreen* open() {
        auto* screen = new AchievementsScreen;
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        return screen;
    }
    // Card names are built from the badge id, so a test can address one badge without knowing its
    // position.
    static QWidget* card(AchievementsScreen* s, const QString& id) { return s->findChild<QWidget*>("Badge_" + id); }
    // The icon is a picture named by its emoji.
    static QString text(QWidget* card, const char* name) {
        const QLabel* label = card->findChild<QLabel*>(name);
        // A label with a picture has no text to compare, so its accessible name is used; one
        // without a picture gives its plain text.
        return label->pixmap().isNull() ? label->text() : label->accessibleName();
    }
    static QString count(AchievementsScreen* s) { return s->findChild<QLabel*>("CountLine")->text(); }
};

TEST_F(AchievementsScreenTest, WithNothingUnlockedEveryCardShowsTheLockAndItsGoal) {
    AchievementsScreen* screen = open();
    // The two invisible marks isolate the count left to right, so the Arabic sentence around it
    // cannot swap its numbers.
    EXPECT_EQ(count(screen), QStringLiteral("\u20660 / 24\u2069 مفتوح"));
    const auto& table = AchievementManager::table();
    ASSERT_EQ(table.size(), 24u);
    for (const auto& badge : table) {
        SCOPED_TRACE(badge.id);
        QWidget* c = card(screen, QString::fromLatin1(badge.id));
        ASSERT_TRUE(c);
        EXPECT_EQ(text(c, "Icon"), QStringLiteral("🔒"));
        EXPECT_EQ(text(c, "State"), QStringLiteral("0 / %1").arg(badge.goal));
        EXPECT_EQ(text(c, "BadgeTitle"), QString::fromUtf8(badge.title));
        EXPECT_EQ(c->findChild<QProgressBar*>("Bar")->value(), 0);
    }
}

TEST_F(AchievementsScreenTest, CardsFollowTheUnlockRecordNotTheValue) {
    // In the first case 6000 XP are capped to 5000 / 5000 and fill the bar, yet the lock and the
    // count of 0 stay. A combo of 4 out of 10 gives a bar of 40.
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* badge;
        QString icon, state;
        int bar;
        QString count;
    } cases[] = {
        {"XP given to the profile directly, not yet evaluated",
         [] { Services::get<PlayerProfileManager>("Profile")->add_xp(6000); }, "xp_5000", QStringLiteral("🔒"),
         QStringLiteral("5000 / 5000"), 100, QStringLiteral("\u20660 / 24\u2069 مفتوح")},
        {"unlocked badge with an empty icon",
         [] { Services::get<AchievementManager>("Achievements")->record_answer({}, true); }, "first_steps", QString(),
         QStringLiteral("✔"), 100, QStringLiteral("\u20661 / 24\u2069 مفتوح")},
        {"unlocked badge with its icon",
         [] { Services::get<AchievementManager>("Achievements")->note_combo(12); }, "combo_10", QStringLiteral("🔥"),
         QStringLiteral("✔"), 100, QStringLiteral("\u20661 / 24\u2069 مفتوح")},
        {"partial progress", [] { Services::get<AchievementManager>("Achievements")->note_combo(4); }, "combo_10",
         QStringLiteral("🔒"), QStringLiteral("4 / 10"), 40, QStringLiteral("\u20660 / 24\u2069 مفتوح")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture again for each case, so unlocks from the one before cannot raise the
        // count. The framework's own tear-down then matches the last SetUp.
        TearDown();
        SetUp();
        // Acts on the new services and before the screen opens, since the cards are read without
        // any later refresh.
        c.act();
        AchievementsScreen* screen = open();
        QWidget* badge = card(screen, QString::fromLatin1(c.badge));
        ASSERT_TRUE(badge);
        EXPECT_EQ(text(badge, "Icon"), c.icon);
        EXPECT_EQ(text(badge, "State"), c.state);
        EXPECT_EQ(badge->findChild<QProgressBar*>("Bar")->value(), c.bar);
        EXPECT_EQ(count(screen), c.count);
    }
}

TEST_F(AchievementsScreenTest, WithoutTheBadgeServiceOnlyTheHeadingShows) {
    // Removed before opening. With no table the total is 0 as well, and no card with a bar is
    // built.
    Services::remove(QStringLiteral("Achievements"));
    AchievementsScreen* screen = open();
    EXPECT_EQ(count(screen), QStringLiteral("\u20660 / 0\u2069 مفتوح"));
    EXPECT_EQ(screen->findChild<QLabel*>("Title")->text(), QStringLiteral("★ الأوسمة"));
    EXPECT_TRUE(screen->findChildren<QProgressBar*>().isEmpty());
}

}  // namespace
