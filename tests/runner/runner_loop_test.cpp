// The runner's run loop on the manual frame clock: the back key, pausing and its countdown, the
// background, the reactions to a frame's events, the gates and a change of year mid-run.
#include "RunnerScreenFixture.h"
#include "support/LayoutCheck.h"

#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerView.h"

#include <QFile>
#include <QLabel>

namespace {
using namespace runner_test;

// Runs the whole screen on a clock that moves only through frames(), so positions and countdowns
// can be checked to within a few frames. The helpers step until a condition holds and give up
// after a limit, so a phase that never changes fails a test and does not hang it.
class RunnerLoopTest : public RunnerScreenTest {
protected:
    // Frames until the phase leaves `phase`, at most `limit`; the frames taken.
    int frames_while(M::Phase phase, int limit = 4000) {
        // If the phase never changes, the result equals the limit; callers that need the change
        // check the phase afterwards.
        int n = 0;
        while (game->model.phase == phase && n < limit) frames(1), ++n;
        return n;
    }
    // The layer exists only while paused, so the pointer is tested first. isVisibleTo() asks about
    // visibility relative to the game.
    bool overlay_shown() const { return game->pause_layer && game->pause_layer->isVisibleTo(game); }
    // Steps frame by frame until `done`, returning what the sound service heard in that frame.
    QStringList frame_until(const std::function<bool()>& done) {
        for (int i = 0; i < 4000; ++i) {
            // Cleared before each frame, so the returned list holds the sounds of the deciding
            // frame alone. The condition is tested after the frame, which means at least one
            // always runs.
            audio.log.clear();
            frames(1);
            if (done()) return audio.log;
        }
        // Records a failure without ending the test; the caller goes on with an empty list.
        ADD_FAILURE() << "never happened";
        return {};
    }
};

TEST_F(RunnerLoopTest, TheBackKeyPausesCountsDownAndGoesOn) {
    ASSERT_NE(open(), nullptr);
    start();
    game->_launch(false);
    frames(30);
    ASSERT_EQ(game->model.phase, M::RUN);
    EXPECT_TRUE(game->viewport_3d->continuous());
    back();
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_TRUE(overlay_shown());
    EXPECT_FALSE(game->viewport_3d->continuous());
    // Kept as an exact value: a paused run must not move at all, so it is compared with equality.
    const double stopped = game->model.distance;
    frames(30);
    EXPECT_EQ(game->model.distance, stopped);
    // Labels are gathered before buttons, so the expected list is ordered by widget type and not
    // by place on the layer.
    QStringList words;
    for (auto* label : game->pause_layer->findChildren<QLabel*>()) words << label->text();
    for (auto* b : game->pause_layer->findChildren<KitButton*>()) words << b->text();
    EXPECT_EQ(words, (QStringList{"استراحة قصيرة", "الجولة متوقفة. خذ وقتك.", "متابعة بعد ثانية", "إنهاء الجولة والعودة"}));
    EXPECT_EQ(LayoutCheck::cut_off(game->pause_layer), QStringList());

    back();  // the countdown starts
    EXPECT_DOUBLE_EQ(game->_resume_remaining, 1.0);
    frames(20);
    back();  // within the second: nothing, but the key is taken
    // True means the screen keeps the key for itself, which is why the stage still shows the game
    // below.
    EXPECT_TRUE(game->consume_system_back());
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_EQ(stage->current_screen(), game);
    game->findChild<KitButton*>(QStringLiteral("RunnerResume"))->click();  // a second press does nothing
    // Had the second press restarted the countdown, the remaining time would be back at 1.0.
    EXPECT_LT(game->_resume_remaining, 1.0);
    const int waited = frames_while(M::PAUSED);
    // About 60 frames make the second and 21 are gone, which leaves 39; the bounds allow three
    // frames either way.
    EXPECT_GE(waited, 36);
    EXPECT_LE(waited, 42);  // a second from the first press, 21 frames of it already gone
    EXPECT_EQ(game->model.phase, M::RUN);
    EXPECT_EQ(game->model.distance, stopped);  // the frame that ends the countdown does not move
    EXPECT_EQ(game->pause_layer, nullptr);
    EXPECT_TRUE(game->viewport_3d->continuous());
    frames(2);
    EXPECT_GT(game->model.distance, stopped);
}

TEST_F(RunnerLoopTest, TheBackKeyInACorrectionComesBackToIt) {
    ASSERT_NE(open(), nullptr);
    start();
    // Adding one modulo three always gives a wrong lane: a right answer in lane 2 turns into lane
    // 0.
    run_to_gate((game->model.current().correct + 1) % 3);
    // The model was driven to the gate directly, so the screen has to be told to show the
    // correction.
    game->_refresh_question();
    frames(1);
    const QString title = child<QLabel>(QStringLiteral("RunnerQuestionTitle"))->text();
    back();
    EXPECT_EQ(game->model.phase, M::PAUSED);
    back();
    // Leaving the pause must lead back to the phase it interrupted, which here is the correction
    // and not the run.
    frames_while(M::PAUSED);
    EXPECT_EQ(game->model.phase, M::FEEDBACK);
    EXPECT_EQ(child<QLabel>(QStringLiteral("RunnerQuestionTitle"))->text(), title);
    EXPECT_NE(child(QStringLiteral("RunnerNext")), nullptr);
    // A correction stands still, so the view does not go back to continuous drawing as it does
    // after a paused run.
    EXPECT_FALSE(game->viewport_3d->continuous());
}

TEST_F(RunnerLoopTest, TheBackKeyLeavesFromTheLobbyAndTheResults) {
    for (const bool results : {false, true}) {
        SCOPED_TRACE(results);
        ASSERT_NE(open(), nullptr);
        if (results) {
            start();
            play_out();
            ASSERT_EQ(game->model.phase, M::FINISHED);
        }
        // False hands the key on. Asking does not leave the screen by itself; the back() that
        // follows does.
        EXPECT_FALSE(game->consume_system_back());
        back();
        frames(30);
        auto* now = qobject_cast<Screen*>(stage->current_screen());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->scene_path(), QStringLiteral("test/Menu"));
    }
}

