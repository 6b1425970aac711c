#pragma once
#include "engine/Clock.h"
#include "engine/Numbers.h"

#include <QString>

// A streak of consecutive local days with activity: the same day changes nothing, the day after
// the last one adds one, any later day starts again at 1. It is never lowered between activities.
inline void advance_day_streak(QString& last_day, qint64& streak) {
    const QDate today = Clock::instance().now_local().date();
    const QString today_key = Clock::day_key(today);
    if (last_day == today_key) return;
    streak = last_day == Clock::day_key(today.addDays(-1)) ? Numbers::add(streak, 1) : 1;
    last_day = today_key;
}
