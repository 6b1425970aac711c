// The journey, path and mission cards and the feature cards of the lessons page.
#include "HubFixture.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "support/FakeAudio.h"
#include "home/HubLinks.h"
#include "home/MainMenu.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>

class HubCards : public HubFixture {
protected:
    // findChildren returns siblings in the order they were added to their parent, so the list
    // compares against the path from its first step to its last.
    QStringList step_states(QWidget* page) {
        QStringList out;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>(QStringLiteral("JourneyStepButton")))
            out << b->property("journey_state").toString();
        return out;
    }
    // Drops the right-to-left marks (U+200F) so that expected texts can be written without them. A
    // missing label gives an empty string, which makes a comparison with real text fail instead of
    // crashing the test.
    QString label_text(QWidget* root, const QString& name) {
        auto* l = root->findChild<QLabel*>(name);
        return l ? l->text().remove(QChar(0x200F)) : QString();
    }
};

TEST_F(HubCards, JourneyPathFollowsTheLevel) {
    // Index n holds the XP at which level n + 1 starts, so 500 is level 4 and 850 is level 5. The
    // path shows four steps and starts over after each four levels: the current step is (level -
    // 1) % 4. Level 4 gives 3, so three steps are done; level 5 gives 0; level 18 gives 17 % 4 =
    // 1, so one step is done and the second is current.
    const int thresholds[] = {0, 100, 250, 500, 850};
    struct Case {
        qint64 xp;
        QStringList states;
    } cases[] = {
        {0, {"current", "locked", "locked", "locked"}},
        {thresholds[3], {"done", "done", "done", "current"}},         // level 4
        {thresholds[4], {"current", "locked", "locked", "locked"}},  // level 5 starts again
        {10000000, {"done", "current", "locked", "locked"}},         // level 18, the highest
    };
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    // add_xp takes an increment while the table holds totals, so each pass adds the difference:
    // 500, then 350 to reach 850. The cases must stay in ascending order.
    qint64 given = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        profile->add_xp(int(c.xp - given));
        given = c.xp;
        MainMenu* home = open_home();
        EXPECT_EQ(step_states(home->page(0)), c.states);
        for (QAbstractButton* b : home->page(0)->findChildren<QAbstractButton*>(QStringLiteral("JourneyStepButton"))) {
            const bool locked = b->property("journey_state") == QLatin1String("locked");
            EXPECT_EQ(b->isEnabled(), !locked);
            // Compares both ways: a locked step must refuse focus, and a done or current step must
            // still accept it.
            EXPECT_EQ(b->focusPolicy() == Qt::NoFocus, locked);
        }
    }
}

TEST_F(HubCards, DefaultsWithoutGamification) {
    // Removed before the home screen opens, so the page is built without the service and has to
    // show level 1, 0 of 100 points and 0 of 3 missions.
    Services::remove(QStringLiteral("Gamification"));
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    QWidget* page = home->page(0);
    EXPECT_EQ(step_states(page), (QStringList{"current", "locked", "locked", "locked"}));
    EXPECT_EQ(label_text(page, QStringLiteral("DailyMissionCount")), QStringLiteral("0 من 3"));
    auto* bar = page->findChild<QProgressBar*>(QStringLiteral("LevelProgress"));
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->toolTip(), QStringLiteral("0 من 100 نقطة للمستوى التالي"));
    // Checks the start of the line alone, which leaves the rest of the statistics free to change.
    EXPECT_TRUE(label_text(page, QStringLiteral("JourneyStats")).startsWith(QStringLiteral("المستوى 1 • 0 XP")));
}

TEST_F(HubCards, MissionRowsShowTheChallengeAndTheTaskCounter) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    auto* g = Services::get<GamificationManager>(QStringLiteral("Gamification"));
    profile->mark_daily_done();
    // The expected numbers come from the manager itself, after the daily challenge was marked
    // done, so the test does not fix the counting rule, just that the card shows the same figures.
    const QVariantMap daily = g->daily_summary();
    MainMenu* home = open_home();
    QWidget* page = home->page(0);
    EXPECT_EQ(label_text(page, QStringLiteral("DailyMissionCount")),
              QStringLiteral("%1 من %2").arg(daily.value("done").toInt()).arg(daily.value("total").toInt()));
    QList<QAbstractButton*> rows = page->findChildren<QAbstractButton*>(QStringLiteral("MissionRow"));
    // Guards the indexing below. The rows have a fixed order: the review cards, the daily
    // challenge, then the journey.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[0]->property("mission_done").toBool());
    EXPECT_TRUE(rows[1]->property("mission_done").toBool());
    EXPECT_EQ(label_text(rows[1], QStringLiteral("MissionDetail")), QStringLiteral("مكتمل اليوم"));
    EXPECT_EQ(label_text(rows[1], QStringLiteral("MissionMark")), QStringLiteral("تم"));
    EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("MissionIcon"))->property("icon_name").toString(),
              QStringLiteral("award"));
    // The review row must agree with the due count that the home screen has cached.
    EXPECT_EQ(label_text(rows[0], QStringLiteral("MissionDetail")), QStringLiteral("%1 بطاقة للمراجعة").arg(home->due_cache()));
    // A done row still opens the challenge.
    stand_in({MainMenu::DAILY_CHALLENGE});
    rows[1]->click();
    frames(30);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), MainMenu::DAILY_CHALLENGE);
}

