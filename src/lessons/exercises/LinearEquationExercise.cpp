/*
 * Supplies the texts, hints and expected numbers of one fixed exercise on f(x) = 2x - 6. The
 * two-step base drives the order of the questions and asks the hooks here with step index 0 for
 * the root and 1 for f(5).
 */
#include "lessons/exercises/LinearEquationExercise.h"

LinearEquationExercise::LinearEquationExercise(QWidget* parent) : TwoStepExercise(parent) {
    setObjectName(QStringLiteral("LinearEquationExercise"));
    build_layout({QStringLiteral("تمرين: الدالة التآلفية"),
                  QStringLiteral("لتكن الدالة التآلفية $f$ المعرّفة بـ: $f(x) = 2x - 6$"),
                  QStringLiteral("أوجد جذر الدالة $f$، أي العدد $x$ الذي يحقّق $f(x) = 0$."),
                  QStringLiteral("احسب $f(5)$.")});
}

void LinearEquationExercise::_configure() {
    if (exercise_id.isEmpty()) exercise_id = DEFAULT_ID;  // a host's own id stays
    academic_year = QStringLiteral("4AM");
    stream_tags = {QStringLiteral("bem"), QStringLiteral("mathematics")};
    base_xp = 120;
    scaffolded_hints = {QStringLiteral("الدالة التآلفية f(x)=ax+b، وجذرها يحقّق f(x)=0."),
                        QStringLiteral("حل 2x - 6 = 0 يعطي 2x = 6 ومنه x = 3."),
                        QStringLiteral("عوّض x = 5: f(5) = 2×5 - 6 = 4.")};
}

// The root solves 2x - 6 = 0, so x = 3, and f(5) = 10 - 6 = 4. These numbers also stand in the
// statement, the hints and the model answers, so they change together.
bool LinearEquationExercise::_check(int step_index, const QString& text) const {
    return _num_equals(text, step_index == 0 ? 3 : 4);
}

QString LinearEquationExercise::_wrong_hint(int step_index) const {
    return step_index == 0 ? QStringLiteral("حل المعادلة 2x - 6 = 0.") : QStringLiteral("احسب f(5) = 2×5 - 6.");
}

QString LinearEquationExercise::_model_answer(int step_index) const {
    return step_index == 0 ? QStringLiteral("3") : QStringLiteral("4");
}
