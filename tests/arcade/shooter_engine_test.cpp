/*
 * Plays shooter games one frame at a time and compares the model, the labels and the recorded
 * service calls with what the play should have produced. A test that needs certain rounds, a
 * motion or a seed sets them before open(), then shoots with tap() or shoot() and lets game time
 * pass with frames() and seconds(). Much of the timing hangs on the pause after a right shot: the
 * next round, or the end, comes more than 0.3 and at most 0.65 seconds later, so a wait of 0.7
 * seconds gets past it.
 */
#include "ShooterFixture.h"

#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"
#include "engine/Files.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizEffects.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QPointer>
#include <QSet>

namespace {

class ShooterEngineTest : public ShooterFixture {
protected:
    // The options of the targets as they come, for `count` targets.
    static QList<int> spawned(ActionArcadeBase* game, int count) {
        // Steps the game until enough different targets have been seen and returns their options
        // in order of appearance. The list comes back shorter if time runs out, so the caller
        // checks its size before indexing it.
        QList<int> out;
        QSet<ShooterTarget*> seen;
        // 3600 frames are a minute of play at 60 frames a second; the bound keeps a game that
        // stops spawning from hanging the test.
        for (int i = 0; i < 60 * 60 && out.size() < count; ++i) {
            // Looking comes before stepping, so the target already on the field after open() is
            // recorded first.
            for (ShooterTarget* t : game->targets())
                if (!seen.contains(t)) {
                    seen << t;
                    out << t->option;
                }
            frames(1);
        }
        return out;
    }
};

// With options 0 and 1 the order must be 0 1 0 1 or 1 0 1 0 for the whole round. A reshuffle after
// each pair would sooner or later put the same option twice in a row.
TEST_F(ShooterEngineTest, TwoOptionsSpawnAlternatelyInOneShuffledOrder) {
    TestShooter::next_rounds = rounds(1, 2);
    QSet<int> firsts;
    for (quint32 s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        seed = s;
        ActionArcadeBase* game = open();
        ASSERT_NE(game, nullptr);
        const QList<int> order = spawned(game, 7);
        ASSERT_EQ(order.size(), 7);
        // The first target fixes the rest: after a first 1, target i = 3 must be 1 - 3 % 2 = 0.
        for (int i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], order[0] == 0 ? i % 2 : 1 - i % 2);
        firsts << order[0];
        EXPECT_EQ(game->model().spawn_count(), 7);
    }
    // Twelve seeds must give both starting options between them, which a fixed order could not.
    EXPECT_EQ(firsts, QSet<int>({0, 1}));
}

TEST_F(ShooterEngineTest, TheFirstTargetComesAtOnceAndTheNextAfterTheGap) {
    TestShooter::next_rounds = rounds(2);
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->model().spawn_count(), 1);  // the frame after the round loaded
    // The two checks, at 0.8 and 0.9 seconds, bracket the spawn gap without pinning its exact
    // value.
    seconds(0.8);
    EXPECT_EQ(game->model().spawn_count(), 1);
    seconds(0.1);
    EXPECT_EQ(game->model().spawn_count(), 2);
}

// One right shot first raises the combo to 1, so the idle minute that follows would show a combo
// reset as well as a lost heart. The three motions let the targets leave by different edges.
TEST_F(ShooterEngineTest, EscapedTargetsCostNothing) {
    for (const char* motion : {"up", "down", "side"}) {
        SCOPED_TRACE(motion);
        TestShooter::next_motion = QString::fromLatin1(motion);
        ActionArcadeBase* game = open();
        ASSERT_NE(game, nullptr);
        tap(game, true);
        seconds(1);
        ASSERT_EQ(game->model().index(), 1);
        seconds(60);
        EXPECT_EQ(game->model().hearts(), 3);
        EXPECT_EQ(game->model().combo(), 1);
        EXPECT_EQ(game->model().index(), 1);
        EXPECT_TRUE(game->model().round_active());
        // A gap of at most 0.9 seconds gives at least 66 spawns in 60 seconds, so more than 60
        // proves that spawning went on as targets left.
        EXPECT_GT(game->model().spawn_count(), 60);
        // Those that left went: a field of 412x915 holds about one crossing's worth.
        EXPECT_LT(game->targets().size(), 16u);
        EXPECT_FALSE(game->ended());
    }
}

