/*
 * Plays whole quiz games on the arcade screen and reads back what the learner sees (labels, marks,
 * colours) and what is recorded (awards, results, badge events). A test puts questions or a base
 * XP into the static fields of TestQuiz before open_quiz(), then taps options and moves time on
 * with seconds(). An answer locks the question for a pause of one second, after which the next
 * question or the result follows. Some tests wait that pause out, while others cut into it by
 * leaving, by sending the app away or by changing the learner. The recorders keep adding up, so
 * loops that compare a whole list empty it between games.
 */
#include "QuizArcadeFixture.h"

#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizEffects.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QPointer>
#include <QTest>

namespace {

class QuizArcadeEngineTest : public QuizArcadeFixture {
protected:
    // The tests call on_background() and on_foreground() on this service to suspend and resume a
    // running game.
    static AppLifecycle* lifecycle() { return Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")); }

    // Reads the fill from the style override for the normal state. Without an override it gives an
    // invalid QColor, so a comparison with green or red fails instead of reading through a null
    // pointer.
    static QColor fill_of(QAbstractButton* b) {
        const StyleBox* box = Themes::stylebox_override(b, QStringLiteral("normal"));
        return box ? box->bg_color : QColor();
    }
};

// Points and XP are separate counts. The points reach 168 with either base, while the XP is the
// full base plus the longest run, so 120 gives 128 and 130 gives 138.
TEST_F(QuizArcadeEngineTest, EightRightInARowScoreTheBaseAndTheRunWithThreeStars) {
    use_fake_profile();
    for (int base : {120, 130}) {
        SCOPED_TRACE(base);
        learner->log.clear();
        gamification.awards.clear();
        TestQuiz::next_base_xp = base;
        QuizArcadeBase* game = open_quiz();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(text(game, "ScoreLabel"), "⭐ 0");
        EXPECT_EQ(text(game, "ProgressLabel"), "1 / 8");
        // A right answer adds 12 points plus 2 for each step of the current run: 14 for the first,
        // 16 for the second (30 in total), up to 28 for the eighth (168). The flame joins the
        // label from a run of two.
        const QStringList scores{"⭐ 14", "⭐ 30  🔥×2", "⭐ 48  🔥×3", "⭐ 68  🔥×4",
                                 "⭐ 90  🔥×5", "⭐ 114  🔥×6", "⭐ 140  🔥×7", "⭐ 168  🔥×8"};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(text(game, "ProgressLabel"), QStringLiteral("%1 / 8").arg(i + 1));
            tap_right(game);
            EXPECT_EQ(text(game, "ScoreLabel"), scores[i]);
            // Lets the pause run out. Without it the next tap would fall on a locked question, and
            // after the eighth answer the game would not have ended yet.
            seconds(1.0);
        }
        ASSERT_TRUE(game->ended());
        EXPECT_EQ(game->score(), 168);
        EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|game_completed|1as-statistics||0|1").arg(base + 8)});
        EXPECT_EQ(learner->log, QStringList{QStringLiteral("record|test_quiz|8|8|%1").arg(base + 8)});
        EXPECT_EQ(text(game, "EndStars"), "⭐⭐⭐");
        EXPECT_EQ(text(game, "EndXp"), QStringLiteral("+%1 XP").arg(base + 8));
        EXPECT_TRUE(badges.log.contains("flawless"));
    }
}

// The XP is the share of right answers, rounded, plus the longest run, not the run at the end.
// Seven right of eight at 130 give 113.75, so 114, and the run of 4 makes 118. With no right
// answer both parts are 0, yet one star remains and an award of 0 is still sent.
TEST_F(QuizArcadeEngineTest, RunsAndMissesGiveTheXpAndStarsOfTheResultRoad) {
    // The plan holds one letter for each question, R for a right tap and W for a wrong one. The
    // field best is the longest unbroken row of R.
    struct Case {
        const char* plan;
        int base;
        int xp;
        const char* stars;
        int best;
    } cases[] = {
        {"RRRRWRRR", 130, 118, "⭐⭐☆", 4},  // 114 + the run of 4
        {"RWRWWWWW", 120, 31, "⭐☆☆", 1},   // 30 + a run of 1
        {"WWWWWWWW", 120, 0, "⭐☆☆", 0},
        {"WRRRRRRR", 120, 112, "⭐⭐☆", 7},
    };
    use_fake_profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        gamification.awards.clear();
        badges.log.clear();
        TestQuiz::next_base_xp = c.base;
        QuizArcadeBase* game = open_quiz();
        ASSERT_NE(game, nullptr);
        bool flame = false;
        for (int i = 0; c.plan[i]; ++i) {
            c.plan[i] == 'R' ? tap_right(game) : tap_wrong(game);
            // Gathered after every tap, because a flame seen at any moment of the game counts,
            // even if a later miss breaks the run.
            flame |= text(game, "ScoreLabel").contains("🔥");
            seconds(1.0);
        }
        ASSERT_TRUE(game->ended());
        EXPECT_EQ(game->best_combo(), c.best);
        EXPECT_EQ(flame, c.best >= 2);
        EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|game_completed|1as-statistics||0|1").arg(c.xp)});
        EXPECT_EQ(text(game, "EndStars"), c.stars);
        // The longest run is reported even when it is 0, as "combo|0" in the game with eight
        // misses.
        EXPECT_EQ(badges.log.contains(QStringLiteral("combo|%1").arg(c.best)), true);
    }
}

