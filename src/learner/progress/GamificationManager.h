#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <string>
#include <vector>

// Turns learning activity into visible progress: passes XP to the profile, counts learning
// events towards the daily tasks and weekly goals, keeps skill points and the study streak,
// refuses the same rewarded event twice a day, and derives the level from the total XP. State
// lives in gamification.json.
class GamificationManager : public QObject {
    Q_OBJECT
public:
    struct Task {
        const char* id;
        const char* title;
        int target;
    };
    struct Goal {
        const char* id;
        int target;
    };
    static const int LEVEL_THRESHOLDS[18];
    static const char* const LEVEL_TITLES[8];
    static const Task DAILY_TASKS[3];
    static const Goal WEEKLY_GOALS[4];
    static constexpr int EVENT_RETENTION = 500;
    static const QString SAVE_FILE;  // "gamification.json"

    explicit GamificationManager(QObject* parent = nullptr);

    Q_INVOKABLE qint64 award_learning_xp(qint64 amount, const QString& event_type, const QString& skill = QString(),
                                         const QString& source_id = QString(), bool once = false, int quantity = 1);
    Q_INVOKABLE qint64 award_xp_once(qint64 amount, const QString& event_type, const QString& skill = QString(),
                                     const QString& source_id = QString());
    Q_INVOKABLE void record_event(const QString& event_type, const QString& skill = QString(),
                                  const QString& source_id = QString(), int quantity = 1);

    Q_INVOKABLE QVariantMap level_info() const;
    Q_INVOKABLE QVariantMap daily_summary();
    Q_INVOKABLE QVariantMap weekly_summary();
    Q_INVOKABLE QVariantMap improvement_report() const;
    Q_INVOKABLE QVariantMap snapshot();

    // Values the badges read at evaluation time.
    qint64 study_streak() const { return _study_streak; }
    qint64 total_skill_points() const;
    bool weekly_complete();  // moves the week first

    // The week of a local date, named by its Monday: "YYYY-Wmm-dd" (the Monday's month and day).
    static QString week_key(const QDate& day);
    static QString event_key(const QString& event_type, const QString& source_id, const QString& day);
    static QVariantMap level_for_xp(qint64 xp);

    const QStringList& seen_events() const { return _seen_events; }
    QString set_aside_path() const { return _set_aside_path; }

private:
    void _load();
    bool _save();
    bool _roll_day();   // true when the daily state moved to today
    bool _roll_week();  // true when the weekly state moved to the current week
    void _remember(const QString& event_key);
    void _record(const QString& event_type, const QString& skill, const QString& source_id, int quantity);
    int& _weekly(const char* id);

    QString _day;
    int _daily_progress[3] = {0, 0, 0};  // DAILY_TASKS order
    bool _daily_claimed = false;
    std::vector<std::pair<QString, qint64>> _skill_points;  // in the order skills were first recorded
    QStringList _seen_events;                               // oldest first
    QSet<QString> _seen_set;
    std::deque<std::string> _seen_json;  // each key as a JSON string, escaped once when added
    QString _study_day;
    qint64 _study_streak = 0;
    QString _week;
    int _weekly_progress[4] = {0, 0, 0, 0};  // WEEKLY_GOALS order
    QString _set_aside_path;
};
