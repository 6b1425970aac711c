/*
 * Keeps the running totals of the current day in one JSON record. Both reading and counting pass
 * the stored record through today_from, which swaps another day's record for an empty one, so the
 * day rolls over without a reset step. Loading writes nothing; an old record stays on disk until a
 * later session is saved over it.
 */
#include "missions/FocusJourneyTracker.h"

#include "missions/PlainStore.h"

#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {
constexpr const char* COMPONENT = "FocusJourneyTracker";

json fresh(const QString& day) {
    return {{"day", day.toStdString()}, {"seconds", 0}, {"sessions", 0}, {"kinds", json::object()},
            {"modules", json::object()}};
}

json today_from(const json& stored, const QString& day) {
    // find() on a value that is not an object gives end(), so a null or an array also leads to a
    // fresh record.
    auto it = stored.find("day");
    const bool today = it != stored.end() && it->is_string() && it->get<std::string>() == day.toStdString();
    return today ? stored : fresh(day);
}

// Adds one to the count under key of the object at field; a field that is no object starts empty,
// an entry that is no number counts from 0.
void count_in(json& record, const char* field, const std::string& key) {
    json& counts = record[field];
    if (!counts.is_object()) counts = json::object();
    json& entry = counts[key];
    entry = Numbers::add(Numbers::whole(entry, Numbers::COUNT), 1);
}

void add_to(json& record, const char* field, qint64 amount) {
    json& value = record[field];
    value = Numbers::add(Numbers::whole(value, Numbers::COUNT), amount);
}
}  // namespace

QString FocusJourneyTracker::today() { return Clock::instance().today(); }

json FocusJourneyTracker::load_today() { return today_from(PlainStore::read(QString::fromLatin1(SAVE_PATH)), today()); }

void FocusJourneyTracker::add_session(const QString& kind, const QString& module, qint64 seconds) {
    PlainStore::Read status;
    json record = today_from(PlainStore::read(QString::fromLatin1(SAVE_PATH), &status), today());
    // Bounds what one session can add: 5000 seconds count as 3600, and -5 counts as 0.
    add_to(record, "seconds", std::clamp<qint64>(seconds, 0, MAX_SESSION_SECONDS));
    add_to(record, "sessions", 1);
    count_in(record, "kinds", kind.toStdString());
    if (!module.isEmpty()) count_in(record, "modules", module.toStdString());
    // The status comes from the read above, so the read has to run before this write.
    PlainStore::write(COMPONENT, QString::fromLatin1(SAVE_PATH), status, JsonFile::dump_spaces(record));
}
