/*
 * Drives the level screens through the navigation, stage and profile services, checking which
 * catalog entries they list, how entries launch and lay out, and how the 1AS screen changes state
 * and checks photos. SetUp registers the screens and opens test/Menu first, so that going back has
 * somewhere to land. A test sets the learner's identity and then opens the screen, because the
 * list follows year and stream. Screen changes and the budget's answer take effect only once
 * frames() has run. The photo tests put a fake teacher and budget among the services before the
 * screen opens.
 */
#include "support/AppFixture.h"
#include "support/FakeTeacher.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"
#include "support/TestScreens.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "look/SharedUIManager.h"
#include "quiz/ExerciseHostState.h"
#include "quiz/Level1ASManager.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>

namespace {

// An exercise screen as the host sees it: a widget with the completion signal.
class TestExercise : public QWidget {
    Q_OBJECT
public:
    TestExercise() { ++made; }
    // Shared by all instances and not lowered on destruction, so it counts every exercise built
    // since SetUp reset it, including those already gone.
    static inline int made = 0;
    bool solved = false;
    // Plays the learner finishing. The flag marks this instance as used, which lets a test tell a
    // fresh exercise from a reused one, and the signal carries the id and the XP to the host.
    void solve() {
        solved = true;
        emit exercise_completed(QStringLiteral("lin-4am-001"), 20);
    }
signals:
    void exercise_completed(const QString& exercise_id, int xp_awarded);
};

// A state that counts its entries and exits.
class CountingState : public MiniGameState {
public:
    int entered = 0, exited = 0;
    // The base implementation still runs, so the counters observe transitions without replacing
    // what a state does on them.
    void enter() override {
        ++entered;
        MiniGameState::enter();
    }
    void exit() override {
        ++exited;
        MiniGameState::exit();
    }
};

class LevelScreensTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        TestExercise::made = 0;
        // Bac3ASTMGame is the one catalog game given a screen here. That lets a test launch it
        // with success, while bac_3as_math is listed but cannot be opened.
        register_test_screens({QStringLiteral("test/Menu"), QStringLiteral("games/bac_3as_tm/Bac3ASTMGame")});
        // The factory returns a new widget on each call, so the made counter rises once for every
        // exercise the host state asks for.
        ScreenRegistry::instance().add(Level1ASManager::EXERCISE_SCENE, [] { return new TestExercise; });
        ScreenRegistry::instance().add(LevelManager::PATH, [] { return new LevelManager; });
        ScreenRegistry::instance().add(Level1ASManager::PATH, [] { return new Level1ASManager; });
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }

    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

    // Goes through the navigation service, then runs 30 frames so that the change is over before
    // the current screen is read. It returns whatever is on the stage, so a test that needs a
    // certain type casts the result and checks for null.
    QWidget* open(const QString& path) {
        nav()->change_scene(path);
        frames(30);
        return stage->current_screen();
    }

    // The entry buttons of a level screen, by catalog id, in order.
    static QStringList listed(QWidget* screen) {
        QStringList out;
        // The prefix Game_ has 5 characters, so Game_bac_3as_tm gives bac_3as_tm. isVisibleTo
        // leaves out buttons hidden somewhere inside the screen, such as those of a state that is
        // not current, without asking whether the screen itself is on show.
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith("Game_") && b->isVisibleTo(screen)) out << b->objectName().mid(5);
        return out;
    }

    // Replaces the packaged catalog with the given JSON text. The file and the override must both
    // be in place before reload(), which would otherwise read the earlier catalog. A failed ASSERT
    // leaves only this helper: the override is then not set and the calling test goes on.
    void package_catalog(const QByteArray& text) {
        const QString root = data_path(QStringLiteral("pkg"));
        QDir().mkpath(root + QStringLiteral("/games"));
        ASSERT_TRUE(Files::atomic_write(root + QStringLiteral("/games/catalog.json"), text));
        Paths::set_packaged_override(root);
        Services::get<MathGameCatalog>(QStringLiteral("MathGameCatalog"))->reload();
    }
};

