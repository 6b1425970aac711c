#pragma once
#include <QByteArray>
#include <QString>

// Where files live: the learner's private data folder, and the packaged read-only data compiled in
// as resources under ":/data", which tests may shadow with a folder of their own.
namespace Paths {

QString data_dir();                       // created on first use
void set_data_dir(const QString& dir);    // tests and tools
QString user_file(const QString& name);   // data_dir()/name

// Packaged data, by the app's own relative path ("games/catalog.json").
QString packaged(const QString& relative);  // a path QFile can open: override folder first
bool packaged_exists(const QString& relative);
// The whole file, when it is at most max_bytes long; *ok says whether it was read.
constexpr qint64 MAX_PACKAGED_BYTES = 32 * 1024 * 1024;
QByteArray read_packaged(const QString& relative, bool* ok = nullptr, qint64 max_bytes = MAX_PACKAGED_BYTES);
void set_packaged_override(const QString& dir);  // empty to clear

}  // namespace Paths