// The last three cases pin the fallback: motion names are matched exactly and with their case, and
// whatever is not known, even an empty string or "DOWN", moves up.
TEST_F(ShooterEngineTest, EachMotionEntersFromItsEdgeAndMovesAcross) {
    struct Case {
        const char* motion;
        ActionArcadeBase::Motion kind;
    } cases[] = {
        {"up", ActionArcadeBase::Motion::Up},     {"down", ActionArcadeBase::Motion::Down},
        {"side", ActionArcadeBase::Motion::Side}, {"sideways", ActionArcadeBase::Motion::Up},
        {"", ActionArcadeBase::Motion::Up},       {"DOWN", ActionArcadeBase::Motion::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        EXPECT_EQ(ActionArcadeBase::motion_of(QString::fromLatin1(c.motion)), c.kind);
        TestShooter::next_motion = QString::fromLatin1(c.motion);
        ActionArcadeBase* game = open();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->targets().size(), 1u);
        ShooterTarget* t = game->targets().front();
        const QSize field = game->field()->size();
        // The target has already moved for one frame here, which is why the expected start
        // positions below include a step of speed / 60. At speed 90 that is 1.5 pixels, and the
        // half second that follows adds 45.
        const double x0 = t->x, y0 = t->y;
        seconds(0.5);
        const double moved = t->speed * 0.5;
        EXPECT_GE(t->speed, 70);
        EXPECT_LE(t->speed, 110);
        switch (c.kind) {
        case ActionArcadeBase::Motion::Up:
            // Rising targets start 10 pixels inside the bottom edge, so a part of them shows at
            // once.
            EXPECT_NEAR(y0, field.height() - 10 - t->speed / 60, 0.01);
            EXPECT_NEAR(t->y, y0 - moved, 0.01);
            // Across the direction of travel the position is a fixed share of the free width, the
            // field less the target's own face, so the target stays within both sides.
            EXPECT_NEAR(t->x, t->xr * (field.width() - t->face().width()), 0.01);
            break;
        case ActionArcadeBase::Motion::Down:
            // Falling targets start at -60, above the top edge, and y grows downwards.
            EXPECT_NEAR(y0, -60 + t->speed / 60, 0.01);
            EXPECT_NEAR(t->y, y0 + moved, 0.01);
            EXPECT_NEAR(t->x, t->xr * (field.width() - t->face().width()), 0.01);
            break;
        case ActionArcadeBase::Motion::Side:
            // Sideways targets enter at the right edge and travel left; their height is a share of
            // the field less 70 pixels.
            EXPECT_NEAR(x0, field.width() - 10 - t->speed / 60, 0.01);
            EXPECT_NEAR(t->x, x0 - moved, 0.01);
            EXPECT_NEAR(t->y, t->yr * (field.height() - 70), 0.01);
            break;
        }
        // The position is kept in fractions and only the widget is rounded. Rounding the position
        // itself would lose part of each small step.
        EXPECT_EQ(t->geometry().topLeft(), QPoint(qRound(t->x), qRound(t->y)));
    }
}

TEST_F(ShooterEngineTest, AWrongTargetCostsOneHeartHoweverOftenItIsTapped) {
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    ShooterTarget* wrong = wait_for(game, false);
    ASSERT_NE(wrong, nullptr);
    // Kept now, because the target is deleted before its option is looked for again.
    const int option = wrong->option;
    tap(wrong);
    game->shoot(wrong);  // the same target again, past its disabled button
    EXPECT_EQ(game->model().hearts(), 2);
    EXPECT_EQ(text(game, "HeartsLabel"), "❤❤");
    EXPECT_FALSE(wrong->isEnabled());
    // It grows while it fades, then goes.
    QPointer<ShooterTarget> fading(wrong);
    frames(5);
    ASSERT_TRUE(fading);
    EXPECT_GT(fading->grow(), 1.0);
    EXPECT_LT(fading->fade(), 1.0);
    seconds(0.2);
    // deleteLater() only posts an event, and stepping frames need not deliver it, so it is sent by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fading);
    // Its option comes back as a new target, which costs another heart.
    ShooterTarget* again = wait_for(game, option);
    ASSERT_NE(again, nullptr);
    tap(again);
    EXPECT_EQ(game->model().hearts(), 1);
    EXPECT_TRUE(game->model().round_active());
    EXPECT_EQ(game->model().index(), 0);
    // Three hits on two targets leave two entries: the repeated shot was not counted as an answer
    // either.
    EXPECT_EQ(badges.log, (QStringList{"answer||0", "answer||0"}));
    EXPECT_EQ(badges.infos.value(0).value("module_title"), "المجالات");
}

