/*
 * Drives an InputExercise from its card's JSON to its verdict and checks what the pupil sees, what
 * the host hears and what the services are asked. A test shows a card, submits text with answer()
 * and runs frames: an answer the validator can decide is settled at once, any other goes to the AI
 * teacher a frame later and comes back through the grading_completed signal. The lists completed
 * and failed grow over a whole test, so loops clear them or count on. Tests that use ai or budget
 * call with_teacher() first. The last tests open the smart-teacher overlay and follow the back key
 * out of it.
 */
#include "ExerciseFixture.h"

#include "engine/Dialogs.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/GamificationManager.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/solution/AnnalesSolutionPanel.h"
#include "look/Palette.h"
#include "look/PopupHintManager.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"
#include "support/FakeCamera.h"
#include "teacher/SmartTeacher.h"
#include "teacher/SolutionFullscreenLayer.h"

#include <QFileDialog>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

namespace {

using json = nlohmann::json;

// A card the validator cannot decide: its type is not one it grades.
json undecidable_card() {
    // The two steps take both shapes a step can have, an object with text and rule and a bare
    // string, so the reference built from them has one line with a rule in brackets and one
    // without. The card has no base_xp, which is why solving it reports 100.
    return json::parse(R"j({"id":"card-ai","question":"برهن أن $n^2+n$ زوجي.","answer_spec":{"type":"proof"},
        "hint":"فكّر في $n(n+1)$.","solution_steps":[{"text":"$n^2+n=n(n+1)$","rule":"تحليل"},"عددان متتاليان"]})j");
}

// The right answer is 12 - 4 = 8, and the three steps spell it out. A null id leaves the key out
// of the card instead of storing an empty one; the XP test needs such a card.
json number_card(const char* id = "card-1") {
    json card = json::parse(R"j({"question":"احسب $|-12|-|5-9|$.","answer_spec":{"type":"number","value":8},
        "hint":"احسب داخل القيمة المطلقة أولًا.","level":"1AS","streams":["science_core"],"base_xp":10,
        "solution_steps":["$|-12|=12$","$|5-9|=4$","$12-4=8$"]})j");
    if (id) card["id"] = id;
    return card;
}

class InputExerciseTest : public ExerciseFixture {};

// The card has both a hint and solution steps; the steps alone become the scaffolded hints, and
// the hint is kept for the feedback on a wrong answer.
TEST_F(InputExerciseTest, SetupTakesTheCard) {
    InputExercise* ex = show_card(number_card());
    EXPECT_EQ(ex->exercise_id, "card-1");
    EXPECT_EQ(ex->academic_year, "1AS");
    EXPECT_EQ(ex->stream_tags, QStringList{"science_core"});
    EXPECT_EQ(ex->base_xp, 10);
    EXPECT_EQ(ex->scaffolded_hints, (QStringList{"$|-12|=12$", "$|5-9|=4$", "$12-4=8$"}));
    EXPECT_EQ(ex->findChild<MathTeXLabel*>("QuestionLabel")->_source, "احسب $|-12|-|5-9|$.");

    // A host's id stays; a card without base_xp pays 100.
    auto* hosted = new InputExercise;
    // Set before setup(), because setup() is the call that would otherwise take "card-1" from the
    // card.
    hosted->exercise_id = "paper-q3";
    json card = number_card();
    card.erase("base_xp");
    hosted->setup(card);
    EXPECT_EQ(hosted->exercise_id, "paper-q3");
    EXPECT_EQ(hosted->base_xp, 100);
    // Created without a parent and never shown, so the test has to delete it.
    delete hosted;
}

