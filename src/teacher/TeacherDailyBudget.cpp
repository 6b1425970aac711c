/*
 * Counts an account's daily attempts in a small JSON file. Loading builds a record whose ok flag
 * stays false until the checks have passed, and both the query and the reservation start from that
 * record. Reserving reads the file again instead of relying on an earlier query, and is the one
 * step that writes.
 */
#include "teacher/TeacherDailyBudget.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

const QString TeacherDailyBudget::DIRECTORY = QStringLiteral("teacher_daily_v2");

namespace {
bool is_day(const nlohmann::json& value) {
    // Fixed width with leading zeros lets days be compared as plain strings: month "09" sorts
    // before "10".
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    return value.is_string() && form.match(QString::fromStdString(value.get<std::string>())).hasMatch();
}

// A finite, whole, not negative number; its value in *out.
bool whole_count(const nlohmann::json& value, qint64* out) {
    // Must come before the integer test, which is also true for unsigned values; a number above
    // the qint64 range would turn negative there.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max())) return false;
        *out = qint64(v);
        return true;
    }
    if (value.is_number_integer()) {
        *out = value.get<std::int64_t>();
        return *out >= 0;
    }
    // A whole number written as a float is accepted: 2.0 counts as 2, while 2.5 is refused.
    if (!value.is_number_float()) return false;
    const double v = value.get<double>();
    // Past 2^53 no count or instant is meant: far beyond every range the checks allow.
    if (!std::isfinite(v) || v < 0 || std::floor(v) != v || v > 9007199254740992.0) return false;
    *out = qint64(v);
    return true;
}
}  // namespace

QString TeacherDailyBudget::owner(const QObject*) {
    const QString identity = AdaptiveChainStore::identity();
    // The hash gives a file name of fixed length and plain characters. No identity gives an empty
    // owner, not the hash of nothing, so load_budget can stop early.
    return identity.isEmpty() ? QString() : Crypto::sha256_hex(identity.toUtf8());
}

QString TeacherDailyBudget::path_of(const QString& owner) {
    return Paths::user_file(DIRECTORY + QLatin1Char('/') + owner + QStringLiteral(".json"));
}

TeacherDailyBudget::Record TeacherDailyBudget::load_budget(const QObject* root) {
    Record record;
    record.owner = owner(root);
    if (record.owner.isEmpty()) return record;
    const QString today = Clock::instance().today();
    QByteArray bytes;
    switch (Files::read_capped(path_of(record.owner), MAX_BYTES, &bytes)) {
    // Only a missing file means an unused budget. Other read failures leave ok false, so an
    // unreadable file does not grant fresh attempts.
    case Files::ReadStatus::Missing:
        record.day = today;
        record.ok = true;
        return record;
    case Files::ReadStatus::Ok:
        break;
    default:
        return record;
    }
    nlohmann::json file;
    if (!JsonFile::parse(bytes, file, MAX_BYTES) || !file.is_object()) return record;
    // An absent key becomes a JSON null, which fails the type checks below, so it needs no case of
    // its own.
    const auto field = [&file](const char* key) { return file.contains(key) ? file[key] : nlohmann::json(); };
    const nlohmann::json file_owner = field("owner"), day = field("day");
    qint64 used = 0, seen = 0;
    if (!file_owner.is_string() || QString::fromStdString(file_owner.get<std::string>()) != record.owner) return record;
    if (!is_day(day) || !whole_count(field("used"), &used) || !whole_count(field("seen"), &seen)) return record;
    const QString file_day = QString::fromStdString(day.get<std::string>());
    // With a limit of 2, a stored 2 is valid and leaves nothing, while a 3 rejects the whole file.
    // The allowance on seen tolerates a clock set back slightly.
    if (used > LIMIT || file_day > today || seen > Clock::instance().unix_seconds() + SEEN_AHEAD_SECONDS) return record;
    // A past day starts afresh in memory; the file changes only at the next spend.
    record.day = file_day < today ? today : file_day;
    // A file from yesterday with used = 2 gives today's day and 0 used, hence two attempts
    // remaining.
    record.used = file_day < today ? 0 : used;
    record.seen = seen;
    record.ok = true;
    return record;
}

int TeacherDailyBudget::remaining(const QObject* root) {
    const Record record = load_budget(root);
    return record.ok ? int(std::max<qint64>(0, LIMIT - record.used)) : 0;
}

bool TeacherDailyBudget::reserve(const QObject* root) {
    Record record = load_budget(root);
    if (!record.ok || record.used >= LIMIT) return false;
    ++record.used;
    record.seen = Clock::instance().unix_seconds();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["owner"] = record.owner.toStdString();
    out["day"] = record.day.toStdString();
    out["used"] = record.used;
    out["seen"] = record.seen;
    // The attempt is granted only if the new count was stored; a failed write returns false.
    return Files::atomic_write(path_of(record.owner), JsonFile::dump_compact(out));
}