// Losing the third heart ends the game at once, with no pause to wait for. The end is still
// reported in full, with an award of 0 XP, a record of 0 out of 8 and one star.
TEST_F(ShooterEngineTest, ThreeWrongTapsInTheFirstRoundEndTheGameWithoutXp) {
    use_fake_profile();
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 3; ++i) tap(game, false);
    EXPECT_TRUE(game->ended());
    EXPECT_FALSE(game->model().running());
    EXPECT_TRUE(game->targets().empty());
    EXPECT_FALSE(game->is_processing());
    EXPECT_EQ(gamification.awards, QStringList{"0|game_completed|1as-intervals||0|1"});
    EXPECT_EQ(learner->log, QStringList{"record|test_shooter|0|8|0"});
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 0 / 8");
    EXPECT_EQ(text(game, "EndStars"), "⭐☆☆");
    EXPECT_EQ(text(game, "HeartsLabel"), "");
    // The first three entries are the wrong answers; the best run and the finished game follow
    // them.
    EXPECT_EQ(badges.log.mid(3), (QStringList{"combo|0", "played|test_shooter|1as-intervals"}));
}

// Wrong taps cost hearts and break the run but do not use up a round, so all eight can still be
// solved. The XP is not the score of 126: the solved games in these tests pay 130 plus the best
// run, here 130 + 3.
TEST_F(ShooterEngineTest, EightRoundsWithTwoWrongTapsScoreFullMarksAndTheBestRun) {
    use_fake_profile();
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "HeartsLabel"), "❤❤❤");
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 8");
    EXPECT_EQ(text(game, "ScoreLabel"), "⭐ 0");
    EXPECT_EQ(text(game, "PromptLabel"), "السؤال 1");
    // Runs of 2, 3 and 3: points 14 16 | 14 16 18 | 14 16 18.
    const char* plan = "RRWRRRWRRR";
    // Each entry is the label straight after tap i. A shot pays 12 points plus 2 for its place in
    // the run, and the flame appears from a run of 2, so a wrong tap keeps the score and removes
    // the flame.
    const QStringList scores{"⭐ 14", "⭐ 30  🔥×2", "⭐ 30", "⭐ 44", "⭐ 60  🔥×2", "⭐ 78  🔥×3",
                             "⭐ 78", "⭐ 92", "⭐ 108  🔥×2", "⭐ 126  🔥×3"};
    for (int i = 0; plan[i]; ++i) {
        SCOPED_TRACE(i);
        const bool right = plan[i] == 'R';
        // Read before the tap, since a right one moves the index on. The index counts from 0 and
        // the label from 1, so solving round 0 must lead to "2 / 8", hence round + 2.
        const int round = game->model().index();
        tap(game, right);
        EXPECT_EQ(text(game, "ScoreLabel"), scores[i]);
        if (right) {
            seconds(0.7);
            if (game->model().index() < 8) EXPECT_EQ(text(game, "ProgressLabel"), QStringLiteral("%1 / 8").arg(round + 2));
        }
    }
    seconds(0.1);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(game->model().correct(), 8);
    EXPECT_EQ(game->model().best_combo(), 3);
    EXPECT_EQ(gamification.awards, QStringList{"133|game_completed|1as-intervals||0|1"});
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 8 / 8");
    EXPECT_EQ(text(game, "EndStars"), "⭐⭐⭐");
    EXPECT_EQ(text(game, "EndXp"), "+133 XP");
    EXPECT_EQ(text(game, "HeartsLabel"), "❤");
}

