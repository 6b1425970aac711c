/*
 * Plays quizzes through TestQuiz, which logs its hooks in steps, and checks marking, runs,
 * lifelines, celebrations and the way back. An answer locks the round and marks its options, then
 * a pause ends in the next button, which opens the following round or finishes the quiz. The
 * fixture's answer() and next() carry a test through that cycle, and seconds() and frames() move
 * time along where a pause or an animation matters. The static next_ settings apply to the quiz
 * that open() builds, so they are set before it.
 */
#include "QuizFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeNotifications.h"

#include "engine/Plugins.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/AchievementManager.h"
#include "learner/reminders/ReminderScheduler.h"
#include "math/MathTeXLabel.h"
#include "engine/Transform.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizEffects.h"
#include "lessons/ChapterConfidence.h"
#include "quiz/QuestionFingerprint.h"
#include "quiz/QuizRound.h"
#include "quiz/StudyAdviceStore.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QFile>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSet>

namespace {

class QuizPlayTest : public QuizFixture {};

TEST_F(QuizPlayTest, StartsInTheEngineOrderAndShowsTheFirstRound) {
    TestQuiz* quiz = open({round("r1"), round("r2"), round("r3")});
    ASSERT_NE(quiz, nullptr);
    // The HUD's total and the bar's maximum come from the rounds, so the rounds have to be built
    // before hud and show.
    EXPECT_EQ(quiz->steps, (QStringList{"configure", "build_rounds", "navigation", "hud", "show"}));
    EXPECT_EQ(quiz->findChild<QObject*>("GameSessionGuard")->parent(), quiz);
    EXPECT_FALSE(quiz->_study_owner.isEmpty());
    EXPECT_TRUE(quiz->_result->isHidden());
    EXPECT_EQ(quiz->_progress->text(), "السؤال 1 من 3");
    // The escapes keep the count readable in Arabic text: U+200F sets the line right to left, and
    // U+2066 to U+2069 isolate 0 / 3 as left to right. An escape takes exactly four hex digits, so
    // the 0 after 2066 is the score itself.
    EXPECT_EQ(quiz->_hud_label->text(), "\u200F✔ \u20660 / 3\u2069");
    EXPECT_EQ(quiz->_progress_bar->maximum(), 3);
    EXPECT_TRUE(quiz->_prompt->isHidden());
    EXPECT_EQ(quiz->_prompt_math->_source, "سؤال r1");
    EXPECT_EQ(quiz->option_buttons().size(), 4);
    // The bar comes first in the body column, the HUD right after the progress label.
    QWidget* body = quiz->body_column();
    const QLayout* column = body->layout();
    EXPECT_EQ(column->indexOf(body->findChild<QWidget*>("NavigationBar")), 0);
    EXPECT_EQ(column->indexOf(body->findChild<QWidget*>("ScoreLine")), column->indexOf(quiz->_progress) + 1);
    EXPECT_EQ(column->indexOf(quiz->_progress_bar), column->indexOf(quiz->_progress) + 2);
    EXPECT_EQ(column->indexOf(body->findChild<QWidget*>("Lifelines")), column->indexOf(quiz->_progress) + 3);
    // A badge unlocked during the quiz reaches its notice, once.
    emit Services::get<AchievementManager>("Achievements")->achievement_unlocked({{"icon", "★"}, {"title", "t"}});
    ASSERT_EQ(quiz->badges.size(), 1);
    EXPECT_EQ(quiz->badges[0].value("title"), "t");
}

// The start-up reads what the learner has met before; a stored file that fails its checks makes
// this quiz's evidence unsafe to merge into it.
TEST_F(QuizPlayTest, StartUpTakesTheSeenQuestionsAndTrustFromTheStoredAdvice) {
    const QString owner = AdaptiveChainStore::context(stage);
    const QString seen = QuestionFingerprint::of(QStringLiteral("سؤال قديم"));
    // Saved before the quiz opens, since the stored advice is read during its start-up.
    ASSERT_TRUE(StudyAdviceStore::save(stage, owner, nlohmann::json::array(), {seen}));
    TestQuiz* quiz = open({round("r1")});
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->_study_evidence_safe);
    EXPECT_EQ(quiz->_study_prior_seen, QSet<QString>{seen});

