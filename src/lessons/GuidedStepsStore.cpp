/*
 * Keeps the progress of one learner in one module as a JSON file named by a hash. load_state and
 * save take the same path: access first, then the key, then valid() over the whole state, so what
 * save accepts is judged by the same rules when it is read back. valid() measures the state
 * against the packaged module as cached now, so progress on a task the module does not contain is
 * refused. The helpers in the unnamed namespace turn missing or mistyped fields into a plain
 * refusal instead of a JSON exception.
 */
#include "lessons/GuidedStepsStore.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using nlohmann::json;

const QString GuidedStepsStore::DIRECTORY = QStringLiteral("guided_steps_v1");

namespace {
// Closed lists: valid() refuses a state whose phase or status is not spelled exactly like one of
// these words.
const char* const PHASES[] = {"guided", "independent", "retention", "practice"};
const char* const STATUSES[] = {"not_assessed",   "guided_completed", "needs_support",
                                "improving",      "stable_initial",   "guided_review"};
// Every whole number up to 2^53 converts exactly; no step, streak or time comes near it, and a
// larger value (1e300) could not become an integer at all.
constexpr double MAX_WHOLE = 9007199254740992.0;

json failure(const char* error) { return json{{"ok", false}, {"error", error}}; }

// Taking the array by reference gives its length N, so a list can grow without a count to keep in
// step.
template <std::size_t N>
bool one_of(const json& object, const char* key, const char* const (&values)[N]) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    const auto& text = it->get_ref<const std::string&>();
    return std::any_of(std::begin(values), std::end(values), [&](const char* v) { return text == v; });
}

bool is_bool(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean();
}

// A count read as a whole number, fractions cut; none when missing, negative or beyond 2^53.
std::optional<qint64> whole(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    // Tested before is_number_integer, which is true for unsigned values too; reading a huge
    // unsigned value as int64 would wrap it to a wrong number.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= std::uint64_t(MAX_WHOLE) ? std::optional<qint64>(qint64(v)) : std::nullopt;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        return v >= 0 && v <= qint64(MAX_WHOLE) ? std::optional<qint64>(v) : std::nullopt;
    }
    // 2.7 reads as 2, but -0.5 is refused rather than cut to 0, because the sign is tested before
    // the cut.
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0.0 || v > MAX_WHOLE) return std::nullopt;
    return qint64(std::trunc(v));
}

// The result points into `module`, so it must not outlive it. The first task with the id wins;
// null when there is no task list or no match.
const json* task_of(const json& module, const std::string& id) {
    auto tasks = module.find("tasks");
    if (tasks == module.end() || !tasks->is_array()) return nullptr;
    for (const json& task : *tasks) {
        auto own = task.is_object() ? task.find("id") : task.end();
        if (task.is_object() && own != task.end() && own->is_string() && *own == id) return &task;
    }
    return nullptr;
}

// Every step of the task while guided or practising and in a guided proof; else the one check step.
qint64 step_count(const json& module, const json& task, const std::string& phase) {
    auto kind = module.find("kind");
    const bool proof = kind != module.end() && *kind == "guided_proof";
    if (phase == "guided" || phase == "practice" || proof) {
        // A task without a list of steps counts 0, and valid() then refuses any unfinished state
        // of it, since no step is below 0.
        auto steps = task.find("steps");
        return steps != task.end() && steps->is_array() ? qint64(steps->size()) : 0;
    }
    return 1;
}

QString sha256_hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
}  // namespace

QString GuidedStepsStore::file_path(const QString& key) {
    return Paths::user_file(DIRECTORY) + QLatin1Char('/') + key + QStringLiteral(".json");
}

QString GuidedStepsStore::key(const QObject* root, const QString& module_id) {
    if (!GuidedStepsCatalog::IDS.contains(module_id)) return {};
    const QString context = AdaptiveChainStore::context(root);
    if (context.isEmpty()) return {};
    // The digest is 64 hex digits, so it can serve as a file name whatever characters the context
    // holds.
    return sha256_hex(context + QLatin1Char('|') + module_id);
}