// A faultless game of nine pays 130 + 9 = 139 XP, and the award, the learner's record and the
// backend score must all carry that same number.
TEST_F(ShooterEngineTest, NineAsteroidsInARowEarnTheBaseAndTheRun) {
    use_fake_profile();
    ActionArcadeBase* game = open(AsteroidSmasherGame::PATH);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->model().round_count(), 9);
    for (int i = 0; i < 9; ++i) {
        tap(game, true);
        seconds(0.7);
    }
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(gamification.awards, QStringList{"139|game_completed|1as-arithmetic||0|1"});
    EXPECT_EQ(learner->log, QStringList{"record|asteroid_smasher|9|9|139"});
    EXPECT_EQ(backend.scores, QStringList{"asteroid_smasher|139"});
    EXPECT_TRUE(badges.log.contains("flawless"));
}

// The app-wide reduce-motion switch is kept in the route lab's save; a game started after it was
// set reads it and skips its confetti, and with no save it plays them.
TEST_F(ShooterEngineTest, StoredReducedMotionSkipsConfetti) {
    // The run without a save has to come first, because the file written for the second run stays
    // in place.
    for (bool reduced : {false, true}) {
        if (reduced) ASSERT_TRUE(Files::atomic_write(data_path(QStringLiteral("route_lab_v1.json")), "{\"reduced_motion\":true}"));
        ActionArcadeBase* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->findChild<GameSessionGuard*>(GameSessionGuard::NAME)->reduced_motion, reduced);
        ShooterTarget* right = wait_for(game, true);
        ASSERT_TRUE(right);
        game->shoot(right);
        EXPECT_EQ(game->findChildren<ConfettiBurst*>().size(), reduced ? 0u : 1u) << reduced;
    }
}

TEST_F(ShooterEngineTest, AfterARightShotNothingElseCanBeShot) {
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    // Until the right target and another share the field.
    ShooterTarget *right = nullptr, *other = nullptr;
    for (int i = 0; i < 600 && !(right && other); ++i) {
        frames(1);
        // Both are cleared in each frame so that they point only to targets on the field now; one
        // found earlier may have left and been deleted.
        right = other = nullptr;
        for (ShooterTarget* t : game->targets()) (t->correct ? right : other) = t;
    }
    ASSERT_TRUE(right && other);
    // Guarded pointers to everything on the field, because the right shot removes the other
    // targets too.
    QList<QPointer<ShooterTarget>> all;
    for (ShooterTarget* t : game->targets()) all << t;
    tap(right);
    tap(right);  // twice in one frame
    tap(other);
    // Calling shoot() directly skips the button, so this proves that the engine itself refuses the
    // shot and not just a disabled widget.
    game->shoot(other);
    EXPECT_EQ(game->model().correct(), 1);
    EXPECT_EQ(game->model().hearts(), 3);
    EXPECT_EQ(game->model().score(), 14);
    // One right shot marks each remaining target as shot, which starts their fade and closes them
    // to further hits.
    for (ShooterTarget* t : game->targets()) EXPECT_TRUE(t->shot);
    EXPECT_EQ(game->findChildren<ConfettiBurst*>().size(), 1);
    // They fade where they stand and go; nothing new comes during the pause.
    const double y = other->y, x = other->x;
    frames(6);
    EXPECT_LT(other->fade(), 1.0);
    EXPECT_EQ(other->x, x);
    EXPECT_EQ(other->y, y);
    seconds(0.2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& t : all) EXPECT_FALSE(t);
    EXPECT_TRUE(game->targets().empty());
    // 0.3 seconds after the shot the old round is still shown; the next 0.35 seconds bring the new
    // one.
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 8");
    seconds(0.35);
    EXPECT_EQ(text(game, "ProgressLabel"), "2 / 8");
    EXPECT_EQ(text(game, "PromptLabel"), "السؤال 2");
    EXPECT_TRUE(game->model().round_active());
}

// With a single round the pause leads straight to the end of the game. While the session is
// suspended that pause must stand still, then run out after the return.
TEST_F(ShooterEngineTest, TheAppSentAwayDuringTheLastPauseStillEndsTheGameOnItsReturn) {
    use_fake_profile();
    TestShooter::next_rounds = rounds(1);
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    tap(game, true);
    lifecycle()->on_background();
    ASSERT_TRUE(game->session()->suspended());
    // Far longer than the pause, so a clock that kept running would have ended the game here.
    seconds(3);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
    lifecycle()->on_foreground();
    seconds(0.7);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(gamification.awards, QStringList{"131|game_completed|1as-intervals||0|1"});
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 1 / 1");
}

