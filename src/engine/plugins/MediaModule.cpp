#include "engine/plugins/MediaModule.h"

#include "engine/plugins/AppModules.h"

namespace {
QString& file_setting() {
    static QString path;
    return path;
}
}  // namespace

QString MediaModule::file() { return AppModules::path(file_setting(), FILE_NAME); }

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
    auto* entry = reinterpret_cast<Entry>(
        AppModules::entry(wanted, ENTRY_SYMBOL, "media: no QtMultimedia module, so no sound, video or camera:"));
    module = entry ? entry() : nullptr;
    return module;
}