    QFile file(StudyAdviceStore::file_path(owner));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The closing brace is missing, so the text does not parse, and the owner it names is not this
    // learner. The quiz must start with nothing seen and its evidence marked unsafe.
    file.write("{\"schema\": 1, \"owner\": \"someone else\"");
    // Closing flushes the text to disk before the next quiz reads it.
    file.close();
    TestQuiz* again = open({round("r1")});
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->_study_evidence_safe);
    EXPECT_TRUE(again->_study_prior_seen.isEmpty());
}

// The chapter's study plan shortcut finds the quiz's body column by its property.
TEST_F(QuizPlayTest, TheStudyPlanShortcutGoesIntoTheQuizBody) {
    TestQuiz* quiz = open({round("r1")});
    ASSERT_NE(quiz, nullptr);
    ChapterConfidence::install_shortcut(quiz, QStringLiteral("1AS"), QStringLiteral("M1"), QStringLiteral("الدوال"));
    QWidget* body = quiz->property("_body_root").value<QWidget*>();
    ASSERT_NE(body, nullptr);
    // Searching direct children only makes sure that the shortcut sits in the body column itself
    // and not deeper inside it.
    EXPECT_NE(body->findChild<QWidget*>(ChapterConfidence::SHORTCUT, Qt::FindDirectChildrenOnly), nullptr);
}

