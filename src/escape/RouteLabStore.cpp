/*
 * Keeps the route lab's progress and motion flag in one JSON file with a backup. Reading tries the
 * main file, then the backup, then settles for an empty object. A change reads the whole root,
 * edits its own part and hands the root to commit, so other contexts and the flag survive. Stored
 * entries are filtered on reading, so damaged values count as absent.
 */
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"
#include "escape/EscapeModel.h"
#include "escape/RouteLabModel.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

using json = nlohmann::json;

const QString RouteLabModel::SAVE = QStringLiteral("route_lab_v1.json");
const QString RouteLabModel::BACKUP = QStringLiteral("route_lab_v1.json.bak");

namespace {

// A file's root object, with a contexts that is not an object and a flag that is not a bool
// repaired in memory; nothing for a file missing, over the cap, broken or not an object.
std::optional<json> candidate(const QString& name) {
    json root;
    if (StoreFile::load_object(Paths::user_file(name), root, RouteLabModel::MAX_SAVE_BYTES) != StoreFile::Load::Ok)
        return {};
    // A missing contexts stays missing, but a present one is an object from here on, which record
    // relies on when it indexes into it.
    const auto contexts = root.find("contexts");
    if (contexts != root.end() && !contexts->is_object()) *contexts = json::object();
    const auto flag = root.find("reduced_motion");
    if (flag != root.end() && !flag->is_boolean()) *flag = false;
    return root;
}

bool write(const QString& name, const json& root) {
    const QByteArray bytes = JsonFile::dump_compact(root);
    // Even an empty object dumps to "{}", so no bytes means the dump failed and the file on disk
    // is left alone.
    return !bytes.isEmpty() && Files::atomic_write(Paths::user_file(name), bytes);
}

// The main file's previous content goes to the backup first, so a write that dies half way
// leaves one of the two readable.
bool commit(const json& root) {
    // An unreadable main file gives nothing here, so it does not overwrite a backup that may still
    // be good.
    const std::optional<json> main = candidate(RouteLabModel::SAVE);
    if (main && !write(RouteLabModel::BACKUP, *main)) return false;
    if (!write(RouteLabModel::SAVE, root)) return false;
    if (!main && !candidate(RouteLabModel::BACKUP)) write(RouteLabModel::BACKUP, root);  // a first save
    return true;
}

// A stored score counts only as a whole number from 400 to 1000 in steps of 100, however the
// number was written; 0 for none.
int best_score(const json& entry) {
    const auto it = entry.find("best_score");
    if (it == entry.end() || !it->is_number()) return 0;
    const double value = it->get<double>();
    // The range test also keeps the conversion to int within bounds. 800.0 passes; 850 is stopped
    // by the remainder below.
    if (!std::isfinite(value) || std::floor(value) != value || value < 400 || value > 1000) return 0;
    const int score = int(value);
    return score % 100 == 0 ? score : 0;
}

// Strict on type: a 1 or the text "true" counts as false.
bool is_true(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Walks LEVELS rather than the stored map, so unknown ids and entries not done are left out. Since
// record writes this result back, they disappear from that context at its next save.
RouteCompletions clean(const json& root, const std::string& key) {
    RouteCompletions out;
    const auto contexts = root.find("contexts");
    if (contexts == root.end() || !contexts->is_object()) return out;
    const auto map = contexts->find(key);
    if (map == contexts->end() || !map->is_object()) return out;
    for (const RouteLevel& level : RouteLabModel::LEVELS) {
        const auto entry = map->find(level.id.toStdString());
        if (entry == map->end() || !entry->is_object() || !is_true(*entry, "done")) continue;
        out.insert(level.id, RouteCompletion{true, is_true(*entry, "independent"), best_score(*entry)});
    }
    return out;
}

json to_json(const RouteCompletions& map) {
    json out = json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        json entry{{"done", true}, {"independent", it->independent}};
        // A score of 0 is left out, and best_score reads the absence back as 0.
        if (it->best_score > 0) entry["best_score"] = it->best_score;
        out[it.key().toStdString()] = std::move(entry);
    }
    return out;
}

}  // namespace

json RouteLabModel::read_save() {
    if (std::optional<json> main = candidate(SAVE)) return *main;
    if (std::optional<json> backup = candidate(BACKUP)) return *backup;
    return json::object();
}

// Names the entry under contexts; completed and record both use it, so they meet at the same
// progress.
QString RouteLabModel::key() { return EscapeModel::context(); }

RouteCompletions RouteLabModel::completed() { return clean(read_save(), key().toStdString()); }

bool RouteLabModel::record(int index, const QVariantList& p, int prediction, bool assisted, int attempts) {
    // A successful evaluate also proves the index in range, which LEVELS[index] below needs.
    if (!available() || !evaluate(index, p, prediction).ok) return false;
    json root = read_save();
    const std::string here = key().toStdString();
    RouteCompletions map = clean(root, here);
    const RouteCompletion old = map.value(LEVELS[index].id, RouteCompletion{false, false, 0});
    // A replay never lowers a result: with 800 stored, a fifth attempt worth 600 leaves 800. In
    // the same way, independent stays true after a later assisted run.
    const int best = std::max(old.best_score, challenge_points(attempts, assisted));
    map.insert(LEVELS[index].id, RouteCompletion{true, old.independent || !assisted, best});
    if (!root.contains("contexts")) root["contexts"] = json::object();
    root["contexts"][here] = to_json(map);
    return commit(root);
}

bool RouteLabModel::reduced_motion() {
    const json root = read_save();
    const auto flag = root.find("reduced_motion");
    return flag != root.end() && flag->is_boolean() && flag->get<bool>();
}

// Works before any mission is done: the save then holds only the flag, and clean reads the missing
// contexts as no completions.
bool RouteLabModel::set_reduced_motion(bool value) {
    json root = read_save();
    root["reduced_motion"] = value;
    return commit(root);
}
