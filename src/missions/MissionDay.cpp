/*
 * Turns day texts into Unix times at local noon so that two days can be subtracted.
 */
#include "missions/MissionDay.h"

#include "engine/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace MissionDay {

std::optional<qint64> noon(const QString& day) {
    const QDate date = QDate::fromString(day, Qt::ISODate);
    // The length test refuses a date followed by more text, such as a time, which ISO parsing may
    // let through.
    if (!date.isValid() || day.size() != 10) return std::nullopt;
    return QDateTime(date, QTime(12, 0), Clock::instance().time_zone()).toSecsSinceEpoch();
}

std::optional<qint64> seconds_between(const QString& earlier, const QString& later) {
    const auto from = noon(earlier);
    const auto to = noon(later);
    if (!from || !to) return std::nullopt;
    return *to - *from;
}

}  // namespace MissionDay