TEST_F(RunnerLoopTest, TheBackgroundPausesAndCancelsTheCountdown) {
    ASSERT_NE(open(), nullptr);
    start();
    game->_launch(false);
    frames(10);
    lifecycle()->on_background();
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_TRUE(overlay_shown());
    const double stopped = game->model.distance;
    frames(10);
    // The same button is pressed again further down, so the overlay has to survive the trips to
    // the background.
    auto* resume = child<KitButton>(QStringLiteral("RunnerResume"));
    game->_resume();  // refused in the background
    // An accepted request would have set this to 1.0.
    EXPECT_EQ(game->_resume_remaining, 0.0);
    lifecycle()->on_foreground();
    // Two seconds are twice the countdown, so a resume left pending by the background would have
    // finished by now.
    frames(120);
    EXPECT_EQ(game->model.phase, M::PAUSED);  // waits behind its overlay
    EXPECT_EQ(game->model.distance, stopped);

    resume->click();
    frames(30);
    lifecycle()->on_background();  // during the countdown
    // Cancelled, not just held: returning to the foreground must not carry on with the half second
    // that was left.
    EXPECT_EQ(game->_resume_remaining, 0.0);
    lifecycle()->on_foreground();
    frames(120);
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_TRUE(overlay_shown());
    resume->click();
    frames_while(M::PAUSED);
    EXPECT_EQ(game->model.phase, M::RUN);
}

TEST_F(RunnerLoopTest, HidingTheScreenPausesTheRun) {
    ASSERT_NE(open(), nullptr);
    start();
    game->_launch(false);
    frames(10);
    nav()->change_scene(QStringLiteral("test/Menu"));  // the runner waits on the history
    frames(30);
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_FALSE(game->viewport_3d->continuous());
    back();
    frames(30);
    // The very same object comes back from the history, so the model read before and after is one
    // run.
    ASSERT_EQ(stage->current_screen(), game);
    frames(120);
    EXPECT_EQ(game->model.phase, M::PAUSED);
    EXPECT_FALSE(game->viewport_3d->continuous());
}

TEST_F(RunnerLoopTest, AClearedHurdleWithItsPickupCelebratesTheSkill) {
    ASSERT_NE(open(), nullptr);
    start();
    use_deck(3, 0);
    lay(game->model, 1, 1, 2);  // the hurdle and the bar in the runner's lane, the coins beside it
    game->_launch(false);
    while (game->model.distance < 12.5) frames(1);
    // Asked for only when the hurdle is near, since a flight lasts two thirds of a second and an
    // early jump would be over before it.
    game->model.motor.request_jump();
    const QStringList heard = frame_until([this] { return game->model.dodges > 0; });
    EXPECT_EQ(game->_hud->event_text(), QStringLiteral("مهارة ناجحة! +٢ عملة"));
    // Compared as a whole list: both sounds belong to the frame of the dodge, in this order, with
    // no other beside them.
    EXPECT_EQ(heard, (QStringList{"sfx:xp_gain", "sfx:click"}));
    EXPECT_EQ(game->model.skill_coins, 2);
}

TEST_F(RunnerLoopTest, ACoinWhileTheMagnetPullsAnother) {
    ASSERT_NE(open(), nullptr);
    // The companion is picked in the lobby, before the run starts; number 1 is the magnet.
    choose(game->_companion, 1);
    start();
    use_deck(1, 0);
    M& model = game->model;
    ASSERT_GT(model.magnet_left, 0);
    lay(model, 0, 2, 1);
    // The coins lie in the runner's lane 1. Moving the last one a lane over, level with the one
    // before it, lets the runner take one while the magnet pulls the other.
    model.pickups[4].lane = 2;
    model.pickups[4].at = model.pickups[3].at;
    game->_launch(false);
    const QStringList heard = frame_until([&model] { return model.magnet_coins > 0; });
    // The escapes are the Unicode left-to-right isolate and its end; they keep the plus sign
    // before the digit inside right-to-left text. The magnet's message is the one left standing.
    EXPECT_EQ(game->_hud->event_text(), QStringLiteral("مغناطيس! \u2066+2\u2069 عملة"));
    EXPECT_TRUE(heard.contains(QStringLiteral("sfx:xp_gain")));
}

