#include "engine/plugins/MediaModule.h"

#include "engine/plugins/AppModules.h"

namespace {
AppModules::Module& module() {
    static AppModules::Module m(MediaModule::FILE_NAME, MediaModule::ENTRY_SYMBOL,
                                "media: no QtMultimedia module, so no sound, video or camera:");
    return m;
}
}  // namespace

QString MediaModule::file() { return module().file(); }

void MediaModule::set_file(const QString& path) { module().set_file(path); }

// A module is never unloaded, as players, videos and cameras made by it live until the app ends.
MediaModule* MediaModule::get() {
    // Qt's FFmpeg backend, which the app ships with anyway: Qt 6.4's GStreamer backend crashes
    // making a player where GStreamer's own plugins are missing.
    static const bool backend_chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(backend_chosen);
    auto* entry = reinterpret_cast<Entry>(module().entry());
    return entry ? entry() : nullptr;
}
