/*
 * Maps paths to factories and builds screens on request. instantiate() writes the path onto the
 * new root as a dynamic property and path_of() reads it back, so a screen can be recognised
 * without knowing its class.
 */
#include "engine/ScreenRegistry.h"

#include <QWidget>

namespace {
constexpr const char* kPathProperty = "scene_file_path";
}

ScreenRegistry& ScreenRegistry::instance() {
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(const QString& path, Factory factory) {
    // Keeps each path unique: adding a known path replaces its factory and moves it to the end of
    // paths().
    remove(path);
    _entries.push_back({path, std::move(factory)});
}

void ScreenRegistry::remove(const QString& path) {
    std::erase_if(_entries, [&](const Entry& e) { return e.path == path; });
}

bool ScreenRegistry::exists(const QString& path) const {
    if (path.isEmpty()) return false;
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.path == path; });
}

QWidget* ScreenRegistry::instantiate(const QString& path, QWidget* parent) const {
    for (const Entry& e : _entries) {
        if (e.path != path) continue;
        // exists() looks at the path alone, so a known path can still give null here when its
        // factory is empty or returns nothing.
        QWidget* root = e.factory ? e.factory(parent) : nullptr;
        // Stage::screens() lists only children that carry this tag.
        if (root) root->setProperty(kPathProperty, path);
        return root;
    }
    return nullptr;
}

QStringList ScreenRegistry::paths() const {
    QStringList out;
    for (const Entry& e : _entries) out << e.path;
    return out;
}

void ScreenRegistry::clear() { _entries.clear(); }

QString ScreenRegistry::path_of(const QObject* screen) {
    return screen ? screen->property(kPathProperty).toString() : QString();
}
