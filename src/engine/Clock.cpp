/*
 * Gives the app its monotonic time, wall time and local day, read from the system or, after
 * set_manual(), from stored values that move only when a caller moves them.
 */
#include "engine/Clock.h"

#include <QElapsedTimer>

namespace {
QElapsedTimer& elapsed() {
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}
}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

// Starts the shared timer, so monotonic time counts from the clock's creation.
Clock::Clock() : _zone(QTimeZone::systemTimeZone()) { elapsed(); }

qint64 Clock::monotonic_ms() const { return _manual ? _manual_monotonic_ms : elapsed().elapsed(); }

qint64 Clock::monotonic_us() const { return _manual ? _manual_monotonic_ms * 1000 : elapsed().nsecsElapsed() / 1000; }

qint64 Clock::unix_ms() const { return _manual ? _manual_unix_ms : QDateTime::currentMSecsSinceEpoch(); }

QTimeZone Clock::time_zone() const { return _zone; }

QDateTime Clock::now_local() const { return QDateTime::fromMSecsSinceEpoch(unix_ms(), _zone); }

QString Clock::today() const { return day_key(now_local().date()); }

// Zero padding makes keys sort as text in date order: 2024-03-09 comes before 2024-03-10.
QString Clock::day_key(const QDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

void Clock::set_manual(qint64 unix_ms, const QTimeZone& zone) {
    _manual = true;
    _manual_unix_ms = unix_ms;
    _manual_monotonic_ms = 0;
    _zone = zone;
}

void Clock::set_unix_ms(qint64 unix_ms) { _manual_unix_ms = unix_ms; }

void Clock::set_time_zone(const QTimeZone& zone) { _zone = zone; }

void Clock::advance_ms(qint64 ms) {
    // Zero and negative steps are ignored, so manual monotonic time can't run backwards here.
    if (!_manual || ms <= 0) return;
    _manual_monotonic_ms += ms;
    _manual_unix_ms += ms;
}

void Clock::set_system() {
    _manual = false;
    _zone = QTimeZone::systemTimeZone();
}