TEST_F(QuizPlayTest, OptionFacesAreTypesetAndGrowWithTheirFormula) {
    TestQuiz* quiz = open({round("r1", {"$x$", "$\\dfrac{\\dfrac{1}{2}}{\\dfrac{3}{4}}$", "نص عربي", "$2$"})});
    for (QAbstractButton* b : quiz->option_buttons()) {
        auto* formula = b->findChild<MathTeXLabel*>("Formula");
        ASSERT_NE(formula, nullptr);
        EXPECT_TRUE(b->text().isEmpty());
        // The label lies on top of the button, so without this attribute it would take the taps
        // meant for the option.
        EXPECT_TRUE(formula->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(formula->font_size, 20);
        // A button is 16 pixels taller than its formula but at least 52: a formula of 30 gives
        // max(52, 46) = 52, one of 50 gives 66.
        EXPECT_EQ(b->minimumHeight(), std::max(52, formula->minimumHeight() + 16)) << b->toolTip().toStdString();
    }
    // Options are shuffled when shown, so the tall one is looked up by its text and not by its
    // place in the list above.
    QAbstractButton* tall = quiz->option_buttons()[QuizFixture::texts(quiz->option_buttons()).indexOf(
        "$\\dfrac{\\dfrac{1}{2}}{\\dfrac{3}{4}}$")];
    EXPECT_GT(tall->minimumHeight(), 52);
}

TEST_F(QuizPlayTest, EveryShowingDrawsAFreshOrderAndTheRightAnswerFollows) {
    QVariantMap plain = QuizRound::from_cards(nlohmann::json::array({{{"id", "p"}, {"options", {"a", "b", "c", "d"}}}}))[0];
    // In a card made from options alone the first is the right one, so "a" is the answer to follow
    // through every shuffle.
    EXPECT_EQ(QuizRound::correct(plain), 0);
    TestQuiz* quiz = open({plain});
    QSet<QString> orders;
    for (int i = 0; i < 12; ++i) {
        // Shows the same round again. The new order is written back into _rounds[0] together with
        // the moved index of the right answer, so buttons and round data have to agree after each
        // pass.
        quiz->_show_round();
        const QVariantMap& shown = quiz->_rounds[0];
        const QStringList options = QuizRound::options(shown);
        EXPECT_EQ(options.value(QuizRound::correct(shown)), "a");
        EXPECT_EQ(QuizFixture::texts(quiz->option_buttons()), options);
        orders.insert(options.join(','));
    }
    // Four options have 24 orders. More than 3 different ones in 12 showings leaves room for
    // repeats but fails if the order stays fixed.
    EXPECT_GT(orders.size(), 3);
    // Tapping "a" wherever it landed is right.
    const int at = QuizRound::options(quiz->_rounds[0]).indexOf("a");
    quiz->option_buttons()[at]->click();
    EXPECT_EQ(quiz->_correct_count, 1);
}

TEST_F(QuizPlayTest, ARoundWithOneOptionKeepsIt) {
    TestQuiz* quiz = open({round("one", {"$7$"})});
    quiz->_show_round();
    // With one option there is nothing to swap it with, so the second showing must leave both the
    // list and index 0 unchanged.
    EXPECT_EQ(QuizRound::options(quiz->_rounds[0]), QStringList{"$7$"});
    EXPECT_EQ(QuizRound::correct(quiz->_rounds[0]), 0);
}

TEST_F(QuizPlayTest, TheSameSeedGivesTheSameOrders) {
    // Collects the order of the first showing and of a repeat, so the seed has to fix the later
    // draws as well as the first.
    auto orders = [this](quint32 seed) {
        TestQuiz* quiz = open({round("r1"), round("r2")}, seed);
        QStringList seen{QuizFixture::texts(quiz->option_buttons()).join(',')};
        quiz->_show_round();
        seen << QuizFixture::texts(quiz->option_buttons()).join(',');
        return seen;
    };
    EXPECT_EQ(orders(5), orders(5));
}

TEST_F(QuizPlayTest, RunsShowTheirMarkAndEarnBonusXp) {
    struct Step {
        bool right;
        int combo;
        int bonus;
        const char* line;
    };
    // From the second right answer in a row, each adds twice the length of the run: 4, 6, 8 and 10
    // make totals of 4, 10, 18 and 28. A wrong answer sets the run to 0 but keeps the bonus, and
    // the right answer after it starts a new run at 1 and adds nothing.
    const Step steps[] = {
        {true, 1, 0, "\u200F✔ \u20661 / 7\u2069"},
        {true, 2, 4, "\u200F✔ \u20662 / 7\u2069        🔥 سلسلة \u2066×2\u2069"},
        {true, 3, 10, "\u200F✔ \u20663 / 7\u2069        🔥 سلسلة \u2066×3\u2069"},
        {true, 4, 18, "\u200F✔ \u20664 / 7\u2069        🔥 سلسلة \u2066×4\u2069"},
        {true, 5, 28, "\u200F✔ \u20665 / 7\u2069        🔥 سلسلة \u2066×5\u2069"},
        {false, 0, 28, "\u200F✔ \u20665 / 7\u2069"},
        {true, 1, 28, "\u200F✔ \u20666 / 7\u2069"},
    };
    RoundQuizGame::Rounds rounds;
    for (int i = 0; i < 7; ++i) rounds << round(QStringLiteral("r%1").arg(i));
    TestQuiz* quiz = open(rounds);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        answer(quiz, s.right);
        EXPECT_EQ(quiz->_combo, s.combo);
        EXPECT_EQ(quiz->_combo_bonus, s.bonus);
        EXPECT_EQ(quiz->_hud_label->text(), s.line);
        next(quiz);
    }
    // The best run outlives the wrong answer that ended it.
    EXPECT_EQ(quiz->_best_combo, 5);
}