TEST_F(LevelScreensTest, TheStreamChoosesTheEntriesOfTheYear) {
    struct Case {
        const char* year;
        const char* stream;
        QStringList ids;
    };
    // These four close every list below, and for 3AS lettres_philo they are all that is left.
    const QStringList tools{"geometry_interactive", "graph_calculator", "math_duel", "explainers"};
    // The lists are compared in order, not as sets. Between mathematics and technical_math the one
    // difference is bac_3as_math, which makes 11 entries against 10.
    const Case cases[] = {
        {"3AS", "mathematics",
         QStringList{"math_runner_3as", "derivative_match", "true_false_sprint", "complex_numbers_lesson", "bac_3as_math",
                     "bac_3as_tm", "olympiade_3as"} + tools},
        {"3AS", "lettres_philo", tools},
        {"3AS", "technical_math",
         QStringList{"math_runner_3as", "derivative_match", "true_false_sprint", "complex_numbers_lesson", "bac_3as_tm",
                     "olympiade_3as"} + tools},
        {"2AS", "lettres_philo",
         {"true_false_sprint", "quad_forge", "function_forge", "analytic_radar", "sequence_racing", "stat_lab",
          "derivatives_gate", "derivative_clamber", "geometry_interactive", "graph_calculator", "math_duel", "explainers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream);
        profile()->set_identity(QStringLiteral("أمين"), c.year, c.stream);
        QWidget* screen = open(LevelManager::PATH);
        ASSERT_NE(qobject_cast<LevelManager*>(screen), nullptr);
        EXPECT_EQ(listed(screen), c.ids);
        auto* title = screen->findChild<QLabel*>("LevelTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("المستوى: %1").arg(c.year));
        // Back to the menu, so that each case opens its screen from the same starting point and
        // under its own identity.
        nav()->go_back();
        frames(30);
    }
}

TEST_F(LevelScreensTest, TheOlympiadIsGoldAndTheListEndsWithTheBackButton) {
    profile()->set_identity(QStringLiteral("أمين"), "3AS", "mathematics");
    QWidget* screen = open(LevelManager::PATH);
    auto* olympiad = screen->findChild<QAbstractButton*>("Game_olympiade_3as");
    ASSERT_NE(olympiad, nullptr);
    EXPECT_EQ(olympiad->property("theme_type_variation").toString(), "GoldButton");
    EXPECT_EQ(olympiad->text(), "★ تحدّي الأولمبياد — تميّز");
    // An ordinary entry does not have the property at all. isValid() tells that apart from a
    // property set to an empty string.
    EXPECT_FALSE(screen->findChild<QAbstractButton*>("Game_bac_3as_tm")->property("theme_type_variation").isValid());
    EXPECT_EQ(olympiad->focusPolicy(), Qt::NoFocus);
    auto* back = screen->findChild<QAbstractButton*>("BackToMenu");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), "رجوع للقائمة");
    back->click();
    frames(30);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Menu");
}

TEST_F(LevelScreensTest, WithoutTheCurriculumOrAProfileEveryEntryIsListed) {
    profile()->set_identity(QStringLiteral("أمين"), "3AS", "lettres_philo");
    // Without the service that knows the streams the filter lets everything through: lettres_philo
    // has 4 entries of 3AS with the curriculum and all 11 without it.
    Services::remove(QStringLiteral("Curriculum"));
    EXPECT_EQ(LevelManager::entries_for("3AS").size(), 11);
    Services::remove(QStringLiteral("Profile"));
    EXPECT_EQ(LevelManager::entries_for("3AS").size(), 11);
    // Listing everything still stays within the year asked for: 1AM yields nothing rather than the
    // entries of other years.
    EXPECT_TRUE(LevelManager::entries_for("1AM").isEmpty());
}

TEST_F(LevelScreensTest, AnExplicitYearWinsOverTheLearners) {
    profile()->set_identity(QStringLiteral("أمين"), "1AS", "science_core");
    ScreenRegistry::instance().add(QStringLiteral("test/Level4AM"), [] {
        auto* level = new LevelManager;
        // Set inside the factory, before the screen reaches the stage, so the list is built for
        // 4AM although the profile says 1AS.
        level->academic_year = QStringLiteral("4AM");
        return level;
    });
    QWidget* screen = open(QStringLiteral("test/Level4AM"));
    EXPECT_EQ(listed(screen).size(), 17);
    EXPECT_EQ(listed(screen).first(), "math_runner_4am");
    EXPECT_EQ(screen->findChild<QLabel*>("LevelTitle")->text(), "المستوى: 4AM");
}

TEST_F(LevelScreensTest, AnEmptyCatalogShowsTheEmptyLineAboveTheBackButton) {
    // An empty object is valid JSON without any year in it, so this is an empty catalog and not a
    // parse failure.
    package_catalog("{}");
    profile()->set_identity(QStringLiteral("أمين"), "2AS", "mathematics");
    QWidget* screen = open(LevelManager::PATH);
    EXPECT_TRUE(listed(screen).isEmpty());
    auto* empty = screen->findChild<QLabel*>("EmptyLabel");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "لا توجد ألعاب مسجّلة لهذا المستوى بعد.");
    auto* back = screen->findChild<QAbstractButton*>("BackToMenu");
    ASSERT_NE(back, nullptr);
    // y() is relative to each widget's own parent, so both positions are mapped to the screen
    // before they are compared.
    EXPECT_LT(empty->mapTo(screen, QPoint()).y(), back->mapTo(screen, QPoint()).y());
}

