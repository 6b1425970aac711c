#pragma once
#include <QByteArray>
#include <QString>

#include <QtCore/qcontainerfwd.h>

namespace Files {

// Reads a whole file when it is at most max_bytes long; the size is checked before reading.
enum class ReadStatus { Ok, Missing, TooLarge, Unreadable };
ReadStatus read_capped(const QString& path, qint64 max_bytes, QByteArray* out);

// Writes a temporary file of its own beside path (<path>.tmp-<process>-<serial>), flushes and syncs
// it, renames it over path and syncs the folder: a reader sees the old file or the new one, never
// a half-written one, a power cut cannot undo the rename, and two writers of one path never share
// a temporary file. A write that lands removes what writers killed before their rename left.
// Refuses when a folder on the way is a file.
inline constexpr char TEMPORARY_INFIX[] = ".tmp-";
bool atomic_write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The temporary files of path's writes left behind (by a write killed before its rename).
QStringList temporaries_of(const QString& path);
// Removes them, as when what path held must be gone (a session signed out).
void remove_temporaries(const QString& path);

// Writes path whole (created or truncated) and syncs it, with no rename: for stores that move their
// own temporary, backup and target files. They call before_rename() before their first rename.
bool write_synced(const QString& path, const QByteArray& bytes, QString* error = nullptr);
void before_rename(const QString& path);

// Appends to path (created when missing) and syncs the data before returning: for journals, whose
// readers ignore a last line cut short by a crash. Not for files rewritten whole.
bool append_synced(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// atomic_write on the one writer thread, so a store saved on every answer or award does not wait
// for the device. Checks that need no waiting (a folder in the way) are made here and fail at
// once; a later failure is logged with failure_line. Writes of one path land in order, and a newer
// write replaces an older one still waiting. Reading a path through read_capped waits for its write.
bool atomic_write_later(const QString& path, QByteArray bytes, const char* failure_line = nullptr,
                        QString* error = nullptr);

// The checks of a write that need no waiting: no folder stands where the file goes and no file where
// a folder on the way goes (missing folders are made). For writers that write on their own thread.
bool can_write(const QString& path, QString* error = nullptr);

// Waits until the write of path handed to the writer thread, if any, has landed or failed.
void wait_for_write(const QString& path);

// Waits until every write handed to the writer thread is on disk or has failed. The app calls it
// before it goes to the background or quits; it is also called at exit.
void flush_writes();

// Called between the synced temporary file and the rename; tests stop the process there to show
// that an interrupted write leaves the old file whole. Null in the app.
using RenameHook = void (*)(const QString& path);
void set_rename_hook(RenameHook hook);

// Syncs a folder itself, so that a rename inside it survives a power cut; false when it cannot.
bool sync_folder(const QString& folder);

}  // namespace Files
