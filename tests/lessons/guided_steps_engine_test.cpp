/*
 * Drives the steps engine without a screen, from the first guided task through independent checks,
 * practice and the delayed review. Module files are written into a test package, the engine is set
 * up over them, and answers go in as the typed text a learner would give. Time is passed in by the
 * caller through setup, next and set_now, so due dates can be checked to the second. The tests
 * read the outcome from the engine's JSON state: phase, status, streak, review date and history. A
 * wrong answer blocks its step until the support question is answered or revealed.
 */
#include "GuidedStepsModules.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsEngine.h"
#include "lessons/StepMath.h"

#include <QCoreApplication>

using nlohmann::json;
namespace M = GuidedStepsModules;

namespace {
constexpr qint64 T0 = 1789000000;
constexpr qint64 DAY = GuidedStepsEngine::DAY;

class GuidedStepsEngineTest : public AppFixture {
protected:
    // The catalog keeps what it has read in a property of the application object, which outlives a
    // single test. Dropping it and pointing the packaged path at this test's folder make the
    // engine read the modules written here. The longest run, one setup and five calls of next,
    // uses six tasks, hence equations(6).
    void SetUp() override {
        AppFixture::SetUp();
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        Paths::set_packaged_override(data_path("pkg"));
        module_file("equations_4am", M::equations(6));
        module_file("thales_4am", M::thales());
    }
    // The cached modules belong to this test's folder, so they must not stay behind for a test
    // that follows in the same process.
    void TearDown() override {
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        AppFixture::TearDown();
    }
    void module_file(const QString& id, const json& content) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + GuidedStepsCatalog::file_of(id)), JsonFile::dump_compact(content)));
    }
    // The right answers of the current task, one after the other.
    void solve() {
        // Starts at the current step, so it can also finish a task begun by hand. A pending
        // support question must be settled before, as submit refuses answers until then. A failed
        // ASSERT leaves this helper but not the calling test, so look at the first failure
        // reported.
        const int steps = engine.step_count();
        for (int i = engine.step_index(); i < steps; ++i) {
            const auto r = engine.submit(QString::fromStdString(engine.current().at("answer").get<std::string>()));
            ASSERT_TRUE(r.supported && r.correct) << r.message.toStdString();
        }
        ASSERT_TRUE(engine.finished());
    }
    // Returns a copy: a state taken earlier keeps its values while the engine goes on.
    json s() const { return engine.state(); }

    GuidedStepsEngine engine;
};
}  // namespace

TEST_F(GuidedStepsEngineTest, StartsOnTheFirstGuidedTaskAndShowsItsSteps) {
    engine.setup("equations_4am", json::object(), T0);
    EXPECT_EQ(s()["task"], "e2");
    EXPECT_EQ(s()["seen"], json({"e2"}));
    EXPECT_EQ(s()["phase"], "guided");
    EXPECT_EQ(s()["status"], "not_assessed");
    EXPECT_EQ(engine.step_count(), 2);
    EXPECT_EQ(engine.current()["answer"], "2x+2");
    EXPECT_EQ(engine.task()["id"], "e2");

    // A previous state is taken as it is and copied.
    json previous = s();
    // Step 1 is restored, the one that wants a number. Putting the caller's object back to 0
    // afterwards must not move the engine.
    previous["step"] = 1;
    engine.setup("equations_4am", previous, T0);
    previous["step"] = 0;
    EXPECT_EQ(engine.current()["kind"], "number");
}

