/*
 * Reads, checks and writes one JSON plan file per owner key, with a single rule set standing on
 * both sides of the disk. A load caps the bytes, parses them and passes the result through valid;
 * a save passes the record through the same valid before it is put in key order, dumped, measured
 * and written. So a record that breaks a rule is turned away before it reaches the file, and a
 * file that breaks one comes back as an error, not as a partly filled plan. No state is kept
 * between calls, and each call names its owner and folder afresh.
 */
#include "exams/StudyPlanStore.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {
// A number field read as an integer, as the file's reader always has: decimals cut off.
std::optional<qint64> integer(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return Numbers::checked(*it, Numbers::SIGNED);
}

// Tests the type, not the value: "done": false passes, while a missing field, 0 or "false" does
// not.
bool boolean(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean();
}

// A missing or non-text field and a present but empty one both come back as empty text; present is
// what tells them apart.
QString text(const json& object, const char* key, bool* present) {
    auto it = object.find(key);
    *present = it != object.end() && it->is_string();
    return *present ? JsonFile::to_qstring(*it) : QString();
}

// Day numbers must follow the array position, so row 0 holds day 1 and row 14 holds day 15; a gap,
// a duplicate or a swap fails the whole plan.
bool valid_row(const json& row, qint64 index) {
    if (!row.is_object()) return false;
    // An absent day is an empty optional, which compares unequal to any number, so this one test
    // covers missing and wrong alike.
    if (integer(row, "day") != index + 1) return false;
    bool present = false;
    if (!StudyPlanStore::date_valid(text(row, "date_key", &present)) || !present) return false;
    const QString module = text(row, "module", &present);
    if (!present || module.trimmed().isEmpty()) return false;
    // Counted in Unicode code points, not UTF-16 units: a character stored as a surrogate pair
    // uses one of the 256 places, not two.
    if (module.toUcs4().size() > StudyPlanStore::MAX_MODULE_LENGTH) return false;
    const auto cards = integer(row, "cards");
    if (!cards || *cards < 1 || *cards > StudyPlanStore::MAX_CARDS) return false;
    const auto minutes = integer(row, "minutes");
    // Checked against the allowed choices, not against the plan's own minutes, so one plan may
    // hold rows of 15 and rows of 30.
    if (!minutes || !StudyPlanStore::minute_choice(*minutes)) return false;
    return boolean(row, "done") && boolean(row, "manual_module");
}

QString folder_of(const QString& directory) {
    return QDir::isAbsolutePath(directory) ? directory : Paths::user_file(directory);
}

// The record in the order a reader of the file expects to find it, keys of its own after.
nlohmann::ordered_json ordered(const json& state) {
    static const char* const PLAN_KEYS[] = {"schema_version", "owner_context", "days", "minutes", "start_date", "plan"};
    static const char* const ROW_KEYS[] = {"day", "date_key", "module", "cards", "minutes", "done", "manual_module"};
    const auto in_order = [](const json& object, auto& keys) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const char* key : keys)
            if (auto it = object.find(key); it != object.end()) out[key] = *it;
        // Keys outside the list are carried over, so a field that valid doesn't look at still
        // survives a save.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::none_of(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }))
                out[it.key()] = *it;
        return out;
    };
    // The first pass copies plan with its rows as they came; assigning it again below replaces the
    // value but keeps its place among the keys. state.at throws without a plan, so this runs after
    // valid.
    nlohmann::ordered_json out = in_order(state, PLAN_KEYS);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const json& row : state.at("plan")) rows.push_back(in_order(row, ROW_KEYS));
    out["plan"] = std::move(rows);
    return out;
}
}  // namespace

QString StudyPlanStore::key(const QObject* root) { return AdaptiveChainStore::context(root); }

bool StudyPlanStore::day_choice(qint64 days) {
    // The comparison is made in 64 bits, so a huge number from a file isn't cut down to a valid
    // one: 4294967311 would wrap to 15 in 32 bits, but is refused here.
    return std::find(DAY_CHOICES.begin(), DAY_CHOICES.end(), days) != DAY_CHOICES.end();
}

bool StudyPlanStore::minute_choice(qint64 minutes) {
    return std::find(MIN_CHOICES.begin(), MIN_CHOICES.end(), minutes) != MIN_CHOICES.end();
}

