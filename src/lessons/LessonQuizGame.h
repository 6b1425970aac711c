#pragma once
#include "quiz/RoundQuizGame.h"

#include <QString>
#include <QStringList>

// The multiple-choice quiz of one lesson: at most 10 cards of the lesson's own decks, due cards
// first, under a header naming the lesson. Without a question, one round says so and leads back.
class LessonQuizGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/LessonQuizGame");
    static constexpr int LIMIT = 10;
    static constexpr int BASE_XP = 80;
    static inline const QString EMPTY_PROMPT =
        QStringLiteral("لا توجد أسئلة اختيار من متعدد لهذا الدرس حالياً.\nيمكنك العودة إلى الدرس.");
    static inline const QString EMPTY_OPTION = QStringLiteral("رجوع");
    static inline const QString EMPTY_PROGRESS = QStringLiteral("لا توجد أسئلة");
    static inline const QString HEADER = QStringLiteral("تمارين: %1");

    // Set by the opener just before the change; copied at the start, not cleared.
    static inline QStringList pending_files;
    static inline QString pending_title;

    explicit LessonQuizGame(QWidget* parent = nullptr);

    QStringList files() const { return _files; }
    QString title() const { return _title; }

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    void _show_round() override;
    void _on_answer(int choice) override;

    static QVariantMap _empty_round();
    bool _is_empty_lesson_quiz() const;

private:
    QStringList _files;
    QString _title;
};
