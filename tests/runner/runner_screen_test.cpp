/*
 * Drives the runner's screen with clicks, keys, mouse and touch events, then checks the model's
 * phase and what the widgets show. A run goes from the lobby (MENU) through reading the question
 * (READ) and running (RUN) to the answer (FEEDBACK), and then on to the next question or the
 * result. The tests follow that path with open, start, _launch or the launch button, and
 * run_to_gate, and each step needs the one before it. Tests that loop over cases mostly return to
 * the menu screen and let frames pass before opening the runner again, so that one case's screen
 * is gone before the next.
 */
#include "RunnerScreenFixture.h"
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "runner/MathRunnerGame.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using namespace runner_test;

TEST_F(RunnerScreenTest, LearnersWithoutTheRunnerSeeOnlyTheNotice) {
    for (const auto& [year, stream] : {std::pair{"1AS", "science_core"}, std::pair{"3AS", "lettres_philo"}}) {
        SCOPED_TRACE(year);
        ASSERT_NE(open(year, stream), nullptr);
        EXPECT_EQ(game->model.phase, M::MENU);
        EXPECT_NE(child<QLabel>(QStringLiteral("RunnerNotice")), nullptr);
        EXPECT_EQ(child(QStringLiteral("RunnerStart")), nullptr);
        // Comparing the whole list, not just looking for the two buttons, proves that the notice
        // offers no other way into the game.
        QStringList buttons;
        for (auto* b : game->findChildren<KitButton*>()) buttons << b->text();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("رجوع"), QStringLiteral("العودة إلى الألعاب")}));
        // Pressed twice in one frame, it leaves once, for the home hub.
        auto* home = child<KitButton>(QStringLiteral("RunnerNoticeHome"));
        home->click();
        home->click();
        // The first press marks the screen as closing, and the second must then change nothing, so
        // the home hub is the screen found after the frames.
        EXPECT_TRUE(game->_closing);
        frames(30);
        auto* now = qobject_cast<Screen*>(stage->current_screen());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->scene_path(), BackButtonManager::HOME);
        // The clock is moved past the debounce time so that leaving in this round cannot make the
        // next round's press look like a repeat.
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    }
}