TEST_F(QuizArcadeEngineTest, TheXpBeforeTheRunFollowsTheShareOfEightRoundingHalvesUp) {
    // The run is passed as 0, so only the share is measured. At 130, two right give 32.5 and
    // become 33, while one right gives 16.25 and becomes 16. Two stars start at five of eight, so
    // exactly half still earns one, and three need all eight.
    const int at120[] = {0, 15, 30, 45, 60, 75, 90, 105, 120};
    const int at130[] = {0, 16, 33, 49, 65, 81, 98, 114, 130};
    const int stars[] = {1, 1, 1, 1, 1, 2, 2, 2, 3};
    for (int c = 0; c <= 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ArcadeGameBase::score_of(120, c, 8, 0).earned, at120[c]);
        EXPECT_EQ(ArcadeGameBase::score_of(130, c, 8, 0).earned, at130[c]);
        EXPECT_EQ(ArcadeGameBase::score_of(120, c, 8, 0).stars, stars[c]);
    }
}

// One game is answered wrongly and one rightly. In both the correct option turns green, so a
// learner who missed still sees the answer, while red goes to the wrong pick alone.
TEST_F(QuizArcadeEngineTest, AnAnswerMarksTheRightOptionAndAWrongPick) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        QuizArcadeBase* game = open_quiz();
        ASSERT_NE(game, nullptr);
        const ArcadeRound round = game->round();
        ASSERT_EQ(game->option_buttons().size(), 4);
        // Keeps the colour of each button before the tap, so that the options neither picked nor
        // correct can be compared with their own former look.
        QList<QColor> look;
        for (QAbstractButton* b : game->option_buttons()) {
            EXPECT_TRUE(b->isEnabled());
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
            look << fill_of(b);
            EXPECT_NE(look.last(), ArcadeGameBase::COL_GREEN);
        }
        // Two places on, wrapping round, is never the correct option: with correct at 3 the pick
        // is 1.
        const int picked = right ? round.correct : (round.correct + 2) % 4;
        tap(game, picked);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            QAbstractButton* b = game->option_buttons()[i];
            EXPECT_FALSE(b->isEnabled());
            const QString option = bare(b->text());
            if (i == round.correct) {
                EXPECT_EQ(option, "✔ " + round.options[i]);
                EXPECT_EQ(fill_of(b), ArcadeGameBase::COL_GREEN);
                // fill_of() reads only the normal state, but the answered button is now disabled
                // and may be hovered or focused. A state left without its own box would show
                // another colour.
                for (const char* state : {"hover", "pressed", "disabled", "focus"})
                    EXPECT_EQ(Themes::stylebox_override(b, state)->bg_color, ArcadeGameBase::COL_GREEN) << state;
                EXPECT_EQ(Themes::color_override(b, "font_disabled_color"), QColor(Qt::white));
            } else if (i == picked) {
                EXPECT_EQ(option, "✖ " + round.options[i]);
                EXPECT_EQ(fill_of(b), ArcadeGameBase::COL_RED);
            } else {
                EXPECT_EQ(option, round.options[i]);
                EXPECT_EQ(fill_of(b), look[i]);
            }
        }
        EXPECT_EQ(game->findChildren<ConfettiBurst*>().size(), right ? 1 : 0);
        // The points rise in green, set apart left to right so they read "+14" and not "14+".
        const auto points = game->findChildren<RisingText*>();
        // Stops the test here if the count is wrong, since points[0] is read next. The first right
        // answer is worth 12 + 2, hence the 14.
        ASSERT_EQ(points.size(), right ? 1 : 0);
        if (right) EXPECT_EQ(points[0]->text(), QStringLiteral("\u2066+14\u2069"));
        EXPECT_EQ(badges.log.last(), right ? "answer||1" : "answer||0");
        EXPECT_EQ(badges.infos.last().value("module_title"), "الإحصاء");
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
        badges.log.clear();
        badges.infos.clear();
    }
}

