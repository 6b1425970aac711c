#pragma once
#include <QtGlobal>
#include <optional>

class QString;

// Local day texts ("YYYY-MM-DD") compared as the missions compare them: each day is taken at
// 12:00:00 in the clock's time zone and days are told apart by their Unix times, a day being
// 86,400 seconds. Where the zone keeps no clock change this is counting calendar days.
namespace MissionDay {

constexpr qint64 SECONDS = 86400;

// The Unix time of the day's noon; nothing for a text that is no valid day.
std::optional<qint64> noon(const QString& day);
// noon(later) − noon(earlier) in seconds; nothing when either is no valid day.
std::optional<qint64> seconds_between(const QString& earlier, const QString& later);

}  // namespace MissionDay