TEST_F(RunnerScreenTest, LobbyOpensOnTheAdventureDefaults) {
    for (const bool saver : {false, true}) {
        SCOPED_TRACE(saver);
        // Set before the screen opens, because the lobby takes the calm switch's first state from
        // it. The other defaults must be the same with the saver on or off.
        profile()->set_battery_saver(saver);
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(game->model.phase, M::MENU);
        EXPECT_EQ(game->_play_mode->currentIndex(), 0);
        EXPECT_EQ(game->_question_mode->currentIndex(), 1);
        // The topic list carries a number with each row: a topic's index, or a special value such
        // as SURPRISE or CUSTOM_MIX. Row numbers and topic numbers therefore differ.
        EXPECT_EQ(game->_topic->currentData().toInt(), Game::SURPRISE);
        EXPECT_EQ(game->_stage_list->currentIndex(), 0);
        EXPECT_EQ(game->_mission->currentIndex(), 0);
        EXPECT_EQ(game->_companion->currentIndex(), 0);
        EXPECT_FALSE(game->_speed_switch->isChecked());
        EXPECT_TRUE(game->_ghost_switch->isChecked());
        EXPECT_EQ(game->_calm_switch->isChecked(), saver);
        EXPECT_FALSE(game->_challenge_note->isVisibleTo(game));
        EXPECT_TRUE(game->_custom_box->isHidden());
        EXPECT_EQ(game->_start->text(), QStringLiteral("ابدأ المغامرة"));
        // A press on a switch's words turns it too.
        QLabel* words = game->_calm_switch->parentWidget()->findChild<QLabel*>();
        ASSERT_NE(words, nullptr);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // A press reports the left button as held and a release reports none, as Qt does for a
            // real click. The label must turn the pair into one toggle.
            QMouseEvent e(type, QPointF(5, 5), words->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(words, &e);
        }
        // The switch started equal to saver, so a single toggle leaves the opposite; two toggles
        // would bring it back and fail here.
        EXPECT_EQ(game->_calm_switch->isChecked(), !saver);
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerScreenTest, TheRecordChallengeHidesTheAdventureItems) {
    ASSERT_NE(open(), nullptr);
    // The same names are checked before and after the mode changes, so a misspelt name fails the
    // first check instead of passing as hidden.
    const QStringList adventure{QStringLiteral("RunnerStage"), QStringLiteral("RunnerMission"),
                                QStringLiteral("RunnerCompanion")};
    EXPECT_EQ(shown_names(adventure), adventure);
    // The parent is checked because it holds the switch together with its words, and both must go.
    EXPECT_TRUE(game->_speed_switch->parentWidget()->isVisibleTo(game));
    choose(game->_play_mode, 1);
    EXPECT_EQ(shown_names(adventure), QStringList());
    EXPECT_FALSE(game->_speed_switch->parentWidget()->isVisibleTo(game));
    for (QWidget* item : game->_adventure_items) EXPECT_FALSE(item->isVisibleTo(game));
    EXPECT_TRUE(game->_challenge_note->isVisibleTo(game));
    // Calm motion applies to both ways of playing, so its row stays when the adventure items go.
    EXPECT_TRUE(game->_calm_switch->parentWidget()->isVisibleTo(game));
    EXPECT_EQ(game->_start->text(), QStringLiteral("ابدأ التحدّي"));
    choose(game->_play_mode, 0);
    EXPECT_EQ(game->_start->text(), QStringLiteral("ابدأ المغامرة"));
}

TEST_F(RunnerScreenTest, EachQuestionModeKeepsItsTopicsStarsAndLocks) {
    // Race stage 1 passed, race stage 2 played for two stars; nothing in the curriculum.
    QVariantMap progress = profile()->game_progress();
    // The true in stage_id selects the quick arithmetic stages, so the curriculum has no record at
    // all. Passing stage 1 opens stage 2. Stage 2 has stars but no pass, so stage 3 stays locked.
    progress[M::stage_id(QStringLiteral("4AM"), true, 1)] = QVariantMap{{"stars", 3}, {"passed", true}};
    progress[M::stage_id(QStringLiteral("4AM"), true, 2)] = QVariantMap{{"stars", 2}, {"best_score", 10}};
    profile()->set_game_progress(progress);
    ASSERT_NE(open(), nullptr);

    // A custom mix with a topic on and a hint showing, then the mode switched.
    choose(game->_topic, game->_topic->count() - 1);
    ASSERT_TRUE(game->_custom_box->isVisibleTo(game));
    // Starting a custom mix with no topic switched on must stay in the lobby and explain why. This
    // leaves a hint on show for the mode change to clear.
    game->_start->click();
    ASSERT_TRUE(game->_hint->isVisibleTo(game));
    EXPECT_EQ(game->_hint->text(), QStringLiteral("اختر موضوعًا واحدًا على الأقل لنفتح البوابة!"));
    EXPECT_EQ(game->model.phase, M::MENU);
    // One switch is left on so that the mode change has something to reset.
    game->_custom_switches[0]->setChecked(true);

    const auto item = [this](int row) { return game->_stage_list->itemText(row); };
    const auto open_item = [this](int row) {
        // A combo box has no enabled state for single rows; it is kept by the items of its
        // standard model.
        return static_cast<QStandardItemModel*>(game->_stage_list->model())->item(row)->isEnabled();
    };
    // Mode 0 comes first because the lobby opens on mode 1. Each choice is then a real change, and
    // the second returns to the mode in which the mix and the hint were left.
    const struct {
        int mode;
        int topics;
        QString stage2;
        bool stage2_open;
    } cases[] = {
        {0, int(M::topics_for(QStringLiteral("4AM"), true).size()),
         M::adventure_name(2) + QStringLiteral(" • 3/4 • ★★"), true},
        {1, int(M::topics_for(QStringLiteral("4AM"), false).size()),
         M::adventure_name(2) + QStringLiteral(" • 3/4 • مقفلة"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        choose(game->_question_mode, c.mode);
        EXPECT_EQ(game->_topic->currentData().toInt(), Game::SURPRISE);
        // Two rows more than there are topics: the surprise at the top and the custom mix at the
        // bottom.
        EXPECT_EQ(game->_topic->count(), c.topics + 2);
        EXPECT_EQ(game->_topic->itemData(game->_topic->count() - 1).toInt(), Game::CUSTOM_MIX);
        EXPECT_EQ(int(game->_custom_switches.size()), c.topics);
        for (QCheckBox* box : game->_custom_switches) EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(game->_custom_box->isHidden());
        EXPECT_TRUE(game->_hint->isHidden());
        // Stage 1 is open in both modes. It shows three stars where it was passed and an
        // invitation to start where it was never played.
        EXPECT_EQ(item(0), M::adventure_name(1) + QStringLiteral(" • 2/2 • ") +
                               (c.mode == 0 ? QStringLiteral("★★★") : QStringLiteral("ابدأ")));
        EXPECT_EQ(item(1), c.stage2);
        EXPECT_EQ(open_item(1), c.stage2_open);
        EXPECT_FALSE(open_item(2));
        EXPECT_EQ(game->_stage_list->currentIndex(), 0);
    }
    // A locked stage asked for anyway does not begin.
    game->_begin_stage(3);
    EXPECT_EQ(game->model.phase, M::MENU);
}

TEST_F(RunnerScreenTest, StartingGivesTheTopicPool) {
    const int topics = int(M::topics_for(QStringLiteral("4AM"), false).size());
    // The surprise draws from all topics, so its expected pool is each index from 0 up to the
    // number of topics less one.
    std::vector<int> every(static_cast<std::size_t>(topics));
    for (int i = 0; i < topics; ++i) every[std::size_t(i)] = i;
    const struct {
        const char* name;
        int play_mode;
        int item;  // in the topic list: 0 the surprise, 2 the second topic, -1 the custom mix
        int topic;
        std::vector<int> pool;
    } cases[] = {
        {"surprise", 0, 0, -1, every},
        {"single topic", 0, 2, 1, {}},
        {"custom mix of 0 and 2", 0, -1, -1, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        // Row 0 is the surprise, so row 2 is topic 1. The custom mix is found from the end because
        // its row depends on how many topics there are.
        choose(game->_topic, c.item < 0 ? game->_topic->count() - 1 : c.item);
        if (c.item < 0) {
            game->_custom_switches[0]->setChecked(true);
            game->_custom_switches[2]->setChecked(true);
        }
        game->_start->click();
        // A single topic is kept in _run_topic with an empty list. With several topics _run_topic
        // is -1 and the list holds them, as with {0, 2} for the mix.
        EXPECT_EQ(game->_run_topic, c.topic);
        EXPECT_EQ(game->_run_topics, c.pool);
        EXPECT_FALSE(game->_run_reflex);
        EXPECT_EQ(game->model.phase, M::READ);
        EXPECT_EQ(game->model.companion, 0);
        EXPECT_TRUE(game->model.gamefeel);
        EXPECT_FALSE(game->_competitive);
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
    // In the challenge a single topic is the pool.
    ASSERT_NE(open(), nullptr);
    choose(game->_play_mode, 1);
    choose(game->_topic, 2);
    game->_start->click();
    EXPECT_TRUE(game->_competitive);
    EXPECT_EQ(game->model.phase, M::READ);
    // Row 2 is topic 1 again, but the challenge takes its pool as a list, so the single topic
    // appears there instead of leaving it empty.
    EXPECT_EQ(game->challenge.pool, std::vector<int>{1});
    EXPECT_EQ(int(game->model.questions.size()), MathRunnerChallenge::QUESTIONS);
}

TEST_F(RunnerScreenTest, PressesOfAReplacedViewOrInTheBackgroundDoNothing) {
    ASSERT_NE(open(), nullptr);
    // The pointer is kept because starting replaces the lobby, and the test must press the same
    // old button again afterwards.
    KitButton* start_button = game->_start;
    // In the background a press must be dropped, not saved for later: the phase is still MENU
    // before the app returns to the foreground.
    lifecycle()->on_background();
    start_button->click();
    EXPECT_EQ(game->model.phase, M::MENU);
    lifecycle()->on_foreground();
    // Twice in one frame: the first press builds the play view, the second reaches a view gone.
    const int nonce = game->_nonce;
    // The old button is still pressed after its view was replaced, so the view must not be deleted
    // inside its own click. Deleting it there would leave this pointer dangling.
    start_button->click();
    const int questions = int(game->model.questions.size());
    start_button->click();
    // The nonce goes up when a view is built, so a rise of exactly one shows that the second press
    // built nothing.
    EXPECT_EQ(game->_nonce, nonce + 1);
    EXPECT_EQ(game->model.phase, M::READ);
    EXPECT_EQ(int(game->model.questions.size()), questions);
    // The start of the run, pressed after the back key has sent the screen away.
    KitButton* launch = game->_launch_button;
    ASSERT_NE(launch, nullptr);
    // Set by hand, this puts the screen in the state of leaving while its buttons still exist and
    // can be pressed.
    game->_closing = true;
    launch->click();
    EXPECT_EQ(game->model.phase, M::READ);
}

TEST_F(RunnerScreenTest, SwipesOnTheStage) {
    ASSERT_NE(open(), nullptr);
    start();
    game->_launch(false);
    ASSERT_EQ(game->model.phase, M::RUN);
    // Pixels per layout unit. Swipe lengths are given in units and multiplied by it, so the
    // threshold stays the same whatever the size of the stage.
    const double u = game->_u;
    const QPointF from(150, 120);
    // The threshold is 28 units and includes 28 itself. It measures the length of the drag and not
    // one axis: (20, 20) is about 28.3 long, so it counts although each part is under 28. Equal
    // parts are taken as vertical, which gives a slide here.
    const struct {
        const char* name;
        QPointF by;  // in units
        int lane;
        bool slides;
    } cases[] = {
        {"27 units to the left", {-27, 0}, 1, false},
        {"28 units to the left", {-28, 0}, 0, false},
        {"28 units to the right", {28, 0}, 2, false},
        {"diagonal down: vertical", {20, 20}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset brings the runner back to the centre lane and ends any slide, so each case
        // starts from lane 1.
        game->model.motor.reset();
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseButtonRelease, from + c.by * u, Qt::NoButton);
        EXPECT_EQ(game->model.motor.lane, c.lane);
        EXPECT_EQ(game->model.motor.slide_left > 0.0, c.slides);
    }
    // A drag acts the moment it reaches 28 units, once; lifting afterwards adds nothing.
    game->model.motor.reset();
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPointF(-20, 0) * u);
    EXPECT_EQ(game->model.motor.lane, 1);
    // At 20 units nothing happened; at 29 the lane changes while the finger is still down, without
    // waiting for the release.
    mouse(QEvent::MouseMove, from + QPointF(-29, 0) * u);
    EXPECT_EQ(game->model.motor.lane, 0);
    mouse(QEvent::MouseMove, from + QPointF(-80, 0) * u);
    mouse(QEvent::MouseButtonRelease, from + QPointF(-90, 0) * u, Qt::NoButton);
    EXPECT_EQ(game->model.motor.lane, 0);
    // A second finger while one is tracked is not a new swipe; the mouse moving without its button drops it.
    game->_pointer_press(4, from);
    game->_pointer_press(5, from);
    game->_pointer_release(5, from + QPointF(60, 0) * u);
    EXPECT_EQ(game->model.motor.lane, 0);
    game->_pointer_release(4, from + QPointF(60, 0) * u);
    EXPECT_EQ(game->model.motor.lane, 1);
    mouse(QEvent::MouseButtonPress, from);
    // A move without a held button means that the release was missed. The swipe is dropped, so the
    // release 60 units away has nothing to complete.
    mouse(QEvent::MouseMove, from + QPointF(5, 0), Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, from + QPointF(60, 0) * u, Qt::NoButton);
    EXPECT_EQ(game->model.motor.lane, 1);

    // A finger on the screen counts once: the mouse events made from it are ignored.
    static QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(game->stage, screen).press(0, from.toPoint());
    // The object returned by touchEvent sends its events when it is destroyed at the end of the
    // statement, so the move has already been handled when the next line checks the lane.
    QTest::touchEvent(game->stage, screen).move(0, (from + QPointF(40, 0) * u).toPoint());
    EXPECT_EQ(game->model.motor.lane, 2);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF at = type == QEvent::MouseButtonPress ? from : from + QPointF(-60, 0) * u;
        // The source flag marks a mouse event that the system made from a touch. If it were
        // counted, this swipe of 60 units to the left would take the runner from lane 2 to lane 1.
        QMouseEvent made(type, at, at, game->stage->mapToGlobal(at), Qt::LeftButton,
                         type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                         Qt::MouseEventSynthesizedBySystem);
        QApplication::sendEvent(game->stage, &made);
    }
    EXPECT_EQ(game->model.motor.lane, 2);
    QTest::touchEvent(game->stage, screen).release(0, (from + QPointF(-40, 0) * u).toPoint());
    EXPECT_EQ(game->model.motor.lane, 2);  // the swipe had ended when it reached 28 units
    // A cancelled touch drops its swipe.
    QTest::touchEvent(game->stage, screen).press(0, from.toPoint());
    // After the cancel, the release 40 units away must find no swipe to finish. Otherwise the lane
    // would drop to 1.
    QTouchEvent cancel(QEvent::TouchCancel, screen);
    QApplication::sendEvent(game->stage, &cancel);
    QTest::touchEvent(game->stage, screen).release(0, (from + QPointF(-40, 0) * u).toPoint());
    EXPECT_EQ(game->model.motor.lane, 2);
}

TEST_F(RunnerScreenTest, ReadingTakesLanesOnlyAndTheKeys) {
    ASSERT_NE(open(), nullptr);
    start();
    ASSERT_EQ(game->model.phase, M::READ);
    // The number keys count lanes from 1 and the motor counts from 0, so key 3 means lane 2.
    key(Qt::Key_3);
    EXPECT_EQ(game->model.motor.lane, 2);
    EXPECT_DOUBLE_EQ(game->model.motor.x, 2.0);  // no glide before the start
    // While the learner is reading, a jump must be neither carried out nor remembered. A buffered
    // one (anything but -1) would go off as soon as the run began.
    child<KitButton>(QStringLiteral("RunnerJump"))->click();
    key(Qt::Key_Space);
    EXPECT_EQ(game->model.motor.y, 0.0);
    EXPECT_EQ(game->model.motor.buffered_action, -1);
    EXPECT_EQ(game->model.phase, M::READ);
    child<KitButton>(QStringLiteral("RunnerLaunch"))->click();
    EXPECT_EQ(game->model.phase, M::RUN);
    // The lane chosen while reading is kept when the run starts.
    EXPECT_EQ(game->model.motor.lane, 2);
    EXPECT_TRUE(game->_launch_button->isHidden());
    // The running stage moves all the time, so the viewport must keep painting and not wait for a
    // change.
    EXPECT_TRUE(game->viewport_3d->continuous());

    // Traced from lane 2: Left gives 1, its automatic repeat is ignored, key 1 gives 0, Right
    // gives 1, key 2 stays at 1, Right gives 2, and another Right stops at the edge.
    const struct {
        int key;
        bool repeat;
        int lane;
    } keys[] = {{Qt::Key_Left, false, 1}, {Qt::Key_Left, true, 1}, {Qt::Key_1, false, 0}, {Qt::Key_Right, false, 1},
                {Qt::Key_2, false, 1},    {Qt::Key_Right, false, 2}, {Qt::Key_Right, false, 2}};
    for (const auto& k : keys) {
        key(k.key, k.repeat);
        EXPECT_EQ(game->model.motor.lane, k.lane) << k.key << " " << k.repeat;
    }
    const int clicks = int(audio.log.count(QStringLiteral("sfx:click")));
    key(Qt::Key_Up);
    // A jump may show first as speed and only later as height, so the sum is checked without
    // stepping the model.
    EXPECT_GT(game->model.motor.y + game->model.motor.vy, 0.0);
    EXPECT_EQ(int(audio.log.count(QStringLiteral("sfx:click"))), clicks + 1);
}

TEST_F(RunnerScreenTest, ARightAnswerGoesOnRunningAndAWrongOneStopsForTheCorrection) {
    ASSERT_NE(open(), nullptr);
    start();
    // Four questions, standing at index 1. Being neither first nor last, it has a question to go
    // on to.
    use_deck(4, 1);
    run_to_gate(1);  // every answer of the hand-made deck stands in the centre lane
    ASSERT_EQ(game->model.phase, M::FEEDBACK);
    ASSERT_TRUE(game->model.feedback_ok);
    // A slide is put under way by hand, so that the check below can tell a motor that was carried
    // over from one that was reset.
    game->model.motor.slide_left = 0.2;
    // After a right answer the run goes straight to RUN for the next question, without a new
    // reading phase.
    game->_continue_correct();
    EXPECT_EQ(game->model.index, 2);
    EXPECT_EQ(game->model.phase, M::RUN);
    EXPECT_EQ(game->model.motor.lane, 1);
    EXPECT_DOUBLE_EQ(game->model.motor.slide_left, 0.2);  // the slide carried across
    // The index counts from 0 and the display from 1, so index 2 of the deck is shown as question
    // 3 of 4.
    EXPECT_EQ(game->_hud->event_text(), QStringLiteral("أحسنت! السؤال 3 من 4"));
    EXPECT_TRUE(game->_hud->event_shown());
    EXPECT_NE(child<QLabel>(QStringLiteral("RunnerQuestionTitle"))->text().indexOf(QStringLiteral("احسب.")), -1);

    // With four questions, index 2 still has one after it, while index 3 is the last. The button
    // therefore names the next question in one case and the result in the other.
    const struct {
        int at;
        const char* next;
    } wrong[] = {{2, "السؤال التالي"}, {3, "النتيجة"}};
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.at);
        use_deck(4, c.at);
        // The answers stand in the centre lane, so the left gate is wrong for each question of
        // this deck.
        run_to_gate(0);
        ASSERT_EQ(game->model.phase, M::FEEDBACK);
        ASSERT_FALSE(game->model.feedback_ok);
        game->_continue_correct();  // nothing after a wrong answer
        EXPECT_EQ(game->model.phase, M::FEEDBACK);
        // The panel takes on the correction here, so the button's text and the hidden actions are
        // checked only after this call and a frame of layout.
        game->_refresh_question();
        frames(1);
        EXPECT_EQ(child<KitButton>(QStringLiteral("RunnerNext"))->text(), QString::fromUtf8(c.next));
        EXPECT_FALSE(game->actions->isVisibleTo(game));
        EXPECT_EQ(game->toast->text(), QStringLiteral("الخطأ ليس النهاية! جرّب بوابة التعويض أو واصل."));
    }
    // The loop ended on the last question, so going on finishes the run instead of opening another
    // question.
    child<KitButton>(QStringLiteral("RunnerNext"))->click();
    EXPECT_EQ(game->model.phase, M::FINISHED);
    EXPECT_NE(child(QStringLiteral("RunnerHeadline")), nullptr);  // the result view
}

TEST_F(RunnerScreenTest, TheCorrectionTitleAndFormulaByQuestionKind) {
    const struct {
        const char* name;
        const char* year;
        const char* stream;
        int question_mode;
        bool rule;
    } cases[] = {{"3AS curriculum", "3AS", "mathematics", 1, true}, {"quick arithmetic", "4AM", "common_core", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(c.year, c.stream), nullptr);
        start(0, c.question_mode);
        // Copied, so the expected texts below do not depend on what the model does with its
        // current question afterwards.
        const RunnerQuestion q = game->model.current();
        ASSERT_EQ(q.rule_formula.has_value(), c.rule);
        // With three gates this picks a wrong one whatever the answer: a correct lane of 2 wraps
        // round to 0.
        run_to_gate((q.correct + 1) % 3);
        ASSERT_EQ(game->model.phase, M::FEEDBACK);
        game->_refresh_question();
        const QString title = child<QLabel>(QStringLiteral("RunnerQuestionTitle"))->text();
        const QString shown = child<MathTeXLabel>(QStringLiteral("RunnerFormula"))->_source;
        // A question with a rule shows the solved formula, with the value in place of the question
        // mark. One without keeps its open formula and repeats its prompt in the title, and the
        // answer stands only in the line below.
        if (c.rule) {
            EXPECT_TRUE(title.endsWith(QStringLiteral(" — التصحيح"))) << title.toStdString();
            EXPECT_FALSE(shown.contains(QLatin1Char('?')));
            EXPECT_TRUE(shown.contains(QString::number(q.value)));
        } else {
            EXPECT_TRUE(title.endsWith(QStringLiteral(" — ") + q.prompt)) << title.toStdString();
            EXPECT_TRUE(shown.contains(QLatin1Char('?')));
        }
        // The unit is optional. Without one, an empty text is appended and the answer is the bare
        // number.
        EXPECT_EQ(child<QLabel>(QStringLiteral("RunnerAnswer"))->text(),
                  QStringLiteral("لنتعلمها: الإجابة الصحيحة %1.").arg(QString::number(q.value) + q.answer_unit.value_or(QString())));
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerScreenTest, TheRecoveryGate) {
    // The seed is the FNV-1a hash of the text, plus 97 times the number, plus a constant. An empty
    // text leaves the hash at its starting value 2166136261, and a number of 0 adds nothing.
    EXPECT_EQ(Game::recovery_seed(QString(), 0), 2166136261u + 20261022u);
    EXPECT_EQ(Game::recovery_seed(QStringLiteral("a"), 1), 0xe40c292cu + 97u + 20261022u);  // FNV-1a of "a"
    // The sum is kept to 32 bits. Here 97 * 44281200 is 4295276400, just past 2^32, so only 309104
    // of it remains; a wider or signed type would give another seed and another recovery question.
    EXPECT_EQ(Game::recovery_seed(QStringLiteral("a"), 44281200), 0xe40c292cu + 97u * 44281200u + 20261022u);

    ASSERT_NE(open(), nullptr);
    start();
    const RunnerQuestion q = game->model.current();
    run_to_gate((q.correct + 1) % 3);
    game->_refresh_question();
    // A copy of the offered question, so that it can be compared with what the second refresh
    // produces.
    const RunnerQuestion offered = game->_recovery;
    ASSERT_EQ(offered.options.size(), 3u);
    EXPECT_NE(offered.formula, q.formula);
    game->_refresh_question();  // the same question offers the same recovery question
    EXPECT_EQ(game->_recovery.formula, offered.formula);
    EXPECT_EQ(game->_recovery.options, offered.options);

    const int bonus = game->model.quest_bonus;
    // Both wrong options are pressed in turn. Each closes only itself, so the right one is still
    // open afterwards and the learner can try again without losing points.
    for (int i = 0; i < 3; ++i)
        if (i != offered.correct) game->_recovery_buttons[std::size_t(i)]->click();
    EXPECT_EQ(game->_recovery_note->text(), QStringLiteral("اقتربت! راجع التصحيح أعلاه ثم جرّب بوابة أخرى."));
    std::vector<int> open_ones;
    for (int i = 0; i < 3; ++i)
        if (game->_recovery_buttons[std::size_t(i)]->isEnabled()) open_ones.push_back(i);
    EXPECT_EQ(open_ones, std::vector<int>{offered.correct});
    EXPECT_EQ(game->model.quest_bonus, bonus);
    game->_recovery_buttons[std::size_t(offered.correct)]->click();
    // The reward goes to the quest bonus. The question itself still counts as missed, so the
    // number of correct answers stays at 0.
    EXPECT_EQ(game->model.quest_bonus, bonus + MathRunnerQuest::RECOVERY_REWARD);
    EXPECT_TRUE(game->_recovery_note->text().startsWith(QStringLiteral("أحسنت! +٢٠ نقطة لعب. ")));
    EXPECT_EQ(game->_hud->event_text(), QStringLiteral("عودة ذكية! +٢٠"));
    EXPECT_EQ(game->model.correct, 0);  // the question's result stays
    // Called directly, so that the second reward has to be refused by the method and not just by a
    // disabled button.
    game->_choose_recovery(offered.correct);  // once per question
    EXPECT_EQ(game->model.quest_bonus, bonus + MathRunnerQuest::RECOVERY_REWARD);
}

TEST_F(RunnerScreenTest, TheChallengePlayView) {
    ASSERT_NE(open(), nullptr);
    start(1, 0);
    ASSERT_TRUE(game->_competitive);
    // The statistics are one text of three lines: the progress comes first and the ghost last.
    // With no finished challenge there is no ghost to race, and the line says so.
    const QStringList lines = game->_stats_text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("لا ظل بعد — أكمل أول تحدٍّ"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("تحدّي 1/6")));
    // The message is hidden while a challenge question is being read and comes up only with the
    // correction.
    EXPECT_FALSE(game->toast->isVisibleTo(game));
    // The lane buttons stand under the panel in a challenge.
    EXPECT_TRUE(game->_advance->isAncestorOf(game->lane_buttons[0]));
    const RunnerQuestion q = game->model.current();
    run_to_gate((q.correct + 1) % 3);
    game->_refresh_question();
    // The challenge offers no second chance at points, so a wrong answer must leave neither the
    // recovery panel nor a recovery question behind.
    EXPECT_EQ(child(QStringLiteral("RunnerRecovery")), nullptr);
    EXPECT_TRUE(game->_recovery.empty());
    EXPECT_TRUE(game->toast->isVisibleTo(game));
    EXPECT_EQ(game->toast->text(), QStringLiteral("راجع التصحيح؛ السؤال القادم فرصة جديدة."));
}

TEST_F(RunnerScreenTest, TheBatterySaverHalvesTheView) {
    for (const bool saver : {false, true}) {
        SCOPED_TRACE(saver);
        profile()->set_battery_saver(saver);
        ASSERT_NE(open(), nullptr);
        start();
        EXPECT_EQ(game->world->reduced, saver);  // calm motion comes with the saver
        // grab makes the viewport paint at once, so that picture has the image for the current
        // size without waiting for a screen update.
        game->viewport_3d->grab();
        const QSize area = game->viewport_3d->size();
        // Both sides are halved, so a quarter of the pixels are painted. The division is in whole
        // numbers: a width of 361 becomes 180.
        EXPECT_EQ(game->viewport_3d->picture().size(), saver ? QSize(area.width() / 2, area.height() / 2) : area);
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

// A damaged collection leaves the default style; a saved one colours the run's world.
TEST_F(RunnerScreenTest, TheWorldTakesTheCollectionsStyle) {
    // The first file is JSON cut off after the selected key, so it cannot be parsed and the world
    // falls back to islands. The second is complete and its selected style is used.
    const struct {
        const char* name;
        QByteArray file;
        const char* style;
    } cases[] = {
        {"damaged", "{\"version\": 1, \"selected\": ", "islands"},
        {"sunset in use", R"({"version":1,"selected":"sunset","journeys":1,"first_clear":true,"best_chain":1,"perfect_six":false})",
         "sunset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder has to exist first, because opening a QFile for writing does not create one.
        QDir().mkpath(QFileInfo(data_path(QStringLiteral("math_runner_collection/v1.json"))).path());
        QFile file(data_path(QStringLiteral("math_runner_collection/v1.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        // Closing writes out the buffered text, so the screen finds the whole file when it opens.
        file.close();
        ASSERT_NE(open(), nullptr);
        start();
        EXPECT_EQ(game->world->cosmetic, QString::fromLatin1(c.style));
        // The run started on the first stage of the adventure, and the world is told so along with
        // its style.
        EXPECT_EQ(game->world->adventure(), 1);
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerScreenTest, EscapeGoesBackFromTheLobbyAndPausesARun) {
    ASSERT_NE(open(), nullptr);
    start();
    // The clock is moved past the debounce time so that Escape counts as a fresh press and not as
    // a repeat.
    Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    key(Qt::Key_Escape);
    frames(2);
    // During a run Escape pauses and keeps the same screen, so the run is not lost by one press.
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_EQ(stage->current_screen(), game);
    // Back in the lobby there is no run to pause, so the next Escape leaves for the screen the
    // runner was opened from.
    game->_lobby();
    Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    key(Qt::Key_Escape);
    frames(30);
    auto* now = qobject_cast<Screen*>(stage->current_screen());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->scene_path(), QStringLiteral("test/Menu"));
}

TEST_F(RunnerScreenTest, EveryViewFitsAPhone) {
    for (const QSize size : {QSize(360, 640), QSize(412, 915)}) {
        stage->resize(size);
        for (const char* view : {"notice", "lobby", "3AS mix", "read", "correction"}) {
            const std::string where = std::string(view) + " " + std::to_string(size.width());
            SCOPED_TRACE(where);
            const std::string name(view);
            // The name picks the learner: one without the runner for the notice, 3AS mathematics
            // for the custom mix, and the fixture's default for the others.
            ASSERT_NE(name == "notice" ? open("1AS", "science_core") : name == "3AS mix" ? open("3AS", "mathematics") : open(),
                      nullptr);
            if (name == "3AS mix") choose(game->_topic, game->_topic->count() - 1);
            // The correction is reached through a started run, so both views begin here and only
            // the correction goes on to a wrong gate.
            if (view == std::string("read") || view == std::string("correction")) start();
            if (view == std::string("correction")) {
                run_to_gate((game->model.current().correct + 1) % 3);
                game->_refresh_question();
            }
            // A few frames let the layout settle, so that the checks measure the final sizes.
            frames(3);
            // The display lies over the stage by design; the view and the display are checked apart.
            EXPECT_EQ(LayoutCheck::overlaps(game->findChild<QWidget*>("RunnerFrame")), QStringList());
            // The display exists only in a view with a run, so it is null for the notice and the
            // lobby.
            if (game->_hud) EXPECT_EQ(LayoutCheck::overlaps(game->_hud), QStringList());
            EXPECT_EQ(LayoutCheck::cut_off(game), QStringList());
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(game), QStringList());
            EXPECT_EQ(LayoutCheck::reading_faults(game), QStringList());
            nav()->change_scene(QStringLiteral("test/Menu"));
            frames(30);
        }
    }
}

}  // namespace