// The path is guided, independent (streak 1), independent with help (streak 0), guided again, then
// two independent successes in a row. One success alone sets no review date.
TEST_F(GuidedStepsEngineTest, TwoUnassistedIndependentSuccessesSetTheReviewAndHelpResetsTheStreak) {
    engine.setup("equations_4am", json::object(), T0);
    solve();
    EXPECT_EQ(s()["status"], "guided_completed");
    ASSERT_TRUE(engine.next(T0 + 10));
    EXPECT_EQ(s()["phase"], "independent");
    // The single check step: the transfer laid over the last step.
    EXPECT_EQ(engine.step_count(), 1);
    EXPECT_EQ(engine.current()["prompt"], "حل مباشرة: ما قيمة x؟");
    EXPECT_EQ(engine.current()["kind"], "number");
    solve();
    EXPECT_EQ(s()["status"], "improving");
    EXPECT_EQ(s()["streak"], 1);
    EXPECT_EQ(s()["review_due"], 0);

    // Wrong, then the support question revealed: assisted, the streak starts again.
    ASSERT_TRUE(engine.next(T0 + 20));
    EXPECT_TRUE(engine.submit("1").supported);
    EXPECT_EQ(s()["status"], "needs_support");
    // Revealing settles the pending question, so solve() can go on with the original step. The
    // right answer that follows does not lift the status.
    EXPECT_FALSE(engine.reveal_support().empty());
    solve();
    EXPECT_EQ(s()["status"], "needs_support");
    EXPECT_EQ(s()["streak"], 0);
    EXPECT_EQ(engine.summary(), "أكملت المحاولة مع دعم. لا نحتسبها نجاحًا مستقلًا؛ نعود إلى خطوات موجهة بمعطيات جديدة.");

    ASSERT_TRUE(engine.next(T0 + 30));
    EXPECT_EQ(s()["phase"], "guided");
    solve();
    ASSERT_TRUE(engine.next(T0 + 40));
    EXPECT_EQ(s()["phase"], "independent");
    solve();
    EXPECT_EQ(s()["review_due"], 0);
    ASSERT_TRUE(engine.next(T0 + 50));
    // The clock moves on between opening the task and solving it, and the review counts from the
    // success: T0 + 60 + DAY, not T0 + 50 + DAY.
    engine.set_now(T0 + 60);
    solve();
    EXPECT_EQ(s()["streak"], 2);
    EXPECT_EQ(s()["review_due"], T0 + 60 + DAY);
    EXPECT_EQ(engine.summary(),
              "نجحت في تحققين مستقلين بمعطيات مختلفة. الخطوة التالية مراجعة مؤجلة بعد يوم على الأقل، لا إعلان إتقان نهائي.");
}

TEST_F(GuidedStepsEngineTest, AHintMakesARightIndependentAnswerNeedSupport) {
    engine.setup("equations_4am", json::object(), T0);
    solve();
    ASSERT_TRUE(engine.next(T0));
    const json hint = engine.hint();
    EXPECT_EQ(hint["ok"], true);
    EXPECT_EQ(hint["message"], "اطرح 1 من الطرفين.");
    // The two entries are the answers to the two guided steps.
    EXPECT_EQ(s()["history"].size(), 2u);  // a hint is no answer
    solve();
    EXPECT_EQ(s()["status"], "needs_support");
    EXPECT_EQ(engine.hint()["ok"], false);  // finished
}

TEST_F(GuidedStepsEngineTest, AWrongAnswerWaitsForItsSupportQuestion) {
    engine.setup("equations_4am", json::object(), T0);
    // The step expands 2(x+1), and 2x+1 forgets to multiply the second term. That matches a
    // mistake listed in the module, so its own reason is given.
    const auto wrong = engine.submit("2x+1");
    ASSERT_TRUE(wrong.supported);
    EXPECT_FALSE(wrong.correct);
    // The typical mistake's reason, then the step's rule.
    EXPECT_EQ(wrong.message, "وزّع العدد على الحدين كليهما.\nالتوزيع: a(b+c)=ab+ac");
    EXPECT_TRUE(engine.support_pending());
    EXPECT_EQ(engine.support()["answer"], "2x+6");

    const auto refused = engine.submit("2x+2");
    EXPECT_FALSE(refused.supported);
    EXPECT_EQ(refused.message, "أكمل التحقق التأسيسي أولًا.");
    EXPECT_FALSE(engine.answer_support("2x+").supported);  // unreadable: still pending, nothing said
    const auto support_wrong = engine.answer_support("2x+3");
    EXPECT_TRUE(support_wrong.supported);
    EXPECT_FALSE(support_wrong.correct);
    EXPECT_TRUE(engine.support_pending());
    // The expected form is 2x+6; a different order of the terms is still equal and settles the
    // question.
    const auto support_right = engine.answer_support("6+2x");
    EXPECT_TRUE(support_right.correct);
    EXPECT_FALSE(engine.support_pending());
    EXPECT_EQ(s()["history"].size(), 1u);  // support answers add no event
    EXPECT_FALSE(engine.answer_support("2x+6").supported);

    // Another wrong answer with no matching mistake: the general explanation; then the step
    // without a support question of its own gets the fallback, which wants a number.
    EXPECT_TRUE(engine.submit("2x+2").correct);
    const auto second = engine.submit("1");
    EXPECT_EQ(second.message,
              "هذه الخطوة لم تصح. لا تكفي إجابة واحدة لتحديد سبب الخطأ؛ نراجع فكرة قصيرة ثم نعيد المحاولة.\nاطرح 1 من الطرفين.");
    EXPECT_EQ(engine.support(), json({{"prompt", "تحقق تأسيسي قصير: احسب الناتج."}, {"math", "2+3"}, {"answer", "5"}}));
    EXPECT_EQ(engine.answer_support("5x").message, StepMath::NUMBER_ONLY);
    EXPECT_EQ(engine.reveal_support()["answer"], "5");
    // The solution is given once. With nothing pending any more, a second call returns an empty
    // object.
    EXPECT_TRUE(engine.reveal_support().empty());
    solve();
    EXPECT_EQ(s()["status"], "needs_support");
    EXPECT_EQ(s()["assisted"], true);
}

