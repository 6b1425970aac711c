#include "engine/ConfigFile.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"
#include "escape/EscapeModel.h"

#include <QFileInfo>
#include <cmath>

using json = nlohmann::json;

const QString EscapeModel::SAVE = QStringLiteral("escape_classroom_v1.json");
const QString EscapeModel::BACKUP = QStringLiteral("escape_classroom_v1.json.bak");
const QString EscapeModel::PREFS = QStringLiteral("escape_classroom_prefs.cfg");

namespace {

constexpr const char* COMPONENT = "EscapeModel";

struct Read {
    json root = json::object();  // empty when the file gave nothing usable
    bool unusable = false;       // the file is there but could not be used
    QString reason;
};

// One file: missing, over the cap (judged before parsing), broken, not an object, or with a
// contexts that is not an object all read as empty; so does a file holding an empty object.
Read read_file(const QString& name) {
    Read out;
    json value;
    const StoreFile::Load loaded = StoreFile::load_object(Paths::user_file(name), value, EscapeModel::MAX_BYTES, &out.reason);
    if (loaded == StoreFile::Load::Missing) return out;
    if (loaded == StoreFile::Load::Bad) {
        out.unusable = true;
        return out;
    }
    const auto contexts = value.find("contexts");
    if (contexts != value.end() && !contexts->is_object()) {
        out.unusable = true;
        out.reason = QStringLiteral("a save whose contexts is not an object");
        return out;
    }
    out.root = std::move(value);
    return out;
}

// A stored best score counts only as a whole number from 1200 to 1500 in steps of 25, however
// the number was written.
int valid_record(const json& records, const QString& context) {
    if (!records.is_object()) return 0;
    const auto it = records.find(context.toStdString());
    if (it == records.end() || !it->is_number()) return 0;
    const double value = it->get<double>();
    if (!std::isfinite(value) || std::floor(value) != value || value < 1200 || value > 1500) return 0;
    const int score = int(value);
    return score % 25 == 0 ? score : 0;
}

// A file the store is about to replace but could not use is kept aside first, so whatever
// progress it still held can be recovered by hand.
void keep_aside_if_unusable(const QString& name, const Read& read) {
    const QString path = Paths::user_file(name);
    if (read.unusable && QFileInfo(path).isFile()) StoreFile::keep_aside(COMPONENT, path, read.reason);
}

}  // namespace

json EscapeModel::read_root() {
    Read save = read_file(SAVE);
    if (!save.root.empty()) return save.root;
    return read_file(BACKUP).root;
}

json EscapeModel::load_session() {
    const json root = read_root();
    const auto contexts = root.find("contexts");
    if (contexts == root.end()) return json::object();
    const auto entry = contexts->find(context().toStdString());
    return entry == contexts->end() ? json::object() : clean(*entry);
}

int EscapeModel::best_score() {
    const json root = read_root();
    const auto records = root.find("records");
    return records == root.end() ? 0 : valid_record(*records, context());
}

bool EscapeModel::store(const json& session) {
    const json cleaned = clean(session);
    if (!available() || cleaned.empty()) return false;
    const QString here = context();
    const std::string key = here.toStdString();

    // Each file is read once: the save, else the backup, gives the root to build on.
    const Read save = read_file(SAVE);
    const Read backup = read_file(BACKUP);
    json root = save.root.empty() ? backup.root : save.root;
    if (!root.contains("contexts")) root["contexts"] = json::object();
    root["contexts"][key] = cleaned;
    if (cleaned["escaped"].get<bool>() && cleaned["challenge"].get<bool>() && cleaned["tracked"].get<bool>()) {
        json& records = root["records"];
        const int kept = valid_record(records, here);
        if (!records.is_object()) records = json::object();
        records[key] = std::max(kept, challenge_score(cleaned));
    }
    const QByteArray bytes = JsonFile::dump_compact(root);
    if (bytes.isEmpty()) return false;

    // The backup takes the save's content only when the save is readable, so a damaged save never
    // overwrites the last good copy.
    if (!save.root.empty()) {
        keep_aside_if_unusable(BACKUP, backup);
        if (!Files::atomic_write(Paths::user_file(BACKUP), JsonFile::dump_compact(save.root))) return false;
    }
    keep_aside_if_unusable(SAVE, save);
    if (!Files::atomic_write(Paths::user_file(SAVE), bytes)) return false;
    // A backup left empty (missing or unusable, and not just written) takes the new content too.
    if (save.root.empty() && backup.root.empty()) {
        keep_aside_if_unusable(BACKUP, backup);
        Files::atomic_write(Paths::user_file(BACKUP), bytes);
    }
    return true;
}

bool EscapeModel::reduced_motion() {
    ConfigFile prefs;
    if (!prefs.load(Paths::user_file(PREFS))) return false;
    const QVariant value = prefs.get_value(QStringLiteral("accessibility"), QStringLiteral("reduced_motion"), false);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void EscapeModel::set_reduced_motion(bool on) {
    const QString path = Paths::user_file(PREFS);
    ConfigFile old;
    QString reason;
    if (old.read(path, &reason) == ConfigFile::Load::Bad && QFileInfo(path).isFile())
        StoreFile::keep_aside(COMPONENT, path, reason);
    ConfigFile prefs;
    prefs.set_value(QStringLiteral("accessibility"), QStringLiteral("reduced_motion"), on);
    prefs.save(path);  // a lost preference only brings the animations back
}
