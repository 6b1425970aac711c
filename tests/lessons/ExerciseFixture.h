#pragma once
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeTeacher.h"

#include <QStringList>
#include <nlohmann/json.hpp>

#include <memory>

class BaseExercise;
class InputExercise;

// A stage with every service the app starts, a sound fake that records the effects, and an
// exercise's signals counted as a host counts them. The AI teacher's service and budget are
// absent until with_teacher() puts fakes under their names.
class ExerciseFixture : public StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void with_teacher();
    // An exercise of the card as the current screen, started.
    InputExercise* show_card(const nlohmann::json& card);
    // Shows a screen root and lets it start.
    void show_screen(QWidget* screen);
    void listen(BaseExercise* exercise);
    // Types the answer and presses the submit button.
    void answer(InputExercise* exercise, const QString& text);
    int profile_xp() const;
    QString feedback(InputExercise* exercise) const;

    std::unique_ptr<FakeAudio> audio;
    std::unique_ptr<FakeAI> ai;
    std::unique_ptr<FakeTeacherBudget> budget;
    QStringList completed;  // "id:xp"
    QStringList failed;
};
