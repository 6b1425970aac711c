/*
 * Serves lesson documents by name: the first request reads and parses the packaged file, and later
 * ones are answered from a map held in State. The field getters go through load_lesson and pick
 * one member of the document, so asking for a field may itself trigger the read. The result is a
 * reference into that map or to a shared empty value, so callers need no null test. Listing the
 * lessons looks only at the folder and neither uses nor fills the map.
 */
#include "learner/review/LessonManager.h"

#include "engine/Log.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <QDir>
#include <nlohmann/json.hpp>

#include <unordered_map>

using nlohmann::json;

const QString LessonManager::LESSONS_DIR = QStringLiteral("lessons/");

struct LessonManager::State {
    // Node-based, so references handed out stay valid as documents are added.
    std::unordered_map<QString, json> documents;
    // Goes up after a successful read and before parsing: a cache hit adds nothing, while a
    // malformed file adds one on each request.
    int reads = 0;
};

namespace {
const json& empty_object() {
    static const json none = json::object();
    return none;
}

const json& empty_list() {
    static const json none = json::array();
    return none;
}

// The result points into document or to a static empty value, so document must outlive it.
const json& field_of(const json& document, const char* key, bool list) {
    // A field of the wrong kind reads as absent.
    auto it = document.find(key);
    if (it == document.end() || (list ? !it->is_array() : !it->is_object())) return list ? empty_list() : empty_object();
    return *it;
}

void log_error(const char* what, const QString& path) {
    qCritical("LessonManager: %s -> %s", what, qUtf8Printable(path));
}
}  // namespace

LessonManager::LessonManager(QObject* parent) : QObject(parent), _s(std::make_unique<State>()) {}

LessonManager::~LessonManager() = default;

const json& LessonManager::load_lesson(const QString& lesson_file) {
    auto cached = _s->documents.find(lesson_file);
    if (cached != _s->documents.end()) return cached->second;
    const QString path = LESSONS_DIR + lesson_file + QStringLiteral(".json");
    if (!Paths::packaged_exists(path)) {
        log_error("file not found", path);
        return empty_object();
    }
    QByteArray text;
    if (Files::read_capped(Paths::packaged(path), MAX_LESSON_BYTES, &text) != Files::ReadStatus::Ok) {
        log_error("cannot open", path);
        return empty_object();
    }
    ++_s->reads;
    json document;
    if (!JsonFile::parse(text, document, MAX_LESSON_BYTES) || !document.is_object()) {
        log_error("JSON parse error", path);
        return empty_object();
    }
#ifndef QT_NO_DEBUG
    qCDebug(lcLoad, "LessonManager: loaded %s", qUtf8Printable(lesson_file));
#endif
    // The reference has to come from the stored entry, as the local document is moved from and
    // ends here.
    return _s->documents.emplace(lesson_file, std::move(document)).first->second;
}

const json& LessonManager::get_sections(const QString& lesson_file) {
    return field_of(load_lesson(lesson_file), "sections", true);
}

const json& LessonManager::get_objectives(const QString& lesson_file) {
    return field_of(load_lesson(lesson_file), "objectives", true);
}

const json& LessonManager::get_practice(const QString& lesson_file) {
    return field_of(load_lesson(lesson_file), "practice", false);
}

QStringList LessonManager::list_lessons() const {
    QDir folder(Paths::packaged(QStringLiteral("lessons")));
    if (!folder.exists()) return {};
    QStringList names;
    // The packaging may add ".remap" or ".import" to a file's name.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QString name = entry.fileName();
        // Suffixes go before the .json test: "intro.json.remap" becomes "intro.json", then
        // "intro".
        if (name.endsWith(QLatin1String(".remap"))) name.chop(6);
        if (name.endsWith(QLatin1String(".import"))) name.chop(7);
        if (!name.endsWith(QLatin1String(".json"))) continue;
        name.chop(5);
        names.append(name);
    }
    names.sort();
    // A file and its ".import" companion yield the same name, which must be listed once.
    names.removeDuplicates();
    return names;
}

int LessonManager::file_reads() const { return _s->reads; }