// A damaged card gives an exercise that still works: no statement, no hints, a sane award.
TEST_F(InputExerciseTest, ADamagedCardIsNoCrash) {
    // Each field has a type or size the reader does not expect: a number as id and question, a
    // string as spec and streams, a list as hint, and steps without a usable text. Reading any of
    // these straight into its expected type would throw or give nonsense.
    const json card = json::parse(R"j({"id":17,"question":5,"answer_spec":"x","streams":"bem","base_xp":1e300,
        "hint":["h"],"solution_steps":[1,null,{"text":3},{"rule":"r"}]})j");
    with_teacher();
    // Without a key the teacher cannot grade, so the answer below ends in the offline text at once
    // and no frame has to run.
    ai->key = false;
    InputExercise* ex = show_card(card);
    EXPECT_EQ(ex->statement(), "");
    EXPECT_TRUE(ex->answer_spec().empty());
    EXPECT_TRUE(ex->scaffolded_hints.isEmpty());
    EXPECT_TRUE(ex->stream_tags.isEmpty());
    // 1e300 does not fit in an int; the award comes out as the upper bound of 100000.
    EXPECT_EQ(ex->base_xp, 100000);
    EXPECT_EQ(ex->reference_solution(), "");
    answer(ex, "x");
    EXPECT_EQ(feedback(ex), InputExercise::OFFLINE);
    ex->open_step_by_step();  // steps that are no texts show as what they are
    auto* panel = ex->findChild<AnnalesSolutionPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->reveal_all();
    // A bad step still counts as a step: the number, the null, the object with a numeric text and
    // the object with a rule alone make four.
    EXPECT_EQ(panel->revealed(), 4);
    // A second setup() on a live exercise, now with an array as the whole card. In nlohmann::json,
    // value() or operator[] with a key name throws on an array, so the card has to pass as one
    // without fields.
    ex->setup(json::array({1, 2}));
    EXPECT_EQ(ex->statement(), "");
}

TEST_F(InputExerciseTest, GradesWithTheValidator) {
    InputExercise* ex = show_card(number_card());
    // Spaces alone are no attempt: the pupil gets the blank text, no failure is reported, and the
    // sound log further down shows that nothing was played either.
    answer(ex, "   ");
    EXPECT_EQ(feedback(ex), InputExercise::BLANK);
    EXPECT_TRUE(failed.isEmpty());

    answer(ex, "7");
    // The message is a fixed sentence followed by the card's own hint.
    EXPECT_EQ(feedback(ex), "إجابة غير صحيحة. احسب داخل القيمة المطلقة أولًا.");
    EXPECT_EQ(failed, QStringList{"card-1"});
    EXPECT_FALSE(ex->solved());

    // The validator works out the fraction, 16/2 = 8, so the pupil need not type the final number.
    answer(ex, "16/2");
    EXPECT_EQ(feedback(ex), InputExercise::RIGHT);
    EXPECT_TRUE(ex->solved());
    // The entry is the exercise id and the XP reported with it.
    EXPECT_EQ(completed, QStringList{"card-1:10"});
    EXPECT_EQ(audio->log, (QStringList{"sfx:wrong", "sfx:correct"}));

    // Solved for good: another press does nothing.
    answer(ex, "16/2");
    EXPECT_EQ(completed.size(), 1);
    EXPECT_EQ(failed.size(), 1);
}

// The feedback is the fixed sentence, a space and the hint. With no hint the space stays at the
// end, and the comparison is exact, so trimming it would fail here.
TEST_F(InputExerciseTest, WrongWithoutAHintEndsAfterTheSpace) {
    json card = number_card();
    card.erase("hint");
    InputExercise* ex = show_card(card);
    answer(ex, "9");
    EXPECT_EQ(feedback(ex), "إجابة غير صحيحة. ");
}

TEST_F(InputExerciseTest, AcceptedListSolvesWithoutTheTeacher) {
    with_teacher();
    json card = undecidable_card();
    // A braced list with one string makes a JSON array of one entry, which is the form the
    // accepted answers take.
    card["answer_spec"]["accepted"] = {"n(n+1)"};
    InputExercise* ex = show_card(card);
    // Typed with a space the accepted entry lacks: spacing does not decide the match.
    answer(ex, "n (n+1)");
    // A request to the teacher would leave one frame after the press, so two frames are enough to
    // show that none does.
    frames(2);
    EXPECT_TRUE(ex->solved());
    EXPECT_TRUE(ai->requests.empty());
    EXPECT_EQ(budget->asked, 0);
    EXPECT_EQ(completed, QStringList{"card-ai:100"});
}

