#pragma once
#include <QString>

// The app's own libraries built beside it and loaded at their first need, so a start does not load
// what they link (FFmpeg, QtMultimedia, QtNetwork).
namespace AppModules {
// Where a module is: the path set for it (tests and benchmarks), else its file beside the app.
QString path(const QString& set, const QString& file_name);
// The entry named symbol of the module at path; null, with a warning that begins with missing,
// when it cannot be loaded. A loaded module stays loaded: what it made may live until the app ends.
void* entry(const QString& path, const char* symbol, const char* missing);

// One module and its entry, tried once for each file: a module that is missing stays missing for
// the run and is reported once, until another file is set.
class Module {
public:
    Module(QString file_name, const char* symbol, const char* missing)
        : _file_name(std::move(file_name)), _symbol(symbol), _missing(missing) {}
    QString file() const { return path(_set, _file_name); }
    void set_file(const QString& path) { _set = path; }
    void* entry();

private:
    QString _file_name, _set, _tried_file;
    const char* _symbol;
    const char* _missing;
    bool _tried = false;
    void* _entry = nullptr;
};
}  // namespace AppModules