TEST_F(QuizPlayTest, AnAnswerMarksTheOptionsThenRevealsAfterThePause) {
    FakeAudio audio;
    Services::add("Audio", &audio);
    TestQuiz* quiz = open({round("r1"), round("r2")});
    // Drops the start-up hooks, so the log compared below holds just those of the answer.
    quiz->steps.clear();
    answer(quiz, false);
    EXPECT_TRUE(quiz->_locked);
    EXPECT_EQ(audio.log, QStringList{"sfx:wrong"});
    EXPECT_EQ(quiz->steps, (QStringList{"capture", "learning", "after"}));
    int right_marks = 0, wrong_marks = 0;
    for (QAbstractButton* b : quiz->option_buttons()) {
        EXPECT_FALSE(b->isEnabled());
        // Two of the four options get a badge: a tick on the right one and another mark on the
        // wrong one that was chosen. All four are disabled.
        if (auto* badge = b->findChild<QLabel*>("Verdict")) (badge->text() == "✔" ? right_marks : wrong_marks)++;
    }
    EXPECT_EQ(right_marks, 1);
    EXPECT_EQ(wrong_marks, 1);

    // No next button at 0.5 s and one at 0.6 s, which pins the pause between those two points.
    seconds(0.5);
    EXPECT_EQ(next_button(quiz), nullptr);
    seconds(0.1);
    EXPECT_EQ(quiz->steps.last(), "reveal");
    ASSERT_NE(next_button(quiz), nullptr);
    EXPECT_EQ(next_button(quiz)->text(), "التالي ⏎");
    EXPECT_EQ(next_button(quiz)->focusPolicy(), Qt::NoFocus);
    next_button(quiz)->click();
    EXPECT_EQ(quiz->_index, 1);
    EXPECT_FALSE(quiz->_locked);
    answer(quiz, true);
    EXPECT_EQ(audio.log.last(), "sfx:correct");
    seconds(0.6);
    // The second of two rounds is the last, so the button offers to finish instead of to go on.
    EXPECT_EQ(next_button(quiz)->text(), "إنهاء ⏎");
    next_button(quiz)->click();
    EXPECT_TRUE(quiz->_finished);
    EXPECT_EQ(quiz->_progress->text(), "اكتمل!");
    EXPECT_TRUE(quiz->option_buttons().isEmpty());
    EXPECT_FALSE(quiz->_btn_fifty->isEnabled());
    // The fake is a local variable, so the registry must let go of its address before the test
    // returns.
    Services::remove("Audio");
}

TEST_F(QuizPlayTest, LearningWritesRunOnlyWhenTheQuizRecordsThem) {
    TestQuiz::next_records = false;
    TestQuiz* quiz = open({round("r1")});
    quiz->steps.clear();
    answer(quiz, true);
    // Compared with a recording quiz, only the learning step is left out. The capture and the
    // follow-up still run.
    EXPECT_EQ(quiz->steps, (QStringList{"capture", "after"}));
}

TEST_F(QuizPlayTest, AWrongAnswerAsksForATryTomorrow) {
    FakeNotificationsWithRetry notifications;
    FakeNotificationsWithRetry* plugin = &notifications;
    plugin->permission = true;
    Plugins::register_plugin(ReminderScheduler::ANDROID_PLUGIN, plugin);
    ReminderScheduler reminders(nullptr, true);
    reminders.set_enabled(true);
    Services::add("Reminders", &reminders);
    TestQuiz* quiz = open({round("r1"), round("r2")});
    // Clears what setting up and opening may have sent, so the calls counted below come from the
    // answers.
    plugin->calls.clear();
    answer(quiz, true);
    EXPECT_FALSE(plugin->calls.contains("recordRetryTomorrow"));
    next(quiz);
    answer(quiz, false);
    EXPECT_EQ(plugin->calls.count("recordRetryTomorrow"), 1);
    Services::remove("Reminders");
}

TEST_F(QuizPlayTest, TwoTapsInOneFrameCountOnce) {
    TestQuiz* quiz = open({round("r1"), round("r2")});
    quiz->steps.clear();
    const QList<QAbstractButton*> buttons = quiz->option_buttons();
    const int right = QuizRound::correct(quiz->_rounds[0]);
    // Emits the signal directly because click() does nothing on a disabled button. This gets past
    // the disabling and shows that the lock itself turns down the second tap and the third call.
    emit buttons[right]->clicked();
    emit buttons[(right + 1) % 4]->clicked();
    quiz->_on_answer(right);
    EXPECT_EQ(quiz->_correct_count, 1);
    EXPECT_EQ(quiz->_combo, 1);
    EXPECT_EQ(quiz->steps.count("capture"), 1);
    seconds(0.6);
    EXPECT_EQ(quiz->steps.count("reveal"), 1);
    EXPECT_EQ(quiz->findChildren<QAbstractButton*>("NextButton").size(), 1);
}