TEST_F(RunnerLoopTest, TheGateHintReturnsAtEveryUnitFromThirty) {
    ASSERT_NE(open(), nullptr);
    start();
    use_deck(2, 0);
    lay(game->model, 1, 0, 2);  // a hurdle in the runner's lane, not jumped
    game->model.shield_ready = false;  // the shield would take the hit
    game->_launch(false);
    frame_until([this] { return game->model.hits > 0; });
    ASSERT_EQ(game->model.hits, 1);
    // The text is compared word for word, so a change of wording in the screen has to be made here
    // as well.
    const QString hint = QStringLiteral("بوابات الإجابة أمامك — اختر المسار المطابق.");
    EXPECT_EQ(game->toast->text(), QStringLiteral("لا بأس! واصل؛ ما زال بإمكانك جمع الإجابة."));
    frame_until([this] { return game->model.distance >= 29.0; });
    EXPECT_NE(game->toast->text(), hint);
    frame_until([this] { return game->model.distance >= 30.0; });
    EXPECT_EQ(game->toast->text(), hint);
    // A different message is put in the way, so finding the hint again proves it was set anew at
    // the next unit and had not merely stayed.
    game->toast->setText(QStringLiteral("رفيقك حماك! الدرع امتص الاصطدام."));
    const int unit = game->_last_meter;
    frame_until([this, unit] { return game->_last_meter != unit; });
    EXPECT_EQ(game->toast->text(), hint);
}

TEST_F(RunnerLoopTest, TheGatesSoundAndLeadOn) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        ASSERT_NE(open(), nullptr);
        start();
        const int lane = right ? game->model.current().correct : (game->model.current().correct + 1) % 3;
        game->_select_lane(lane);
        game->_launch(false);
        // A right answer moves the index on while the phase stays RUN, and a wrong one changes the
        // phase while the index stays, so both ways out must be watched.
        const QStringList heard = frame_until([this] { return game->model.phase != M::RUN || game->model.index > 0; });
        EXPECT_TRUE(heard.contains(right ? QStringLiteral("sfx:correct") : QStringLiteral("sfx:wrong")));
        if (right) {
            EXPECT_EQ(game->model.index, 1);
            EXPECT_EQ(game->model.phase, M::RUN);  // the next question runs at once
        } else {
            EXPECT_EQ(game->model.phase, M::FEEDBACK);
            EXPECT_NE(child(QStringLiteral("RunnerNext")), nullptr);
        }
        // Leaves the game so that the second pass opens it afresh.
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerLoopTest, AChallengeNeverReportsATreasure) {
    ASSERT_NE(open(), nullptr);
    start(1, 1);
    ASSERT_TRUE(game->_competitive);
    // Mission 0 asks for six coins and one right answer, and the values written below satisfy
    // both. Only the competitive mode can keep the treasure shut.
    game->quest.reset(0, game->model);  // a goal the run would meet
    game->model.correct = 1;
    game->model.coins = 10;
    game->_launch(false);
    audio.log.clear();
    frames(20);
    EXPECT_FALSE(game->quest.completed);
    EXPECT_EQ(game->model.quest_bonus, 0);
    EXPECT_FALSE(audio.log.contains(QStringLiteral("sfx:win")));
    EXPECT_NE(game->_hud->event_text(), QStringLiteral("فُتح الكنز! +١٢٠ نقطة"));
}

TEST_F(RunnerLoopTest, AYearChangedElsewhereClosesTheRunUnrecorded) {
    ASSERT_NE(open(), nullptr);
    start();
    game->_launch(false);
    frames(10);
    // Taken while the run is under way, so anything the closing run wrote would show up as a
    // difference.
    const QVariantMap before = profile()->game_progress();
    profile()->set_identity(QStringLiteral("سلمى"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    // The change is noticed within one frame, and the screen has then begun to close; the change
    // of scene itself takes longer.
    frames(1);
    EXPECT_TRUE(game->_closing);
    frames(30);
    auto* now = qobject_cast<Screen*>(stage->current_screen());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->scene_path(), BackButtonManager::HOME);
    EXPECT_EQ(profile()->game_progress(), before);
    EXPECT_FALSE(game->model.finished_committed);
    // Nothing may be saved for the abandoned run, neither in the profile nor in the collection's
    // own file.
    EXPECT_FALSE(QFile::exists(data_path(QStringLiteral("math_runner_collection/v1.json"))));
}

}  // namespace
