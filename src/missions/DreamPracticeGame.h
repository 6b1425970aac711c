#pragma once
#include "missions/DailyFocusMissionGame.h"

// Four questions of the topic chosen in the dream plan, the same for one day, an earlier mistake
// first. It plays as the daily mission does, without its calendar, bonus or record: a finished
// practice counts as a mission day of the encouragement log and marks the plan's day.
class DreamPracticeGame : public DailyFocusMissionGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/DreamPracticeGame");
    static constexpr double BADGE_STAY = 3.0;

    explicit DreamPracticeGame(QWidget* parent = nullptr);

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    int _bonus_xp(int base_earned) override;
    void _on_finished() override;
    void _show_achievement_toast(const QVariantMap& badge) override;
    QString _school_stream() override;
    void _append_mission_message() override;

    void _leave_when_free();

    Cards _chosen;  // chosen once, when the screen opens
    QString _topic;
};