TEST_F(QuizPlayTest, LatePressesOfEarlierRoundsDoNothing) {
    TestQuiz* quiz = open({round("r1"), round("r2"), round("r3")});
    // A QPointer turns null when its button is destroyed, so the test can make sure that both old
    // buttons still exist before it emits from them.
    QPointer<QAbstractButton> old_option = quiz->option_buttons()[0];
    answer(quiz, true);
    seconds(0.6);
    QPointer<QAbstractButton> old_next = next_button(quiz);
    old_next->click();
    ASSERT_EQ(quiz->_index, 1);
    // Round 1 on show and open: neither the old option nor the old next button acts.
    ASSERT_TRUE(old_option && old_next);
    emit old_option->clicked();
    emit old_next->clicked();
    EXPECT_EQ(quiz->_index, 1);
    EXPECT_FALSE(quiz->_locked);
    EXPECT_EQ(quiz->_correct_count, 1);
    // Round 1 answered: the old next button still cannot move it on.
    answer(quiz, false);
    emit old_next->clicked();
    EXPECT_EQ(quiz->_index, 1);
    // The argument is the index of the round the press belongs to. 0 is already past and is
    // ignored, while 1 matches the answered round on show and moves the quiz on.
    quiz->_continue_round(0);
    EXPECT_EQ(quiz->_index, 1);
    quiz->_continue_round(1);
    EXPECT_EQ(quiz->_index, 2);
}