TEST_F(GuidedStepsEngineTest, AnUnreadableAnswerChangesNothing) {
    engine.setup("equations_4am", json::object(), T0);
    // The whole state is compared, so a changed history, help mark or time would show up too. The
    // samples mix empty and half-written input, a capital letter, and forms the reader does not
    // take, such as 1/0.
    const json before = s();
    for (const char* text : {"", "2x+", "x/x", "X", "2^7", "1/0"}) {
        const auto r = engine.submit(text);
        EXPECT_FALSE(r.supported) << text;
        EXPECT_FALSE(r.message.isEmpty()) << text;
    }
    EXPECT_EQ(s(), before);
}

TEST_F(GuidedStepsEngineTest, PracticeChangesNoStandingAndWaitsForTheFlag) {
    engine.setup("equations_4am", json::object(), T0);
    solve();
    for (int i = 0; i < 2; ++i) {
        // next also sets the engine's time. The second independent task opens at T0 + 1 and is
        // solved at that time, which makes the review due at T0 + 1 + DAY.
        ASSERT_TRUE(engine.next(T0 + i));
        solve();
    }
    const qint64 due = s()["review_due"].get<qint64>();
    ASSERT_EQ(due, T0 + 1 + DAY);
    // One second before the date, next without the flag gives no task and leaves the finished one
    // in place. With the flag it opens a practice task.
    EXPECT_FALSE(engine.next(due - 1));
    EXPECT_EQ(s()["finished"], true);
    ASSERT_TRUE(engine.next(due - 1, true));
    EXPECT_EQ(s()["phase"], "practice");
    EXPECT_EQ(engine.step_count(), 2);
    EXPECT_TRUE(engine.submit("0").supported);  // wrong, yet no standing changes
    EXPECT_TRUE(engine.support_pending());
    EXPECT_TRUE(engine.answer_support("2x+6").correct);
    solve();
    EXPECT_EQ(s()["status"], "improving");
    EXPECT_EQ(s()["streak"], 2);
    EXPECT_EQ(s()["review_due"], due);

    // Once due: the delayed check, and its unassisted success.
    ASSERT_TRUE(engine.next(due));
    EXPECT_EQ(s()["phase"], "retention");
    solve();
    EXPECT_EQ(s()["status"], "stable_initial");
    EXPECT_EQ(s()["review_due"], due + 3 * DAY);
    EXPECT_EQ(engine.summary(), "نجحت في تحقق مؤجل جديد دون مساعدة: احتفاظ أولي ضمن نمط المسائل المعروض، لا إثبات تعميم الفهم أو إتقان المحور كله.");
}

