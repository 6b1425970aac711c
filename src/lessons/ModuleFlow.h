#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>

#include <memory>

class FrameTimer;
class InputExercise;
class LessonScreen;
class QVBoxLayout;

// Runs a lesson's typed-answer practice set: the bank's typed cards that suit the learner (and the
// practice's module, when it names one), one fresh exercise per card, moving on only once a card
// is solved. The end of a run reports its totals once through flow_finished; leaving before the
// end reports and stores nothing (each solved exercise pays its own XP).
class ModuleFlow : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/ModuleFlow");
    static inline const QString EXERCISE_PATH = QStringLiteral("core/InputExercise");
    static constexpr double NEXT_DELAY = 0.7;  // seconds the success message stays before the next card

    explicit ModuleFlow(QWidget* parent = nullptr);
    ~ModuleFlow() override;

    // A practice record: "file" (a flashcard bank), "module" (an optional filter), "label".
    Q_INVOKABLE void start_practice(const QVariantMap& practice);
    // Shows the lesson's reader inside the flow and starts a run of its practice when asked.
    Q_INVOKABLE void start(const QString& lesson_file);

    int card_count() const;
    int index() const { return _index; }
    int correct() const { return _correct; }
    int wrong_attempts() const { return _wrong; }
    bool waiting() const;  // the pause after a solved card
    InputExercise* exercise() const { return _exercise.data(); }
    LessonScreen* reader() const { return _reader.data(); }

signals:
    void flow_finished(const QVariantMap& results);

private:
    void _show_card();
    void _finish();
    void _remove_exercise();
    void _remove_reader();
    void _on_completed();
    void _on_failed();

    std::unique_ptr<nlohmann::json> _cards;
    int _index = 0;
    int _correct = 0;
    int _wrong = 0;
    bool _running = false;
    QVBoxLayout* _column = nullptr;
    FrameTimer* _next = nullptr;
    QPointer<InputExercise> _exercise;
    QPointer<LessonScreen> _reader;
};
