#pragma once
#include "quiz/MiniGameState.h"

#include <QPointer>
#include <QString>

class QVBoxLayout;

// A state that hosts an exercise screen, made fresh from its screen path at each entry and
// removed at each exit, so the pupil always comes back to an unsolved exercise. A success of the
// exercise ends the state's game; the exercise pays its own XP.
class ExerciseHostState : public MiniGameState {
    Q_OBJECT
public:
    explicit ExerciseHostState(QWidget* parent = nullptr);

    QString exercise_scene;  // the screen path of the exercise
    QWidget* exercise() const { return _exercise; }
    // Where the exercise goes; a subclass or layout may put controls above or below it.
    QVBoxLayout* column() const { return _column; }

    void enter() override;
    void exit() override;

private slots:
    void _on_exercise_completed(const QString& exercise_id, int xp_awarded);

private:
    QPointer<QWidget> _exercise;
    QVBoxLayout* _column;
};
