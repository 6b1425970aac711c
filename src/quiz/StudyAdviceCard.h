#pragma once
#include "engine/Containers.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class QLabel;
class QVBoxLayout;

// The panel that tells the learner what to study now: the best study advice proposal and the
// actions that follow it (a chapter check with new questions, practice of the chapter, its lesson). Stored mode
// shows the learner's stored rows and keeps itself current once a second; result mode shows the
// rows of the quiz just finished and never changes. A changed learner hides it, and its actions
// then do nothing.
class StudyAdviceCard : public PanelContainer {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows MEMBER rows)
    Q_PROPERTY(QVariantList previous_rows MEMBER previous_rows)
    Q_PROPERTY(bool result_mode MEMBER result_mode)
    Q_PROPERTY(bool save_ok MEMBER save_ok)
public:
    static inline const QString PATH = QStringLiteral("ui/StudyAdviceCard");
    static inline const QString REVIEW_HUB = QStringLiteral("ui/StudyChoiceScreen");
    static inline const QString LESSON_GATE = QStringLiteral("ui/LessonGate");

    explicit StudyAdviceCard(QWidget* parent = nullptr);

    QVariantList rows;           // result mode: the quiz's rows
    QVariantList previous_rows;  // result mode: the stored rows from before the quiz was saved
    bool result_mode = false;
    bool save_ok = true;

    Q_INVOKABLE void refresh();
    // The once-a-second check, by hand in tests and benchmarks.
    void check();

    QString owner() const { return _owner; }
    qint64 shown_revision() const { return _revision; }
    qint64 due_at() const { return _due_at; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void _start();
    QLabel* _label(const QString& text, int size);
    void _button(const QString& name, const QString& text, std::function<void()> action);
    bool _owner_matches() const;
    void _open_check(const QString& module, const QString& topic);
    void _open_practice(const QString& topic);
    void _open_lesson(const QString& module, const QString& topic, const QString& lesson);
    void _say(const QString& text);  // the feedback line under the practice button

    QWidget* _content = nullptr;
    QVBoxLayout* _column = nullptr;
    QPointer<QLabel> _feedback;
    QString _owner;
    qint64 _revision = -1;
    qint64 _due_at = 0;
    double _elapsed = 0.0;
    bool _started = false;
    double _unit = 1.0;
};