TEST_F(ShooterEngineTest, LeavingDuringThePauseLeavesNothingToRun) {
    use_fake_profile();
    // With one round left the pending step is the end of the game, with eight it is the next
    // round; neither may run after the player has gone.
    for (int rounds_left : {1, 8}) {
        SCOPED_TRACE(rounds_left);
        TestShooter::next_rounds = rounds(rounds_left);
        QPointer<ActionArcadeBase> game = open();
        ASSERT_TRUE(game);
        tap(game, true);
        nav()->go_back();
        seconds(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(game);
        EXPECT_TRUE(gamification.awards.isEmpty());
        EXPECT_TRUE(learner->log.isEmpty());
    }
}

// An empty list becomes one round with a single button. Shooting it counts as a right answer, so
// the game can finish and pays 130 + 1 XP instead of staying stuck.
TEST_F(ShooterEngineTest, WithoutRoundsTheOneRoundSaysSoAndEndsAsSolved) {
    use_fake_profile();
    TestShooter::next_rounds = {};
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "PromptLabel"), "لا توجد أسئلة.");
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 1");
    ASSERT_EQ(game->targets().size(), 1u);
    EXPECT_EQ(game->targets().front()->text(), "🎯 حسناً");
    tap(game, true);
    seconds(0.7);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 1 / 1");
    EXPECT_EQ(gamification.awards, QStringList{"131|game_completed|1as-intervals||0|1"});
}

TEST_F(ShooterEngineTest, AnotherLearnerMidGameGetsNoResultAndTheFieldStaysEmpty) {
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    // The learner changes after the game has started, so its result belongs to nobody now playing
    // and must not be credited to the new one.
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    for (int i = 0; i < 3; ++i) tap(game, false);
    EXPECT_FALSE(game->ended());
    EXPECT_EQ(game->end_panel(), nullptr);
    EXPECT_TRUE(gamification.awards.isEmpty());
    seconds(3);
    EXPECT_TRUE(game->targets().empty());
}

TEST_F(ShooterEngineTest, TheSameSeedPlaysTheSameGame) {
    // Returns a fingerprint of a fresh game: prompts and options cover the generator, the first
    // target's place and speed cover the spawning.
    auto play = [this] {
        QStringList seen;
        ActionArcadeBase* game = open(AsteroidSmasherGame::PATH);
        for (const ArcadeRound& round : game->model().rounds()) seen << round.prompt + round.options.join(',');
        for (ShooterTarget* t : game->targets()) seen << QString::number(t->xr) + QString::number(t->speed);
        return seen;
    };
    seed = 9;
    const QStringList first = play();
    // Going back to the menu closes the first game, so the second play() starts a new one. The
    // seed is still 9 and must give the same fingerprint.
    nav()->change_scene(QStringLiteral("test/Menu"));
    frames(2);
    EXPECT_EQ(play(), first);
    seed = 10;
    nav()->change_scene(QStringLiteral("test/Menu"));
    frames(2);
    EXPECT_NE(play(), first);
}

TEST_F(ShooterEngineTest, AnswerCurrentShootsTheRightOrTheFirstWrongOption) {
    ActionArcadeBase* game = open();
    ASSERT_NE(game, nullptr);
    // Round 1's correct option is 0, so its first wrong one is 1.
    for (int i = 0; i < 600 && !game->answer_current(false); ++i) frames(1);
    EXPECT_EQ(game->model().hearts(), 2);
    bool wrong_one = false;
    // The shot target is still fading and therefore still listed, which lets its option be
    // checked.
    for (ShooterTarget* t : game->targets()) wrong_one |= t->option == 1 && t->shot;
    EXPECT_TRUE(wrong_one);
    for (int i = 0; i < 600 && !game->answer_current(true); ++i) frames(1);
    EXPECT_EQ(game->model().correct(), 1);
    EXPECT_FALSE(game->answer_current(true));  // the pause
}

}  // namespace
