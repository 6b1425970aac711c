// The complex-numbers lesson seeded, its quiz's first question answered and the page scrolled to
// the quiz, for the snapshot tool only.
#pragma once
#include "geometry/ComplexNumbersLesson.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

namespace ComplexLessonShot {

inline const QStringList SCROLLS{QStringLiteral("quiz")};

// Answers the shown question with its right option or a wrong one; false when root is no lesson.
inline bool answer(QWidget* root, const QString& how) {
    auto* lesson = qobject_cast<ComplexNumbersLesson*>(root);
    if (!lesson || lesson->_current >= ComplexNumbersLesson::QUESTION_COUNT) return lesson != nullptr;
    const auto& q = lesson->_questions[size_t(lesson->_current)];
    lesson->_opt_buttons[how == QLatin1String("right") ? q.correct : (q.correct + 1) % 4]->click();
    return true;
}

inline void scroll(QWidget* root, const QString& to) {
    auto* lesson = qobject_cast<ComplexNumbersLesson*>(root);
    if (!lesson || to != QLatin1String("quiz") || !lesson->scroll() || !lesson->quiz_block()) return;
    QCoreApplication::processEvents();
    lesson->scroll()->verticalScrollBar()->setValue(lesson->quiz_block()->y());
    QCoreApplication::processEvents();
}

}  // namespace ComplexLessonShot
