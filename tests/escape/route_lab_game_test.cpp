/*
 * Plays the route lab as a pupil would, through real navigation, buttons, run animation and save
 * file. The screen goes from lobby to brief to mission, where a run takes a design, a prediction,
 * a launch and ends in feedback; changing the design drops the prediction, so the answer is chosen
 * last. A success is recorded when the run ends, which is why tests interrupt it with the back
 * key, a change of stream, the background or a failing save. Completions belong to the learner in
 * force and last through a test, so the order of its cases matters. A final test measures the
 * layout of the views at two phone sizes.
 */
#include "escape/RouteLabGame.h"
#include "escape/RouteLabBoard.h"
#include "escape/EscapeRoomView.h"
#include "escape/RescueBurst.h"
#include "support/LayoutCheck.h"
#include "EscapeGameFixture.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "quiz/GameSessionGuard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QSlider>

namespace {

class RouteLabTest : public EscapeGameTest {
protected:
    void SetUp() override {
        EscapeGameTest::SetUp();
        RouteLabGame::register_screen();
        // A hand-off left by an earlier test would make the lab open on a brief instead of the
        // lobby.
        RescueJourney::take(QStringLiteral("route"));
    }
    RouteLabGame* lab() {
        // ASSERT cannot be used in a function that returns a value, so a failure is noted here and
        // the cast below gives null when another screen is up.
        EXPECT_EQ(nav()->change_scene(RouteLabGame::PATH), NavStatus::Success);
        frames(3);
        return qobject_cast<RouteLabGame*>(stage->current_screen());
    }
    // The widgets of a replaced view are deleted later, not at once, so two buttons of the same
    // name can exist for a while. Skipping hidden and queued ones finds the button that a pupil
    // could press now.
    static KitButton* find(RouteLabGame* game, const QString& name) {
        for (KitButton* b : game->findChildren<KitButton*>(name))
            if (b->isVisible() && !Node::is_queued_for_deletion(b)) return b;
        return nullptr;
    }
    // Gives false when there is no such live button, so a test can tell a missing button from one
    // whose press had no effect.
    static bool tap(RouteLabGame* game, const QString& name) {
        KitButton* b = find(game, name);
        if (!b) return false;
        b->click();
        return true;
    }
    static QList<KitButton*> buttons_reading(RouteLabGame* game, const QString& text) {
        QList<KitButton*> out;
        for (KitButton* b : game->body()->findChildren<KitButton*>())
            if (b->isVisible() && !Node::is_queued_for_deletion(b) && b->text() == text) out << b;
        return out;
    }
    static bool primary(KitButton* b) { return b->property("route_style").toInt() == int(RouteLabGame::Style::Primary); }
    static bool lab_shows(RouteLabGame* game, const QString& text) { return texts(game->body()).contains(text); }
    // Marks every mission done through real successful recordings.
    static void complete_all() {
        for (int i = 0; i < 6; ++i) {
            const QList<double> s = RouteLabModel::level(i).solution;
            // A failed ASSERT leaves just this helper; the calling test goes on and then fails on
            // its own counts.
            ASSERT_TRUE(RouteLabModel::record(i, RouteLabModel::design(s), RouteLabModel::expected(i, s), false));
        }
    }
    // The mission view of i with its solution set and the right prediction chosen.
    RouteLabGame* solved(int i, bool challenge) {
        RouteLabGame* game = lab();
        EXPECT_NE(game, nullptr);
        game->_brief(i);
        EXPECT_TRUE(tap(game, challenge ? "RouteLabChallenge" : "RouteLabTraining"));
        const QList<double> s = RouteLabModel::level(i).solution;
        // Both values go in before the choice, since a design change clears the prediction. The
        // answer is worked out from the same solution.
        game->_change(0, s.value(0));
        game->_change(1, s.value(1));
        EXPECT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(RouteLabModel::expected(i, s))));
        return game;
    }
    // Longer than a first run of 1.8 seconds and a repeat of 1.15, so one call finishes either.
    static void run_to_end() { seconds(2.0); }
};

