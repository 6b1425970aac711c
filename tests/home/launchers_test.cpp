// Chapter and lesson launchers, the lessons picker, the overlays, explainers and catalog rows, and
// the due-review counter.
#include "HubFixture.h"

#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "engine/Dialogs.h"
#include "engine/Layer.h"
#include "support/FakeAudio.h"
#include "support/FakeGameCatalog.h"
#include "support/LogCapture.h"
#include "home/HubLinks.h"
#include "home/MainMenu.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <nlohmann/json.hpp>

class HubLaunchers : public HubFixture {
protected:
    // Goes through the back button service instead of closing widgets directly, so the test covers
    // which layer answers the press first.
    void back() {
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
        frames(3);
        seconds(0.2);  // past the debounce
    }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    // A packaged lessons folder of our own: file name -> document text.
    void lessons(const std::vector<std::pair<QString, QByteArray>>& files) {
        // mkpath also succeeds when the folder exists, so a test can call this again to add files;
        // those written earlier stay in place.
        QDir(data_path("pack")).mkpath(QStringLiteral("lessons"));
        for (const auto& [name, text] : files) {
            QFile f(data_path("pack/lessons/" + name + ".json"));
            // In a helper, ASSERT_TRUE returns from the helper alone; the test is marked failed
            // but carries on.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        Paths::set_packaged_override(data_path("pack"));
    }
};

TEST_F(HubLaunchers, ChapterOpensItsLessonGateOrLevelScreenOrNothing) {
    struct Case {
        const char* year;
        const char* chapter;  // empty: the learner's primary chapter
        bool level_screen, gate;
        const char* expect;  // "open:<lesson>" for the gate, a screen path, or "" for nothing
    } cases[] = {
        {"3AS", "", true, true, "open:3AS_MATH_M3_LESSON"},
        {"4AM", "", true, true, "open:4AM_DZX_L01_LESSON"},
        {"1AS", "", true, true, "open:1AS_MATH_M1_LESSON"},
        {"1AS", "", false, true, ""},  // its level screen is missing: not even the lesson opens
        {"3AS", "", true, false, ""},  // the gate is not built yet
        {"3AS", "chapter-without-lesson", true, true, "games/level_manager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.chapter + (c.level_screen ? "" : " no level screen"));
        // The registry keeps its entries between passes, so all three targets are removed first
        // and each case sees just what its own flags add.
        ScreenRegistry::instance().remove(QStringLiteral("games/level_manager"));
        ScreenRegistry::instance().remove(QStringLiteral("games/level_1as_games_manager"));
        ScreenRegistry::instance().remove(MainMenu::LESSON_GATE);
        if (c.level_screen) stand_in({QStringLiteral("games/level_manager"), QStringLiteral("games/level_1as_games_manager")});
        if (c.gate) stand_in_overlay(MainMenu::LESSON_GATE);
        learner(QString::fromLatin1(c.year), QStringLiteral("mathematics"));
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        // From here the overlay log and the captured lines cover the launch alone, not the opening
        // of the home screen.
        StandInOverlay::log.clear();
        LogCapture log;
        const QString chapter = *c.chapter ? QString::fromLatin1(c.chapter) : home->_current_year_chapter().id;
        home->_launch_chapter(chapter);
        frames(40);
        const QString expect = QString::fromLatin1(c.expect);
        if (expect.startsWith(QLatin1String("open:"))) {
            EXPECT_EQ(StandInOverlay::log, QStringList{expect});
            // The gate opens over the home screen, so the stage must still show home.
            EXPECT_EQ(stage->current_screen(), home);
        } else if (expect.isEmpty()) {
            EXPECT_TRUE(StandInOverlay::log.isEmpty());
            EXPECT_EQ(stage->current_screen(), home);
            // A missing target is reported exactly once. In the fourth case the gate exists but
            // the level screen does not, and the launch still stops with that single line.
            EXPECT_EQ(log.lines().filter(QStringLiteral("MainMenu: scene not found -> ")).size(), 1);
        } else {
            EXPECT_EQ(current_path(), expect);
        }
    }
}

// The files cover each reason to keep or drop a lesson: no streams means any stream, a streams
// list must contain the learner's, another year is dropped, and so is a document without a level
// or with broken JSON. B is written before A to show that the result follows the file names and
// not the order of writing.
TEST_F(HubLaunchers, LessonGatheringKeepsTheYearInFileOrderAndCaches) {
    lessons({{QStringLiteral("3AS_B"), R"({"title":"ب","level":"3AS"})"},
             {QStringLiteral("3AS_A"), R"({"title":"أ","level":"3AS","streams":["mathematics"]})"},
             {QStringLiteral("3AS_LETTERS"), R"({"title":"آداب","level":"3AS","streams":["lettres_philo"]})"},
             {QStringLiteral("2AS_X"), R"({"title":"س","level":"2AS"})"},
             {QStringLiteral("NO_LEVEL"), R"({"title":"بلا مستوى"})"},
             {QStringLiteral("BROKEN"), "{not json"}});
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    QStringList files;
    for (const QVariant& e : home->_gather_lessons()) files << e.toMap().value("file").toString();
    EXPECT_EQ(files, (QStringList{"3AS_A", "3AS_B"}));
    // Cached per content context: a new file is not seen until the year or stream changes.
    lessons({{QStringLiteral("3AS_C"), R"({"title":"ج","level":"3AS"})"}});
    EXPECT_EQ(home->_gather_lessons().size(), 2);
    learner(QStringLiteral("3AS"), QStringLiteral("lettres_philo"));
    files.clear();
    for (const QVariant& e : home->_gather_lessons()) files << e.toMap().value("file").toString();
    // The new stream forces a fresh read, which finds 3AS_C. 3AS_A drops out because it lists
    // mathematics alone, and 3AS_LETTERS comes in.
    EXPECT_EQ(files, (QStringList{"3AS_B", "3AS_C", "3AS_LETTERS"}));
    // An unreadable document still gives a usable entry: the file name stands in for the title,
    // and the empty level matches no year.
    const QVariantMap broken = MainMenu::_read_lesson_info(QStringLiteral("BROKEN"));
    EXPECT_EQ(broken.value("title").toString(), QStringLiteral("BROKEN"));
    EXPECT_TRUE(broken.value("level").toString().isEmpty());
}

TEST_F(HubLaunchers, PickerOpensOnceClosesWithBackAndOpensTheChosenLesson) {
    stand_in_overlay(MainMenu::LESSON_GATE);
    lessons({{QStringLiteral("2AS_MATH_M1_LESSON"), R"({"title":"الدوال","level":"2AS"})"},
             {QStringLiteral("2AS_MATH_M2_LESSON"), R"({"title":"المعادلات","level":"2AS"})"}});
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // Two presses with no frame between them, as in a fast double tap; the second must not stack
    // another picker on the first.
    home->_on_lessons_pressed();
    home->_on_lessons_pressed();
    frames(2);
    EXPECT_EQ(home->findChildren<QWidget*>(QStringLiteral("LessonsPicker")).size(), 1);
    QWidget* picker = home->findChild<QWidget*>(QStringLiteral("LessonsPicker"));
    // Both lessons belong to one year, so they share a single header.
    EXPECT_EQ(picker->findChildren<QLabel*>(QStringLiteral("LevelHeader")).size(), 1);
    back();
    EXPECT_EQ(home->findChild<QWidget*>(QStringLiteral("LessonsPicker")), nullptr);
    EXPECT_EQ(stage->current_screen(), home);
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    EXPECT_EQ(nav->exit_dialog(), nullptr) << "the first back press closed the picker only";
    back();
    EXPECT_NE(nav->exit_dialog(), nullptr) << "then the home screen asks whether to leave";

    // The method is called directly, so the exit question left by the second back press does not
    // stand in the way.
    home->_on_lessons_pressed();
    frames(2);
    picker = home->findChild<QWidget*>(QStringLiteral("LessonsPicker"));
    // The row is found by its title, so the test does not depend on the order of the rows or on
    // the picker's other buttons.
    QAbstractButton* second = nullptr;
    for (QAbstractButton* b : picker->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("المعادلات")) second = b;
    ASSERT_NE(second, nullptr);
    second->click();
    frames(2);
    EXPECT_EQ(home->findChild<QWidget*>(QStringLiteral("LessonsPicker")), nullptr);
    // One entry in the whole log also shows that opening the picker and closing it with back
    // launched no lesson.
    EXPECT_EQ(StandInOverlay::log, QStringList{QStringLiteral("open:2AS_MATH_M2_LESSON")});
}

TEST_F(HubLaunchers, EmptyPickerAndPageShowTheirNotes) {
    // The package holds a lesson, but for another year, so the notes must appear because nothing
    // matches the learner and not because the folder is empty.
    lessons({{QStringLiteral("2AS_ONLY"), R"({"title":"س","level":"2AS"})"}});
    learner(QStringLiteral("4AM"), QStringLiteral("common_core"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(named(home->page(0), QStringLiteral("NoLessons")), nullptr);
    home->_on_lessons_pressed();
    QWidget* picker = home->findChild<QWidget*>(QStringLiteral("LessonsPicker"));
    // The page's note has an object name to look up, while the picker's is recognised by its text,
    // so each label is searched.
    bool note = false;
    for (QLabel* l : picker->findChildren<QLabel*>())
        note |= l->text().contains(QStringLiteral("لا توجد دروس لهذا الاختيار بعد."));
    EXPECT_TRUE(note);
}

TEST_F(HubLaunchers, OverlaysOfTheExercisesPageOpenInPlaceWhenBuilt) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    // Set before open_home, which opens the home screen on this tab.
    MainMenu::_last_tab = 1;
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    {
        LogCapture log;
        button(home->page(1), QStringLiteral("PastPapersButton"))->click();
        EXPECT_EQ(log.count(QStringLiteral("MainMenu: scene not found -> ui/AnnalesScreen")), 1);
    }
    // Registered while the home screen is already open: the target is looked up at the press, so
    // the same button works without rebuilding the page.
    stand_in_overlay(QStringLiteral("ui/AnnalesScreen"));
    button(home->page(1), QStringLiteral("PastPapersButton"))->click();
    EXPECT_EQ(StandInOverlay::log, QStringList{QStringLiteral("open")});
    // The overlay must be a direct child of the home screen, and the failed first press must not
    // have left one behind.
    EXPECT_EQ(home->findChildren<StandInOverlay*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(HubLaunchers, LaunchersOpenTheirScreensOnceRegistered) {
    struct Case {
        int tab;
        const char* button;
        const char* path;
    } cases[] = {
        {1, "ReviewButton", "ui/StudyChoiceScreen"},
        {1, "DailyChallengeButton", "games/daily_challenge/DailyChallengeGame"},
        {1, "ProgressionPathButton", "ui/ProgressionPathScreen"},
        {1, "AdaptiveSkillsButton", "ui/AdaptiveSkillsScreen"},
        {1, "MockExamButton", "games/mock_exam/MockExamGame"},
        {1, "SeriesButton", "ui/ExerciseSeriesScreen"},
        {1, "DuelButton", "games/duel/DuelGame"},
        {1, "WeeklyRevisionButton", "ui/WeeklyRevisionScreen"},
        {1, "MockExamHistoryButton", "ui/MockExamHistoryScreen"},
        {1, "GeometryButton", "games/geometry_interactive/InteractiveGeometryGame"},
        {1, "GraphCalculatorButton", "games/graph_calculator/GraphCalculatorGame"},
        {1, "FocusModeButton", "ui/FocusModuleScreen"},
        {0, "ShortMissionButton", "ui/TevDailyScreen"},
        {0, "StudyJourneyButton", "ui/StudyJourneyScreen"},
        {0, "DailyRewardButton", "ui/DailyRewardsScreen"},
        {0, "TodaySessionButton", "ui/StudyChoiceScreen"},
        {0, "FocusMissionButton", "core/DailyFocusMissionGame"},
    };
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MainMenu::_last_tab = c.tab;
        // Each case opens a new home, because the previous one ended on the launched screen.
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        QAbstractButton* b = button(home->page(c.tab), QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        b->click();  // not built yet: the pupil stays here and is told so
        frames(30);
        EXPECT_EQ(stage->current_screen(), home);
        ASSERT_NE(home->coming_soon_notice(), nullptr);
        EXPECT_TRUE(home->coming_soon_notice()->isVisible());
        // The same button on the same home is pressed again after registration, so what changes
        // the outcome is the registry alone.
        stand_in({QString::fromLatin1(c.path)});
        b->click();
        frames(30);
        EXPECT_EQ(current_path(), QString::fromLatin1(c.path));
        // Several launchers may share a screen: ReviewButton and TodaySessionButton both open
        // ui/StudyChoiceScreen. If it stayed registered after the first, the second would open it
        // at once and its check for the notice would fail.
        ScreenRegistry::instance().remove(QString::fromLatin1(c.path));
    }
}

// The parents' launcher shows on the lessons page and the account page alike: on neither while
// their screen is not built, on both once it is, and both open it.
TEST_F(HubLaunchers, TheParentsLauncherFollowsOneRuleOnBothPages) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered" : "not built");
        if (registered) stand_in({MainMenu::PARENT_SCREEN});
        for (const int tab : {0, 3}) {
            SCOPED_TRACE(tab);
            MainMenu::_last_tab = tab;
            MainMenu* home = open_home();
            ASSERT_NE(home, nullptr);
            QAbstractButton* parents = button(home->page(tab), QStringLiteral("ParentsButton"));
            EXPECT_EQ(parents != nullptr, registered);
            // With no screen registered the button is absent altogether, not just disabled, so
            // there is nothing to click.
            if (!parents) continue;
            parents->click();
            frames(40);
            EXPECT_EQ(current_path(), MainMenu::PARENT_SCREEN);
        }
    }
}

// Every launcher the hub shows, on every page, for the years and streams whose pages differ, opens
// something (a screen, an overlay, a question, a link, a switch) or says that it comes soon.
TEST_F(HubLaunchers, EveryVisibleLauncherOpensSomethingOrSaysWhyNot) {
    LinkCatcher links;
    // Hands https links to the catcher, so a press that opens one is counted here and does not
    // start a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
    // The screens the app has; every other target is not built yet.
    stand_in({QStringLiteral("ui/DailyRewardsScreen"), QStringLiteral("ui/StudentDashboard"),
              QStringLiteral("ui/AchievementsScreen"), QStringLiteral("ui/RemindersScreen")});
    // Gives the explainers page a topic to show, so that it has a button to press.
    HubLinks::links().explainer_topics = [] {
        return QVariantList{QVariantMap{{"id", "limits"}, {"title", QStringLiteral("النهايات")}}};
    };
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Collects what a pupil could press now: isVisibleTo checks visibility up to the page, and the
    // enabled test leaves out buttons such as the locked journey steps.
    auto shown_buttons = [](QWidget* page) {
        QList<QAbstractButton*> out;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(page) && b->isEnabled()) out << b;
        return out;
    };
    // Counts what lies open directly over the home screen. The coming-soon notice is left out
    // because it is checked on its own.
    auto overlays = [](MainMenu* home) {
        int n = 0;
        for (QWidget* w : home->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && w != home->coming_soon_notice() &&
                (qobject_cast<Layer*>(w) || qobject_cast<Window*>(w) || qobject_cast<StandInOverlay*>(w)))
                ++n;
        return n;
    };
    const std::pair<const char*, const char*> learners[] = {
        {"4AM", "common_core"}, {"1AS", "science_core"}, {"3AS", "mathematics"}, {"3AS", "lettres_philo"}};
    for (const auto& [year, stream] : learners) {
        learner(QString::fromLatin1(year), QString::fromLatin1(stream));
        for (int tab = 0; tab < 4; ++tab) {
            MainMenu::_last_tab = tab;
            MainMenu* home = open_home();
            ASSERT_NE(home, nullptr);
            // Counted once per page; the loop then goes by index, since the button pointers do not
            // survive a new home screen.
            const int count = int(shown_buttons(home->page(tab)).size());
            EXPECT_GT(count, 0);
            for (int i = 0; i < count; ++i) {
                // A press may have replaced the home screen, so the old pointer is just compared
                // here, not used, before a new one is opened.
                if (qobject_cast<MainMenu*>(current()) != home) {
                    home = open_home();  // the last press left this home screen behind
                    ASSERT_NE(home, nullptr);
                }
                // The list is collected afresh for each press. value(i) gives null if the page now
                // has fewer buttons, and the assert below reports that instead of reading past the
                // end.
                QAbstractButton* b = shown_buttons(home->page(tab)).value(i);
                ASSERT_NE(b, nullptr);
                SCOPED_TRACE(QStringLiteral("%1 %2 tab %3: %4 \"%5\"")
                                 .arg(QString::fromLatin1(year), QString::fromLatin1(stream))
                                 .arg(tab)
                                 .arg(b->objectName(), b->text().isEmpty() ? b->accessibleName() : b->text())
                                 .toStdString());
                // A notice still showing from the previous press would make this one look
                // answered, so it is hidden first.
                if (QWidget* notice = home->coming_soon_notice()) notice->hide();
                frames(1);  // texts that follow the due count have it by now
                const int overlays_before = overlays(home);
                const QString text_before = b->text();
                const int links_before = int(links.opened.size());
                // The press may delete its own button, for example when the page is rebuilt or
                // left. QPointer then turns null, and the text comparison below is skipped.
                QPointer<QAbstractButton> pressed(b);
                b->click();
                frames(2);
                // Worked out first because the notice and overlay checks below look into the home
                // screen, which may be on its way out once a navigation has begun.
                const bool left = nav->is_navigating() || current() != home;
                const bool notice = home && !left && home->coming_soon_notice() && home->coming_soon_notice()->isVisible();
                const bool overlay = !left && overlays(home) > overlays_before;
                // A switch shows its new state in its own text, so a changed text counts as an
                // answer.
                const bool switched = pressed && pressed->text() != text_before;
                const bool linked = int(links.opened.size()) > links_before;
                // One visible answer is enough; which one fits which button is left to the other
                // tests.
                EXPECT_TRUE(left || notice || overlay || switched || linked) << "the press did nothing visible";
                while (nav->is_navigating()) frames(1);
                if (overlay) {
                    // Whatever opened over the page closes again, the question with its cancel.
                    for (Window* w : home->findChildren<Window*>())
                        if (!w->isHidden()) w->dismiss();
                    // findChildren returned its own list, so deleting the overlays does not
                    // disturb the loop.
                    for (StandInOverlay* o : home->findChildren<StandInOverlay*>()) delete o;
                    // The picker is closed through the callable it stores for the back button, so
                    // it goes through its normal closing path.
                    if (auto* picker = home->findChild<QWidget*>(QStringLiteral("LessonsPicker")))
                        if (auto close = Node::get_callable(picker, BackButtonManager::CLOSE_META)) close();
                    frames(2);
                }
            }
        }
    }
    // The catcher is a local object, so the handler has to be released before it goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// A lesson row plays one click per press, on the page, in the picker and among the catalog rows.
TEST_F(HubLaunchers, ALessonRowClicksOnce) {
    stand_in_overlay(MainMenu::LESSON_GATE);
    lessons({{QStringLiteral("2AS_MATH_M1_LESSON"), R"({"title":"الدوال","level":"2AS"})"}});
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    FakeAudio audio;
    Services::add(QStringLiteral("Audio"), &audio);
    QAbstractButton* row = button(home->page(0), QStringLiteral("LessonRow"));
    ASSERT_NE(row, nullptr);
    row->click();
    // The page row must give exactly one click sound and open exactly one lesson.
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});
    EXPECT_EQ(StandInOverlay::log, QStringList{QStringLiteral("open:2AS_MATH_M1_LESSON")});

    // Cleared before the picker opens, so the single sound expected below covers both the opening
    // and the choice: the direct call to open it must add none.
    audio.log.clear();
    home->_on_lessons_pressed();
    frames(2);
    QWidget* picker = home->findChild<QWidget*>(QStringLiteral("LessonsPicker"));
    ASSERT_NE(picker, nullptr);
    QAbstractButton* picked = nullptr;
    for (QAbstractButton* b : picker->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("الدوال")) picked = b;
    ASSERT_NE(picked, nullptr);
    picked->click();
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});
    // The service points to a local object, so it is taken out before that object is destroyed.
    Services::remove(QStringLiteral("Audio"));
}

