// What the lessons and exercises pages show for each year and stream.
#include "HubFixture.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/progress/PlayerProfileManager.h"
#include "support/FakeGameCatalog.h"
#include "home/MainMenu.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

namespace {
// One learner and the cards the lessons page owes them. A false flag is checked as strictly as a
// true one, since the test compares it with whether the card was found. One flag covers both the
// escape room and the route lab, which have to appear or stay away together.
struct LessonsCase {
    const char* year;
    const char* stream;
    bool focus_mission, escape_and_route, journey;
};

// The year alone does not settle the cards: 3AS gets all of them in three streams and none in the
// other three. 4AM has the focus mission without the others, so that flag cannot be folded into
// the rest.
const LessonsCase kLessons[] = {
    {"4AM", "common_core", true, false, false},
    {"1AS", "science_core", false, false, false},
    {"1AS", "letters_core", false, false, false},
    {"2AS", "mathematics", false, false, false},
    {"2AS", "lettres_philo", false, false, false},
    {"3AS", "mathematics", true, true, true},
    {"3AS", "technical_math", true, true, true},
    {"3AS", "experimental_sciences", true, true, true},
    {"3AS", "lettres_philo", false, false, false},
    {"3AS", "foreign_languages", false, false, false},
    {"3AS", "economy_management", false, false, false},
};

struct ExercisesCase {
    const char* year;
    const char* stream;
    const char* focus;   // the focus-mode label, or null when absent
    const char* papers;  // the past-papers label, or null when absent
};

// A null label means the button must be absent, not that its text goes unchecked. The two columns
// vary separately: 1AS science_core has focus mode but no papers, 3AS lettres_philo has papers but
// no focus mode.
const ExercisesCase kExercises[] = {
    {"4AM", "common_core", "وضع التركيز — ابدأ من الأساس", "مواضيع BEM"},
    {"1AS", "science_core", "وضع التركيز — ابدأ من الأساس", nullptr},
    {"2AS", "mathematics", nullptr, nullptr},
    {"3AS", "mathematics", "تركيز BAC الكبير — 3AS", "مواضيع البكالوريا"},
    {"3AS", "experimental_sciences", "تركيز BAC الكبير — 3AS", "مواضيع البكالوريا"},
    {"3AS", "lettres_philo", nullptr, "مواضيع البكالوريا"},
    {"3AS", "economy_management", nullptr, "مواضيع البكالوريا"},
};

// Tells the look from the background colour of the button's own "normal" style box override. A
// null button, or one without that override, counts as not primary, so the result of a lookup can
// be passed straight in.
bool primary(QAbstractButton* b) {
    const StyleBox* box = b ? Themes::stylebox_override(b, QStringLiteral("normal")) : nullptr;
    return box && box->bg_color == QColor("#3948B5");
}
}  // namespace

class HubPages : public HubFixture {};

TEST_F(HubPages, LessonsPageCardsFollowYearAndStream) {
    for (const LessonsCase& c : kLessons) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream);
        learner(QString::fromLatin1(c.year), QString::fromLatin1(c.stream));
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        QWidget* page = home->page(0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(named(page, QStringLiteral("DailyFocusMissionCard")) != nullptr, c.focus_mission);
        EXPECT_EQ(named(page, QStringLiteral("EscapeRoomCard")) != nullptr, c.escape_and_route);
        EXPECT_EQ(named(page, QStringLiteral("RouteLabCard")) != nullptr, c.escape_and_route);
        EXPECT_EQ(button(page, QStringLiteral("StudyJourneyButton")) != nullptr, c.journey);
        for (const char* always : {"LearningJourneyCard", "JourneyPathCard", "DailyMissionCenter", "TodaySessionCard",
                                   "DreamPlanCard"})
            EXPECT_NE(named(page, QString::fromLatin1(always)), nullptr) << always;
        EXPECT_TRUE(primary(button(page, QStringLiteral("ShortMissionButton")))) << "the first gold button";
        EXPECT_FALSE(primary(button(page, QStringLiteral("AllLessonsButton"))));
        if (c.escape_and_route) {
            // Escape room, route lab, mission card, in that order.
            const QList<QWidget*> all = page->findChildren<QWidget*>();
            EXPECT_LT(all.indexOf(named(page, QStringLiteral("EscapeRoomCard"))), all.indexOf(named(page, QStringLiteral("RouteLabCard"))));
            EXPECT_LT(all.indexOf(named(page, QStringLiteral("RouteLabCard"))),
                      all.indexOf(named(page, QStringLiteral("DailyFocusMissionCard"))));
        }
    }
}

