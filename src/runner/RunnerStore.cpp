/*
 * Replaces a stored file by writing the new text to a temporary file and renaming it into place. A
 * usable old target waits under the backup name meanwhile, and returns if the last rename fails.
 */
#include "runner/RunnerStore.h"

#include "engine/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace RunnerStore {

namespace {
bool move(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
}  // namespace

bool replace(const Names& names, const QByteArray& text, const std::function<bool(const QString&)>& usable) {
    const QString folder = QFileInfo(names.target).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    if (!Files::write_synced(names.temporary, text)) return false;
    Files::before_rename(names.target);

    bool moved_aside = false;
    if (QFileInfo::exists(names.target)) {
        // An unusable target is deleted rather than moved, so it never overwrites an existing
        // backup.
        if (usable(names.target)) {
            if (QFileInfo::exists(names.backup)) QFile::remove(names.backup);
            if (!move(names.target, names.backup)) return false;
            moved_aside = true;
        } else if (!QFile::remove(names.target)) {
            return false;
        }
    }
    if (!move(names.temporary, names.target)) {
        if (moved_aside) move(names.backup, names.target);
        Files::sync_folder(folder);
        return false;
    }
    // The backup goes only now, once the new file stands under the target name.
    if (QFileInfo::exists(names.backup)) QFile::remove(names.backup);
    // The renames last only once the folder's entries are on disk.
    Files::sync_folder(folder);
    return true;
}

}  // namespace RunnerStore