TEST_F(LevelScreensTest, OddCatalogEntriesAreListedWithTheirDefaults) {
    // Each entry is odd in its own way: a has a number for its streams, the second has no id, b
    // has no title and belongs to another stream, and c has a list for a title.
    package_catalog(R"({"3AS": [{"id": "a", "streams": 5}, {"title_ar": "$x^2$ لعبة"}, {"id": "b", "streams": ["lettres_philo"]},
                                {"id": "c", "title_ar": ["x"]}]})");
    profile()->set_identity(QStringLiteral("أمين"), "3AS", "mathematics");
    QWidget* screen = open(LevelManager::PATH);
    const QStringList ids = listed(screen);
    EXPECT_FALSE(ids.contains("b"));
    EXPECT_TRUE(ids.contains("c"));
    // An entry without an id is named Game_unnamed as a button but ? in the log, so the two places
    // have different fallbacks.
    auto* unnamed = screen->findChild<QAbstractButton*>("Game_unnamed");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_FALSE(unnamed->text().contains('$'));
    // A title that is not text falls back to the id.
    EXPECT_EQ(screen->findChild<QAbstractButton*>("Game_c")->text(), "c");
    LogCapture log;
    unnamed->click();
    EXPECT_EQ(log.count("LevelManager: missing scene for ?"), 1);
}

TEST_F(LevelScreensTest, AMissingScreenIsLoggedAndTheListStays) {
    profile()->set_identity(QStringLiteral("أمين"), "3AS", "mathematics");
    QWidget* screen = open(LevelManager::PATH);
    const QStringList before = listed(screen);
    LogCapture log;
    // Listed by the catalog but without a registered screen, so the launch must end in a log line
    // and leave the list as it was.
    screen->findChild<QAbstractButton*>("Game_bac_3as_math")->click();
    frames(30);
    EXPECT_EQ(log.count("LevelManager: missing scene for bac_3as_math"), 1);
    // Comparing pointers shows that the very same screen stayed, not one rebuilt to look alike.
    EXPECT_EQ(stage->current_screen(), screen);
    EXPECT_EQ(listed(screen), before);
    // An entry without an id or a screen names itself "?".
    LevelManager::launch({});
    EXPECT_EQ(log.count("LevelManager: missing scene for ?"), 1);
    // A packaged screen opens over the list, which the back key returns to.
    screen->findChild<QAbstractButton*>("Game_bac_3as_tm")->click();
    frames(30);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "games/bac_3as_tm/Bac3ASTMGame");
    nav()->go_back();
    frames(30);
    // The same pointer as before the launch: the list was kept beneath the game and is not built
    // anew on the way back.
    EXPECT_EQ(stage->current_screen(), screen);
}

