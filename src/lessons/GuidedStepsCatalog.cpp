/*
 * Serves guided step modules from packaged JSON files, limited to a fixed table of ids. Lookups go
 * through cached, which reads a file on first use and keeps the parsed result on the application
 * object; module and metadata build their answers from it. eligible compares a module's level and
 * streams with the current learner, and available lists the modules that pass.
 */
#include "lessons/GuidedStepsCatalog.h"

#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"

#include <QCoreApplication>
#include <QHash>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
struct Module {
    const char* id;
    const char* chapter;
};
// The order here is the order of IDS and of the list available returns. An id without a row is
// refused by cached, even if its file exists.
const Module MODULES[] = {
    {"equations_4am", "M6"},        {"thales_4am", "M2"},           {"chain_3as", "M3"},
    {"limits_direct_3as", "M2"},    {"limits_factor_3as", "M2"},    {"limits_conjugate_3as", "M2"},
    {"limits_infinity_3as", "M2"},
};

// The parsed module files by id, for the life of the main loop.
using Cache = std::shared_ptr<QHash<QString, std::shared_ptr<const json>>>;
}  // namespace

// The macro specialises a Qt template and has to stand at global scope, so the unnamed namespace
// is closed before it and reopened after.
Q_DECLARE_METATYPE(Cache)

namespace {
QStringList ids() {
    QStringList out;
    for (const Module& m : MODULES) out << QString::fromLatin1(m.id);
    return out;
}

// Copies of the returned pointer share one hash, so an insert through any of them is seen by later
// calls. Without an application object it is null, and files are then read each time.
Cache cache() {
    QObject* loop = QCoreApplication::instance();
    if (!loop) return {};
    Cache held = Node::get_meta(loop, GuidedStepsCatalog::CACHE_KEY).value<Cache>();
    if (!held) {
        held = std::make_shared<Cache::element_type>();
        Node::set_meta(loop, GuidedStepsCatalog::CACHE_KEY, QVariant::fromValue(held));
    }
    return held;
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// MODULES is constant data in the same file, so it is ready when this is initialised at startup.
const QStringList GuidedStepsCatalog::IDS = ids();

QString GuidedStepsCatalog::file_of(const QString& id) {
    return QStringLiteral("curriculum/guided_steps/") + id + QStringLiteral(".json");
}

QString GuidedStepsCatalog::chapter(const QString& id) {
    for (const Module& m : MODULES)
        if (id == QLatin1String(m.id)) return QString::fromLatin1(m.chapter);
    return {};
}

// Returns null for an unlisted id and for a file that cannot be read, cannot be parsed or does not
// hold an object. The result is shared with the cache, hence const.
std::shared_ptr<const json> GuidedStepsCatalog::cached(const QString& id) {
    if (!IDS.contains(id)) return {};
    Cache held = cache();
    if (held) {
        auto it = held->constFind(id);
        if (it != held->constEnd()) return *it;
    }
    bool read = false;
    const QByteArray bytes = Paths::read_packaged(file_of(id), &read);
    auto parsed = std::make_shared<json>();
    // Not kept unless it is an object, so a file put right is read again on the next call.
    if (!read || !JsonFile::parse(bytes, *parsed) || !parsed->is_object()) return {};
    if (held) held->insert(id, parsed);
    return parsed;
}

// Returns a full copy, so a caller may change it without touching the cached one.
json GuidedStepsCatalog::module(const QString& id) {
    const auto file = cached(id);
    return file ? json(*file) : json::object();
}

// An unavailable module gives an empty object. Otherwise a field that is missing or of the wrong
// type becomes an empty string, an empty array or 0.
json GuidedStepsCatalog::metadata(const QString& id) {
    const auto file = cached(id);
    if (!file) return json::object();
    auto streams = file->find("streams");
    auto tasks = file->find("tasks");
    return {{"id", id.toStdString()},
            {"title", text(*file, "title")},
            {"level", text(*file, "level")},
            {"streams", streams != file->end() && streams->is_array() ? *streams : json::array()},
            {"kind", text(*file, "kind")},
            {"task_count", tasks != file->end() && tasks->is_array() ? tasks->size() : 0}};
}

bool GuidedStepsCatalog::eligible(const QObject*, const QString& id) {
    if (!Services::find(QStringLiteral("Profile"))) return false;
    const auto file = cached(id);
    if (!file) return false;
    const std::string level = text(*file, "level");
    // The empty level is refused first, since it would otherwise match a learner whose year is
    // empty.
    if (level.empty() || LearnerScope::year().toStdString() != level) return false;
    auto streams = file->find("streams");
    if (streams == file->end() || !streams->is_array()) return false;
    const json stream = LearnerScope::effective_stream().toStdString();
    for (const json& s : *streams)
        if (s.is_string() && s == stream) return true;
    return false;
}

// Only the files are cached: level and stream are compared again at each call, so a change of
// learner shows at once.
json GuidedStepsCatalog::available(const QObject* root) {
    json out = json::array();
    for (const QString& id : IDS)
        if (eligible(root, id)) out.push_back({{"id", id.toStdString()}, {"title", text(*cached(id), "title")}});
    return out;
}
