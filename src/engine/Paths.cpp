/*
 * Resolves file locations from two process-wide settings: the data folder, worked out when first
 * needed, and an override folder that is tried before the compiled-in resources.
 */
#include "engine/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Paths {
namespace {
QString g_data_dir;
QString g_override;
}  // namespace

QString data_dir() {
    // Empty means not chosen yet, so set_data_dir() with an empty string brings the default back
    // on the next call.
    if (g_data_dir.isEmpty()) {
        g_data_dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (g_data_dir.isEmpty()) g_data_dir = QDir::homePath() + "/.qalamiro";
    }
    QDir().mkpath(g_data_dir);
    return g_data_dir;
}

void set_data_dir(const QString& dir) { g_data_dir = dir; }

QString user_file(const QString& name) { return data_dir() + QLatin1Char('/') + name; }

QString packaged(const QString& relative) {
    if (!g_override.isEmpty()) {
        QString candidate = g_override + QLatin1Char('/') + relative;
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return QStringLiteral(":/data/") + relative;
}

bool packaged_exists(const QString& relative) {
    // Two dots in a row are refused anywhere, even in "a..b", so no parent step can lead out of
    // the override folder.
    if (relative.isEmpty() || relative.contains(QLatin1String(".."))) return false;
    QFileInfo info(packaged(relative));
    return info.exists() && info.isFile();
}

QByteArray read_packaged(const QString& relative, bool* ok, qint64 max_bytes) {
    if (ok) *ok = false;
    if (!packaged_exists(relative)) return {};
    QFile file(packaged(relative));
    if (!file.open(QIODevice::ReadOnly) || file.size() > max_bytes) return {};
    // Asks for one byte over the limit, so a file that grew after the size check is refused rather
    // than cut short.
    QByteArray bytes = file.read(max_bytes + 1);
    if (bytes.size() > max_bytes) return {};
    if (ok) *ok = true;
    return bytes;
}

void set_packaged_override(const QString& dir) { g_override = dir; }

}  // namespace Paths
