#include "engine/plugins/MediaModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>

namespace {
QString& file_setting() {
    static QString path;
    return path;
}
}  // namespace

QString MediaModule::file() {
    const QString& set = file_setting();
    if (!set.isEmpty()) return set;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + FILE_NAME;
}

void MediaModule::set_file(const QString& path) { file_setting() = path; }

// Tried once for each file: a module that is missing stays missing for the run and is reported
// once. A module is never unloaded, as players, videos and cameras made by it live until the app ends.
MediaModule* MediaModule::get() {
    static bool tried = false;
    static QString tried_file;
    static MediaModule* module = nullptr;
    const QString wanted = file();
    if (tried && wanted == tried_file) return module;
    tried = true;
    tried_file = wanted;
    // Qt's FFmpeg backend, which the app ships with anyway: Qt 6.4's GStreamer backend crashes
    // making a player where GStreamer's own plugins are missing.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QLibrary library(wanted);
    auto* entry = library.load() ? reinterpret_cast<Entry>(library.resolve(ENTRY_SYMBOL)) : nullptr;
    if (!entry)
        qWarning().noquote() << "media: no QtMultimedia module, so no sound, video or camera:" << library.errorString();
    module = entry ? entry() : nullptr;
    return module;
}
