/*
 * Checks the countdown engine behind the timed choice games, mostly as liquid_factory runs it and
 * once as pyramid_shadows does. A pick or a timeout changes score, run and hearts at once, while
 * the next question or the end follows after a short pause. Many checks therefore step time to
 * just before and just after that pause: 0.6 s after a right pick, 0.9 s after a timeout, and 0.5
 * or 0.7 s before the end when the last heart goes. Results are read from the fake learner, badge
 * and gamification logs.
 */
#include "TimedFixture.h"

#include "arcade/TimedChoiceBase.h"
#include "arcade/liquid_factory/LiquidFactoryGame.h"
#include "arcade/pyramid_shadows/PyramidShadowsGame.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "learner/progress/PlayerProfileManager.h"
#include "engine/Theme.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "quiz/GameSessionGuard.h"

#include <QPointer>

namespace {

// The countdown engine as liquid_factory runs it: 11 s a question, 200 XP for a perfect game.
class TimedChoiceEngineTest : public TimedFixture {
protected:
    void SetUp() override {
        TimedFixture::SetUp();
        // The real profile is remembered before use_fake_profile() takes its place; one test needs
        // to put it back.
        real_profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
        use_fake_profile();
    }
    QPointer<PlayerProfileManager> real_profile;
    // Null when the screen that opened is not a TimedChoiceBase, so each test asserts on it first.
    TimedChoiceBase* open() { return open_game<TimedChoiceBase>(LiquidFactoryGame::PATH); }
    // Hearts, progress and score in this order, to compare the whole top line at once.
    static QStringList header(QWidget* game) {
        return {text(game, "HeartsLabel"), text(game, "ProgressLabel"), text(game, "ScoreLabel")};
    }
};

TEST_F(TimedChoiceEngineTest, RightPicksScoreTheRunAndTheWholeSecondsLeft) {
    TimedChoiceBase* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(header(game), QStringList({"❤❤❤", "1 / 9", "⭐ 0"}));
    EXPECT_EQ(game->time_full(), 11.0);
    run_clock_to(game, 10.4);
    tap_right(game);
    // Points are 10, twice the run, one, and the whole seconds left: 10 + 2 + 1 + 10 = 23 at 10.4
    // s.
    EXPECT_EQ(game->score(), 23);
    EXPECT_FALSE(game->round_active());
    EXPECT_EQ(text(game, "ScoreLabel"), "⭐ 23");
    // 0.55 s is just short of the 0.6 s pause after a right pick, and the 0.1 s further down
    // crosses it.
    seconds(0.55);
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 9");
    seconds(0.1);
    ASSERT_EQ(text(game, "ProgressLabel"), "2 / 9");
    EXPECT_NEAR(game->time_left(), 11.0, 0.1);  // a fresh clock, not the one left over
    run_clock_to(game, 7.9);
    tap_right(game);
    // The second right pick in a row at 7.9 s gives 10 + 4 + 1 + 7 = 22, and 23 + 22 = 45.
    EXPECT_EQ(game->score(), 45);
    EXPECT_EQ(header(game), QStringList({"❤❤❤", "2 / 9", "⭐ 45  🔥×2"}));
    seconds(0.7);
    tap_wrong(game);
    // A wrong pick takes a heart and the run, so the flame goes, but the score stays and so does
    // the question.
    EXPECT_EQ(header(game), QStringList({"❤❤", "3 / 9", "⭐ 45"}));
    EXPECT_EQ(TimedChoiceBase::points_for(1, 0.99), 13);
    // Time below zero counts as no seconds rather than taking points away: 10 + 6 + 1 = 17.
    EXPECT_EQ(TimedChoiceBase::points_for(3, -0.2), 17);
}

TEST_F(TimedChoiceEngineTest, AWrongPickLeavesTheQuestionOpenWithItsClockRunning) {
    TimedChoiceBase* game = open();
    ASSERT_NE(game, nullptr);
    run_clock_to(game, 9.0);
    // The option after the right one, wrapping round at the end: with four options and the last
    // one right, (3 + 1) % 4 gives 0.
    const int wrong = (game->round().correct + 1) % int(game->round().options.size());
    tap(game, wrong);
    QAbstractButton* button = game->option_buttons()[wrong];
    EXPECT_FALSE(button->isEnabled());
    // Red in every state, the disabled one included.
    const auto box = Themes::get_stylebox(button, QStringLiteral("disabled"), QStringLiteral("Button"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->bg_color, TimedChoiceBase::COL_RED);
    EXPECT_TRUE(game->round_active());
    EXPECT_EQ(game->hearts(), 2);
    seconds(1.0);
    EXPECT_NEAR(game->time_left(), 8.0, 0.02);  // not restarted
    tap(game, wrong);  // a switched-off button takes no press
    EXPECT_EQ(game->hearts(), 2);
    run_clock_to(game, 5.5);
    tap_right(game);
    EXPECT_EQ(game->correct_count(), 1);
    EXPECT_EQ(game->combo(), 1);
    EXPECT_EQ(game->hearts(), 2);
    // The wrong pick before costs a heart but no points: at 5.5 s a run of one gives 18, as it
    // would on a first try.
    EXPECT_EQ(game->score(), 10 + 2 + 1 + 5);
    // Both picks are reported, the wrong one first, though they belong to one question.
    EXPECT_EQ(badges.log, QStringList({"answer||0", "answer||1"}));
    EXPECT_EQ(badges.infos.value(0), QVariantMap({{"module_title", "الهندسة الفراغية"}}));
}

TEST_F(TimedChoiceEngineTest, AParallelCheckLeavesOnlyTheRightAnswerAfterAWrongPick) {
    TimedChoiceBase* game = open_game<TimedChoiceBase>(PyramidShadowsGame::PATH);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->time_full(), 12.0);
    // Six right answers lead to the seventh question, the first one this test needs, with two
    // options only.
    play(game, "rrrrrr", 0.7);
    seconds(0.7);
    ASSERT_EQ(text(game, "ProgressLabel"), "7 / 9");
    ASSERT_EQ(game->option_buttons().size(), 2);
    tap_wrong(game);
    EXPECT_TRUE(game->round_active());
    // Only the picked option is switched off, so with two options the right one is all that can
    // still be pressed.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(game->option_buttons()[i]->isEnabled(), i == game->round().correct);
    tap_right(game);
    EXPECT_EQ(game->correct_count(), 7);
}

TEST_F(TimedChoiceEngineTest, TheTimeoutCostsAHeartShowsTheRightOptionAndMovesOn) {
    TimedChoiceBase* game = open();
    ASSERT_NE(game, nullptr);
    tap_wrong(game);
    // The wrong pick does not restart the clock, so 11 s, the full time, are enough to run it out.
    seconds(11.0);
    EXPECT_FALSE(game->round_active());
    EXPECT_EQ(game->hearts(), 1);  // a wrong pick and the timeout on one question
    const auto box = Themes::get_stylebox(game->option_buttons()[game->round().correct], QStringLiteral("normal"),
                                          QStringLiteral("Button"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->bg_color, TimedChoiceBase::COL_GREEN);
    tap_right(game);  // closed: nothing counts
    EXPECT_EQ(game->correct_count(), 0);
    // 0.85 s and then 0.1 s lie on either side of the 0.9 s pause that follows a timeout.
    seconds(0.85);
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 9");
    seconds(0.1);
    EXPECT_EQ(text(game, "ProgressLabel"), "2 / 9");
    EXPECT_TRUE(game->round_active());
    // The wrong pick and the timeout each leave an entry; the tap on the closed question leaves
    // none.
    EXPECT_EQ(badges.log.size(), 2);
}

TEST_F(TimedChoiceEngineTest, TheLastHeartEndsTheGameAfterItsPause) {
    struct Case {
        const char* name;
        int wrong_picks;  // then the countdowns run out until no heart is left
        // The end comes 0.5 s after a last heart lost to a pick and 0.7 s after one lost to the
        // clock.
        double pause;
    } cases[] = {{"three wrong picks", 3, 0.5}, {"two wrong picks and a timeout", 2, 0.7}, {"three timeouts", 0, 0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the awards of the case before have to go before the
        // whole list is compared.
        gamification.awards.clear();
        TimedChoiceBase* game = open();
        ASSERT_NE(game, nullptr);
        // No time passes between these picks, so all of them fall on the first question, which
        // stays open after a wrong one.
        for (int i = 0; i < c.wrong_picks; ++i) tap_wrong(game);
        while (game->hearts() > 0) {
            run_clock_to(game, 0.0);
            // One second is longer than the 0.9 s pause after a timeout, so the next question is
            // open before its clock is run down. After the last heart there is no such wait,
            // because the pause itself is measured below.
            if (game->hearts() > 0) seconds(1.0);
        }
        EXPECT_FALSE(game->round_active());
        tap_right(game);  // closed with the last heart
        EXPECT_EQ(game->correct_count(), 0);
        ends_after(game, c.pause);
        EXPECT_EQ(gamification.awards, QStringList{"0|game_completed|4am-space-geometry||0|1"});
        EXPECT_EQ(text(game, "EndScore"), "النتيجة: 0 / 9");
    }
}

TEST_F(TimedChoiceEngineTest, TheEndComesAfterTheNinthQuestionsPause) {
    for (bool timed_out : {false, true}) {
        SCOPED_TRACE(timed_out);
        TimedChoiceBase* game = open();
        ASSERT_NE(game, nullptr);
        // Eight right answers, with 0.7 s after each to get past the 0.6 s pause, lead to the
        // ninth question.
        for (int i = 0; i < 8; ++i) {
            tap_right(game);
            seconds(0.7);
        }
        ASSERT_EQ(text(game, "ProgressLabel"), "9 / 9");
        if (timed_out) {
            run_clock_to(game, 0.0);
            ASSERT_FALSE(game->round_active());
            ends_after(game, 0.9);
        } else {
            tap_right(game);
            ends_after(game, 0.6);
        }
        // XP are the share of 200 that was right, rounded, plus the best run: 200 * 8 / 9 gives
        // 178, and 178 + 8 = 186; nine of nine give 200 + 9. The log runs on across both passes,
        // so only its last entry is read.
        EXPECT_EQ(learner->log.last(), timed_out ? "record|liquid_factory|8|9|186" : "record|liquid_factory|9|9|209");
    }
}

TEST_F(TimedChoiceEngineTest, XpAndStarsFollowTheRightAnswersAndTheBestRun) {
    struct Case {
        const char* picks;  // r right, t timed out, x a wrong pick and then the right one
        // The sums are the rounded share of 200 XP plus the best run. In rrrrxrrrt the x still
        // counts as right, so eight of nine give 178, but it breaks the run: four before it, and
        // four again from the x on. The last case stops after eight questions because the third
        // timeout takes the last heart.
        int xp, stars;
    } cases[] = {{"rrrrtrrrt", 156 + 4, 2}, {"rrrrxrrrt", 178 + 4, 2}, {"rrrrrrrrt", 178 + 8, 2},
                 {"rrrrrrrrr", 200 + 9, 3}, {"rrrrrttt", 111 + 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picks);
        gamification.awards.clear();
        TimedChoiceBase* game = open();
        ASSERT_NE(game, nullptr);
        // A pause of one second covers both kinds, 0.6 s after a right pick and 0.9 s after a
        // timeout.
        play(game, c.picks, 1.0);
        seconds(1.0);
        ASSERT_TRUE(game->ended());
        // The first field of an award is its XP.
        EXPECT_EQ(gamification.awards.value(0).section('|', 0, 0).toInt(), c.xp);
        EXPECT_EQ(stars(game), c.stars);
    }
}

TEST_F(TimedChoiceEngineTest, TheAppAwayFreezesTheClockAndTheEndWaitsForItsReturn) {
    TimedChoiceBase* game = open();
    ASSERT_NE(game, nullptr);
    run_clock_to(game, 6.5);
    lifecycle()->on_background();
    ASSERT_TRUE(game->session()->suspended());
    seconds(20);
    // Compared exactly: not even one frame may be taken off while the app is away.
    EXPECT_DOUBLE_EQ(game->time_left(), 6.5);
    EXPECT_EQ(game->hearts(), 3);
    lifecycle()->on_foreground();
    seconds(1.0);
    EXPECT_NEAR(game->time_left(), 5.5, 0.02);

    // The last heart goes; the app leaves before the end is due and the end waits for it.
    tap_wrong(game);
    tap_wrong(game);
    tap_wrong(game);
    ASSERT_EQ(game->hearts(), 0);
    lifecycle()->on_background();
    // Five seconds are far beyond the 0.5 s pause, so an end that did not wait would have come by
    // now.
    seconds(5);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
    lifecycle()->on_foreground();
    seconds(0.6);
    ASSERT_TRUE(game->ended());
    // The end that was put off is reported once.
    EXPECT_EQ(gamification.awards.size(), 1);
}

TEST_F(TimedChoiceEngineTest, AnotherLearnerMeanwhileLeavesTheEndUnreported) {
    Services::add(QStringLiteral("Profile"), real_profile.data());  // the guard follows the real one
    TimedChoiceBase* game = open();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 3; ++i) tap_wrong(game);
    // The learner changes within the pause between the last heart and the end, so the result would
    // otherwise go to someone who did not play.
    real_profile->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    seconds(2);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_EQ(game->end_panel(), nullptr);
}

TEST_F(TimedChoiceEngineTest, LeavingDuringAPauseLeavesNothingToRun) {
    // With no wrong picks the game is left in the pause before the next question, with three in
    // the pause before the end.
    for (int wrongs : {0, 3}) {
        SCOPED_TRACE(wrongs);
        QPointer<TimedChoiceBase> game = open();
        ASSERT_TRUE(game);
        if (wrongs) for (int i = 0; i < wrongs; ++i) tap_wrong(game);
        else tap_right(game);
        expect_nothing_after_leaving(game.data());
    }
}

TEST_F(TimedChoiceEngineTest, PressesInOneFrameAndAtTheLastMomentCountOnce) {
    TimedChoiceBase* game = open();
    ASSERT_NE(game, nullptr);
    // Two presses on the right button before the frame: one answer.
    QAbstractButton* right = game->option_buttons()[game->round().correct];
    // Calls the slot directly, which gets past the button's own enabled state and leaves it to the
    // game to refuse the second press.
    game->_on_pick(right);
    game->_on_pick(right);
    tap_right(game);
    EXPECT_EQ(game->correct_count(), 1);
    // The clock has just left 11, so ten whole seconds count.
    EXPECT_EQ(game->score(), 10 + 2 + 1 + 10);
    // A button of the question before, once the next has loaded, counts nothing.
    QPointer<QAbstractButton> stale(right);
    seconds(0.7);
    // The QPointer is null if the old button was deleted with its question; the press is made only
    // when it still exists.
    if (stale) game->_on_pick(stale);
    EXPECT_EQ(game->correct_count(), 1);
    EXPECT_EQ(game->hearts(), 3);

    // Picked in the frame the clock would run out: the pick, with its one bonus second.
    run_clock_to(game, 0.01);
    tap_right(game);
    seconds(0.05);
    EXPECT_EQ(game->hearts(), 3);
    // A run of two with less than a second left gives 10 + 4 + 1 = 15 on top of the 23.
    EXPECT_EQ(game->score(), 23 + 10 + 4 + 1);
    seconds(0.7);
    // The clock ran out first: the pick that comes after counts nothing.
    run_clock_to(game, 0.0);
    EXPECT_FALSE(game->round_active());
    tap_right(game);
    EXPECT_EQ(game->correct_count(), 2);
    EXPECT_EQ(game->hearts(), 2);
    // The closed question also turns down an answer given through answer_current(), which says so
    // by returning false.
    EXPECT_TRUE(game->answer_current(true) == false);
}

}  // namespace