TEST_F(RouteLabTest, LobbyShowsProgressArchiveAndTheNoticeForOtherStreams) {
    struct Case {
        const char* stream;
        bool all_done;
    };
    // The case with everything done comes last: its recordings stay with this learner, and the
    // empty lobby could not be shown after it.
    for (const Case& c : {Case{"lettres_philo", false}, Case{"mathematics", false}, Case{"mathematics", true}}) {
        SCOPED_TRACE(std::string(c.stream) + (c.all_done ? " all" : ""));
        learner("3AS", c.stream);
        if (c.all_done) complete_all();
        RouteLabGame* game = lab();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(Node::in_group(game, QStringLiteral("no_global_zoom")));
        if (QLatin1String(c.stream) == QLatin1String("lettres_philo")) {
            EXPECT_EQ(game->view(), "notice");
            ASSERT_NE(find(game, "RouteLabHome"), nullptr);
            EXPECT_EQ(game->body()->findChildren<RouteLabMap*>().size(), 0);
            // The notice has no lobby behind it, so the screen leaves the key unhandled and the
            // next press goes back to the start screen.
            EXPECT_FALSE(game->consume_system_back());
            back();
            EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), START);
            continue;
        }
        EXPECT_EQ(game->view(), "lobby");
        EXPECT_EQ(lab_shows(game, "وسام مهندس الإنقاذ! أضأت الشبكة كاملة. جرّب تحدي الدقة لتحسين سجلك."), c.all_done);
        // The praise and the suggestion exclude each other: with six stations done there is
        // nothing left to suggest.
        EXPECT_EQ(find(game, "SuggestedStation") != nullptr, !c.all_done);
        EXPECT_TRUE(lab_shows(game, QStringLiteral("محطات أُضيئت: %1 من 6").arg(c.all_done ? 6 : 0)));
        const QList<KitButton*> again = buttons_reading(game, "أعيد التجربة");
        EXPECT_EQ(again.size(), c.all_done ? 6 : 0);
        for (KitButton* b : again) EXPECT_FALSE(primary(b));
        if (!c.all_done) {
            ASSERT_NE(find(game, "RouteLabExplore0"), nullptr);
            // Emphasis marks where to begin. With nothing done station 0 carries it and station 1
            // does not, and a button for repeating a station does not carry it either.
            EXPECT_TRUE(primary(find(game, "RouteLabExplore0")));
            EXPECT_FALSE(primary(find(game, "RouteLabExplore1")));
        }
        // No escape session: no clue arrived and the door is shut.
        EXPECT_TRUE(lab_shows(game, "اتصال الأرشيف: 0/4 أدلة · الأدلة تصل من لعبة الهروب"));
        auto* map = game->body()->findChild<RouteLabMap*>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->archive_clues, 0);
        EXPECT_FALSE(map->archive_open);
        EXPECT_NE(game->body()->findChild<QWidget*>("JourneyPanel"), nullptr);
        back();
    }
}

TEST_F(RouteLabTest, HandOffFromTheEscapeRoomOpensTheBriefOnlyWhenMadeForThisLab) {
    struct Case {
        const char* target;
        const char* stream;  // of the learner the hand-off was made for
        const char* view;
    };
    // The request is made under the case's stream and the lab is opened under mathematics, so the
    // second case fails on the learner and the third on the target.
    for (const Case& c : {Case{"route", "mathematics", "brief"}, Case{"route", "experimental_sciences", "lobby"},
                          Case{"escape", "mathematics", "lobby"}}) {
        SCOPED_TRACE(std::string(c.target) + "/" + c.stream);
        learner("3AS", c.stream);
        ASSERT_TRUE(RescueJourney::request(QString::fromLatin1(c.target), 3));
        learner("3AS", "mathematics");
        RouteLabGame* game = lab();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->view(), c.view);
        if (game->view() == QLatin1String("brief")) {
            EXPECT_EQ(game->level(), 3);
            EXPECT_TRUE(lab_shows(game, RouteLabModel::level(3).name));
            EXPECT_EQ(RouteLabModel::LEVELS[3].id, "tangent");
        }
        RescueJourney::take(QStringLiteral("escape"));
        // A brief takes two presses to leave, one to the lobby and one out of the lab.
        back();
        back();
    }
}