TEST_F(LevelScreensTest, LevelScreensAreLaidOutSoundlyInBothModes) {
    struct Case {
        QString path;
        const char* year;
        const char* stream;
    };
    const Case cases[] = {{LevelManager::PATH, "3AS", "mathematics"},
                          {LevelManager::PATH, "4AM", ""},
                          {Level1ASManager::PATH, "1AS", "science_core"}};
    // Two modes with three screens each make six runs, and the trace names the mode and year of a
    // failing one.
    for (bool light : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(light ? "light " : "dark ") + c.year);
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            frames(30);  // the mode switch rebuilds the screen on show
            profile()->set_identity(QStringLiteral("أمين"), c.year, c.stream);
            QWidget* screen = open(c.path);
            // The list itself, then the HUD's XP line against it (the HUD's empty layers draw nothing).
            QWidget* list = nullptr;
            // A hidden list may not have been laid out, so its geometry would prove nothing. The
            // visible one is measured.
            for (QWidget* w : screen->findChildren<QWidget*>("GamesList"))
                if (w->isVisible()) list = w;
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(LayoutCheck::short_wrapped_labels(list).isEmpty())
                << LayoutCheck::short_wrapped_labels(list).join(", ").toStdString();
            EXPECT_TRUE(LayoutCheck::overlaps(list).isEmpty()) << LayoutCheck::overlaps(list).join(", ").toStdString();
            EXPECT_TRUE(LayoutCheck::cut_off(screen).isEmpty()) << LayoutCheck::cut_off(screen).join(", ").toStdString();
            EXPECT_TRUE(LayoutCheck::reading_faults(screen).isEmpty()) << LayoutCheck::reading_faults(screen).join(", ").toStdString();
            auto* score = screen->findChild<QLabel*>("ScoreLabel");
            auto* title = list->findChild<QLabel*>("LevelTitle");
            ASSERT_NE(score, nullptr);
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(score->isVisible());
            // The two labels have different parents, so both rectangles are moved into screen
            // coordinates before they are tested for overlap.
            EXPECT_FALSE(QRect(score->mapTo(screen, QPoint()), score->size())
                             .intersects(QRect(title->mapTo(screen, QPoint()), title->size())));
            nav()->go_back();
            frames(30);
        }
}

TEST_F(LevelScreensTest, The1ASScreenStartsOnItsGamesListAndHostsTheExercise) {
    profile()->set_identity(QStringLiteral("أمين"), "1AS", "science_core");
    // Taken away before the screen opens, so that the screen is built without a teacher and has no
    // reason to offer the photo button.
    Services::remove("AI");
    auto* level = qobject_cast<Level1ASManager*>(open(Level1ASManager::PATH));
    ASSERT_NE(level, nullptr);
    // Position 0 is the games list and position 1 the exercise host. The photo tests rely on the
    // same positions.
    ASSERT_EQ(level->states.size(), 2);
    EXPECT_EQ(level->current_state(), level->states.at(0));
    EXPECT_TRUE(level->states.at(0)->isVisible());
    EXPECT_FALSE(level->states.at(1)->isVisible());
    EXPECT_EQ(listed(level).size(), 21);
    EXPECT_EQ(level->findChild<QAbstractButton*>("PhotoCheckButton"), nullptr);  // no AI teacher
    // Still zero: the exercise is built when its state is entered, not along with the screen.
    EXPECT_EQ(TestExercise::made, 0);

    level->findChild<QAbstractButton*>("ExerciseButton")->click();
    auto* host = qobject_cast<ExerciseHostState*>(level->states.at(1));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(level->current_state(), host);
    auto* first = qobject_cast<TestExercise*>(host->exercise());
    ASSERT_NE(first, nullptr);
    // The host passes the exercise's signal on as game_completed. A spy records only what is
    // emitted after its creation, so it has to exist before solve().
    QSignalSpy completed(host, &MiniGameState::game_completed);
    first->solve();
    EXPECT_EQ(completed.size(), 1);

    // Leaving and coming back shows a fresh, unsolved exercise.
    level->findChild<QAbstractButton*>("BackToGames")->click();
    EXPECT_EQ(level->current_state(), level->states.at(0));
    EXPECT_EQ(host->exercise(), nullptr);
    // Leaves time for the old exercise to be destroyed. The last check depends on it: two were
    // made by then, yet one is left under the host.
    frames(1);
    level->transition_to_state(host);
    auto* second = qobject_cast<TestExercise*>(host->exercise());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->solved);
    EXPECT_EQ(TestExercise::made, 2);
    EXPECT_EQ(host->findChildren<TestExercise*>().size(), 1);
}