TEST_F(QuizPlayTest, FiftyFiftyTakesTwoWrongOptionsOnce) {
    struct Case {
        const char* name;
        QStringList options;
        // How many options can still be tapped afterwards: two taken from four leave 2, two from
        // three leave 1, and a single option is the right one and stays.
        int left_enabled;
    };
    const Case cases[] = {
        {"four options", {"$1$", "$2$", "$3$", "$4$"}, 2},
        {"three options: only the right one stays", {"$1$", "$2$", "$3$"}, 1},
        {"one option: nothing to take", {"$1$"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAudio audio;
        Services::add("Audio", &audio);
        TestQuiz* quiz = open({round("card", c.options), round("r2")});
        quiz->_btn_fifty->click();
        int enabled = 0;
        for (QAbstractButton* b : quiz->option_buttons()) {
            // Each button carries the index of its option, so the right one is recognised wherever
            // the shuffle has put it.
            const bool right = b->property(RoundQuizGame::OPTION_INDEX).toInt() == QuizRound::correct(quiz->_rounds[0]);
            if (b->isEnabled()) ++enabled;
            else EXPECT_NE(b->findChild<QLabel*>("RemovedMark"), nullptr);
            if (right) EXPECT_TRUE(b->isEnabled());
        }
        EXPECT_EQ(enabled, c.left_enabled);
        EXPECT_TRUE(quiz->_fifty_used);
        EXPECT_FALSE(quiz->_btn_fifty->isEnabled());
        // The help is noted under the round's id, so the study record can tell this answer from an
        // unaided one.
        EXPECT_TRUE(quiz->_study_assisted.contains("card"));
        EXPECT_EQ(audio.log, QStringList{"sfx:click"});
        // Spent: a second use on the next round does nothing.
        answer(quiz, true);
        next(quiz);
        // Called directly, as the spent button is disabled and a click would not get through to
        // the check.
        quiz->_on_fifty();
        for (QAbstractButton* b : quiz->option_buttons()) EXPECT_TRUE(b->isEnabled());
        // Every pass has its own FakeAudio, destroyed at the end of the loop body, so it is taken
        // out before the next pass adds another.
        Services::remove("Audio");
    }
}

TEST_F(QuizPlayTest, LifelinesWaitWhileAnAnswerIsLockedIn) {
    TestQuiz* quiz = open({round("r1"), round("r2")});
    answer(quiz, true);
    // Both lifelines are called directly, so the lock has to refuse them. They must also stay
    // unspent, to be of use in the next round.
    quiz->_on_fifty();
    quiz->_on_skip();
    EXPECT_FALSE(quiz->_fifty_used);
    EXPECT_FALSE(quiz->_skip_used);
    EXPECT_EQ(quiz->_rounds.size(), 2);
}

TEST_F(QuizPlayTest, ASkipShortensTheQuiz) {
    TestQuiz* quiz = open({round("r1"), round("r2"), round("r3")});
    quiz->steps.clear();
    quiz->_btn_skip->click();
    EXPECT_EQ(quiz->steps.first(), "capture_skip");
    // The skipped round is removed from the list, so r2 moves to index 0 and each total falls from
    // 3 to 2 while the question number stays at 1.
    EXPECT_EQ(quiz->_rounds.size(), 2);
    EXPECT_EQ(QuizRound::text(quiz->_rounds[0], "id"), "r2");
    EXPECT_EQ(quiz->_progress->text(), "السؤال 1 من 2");
    EXPECT_EQ(quiz->_progress_bar->maximum(), 2);
    EXPECT_EQ(quiz->_hud_label->text(), "\u200F✔ \u20660 / 2\u2069");
    EXPECT_EQ(quiz->_combo, 0);
    EXPECT_FALSE(quiz->_btn_skip->isEnabled());
    // A skip is captured as such but is not an answer, so it writes nothing about learning.
    EXPECT_FALSE(quiz->steps.contains("learning"));
}

TEST_F(QuizPlayTest, SkippingTheOnlyRoundFinishesWithNoQuestions) {
    TestQuiz* quiz = open({round("only")});
    quiz->_btn_skip->click();
    EXPECT_TRUE(quiz->_finished);
    EXPECT_TRUE(quiz->_rounds.isEmpty());
    EXPECT_EQ(quiz->_hud_label->text(), "\u200F✔ \u20660 / 0\u2069");
    // QProgressBar shows a busy animation when minimum and maximum are both 0, so the maximum
    // stays at 1 even with no rounds left.
    EXPECT_EQ(quiz->_progress_bar->maximum(), 1);
    EXPECT_EQ(quiz->_progress->text(), "اكتمل!");
    EXPECT_EQ(quiz->steps.count("finish"), 1);
    quiz->_finish();
    EXPECT_EQ(quiz->steps.count("finish"), 2);  // called again, it ignores itself
    EXPECT_TRUE(quiz->option_buttons().isEmpty());
}

TEST_F(QuizPlayTest, NoRoundsFinishesAtOnce) {
    TestQuiz* quiz = open({});
    EXPECT_TRUE(quiz->_finished);
    // Locked as well as finished, so the answer and the skip below return before they reach into
    // an empty list of rounds.
    EXPECT_TRUE(quiz->_locked);
    EXPECT_EQ(quiz->_progress->text(), "اكتمل!");
    quiz->_on_answer(0);
    quiz->_on_skip();
    EXPECT_FALSE(quiz->_skip_used);
}

TEST_F(QuizPlayTest, CelebrationsFollowTheRun) {
    RoundQuizGame::Rounds rounds;
    for (int i = 0; i < 4; ++i) rounds << round(QStringLiteral("r%1").arg(i));
    TestQuiz* quiz = open(rounds);
    // A wrong answer brings no confetti and leaves the run at 0, so it takes three right ones
    // after it to reach the popup for a run of 3.
    answer(quiz, false);
    EXPECT_EQ(quiz->findChildren<QWidget*>("ConfettiBurst").size(), 0);
    next(quiz);
    answer(quiz, true);
    ASSERT_EQ(quiz->findChildren<QWidget*>("ConfettiBurst").size(), 1);
    EXPECT_EQ(quiz->findChildren<QWidget*>("RisingText").size(), 0);
    next(quiz);
    answer(quiz, true);
    next(quiz);
    answer(quiz, true);  // a run of 3
    auto popups = quiz->findChildren<RisingText*>("RisingText");
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0]->text(), "🔥 ×3 رائع!");
    EXPECT_EQ(popups[0]->width(), 220);
    EXPECT_EQ(quiz->findChildren<ConfettiBurst*>().last()->pieces().size(), 14u);
    seconds(1.0);
    // Deferred deletions may wait for an outer event loop that a test does not have, so they are
    // delivered by hand before the celebrations are expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(quiz->findChildren<QWidget*>("RisingText").isEmpty());
    EXPECT_TRUE(quiz->findChildren<QWidget*>("ConfettiBurst").isEmpty());
}

