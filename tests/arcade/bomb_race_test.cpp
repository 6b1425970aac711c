/*
 * Plays two hearts games of nine questions, one against a burning fuse and one without a
 * countdown. Both lock after an answer and hold the question for a short pause before the next one
 * or the end, so the tests check just before and just after that pause. The results are read from
 * the game itself, from its labels and from the fakes for awards and badges, which outlive a
 * single game and are cleared between cases.
 */
#include "TimedFixture.h"

#include "arcade/bomb_defuse/BombDefuseGame.h"
#include "arcade/trillion_race/TrillionRaceGame.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "engine/Transform.h"
#include "quiz/GameSessionGuard.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QPointer>

namespace {

// The bomb defuse and the trillion race: one answer a question, the right one shown after a
// wrong one, hearts, runs and the end through the fakes of the result road.
class BombRaceTest : public TimedFixture {
protected:
    void SetUp() override {
        TimedFixture::SetUp();
        use_fake_profile();
    }
    BombDefuseGame* open_bomb() { return open_game<BombDefuseGame>(BombDefuseGame::PATH); }
    TrillionRaceGame* open_race() { return open_game<TrillionRaceGame>(TrillionRaceGame::PATH); }
    // The right option stands at full opacity among dimmed, switched-off ones.
    static void expect_revealed(HeartsGameBase* game) {
        const int correct = game->round().correct;
        for (int i = 0; i < game->option_buttons().size(); ++i) {
            QAbstractButton* b = game->option_buttons()[i];
            EXPECT_FALSE(b->isEnabled()) << i;
            EXPECT_DOUBLE_EQ(Transform::opacity(b), i == correct ? 1.0 : 0.4) << i;
        }
    }
    static void expect_untouched(HeartsGameBase* game) {
        for (QAbstractButton* b : game->option_buttons()) {
            EXPECT_TRUE(b->isEnabled());
            EXPECT_DOUBLE_EQ(Transform::opacity(b), 1.0);
        }
    }
    // Reads the box of the disabled state, so the colour is checked for the look a wire has once
    // it is switched off. Without a box the result is an invalid colour.
    static QColor face(QAbstractButton* b) {
        const auto box = Themes::get_stylebox(b, QStringLiteral("disabled"), QStringLiteral("Button"));
        return box ? box->bg_color : QColor();
    }
};

TEST_F(BombRaceTest, BombWiresCarryTheirColoursAndTheFuseRunsDown) {
    BombDefuseGame* game = open_bomb();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "TopBarTitle"), "💣 تفكيك القنابل");
    EXPECT_EQ(text(game, "IntroLabel"), "✂\uFE0F اقطع السلك الذي يحمل النتيجة الصحيحة قبل الانفجار!");
    EXPECT_EQ(game->time_full(), 11.0);
    EXPECT_TRUE(game->round().prompt.startsWith("انشر: (x + "));
    for (int i = 0; i < game->option_buttons().size(); ++i) {
        QAbstractButton* wire = game->option_buttons()[i];
        // The label wraps formulas in direction isolates and uses no-break spaces; both are undone
        // to compare it with the plain option.
        EXPECT_EQ(QString(wire->text()).remove(QChar(0x2066)).remove(QChar(0x2069)).replace(QChar(0x00A0), ' '),
                  "✂  " + game->round().options[i]);
        EXPECT_EQ(face(wire), BombDefuseGame::WIRE_COLORS[size_t(i % 4)]);
    }
    const double start = game->time_left();
    // Opening has already stepped two frames, so the fuse is a little below its full 11 s.
    EXPECT_GT(start, 10.9);
    seconds(3);
    EXPECT_NEAR(game->time_left(), start - 3, 0.02);
    // Ten seconds in the background must cost nothing: after one more second in front the fuse has
    // lost 4 s in all, not 14.
    lifecycle()->on_background();
    seconds(10);
    EXPECT_NEAR(game->time_left(), start - 3, 0.02);  // the fuse froze
    lifecycle()->on_foreground();
    seconds(1);
    EXPECT_NEAR(game->time_left(), start - 4, 0.02);
}

