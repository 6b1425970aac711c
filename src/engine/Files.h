#pragma once
#include <QByteArray>
#include <QString>

namespace Files {

// Reads a whole file when it is at most max_bytes long; the size is checked before reading.
enum class ReadStatus { Ok, Missing, TooLarge, Unreadable };
ReadStatus read_capped(const QString& path, qint64 max_bytes, QByteArray* out);

// Writes <path>.tmp, flushes and syncs it, then renames it over path: a reader sees the old file
// or the new one, never a half-written one. Refuses when a folder on the way is a file.
bool atomic_write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Called between the synced temporary file and the rename; tests stop the process there to show
// that an interrupted write leaves the old file whole. Null in the app.
using RenameHook = void (*)(const QString& path);
void set_rename_hook(RenameHook hook);

// Plain whole-file write, for the few older stores that write in place.
bool write_plain(const QString& path, const QByteArray& bytes);

}  // namespace Files