TEST_F(HubPages, LessonsOfTheYearAreListedInFileOrderOrANoteWhenNone) {
    struct Case {
        const char* year;
        const char* stream;
    } cases[] = {{"4AM", "common_core"}, {"1AS", "science_core"}, {"2AS", "mathematics"}, {"3AS", "mathematics"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        learner(QString::fromLatin1(c.year), QString::fromLatin1(c.stream));
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        // The same list the page is checked against below: its level must match the learner's
        // year, its files must be in order, and its size must equal the number of rows.
        const QVariantList lessons = home->_gather_lessons();
        ASSERT_FALSE(lessons.isEmpty());
        QStringList files;
        for (const QVariant& e : lessons) {
            EXPECT_EQ(e.toMap().value("level").toString(), QString::fromLatin1(c.year));
            files << e.toMap().value("file").toString();
        }
        // Sorting a copy and comparing shows whether the list was already ascending: a, c, b would
        // become a, b, c and differ.
        QStringList sorted = files;
        sorted.sort();
        EXPECT_EQ(files, sorted);
        // The count only matches once every batch of rows has arrived, so this needs open_home()
        // rather than open_home_unsettled(), after which no row exists yet.
        EXPECT_EQ(home->page(0)->findChildren<QAbstractButton*>(QStringLiteral("LessonRow")).size(), lessons.size());
        EXPECT_EQ(named(home->page(0), QStringLiteral("NoLessons")), nullptr);
    }
}

// The rows lie below the first screenful: they come a few a frame after the page, and a hub
// closed meanwhile stops them.
TEST_F(HubPages, LessonRowsComeInTheFramesAfterThePage) {
    learner(QStringLiteral("4AM"), QString());
    // The hub opens on this tab, so page 0 is the one built at opening and its rows are still to
    // come.
    MainMenu::_last_tab = 0;
    MainMenu* home = open_home_unsettled();
    ASSERT_NE(home, nullptr);
    const qsizetype all = home->_gather_lessons().size();
    // With no more lessons than one batch, the first frame would bring them all and the partial
    // count checked below would prove nothing.
    ASSERT_GT(all, MainMenu::LESSON_ROWS_PER_FRAME);
    // Searches the page again on each call, so every check sees the rows present at that moment.
    auto rows = [&] { return home->page(0)->findChildren<QAbstractButton*>(QStringLiteral("LessonRow")).size(); };
    EXPECT_EQ(rows(), 0);
    frames(1);
    EXPECT_EQ(rows(), MainMenu::LESSON_ROWS_PER_FRAME);
    // The division drops a remainder and the extra frame makes up for it. With 10 lessons at 4 a
    // frame, say, 4 are already there and 10 / 4 + 1 = 3 more frames are ample for the other 6.
    frames(int(all / MainMenu::LESSON_ROWS_PER_FRAME) + 1);
    EXPECT_EQ(rows(), all);

    MainMenu* again = open_home_unsettled();
    ASSERT_NE(again, nullptr);
    // Deleted before any frame has run, while its rows are still queued. Nothing is expected
    // afterwards except that the frames pass without touching the deleted hub.
    delete again;
    frames(3);  // the queued rows find their hub gone
}

// On a phone the cards below the first screenful come in the frame after the page, laid out in
// place below the ones above them; a wide window, and a page first opened by its tab, get them at
// once.
TEST_F(HubPages, CardsBelowTheFirstScreenfulComeInTheNextFrameOnAPhone) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    // This one card stands for all those held back to the next frame.
    const auto rest = [](MainMenu* home) { return named(home->page(0), QStringLiteral("TodaySessionCard")); };
    MainMenu::_last_tab = 0;
    MainMenu* home = open_home_unsettled();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(named(home->page(0), QStringLiteral("DailyMissionCenter")), nullptr);
    EXPECT_EQ(rest(home), nullptr);
    frames(1);
    QWidget* today = rest(home);
    ASSERT_NE(today, nullptr);
    // In Qt a child added to a parent already on screen stays hidden until it is shown, so finding
    // the card is not enough.
    EXPECT_TRUE(today->isVisible());
    QWidget* above = button(home->page(0), QStringLiteral("ShortMissionButton"));
    ASSERT_NE(above, nullptr);
    const QWidget* columns = today->parentWidget();
    // Both points are mapped to the hub because the widgets may have different parents. A button
    // at y 300 and 48 high ends at 348, and the card must start below that.
    EXPECT_GT(today->mapTo(home, QPoint(0, 0)).y(), above->mapTo(home, QPoint(0, above->height())).y());
    EXPECT_EQ(today->width(), columns->width()) << "one column, full width";
    EXPECT_NE(button(home->page(0), QStringLiteral("AllLessonsButton")), nullptr);

    // The size has to change before the hub opens, since the choice between one step and two is
    // checked right after opening. The phone size is put back for the cases that follow.
    stage->resize(1100, 1400);
    home = open_home_unsettled();
    EXPECT_NE(rest(home), nullptr) << "a wide window shows them in its first frame";
    stage->resize(412, 915);

    MainMenu::_last_tab = 1;
    home = open_home_unsettled();
    home->_select_tab(0);
    EXPECT_NE(rest(home), nullptr) << "a tab's page is whole when it shows";
    frames(2);
    // Exactly one card after further frames: a rest that was also queued would have added a
    // second.
    EXPECT_EQ(home->page(0)->findChildren<QWidget*>(QStringLiteral("TodaySessionCard")).size(), 1);

    // Left for another tab before the next frame, the page gets the rest while hidden.
    MainMenu::_last_tab = 0;
    home = open_home_unsettled();
    home->_select_tab(1);
    frames(1);
    home->_select_tab(0);
    // Delivers the pending layout requests at once. Without them the positions compared below
    // could still be those from before the page was shown again.
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(rest(home), nullptr);
    EXPECT_TRUE(rest(home)->isVisible());
    // Looked up afresh, because the earlier pointer belongs to the first hub opened in this test.
    above = button(home->page(0), QStringLiteral("ShortMissionButton"));
    EXPECT_GT(rest(home)->mapTo(home, QPoint(0, 0)).y(), above->mapTo(home, QPoint(0, above->height())).y());
}