TEST_F(RouteLabTest, BackKeyReturnsToTheLobbyAndAReplacedViewsPressDoesNothing) {
    RouteLabGame* game = lab();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->consume_system_back());
    ASSERT_TRUE(tap(game, "RouteLabExplore2"));
    EXPECT_EQ(game->view(), "brief");
    EXPECT_EQ(game->headline(), "قبل الانطلاق");
    EXPECT_TRUE(game->consume_system_back());
    EXPECT_EQ(game->view(), "lobby");

    // Two presses in one frame: the second lands on a replaced view.
    KitButton* first = find(game, "RouteLabExplore1");
    KitButton* second = find(game, "RouteLabExplore4");
    ASSERT_TRUE(first && second);
    // Both pointers were taken before this press. The second button belongs to the lobby that is
    // now replaced but exists until its deferred deletion, so its click still arrives and must not
    // move the level from 1 to 4.
    first->click();
    second->click();
    EXPECT_EQ(game->level(), 1);
    ASSERT_TRUE(tap(game, "RouteLabTraining"));
    EXPECT_EQ(game->view(), "mission");
    EXPECT_TRUE(game->consume_system_back());
    EXPECT_EQ(game->view(), "lobby");
    // The exit button in the lobby leaves.
    ASSERT_TRUE(tap(game, "RouteLabExit"));
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), START);
}

TEST_F(RouteLabTest, ReducedMotionSwitchIsStoredAndReadByEveryGuard) {
    RouteLabGame* game = lab();
    ASSERT_NE(game, nullptr);
    auto* toggle = game->body()->findChild<QCheckBox*>("RouteLabReducedMotion");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), "تقليل الحركة: لا");
    toggle->click();
    EXPECT_EQ(toggle->text(), "تقليل الحركة: نعم");
    EXPECT_TRUE(RouteLabModel::reduced_motion());
    // A static hook that outlives the test, so it is set back to null below; otherwise later tests
    // would inherit it.
    GameSessionGuard::reduced_motion_source = RouteLabModel::reduced_motion;
    EXPECT_TRUE(GameSessionGuard::reduced_motion_source());
    GameSessionGuard::reduced_motion_source = nullptr;
    back();
    game = lab();
    toggle = game->body()->findChild<QCheckBox*>("RouteLabReducedMotion");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());

    // A refused write: the switch keeps its new position and says so.
    ASSERT_TRUE(QFile::remove(Paths::user_file(RouteLabModel::SAVE)));
    ASSERT_TRUE(QDir().mkpath(Paths::user_file(RouteLabModel::SAVE)));
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(toggle->text(), "تقليل الحركة: لا");
    EXPECT_TRUE(lab_shows(game, "تعذّر حفظ الإعداد؛ حاول مجدداً."));
}

TEST_F(RouteLabTest, PredictionIsClearedByEveryDesignChange) {
    RouteLabGame* game = lab();
    game->_brief(0);
    ASSERT_TRUE(tap(game, "RouteLabTraining"));
    KitButton* launch = game->launch_button();
    ASSERT_NE(launch, nullptr);
    EXPECT_FALSE(launch->isEnabled());
    ASSERT_TRUE(tap(game, "RouteLabChoice1"));
    EXPECT_TRUE(launch->isEnabled());
    EXPECT_EQ(launch->text(), "3 · شغّل المسار");
    const double before = game->design()[0];
    ASSERT_TRUE(tap(game, "RouteLabPlus0"));
    EXPECT_NE(game->design()[0], before);
    EXPECT_EQ(game->prediction(), -1);
    EXPECT_FALSE(launch->isEnabled());
    EXPECT_EQ(launch->text(), "اختر توقّعك ثم شغّل");
    // The slider counts whole steps from the minimum: with a minimum of -1 and a step of 0.5, the
    // value 1 would be position 4. Rounding matters because the division may land a hair below the
    // whole number.
    EXPECT_EQ(game->parameter_slider(0)->value(),
              int(std::lround((game->design()[0] - RouteLabModel::level(0).params[0].minimum) /
                              RouteLabModel::level(0).params[0].step)));
    // A value outside the range is held to it, and not a number is ignored.
    game->_change(0, 1e9);
    EXPECT_DOUBLE_EQ(game->design()[0], RouteLabModel::level(0).params[0].maximum);
    // Comparisons with NaN are false, so range limits alone could let it into the design. The
    // value has to stay at the maximum set just before.
    game->_change(0, std::nan(""));
    EXPECT_DOUBLE_EQ(game->design()[0], RouteLabModel::level(0).params[0].maximum);
}