TEST_F(HubCards, ResumeFallsBackToThePrimaryChapterAndClicksOnce) {
    stand_in({QStringLiteral("games/level_manager")});
    stand_in_overlay(MainMenu::LESSON_GATE);
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    FakeAudio audio;
    Services::add(QStringLiteral("Audio"), &audio);
    struct Case {
        const char* name;
        QAbstractButton* button;
    } cases[] = {
        {"JourneyResume", button(home->page(0), QStringLiteral("JourneyResume"))},
        {"journey mission row", home->page(0)->findChildren<QAbstractButton*>(QStringLiteral("MissionRow")).value(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        audio.log.clear();
        StandInOverlay::log.clear();
        c.button->click();
        // Comparing the whole log catches a doubled sound as well as a missing one: two clicks
        // would give two entries.
        EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});
        EXPECT_EQ(StandInOverlay::log, QStringList{QStringLiteral("open:3AS_MATH_M3_LESSON")});
    }
}

TEST_F(HubCards, DreamPlanCardTellsTheChosenInterest) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    QWidget* card = named(open_home()->page(0), QStringLiteral("DreamPlanCard"));
    EXPECT_EQ(label_text(card, QStringLiteral("CardText")),
              QStringLiteral("ماذا تحب أن تصبح؟ اختر اهتمامك، ولنقترح خطوة دراسة مناسبة اليوم."));
    HubLinks::links().dream_goal = [] { return QVariantMap{{"id", "health"}, {"label", "الطب والصحة"}}; };
    // A new home is opened because the first card was built before the hook was set.
    card = named(open_home()->page(0), QStringLiteral("DreamPlanCard"));
    EXPECT_EQ(label_text(card, QStringLiteral("CardText")),
              QStringLiteral("اهتمامي: الطب والصحة. التدريب والفهم خطوتان يمكنك بناؤهما اليوم."));
}

TEST_F(HubCards, FeatureCardButtonsOpenWithoutTheClick) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    struct Case {
        const char* card;
        const char* path;
    } cases[] = {{"DreamPlanCard", "ui/DreamPlanScreen"},
                 {"EscapeRoomCard", "games/escape_classroom/EscapeGame"},
                 {"RouteLabCard", "games/route_engineer/RouteLabGame"}};
    FakeAudio audio;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        stand_in({QString::fromLatin1(c.path)});
        MainMenu* home = open_home();
        Services::add(QStringLiteral("Audio"), &audio);
        // Cleared after the home screen has opened, so the log holds just what the press causes.
        audio.log.clear();
        button(named(home->page(0), QString::fromLatin1(c.card)), QStringLiteral("CardButton"))->click();
        frames(30);
        EXPECT_TRUE(audio.log.isEmpty());
        EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QString::fromLatin1(c.path));
    }
}

TEST_F(HubCards, FocusMissionCardReadsTodaysMission) {
    struct Case {
        bool done;
        const char* title;
        const char* button;
    } cases[] = {{false, "🎯 مهمتك اليوم — 4 أسئلة", "ابدأ الآن"}, {true, "✅ مهمة اليوم مكتملة", "أعد المهمة"}};
    learner(QStringLiteral("4AM"), QStringLiteral("common_core"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        // Starts empty in each pass, so the later match with 4AM also proves that building the
        // card called the hook.
        QString asked_year;
        // done is copied into the lambda, while the year is written back through the reference.
        HubLinks::links().focus_mission_done_today = [&, done = c.done](const QString& year) {
            asked_year = year;
            return done;
        };
        QWidget* card = named(open_home()->page(0), QStringLiteral("DailyFocusMissionCard"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(asked_year, QStringLiteral("4AM"));
        // The titles and button texts hold Arabic and emoji, so they need fromUtf8; fromLatin1
        // would garble them.
        EXPECT_EQ(label_text(card, QStringLiteral("FocusMissionTitle")), QString::fromUtf8(c.title));
        EXPECT_EQ(button(card, QStringLiteral("FocusMissionButton"))->text(), QString::fromUtf8(c.button));
    }
}
