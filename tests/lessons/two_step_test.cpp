/*
 * Plays the two-step exercises as a learner would, by typing into a step's field and pressing the
 * submit button, and checks the registry that maps exercise ids to their scenes. The exercise
 * fixture listens to the shown exercise and collects its results, sounds and XP, which the tests
 * then compare. Step two opens only after step one is right, so its tests have to pass step one
 * first. The registry tests put their own registry.json in a temporary folder and point the
 * packaged path there before building the registry.
 */
#include "ExerciseFixture.h"
#include "support/LogCapture.h"

#include "engine/Paths.h"
#include "engine/Services.h"
#include "lessons/exercises/AcademyManager.h"
#include "lessons/exercises/DerivativeExercise.h"
#include "lessons/exercises/LinearEquationExercise.h"
#include "look/PopupHintManager.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

class TwoStepTest : public ExerciseFixture {
protected:
    // Listens before showing, so nothing the exercise emits while it appears is missed.
    template <class T>
    T* show() {
        auto* ex = new T;
        listen(ex);
        show_screen(ex);
        return ex;
    }
    // Finds the field by object name, so Step1Input and Step2Input must keep their names.
    static QLineEdit* input(QWidget* ex, int step) {
        return ex->findChild<QLineEdit*>(QStringLiteral("Step%1Input").arg(step));
    }
    // setText works on a read-only field too, so this helper does not respect the lock by itself.
    // Both steps share one SubmitButton, which leaves it to the exercise's own state to decide
    // which answer is judged.
    static void submit(QWidget* ex, int step, const QString& text) {
        input(ex, step)->setText(text);
        ex->findChild<KitButton*>("SubmitButton")->click();
    }
};

