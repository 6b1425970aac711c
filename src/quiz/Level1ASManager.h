#pragma once
#include "engine/Screen.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

class ExerciseHostState;
class MiniGameState;
class SharedUIManager;

// The 1AS level screen of the systems chapter: a small state machine over its state nodes, with
// one XP display shared by all of them and an AI check of a photographed answer within the daily
// AI budget. Its states: the 1AS games list first, then a hosted exercise of the chapter.
class Level1ASManager : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/level_1as_games_manager");
    static inline const QString YEAR = QStringLiteral("1AS");
    static inline const QString EXERCISE_SCENE = QStringLiteral("exercises/linear_equation/LinearEquationExercise");
    static inline const QString NOT_STARTED = QStringLiteral("لم يبدأ التصحيح. يمكنك المحاولة لاحقًا.");
    static inline const QString ANALYSING = QStringLiteral("جاري تحليل الإجابة مع الأستاذ الذكي...");
    static inline const QString DAILY_LIMIT_MESSAGE =
        QStringLiteral("أحسنت المحاولة اليوم. راجع التصحيح على مهلك، وعد غدًا لمحاولة جديدة.");

    explicit Level1ASManager(QWidget* parent = nullptr);

    QPointer<SharedUIManager> shared_ui;
    QPointer<QObject> ai_service;
    QList<MiniGameState*> states;
    MiniGameState* current_state() const;
    bool authorising() const { return _authorising; }

    void transition_to_state(MiniGameState* new_state);
    void trigger_ai_check(const QImage& image);

protected:
    void ready() override;

private slots:
    void _on_analysis_completed(bool is_correct, int xp_reward, const QString& message);
    void _on_xp_earned(int amount, const QPointF& spawn_pos);

private:
    void _build_states();
    MiniGameState* _build_list_state();
    ExerciseHostState* _build_exercise_state();
    void _pick_photo();
    QString _daily_limit_message() const;

    QPointer<MiniGameState> _current;
    bool _authorising = false;
    bool _awaiting = false;  // a request of this screen is out
    QString _sent_owner;     // the budget owner it was sent for
};
