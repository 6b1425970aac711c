#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

// The daily study reminder, as the service "Reminders": on or off and a local time, kept as one
// repeating notification by the app's notification plugin (Android only). Without the plugin the
// settings are still kept.
class ReminderScheduler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled)
    Q_PROPERTY(int hour READ hour)
    Q_PROPERTY(int minute READ minute)
public:
    static inline const QString SAVE_PATH = QStringLiteral("reminders.json");
    static inline const QString ANDROID_PLUGIN = QStringLiteral("QalaMiroNotifications");
    static constexpr int NOTIFICATION_ID = 1001;
    static constexpr qint64 MAX_BYTES = 64 * 1024;
    static inline const QString TITLE = QStringLiteral("Qalamiro Mobile — مهمتك اليوم");

    // The plugin is only used on Android; tests say which platform they stand for.
    explicit ReminderScheduler(QObject* parent = nullptr, bool android = is_android_build());
    static bool is_android_build();

    bool enabled() const { return _enabled; }
    int hour() const { return _hour; }
    int minute() const { return _minute; }
    QString last_fired_day() const { return _last_fired_day; }
    bool scheduled() const { return _scheduled; }
    // Where a file that could not be used was kept at start; empty when it loaded or was missing.
    QString set_aside_path() const { return _set_aside_path; }

    Q_INVOKABLE void set_enabled(bool value);
    Q_INVOKABLE void set_time(int h, int m);
    Q_INVOKABLE void reschedule();
    Q_INVOKABLE bool notification_permission() const;
    Q_INVOKABLE void request_permission();
    Q_INVOKABLE void open_system_settings();
    Q_INVOKABLE bool send_test();
    Q_INVOKABLE QString status_text() const;
    Q_INVOKABLE bool record_retry_tomorrow();
    Q_INVOKABLE QString time_label() const;
    Q_INVOKABLE bool has_android_plugin() const { return plugin() != nullptr; }
    static QString reminder_text();

signals:
    void settings_changed();

private:
    QObject* plugin() const;
    void load();
    void save() const;

    bool _android;
    bool _enabled = false;
    int _hour = 18;
    int _minute = 0;
    QString _last_fired_day;
    bool _scheduled = false;
    QString _set_aside_path;
};