// A picker row whose lesson cannot open (the lesson gate is not built yet) keeps the picker open
// and says so; the pupil can choose again or close it.
TEST_F(HubLaunchers, APickerRowThatCannotOpenKeepsThePicker) {
    // The lesson is packaged and listed, but no gate is registered, so choosing it has nowhere to
    // go.
    lessons({{QStringLiteral("2AS_MATH_M1_LESSON"), R"({"title":"الدوال","level":"2AS"})"}});
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    home->_on_lessons_pressed();
    frames(2);
    QWidget* picker = home->findChild<QWidget*>(QStringLiteral("LessonsPicker"));
    ASSERT_NE(picker, nullptr);
    for (QAbstractButton* b : picker->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("الدوال")) b->click();
    frames(2);
    // Comparing the pointer shows that the same picker stayed, not that it closed and another one
    // opened.
    EXPECT_EQ(home->findChild<QWidget*>(QStringLiteral("LessonsPicker")), picker);
    EXPECT_FALSE(picker->isHidden());
    ASSERT_NE(home->coming_soon_notice(), nullptr);
    EXPECT_TRUE(home->coming_soon_notice()->isVisible());
    // The notice shows over the picker (its bubble's own colour beside the text) and lets taps
    // through to it.
    const QRect bubble = home->coming_soon_notice()->findChild<QWidget*>("ComingSoonText")->geometry();
    // A point inside the bubble, 20 pixels from its left edge, where its background shows and no
    // glyphs are drawn.
    const QPoint beside_text(bubble.left() + 20, bubble.center().y());
    EXPECT_EQ(home->grab().toImage().pixelColor(beside_text), home->colours().text);
    // childAt passes over widgets that are transparent for mouse events, so it returns what a tap
    // at that point would reach: the picker or something inside it.
    QWidget* hit = home->childAt(beside_text);
    EXPECT_TRUE(hit == picker || picker->isAncestorOf(hit));
    // Waits slightly longer than the notice's display time, so that it has gone without any press.
    seconds(MainMenu::COMING_SOON_SECONDS + 0.1);
    EXPECT_FALSE(home->coming_soon_notice()->isVisible());
}