TEST_F(QuizPlayTest, ReducedMotionSkipsConfettiAndPopsButNotTheRunPopup) {
    // The quiz takes the setting while it starts, so the source is replaced just around open() and
    // put back at once, leaving later tests unaffected.
    GameSessionGuard::reduced_motion_source = [] { return true; };
    RoundQuizGame::Rounds rounds;
    for (int i = 0; i < 3; ++i) rounds << round(QStringLiteral("r%1").arg(i));
    TestQuiz* quiz = open(rounds);
    GameSessionGuard::reduced_motion_source = nullptr;
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* chosen = quiz->option_buttons()[QuizRound::correct(quiz->_rounds[quiz->_index])];
        chosen->click();
        frames(3);
        // The pop test finds the scale above 1.0 a few frames after a click, so exactly 1.0 here
        // means that no pop has begun.
        EXPECT_EQ(Transform::scale(chosen), 1.0);
        if (i < 2) next(quiz);
    }
    EXPECT_TRUE(quiz->findChildren<ConfettiBurst*>().isEmpty());
    // Three right answers make a run of 3, whose popup appears even with reduced motion.
    EXPECT_EQ(quiz->findChildren<RisingText*>().size(), 1);
}

TEST_F(QuizPlayTest, TheChosenOptionPops) {
    TestQuiz* quiz = open({round("r1")});
    QAbstractButton* chosen = quiz->option_buttons()[1];
    chosen->click();
    frames(5);
    // Five frames in, the pop is under way. After another 0.3 s the scale has to be back at
    // exactly 1.0, so that the option does not stay enlarged.
    EXPECT_GT(Transform::scale(chosen), 1.0);
    seconds(0.3);
    EXPECT_EQ(Transform::scale(chosen), 1.0);
}

TEST_F(QuizPlayTest, TheNavigationBarLeadsBackAndIsTitledByGame) {
    // An id without a title of its own, such as review_today, gets the same general title as an
    // empty id.
    const std::pair<const char*, const char*> titles[] = {
        {"bac_3as_math", "تحدّي البكالوريا · رياضيات"},
        {"bac_3as_tm", "تحدّي البكالوريا · تقني رياضي"},
        {"olympiade_3as", "تحدّي الأولمبياد"},
        {"review_today", "تدرّب خطوة بخطوة"},
        {"", "تدرّب خطوة بخطوة"},
    };
    for (const auto& [id, title] : titles) EXPECT_EQ(RoundQuizGame::_title_for(id), title) << id;

    TestQuiz::next_game_id = "olympiade_3as";
    TestQuiz* quiz = open({round("r1")});
    EXPECT_EQ(quiz->findChild<QLabel*>("NavigationTitle")->text(), "تحدّي الأولمبياد");
    EXPECT_EQ(quiz->_navigation_back->text(), "‹ العودة");
    EXPECT_EQ(quiz->_navigation_back->minimumHeight(), 44);
    // Turns null once the quiz is destroyed, so the last check shows that going back frees the
    // screen and does not merely hide it.
    QPointer<TestQuiz> watched(quiz);
    quiz->_navigation_back->click();
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Menu");
    EXPECT_TRUE(watched.isNull());
}

TEST_F(QuizPlayTest, TheLayoutsOwnBackButtonLeadsBackToo) {
    TestQuiz::next_with_header = true;
    TestQuiz* quiz = open({round("r1")});
    ASSERT_NE(quiz->_header_label, nullptr);
    ASSERT_NE(quiz->_back_button, nullptr);
    EXPECT_EQ(quiz->_header_label->text(), "عنوان");
    EXPECT_EQ(quiz->_body_root->objectName(), "Root");
    quiz->_setup_navigation();  // a second bar, but the layout's button stays connected once
    quiz->steps.clear();
    quiz->_back_button->click();
    // A second connection to the same button would log go_back twice, so a single entry shows that
    // the repeated set-up added none.
    EXPECT_EQ(quiz->steps, QStringList{"go_back"});
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Menu");
}

}  // namespace
