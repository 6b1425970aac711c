/*
 * Drives a GameSessionGuard on bare widgets and inside a whole TestQuiz, to see when it lets a
 * quiz act, when it holds it and when it refuses. The first tests install a guard on a host,
 * change one condition and ask can_act() or wait_active(); the later ones answer a round and let
 * time pass with seconds() or frames(). Guard, profile and lifecycle meet through Services and the
 * stage's signals, so a step that swaps the learner changes what later steps see. The guard takes
 * its learner at install, so a change counts only when it comes after that call.
 */
#include "QuizFixture.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/GameSessionGuard.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace {

// A host on the stage, as a screen is.
class SessionGuardTest : public QuizFixture {
protected:
    // The stage must be the parent, because a guard whose host is off the stage refuses. A host
    // that a test does not delete itself goes with the stage.
    QWidget* host() {
        auto* w = new QWidget(stage);
        w->show();
        return w;
    }
    AppLifecycle* life() { return Services::get<AppLifecycle>("AppLifecycle"); }
    BackButtonManager* nav() { return Services::get<BackButtonManager>("BackButton"); }
};

TEST_F(SessionGuardTest, InstallsAsANamedChildWithTheLearnerSnapshot) {
    int reads = 0;
    GameSessionGuard::reduced_motion_source = [&reads] {
        ++reads;
        return true;
    };
    QWidget* h = host();
    GameSessionGuard* guard = GameSessionGuard::install(h);
    // The source is static and its lambda refers to the local reads, so it must be cleared before
    // the test ends. The second install below also relies on finding no source.
    GameSessionGuard::reduced_motion_source = nullptr;
    EXPECT_EQ(guard->parent(), h);
    EXPECT_EQ(guard->objectName(), "GameSessionGuard");
    EXPECT_EQ(guard->year(), "1AS");
    EXPECT_EQ(guard->stream(), "science_core");
    EXPECT_TRUE(guard->reduced_motion);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(guard->can_act());
    // Without the switch, reduced motion is off.
    EXPECT_FALSE(GameSessionGuard::install(host())->reduced_motion);
    delete h;
}

TEST_F(SessionGuardTest, RefusesOnceTheLearnerOrTheHostHasMoved) {
    // Each change runs on a freshly installed guard; acts is what can_act() must answer right
    // after it.
    struct Case {
        const char* name;
        std::function<void(QWidget* host, GameSessionGuard* guard)> change;
        bool acts;
    };
    // Year and stream decide, the name does not, and a missing profile service is no reason to
    // refuse. In the two deletion cases no frame runs before the check, so the widgets still exist
    // and the refusal has to come from the queued state, a parent's included.
    const Case cases[] = {
        {"nothing changed", [](QWidget*, GameSessionGuard*) {}, true},
        {"suspended", [](QWidget*, GameSessionGuard* g) { g->suspend(); }, false},
        {"suspended, then resumed", [](QWidget*, GameSessionGuard* g) { g->suspend(); g->resume(); }, true},
        {"the stream changed", [this](QWidget*, GameSessionGuard*) { profile()->set_identity("سارة", "1AS", "letters_core"); }, false},
        {"the year changed", [this](QWidget*, GameSessionGuard*) { profile()->set_identity("سارة", "2AS", "science_core"); }, false},
        {"only the name changed", [this](QWidget*, GameSessionGuard*) { profile()->set_identity("ليلى", "1AS", "science_core"); }, true},
        {"no profile service", [](QWidget*, GameSessionGuard*) { Services::remove("Profile"); }, true},
        {"the host left the stage", [](QWidget* h, GameSessionGuard*) { h->setParent(nullptr); }, false},
        {"the host is queued for deletion", [](QWidget* h, GameSessionGuard*) { Node::queue_free(h); }, false},
        {"its parent is queued for deletion", [](QWidget* h, GameSessionGuard*) { Node::queue_free(h->parentWidget()); }, false},
    };
    for (const Case& c : cases) {
        // Taken before the change, because one case removes the service and the next pass needs it
        // back.
        QObject* saved_profile = Services::find("Profile");
        auto* outer = new QWidget(stage);
        auto* h = new QWidget(outer);
        GameSessionGuard* guard = GameSessionGuard::install(h);
        c.change(h, guard);
        EXPECT_EQ(guard->can_act(), c.acts) << c.name;
        Services::add("Profile", saved_profile);
        profile()->set_identity("سارة", "1AS", "science_core");
        // h is deleted on its own because the case that takes it off the stage also takes it from
        // outer, and deleting outer alone would then leak it.
        delete h;
        delete outer;
        frames(1);
    }
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // delete.
    QPointer<GameSessionGuard> orphan = GameSessionGuard::install(host());
    delete orphan->host();
    EXPECT_TRUE(orphan.isNull());  // it lives and dies with its host
}

