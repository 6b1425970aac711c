#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The runner's stores replace a file in steps that keep the last valid content reachable: the new
// text goes to a synced temporary file; a valid target becomes the backup (an unusable one is
// deleted, never kept); the temporary file is renamed over the target, and the backup moved back
// when that fails; the backup is deleted last. Reading falls back to the backup.
namespace RunnerStore {

struct Names {
    QString target;
    QString backup;
    QString temporary;
};

// usable says whether the file at a path holds valid content. False at the first step that fails.
bool replace(const Names& names, const QByteArray& text, const std::function<bool(const QString&)>& usable);

}  // namespace RunnerStore
