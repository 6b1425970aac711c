#include "quiz/ExerciseHostState.h"

#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"

#include <QVBoxLayout>

ExerciseHostState::ExerciseHostState(QWidget* parent) : MiniGameState(parent), _column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("ExerciseHostState"));
    _column->setContentsMargins(0, 0, 0, 0);
}

void ExerciseHostState::enter() {
    show();
    if (_exercise || exercise_scene.isEmpty()) return;
    QWidget* exercise = ScreenRegistry::instance().instantiate(exercise_scene);
    if (!exercise) return;
    exercise->setParent(this);
    _column->addWidget(exercise, 1);
    _exercise = exercise;
    if (MetaCall::has_signal(exercise, "exercise_completed"))
        MetaCall::connect_signal(exercise, "exercise_completed", this, "_on_exercise_completed(QString,int)");
    exercise->show();
}

void ExerciseHostState::exit() {
    hide();
    if (!_exercise) return;
    // Out of the tree now, freed once control is back in the event loop: the exit may come from
    // one of the exercise's own buttons.
    QWidget* old = _exercise;
    _exercise = nullptr;
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
}

void ExerciseHostState::_on_exercise_completed(const QString&, int) {
    if (sender() == _exercise.data()) emit game_completed();
}
