#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

// Native plugins by their registered names, as the platform offers them. Services find a plugin,
// then talk to it by method and signal names (MetaCall), so any object with the expected names can
// serve: a platform bridge, a desktop implementation, or a test's fake.
namespace Plugins {

void register_plugin(const QString& name, QObject* plugin);
void unregister_plugin(const QString& name);
void clear();  // tests
QObject* find(const QString& name);
QObject* find_first(const QStringList& names);  // the first registered of the names, or null

}  // namespace Plugins