TEST_F(LevelScreensTest, ChangingToTheCurrentStateRunsNothing) {
    profile()->set_identity(QStringLiteral("أمين"), "1AS", "science_core");
    auto* a = new CountingState;
    auto* b = new CountingState;
    // The states are created outside the factory so that the test keeps pointers to them, and
    // parenting them hands their ownership to the level. The factory therefore suits a single
    // opening, as a second level would take the same two states away from the first.
    ScreenRegistry::instance().add(QStringLiteral("test/Level1AS"), [a, b] {
        auto* level = new Level1ASManager;
        a->setParent(level);
        b->setParent(level);
        level->states = {a, b};
        return level;
    });
    auto* level = qobject_cast<Level1ASManager*>(open(QStringLiteral("test/Level1AS")));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->current_state(), a);
    EXPECT_EQ(a->entered, 1);
    // Running the transition anyway would raise entered to 2 and exited to 1, so unchanged counts
    // show that it stopped early.
    level->transition_to_state(a);
    EXPECT_EQ(a->entered, 1);
    EXPECT_EQ(a->exited, 0);
    level->transition_to_state(b);
    EXPECT_EQ(a->exited, 1);
    EXPECT_EQ(b->entered, 1);
    EXPECT_FALSE(a->isVisible());
    // A null target is refused, and b stays current instead of leaving the screen without a state.
    level->transition_to_state(nullptr);
    EXPECT_EQ(level->current_state(), b);
    // XP a state reports goes to the shared display, which pays it through the profile here.
    const qint64 xp = profile()->student_xp();
    emit b->xp_earned(15, QPointF(10, 10));
    EXPECT_EQ(profile()->student_xp(), xp + 15);
}

// Opens the 1AS screen with a fake teacher and budget in place. The members are public because the
// table of cases below reaches them through a PhotoCheckTest reference, which C++ does not allow a
// derived test class to do with protected ones.
class PhotoCheckTest : public LevelScreensTest {
public:
    void SetUp() override {
        LevelScreensTest::SetUp();
        // Registered before the screen opens, as the photo button appears only with a teacher
        // present. The registry is given pointers to members of the test, not objects to own.
        Services::add(QStringLiteral("AI"), &ai);
        Services::add(QStringLiteral("TeacherDailyBudget"), &budget);
        profile()->set_identity(QStringLiteral("أمين"), "1AS", "science_core");
        level = qobject_cast<Level1ASManager*>(open(Level1ASManager::PATH));
        ASSERT_NE(level, nullptr);
        image = QImage(8, 8, QImage::Format_RGB32);
        // A new QImage of a given size has undefined pixels until it is filled.
        image.fill(Qt::white);
    }
    // Returns the text only while the overlay is visible, so an old message left in a hidden label
    // reads as an empty string, the same as no feedback.
    QString feedback() const {
        auto* message = level->shared_ui->findChild<QLabel*>("MessageLabel");
        return message && level->shared_ui->feedback_overlay()->isVisible() ? message->text() : QString();
    }
    FakeAI ai;
    FakeTeacherBudget budget;
    Level1ASManager* level = nullptr;
    QImage image;
};

TEST_F(PhotoCheckTest, ACheckWithinTheBudgetIsSentOnceAndItsVerdictShown) {
    EXPECT_NE(level->findChild<QAbstractButton*>("PhotoCheckButton"), nullptr);
    level->trigger_ai_check(image);
    // The budget answers a frame later, and authorising() is true in between. A second request in
    // that window is dropped, which keeps both counts at 1.
    EXPECT_TRUE(level->authorising());
    level->trigger_ai_check(image);  // while the first is being cleared
    frames(1);
    EXPECT_FALSE(level->authorising());
    EXPECT_EQ(budget.asked, 1);
    EXPECT_EQ(ai.photo_requests, 1);
    EXPECT_EQ(feedback(), Level1ASManager::ANALYSING);
    const qint64 xp = profile()->student_xp();
    emit ai.analysis_completed(true, 25, QStringLiteral("حل صحيح"));
    EXPECT_EQ(feedback(), "حل صحيح");
    EXPECT_EQ(profile()->student_xp(), xp + 25);
    // A reply this screen did not ask for changes nothing.
    emit ai.analysis_completed(true, 40, QStringLiteral("راجع الخطوة الثانية"));
    // The first reply used up the one being awaited, so the 40 XP are not added and the first
    // verdict stays on show.
    EXPECT_EQ(profile()->student_xp(), xp + 25);
    EXPECT_EQ(feedback(), "حل صحيح");
}