TEST_F(BombRaceTest, ARightCutScoresTheFuseLeftAndLocksTheBomb) {
    BombDefuseGame* game = open_bomb();
    ASSERT_NE(game, nullptr);
    // Sets a known fuse, because the score counts its whole seconds: 10.9 gives 10.
    run_clock_to(game, 10.9);
    tap_right(game);
    // 15 for the answer, 2 for a run of one and 10 for the fuse.
    EXPECT_EQ(game->score(), 15 + 2 + 10);
    EXPECT_TRUE(game->locked());
    expect_untouched(game);
    // The wires still look enabled after a right cut, so it is the lock that must refuse this
    // click.
    tap_wrong(game);  // nothing more on this bomb
    EXPECT_EQ(game->hearts(), 3);
    seconds(2);  // the fuse stands still too
    EXPECT_EQ(text(game, "ProgressLabel"), "2 / 9");
    run_clock_to(game, 0.4);
    tap_right(game);
    // The second cut adds 15, 4 for a run of two and nothing for the 0.4 s left, which makes 46.
    EXPECT_EQ(game->score(), 27 + 15 + 4);
    EXPECT_EQ(text(game, "ScoreLabel"), "⭐ 46  🔥×2");
    seconds(0.5);  // the fuse that would have burnt out meanwhile stands still
    EXPECT_EQ(game->hearts(), 3);
    // 15 + 2 + 8, the 8.6 s again cut down to whole seconds.
    EXPECT_EQ(BombDefuseGame::points_for(1, 8.6), 25);
}

TEST_F(BombRaceTest, AWrongCutOrTheFuseExplodesAndShowsTheRightWire) {
    // Both ways to lose a heart must have the same effects, so one body checks them in turn.
    for (bool by_time : {false, true}) {
        SCOPED_TRACE(by_time);
        BombDefuseGame* game = open_bomb();
        ASSERT_NE(game, nullptr);
        tap_right(game);
        // Waits out the pause after the right cut, so that the explosion falls on the second bomb.
        seconds(0.7);
        if (by_time) run_clock_to(game, 0.0);
        else tap_wrong(game);
        EXPECT_EQ(game->hearts(), 2);
        EXPECT_EQ(game->combo(), 0);
        expect_revealed(game);
        // Calls the handler directly, since a click on a switched-off wire would not reach it.
        game->_on_cut(game->round().correct, game->round().correct, game->option_buttons()[game->round().correct]);
        EXPECT_EQ(game->correct_count(), 1);  // it cannot be mended
        // The next bomb comes between 0.65 s and 0.75 s after the explosion.
        seconds(0.65);
        EXPECT_EQ(text(game, "ProgressLabel"), "2 / 9");
        seconds(0.1);
        EXPECT_EQ(text(game, "ProgressLabel"), "3 / 9");
        expect_untouched(game);
        EXPECT_EQ(badges.log, QStringList({"answer||1", "answer||0"}));
        EXPECT_EQ(badges.infos.value(1), QVariantMap({{"module_title", "المتطابقات الشهيرة"}}));
        // The fake outlives the game, and the second turn compares the whole log.
        badges.log.clear();
        badges.infos.clear();
    }
}

TEST_F(BombRaceTest, BombsEndOnTheThirdExplosionOrAfterTheNinth) {
    struct Case {
        const char* cuts;  // r right, w wrong, t by time
        // XP is the share of right cuts out of nine, rounded, plus the longest run. Eight right
        // give 150 × 8 / 9 = 133 and 8 more; in wrtrrw three are right, giving 50, and the longest
        // run is 2. Questions not reached still count in the nine.
        int xp, stars;
    } cases[] = {{"rrrrrrrrr", 150 + 9, 3}, {"rrrrrrrrw", 133 + 8, 2}, {"wrtrrw", 50 + 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cuts);
        gamification.awards.clear();
        BombDefuseGame* game = open_bomb();
        ASSERT_NE(game, nullptr);
        // 0.75 s is just longer than the game's own pause, so each cut meets a fresh bomb.
        play(game, c.cuts, 0.75);
        ends_after(game, 0.7);
        ASSERT_TRUE(game->ended());
        EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|game_completed|4am-identities||0|1").arg(c.xp)});
        EXPECT_EQ(stars(game), c.stars);
    }
}