TEST_F(RouteLabTest, ChallengeRunAnimatesRecordsOnceAndStartsAfresh) {
    RouteLabGame* game = solved(1, true);
    KitButton* launch = game->launch_button();
    launch->click();
    launch->click();  // a second press in the same frame starts nothing
    EXPECT_EQ(game->runs(), 1);
    EXPECT_TRUE(game->running());
    EXPECT_DOUBLE_EQ(game->run_seconds(), 1.8);
    EXPECT_EQ(launch->text(), "اختبار الإمداد · 0%");
    QStringList seen;
    // Collects the distinct button texts frame by frame. The share is shown in tens, so 0%, 10%
    // and so on up to 100% make 11.
    while (game->running() && seen.size() < 200) {
        if (seen.isEmpty() || seen.last() != launch->text()) seen << launch->text();
        frames(1);
    }
    EXPECT_EQ(seen.size(), 11);
    EXPECT_EQ(seen.last(), "اختبار الإمداد · 100%");
    EXPECT_TRUE(game->recorded());
    // A right answer on the first run of a challenge earns the full 1000.
    EXPECT_EQ(RouteLabModel::completed().value(RouteLabModel::LEVELS[1].id).best_score, 1000);
    EXPECT_TRUE(game->feedback_text()->text().contains(RouteLabModel::accuracy_medal(1000)));
    EXPECT_EQ(launch->text(), "أعيد تجربة المسار");

    // Running again counts the run, keeps the score, records nothing and animates faster.
    launch->click();
    EXPECT_DOUBLE_EQ(game->run_seconds(), 1.15);
    run_to_end();
    EXPECT_EQ(game->runs(), 2);
    EXPECT_TRUE(game->feedback_text()->text().contains("نتيجة الجولة: 1000 من 1000 · أفضل نتيجة محفوظة: 1000"));
    EXPECT_TRUE(game->status_line()->text().contains("تشغيلات: 2"));
    // A new challenge has to clear the run count, since repeated runs lower what a later success
    // can earn.
    ASSERT_TRUE(tap(game, "RouteLabNewChallenge"));
    EXPECT_EQ(game->runs(), 0);
    EXPECT_FALSE(game->recorded());
}

TEST_F(RouteLabTest, RunOutcomesTable) {
    struct Case {
        const char* what;
        int mission;
        bool guided;
        bool wrong_prediction;
        bool reduced;
    };
    for (const Case& c : {Case{"reduced", 2, false, false, true}, Case{"guided", 0, true, false, false},
                          Case{"wrong prediction", 3, false, true, false}}) {
        SCOPED_TRACE(c.what);
        // Written in each pass because the setting is saved and would otherwise carry over from
        // the reduced case.
        ASSERT_TRUE(RouteLabModel::set_reduced_motion(c.reduced));
        RouteLabGame* game = solved(c.mission, true);
        if (c.guided) {
            // The guide puts a worked example in place, so the prediction is chosen again before
            // the launch.
            ASSERT_TRUE(tap(game, "RouteLabGuide"));
            EXPECT_TRUE(game->assisted());
            const QList<double> s = RouteLabModel::level(c.mission).solution;
            ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(RouteLabModel::expected(c.mission, s))));
        }
        if (c.wrong_prediction) {
            const int right = game->prediction();
            // Takes the next of the three choices round the circle, which cannot be the right one:
            // 2 becomes (2 + 1) % 3 = 0.
            ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg((right + 1) % 3)));
        }
        game->launch_button()->click();
        if (c.reduced) {
            // With reduced motion the robot stands at the end at once and the run closes within a
            // frame. The celebration overlay is left out as well.
            EXPECT_DOUBLE_EQ(game->board()->travel, 1.0);
            frames(1);
            EXPECT_FALSE(game->running());
            EXPECT_EQ(game->board()->findChildren<RescueBurst*>().size(), 0);
        } else {
            run_to_end();
        }
        const RouteCompletion entry = RouteLabModel::completed().value(RouteLabModel::LEVELS[size_t(c.mission)].id);
        if (c.wrong_prediction) {
            EXPECT_EQ(game->feedback_title()->text(), "لنراجع ما حدث على المسار");
            // The design itself is the solution and just the prediction is off, so the feedback
            // must not show an open mark.
            EXPECT_FALSE(game->feedback_text()->text().contains("○ "));
            EXPECT_FALSE(game->recorded());
            EXPECT_FALSE(RouteLabModel::completed().contains(RouteLabModel::LEVELS[size_t(c.mission)].id));
        } else if (c.guided) {
            EXPECT_TRUE(game->feedback_text()->text().contains("تدريب بمثال مرشد؛ لم يتغيّر الرقم القياسي."));
            // A guided success lights the station but does not count as independent, and the score
            // stays at 0, so following the example cannot set a record.
            EXPECT_TRUE(entry.done);
            EXPECT_FALSE(entry.independent);
            EXPECT_EQ(entry.best_score, 0);
        } else {
            EXPECT_EQ(game->feedback_title()->text(), "وصلت الطاقة — أحسنت التصميم!");
            EXPECT_TRUE(entry.done);
        }
        back();
    }
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(false));
}