// Before the date a proof module opens practice even without the flag. From the date on it opens a
// guided task even with the flag, so the flag makes no difference here. Help in that task takes
// the review date away again.
TEST_F(GuidedStepsEngineTest, AGuidedProofWaitsADayAndGivesPracticeEitherWay) {
    engine.setup("thales_4am", json::object(), T0);
    EXPECT_EQ(engine.current()["kind"], "choice");
    // A letter that is not among the choices counts as unreadable, not as wrong: no history entry
    // and no support question.
    const auto unknown = engine.submit("z");
    EXPECT_FALSE(unknown.supported);
    EXPECT_EQ(unknown.message, "اختر حجة من الخيارات المعروضة.");
    EXPECT_EQ(s()["history"].size(), 0u);
    solve();
    EXPECT_EQ(s()["status"], "guided_review");
    EXPECT_EQ(s()["review_due"], T0 + DAY);
    EXPECT_EQ(engine.summary(), "أكملت برهانًا موجّهًا أو فحص حجة؛ هذا ليس تقييمًا لكتابة برهان حر مستقل. نستخدم مسألة جديدة للمراجعة.");
    ASSERT_TRUE(engine.next(T0 + 5));
    EXPECT_EQ(s()["phase"], "practice");
    EXPECT_EQ(engine.step_count(), 2);
    solve();
    ASSERT_TRUE(engine.next(T0 + DAY, true));
    EXPECT_EQ(s()["phase"], "guided");
    EXPECT_TRUE(engine.submit("b").supported);  // wrong
    EXPECT_TRUE(engine.reveal_support().contains("answer"));
    solve();
    EXPECT_EQ(s()["status"], "needs_support");
    EXPECT_EQ(s()["review_due"], 0);

    // Three tasks seen: nothing more, and the finished task stays as it is.
    const json finished = s();
    EXPECT_FALSE(engine.next(T0 + 2 * DAY));
    EXPECT_FALSE(engine.next(T0 + 2 * DAY, true));
    EXPECT_EQ(s(), finished);
}

TEST_F(GuidedStepsEngineTest, HistoryKeepsTheNewest200Answers) {
    engine.setup("equations_4am", json::object(), T0);
    // Wrong answers keep the engine on step 0, and the right support answer frees the step for the
    // next round without adding an entry. Of the 201 answers, timed T0 to T0 + 200, the one at T0
    // falls out.
    for (int i = 0; i < 201; ++i) {
        engine.set_now(T0 + i);
        ASSERT_TRUE(engine.submit("0").supported);
        ASSERT_TRUE(engine.answer_support("2x+6").correct);
    }
    // Kept in a named object because s() returns a temporary; the history reference below would
    // otherwise point into a destroyed value.
    const json state = s();
    const json& history = state["history"];
    ASSERT_EQ(history.size(), 200u);
    EXPECT_EQ(history.front()["time"], T0 + 1);
    EXPECT_EQ(history.back()["time"], T0 + 200);
    EXPECT_EQ(history.back(), json({{"task", "e2"}, {"step", 0}, {"phase", "guided"}, {"correct", false},
                                    {"assisted", true}, {"time", T0 + 200}}));
    EXPECT_EQ(s()["updated_at"], T0 + 200);
}

TEST_F(GuidedStepsEngineTest, TheTransferStepStandsOverTheStepItNames) {
    json module = M::equations(1);
    // support_index 0 picks the first step; the module's usual transfer lies over the last. Only
    // the prompt is given here, so answer and support text must come from the step beneath.
    module["tasks"][0]["transfer"] = {{"support_index", 0}, {"prompt", "انشر مباشرة"}};
    module_file("equations_4am", module);
    // The file has just been replaced, so a module cached earlier must not be used in its place.
    Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
    // Written by hand to land directly in the independent phase, where the transfer replaces the
    // task's steps with a single one.
    json state = {{"schema", 1},  {"module", "equations_4am"}, {"phase", "independent"}, {"status", "guided_completed"},
                  {"task", "e2"}, {"step", 0}, {"seen", {"e2"}}, {"history", json::array()}, {"streak", 0},
                  {"review_due", 0}, {"assisted", false}, {"support_pending", false}, {"finished", false}};
    engine.setup("equations_4am", state, T0);
    const json step = engine.current();
    EXPECT_EQ(step["prompt"], "انشر مباشرة");
    EXPECT_EQ(step["answer"], "2x+2");
    EXPECT_EQ(step["support"], "التوزيع: a(b+c)=ab+ac");
    EXPECT_TRUE(engine.submit("2(x+1)").correct);
    EXPECT_TRUE(engine.finished());
    EXPECT_TRUE(engine.current().empty());
    EXPECT_FALSE(engine.submit("2x+2").supported);
}
