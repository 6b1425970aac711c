/*
 * Reads the packaged labs and keeps one learner's progress as a JSON tree that may hold anything.
 * The reading helpers walk down that tree through member, which answers null for whatever is
 * absent, so a damaged record falls back to a default and the rest stays usable. store and
 * mark_solved change the tree in place, and Save owns it between the one read in its constructor
 * and each write. Changing the tree does not touch the disk: the caller edits progress() and then
 * calls write().
 */
#include "geometry/Geometry3ASFiles.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace Geometry3ASFiles {

namespace {

constexpr char COMPONENT[] = "Geometry3ASStudio";

// The pointer refers into the object passed in, so use it before that JSON is changed or
// destroyed. The type test comes first so that callers can chain lookups through values of unknown
// type.
const json* member(const json& object, const QString& key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key.toStdString());
    return it == object.end() ? nullptr : &*it;
}

const json* record(const json& progress, const QString& lab) {
    const json* r = member(progress, lab);
    return r && r->is_object() ? r : nullptr;
}

const json* solved_record(const json& progress, const QString& lab, const QString& id) {
    const json* r = record(progress, lab);
    const json* done = r ? member(*r, QStringLiteral("done")) : nullptr;
    const json* entry = done && done->is_object() ? member(*done, id) : nullptr;
    return entry && entry->is_object() && !entry->empty() ? entry : nullptr;
}

}  // namespace

QString safe_stream(const QString& stream) {
    QString out = stream.trimmed();
    for (QChar& c : out)
        if (QStringLiteral(":/\\?*\"|%<>").contains(c)) c = QLatin1Char('_');
    return out;
}

QString save_path(const QString& effective_stream) {
    return Paths::user_file(QStringLiteral("geometry_3as_%1_v1.json").arg(safe_stream(effective_stream)));
}

// `out` is assigned only after every id in IDS() has been found as an object, so a false return
// leaves the caller's value as it was.
bool read_data(json& out) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(DATA_FILE, &ok, MAX_DATA_BYTES);
    json file;
    if (!ok || !JsonFile::parse(bytes, file, MAX_DATA_BYTES) || !file.is_object()) return false;
    for (const QString& id : Geometry3ASModel::IDS()) {
        const json* lab = member(file, id);
        if (!lab || !lab->is_object()) return false;
    }
    out = std::move(file);
    return true;
}

QString last_lab(const json& progress) {
    const json* last = member(progress, QStringLiteral("last_lab"));
    const QString id = last && last->is_string() ? QString::fromStdString(last->get<std::string>()) : QString();
    return Geometry3ASModel::IDS().contains(id) ? id : QStringLiteral("complex");
}

// A missing record or state becomes an empty object, which clean turns into the lab's defaults, so
// the result has that lab's full set of names.
LabState saved_state(const json& progress, const QString& lab) {
    const json* r = record(progress, lab);
    const json* state = r ? member(*r, QStringLiteral("state")) : nullptr;
    return Geometry3ASModel::clean(lab, state ? *state : json::object());
}

int saved_index(const json& progress, const QString& lab) {
    const json* r = record(progress, lab);
    const json* index = r ? member(*r, QStringLiteral("index")) : nullptr;
    return index ? int(Numbers::whole(*index, Numbers::Range{0, CHALLENGES - 1}, 0)) : 0;
}

bool solved(const json& progress, const QString& lab, const QString& id) { return solved_record(progress, lab, id); }

bool independent(const json& progress, const QString& lab, const QString& id) {
    const json* entry = solved_record(progress, lab, id);
    const json* flag = entry ? member(*entry, QStringLiteral("independent")) : nullptr;
    return flag && flag->is_boolean() && flag->get<bool>();
}

json state_json(const LabState& state) {
    json points = json::object(), p = json::object();
    for (const auto& [name, v] : state.points) points[name.toStdString()] = json::array({v.x(), v.y()});
    for (const auto& [name, v] : state.p) p[name.toStdString()] = v;
    return json{{"points", std::move(points)}, {"p", std::move(p)}};
}

// The type tests must precede the string subscripts: subscripting an array or a number with a key
// throws. A missing lab arrives as null from operator[] and becomes an object here.
void store(json& progress, const QString& lab, const LabState& state, int index) {
    if (!progress.is_object()) progress = json::object();
    json& r = progress[lab.toStdString()];
    if (!r.is_object()) r = json::object();
    r["state"] = state_json(state);
    r["index"] = index;
    progress["last_lab"] = lab.toStdString();
}

// The entry holds a key even when `independent` is false, and that makes it non-empty, which is
// what solved_record tests for.
void mark_solved(json& progress, const QString& lab, const QString& id, bool independent) {
    if (!progress.is_object()) progress = json::object();
    json& r = progress[lab.toStdString()];
    if (!r.is_object()) r = json::object();
    json& done = r["done"];
    if (!done.is_object()) done = json::object();
    done[id.toStdString()] = json{{"independent", independent}};
}

Save::Save(QString path) : _path(std::move(path)), _progress(std::make_unique<json>(json::object())) {
    if (StoreFile::load_store(COMPONENT, _path, *_progress, MAX_SAVE_BYTES, &_aside) == StoreFile::Load::Bad) {
        *_progress = json::object();
        // A damaged file is never written over: the first write sets it aside when this could not.
        _aside_pending = _aside.isEmpty();
    }
}

// Defined here because unique_ptr needs the complete json type to delete it, and the header only
// has the forward declaration.
Save::~Save() = default;

bool Save::write() {
    if (_aside_pending) {
        // A damaged file that has since disappeared needs no setting aside. If it exists and
        // cannot be moved, the write stops before it would replace that file, and the flag stays
        // set so the next call tries again.
        if (QFileInfo::exists(_path) && StoreFile::set_aside(_path).isEmpty()) {
            qWarning("%s: %s could not be set aside; progress not saved", COMPONENT, qPrintable(_path));
            return false;
        }
        _aside_pending = false;
    }
    QString error;
    if (!Files::atomic_write(_path, JsonFile::dump_compact(*_progress), &error)) {
        qWarning("%s: Failed to save progress: %s", COMPONENT, qPrintable(error));
        return false;
    }
    return true;
}

}  // namespace Geometry3ASFiles
