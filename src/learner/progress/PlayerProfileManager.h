#pragma once
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The one record of the learner on this device: identity, XP by local day, the login streak, the
// daily reward cycle, per-game records and favourites. Loaded once from student_profile.json; every
// change rewrites the whole file atomically.
class PlayerProfileManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selected_year READ selected_year)
    Q_PROPERTY(QString stream READ stream)
    Q_PROPERTY(QString student_name READ student_name)
    Q_PROPERTY(QString student_id READ student_id)
    Q_PROPERTY(qint64 student_xp READ student_xp)
    Q_PROPERTY(qint64 current_streak READ current_streak)
    Q_PROPERTY(QVariantMap xp_by_day READ xp_by_day)
    Q_PROPERTY(QString class_code READ class_code WRITE set_class_code)
    Q_PROPERTY(QVariantMap game_progress READ game_progress WRITE set_game_progress)
    Q_PROPERTY(qint64 game_streak READ game_streak)
    Q_PROPERTY(QStringList game_favorites READ game_favorites)
    Q_PROPERTY(bool battery_saver READ battery_saver WRITE set_battery_saver)
    Q_PROPERTY(QVariantList REWARD_CYCLE READ reward_cycle CONSTANT)

public:
    static constexpr int REWARD_CYCLE[7] = {10, 15, 20, 25, 30, 40, 60};
    static constexpr int STREAK_BREAK_HOURS = 48;
    static const QString SAVE_FILE;  // "student_profile.json"

    explicit PlayerProfileManager(QObject* parent = nullptr);
    ~PlayerProfileManager() override;

    // Identity.
    Q_INVOKABLE bool has_profile() const;
    Q_INVOKABLE void set_identity(const QString& name, const QString& year, const QString& stream_tag);
    Q_INVOKABLE QString effective_stream() const;
    Q_INVOKABLE void sign_out();

    // XP. Totals are 64-bit and additions saturate.
    Q_INVOKABLE void add_xp(qint64 amount);
    Q_INVOKABLE qint64 xp_today() const;
    Q_INVOKABLE qint64 xp_this_week() const;

    // Login streak and the daily challenge.
    Q_INVOKABLE void register_login();
    Q_INVOKABLE bool is_streak_active() const;
    Q_INVOKABLE bool daily_challenge_done_today() const;
    Q_INVOKABLE void mark_daily_done();

    // Games.
    Q_INVOKABLE QVariantMap record_game_result(const QString& game_id, int correct, int total, qint64 score);
    Q_INVOKABLE int game_stars(const QString& game_id) const;
    Q_INVOKABLE qint64 game_best_score(const QString& game_id) const;
    Q_INVOKABLE bool is_game_favorite(const QString& game_id) const;
    Q_INVOKABLE bool toggle_game_favorite(const QString& game_id);
    static int stars_for(int correct, int total);  // the stars rule every game uses

    // Daily reward.
    Q_INVOKABLE bool can_claim_daily_reward() const;
    Q_INVOKABLE int reward_index_for_today() const;
    Q_INVOKABLE int daily_reward_amount() const;
    Q_INVOKABLE QVariantMap claim_daily_reward();

    // Cloud.
    Q_INVOKABLE QVariantMap profile_snapshot() const;
    Q_INVOKABLE void apply_snapshot(const QVariantMap& row);

    // Writes the whole record; false (and an error line) when the file cannot be written.
    Q_INVOKABLE bool save_progress();

    QString selected_year() const { return _selected_year; }
    QString stream() const { return _stream; }
    QString student_name() const { return _student_name; }
    QString student_id() const { return _student_id; }
    qint64 student_xp() const { return _student_xp; }
    qint64 current_streak() const { return _current_streak; }
    qint64 last_active_unix() const { return _last_active_unix; }
    QString last_active_day() const { return _last_active_day; }
    QVariantMap xp_by_day() const;
    QString class_code() const { return _class_code; }
    void set_class_code(const QString& code) { _class_code = code; }
    QVariantMap game_progress() const;
    void set_game_progress(const QVariantMap& progress);
    qint64 game_streak() const { return _game_streak; }
    QString last_game_day() const { return _last_game_day; }
    QStringList game_favorites() const { return _game_favorites; }
    bool battery_saver() const { return _battery_saver; }
    void set_battery_saver(bool on) { _battery_saver = on; }
    int reward_day_index() const { return _reward_day_index; }
    QVariantList reward_cycle() const;
    // Where an unreadable file was kept at start (empty when the file loaded or was missing).
    QString set_aside_path() const { return _set_aside_path; }

signals:
    void xp_changed(qint64 new_total, qint64 delta);
    void streak_changed(qint64 current_streak);

private:
    struct Games;
    void _load();
    void _make_student_id();
    QString _today() const;
    QString _yesterday() const;

    qint64 _student_xp = 0;
    qint64 _current_streak = 0;
    qint64 _last_active_unix = 0;
    QString _last_active_day;
    QMap<QString, qint64> _xp_by_day;
    QString _last_daily_done_day;
    QString _last_reward_claim_day;
    int _reward_day_index = 0;
    QString _student_name;
    QString _stream;
    QString _selected_year = QStringLiteral("1AS");
    QString _student_id;
    QString _class_code;
    QString _last_game_day;
    qint64 _game_streak = 0;
    QStringList _game_favorites;
    bool _battery_saver = false;
    std::unique_ptr<Games> _games;  // game_progress and unlocked_chapters, kept as their JSON
    QString _set_aside_path;
};
