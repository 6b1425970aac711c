#include "engine/plugins/DesktopLiveBroadcaster.h"

#include "engine/FrameClock.h"
#include "engine/plugins/AppModules.h"
#include "engine/plugins/LiveStream.h"
#include "engine/plugins/MediaModule.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

namespace {
QString& module_file_setting() {
    static QString path;
    return path;
}

// The entry of the module at the set file, loaded once; null while it cannot be loaded (tried
// again at the next broadcast). The module stays loaded: a stream's thread may still end in it.
LiveStreamModule::Create live_stream_entry() {
    static QString loaded_file;
    static LiveStreamModule::Create entry = nullptr;
    const QString file = DesktopLiveBroadcaster::module_file();
    if (entry && file == loaded_file) return entry;
    auto* found = reinterpret_cast<LiveStreamModule::Create>(
        AppModules::entry(file, LiveStreamModule::CREATE_SYMBOL, "live broadcast: no encoder module:"));
    if (!found) return nullptr;
    loaded_file = file;
    entry = found;
    return entry;
}
}  // namespace

QString DesktopLiveBroadcaster::module_file() { return AppModules::path(module_file_setting(), MODULE_FILE); }

void DesktopLiveBroadcaster::set_module_file(const QString& path) { module_file_setting() = path; }

DesktopLiveBroadcaster::DesktopLiveBroadcaster(QWidget* source, QObject* parent)
    : QObject(parent), _source(source), _audio_factory([]() -> std::unique_ptr<LiveAudioFeed> {
          // The microphone is QtMultimedia's: without the media module a broadcast cannot take it.
          MediaModule* media = MediaModule::get();
          return media ? media->create_microphone() : nullptr;
      }) {
    setObjectName(REGISTERED_NAME);
    FrameClock::instance().on_frame(this, [this](double dt) { advance(dt); });
    // The stream ends with the app.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &DesktopLiveBroadcaster::stop);
}

DesktopLiveBroadcaster::~DesktopLiveBroadcaster() {
    end_capture();
    _worker.reset();
}

void DesktopLiveBroadcaster::set_audio_feed_factory(std::function<std::unique_ptr<LiveAudioFeed>()> factory) {
    _audio_factory = std::move(factory);
}

bool DesktopLiveBroadcaster::broadcasting() const { return _worker && !_worker->finished() && !_stop_requested; }

bool DesktopLiveBroadcaster::start(const QString& url, bool mic, int height) {
    if (_worker && !_worker->finished()) return false;  // one broadcast at a time, the last still ending
    if (url.isEmpty() || (height != 720 && height != 1080) || !_source) return false;
    _worker.reset();
    _stop_requested = false;
    _state_without_worker = QStringLiteral("idle");
    const LiveStreamModule::Create create = live_stream_entry();
    if (!create) {
        _state_without_worker = QStringLiteral("error_encoder");
        return true;
    }
    if (mic) {
        _audio = _audio_factory ? _audio_factory() : nullptr;
        if (!_audio || !_audio->open(SAMPLE_RATE)) {
            _audio.reset();
            _state_without_worker = QStringLiteral("error_start");
            return true;
        }
    }
    LiveStreamSettings settings;
    settings.url = url.toStdString();
    settings.height = height;
    const QSize size = _source->size() * _source->devicePixelRatioF();
    settings.source_width = std::max(2, size.width());
    settings.source_height = std::max(2, size.height());
    settings.audio = mic;
    settings.sample_rate = SAMPLE_RATE;
    settings.video_kbps = height == 1080 ? 4500 : 2500;
    settings.ca_file = _ca_file.toStdString();
    _elapsed = 0.0;
    _last_index = -1;
    _frames_grabbed = 0;
    _worker.reset(create(&settings));
    settings.url.assign(settings.url.size(), '\0');  // the key lives on in the stream only
    return true;
}

void DesktopLiveBroadcaster::stop() {
    end_capture();
    if (!_worker || _worker->finished()) return;
    _stop_requested = true;
    _worker->request_stop();
}

QString DesktopLiveBroadcaster::getState() const {
    if (!_worker) return _state_without_worker;
    const QString state = _worker->state();
    // Stopping ends at once for the user; the worker finishes the stream behind.
    if (_stop_requested && !_worker->finished()) return QStringLiteral("stopped");
    return state;
}

int DesktopLiveBroadcaster::getConnectedSeconds() const {
    return _worker && getState() == QLatin1String("connected") ? _worker->connected_seconds() : 0;
}

qint64 DesktopLiveBroadcaster::getBitrate() const {
    return _worker && getState() == QLatin1String("connected") ? qint64(_worker->bitrate()) : 0;
}

int DesktopLiveBroadcaster::frames_sent() const { return _worker ? _worker->frames_sent() : 0; }
int DesktopLiveBroadcaster::frames_dropped() const { return _worker ? _worker->frames_dropped() : 0; }

void DesktopLiveBroadcaster::end_capture() { _audio.reset(); }

void DesktopLiveBroadcaster::advance(double dt) {
    if (!broadcasting()) {
        if (_audio) end_capture();
        return;
    }
    // A frame at each thirtieth of a second of the frame clock, stamped with its place in time:
    // a slow main loop leaves gaps rather than squeezing time.
    _elapsed += dt;
    const qint64 index = qint64(std::floor(_elapsed * FPS + 1e-6));
    if (_audio) _worker->push_audio(_audio->take());
    if (index <= _last_index || !_source) return;
    _last_index = index;
    QImage frame = _source->grab().toImage();
    if (frame.isNull()) return;
    ++_frames_grabbed;
    _worker->push_video(std::move(frame), index);
}
