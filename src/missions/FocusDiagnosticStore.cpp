/*
 * Derives a start stage from a module's answer counts and keeps one JSON report per learner on
 * disk. `classify` adds the stage and a label to a row; `save` and `load_report` both pass the
 * whole report through `valid`. Because `valid` works the stage out again with `stage_for`,
 * changing that rule makes saved reports with a differing stage load as empty.
 */
#include "missions/FocusDiagnosticStore.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>

using nlohmann::json;

namespace {
// "recommended_stage" is among the required keys, so a row must have gone through `classify`
// before it can be saved.
constexpr const char* COUNTS[] = {"total",         "correct",         "basic_total",      "basic_correct",
                                  "applied_total", "applied_correct", "recommended_stage"};

// A count of a row: a finite whole number (2.0 counts as 2); -1 when it is none.
qint64 count_of(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return -1;
    // Capped before the conversion, since a huge unsigned value could turn negative as qint64;
    // 5000 becomes 1000, still beyond every limit.
    if (it->is_number_unsigned()) return it->get<std::uint64_t>() > 1000 ? 1000 : qint64(it->get<std::uint64_t>());
    if (it->is_number_integer()) return it->get<std::int64_t>();
    const double v = it->get<double>();
    if (!std::isfinite(v) || v != std::floor(v)) return -1;
    if (v < -1000 || v > 1000) return 1000;  // out of every limit either way
    return qint64(v);
}

// Tells a missing key from a stored -1, which `count_of` reports alike. 2.0 passes, 2.5 does not.
bool whole_present(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return false;
    if (it->is_number_float()) {
        const double v = it->get<double>();
        return std::isfinite(v) && v == std::floor(v);
    }
    return true;
}

// Missing, broken and negative counts become 0, so incomplete stats lead to stage 1 instead of an
// error.
qint64 lenient(const json& stats, const char* key) {
    const qint64 v = stats.is_object() ? count_of(stats, key) : -1;
    return v < 0 ? 0 : v;
}

// `seen` is shared by all rows of a report, so one question id in two modules makes the whole
// report invalid.
bool valid_row(const json& row, std::set<std::string>& seen) {
    if (!row.is_object()) return false;
    for (const char* key : COUNTS)
        if (!whole_present(row, key)) return false;
    const qint64 total = count_of(row, "total"), correct = count_of(row, "correct");
    const qint64 bt = count_of(row, "basic_total"), bc = count_of(row, "basic_correct");
    const qint64 at = count_of(row, "applied_total"), ac = count_of(row, "applied_correct");
    // At most two questions per tier and four per module, matching the game's PER_TIER; raising
    // that alone would make its reports fail here.
    if (total < 1 || total > 4 || correct < 0 || correct > total) return false;
    if (bt < 0 || bt > 2 || bc < 0 || bc > bt || at < 0 || at > 2 || ac < 0 || ac > at) return false;
    if (bt + at != total || bc + ac != correct) return false;
    auto ids = row.find("question_ids");
    if (ids == row.end() || !ids->is_array() || qint64(ids->size()) != total) return false;
    for (const json& id : *ids) {
        if (!id.is_string()) return false;
        const std::string text = id.get<std::string>();
        const QString q = QString::fromStdString(text);
        // The length is counted in UTF-16 units of the QString, not in bytes.
        if (q.isEmpty() || q.size() > FocusDiagnosticStore::MAX_ID_LENGTH) return false;
        if (!seen.insert(text).second) return false;
    }
    return count_of(row, "recommended_stage") == FocusDiagnosticStore::stage_for(row);
}
}  // namespace

// A tier passes only with at least two questions, all answered correctly. Basic 1/1 gives stage 1,
// basic 2/2 with applied 1/2 gives 2, and 2/2 in both gives 3.
int FocusDiagnosticStore::stage_for(const json& stats) {
    const qint64 bt = lenient(stats, "basic_total"), bc = lenient(stats, "basic_correct");
    const qint64 at = lenient(stats, "applied_total"), ac = lenient(stats, "applied_correct");
    if (bt < 2 || bc < bt) return 1;
    if (at < 2 || ac < at) return 2;
    return 3;
}