TEST_F(HubPages, ExercisesPageLaunchersFollowYearAndStream) {
    for (const ExercisesCase& c : kExercises) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream);
        learner(QString::fromLatin1(c.year), QString::fromLatin1(c.stream));
        // Set before opening so that the hub starts on the exercises page.
        MainMenu::_last_tab = 1;
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        QWidget* page = home->page(1);
        QAbstractButton* focus = button(page, QStringLiteral("FocusModeButton"));
        QAbstractButton* papers = button(page, QStringLiteral("PastPapersButton"));
        // Stops the test unless button and label are both there or both missing, so a button that
        // was found always has a label to compare with.
        ASSERT_EQ(focus != nullptr, c.focus != nullptr);
        // U+FE0F, the emoji variation selector, is taken out of the expected text only, so the
        // button itself must not carry it.
        if (focus) EXPECT_EQ(focus->text(), QString::fromUtf8(c.focus).remove(QChar(0xFE0F)));
        ASSERT_EQ(papers != nullptr, c.papers != nullptr);
        if (papers) EXPECT_EQ(papers->text(), QString::fromUtf8(c.papers));
        // The first gold button has the primary look: focus mode where shown, else the review.
        EXPECT_EQ(primary(button(page, QStringLiteral("ReviewButton"))), focus == nullptr);
        if (focus) EXPECT_TRUE(primary(focus));
        EXPECT_FALSE(primary(button(page, QStringLiteral("AdaptiveSkillsButton"))));
        EXPECT_EQ(button(page, QStringLiteral("ArcadeButton")), nullptr) << "no catalog: no games hub";
        for (const char* always : {"DailyChallengeButton", "ProgressionPathButton", "MockExamButton", "SeriesButton",
                                   "DuelButton", "WeeklyRevisionButton", "MockExamHistoryButton", "GeometryButton",
                                   "GraphCalculatorButton"})
            EXPECT_NE(button(page, QString::fromLatin1(always)), nullptr) << always;
    }
}

