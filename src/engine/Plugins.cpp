/*
 * Keeps a process-wide table from names to plugins without owning them. The QPointer entries read
 * as null once a plugin is destroyed, and registering a name again replaces its entry.
 */
#include "engine/Plugins.h"

#include <QHash>
#include <QPointer>

namespace Plugins {
namespace {
QHash<QString, QPointer<QObject>>& table() {
    static QHash<QString, QPointer<QObject>> plugins;
    return plugins;
}

}  // namespace

void register_plugin(const QString& name, QObject* plugin) {
    if (plugin) table().insert(name, plugin);
}

void unregister_plugin(const QString& name) { table().remove(name); }

void clear() { table().clear(); }

QObject* find(const QString& name) { return table().value(name).data(); }

QObject* find_first(const QStringList& names) {
    for (const QString& name : names)
        if (QObject* p = find(name)) return p;
    return nullptr;
}

}  // namespace Plugins
