/*
 * Declares a two-step exercise whose overrides supply the settings, the answer check, the hint for
 * a wrong answer and the model answer by step index.
 */
#pragma once
#include "lessons/exercises/TwoStepExercise.h"

// f(x) = 3x^2 - 5x + 2: first f'(x), then f'(2).
class DerivativeExercise : public TwoStepExercise {
    Q_OBJECT
public:
    static inline const QString DEFAULT_ID = QStringLiteral("deriv-2as-001");
    explicit DerivativeExercise(QWidget* parent = nullptr);

protected:
    void _configure() override;
    bool _check(int step_index, const QString& text) const override;
    QString _wrong_hint(int step_index) const override;
    QString _model_answer(int step_index) const override;
};