// The lock has to sit in the answer handler as well as in the disabled buttons, because
// _on_answer() can be called directly. The wrong first tap stands, and the two right ones after it
// change neither the count nor the run.
TEST_F(QuizArcadeEngineTest, OnlyTheFirstOfTwoTapsInOneFrameCounts) {
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    const int correct = game->round().correct;
    tap(game, (correct + 1) % 4);
    game->_on_answer(correct);  // past the disabled button, in the same frame
    tap(game, correct);
    EXPECT_EQ(game->correct_count(), 0);
    EXPECT_EQ(game->combo(), 0);
    EXPECT_EQ(badges.log, QStringList{"answer||0"});
    EXPECT_FALSE(game->answer_current(true));  // the pause
    // The next question is open after this, so the choices below are refused for their range and
    // not because of the pause. They must neither lock the question nor report an answer.
    seconds(1.0);
    // Options that are not there are not answers.
    for (int choice : {-1, 4, 99}) game->_on_answer(choice);
    EXPECT_FALSE(game->locked());
    EXPECT_EQ(badges.log.size(), 1);
}

// The hint stays hidden and its label empty until an answer is given, so nothing can give the
// solution away early. It keeps its carets, unlike the prompt and the options, which are typeset.
TEST_F(QuizArcadeEngineTest, TheHintShowsOnlyAfterTheAnswerAsStoredAndGoesWithTheQuestion) {
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    auto* hint = game->findChild<QLabel*>("HintLabel");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isHidden());
    EXPECT_EQ(text(game, "HintLabel"), "");
    tap_wrong(game);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(text(game, "HintLabel"), "💡 x^2 تبقى كما هي");  // the caret stays
    // Two waits enclose the length of the pause: the first question is still there after 0.9
    // seconds and the second has come at 1.0.
    seconds(0.9);
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 8");
    seconds(0.1);
    EXPECT_EQ(text(game, "ProgressLabel"), "2 / 8");
    EXPECT_TRUE(hint->isHidden());
    EXPECT_EQ(text(game, "HintLabel"), "");
    EXPECT_TRUE(game->option_buttons().first()->isEnabled());
    // A question without a hint shows none.
    TestQuiz::next_rounds = rounds(2);
    game = open_quiz();
    tap_right(game);
    EXPECT_TRUE(game->findChild<QLabel*>("HintLabel")->isHidden());
}

TEST_F(QuizArcadeEngineTest, ThePromptAndOptionsShowAsTypesetPlainText) {
    TestQuiz::next_rounds = {{QStringLiteral("بسّط: 3^4 × 3^3 في [AB]"), {QStringLiteral("3^7"), QStringLiteral("x^2 + 4x + 4"), QStringLiteral("3^12"), QStringLiteral("2.5 × 10^3")}, 0,
                              QStringLiteral("a^m")}};
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(shown(game, "PromptLabel"), "بسّط: 3⁴ × 3³ في [AB]");
    // Each formula is one left-to-right run that no line break splits.
    EXPECT_TRUE(game->findChild<QLabel*>("PromptLabel")->text().contains(QStringLiteral("\u2066") + "3⁴\u00A0×\u00A03³" + QStringLiteral("\u2069")));
    // A Qt label guesses by default whether its text is rich. Plain text keeps a "<" in a prompt
    // from being read as the start of a tag.
    EXPECT_EQ(game->findChild<QLabel*>("PromptLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(bare(game->option_buttons()[0]->text()), "3⁷");
    EXPECT_EQ(bare(game->option_buttons()[1]->text()), "x² + 4x + 4");
    EXPECT_EQ(bare(game->option_buttons()[2]->text()), "3¹²");  // the whole exponent raised
    EXPECT_EQ(bare(game->option_buttons()[3]->text()), "2.5 × 10³");
    EXPECT_EQ(text(game, "IntroLabel"), "اختر الجواب الصحيح!");
    EXPECT_EQ(text(game, "TopBarTitle"), "🧮 اختبار");
}

TEST_F(QuizArcadeEngineTest, WithoutQuestionsTheOneQuestionSaysSoAndEndsAsOneOfOne) {
    use_fake_profile();
    TestQuiz::next_rounds = {};
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "PromptLabel"), "لا توجد أسئلة.");
    EXPECT_EQ(text(game, "ProgressLabel"), "1 / 1");
    ASSERT_EQ(game->option_buttons().size(), 1);
    EXPECT_EQ(bare(game->option_buttons()[0]->text()), "حسناً");
    // The refusal must leave the question open, as the right tap that follows still has to count.
    EXPECT_FALSE(game->answer_current(false));  // there is no wrong option
    tap_right(game);
    EXPECT_TRUE(game->findChild<QLabel*>("HintLabel")->isHidden());
    seconds(1.0);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 1 / 1");
    EXPECT_EQ(gamification.awards, QStringList{"121|game_completed|1as-statistics||0|1"});
}