// The derivative is right in one of its four written forms only; the root within a thousandth.
TEST_F(TwoStepTest, FirstStepAnswers) {
    enum Kind { Derivative, Linear };
    const struct {
        Kind kind;
        const char* answer;
        bool right;
    } cases[] = {{Derivative, "6x - 5", true}, {Derivative, "-5+6X", true}, {Derivative, " 6*x-5 ", true},
                 {Derivative, "-5 + 6*x", true}, {Derivative, "6x-5+0", false}, {Derivative, "5-6x", false},
                 {Derivative, "6x−5", false}, {Derivative, "", false}, {Linear, "3", true}, {Linear, "3,0", true},
                 {Linear, "3.0005", true}, {Linear, "3.002", false}, {Linear, "6/2", false}, {Linear, "x=3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The two exercise pointers have no common type for ?:, so one branch is cast to the base
        // and the other converts to it.
        TwoStepExercise* ex = c.kind == Derivative ? static_cast<TwoStepExercise*>(show<DerivativeExercise>())
                                                   : show<LinearEquationExercise>();
        submit(ex, 1, QString::fromUtf8(c.answer));
        // current_step counts the steps passed and starts at 0, so a wrong answer leaves it there.
        // For the root 3, 3.0005 is off by 0.0005 and passes, while 3.002 is off by 0.002 and does
        // not.
        EXPECT_EQ(ex->current_step(), c.right ? 1 : 0);
        // Takes the exercise away before the next row shows its own.
        delete ex;
    }
}

TEST_F(TwoStepTest, StepTwoIsLockedUntilStepOneIsRight) {
    auto* ex = show<DerivativeExercise>();
    QWidget* container = ex->findChild<QWidget*>("Step2Container");
    EXPECT_TRUE(container->isHidden());
    // Locked as well as hidden, so both have to be undone when step one is solved.
    EXPECT_TRUE(input(ex, 2)->isReadOnly());

    submit(ex, 1, "6x+5");
    // Failures are recorded by exercise id, one entry per wrong submission and whichever the step.
    EXPECT_EQ(failed, QStringList{"deriv-2as-001"});
    EXPECT_TRUE(container->isHidden());
    auto* banner = ex->findChild<PopupHintManager*>();
    EXPECT_TRUE(banner->panel()->isVisible());
    EXPECT_TRUE(banner->math()->_source.contains("ثم -5x ثم 2"));

    // Drops what the wrong answer logged, so the next check sees the sounds of the right one only.
    audio->log.clear();
    submit(ex, 1, "6x-5");
    EXPECT_EQ(audio->log, QStringList{"sfx:correct"});
    EXPECT_TRUE(completed.isEmpty());  // the first step pays nothing
    EXPECT_FALSE(container->isHidden());
    EXPECT_TRUE(input(ex, 1)->isReadOnly());
    EXPECT_FALSE(input(ex, 2)->isReadOnly());
    // The focus moves along, so the learner can type the second answer straight away.
    EXPECT_TRUE(input(ex, 2)->hasFocus());

    // The derivative 6x-5 at 2 is 12-5=7, so 8 is wrong and the hint now speaks of f'(2) and no
    // longer of step one.
    submit(ex, 2, "8");
    EXPECT_EQ(failed.size(), 2);
    EXPECT_TRUE(banner->math()->_source.contains("f'(2)"));
    // Read just before the two successes, so the difference holds nothing but their reward.
    const int xp = profile_xp();
    submit(ex, 2, "7");
    submit(ex, 2, "7,0");  // step two stays open: a success again, its XP not again
    EXPECT_EQ(completed, (QStringList{"deriv-2as-001:150", "deriv-2as-001:150"}));
    EXPECT_EQ(profile_xp(), xp + 150);
    // Finishing step two does not move the counter on, which is why a further submission is still
    // judged as step two.
    EXPECT_EQ(ex->current_step(), 1);
}

TEST_F(TwoStepTest, IdentityAndHints) {
    auto* derivative = show<DerivativeExercise>();
    EXPECT_EQ(derivative->academic_year, "2AS");
    EXPECT_EQ(derivative->stream_tags, (QStringList{"experimental_sciences", "mathematics", "technical_math"}));
    EXPECT_EQ(derivative->base_xp, 150);
    EXPECT_EQ(derivative->scaffolded_hints.size(), 3);

    auto* linear = new LinearEquationExercise;
    // The exercise must not put its default id back when it appears; the id set here is also the
    // one reported on completion.
    linear->exercise_id = "level-4am-7";  // set by its host before it shows
    listen(linear);
    show_screen(linear);
    EXPECT_EQ(linear->exercise_id, "level-4am-7");
    EXPECT_EQ(linear->academic_year, "4AM");
    EXPECT_EQ(linear->base_xp, 120);
    submit(linear, 1, "3");
    submit(linear, 2, "4");
    EXPECT_EQ(completed, QStringList{"level-4am-7:120"});
}

// Builds registries directly and shows no exercise, so the plain application fixture is enough.
class RegistryTest : public AppFixture {
protected:
    // WriteOnly empties an existing file, so a second call replaces the content. The file is
    // closed before the path is switched, because buffered text might otherwise not be on disk
    // when a registry reads it. A failed assertion leaves only this helper.
    void with_file(const QByteArray& text) {
        ASSERT_TRUE(QDir(_override.path()).mkpath("exercises"));
        QFile f(_override.filePath("exercises/registry.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        Paths::set_packaged_override(_override.path());
    }
    // Deletes the folder and its file when the test object goes.
    QTemporaryDir _override;
};

TEST_F(RegistryTest, PackagedRegistryHoldsTheTwoExercises) {
    AcademyManager registry;
    EXPECT_EQ(registry.all_ids(), (QStringList{"deriv-2as-001", "lin-4am-001"}));
    EXPECT_EQ(registry.get_exercise_scene("lin-4am-001"), "exercises/linear_equation/LinearEquationExercise");
    // An unknown id gives an empty scene and no error, so callers that must know ask has_exercise.
    EXPECT_EQ(registry.get_exercise_scene("nope"), "");
    EXPECT_FALSE(registry.has_exercise("nope"));
}

TEST_F(RegistryTest, AnObjectReplacesTheDefaults) {
    with_file(R"({"geo-1": "exercises/geo/Geo", "odd": 5})");
    AcademyManager registry;
    // The file is not merged with the built-in entries. A value that is no string keeps its id in
    // the list, but its scene reads as empty, the same as for an unknown id.
    EXPECT_EQ(registry.all_ids(), (QStringList{"geo-1", "odd"}));
    EXPECT_FALSE(registry.has_exercise("deriv-2as-001"));
    EXPECT_EQ(registry.get_exercise_scene("odd"), "");
}

TEST_F(RegistryTest, ABadFileKeepsTheDefaultsAndSaysSo) {
    // The first text is valid JSON of the wrong shape, the second does not parse and the third is
    // an empty file; all three must end the same way.
    for (const char* text : {"[\"deriv-2as-001\"]", "{ broken", ""}) {
        SCOPED_TRACE(text);
        with_file(text);
        // Created before the registry, because the message is written while the registry is being
        // constructed.
        LogCapture log;
        AcademyManager registry;
        EXPECT_EQ(registry.all_ids(), (QStringList{"deriv-2as-001", "lin-4am-001"}));
        // Exactly one message: a silent fallback and a repeated warning both fail.
        EXPECT_EQ(log.count("AcademyManager: registry.json invalid — using built-in defaults"), 1);
    }
}

TEST_F(RegistryTest, ReloadReadsTheFileAgain) {
    with_file(R"({"a": "x/A"})");
    AcademyManager registry;
    // Written after the registry has read the first file, so only reload() can bring the new entry
    // in.
    with_file(R"({"b": "x/B"})");
    registry.reload();
    // The earlier "a" is gone: a reload starts over and does not add to what was loaded.
    EXPECT_EQ(registry.all_ids(), QStringList{"b"});
}

}  // namespace
