/*
 * Resolves a library path, loads the library and looks up one symbol, while Module::entry()
 * remembers the outcome for the path it last tried.
 */
#include "engine/plugins/AppModules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>

namespace AppModules {

QString path(const QString& set, const QString& file_name) {
    if (!set.isEmpty()) return set;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + file_name;
}

void* entry(const QString& path, const char* symbol, const char* missing) {
    QLibrary library(path);
    void* found = library.load() ? reinterpret_cast<void*>(library.resolve(symbol)) : nullptr;
    if (!found) qWarning().noquote() << missing << library.errorString();
    return found;
}

void* Module::entry() {
    const QString wanted = file();
    // A null _entry is a remembered result too, so _tried, not the pointer, tells whether a load
    // was attempted.
    if (_tried && wanted == _tried_file) return _entry;
    _tried = true;
    _tried_file = wanted;
    _entry = AppModules::entry(wanted, _symbol, _missing);
    return _entry;
}

}  // namespace AppModules