// The pause before the result stops while the app is away: three seconds pass without an end or an
// award. After the return the result comes once, as the single award shows.
TEST_F(QuizArcadeEngineTest, TheAppSentAwayDuringTheLastPauseStillEndsTheGameOnItsReturn) {
    use_fake_profile();
    TestQuiz::next_rounds = rounds(1);
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    tap_right(game);
    lifecycle()->on_background();
    ASSERT_TRUE(game->session()->suspended());
    seconds(3);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
    lifecycle()->on_foreground();
    seconds(1.0);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(gamification.awards, QStringList{"121|game_completed|1as-statistics||0|1"});
    EXPECT_NE(game->end_panel(), nullptr);
}

TEST_F(QuizArcadeEngineTest, LeavingWhileTheLastResultWaitsForTheAppRecordsNothing) {
    use_fake_profile();
    TestQuiz::next_rounds = rounds(1);
    // A QPointer turns null when its object is deleted, which lets the test ask later whether the
    // game is really gone.
    QPointer<QuizArcadeBase> game = open_quiz();
    ASSERT_TRUE(game);
    tap_right(game);
    lifecycle()->on_background();
    seconds(2);
    nav()->go_back();
    lifecycle()->on_foreground();
    seconds(2);
    // Carries out deletions queued with deleteLater() now, so that the check on the pointer does
    // not depend on when the event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(game);
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_TRUE(learner->log.isEmpty());
}

TEST_F(QuizArcadeEngineTest, LeavingDuringThePauseLeavesNothingToRun) {
    use_fake_profile();
    // With one question the pause leads to the result, with eight it leads to the next question.
    // Both timers must end with the screen.
    for (int count : {1, 8}) {
        SCOPED_TRACE(count);
        TestQuiz::next_rounds = rounds(count);
        QPointer<QuizArcadeBase> game = open_quiz();
        ASSERT_TRUE(game);
        tap_right(game);
        nav()->go_back();
        seconds(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(game);
        EXPECT_TRUE(gamification.awards.isEmpty());
        EXPECT_TRUE(learner->log.isEmpty());
    }
}

// The change of identity falls between two questions. The game can still be played, but its result
// belongs to nobody now, so the last question stays locked with no panel and no award, even long
// after the pause.
TEST_F(QuizArcadeEngineTest, AnotherLearnerMidGameGetsNoResultAndTheLastQuestionStaysMarked) {
    TestQuiz::next_rounds = rounds(2);
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    tap_right(game);
    seconds(1.0);
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    tap_wrong(game);  // answers are still taken
    seconds(3);
    EXPECT_FALSE(game->ended());
    EXPECT_EQ(game->end_panel(), nullptr);
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_EQ(text(game, "ProgressLabel"), "2 / 2");
    EXPECT_FALSE(game->option_buttons().first()->isEnabled());
}

TEST_F(QuizArcadeEngineTest, AnswerCurrentTakesTheRightOrTheFirstWrongOption) {
    QuizArcadeBase* game = open_quiz();
    ASSERT_NE(game, nullptr);
    // The first question's correct option is 0, so its first wrong one is 1.
    ASSERT_TRUE(game->answer_current(false));
    // Only the first two characters are compared, the mark and its space, as the option's own text
    // follows them.
    EXPECT_EQ(bare(game->option_buttons()[1]->text()).left(2), "✖ ");
    seconds(1.0);
    ASSERT_TRUE(game->answer_current(true));
    EXPECT_EQ(game->correct_count(), 1);
}

// Uses a real game, because its questions are drawn at random. The options are joined to each
// prompt in their shown order, so a different shuffle also counts as a difference.
TEST_F(QuizArcadeEngineTest, TheSameSeedDrawsTheSameQuestionsAndAReplayDrawsNew) {
    auto play = [this](quint32 s) {
        // The seed is set before the game opens, and the old game is left first, so each call
        // draws a fresh set from the given seed.
        seed = s;
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
        QStringList seen;
        QuizArcadeBase* game = open_quiz(QStringLiteral("games/gem_mine/GemMineGame"));
        for (const ArcadeRound& round : game->rounds()) seen << round.prompt + round.options.join(',');
        return seen;
    };
    const QStringList first = play(3);
    EXPECT_EQ(first.size(), 8);
    EXPECT_EQ(play(3), first);
    EXPECT_NE(play(4), first);
}

}  // namespace