bool GuidedStepsStore::valid(const json& value, const QString& module_id) {
    if (!value.is_object()) return false;
    // Held in a local for the whole check, because `task` below points into it.
    const auto module = GuidedStepsCatalog::cached(module_id);
    if (!module) return false;

    auto schema = value.find("schema");
    if (schema != value.end() && !schema->is_number()) return false;
    // A missing schema counts as 0 and so fails against SCHEMA, while 1 and 1.0 compare equal.
    if ((schema == value.end() ? 0.0 : schema->get<double>()) != double(SCHEMA)) return false;
    auto own = value.find("module");
    if (own == value.end() || !own->is_string() || *own != module_id.toStdString()) return false;

    if (!one_of(value, "phase", PHASES) || !one_of(value, "status", STATUSES)) return false;
    auto seen = value.find("seen");
    auto history = value.find("history");
    if (seen == value.end() || !seen->is_array() || seen->size() > std::size_t(MAX_LIST)) return false;
    if (history == value.end() || !history->is_array() || history->size() > std::size_t(MAX_LIST)) return false;
    for (const char* flag : {"finished", "assisted", "support_pending"})
        if (!is_bool(value, flag)) return false;
    // The step is kept for the range check below; the review time and the streak only have to be
    // readable counts.
    const auto step = whole(value, "step");
    if (!step || !whole(value, "review_due") || !whole(value, "streak")) return false;

    auto current = value.find("task");
    if (current == value.end() || !current->is_string()) return false;
    const std::string& task_id = current->get_ref<const std::string&>();
    const json* task = task_of(*module, task_id);
    if (!task) return false;
    const qint64 count = step_count(*module, *task, value.at("phase").get<std::string>());
    const bool finished = value.at("finished").get<bool>();
    // With a count of 4, an unfinished task stands at step 0 to 3 and a finished one at exactly 4.
    // With the single check step, that is 0 while open and 1 when finished.
    if (finished ? *step != count : *step >= count) return false;
    if (finished && value.at("support_pending").get<bool>()) return false;

    // The ids in `seen` must exist in the module and the current task must be among them, so an
    // empty list is refused. Repeated ids pass.
    bool current_seen = false;
    for (const json& id : *seen) {
        if (!id.is_string() || !task_of(*module, id.get<std::string>())) return false;
        current_seen = current_seen || id == task_id;
    }
    if (!current_seen) return false;
    for (const json& event : *history)
        if (!event.is_object() || !is_bool(event, "correct") || !is_bool(event, "assisted")) return false;
    return true;
}

json GuidedStepsStore::load_state(const QObject* root, const QString& module_id) {
    if (!GuidedStepsCatalog::eligible(root, module_id)) return failure("access");
    const QString progress_key = key(root, module_id);
    if (progress_key.isEmpty()) return failure("identity");
    QByteArray bytes;
    switch (Files::read_capped(file_path(progress_key), MAX_BYTES, &bytes)) {
    // No file is a normal start, not an error. The empty object would not pass valid() itself, so
    // a caller has to fill it before it can be saved.
    case Files::ReadStatus::Missing: return json{{"ok", true}, {"state", json::object()}};
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable: return failure("read");
    case Files::ReadStatus::Ok: break;
    }
    json state;
    // Broken JSON and a well-formed but invalid state give the same error, and the file is left as
    // it is.
    if (!JsonFile::parse(bytes, state) || !valid(state, module_id)) return failure("corrupt");
    return json{{"ok", true}, {"state", std::move(state)}};
}

bool GuidedStepsStore::save(const QObject* root, const QString& module_id, const QString& expected_key,
                            const json& state) {
    if (!GuidedStepsCatalog::eligible(root, module_id)) return false;
    // The learner, year or stream may have changed since the caller took the key.
    if (expected_key.isEmpty() || expected_key != key(root, module_id)) return false;
    if (!valid(state, module_id)) return false;
    const QByteArray text = JsonFile::dump_compact(state);
    // The same limit as in load_state, so a written file is not turned away later as too large.
    if (text.size() > MAX_BYTES) return false;
    return Files::atomic_write(file_path(expected_key), text);
}
