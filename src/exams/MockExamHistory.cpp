/*
 * Stores and summarises exam attempts in one JSON file. append() loads the array, adds a record
 * built by record(), trims it and writes it all back; read() turns the same file into attempts,
 * and stats() condenses their percentages. Nothing is cached, so each call works from the file as
 * it is at that moment.
 */
#include "exams/MockExamHistory.h"

#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace MockExamHistory {

namespace {
// Far above 100 records of a few hundred bytes, far below what would stall a screen.
constexpr qint64 MAX_BYTES = 4 * 1024 * 1024;
constexpr Numbers::Range PERCENT{0, 100};

QString text_of(const ordered_json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A missing key gives 0; a value that is present goes through Numbers::whole with the given range
// and 0 as the fallback.
qint64 number_of(const ordered_json& record, const char* key, Numbers::Range range) {
    auto it = record.find(key);
    return it == record.end() ? 0 : Numbers::whole(*it, range, 0);
}
}  // namespace

QString path() { return Paths::user_file(FILE_NAME); }

History read(const QString& file) {
    History history;
    // No file is the normal state before the first attempt, so it gives an empty history without
    // the malformed flag.
    if (!QFile::exists(file)) return history;
    ordered_json array;
    if (!JsonFile::load(file, array, MAX_BYTES) || !array.is_array()) {
        history.malformed = true;
        return history;
    }
    for (const ordered_json& entry : array) {
        if (!entry.is_object()) continue;
        Attempt a;
        a.pct = int(number_of(entry, "pct", PERCENT));
        a.correct = number_of(entry, "correct", Numbers::COUNT);
        a.total = number_of(entry, "total", Numbers::COUNT);
        // The default applies only when the key is absent; a target that is not a string becomes
        // empty text.
        a.target = entry.contains("target") ? text_of(entry, "target") : DEFAULT_TARGET;
        a.date = text_of(entry, "date");
        history.attempts.push_back(std::move(a));
    }
    return history;
}

ordered_json record(const QDateTime& local, double unix_seconds, int pct, int correct, int total, const QString& target,
                    const QString& year, int minutes) {
    ordered_json r = ordered_json::object();
    r["date"] = local.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    r["ts"] = unix_seconds;
    r["pct"] = pct;
    r["correct"] = correct;
    r["total"] = total;
    r["target"] = target.toStdString();
    r["year"] = year.toStdString();
    r["minutes"] = minutes;
    return r;
}

bool append(const QString& file, const ordered_json& entry) {
    ordered_json array = ordered_json::array();
    if (QFile::exists(file)) {
        ordered_json loaded;
        if (JsonFile::load(file, loaded, MAX_BYTES) && loaded.is_array()) array = std::move(loaded);
        else StoreFile::set_aside(file);  // the attempts it may hold are not lost to the new array
    }
    array.push_back(entry);
    // With 101 records, end() - 100 points at index 1, so just the oldest is dropped.
    if (array.size() > std::size_t(KEEP)) array.erase(array.begin(), array.end() - KEEP);
    return JsonFile::save_tabs(file, array);
}

// Multiplying by 100.0 first avoids integer division: 2 of 3 gives 66.67 and so 67. A total of 0
// is divided as 1.
int percent(int right, int total) { return int(std::lround(100.0 * right / std::max(1, total))); }

// Expects the oldest value first. For 40, 70, 55 it gives best 70, average 55, last 55 and change
// -15. An empty list returns zeros and no change.
Stats stats(const std::vector<int>& values) {
    Stats s;
    s.count = int(values.size());
    if (values.empty()) return s;
    qint64 sum = 0;
    for (int v : values) {
        s.best = std::max(s.best, v);
        sum += v;
    }
    s.average = int(std::lround(double(sum) / double(values.size())));
    s.last = values.back();
    if (values.size() >= 2) s.change = values.back() - values[values.size() - 2];
    return s;
}

}  // namespace MockExamHistory