TEST_F(RouteLabTest, BackDuringARunAndAChangedStreamRecordNothing) {
    RouteLabGame* game = solved(0, false);
    game->launch_button()->click();
    frames(10);
    EXPECT_TRUE(game->consume_system_back());
    // Runs past the moment the abandoned run would have ended, so a late finish would show up as a
    // completion.
    run_to_end();
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_TRUE(RouteLabModel::completed().isEmpty());

    back();
    game = solved(0, false);
    game->launch_button()->click();
    frames(10);
    // The stream changes in mid-run, and the end of the run has to notice it. Completions are read
    // for the stream in force, so they are checked under the new one and, after switching back,
    // under the old one.
    learner("3AS", "experimental_sciences");
    run_to_end();
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_TRUE(RouteLabModel::completed().isEmpty());
    learner("3AS", "mathematics");
    EXPECT_TRUE(RouteLabModel::completed().isEmpty());
}

TEST_F(RouteLabTest, RunEndingInTheBackgroundIsFinishedOnResume) {
    RouteLabGame* game = solved(0, false);
    game->launch_button()->click();
    frames(10);
    emit lifecycle()->app_paused();
    run_to_end();
    EXPECT_TRUE(game->running());  // the animation holds while paused
    EXPECT_FALSE(game->recorded());
    emit lifecycle()->app_resumed();
    // Ten frames were played before the pause, so what is left of the 1.8 seconds fits into this
    // call.
    run_to_end();
    EXPECT_TRUE(game->recorded());

    // A reduced run's end falling in the background waits for the resume.
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(true));
    game->launch_button()->click();
    // The pause arrives before the frame that would close the run. The end is then kept as pending
    // and carried out inside app_resumed itself, as the checks right after that emit allow no
    // further frame.
    emit lifecycle()->app_paused();
    frames(2);
    EXPECT_TRUE(game->finish_pending());
    EXPECT_FALSE(game->feedback()->isVisible());
    emit lifecycle()->app_resumed();
    EXPECT_FALSE(game->running());
    EXPECT_FALSE(game->finish_pending());
    EXPECT_TRUE(game->feedback()->isVisible());
}

TEST_F(RouteLabTest, FailedRecordingIsShownRefusesTheBridgeAndIsRetried) {
    RouteLabGame* game = solved(0, false);
    ASSERT_TRUE(QDir().mkpath(Paths::user_file(RouteLabModel::SAVE)));  // every write fails
    game->launch_button()->click();
    run_to_end();
    EXPECT_FALSE(game->last_save_ok());
    EXPECT_FALSE(game->recorded());
    EXPECT_TRUE(game->feedback_text()->text().contains("تعذّر حفظ الإنجاز محلياً"));
    // The button can be pressed, but the screen stays: leaving now would lose the success that was
    // not saved. No hand-off may remain either, or the escape room could open on it later.
    ASSERT_TRUE(tap(game, "JourneyToEscape"));
    EXPECT_EQ(stage->current_screen(), game);
    EXPECT_TRUE(game->feedback_text()->text().contains("أعد محاولة حفظ نجاحك بتشغيل المسار قبل الانتقال"));
    EXPECT_LT(RescueJourney::take(QStringLiteral("escape")), 0);

    ASSERT_TRUE(QDir(Paths::user_file(RouteLabModel::SAVE)).removeRecursively());
    // The design and the prediction survive the failed save, so launching again is enough to retry
    // it.
    game->launch_button()->click();
    run_to_end();
    EXPECT_TRUE(game->recorded());
    EXPECT_TRUE(RouteLabModel::completed().contains(RouteLabModel::LEVELS[0].id));
    // Now the bridge leaves for the escape room on this station's clue.
    ASSERT_TRUE(tap(game, "JourneyToEscape"));
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), EscapeGame::PATH);
}