TEST_F(HubPages, DailyChallengeAndRewardLabelsAreReadWhenThePageIsBuilt) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    MainMenu::_last_tab = 1;
    MainMenu* home = open_home();
    EXPECT_EQ(button(home->page(1), QStringLiteral("DailyChallengeButton"))->text(), QStringLiteral("تحدي اليوم"));
    home->_select_tab(0);
    QAbstractButton* reward = button(home->page(0), QStringLiteral("DailyRewardButton"));
    // The amount comes from the profile, so the check holds whatever the reward is.
    EXPECT_EQ(reward->text(), QStringLiteral("مكافأة اليوم — استلم %1 XP").arg(profile->daily_reward_amount()));
    EXPECT_FALSE(primary(reward)) << "the short mission took the primary look first";
    profile->mark_daily_done();
    profile->claim_daily_reward();
    MainMenu::_last_tab = 1;
    // The labels are fixed when a page is built, so the changed profile shows only in a newly
    // opened hub. The button pointers from the first hub are not used again.
    home = open_home();
    EXPECT_EQ(button(home->page(1), QStringLiteral("DailyChallengeButton"))->text(), QStringLiteral("تحدي اليوم (تم اليوم)"));
    home->_select_tab(0);
    EXPECT_EQ(button(home->page(0), QStringLiteral("DailyRewardButton"))->text(), QStringLiteral("مكافأة اليوم (تم الاستلام)"));
}

TEST_F(HubPages, IdentityLineAndProfileWithoutName) {
    // With an empty name the line is an invitation to start, even though year and stream are set.
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"), QString());
    MainMenu* home = open_home();
    EXPECT_EQ(home->_identity_line(), QStringLiteral("ابدأ التعلّم الآن"));
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"), QStringLiteral("سارة"));
    // Only the start is checked, as more text follows the bullet for this year. For 4AM below, the
    // year is the whole line. The same hub serves both, so the line follows the current learner at
    // each call.
    EXPECT_TRUE(home->_identity_line().startsWith(QStringLiteral("السنة الثالثة ثانوي • ")));
    learner(QStringLiteral("4AM"), QStringLiteral("common_core"), QStringLiteral("سارة"));
    EXPECT_EQ(home->_identity_line(), QStringLiteral("الرابعة متوسط"));
}

TEST_F(HubPages, GamesHubButtonOnlyWhenTheYearHasAGameWithAScreen) {
    FakeGameCatalog catalog;
    Services::add(QStringLiteral("MathGameCatalog"), &catalog);
    // The key has to be the learner's year. The scene names a screen that is not registered yet,
    // which sets up the first of the two checks.
    catalog.GAMES.insert("2AS", QVariantList{QVariantMap{{"id", "a"}, {"mechanic", "arcade"}, {"scene", "games/missing/A"}}});
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu::_last_tab = 1;
    EXPECT_EQ(button(open_home()->page(1), QStringLiteral("ArcadeButton")), nullptr);
    // Gives the same scene path a screen while the catalog stays as it was, so the screen alone
    // makes the button appear. The hub is opened again to build the page anew.
    stand_in({QStringLiteral("games/missing/A")});
    EXPECT_NE(button(open_home()->page(1), QStringLiteral("ArcadeButton")), nullptr);
}
