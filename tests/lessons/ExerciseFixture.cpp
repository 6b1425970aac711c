/*
 * Gives exercise tests a shown stage with the app's screens and a fake audio service, and on
 * request a fake teacher. show_card() puts one exercise on the stage, answer() submits to it as a
 * learner would, and the outcome is collected in completed and failed. The fakes belong to the
 * fixture and are registered as bare pointers, so they have to live as long as the stage does.
 */
#include "ExerciseFixture.h"

#include "app/Startup.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/exercises/InputExercise.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"

#include <QLineEdit>

void ExerciseFixture::SetUp() {
    StageFixture::SetUp();
    Startup::register_screens();
    audio = std::make_unique<FakeAudio>();
    Services::add(QStringLiteral("Audio"), audio.get());
    stage->show();
}

void ExerciseFixture::TearDown() {
    StageFixture::TearDown();  // the stage and its exercises go before the fakes they listen to
    ai.reset();
    budget.reset();
    audio.reset();
}

// Optional: a test that does not call it runs without the AI and budget fakes.
void ExerciseFixture::with_teacher() {
    ai = std::make_unique<FakeAI>();
    budget = std::make_unique<FakeTeacherBudget>();
    Services::add(QStringLiteral("AI"), ai.get());
    Services::add(QStringLiteral("TeacherDailyBudget"), budget.get());
}

void ExerciseFixture::show_screen(QWidget* screen) {
    stage->add_screen(screen);
    stage->set_current_screen(screen);
    frames(2);
}

InputExercise* ExerciseFixture::show_card(const nlohmann::json& card) {
    auto* exercise = new InputExercise;
    // Connected before setup(), so that a signal sent while the card is being set up is recorded
    // too.
    listen(exercise);
    exercise->setup(card);
    show_screen(exercise);
    return exercise;
}

void ExerciseFixture::listen(BaseExercise* exercise) {
    // The stage is the context object, so the connection ends with it and cannot call into the
    // fixture later. An exercise "ex1" finished with 15 XP is noted as "ex1:15".
    QObject::connect(exercise, &BaseExercise::exercise_completed, stage,
                     [this](const QString& id, int xp) { completed << QStringLiteral("%1:%2").arg(id).arg(xp); });
    QObject::connect(exercise, &BaseExercise::exercise_failed, stage, [this](const QString& id) { failed << id; });
}

void ExerciseFixture::answer(InputExercise* exercise, const QString& text) {
    exercise->answer_input()->setText(text);
    // Goes through the real button, so a disabled one ignores the answer.
    exercise->findChild<KitButton*>(QStringLiteral("SubmitButton"))->click();
}

int ExerciseFixture::profile_xp() const {
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    // -1 tells a missing profile service apart from a learner with 0 XP.
    return profile ? profile->student_xp() : -1;
}

QString ExerciseFixture::feedback(InputExercise* exercise) const { return exercise->feedback_label()->_source; }