bool StudyPlanStore::hexadecimal(const QString& owner) {
    return !owner.isEmpty() && std::all_of(owner.begin(), owner.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

bool StudyPlanStore::date_valid(const QString& date) {
    if (date.size() != 10 || date[4] != QLatin1Char('-') || date[7] != QLatin1Char('-')) return false;
    // ASCII digits only; Arabic-Indic digits fail here, before toInt sees the text.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i].unicode() < '0' || date[i].unicode() > '9') return false;
    const int year = date.left(4).toInt(), month = date.mid(5, 2).toInt(), day = date.mid(8, 2).toInt();
    if (year < 2000 || year > 2200 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    // 2024-02-29 passes because 29 is not above 28 + 1; 2100-02-29 fails, since 2100 divides by
    // 100 but not by 400 and the limit stays 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > LENGTHS[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // The day at midnight and back, in universal time, gives the same text.
    const QDateTime midnight(QDate(year, month, day), QTime(0, 0), QTimeZone::utc());
    return QDateTime::fromSecsSinceEpoch(midnight.toSecsSinceEpoch(), QTimeZone::utc()).date().toString(Qt::ISODate) == date;
}

QString StudyPlanStore::calendar_date(const QString& start, int offset) {
    if (!date_valid(start)) return {};
    const QDateTime midnight(QDate::fromString(start, Qt::ISODate), QTime(0, 0), QTimeZone::utc());
    // Each day in universal time has 86400 seconds, with no clock change to push the result onto a
    // neighbouring date. From 2024-02-28, an offset of 2 adds 172800 seconds and gives 2024-03-01.
    // The offset is widened before the product, which would overflow an int from 24856 days on.
    const qint64 seconds = midnight.toSecsSinceEpoch() + qint64(offset) * 86400;
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date().toString(Qt::ISODate);
}

bool StudyPlanStore::valid(const json& value, const QString& owner) {
    if (!value.is_object() || owner.size() != 64) return false;
    if (integer(value, "schema_version") != 2) return false;
    bool present = false;
    if (text(value, "owner_context", &present) != owner || !present) return false;
    const auto days = integer(value, "days");
    if (!days || !day_choice(*days)) return false;
    const auto minutes = integer(value, "minutes");
    if (!minutes || !minute_choice(*minutes)) return false;
    // present needn't be looked at here: a missing start date reads as empty text, which
    // date_valid refuses by its length.
    if (!date_valid(text(value, "start_date", &present))) return false;
    auto plan = value.find("plan");
    // The row count must equal days exactly, which also keeps every index in the loop below inside
    // the array.
    if (plan == value.end() || !plan->is_array() || qint64(plan->size()) != *days) return false;
    for (qint64 i = 0; i < *days; ++i)
        if (!valid_row((*plan)[std::size_t(i)], i)) return false;
    return true;
}

QString StudyPlanStore::path_of(const QString& owner, const QString& directory) {
    return QDir(folder_of(directory)).filePath(owner + QStringLiteral(".json"));
}

json StudyPlanStore::load_plan(const QString& owner, const QString& directory) {
    const auto failed = [](const char* error) { return json{{"ok", false}, {"error", error}}; };
    // The owner becomes the file name, so it is checked before any path is built from it.
    if (owner.size() != 64 || !hexadecimal(owner)) return failed("invalid_owner");
    QByteArray bytes;
    switch (Files::read_capped(path_of(owner, directory), MAX_BYTES, &bytes)) {
    case Files::ReadStatus::Missing:
        // No file is a success with an empty state. Callers must look at "ok" first, then at
        // whether state is empty, or a failed read would pass for a learner without a plan.
        return json{{"ok", true}, {"state", json::object()}};
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable:
        return failed("read_failed");
    case Files::ReadStatus::Ok:
        break;
    }
    json value;
    if (!JsonFile::parse(bytes, value, MAX_BYTES) || !valid(value, owner)) return failed("invalid_plan");
    return json{{"ok", true}, {"state", std::move(value)}};
}

bool StudyPlanStore::save_plan(const QString& owner, const json& state, const QString& directory) {
    // valid also demands 64 characters and an owner_context equal to owner, so a record built for
    // one learner can't land in another's file.
    if (!hexadecimal(owner) || !valid(state, owner)) return false;
    const QByteArray text = JsonFile::dump_tabs(ordered(state));
    // A file the reader would refuse is never written: the plan would be lost at the next opening.
    if (text.isEmpty() || text.size() > MAX_BYTES) return false;
    // Written here and now: the answer is what is on disk. The writer refuses when a file stands
    // where the folder, or one above it, goes, and makes the missing folders.
    return Files::atomic_write(path_of(owner, directory), text);
}