TEST_F(RouteLabTest, AlternativeDesignOnlyWhereTheMissionHasOne) {
    RouteLabGame* game = solved(1, false);  // valley
    game->launch_button()->click();
    run_to_end();
    EXPECT_EQ(find(game, "AlternateDesignButton"), nullptr);
    back();

    game = lab();
    game->_brief(0);  // relay
    ASSERT_TRUE(tap(game, "RouteLabTraining"));
    // Relay draws a·x + c, and both designs used in this test give 3 at x = 2: 1 · 2 + 1 and 0 · 2
    // + 3. The two lines differ elsewhere, which is what makes the second one a different
    // solution.
    game->_change(0, 1);
    game->_change(1, 1);
    const int right = RouteLabModel::expected(0, {1, 1});
    ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(right)));
    game->launch_button()->click();
    run_to_end();
    ASSERT_TRUE(game->recorded());
    ASSERT_TRUE(tap(game, "AlternateDesignButton"));
    EXPECT_TRUE(game->alternative_active());
    // The same design again is no discovery.
    ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(right)));
    // The run succeeds again, yet the search has to stay open; the title is what tells this
    // outcome from a real second solution.
    game->launch_button()->click();
    run_to_end();
    EXPECT_EQ(game->feedback_title()->text(), "التصميم صحيح؛ ابحث عن حل آخر");
    game->_change(0, 0);
    game->_change(1, 3);
    // The two changes cleared the choice, and the right answer is worked out afresh because it may
    // differ for the new line.
    ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(RouteLabModel::expected(0, {0, 3}))));
    game->launch_button()->click();
    run_to_end();
    EXPECT_EQ(game->feedback_title()->text(), "حلّان صحيحان — اكتشفت مرونة التصميم!");
    EXPECT_TRUE(game->alternative_complete());
}

TEST_F(RouteLabTest, DamagedSaveGivesAnEmptyLobbyAndTheNextSuccessRecords) {
    // Text that is not JSON, JSON of the wrong kind, and a long run of one letter. From the second
    // pass on, a station was recorded just before, so a count of 0 also shows that nothing of the
    // old save is used.
    for (const QByteArray& damage : {QByteArray("{not json"), QByteArray("[1,2,3]"), QByteArray(70000, 'x')}) {
        SCOPED_TRACE(damage.left(12).toStdString());
        ASSERT_TRUE(Files::atomic_write(Paths::user_file(RouteLabModel::SAVE), damage));
        // A good copy from the pass before could otherwise be restored, and the lobby would not be
        // empty.
        QFile::remove(Paths::user_file(RouteLabModel::BACKUP));
        RouteLabGame* game = lab();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(lab_shows(game, "محطات أُضيئت: 0 من 6"));
        back();
        game = solved(0, false);
        game->launch_button()->click();
        run_to_end();
        EXPECT_TRUE(game->recorded());
        EXPECT_TRUE(RouteLabModel::completed().contains(RouteLabModel::LEVELS[0].id));
        back();
        back();
    }
}