json FocusDiagnosticStore::classify(const json& stats) {
    // Other keys, such as "question_ids", are carried over; a value that is not an object starts
    // from an empty row and ends at stage 1.
    json out = stats.is_object() ? stats : json::object();
    const qint64 bt = lenient(stats, "basic_total");
    const int stage = stage_for(stats);
    // Stage 1 has two labels: basic 1/1 is too small a sample, while basic 1/2 contains a mistake.
    const char* label = stage == 3   ? "نتيجة أولية مشجعة؛ نتحقق بحل مستقل"
                        : stage == 2 ? "أساسيات مشجعة؛ يحتاج التطبيق إلى تثبيت"
                        : bt < 2     ? "عينة محدودة؛ نبدأ بتثبيت الأساسيات"
                                     : "راجع الأساسيات ثم اختبرها بأسئلة جديدة";
    out["recommended_stage"] = stage;
    out["label"] = label;
    return out;
}

bool FocusDiagnosticStore::valid(const json& value, const QString& owner) {
    if (!value.is_object() || owner.isEmpty()) return false;
    auto who = value.find("owner");
    // The owner inside the file must match too, so a report stored under another learner's file
    // name is refused.
    if (who == value.end() || !who->is_string() || QString::fromStdString(who->get<std::string>()) != owner) return false;
    if (count_of(value, "schema") != 2 || !whole_present(value, "schema")) return false;
    auto modules = value.find("modules");
    if (modules == value.end() || !modules->is_object() || modules->empty() || modules->size() > 9) return false;
    auto done = value.find("completed");
    if (done == value.end() || !done->is_boolean() || !done->get<bool>()) return false;
    auto at = value.find("updated_at");
    if (at == value.end() || !at->is_number()) return false;
    // Unlike the counts, the time may have a fraction; negative, infinite and NaN values are
    // refused.
    if (at->is_number_float() ? !(std::isfinite(at->get<double>()) && at->get<double>() > 0)
                              : !(at->is_number_unsigned() || at->get<std::int64_t>() > 0))
        return false;
    std::set<std::string> seen;
    for (auto it = modules->begin(); it != modules->end(); ++it) {
        const std::string& key = it.key();
        if (key.size() != 2 || key[0] != 'M' || key[1] < '1' || key[1] > '9') return false;
        if (!valid_row(it.value(), seen)) return false;
    }
    return true;
}

// The owner becomes part of the file name, so both callers check it with `valid_key` first. Keep
// that order for any new caller.
QString FocusDiagnosticStore::path_of(const QString& owner) {
    return Paths::user_file(QString::fromLatin1(DIRECTORY) + QLatin1Char('/') + owner + QStringLiteral(".json"));
}

json FocusDiagnosticStore::load_report(const QObject* root) {
    const QString owner = AdaptiveChainStore::context(root);
    if (!AdaptiveChainStore::valid_key(owner)) return json::object();
    QByteArray bytes;
    // A missing, unreadable or oversized file gives the same empty object as having no report.
    if (Files::read_capped(path_of(owner), MAX_BYTES, &bytes) != Files::ReadStatus::Ok) return json::object();
    // With exceptions off, broken JSON yields a discarded value, which is no object and so fails
    // `valid`.
    json value = json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    return valid(value, owner) ? value : json::object();
}

bool FocusDiagnosticStore::save(const QObject* root, const QString& owner, const json& report) {
    // The key is checked again just before the write: another learner's answers never land here.
    if (owner.isEmpty() || AdaptiveChainStore::context(root) != owner || !AdaptiveChainStore::valid_key(owner))
        return false;
    if (!valid(report, owner)) return false;
    // Invalid UTF-8 is written as replacement characters; the default handler would throw.
    const std::string text = report.dump(-1, ' ', false, json::error_handler_t::replace);
    // The limit is the one used for reading, so a report too large to load again is not written.
    if (qint64(text.size()) > MAX_BYTES) return false;
    // Makes the folder with its parents; a failed write leaves the previous report.
    return Files::atomic_write(path_of(owner), QByteArray::fromStdString(text));
}