TEST_F(BombRaceTest, TheRaceScoresRunsAndMovesTheRocketOnRightAnswersOnly) {
    TrillionRaceGame* game = open_race();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "TopBarTitle"), "🚀 سباق التريليون");
    EXPECT_EQ(game->time_full(), 0.0);
    EXPECT_FALSE(game->is_processing());
    // The track stays left to right in an Arabic interface, so the rocket's x grows from 0 towards
    // the flag.
    EXPECT_EQ(game->track()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(game->rocket()->x(), 0);
    // A track 328 wide leaves a run of 280, and five right answers put the rocket at 155, the
    // fraction dropped.
    const int run = std::max(60, game->track()->width() - 48);
    QList<int> points;
    // Three right, a wrong one, then right and right: 5 of 6, the rocket at 5/9 of the run.
    for (const char* p : {"r", "r", "r", "w", "r", "r", "w"}) {
        const int before = game->score();
        play(game, p, 0);
        // Read before the wait, so the difference belongs to this one pick.
        points << game->score() - before;
        seconds(1.0);
    }
    // Each right answer gives 15 plus twice the run: 17, 19, 21. The wrong one gives nothing and
    // the run starts again at 17.
    EXPECT_EQ(points, QList<int>({17, 19, 21, 0, 17, 19, 0}));
    EXPECT_EQ(game->correct_count(), 5);
    EXPECT_EQ(game->rocket()->x(), int(5.0 / 9 * run));
    EXPECT_EQ(game->hearts(), 1);
}

TEST_F(BombRaceTest, AWrongLaneShowsTheRightOneAndTheRuleUntilTheNextQuestion) {
    TrillionRaceGame* game = open_race();
    ASSERT_NE(game, nullptr);
    tap_right(game);
    EXPECT_EQ(text(game, "HintLabel"), "");
    expect_untouched(game);
    seconds(0.75);
    tap_wrong(game);
    expect_revealed(game);
    // The label shows the reminder with no-break spaces, which are turned back before comparing.
    EXPECT_EQ(QString(text(game, "HintLabel")).replace(QChar(0x00A0), ' '), TrillionRaceGame::REMINDER);
    const int x = game->rocket()->x();
    // With the right lane already revealed, a tap on it must not score or move the rocket.
    tap_right(game);  // locked
    EXPECT_EQ(game->correct_count(), 1);
    // A wrong lane is held longer than a right one, about 0.9 s against 0.7, to leave time to read
    // the rule.
    seconds(0.85);
    EXPECT_EQ(text(game, "ProgressLabel"), "2 / 9");
    seconds(0.1);
    EXPECT_EQ(text(game, "ProgressLabel"), "3 / 9");
    EXPECT_EQ(text(game, "HintLabel"), "");
    EXPECT_EQ(game->rocket()->x(), x);
    expect_untouched(game);
}

TEST_F(BombRaceTest, TheRaceEndsAtTheFlagOrOnTheThirdWrongLane) {
    struct Case {
        const char* picks;
        // Counted as for the bombs, with 130 as the base: eight right give 115.6, rounded to 116,
        // plus a run of 8. Two right in rwwrw give 29 plus 1.
        int xp, stars;
        // The wait before the end depends on the last pick: 0.7 s after a right one, 0.9 s after a
        // wrong one.
        double pause;
        bool at_flag;
    } cases[] = {{"rrrrrrrrr", 130 + 9, 3, 0.7, true}, {"rrrrrrrrw", 116 + 8, 2, 0.9, false}, {"rwwrw", 29 + 1, 1, 0.9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picks);
        gamification.awards.clear();
        TrillionRaceGame* game = open_race();
        ASSERT_NE(game, nullptr);
        play(game, c.picks, 1.0);
        ends_after(game, c.pause);
        ASSERT_TRUE(game->ended());
        EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|game_completed|4am-scientific-notation||0|1").arg(c.xp)});
        EXPECT_EQ(stars(game), c.stars);
        const int run = std::max(60, game->track()->width() - 48);
        // Compares two truths, so it also fails if the rocket stands at the flag without nine
        // right answers.
        EXPECT_EQ(game->rocket()->x() == run, c.at_flag);
    }
}

TEST_F(BombRaceTest, LeavingDuringThePauseLeavesNothingToRun) {
    for (const QString& path : {BombDefuseGame::PATH, TrillionRaceGame::PATH}) {
        SCOPED_TRACE(path.toStdString());
        QPointer<HeartsGameBase> game = open_game(path);
        ASSERT_TRUE(game);
        // Two wrong picks leave one heart, and the last wait brings up a question that can still
        // be answered.
        play(game, "ww", 1.0);
        seconds(1.0);
        tap_wrong(game);  // the last heart; the end is due after the pause
        expect_nothing_after_leaving(game);
    }
}

}  // namespace
