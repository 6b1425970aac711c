/*
 * Declares an exercise that fills in the hooks of the two-step base and leaves the flow to it.
 */
#pragma once
#include "lessons/exercises/TwoStepExercise.h"

// f(x) = 2x - 6: first the root of f, then f(5).
class LinearEquationExercise : public TwoStepExercise {
    Q_OBJECT
public:
    // Taken during configuration when no id has been set.
    static inline const QString DEFAULT_ID = QStringLiteral("lin-4am-001");
    explicit LinearEquationExercise(QWidget* parent = nullptr);

protected:
    void _configure() override;
    bool _check(int step_index, const QString& text) const override;
    QString _wrong_hint(int step_index) const override;
    QString _model_answer(int step_index) const override;
};