// No frame passes between the call and the check, so the callback has to run inside wait_active. A
// guard that refuses without being suspended answers false at once instead of waiting.
TEST_F(SessionGuardTest, WaitActiveAnswersAtOnceWhenRunning) {
    GameSessionGuard* guard = GameSessionGuard::install(host());
    std::vector<bool> answers;
    guard->wait_active([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    profile()->set_identity("سارة", "1AS", "letters_core");
    guard->wait_active([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(SessionGuardTest, WaitActiveWaitsFrameByFrameUntilResumed) {
    GameSessionGuard* guard = GameSessionGuard::install(host());
    guard->suspend();
    std::vector<bool> answers;
    guard->wait_active([&](bool ok) { answers.push_back(ok); });
    frames(30);
    EXPECT_TRUE(answers.empty());
    // Thirty suspended frames gave no answer; after resume() one frame has to be enough, and it
    // must bring exactly one answer.
    guard->resume();
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(SessionGuardTest, WaitActiveStopsWhenTheHostGoes) {
    QWidget* h = host();
    GameSessionGuard* guard = GameSessionGuard::install(h);
    guard->suspend();
    std::vector<bool> answers;
    guard->wait_active([&](bool ok) { answers.push_back(ok); });
    // A queued host lives on until a later frame, which gives the wait one chance to see it
    // leaving and answer false.
    Node::queue_free(h);
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    frames(1);  // the host and its guard are freed; nothing more arrives
    EXPECT_EQ(answers.size(), 1u);

    GameSessionGuard* freed = GameSessionGuard::install(host());
    freed->suspend();
    bool called = false;
    freed->wait_active([&](bool) { called = true; });
    // A direct delete destroys the guard at once as a child of its host, so here no frame is left
    // in which false could be reported.
    delete freed->host();
    frames(2);
    EXPECT_FALSE(called);  // a wait whose guard is gone is dropped
}

TEST_F(SessionGuardTest, PauseAndFocusNoticesFreezeAndRestoreTheHostOnce) {
    QWidget* h = host();
    Node::set_process_mode(h, Node::ProcessMode::Pausable);
    GameSessionGuard* guard = GameSessionGuard::install(h);
    emit stage->focus_changed(false);
    // The second notice finds the host already Disabled. Saving the mode again at this point would
    // lose Pausable, and the restore below would leave the host frozen.
    emit stage->focus_changed(false);
    EXPECT_TRUE(guard->suspended());
    EXPECT_EQ(Node::process_mode(h), Node::ProcessMode::Disabled);
    // The guard is a child of the disabled host, so without an exemption its frame-by-frame waits
    // would stop along with the host.
    EXPECT_TRUE(Node::can_process(guard));  // the guard itself keeps running
    emit stage->focus_changed(true);
    EXPECT_FALSE(guard->suspended());
    EXPECT_EQ(Node::process_mode(h), Node::ProcessMode::Pausable);

    life()->on_background();
    EXPECT_TRUE(guard->suspended());
    life()->on_foreground();
    EXPECT_FALSE(guard->suspended());
    EXPECT_EQ(Node::process_mode(h), Node::ProcessMode::Pausable);

    // Notices after the host has gone change nothing.
    Node::queue_free(h);
    emit stage->focus_changed(false);
    EXPECT_FALSE(guard->suspended());
}

TEST_F(SessionGuardTest, APauseDuringTheWaitHoldsTheRevealUntilTheAppReturns) {
    TestQuiz* quiz = open({round("r1"), round("r2")});
    answer(quiz, true);
    // Of the 0.55 s pause 0.3 s are used up here, so 0.25 s remain. The 3 s in the background do
    // not count. After the return 0.2 s make 0.5 s, still too early, and another 0.1 s make 0.6 s,
    // past the end.
    seconds(0.3);
    life()->on_background();
    seconds(3.0);
    EXPECT_FALSE(quiz->steps.contains("reveal"));
    EXPECT_EQ(next_button(quiz), nullptr);
    life()->on_foreground();
    seconds(0.2);
    EXPECT_FALSE(quiz->steps.contains("reveal"));  // the pause goes on where it stopped
    seconds(0.1);
    EXPECT_TRUE(quiz->steps.contains("reveal"));
    ASSERT_NE(next_button(quiz), nullptr);
}

TEST_F(SessionGuardTest, AStreamChangeWhileOnTheHistoryStopsTheQuiz) {
    auto* srs = Services::get<SpacedRepetitionManager>("SRS");
    auto* gamification = Services::get<GamificationManager>("Gamification");
    auto* badges = Services::get<AchievementManager>("Achievements");
    TestQuiz* quiz = open({round("r1"), round("r2"), round("r3")});
    answer(quiz, true);  // the 0.55 s pause is running
    // What that answer wrote; nothing after the change adds to it.
    const QVariantMap tasks_before = gamification->daily_summary();
    const auto records_before = srs->all_records();
    const auto answered_before = badges->counter("total_answered");
    // Emptied so that the contains() checks below speak only of steps taken after this point.
    quiz->steps.clear();
    // Leaving by change_scene keeps the quiz in the history, so go_back() must return to the same
    // object with its pause still unfinished.
    nav()->change_scene("test/Menu");
    frames(2);
    ASSERT_NE(stage->current_screen(), quiz);
    profile()->set_identity("سارة", "1AS", "letters_core");
    nav()->go_back();
    seconds(2.0);
    ASSERT_EQ(stage->current_screen(), quiz);

    // The timer ran out on return and found the guard refusing.
    EXPECT_TRUE(quiz->findChildren<FrameTimer*>().isEmpty());
    EXPECT_FALSE(quiz->steps.contains("reveal"));
    EXPECT_EQ(next_button(quiz), nullptr);
    // The methods are called directly, so each has to refuse by itself and cannot lean on a button
    // being hidden or disabled.
    quiz->_continue_round(0);
    quiz->_on_fifty();
    quiz->_on_skip();
    quiz->_locked = false;  // even an open round refuses
    // Emitting clicked reaches the connected slots even when a button is disabled, which click()
    // would not.
    for (QAbstractButton* b : quiz->option_buttons()) emit b->clicked();
    quiz->_on_answer(0);
    quiz->_show_round();
    quiz->_finish();
    EXPECT_EQ(quiz->_index, 0);
    // The one right answer from before the change still counts; the calls above add nothing to it.
    EXPECT_EQ(quiz->_correct_count, 1);
    EXPECT_FALSE(quiz->_finished);
    EXPECT_FALSE(quiz->_fifty_used);
    EXPECT_FALSE(quiz->_skip_used);
    EXPECT_FALSE(quiz->steps.contains("capture"));
    EXPECT_FALSE(quiz->steps.contains("learning"));
    EXPECT_FALSE(quiz->steps.contains("after"));
    EXPECT_EQ(srs->all_records(), records_before);
    EXPECT_EQ(badges->counter("total_answered"), answered_before);
    EXPECT_EQ(gamification->daily_summary(), tasks_before);
}

TEST_F(SessionGuardTest, GoingBackDuringThePauseLeavesNothingBehind) {
    TestQuiz* quiz = open({round("r1"), round("r2")});
    QPointer<TestQuiz> watched(quiz);
    QPointer<GameSessionGuard> guard = quiz->_session;
    answer(quiz, true);
    seconds(0.2);
    // Unlike change_scene in the test above, going back discards the quiz, and the guard and the
    // running pause must go with it.
    nav()->go_back();
    seconds(1.0);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(guard.isNull());
    seconds(1.0);  // the pause's end would have come here
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Menu");
}

TEST_F(SessionGuardTest, FreeingTheQuizWhileItsWaitIsPendingTouchesNothing) {
    TestQuiz* quiz = open({round("r1"), round("r2")});
    answer(quiz, false);
    // The pause ends while the guard is suspended (its timer kept running here), so the quiz
    // waits on the guard frame by frame; then the quiz goes.
    quiz->_session->suspend();
    // suspend() disables the quiz and its timer with it, so the mode has to be set after that
    // call. The timer then runs out while the guard still counts as suspended.
    Node::set_process_mode(quiz, Node::ProcessMode::Always);
    seconds(RoundQuizGame::REVEAL_PAUSE + 0.1);
    ASSERT_FALSE(quiz->steps.contains("reveal"));
    QPointer<GameSessionGuard> guard = quiz->_session;
    delete quiz;
    EXPECT_TRUE(guard.isNull());
    // These frames give a leftover wait the chance to run on the deleted quiz; getting through
    // them without a crash is the check.
    frames(5);
}

}  // namespace
