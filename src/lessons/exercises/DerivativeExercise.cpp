/*
 * Supplies one fixed two-step question: its texts, settings, hints, accepted answers and model
 * answers, while the course through the steps is left to TwoStepExercise. In the methods that take
 * a step index, 0 means the derivative and another value means the number at x = 2.
 */
#include "lessons/exercises/DerivativeExercise.h"

DerivativeExercise::DerivativeExercise(QWidget* parent) : TwoStepExercise(parent) {
    setObjectName(QStringLiteral("DerivativeExercise"));
    build_layout({QStringLiteral("تمرين: الدالة المشتقة"),
                  QStringLiteral("لتكن الدالة $f$ المعرّفة على $\\mathbb{R}$ بـ: $f(x) = 3x^2 - 5x + 2$"),
                  QStringLiteral("احسب الدالة المشتقة $f'(x)$."),
                  QStringLiteral("احسب العدد المشتق $f'(2)$.")});
}

void DerivativeExercise::_configure() {
    if (exercise_id.isEmpty()) exercise_id = DEFAULT_ID;  // a host's own id stays
    academic_year = QStringLiteral("2AS");
    stream_tags = {QStringLiteral("experimental_sciences"), QStringLiteral("mathematics"), QStringLiteral("technical_math")};
    base_xp = 150;
    scaffolded_hints = {QStringLiteral("قاعدة: مشتق ax^2 هو 2ax، ومشتق bx هو b، ومشتق الثابت 0."),
                        QStringLiteral("f'(x) = (3x^2)' - (5x)' + (2)' = 6x - 5."),
                        QStringLiteral("عوّض x = 2: f'(2) = 6×2 - 5 = 7.")};
}

bool DerivativeExercise::_check(int step_index, const QString& text) const {
    if (step_index == 0) {
        // Written as one of the four forms; an equal expression written otherwise (6x-5+0) is not.
        QString s = text.trimmed().toLower();
        // Inner spaces go too, so "6X - 5" becomes "6x-5" and matches.
        s.remove(u' ');
        static const QStringList forms{QStringLiteral("6x-5"), QStringLiteral("-5+6x"), QStringLiteral("6*x-5"),
                                       QStringLiteral("-5+6*x")};
        return forms.contains(s);
    }
    // Compared as a number, since 6·2 - 5 = 7: "7,0" passes within the default tolerance of 0.001,
    // and "14/2" does not.
    return _num_equals(text, 7);
}

QString DerivativeExercise::_wrong_hint(int step_index) const {
    return step_index == 0 ? QStringLiteral("اشتق 3x^2 ثم -5x ثم 2.") : QStringLiteral("بعد إيجاد f'(x)، احسب f'(2).");
}

QString DerivativeExercise::_model_answer(int step_index) const {
    return step_index == 0 ? QStringLiteral("6x-5") : QStringLiteral("7");
}