// A request the teacher refuses before sending gets no answer: none is awaited, so a later
// correction (of another screen's request) pays nothing here.
TEST_F(PhotoCheckTest, ARefusedRequestAwaitsNoAnswer) {
    // A null image is what the fake teacher turns down, so the budget step passes but no photo
    // request is counted.
    level->trigger_ai_check(QImage());
    frames(1);
    ASSERT_EQ(ai.photo_requests, 0);
    const qint64 xp = profile()->student_xp();
    emit ai.analysis_completed(true, 25, QStringLiteral("حل صحيح"));
    EXPECT_EQ(profile()->student_xp(), xp);
    EXPECT_NE(feedback(), "حل صحيح");
}

TEST_F(PhotoCheckTest, AReplyForAnotherLearnerPaysNothing) {
    level->trigger_ai_check(image);
    frames(1);
    ASSERT_EQ(ai.photo_requests, 1);
    // The learner changes after the photo was sent and before the reply comes. The XP was earned
    // by the one who asked, so the profile now in use must not get it.
    budget.owner_key = QStringLiteral("owner-b");
    const qint64 xp = profile()->student_xp();
    emit ai.analysis_completed(true, 25, QStringLiteral("حل صحيح"));
    EXPECT_EQ(profile()->student_xp(), xp);
    EXPECT_NE(feedback(), "حل صحيح");
}

TEST_F(PhotoCheckTest, ASpentBudgetABusyTeacherOrAChangeMeanwhileSendNothing) {
    struct Case {
        const char* name;
        std::function<void(PhotoCheckTest&)> meanwhile;  // between the request and the budget's answer
        QString shown;
    };
    // The text shown tells which check stopped the request. A spent budget and a busy teacher each
    // have a message, while a change of learner or state ends in silence.
    const Case cases[] = {
        {"spent budget", [](PhotoCheckTest& t) { t.budget.left = 0; }, Level1ASManager::DAILY_LIMIT_MESSAGE},
        {"busy teacher", [](PhotoCheckTest& t) { t.ai.busy = true; }, Level1ASManager::NOT_STARTED},
        {"another learner", [](PhotoCheckTest& t) { t.budget.owner_key = "owner-b"; }, QString()},
        {"another state", [](PhotoCheckTest& t) { t.level->transition_to_state(t.level->states.at(1)); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases alter the same fakes and level, so each one starts by putting back the owner,
        // the two remaining checks, the free teacher and the games list.
        budget.owner_key = QStringLiteral("owner-a");
        budget.left = 2;
        ai.busy = false;
        level->transition_to_state(level->states.at(0));
        seconds(4);  // earlier feedback gone
        level->trigger_ai_check(image);
        // Runs while the request waits for the budget, whose answer comes with the next frame. The
        // conditions must therefore be checked again after that answer, not just at the start.
        c.meanwhile(*this);
        frames(1);
        EXPECT_FALSE(level->authorising());
        EXPECT_EQ(ai.photo_requests, 0);
        EXPECT_EQ(feedback(), c.shown);
    }
    // A busy teacher is not even asked about the budget.
    ai.busy = true;
    budget.owner_key = "owner-a";
    level->transition_to_state(level->states.at(0));
    const int asked = budget.asked;
    level->trigger_ai_check(image);
    EXPECT_FALSE(level->authorising());
    frames(1);
    EXPECT_EQ(budget.asked, asked);
}

TEST_F(PhotoCheckTest, LeavingDuringTheBudgetWaitDropsTheCheck) {
    level->trigger_ai_check(image);
    // Leaves while the answer is pending. The 30 frames cover both the answer and the screen
    // change, and since level may be destroyed by then, only the fake is looked at afterwards.
    nav()->go_back();
    frames(30);
    EXPECT_EQ(ai.photo_requests, 0);
}

}  // namespace

#include "level_screens_test.moc"