// Without the AI teacher the pupil is told to check the writing, and the attempt counts as wrong,
// so a practice run counts it.
TEST_F(InputExerciseTest, NoTeacherIsAFailedAttempt) {
    // Three ways to have no grading: no service under the name "AI", a teacher without a key, and
    // an object registered as "AI" that is a plain QObject and has nothing to grade with.
    enum Teacher { Absent, NoKey, NoGrading };
    for (Teacher t : {Absent, NoKey, NoGrading}) {
        SCOPED_TRACE(int(t));
        failed.clear();
        // Owns the plain object for one pass. Services is given only the raw pointer, so the entry
        // must be removed before this goes out of scope, as the end of the loop body does.
        std::unique_ptr<QObject> bare;
        if (t == NoKey) {
            with_teacher();
            ai->key = false;
        } else if (t == NoGrading) {
            bare = std::make_unique<QObject>();
            Services::add("AI", bare.get());
        }
        InputExercise* ex = show_card(undecidable_card());
        answer(ex, "لأن أحدهما زوجي");
        EXPECT_EQ(feedback(ex), InputExercise::OFFLINE);
        EXPECT_EQ(failed, QStringList{"card-ai"});
        EXPECT_FALSE(ex->waiting_for_ai());
        delete ex;
        // Also runs in the Absent pass, where nothing was registered, and leaves the next pass to
        // start without a teacher.
        Services::remove("AI");
    }
}

// A card without answer_spec is not taken as wrong; it follows the same road as a type the
// validator cannot decide.
TEST_F(InputExerciseTest, AnswerWithoutSpecGoesToTheTeacher) {
    with_teacher();
    json card = undecidable_card();
    card.erase("answer_spec");
    InputExercise* ex = show_card(card);
    answer(ex, "n(n+1)");
    // The press only starts the wait on the budget. The request goes out in the next frame, and
    // the text then changes from PREPARING to GRADING.
    EXPECT_EQ(feedback(ex), InputExercise::PREPARING);
    EXPECT_TRUE(ex->waiting_for_ai());
    frames(1);
    ASSERT_EQ(ai->requests.size(), 1u);
    const FakeAI::Request& r = ai->requests[0];
    EXPECT_EQ(r.statement, "برهن أن $n^2+n$ زوجي.");
    EXPECT_EQ(r.answer, "n(n+1)");
    EXPECT_EQ(r.max_points, 1.0);
    // One line per step: a bullet, the text, then two spaces and the rule in brackets where the
    // step has one.
    EXPECT_EQ(r.reference, "• $n^2+n=n(n+1)$  (تحليل)\n• عددان متتاليان");
    EXPECT_EQ(feedback(ex), InputExercise::GRADING);
    // Waiting: further presses are ignored.
    answer(ex, "n(n+1)");
    frames(1);
    EXPECT_EQ(ai->requests.size(), 1u);
}