TEST_F(HubLaunchers, ExplainersFollowTheYearAndSetTheTopicBeforeOpening) {
    QString requested;
    QStringList order;
    auto& links = HubLinks::links();
    // Three topics for three cases: two are tied to years and the third has neither years nor a
    // title. The emoji in front of a title is not shown on the button.
    links.explainer_topics = [] {
        return QVariantList{QVariantMap{{"id", "limits"}, {"title", "📈 النهايات"}},
                            QVariantMap{{"id", "thales"}, {"title", "📐 طاليس"}},
                            QVariantMap{{"id", "everywhere"}, {"title", ""}}};
    };
    // A topic missing from this map is offered in each year, so "everywhere" appears for 2AS,
    // where neither of the other two does. Its empty title makes the button fall back to the id.
    links.explainer_topic_levels = [] {
        return QVariantMap{{"limits", QStringList{"3AS"}}, {"thales", QStringList{"4AM", "1AS"}}};
    };
    links.request_explainer_topic = [&](const QString& id) {
        requested = id;
        order << QStringLiteral("topic");
    };
    struct Case {
        const char* year;
        QStringList shown;
    } cases[] = {{"3AS", {"النهايات", "everywhere"}}, {"4AM", {"طاليس", "everywhere"}}, {"2AS", {"everywhere"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        learner(QString::fromLatin1(c.year), QStringLiteral("mathematics"));
        MainMenu::_last_tab = 2;
        MainMenu* home = open_home();
        EXPECT_EQ(button_texts(home->page(2)), c.shown);
    }
    ScreenRegistry::instance().add(MainMenu::EXPLAINER_PLAYER, [&] {
        order << QStringLiteral("player");
        return new StandInScreen;
    });
    // The current screen is the home screen of the last case, 2AS.
    button(stage->current_screen(), QStringLiteral("Explainer_everywhere"))->click();
    frames(30);
    EXPECT_EQ(requested, QStringLiteral("everywhere"));
    // The topic has to be requested before the player is created; the other way round, the player
    // would be built before the choice was known.
    EXPECT_EQ(order, (QStringList{"topic", "player"}));
    EXPECT_EQ(current_path(), MainMenu::EXPLAINER_PLAYER);
}

TEST_F(HubLaunchers, NoExplainerTopicsGiveTheNote) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu::_last_tab = 2;
    MainMenu* home = open_home();
    // This test installs no topics, so the page must show its note and hold no buttons at all.
    EXPECT_NE(named(home->page(2), QStringLiteral("NoExplainers")), nullptr);
    EXPECT_TRUE(button_texts(home->page(2)).isEmpty());
}

TEST_F(HubLaunchers, CatalogToolsAndLessonsSkipWhatTheHubOffersOrCannotOpen) {
    FakeGameCatalog catalog;
    Services::add(QStringLiteral("MathGameCatalog"), &catalog);
    // Builds a catalog entry. The default QVariant is invalid and the default lesson name is
    // empty, and in both cases the key is left out, so the entry really lacks it.
    auto entry = [](const char* id, const char* mechanic, const char* scene, QVariant streams = {}, const char* lesson = "") {
        QVariantMap e{{"id", id}, {"title_ar", QStringLiteral("عنوان ") + id}, {"mechanic", mechanic}, {"scene", scene}};
        if (streams.isValid()) e.insert("streams", streams);
        if (*lesson) e.insert("lesson_file", lesson);
        return QVariant(e);
    };
    // For tools, just ruler passes: the hub has its own graph calculator button, compass has no
    // registered screen, arcade is another mechanic, letters_tool is for another stream, and the
    // rest name a lesson file.
    catalog.GAMES.insert("3AS", QVariantList{
        entry("graph_calculator", "tool", "games/tools/Ok"),
        entry("ruler", "tool", "games/tools/Ok"),
        entry("compass", "tool", "games/tools/Missing"),
        entry("arcade", "arcade", "games/tools/Ok"),
        entry("letters_tool", "tool", "games/tools/Ok", QStringList{"lettres_philo"}),
        entry("complex_numbers_lesson", "tool", "games/tools/Missing", QStringList{"mathematics"}, "3AS_MATH_M6_LESSON"),
        entry("listed_lesson", "tool", "games/tools/Ok", {}, "3AS_LISTED"),
        entry("screen_lesson", "tool", "games/tools/Ok", {}, "NOT_PACKAGED"),
        entry("gone_lesson", "tool", "games/tools/Missing", {}, "NOT_PACKAGED"),
    });
    stand_in({QStringLiteral("games/tools/Ok")});
    stand_in_overlay(MainMenu::LESSON_GATE);
    // The first document says 2AS although the catalog lists it under 3AS, so the year's own
    // lesson list does not contain it and the catalog row is needed. 3AS_LISTED is in that list
    // already, so a catalog row would show it twice.
    lessons({{QStringLiteral("3AS_MATH_M6_LESSON"), R"({"title":"المركبة","level":"2AS"})"},
             {QStringLiteral("3AS_LISTED"), R"({"title":"مدرج","level":"3AS"})"}});
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    QWidget tools;
    // The rows go into the container's layout, so a bare widget needs one before the call.
    new QVBoxLayout(&tools);
    home->_add_catalog_tools(&tools, QStringLiteral("3AS"));
    EXPECT_EQ(button_texts(&tools), QStringList{QStringLiteral("عنوان ruler")});
    QWidget rows;
    new QVBoxLayout(&rows);
    home->_add_catalog_lessons(&rows, QStringLiteral("3AS"));
    // The first row is kept although its screen is missing, because its lesson is packaged; the
    // second although its lesson is not, because its screen is registered. gone_lesson has neither
    // and is dropped.
    EXPECT_EQ(button_texts(&rows), (QStringList{"عنوان complex_numbers_lesson", "عنوان screen_lesson"}));
    // The first row is the one with a packaged lesson, so it opens the gate with the lesson file
    // and not its unregistered screen.
    rows.findChildren<QAbstractButton*>().front()->click();
    EXPECT_EQ(StandInOverlay::log, QStringList{QStringLiteral("open:3AS_MATH_M6_LESSON")});
    EXPECT_TRUE(home->_year_has_catalog_games(QStringLiteral("3AS")));
    EXPECT_FALSE(home->_year_has_catalog_games(QStringLiteral("1AS")));
}

TEST_F(HubLaunchers, DueCountShowsZeroThenTheCountOneFrameLater) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    auto* cards = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    const auto deck = cards->get_filtered_mcq(QStringLiteral("ported/ALL"));
    // With two cards or more, one can be reviewed and at least one is still due, so the expected
    // count differs from the initial 0.
    ASSERT_GE(deck->size(), 2u);
    // One card reviewed correctly is not due; every card never reviewed is.
    srs->record_result(QString::fromStdString(FlashcardManager::card_id((*deck)[0])), true);
    // A deck of 2 gives 1: the reviewed card no longer counts, while those without a review do.
    const int expected = int(deck->size()) - 1;
    MainMenu::_last_tab = 1;
    // Opened without running the frames that fill in the count, so the first state can still be
    // seen.
    MainMenu* home = open_home_unsettled();
    ASSERT_NE(home, nullptr);
    QAbstractButton* review = button(home->page(1), QStringLiteral("ReviewButton"));
    EXPECT_EQ(review->text(), QStringLiteral("مراجعة اليوم (0)"));
    // -1 means not counted yet, which the button shows as 0. This keeps it apart from a real count
    // of zero.
    EXPECT_EQ(home->due_cache(), -1);
    frames(3);
    EXPECT_EQ(home->due_cache(), expected);
    EXPECT_EQ(review->text(), QStringLiteral("مراجعة اليوم (%1)").arg(expected));
    // The accessible name must follow the new text, or a screen reader would still announce the
    // old number.
    EXPECT_EQ(review->accessibleName(), review->text());
    // No frames run after the switch: a page shown after the count is known must already carry it.
    home->_select_tab(0);
    auto* due = home->page(0)->findChild<QLabel*>(QStringLiteral("TodaySessionDue"));
    ASSERT_NE(due, nullptr);
    EXPECT_TRUE(due->text().contains(QStringLiteral("توجد %1 بطاقة").arg(expected))) << "a later page shows it at once";
}

TEST_F(HubLaunchers, DueCountIsZeroWithoutTheStoresAndSkipsRemovedTexts) {
    Services::remove(QStringLiteral("SRS"));
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    auto* gone = new QLabel;
    // The label is destroyed while it is still tracked. The frames that follow must pass over it;
    // writing to it would be a use after free.
    home->_track_due_text(gone, QStringLiteral("%d"));
    delete gone;
    frames(3);
    // Without the review store the count still completes, as 0 and not as the -1 of a count still
    // to come.
    EXPECT_EQ(home->due_cache(), 0);
}