TEST_F(RouteLabTest, ScriptedPupilCompletesTheSixMissionsWithTheSliders) {
    RouteLabGame* game = lab();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        game->_brief(i);
        ASSERT_TRUE(tap(game, "RouteLabTraining"));
        const RouteLevel l = RouteLabModel::level(i);
        // Moves the sliders themselves, where solved calls _change directly, so the way from
        // slider position to design value is covered too. Both are moved before the choice, which
        // a later change would clear.
        for (int k = 0; k < 2; ++k)
            game->parameter_slider(k)->setValue(int(std::lround((l.solution[k] - l.params[size_t(k)].minimum) /
                                                                 l.params[size_t(k)].step)));
        ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(RouteLabModel::expected(i, l.solution))));
        game->launch_button()->click();
        run_to_end();
        ASSERT_TRUE(game->recorded());
        // The last station ends in a badge, as there is no next one to offer.
        if (i == 5) EXPECT_NE(game->feedback()->findChild<QLabel*>("RescueBadge"), nullptr);
        else EXPECT_NE(find(game, "RouteLabNextStation"), nullptr);
    }
    const RouteCompletions done = RouteLabModel::completed();
    EXPECT_EQ(done.size(), 6);
    ASSERT_TRUE(tap(game, "RouteLabMapButton"));
    EXPECT_EQ(game->view(), "lobby");
    // The lobby's map has to carry the same six completions that the save gives back.
    EXPECT_EQ(game->body()->findChild<RouteLabMap*>()->completed, done);

    // The lobby's rescue-story button leaves for the escape room, whose room counts six stations.
    ASSERT_TRUE(tap(game, "JourneyToEscape"));
    seconds(1.0);
    auto* room = qobject_cast<EscapeGame*>(stage->current_screen());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->view(), "brief");
    room->_room();
    ASSERT_NE(room->room_view(), nullptr);
    EXPECT_EQ(room->room_view()->rescue_power, 6);
}

TEST_F(RouteLabTest, ChallengeScoreHoldsAtItsFloorAfterManyRuns) {
    // Lets each run close within one frame; a thousand animated runs would take more than a second
    // of play each.
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(true));
    RouteLabGame* game = solved(0, true);
    const int right = game->prediction();
    for (int run = 0; run < 1000; ++run) {
        // Alternates between the two wrong choices: with 1 as the right answer the taps go 2, 0,
        // 2, 0 and do not touch 1.
        ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg((right + 1 + run % 2) % 3)));
        game->launch_button()->click();
        frames(1);
    }
    // The counter stops at 999 although 1000 runs were made, and the winning run below does not
    // move it. The score has a limit of its own: it stays at 400, which is also what gets saved.
    EXPECT_EQ(game->runs(), 999);
    EXPECT_FALSE(game->recorded());
    ASSERT_TRUE(tap(game, QStringLiteral("RouteLabChoice%1").arg(right)));
    game->launch_button()->click();
    frames(1);
    EXPECT_EQ(game->runs(), 999);
    ASSERT_TRUE(game->recorded());
    EXPECT_EQ(game->earned(), 400);
    EXPECT_EQ(RouteLabModel::completed().value(RouteLabModel::LEVELS[0].id).best_score, 400);
    ASSERT_TRUE(RouteLabModel::set_reduced_motion(false));
}

// Inherits the lab helpers but not the tests; those of RouteLabTest are not repeated per size,
// just the TEST_P below.
class RouteLabLayoutTest : public RouteLabTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(RouteLabLayoutTest, NoticeLobbyBriefAndMissionWithFeedbackLayOutSoundly) {
    stage->resize(GetParam());
    frames(2);
    // The checks give lists of strings, so comparing them with an empty list prints the findings
    // when one fails.
    auto check = [](QWidget* w) {
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(w), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(w), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(w), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(w), QStringList());
    };
    // The notice needs a stream without the lab, so it comes first; the other views are then shown
    // on one screen under mathematics.
    learner("3AS", "lettres_philo");
    RouteLabGame* game = lab();
    frames(3);
    {
        SCOPED_TRACE("notice");
        check(game);
    }
    back();
    learner("3AS", "mathematics");
    game = solved(4, true);
    // A finished run gives the mission view its feedback as well, so more has to fit on the screen
    // than before the launch.
    game->launch_button()->click();
    run_to_end();
    seconds(1.0);  // the burst, an overlay by design, has flown
    {
        SCOPED_TRACE("mission");
        check(game);
    }
    // _brief and _lobby swap the view inside the same screen. The frames after each call let the
    // new layout settle before it is measured.
    game->_brief(3);
    frames(3);
    {
        SCOPED_TRACE("brief");
        check(game);
    }
    game->_lobby();
    frames(3);
    {
        SCOPED_TRACE("lobby");
        check(game);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, RouteLabLayoutTest, ::testing::Values(QSize(360, 640), QSize(412, 915)));

}  // namespace
