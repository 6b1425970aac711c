#pragma once
#include "engine/Screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <random>
#include <vector>

class GameSessionGuard;
class MathTeXLabel;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The 3AS one-page lesson on complex numbers and point transformations, each line typeset with
// its mathematics isolated from the Arabic around it, followed on the same page by a practice quiz
// of fourteen questions shown one at a time. It awards nothing and saves nothing.
class ComplexNumbersLesson : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/complex_numbers_lesson/ComplexNumbersLesson");
    static constexpr int QUESTION_COUNT = 14;

    enum class LineKind { Title, Subtitle, Tag, Heading, SubHeading, Formula, Prose, Closing };
    struct LessonLine {
        LineKind kind;
        QString text;  // as written, Arabic with Unicode mathematics and a little TeX
    };
    struct Question {
        QString q;
        QStringList options;
        int correct = 0;
        QString hint;
    };

    explicit ComplexNumbersLesson(QWidget* parent = nullptr);
    ~ComplexNumbersLesson() override;
    // The shuffle's generator, seeded from the clock; tests and the snapshot tool seed it before
    // the screen starts.
    void seed_random(quint32 seed);

    static const std::vector<LessonLine>& lesson();
    static const std::vector<Question>& question_table();  // the right option first
    // What a line's label is given (before to_math_source), by its kind.
    static QString line_source(const LessonLine& line);
    static int line_size(LineKind kind);
    static QString _bidi(const QString& text);
    static QString _lesson_math(const QString& text);
    // _bidi with each isolate's edge spaces put outside it: a plain label draws a space held inside
    // an isolate on the isolate's far side, gluing the run to the Arabic word next to it.
    static QString _feedback_bidi(const QString& text);

    QScrollArea* scroll() const { return _scroll; }
    QWidget* quiz_block() const { return _quiz; }
    GameSessionGuard* guard() const;

    // The quiz's state and controls.
    std::vector<Question> _questions;
    int _current = 0;
    int _score = 0;
    bool _answered = false;
    QLabel* _score_label = nullptr;
    MathTeXLabel* _q_label = nullptr;
    QList<QPushButton*> _opt_buttons;
    QLabel* _feedback = nullptr;
    QPushButton* _next_btn = nullptr;

    void _prepare_questions();
    void _show_question();
    void _on_option(int index);
    void _on_next();

protected:
    void ready() override;

private:
    void _build_page();
    void _build_lesson(QVBoxLayout* column);
    void _build_quiz(QVBoxLayout* column);
    void _reset_option(QPushButton* button);
    bool _can_act() const;

    std::mt19937 _random;
    QPointer<GameSessionGuard> _guard;
    QScrollArea* _scroll = nullptr;
    QWidget* _quiz = nullptr;
};
