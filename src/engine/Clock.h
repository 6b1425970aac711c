#pragma once
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <cstdint>

// The app's one source of time. In the app it reads the system clocks; tests switch it to manual
// and set "now" and the time zone, and the frame clock advances it as frames are stepped.
class Clock {
public:
    static Clock& instance();

    qint64 monotonic_ms() const;   // milliseconds since start, never goes back
    qint64 monotonic_us() const;   // the same clock in microseconds (manual: whole milliseconds)
    qint64 unix_ms() const;
    qint64 unix_seconds() const { return unix_ms() / 1000; }
    QTimeZone time_zone() const;
    QDateTime now_local() const;   // in time_zone()
    QString today() const;         // local day "YYYY-MM-DD"
    static QString day_key(const QDate& d);

    // Manual mode for tests and tools.
    void set_manual(qint64 unix_ms, const QTimeZone& zone = QTimeZone::utc());
    void set_unix_ms(qint64 unix_ms);
    void set_time_zone(const QTimeZone& zone);
    void advance_ms(qint64 ms);    // moves both the monotonic and the wall clock
    void set_system();
    bool is_manual() const { return _manual; }

private:
    Clock();
    bool _manual = false;
    qint64 _manual_monotonic_ms = 0;
    qint64 _manual_unix_ms = 0;
    QTimeZone _zone;
    qint64 _start_ns = 0;
};