TEST_F(InputExerciseTest, PassMarkIsHalfThePoints) {
    with_teacher();
    // The maximum is one point, so 0.5 passes and 0.49 does not. The last row is a grading that
    // itself failed, with -1 as its score; it counts as a failed attempt.
    const struct {
        bool success;
        double score;
        bool solved;
    } cases[] = {{true, 0.5, true}, {true, 1.0, true}, {true, 0.49, false}, {false, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        completed.clear();
        failed.clear();
        InputExercise* ex = show_card(undecidable_card());
        answer(ex, "n(n+1)");
        frames(1);
        // The text says 0.5/1 in every pass while the score varies, which shows that the verdict
        // comes from the numbers in the signal and not from reading the text.
        emit ai->grading_completed(c.success, c.score, "تصحيح: $n(n+1)$ زوجي.\nالنقطة: 0.5/1");
        EXPECT_EQ(ex->solved(), c.solved);
        EXPECT_FALSE(ex->waiting_for_ai());
        EXPECT_EQ(feedback(ex), "تصحيح: $n(n+1)$ زوجي.\nالنقطة: 0.5/1");
        EXPECT_EQ(completed.size(), c.solved ? 1 : 0);
        EXPECT_EQ(failed.size(), c.solved ? 0 : 1);
        delete ex;
    }
}

TEST_F(InputExerciseTest, SpentBudgetIsNotAFailure) {
    with_teacher();
    // With nothing left the exercise refuses by itself: the daily-limit text appears, no request
    // goes out, and the pupil is not charged with a wrong answer.
    budget->left = 0;
    InputExercise* ex = show_card(undecidable_card());
    answer(ex, "n(n+1)");
    frames(1);
    EXPECT_EQ(feedback(ex), ai->daily_limit_message);
    EXPECT_TRUE(ai->requests.empty());
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(ex->waiting_for_ai());

    // Without a budget service there is no attempt to spend either.
    Services::remove("TeacherDailyBudget");
    // The same exercise takes another press, since the first refusal ended its wait.
    answer(ex, "n(n+1)");
    frames(1);
    EXPECT_EQ(feedback(ex), ai->daily_limit_message);
    EXPECT_TRUE(ai->requests.empty());
}

TEST_F(InputExerciseTest, ChecksAgainAfterTheBudgetWait) {
    with_teacher();
    // Each case changes one thing after the press and before the frame in which the request would
    // leave. For an edited answer and a busy teacher there is a text of its own; after a change of
    // learner or card the attempt is dropped quietly, and the PREPARING text from the press stays.
    const struct {
        const char* name;
        std::function<void(InputExercise*, FakeAI&, FakeTeacherBudget&)> meanwhile;
        QString shown;
    } cases[] = {
        {"edited", [](InputExercise* ex, FakeAI&, FakeTeacherBudget&) { ex->answer_input()->setText("n(n+2)"); },
         InputExercise::CHANGED},
        {"learner changed", [](InputExercise*, FakeAI&, FakeTeacherBudget& b) { b.owner_key = "owner-b"; },
         InputExercise::PREPARING},
        {"teacher busy", [](InputExercise*, FakeAI& ai, FakeTeacherBudget&) { ai.busy = true; }, InputExercise::NOT_STARTED},
        {"another card", [](InputExercise* ex, FakeAI&, FakeTeacherBudget&) { ex->setup(number_card()); },
         InputExercise::PREPARING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the busy and the learner case leave behind in the shared fakes, so that each
        // pass differs from a normal attempt in one thing.
        ai->busy = false;
        budget->owner_key = "owner-a";
        InputExercise* ex = show_card(undecidable_card());
        answer(ex, "n(n+1)");
        // Has to stand between answer() and frames(1): before the press it would be the starting
        // state, after the frame the request would already be out.
        c.meanwhile(ex, *ai, *budget);
        frames(1);
        EXPECT_TRUE(ai->requests.empty());
        EXPECT_FALSE(ex->waiting_for_ai());
        EXPECT_EQ(feedback(ex), c.shown);
        // The list is not cleared between passes, so a failure reported in any case would show in
        // all later ones.
        EXPECT_TRUE(failed.isEmpty());
        delete ex;
    }
}

TEST_F(InputExerciseTest, ARemovedExerciseReceivesNothing) {
    with_teacher();
    // Removed during the budget wait: nothing is asked or sent.
    InputExercise* ex = show_card(undecidable_card());
    answer(ex, "n(n+1)");
    // queue_free() puts the deletion off, so the object can still be there when the budget wait
    // ends.
    Node::queue_free(ex);
    frames(2);
    EXPECT_TRUE(ai->requests.empty());

    // Removed during the grading: the late answer reaches no one.
    ex = show_card(undecidable_card());
    answer(ex, "n(n+1)");
    frames(1);
    ASSERT_EQ(ai->requests.size(), 1u);
    Node::queue_free(ex);
    // The first verdict arrives while the exercise is merely queued for deletion, the second after
    // a frame has run. Neither may be counted, although both carry full marks.
    emit ai->grading_completed(true, 1.0, "ممتاز");
    frames(1);
    emit ai->grading_completed(true, 1.0, "ممتاز");
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(InputExerciseTest, AGradingForALearnerWhoLeftIsDropped) {
    with_teacher();
    InputExercise* ex = show_card(undecidable_card());
    answer(ex, "n(n+1)");
    frames(1);
    ASSERT_EQ(ai->requests.size(), 1u);
    // The budget's owner tells whose attempt it is. A verdict for owner-a that arrives under
    // owner-b is worth nothing to either, not even a failure, but it still ends the wait.
    budget->owner_key = "owner-b";
    emit ai->grading_completed(true, 1.0, "ممتاز");
    EXPECT_FALSE(ex->solved());
    EXPECT_FALSE(ex->waiting_for_ai());
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
}

// A host may remove the exercise the moment it hears of the attempt.
TEST_F(InputExerciseTest, AHostMayDeleteItOnTheSignal) {
    // 7 is wrong and 8 is right, so both signals are tried as the moment of deletion.
    for (const char* text : {"7", "8"}) {
        InputExercise* ex = show_card(number_card());
        // The delete runs inside the exercise's own emit. Once a result is reported, the code that
        // emitted it must not touch a member again.
        QObject::connect(ex, &BaseExercise::exercise_failed, ex, [ex] { delete ex; });
        QObject::connect(ex, &BaseExercise::exercise_completed, ex, [ex] { delete ex; });
        QPointer<InputExercise> alive(ex);
        answer(ex, text);
        // Gives work still pending for the deleted exercise a chance to run.
        frames(1);
        EXPECT_TRUE(alive.isNull()) << text;
    }
}

TEST_F(InputExerciseTest, OneResultPerRequest) {
    with_teacher();
    InputExercise* ex = show_card(undecidable_card());
    answer(ex, "n");
    frames(1);
    // 0.2 is below half a point, so this is the failed attempt. The exercise stops listening with
    // it; otherwise the full marks that follow would solve the card.
    emit ai->grading_completed(true, 0.2, "ناقص");
    // Another screen's grading later is not this exercise's.
    emit ai->grading_completed(true, 1.0, "ممتاز");
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_EQ(feedback(ex), "ناقص");

    // The next attempt connects again.
    answer(ex, "n(n+1)");
    frames(1);
    emit ai->grading_completed(true, 1.0, "ممتاز");
    EXPECT_TRUE(ex->solved());
}

TEST_F(InputExerciseTest, HearsARefusalGivenAtOnce) {
    with_teacher();
    // The fake answers from inside the request call. An exercise that connected to the signal only
    // after sending would miss this and wait for ever.
    ai->answer_at_once = [](FakeAI& fake) { emit fake.grading_completed(false, -1, "الخدمة مشغولة"); };
    InputExercise* ex = show_card(undecidable_card());
    answer(ex, "n(n+1)");
    frames(1);
    EXPECT_EQ(feedback(ex), "الخدمة مشغولة");
    EXPECT_EQ(failed.size(), 1);
    EXPECT_FALSE(ex->waiting_for_ai());

    // The service's own daily-limit refusal counts as nothing, like the exercise's own check.
    ai->answer_at_once = [](FakeAI& fake) { emit fake.grading_completed(false, -1, fake.daily_limit_message); };
    answer(ex, "n(n+1)");
    frames(1);
    EXPECT_EQ(feedback(ex), ai->daily_limit_message);
    EXPECT_EQ(failed.size(), 1);
}

// The teacher's text is outside input: shown as it came, never read as markup.
TEST_F(InputExerciseTest, TeacherFeedbackIsNeverMarkup) {
    with_teacher();
    InputExercise* ex = show_card(undecidable_card());
    answer(ex, "n(n+1)");
    frames(1);
    const QString hostile = "<img src=\"file:///etc/passwd\"><a href=\"x\">اضغط</a> <b>0.4</b>";
    emit ai->grading_completed(true, 0.4, hostile);
    EXPECT_EQ(feedback(ex), hostile);
    for (QLabel* label : ex->findChildren<QLabel*>()) EXPECT_NE(label->textFormat(), Qt::RichText) << label->objectName().toStdString();
    // No label may even hold the raw tag, because a QLabel left at its automatic format guesses
    // from the text whether it is markup.
    for (QLabel* label : ex->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains("<img")) << label->objectName().toStdString();
}

TEST_F(InputExerciseTest, PaysItsXpOnceADayPerId) {
    // The profile may already hold XP, so the sums below are measured from here: 10 for two
    // successes with one id, 20 for two without an id, 20 for two without the Gamification
    // service.
    const int start = profile_xp();
    for (int run = 0; run < 2; ++run) {
        InputExercise* ex = show_card(number_card());
        answer(ex, "8");
        delete ex;
    }
    EXPECT_EQ(profile_xp(), start + 10);
    EXPECT_EQ(completed, (QStringList{"card-1:10", "card-1:10"}));  // reported also when refused as a repeat

    // Without an id every success pays.
    for (int run = 0; run < 2; ++run) {
        // With no id there is nothing to recognise a repeat by, so both runs pay.
        InputExercise* ex = show_card(number_card(nullptr));
        answer(ex, "8");
        delete ex;
    }
    EXPECT_EQ(profile_xp(), start + 30);

    // Without gamification the profile pays at every success.
    Services::remove("Gamification");
    // The same card-1 that was refused as a repeat above pays twice now, 2 times 10, because the
    // daily check is gone together with the service.
    for (int run = 0; run < 2; ++run) {
        InputExercise* ex = show_card(number_card());
        answer(ex, "8");
        delete ex;
    }
    EXPECT_EQ(profile_xp(), start + 50);
}

TEST_F(InputExerciseTest, HintsComeInOrderAndTheLastRepeats) {
    InputExercise* ex = show_card(number_card());
    auto* banner = ex->findChild<PopupHintManager*>();
    ASSERT_NE(banner, nullptr);
    QStringList shown;
    // One press more than there are steps, to reach the repeat of the last one.
    for (int i = 0; i < 4; ++i) {
        ex->findChild<KitButton*>("HintButton")->click();
        shown << banner->math()->_source;
    }
    EXPECT_EQ(shown, (QStringList{"$|-12|=12$", "$|5-9|=4$", "$12-4=8$", "$12-4=8$"}));
    EXPECT_TRUE(banner->panel()->isVisible());

    // No steps and no hint: only the click.
    json bare = number_card();
    bare.erase("solution_steps");
    bare.erase("hint");
    InputExercise* plain = show_card(bare);
    // The hint presses above have left their sounds in the log; cleared, it shows what this one
    // request plays.
    audio->log.clear();
    plain->request_hint();
    EXPECT_EQ(audio->log, QStringList{"sfx:click"});
    EXPECT_FALSE(plain->findChild<PopupHintManager*>()->panel()->isVisible());
}

// With no steps the card's hint takes both roles. As reference it stands bare, without the bullet
// that steps get, and the step button answers with a text instead of opening an empty panel.
TEST_F(InputExerciseTest, HintAloneIsTheOnlyHintAndTheReference) {
    json card = number_card();
    card.erase("solution_steps");
    InputExercise* ex = show_card(card);
    EXPECT_EQ(ex->scaffolded_hints, QStringList{"احسب داخل القيمة المطلقة أولًا."});
    EXPECT_EQ(ex->reference_solution(), "احسب داخل القيمة المطلقة أولًا.");
    ex->findChild<KitButton*>("StepByStepButton")->click();
    EXPECT_EQ(feedback(ex), InputExercise::NO_STEPS);
    EXPECT_EQ(ex->findChild<AnnalesSolutionPanel*>(), nullptr);
}

TEST_F(InputExerciseTest, ProgressLine) {
    InputExercise* ex = show_card(number_card());
    EXPECT_TRUE(ex->progress_label()->isHidden());
    // A total of 0 means there is no run to show, so the line stays hidden; with 5 it appears.
    ex->set_progress(2, 0);
    EXPECT_TRUE(ex->progress_label()->isHidden());
    ex->set_progress(2, 5);
    // The escapes are Unicode's left-to-right isolate and its end mark. They keep "2 / 5" in this
    // order inside the right-to-left sentence.
    EXPECT_EQ(ex->progress_label()->text(), "تمرين \u20662 / 5\u2069");
    EXPECT_FALSE(ex->progress_label()->isHidden());
    // A host that hides it keeps it hidden.
    ex->progress_label()->hide();
    ex->set_progress(3, 5);
    EXPECT_TRUE(ex->progress_label()->isHidden());
    EXPECT_EQ(ex->progress_label()->text(), "تمرين \u20663 / 5\u2069");
}

TEST_F(InputExerciseTest, NumEquals) {
    // The comma is a decimal sign, so "1,000" is 1 and not a thousand. 3.5004 still equals 3.5 and
    // 3.502 does not, which puts the tolerance between 0.0004 and 0.002. Fractions are refused
    // here, unlike in the validator, and so are inf, nan and Arabic digits.
    const struct {
        const char* text;
        double value;
        bool equal;
    } cases[] = {{"3,5", 3.5, true}, {" 3.5 ", 3.5, true}, {"3.5004", 3.5, true}, {"3.502", 3.5, false}, {"7/2", 3.5, false},
                 {"+3.5", 3.5, true}, {"-2", -2, true}, {".5", 0.5, true}, {"35e-1", 3.5, true}, {"3.5.0", 3.5, false},
                 {"", 0, false}, {"inf", 0, false}, {"nan", 0, false}, {"٣", 3, false}, {"x", 0, false}, {"1,000", 1, true}};
    for (const auto& c : cases) EXPECT_EQ(BaseExercise::_num_equals(QString::fromUtf8(c.text), c.value), c.equal) << c.text;
}

TEST_F(InputExerciseTest, HostActionsLeaveTheLayoutAsHostsKnowIt) {
    auto* host = new Screen;
    auto* ex = new InputExercise(host);
    // Must be set before setup(), which builds the widgets according to it.
    ex->host_provides_actions = true;
    ex->setup(number_card());
    show_screen(host);
    EXPECT_EQ(ex->findChild<QScrollArea*>("InputScroll"), nullptr);
    EXPECT_EQ(ex->findChild<KitButton*>("StepByStepButton"), nullptr);
    // Hosts can reach the parts by these paths, so each name and each level of nesting counts. In
    // the exercise's own layout the box called UI sits inside a scroll view instead.
    for (const char* path : {"BottomPanel/UI/QuestionLabel", "BottomPanel/UI/AnswerInput", "BottomPanel/UI/FeedbackLabel",
                             "BottomPanel/UI/Buttons/SubmitButton", "BottomPanel/UI/Buttons/HintButton"})
        EXPECT_NE(Node::child(ex, path), nullptr) << path;
    EXPECT_EQ(ex->findChild<QLabel*>("ProgressLabel")->parentWidget()->objectName(), "UI");

    // Without a host's buttons: the two actions, and the box in a scroll view.
    InputExercise* own = show_card(number_card());
    auto* scroll = own->findChild<QScrollArea*>("InputScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(Node::is_ancestor_of(scroll, own->findChild<QWidget*>("UI")));
    EXPECT_NE(own->findChild<KitButton*>("StepByStepButton"), nullptr);
    EXPECT_NE(own->findChild<KitButton*>("SmartTeacherButton"), nullptr);  // the smart-teacher panel is registered
}

TEST_F(InputExerciseTest, SmartTeacherOnceItsPanelExists) {
    // The fake panel keeps the arguments of its setup, so the test can compare what the exercise
    // hands over.
    ScreenRegistry::instance().add(InputExercise::SMART_TEACHER_PATH, [] { return new FakeSmartTeacher; });
    InputExercise* ex = show_card(undecidable_card());
    auto* button = ex->findChild<KitButton*>("SmartTeacherButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "صحّح بالأستاذ الذكي");
    button->click();
    button->click();  // a second press opens nothing more
    frames(1);
    const auto overlays = ex->findChildren<Layer*>(InputExercise::SMART_TEACHER_OVERLAY);
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_EQ(overlays[0]->number(), 120);
    auto* teacher = overlays[0]->findChild<FakeSmartTeacher*>();
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->setups, 1);
    // The statement, the reference with its bullets, and an empty third text.
    EXPECT_EQ(teacher->setup_args, (QVariantList{"برهن أن $n^2+n$ زوجي.", "• $n^2+n=n(n+1)$  (تحليل)\n• عددان متتاليان", QString()}));
    auto* close = overlays[0]->findChild<KitButton*>("CloseButton");
    EXPECT_EQ(close->text(), "إغلاق ✕");
    // A press on it does not take the keyboard focus from where it was.
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);

    // The back key closes the overlay first and leaves the exercise.
    Services::get<BackButtonManager>("BackButton")->go_back();
    frames(2);
    EXPECT_TRUE(ex->findChildren<Layer*>(InputExercise::SMART_TEACHER_OVERLAY).isEmpty());
    EXPECT_EQ(stage->current_screen(), ex);
}

TEST_F(InputExerciseTest, TheTeachersFileDialogBelongsToTheExerciseAndTakesTheBackKeyFirst) {
    ScreenRegistry::instance().add(InputExercise::SMART_TEACHER_PATH, [] { return new SmartTeacher; });
    FakeCameraFeeds cameras;  // none
    InputExercise* ex = show_card(undecidable_card());
    ex->open_smart_teacher();
    frames(2);
    auto* teacher = ex->findChild<SmartTeacher*>();
    ASSERT_NE(teacher, nullptr);
    teacher->_take_capture();  // as the camera button does once the service's checks pass
    // The generation is read after _take_capture(), so the dispatch carries the current number.
    teacher->_dispatch_camera(teacher->_capture_generation);
    // There is no camera to use, and the file dialog takes its place; the test gives it 2.1
    // seconds to appear.
    seconds(2.1);
    QPointer<QFileDialog> dialog = teacher->_file_dialog.data();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(teacher->_file_window->parentWidget(), ex) << "in the exercise screen, not above the whole stage";

    // The back key cancels the dialog first, then closes the teacher.
    auto* nav = Services::get<BackButtonManager>("BackButton");
    nav->go_back();
    frames(2);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(ex->findChildren<Layer*>(InputExercise::SMART_TEACHER_OVERLAY).size(), 1);
    EXPECT_EQ(teacher->_status->text(), QStringLiteral("تم إلغاء اختيار الصورة."));
    EXPECT_FALSE(cameras.on);

    // Time enough for the next press to count as a new one.
    seconds(0.3);
    nav->go_back();
    frames(2);
    EXPECT_TRUE(ex->findChildren<Layer*>(InputExercise::SMART_TEACHER_OVERLAY).isEmpty());
}

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    // Each channel is turned from its sRGB value into linear light and weighted by how bright it
    // looks; the weights add up to 1. Black on white gives 1.05 / 0.05 = 21, two equal colours
    // give 1, and the order of the arguments does not matter.
    const auto lum = [](const QColor& c) {
        const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour painted behind a widget: its nearest ancestor that fills its background.
QColor behind(const QWidget* w) {
    // Starts at the parent, so a fill of the widget's own is not considered. With no filled
    // ancestor the result is magenta.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->autoFillBackground()) return p->palette().color(QPalette::Window);
    return Qt::magenta;
}

// Opened from a practice card, the teacher's texts read on its panel in both modes, and the
// statement moved onto the solution's dark card in full screen reads there.
TEST_F(InputExerciseTest, TheTeachersTextsTakeTheInkOfTheirPanel) {
    ScreenRegistry::instance().add(InputExercise::SMART_TEACHER_PATH, [] { return new SmartTeacher; });
    auto* palette = Services::get<Palette>("Palette");
    ASSERT_NE(palette, nullptr);
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light ? "light" : "dark");
        // Set before the card and the teacher are built, so both come up in this mode.
        palette->set_light(light);
        InputExercise* ex = show_card(undecidable_card());
        ex->open_smart_teacher();
        frames(2);
        auto* teacher = ex->findChild<SmartTeacher*>();
        ASSERT_NE(teacher, nullptr);
        for (QLabel* text : {teacher->_status, teacher->_ready}) {
            SCOPED_TRACE(text->objectName().toStdString());
            // 4.5 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(contrast(text->palette().color(QPalette::WindowText), behind(text)), 4.5);
        }
        EXPECT_GE(contrast(teacher->_statement_label->color(), behind(teacher->_statement_card)), 4.5);
        teacher->enter_fullscreen();
        frames(1);
        // The card has another parent now, so behind() finds another background; the label's ink
        // must have changed along with it, and back again after leave_fullscreen().
        EXPECT_GE(contrast(teacher->_statement_label->color(), behind(teacher->_statement_card)), 4.5);
        teacher->leave_fullscreen();
        EXPECT_GE(contrast(teacher->_statement_label->color(), behind(teacher->_statement_card)), 4.5);
        Services::get<BackButtonManager>("BackButton")->go_back();
        frames(2);
    }
    // The loop ends in dark mode.
    palette->set_light(true);
}

TEST_F(InputExerciseTest, BackKeyLeavesTheFullScreenSolutionThenTheTeacherThenTheExercise) {
    ScreenRegistry::instance().add(InputExercise::SMART_TEACHER_PATH, [] { return new SmartTeacher; });
    InputExercise* ex = show_card(undecidable_card());
    ex->open_smart_teacher();
    frames(2);
    auto* teacher = ex->findChild<SmartTeacher*>();
    ASSERT_NE(teacher, nullptr);
    teacher->enter_fullscreen();
    ASSERT_NE(ex->findChild<SolutionFullscreenLayer*>(), nullptr);
    auto* nav = Services::get<BackButtonManager>("BackButton");

    // The first press takes off the full-screen layer alone; the overlay and the exercise below it
    // are untouched.
    nav->go_back();
    frames(2);
    EXPECT_FALSE(teacher->_fs_on);
    EXPECT_EQ(ex->findChild<SolutionFullscreenLayer*>(), nullptr);
    EXPECT_EQ(ex->findChildren<Layer*>(InputExercise::SMART_TEACHER_OVERLAY).size(), 1) << "the teacher stays open";

    seconds(0.3);  // a second press, not a bounce of the first
    nav->go_back();
    frames(2);
    EXPECT_TRUE(ex->findChildren<Layer*>(InputExercise::SMART_TEACHER_OVERLAY).isEmpty());
    EXPECT_EQ(stage->current_screen(), ex);
}

}  // namespace
