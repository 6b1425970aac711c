#pragma once
#include "lessons/exercises/BaseExercise.h"

class QLineEdit;
class QWidget;

// Two typed answers in a fixed order, the second open only once the first is right (a derivative,
// then its value at a point). A concrete exercise supplies its identity, hints and the three hooks;
// its layout names the two fields and the second step's container in the settings below.
class TwoStepExercise : public BaseExercise {
    Q_OBJECT
public:
    explicit TwoStepExercise(QWidget* parent = nullptr);

    // Object names among the exercise's descendants; each may be missing.
    QString step1_input;
    QString step2_input;
    QString step2_container;

    int current_step() const { return _step; }
    Q_INVOKABLE void submit_current_input();

protected:
    void _on_ready() override;

    virtual bool _check(int step_index, const QString& text) const;
    virtual QString _wrong_hint(int step_index) const;
    virtual QString _model_answer(int step_index) const;

    // The packaged layout of a two-step exercise: a title, the statement, one card per step
    // (its prompt and field), a status line, the check and hint buttons, the hint banner.
    struct Texts {
        QString title, statement, step_one, step_two;
    };
    void build_layout(const Texts& texts);

private:
    QLineEdit* field(const QString& name) const;
    void move_to_step_two();
    void show_status(const QString& text, bool good);
    void rescale();

    int _step = 0;
};
