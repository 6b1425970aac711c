#pragma once
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

// The app's badges: each names one metric and a goal and unlocks once and for ever the first time
// the metric reaches it. Keeps the counters the metrics read in achievements.json; reads the rest
// from the profile, gamification and the game catalogue at evaluation time.
class AchievementManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList BADGES READ badges CONSTANT)
public:
    struct Badge {
        const char* id;
        const char* icon;
        const char* title;
        const char* desc;
        const char* metric;
        int goal;
        const char* keyword;  // metric module_kw
        int tier;             // metric tier_correct
    };
    static const std::vector<Badge>& table();  // BADGES, in evaluation and display order
    static const QString SAVE_FILE;            // "achievements.json"

    explicit AchievementManager(QObject* parent = nullptr);

    Q_INVOKABLE void record_answer(const QVariantMap& info, bool correct);
    Q_INVOKABLE void note_daily_challenge();
    Q_INVOKABLE void note_streak(qint64 streak);
    Q_INVOKABLE void note_gamification_event(const QString& event_type, int quantity);
    Q_INVOKABLE void note_combo(int combo);
    Q_INVOKABLE void note_flawless();
    Q_INVOKABLE void note_game_played(const QString& game_id, const QString& chapter_id);
    Q_INVOKABLE QVariantMap progress(const QVariantMap& badge);
    Q_INVOKABLE QVariantList all_with_state();

    QVariantList badges() const;
    static QVariantMap record_of(const Badge& badge);
    qint64 counter(const QString& name) const;  // an integer counter by its file key; 0 when unknown
    bool is_unlocked(const QString& badge_id) const { return _unlocked.contains(badge_id); }
    qint64 unlocked_at(const QString& badge_id) const { return _unlocked.value(badge_id, 0); }
    QString set_aside_path() const { return _set_aside_path; }

signals:
    void achievement_unlocked(const QVariantMap& badge);

private:
    void _load();
    bool _save();
    void _evaluate();
    void _changed();  // evaluate, then save
    qint64 _value(const Badge& badge);
    qint64 _chapters_complete() const;
    qint64& _counter(const char* name);
    void _bump(const char* name, qint64 by = 1);  // saturating

    // Integer counters by file key, in file order.
    std::vector<std::pair<const char*, qint64>> _counters;
    QMap<QString, qint64> _correct_by_module;
    QMap<QString, qint64> _correct_by_tier;
    std::vector<std::pair<QString, QString>> _played_games;  // game id, chapter id; first report order
    QHash<QString, int> _played_index;
    std::vector<std::pair<QString, qint64>> _unlocked_order;  // badge id, unlock second
    QHash<QString, qint64> _unlocked;
    QString _set_aside_path;
};
