#pragma once
#include <QString>

// The app's own libraries built beside it and loaded at their first need, so a start does not load
// what they link (FFmpeg, QtMultimedia).
namespace AppModules {
// Where a module is: the path set for it (tests and benchmarks), else its file beside the app.
QString path(const QString& set, const QString& file_name);
// The entry named symbol of the module at path; null, with a warning that begins with missing,
// when it cannot be loaded. A loaded module stays loaded: what it made may live until the app ends.
void* entry(const QString& path, const char* symbol, const char* missing);
}  // namespace AppModules
