// The media module (libqalamiro_media): the only code of the app that links QtMultimedia. The app
// loads it when a sound, the intro video, a camera or the microphone is first needed.
#include "engine/plugins/DesktopLiveBroadcaster.h"
#include "engine/plugins/MediaModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QIODevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>

namespace {

// Keeps its source loaded between plays, so playing the same sound again only rewinds it.
class Sound : public MediaSound {
public:
    Sound() { _media.setAudioOutput(&_output); }
    void play(const QString& source, bool loop) override {
        // A path starting with a colon is a Qt resource, and ":/a.wav" becomes "qrc:/a.wav"; any
        // other is taken as a file on disk.
        const QUrl url = source.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + source) : QUrl::fromLocalFile(source);
        if (_media.source() != url) _media.setSource(url);
        _media.setLoops(loop ? QMediaPlayer::Infinite : 1);
        _media.setPosition(0);
        _media.play();
    }
    void stop() override { _media.stop(); }
    void clear() override { _media.setSource(QUrl()); }
    void set_output(float volume, bool muted) override {
        _output.setMuted(muted);
        _output.setVolume(volume);
    }

private:
    QAudioOutput _output;
    QMediaPlayer _media;  // after the output: it goes first
};

// The player is a child of the view, so both go with the intro.
class Video : public MediaVideo {
public:
    Video(QWidget* parent, const QString& file) : _view(new QVideoWidget(parent)) {
        _view->setObjectName(QStringLiteral("Video"));
        _player = new QMediaPlayer(_view);
        _player->setObjectName(QStringLiteral("VideoPlayer"));
        _player->setVideoOutput(_view);
        _player->setSource(QUrl::fromLocalFile(file));
        // This object goes with the view.
        QObject::connect(_view, &QObject::destroyed, [this] { delete this; });
    }
    QWidget* widget() const override { return _view; }
    // Looks at the address alone; a file that is missing or cannot be decoded shows only through
    // the player's status.
    bool has_source() const override { return !_player->source().isEmpty(); }
    void play(std::function<void()> ended) override {
        QObject::connect(_player, &QMediaPlayer::mediaStatusChanged, _view, [ended](QMediaPlayer::MediaStatus s) {
            // Media that cannot be played also counts as ended, so the caller is not left waiting
            // for it.
            if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) ended();
        });
        _player->play();
    }

private:
    // Owned by the parent widget. A Video deletes itself when the view is destroyed, so nobody
    // else may delete it.
    QVideoWidget* _view;
    QMediaPlayer* _player;
};

class Camera : public MediaCamera {
public:
    explicit Camera(const QCameraDevice& device) : device(device) {}
    ~Camera() override { switch_off(); }

    bool back_facing() const override { return device.position() == QCameraDevice::BackFace; }
    bool is_on() const override { return _camera != nullptr; }

    bool switch_on(std::function<void()> frame_changed) override {
        // Already on: the running camera keeps its first callback, and the one passed now is not
        // used.
        if (_camera) return true;
        auto camera = std::make_unique<QCamera>(device);
        if (camera->error() != QCamera::NoError) return false;
        _camera = std::move(camera);
        _session = std::make_unique<QMediaCaptureSession>();
        _sink = std::make_unique<QVideoSink>();
        _session->setCamera(_camera.get());
        _session->setVideoSink(_sink.get());
        // Frames are only kept here; turning one into an image waits until someone looks at it.
        QObject::connect(_sink.get(), &QVideoSink::videoFrameChanged, _sink.get(), [this, frame_changed](const QVideoFrame& frame) {
            // Runs for each frame but costs no conversion. The sink is the connection's context,
            // so resetting the sink in switch_off ends it.
            _frame = frame;
            _stale = true;
            frame_changed();
        });
        _camera->start();
        return true;
    }

    void switch_off() override {
        if (!_camera) return;
        _camera->stop();
        // The session points at the camera and the sink, so it goes before them.
        _session.reset();
        _sink.reset();
        _camera.reset();
        // Nothing of the last picture stays: current_image gives a null image until a new frame
        // comes.
        _frame = {};
        _image = {};
        _stale = false;
    }

    // Converts on the first look after a new frame and returns the kept copy until the next:
    // thirty frames and one look cost one conversion. _image and _stale are mutable for this.
    QImage current_image() const override {
        if (_stale) {
            _image = _frame.toImage().convertToFormat(QImage::Format_RGBA8888);
            _stale = false;
        }
        return _image;
    }

    const QCameraDevice device;

private:
    std::unique_ptr<QCamera> _camera;
    std::unique_ptr<QMediaCaptureSession> _session;
    std::unique_ptr<QVideoSink> _sink;
    QVideoFrame _frame;
    mutable QImage _image;
    mutable bool _stale = false;
};

class Cameras : public MediaCameras {
public:
    explicit Cameras(std::function<void()> changed) : _changed(std::move(changed)) {
        QObject::connect(&_devices, &QMediaDevices::videoInputsChanged, &_devices, [this] {
            // The list is renewed before _changed runs, so the callback can call cameras() and see
            // the new one. The first refresh, in the constructor, is not reported.
            refresh();
            _changed();
        });
        refresh();
    }
    // The pointers stay owned here and last until a refresh finds their camera gone, so they are
    // to be fetched again after each change.
    std::vector<MediaCamera*> cameras() const override {
        std::vector<MediaCamera*> out;
        for (const auto& c : _cameras) out.push_back(c.get());
        return out;
    }

private:
    // Keeps the cameras still present (one may be on), adds the new ones.
    void refresh() {
        // With A and B known and B and C present, B keeps its object and its running state, C gets
        // a new one, and A is destroyed when _cameras is replaced, which switches it off.
        const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
        std::vector<std::unique_ptr<Camera>> kept;
        for (auto& c : _cameras)
            if (inputs.contains(c->device)) kept.push_back(std::move(c));
        for (const QCameraDevice& d : inputs) {
            const bool known = std::any_of(kept.begin(), kept.end(), [&d](const auto& c) { return c->device == d; });
            if (!known) kept.push_back(std::make_unique<Camera>(d));
        }
        _cameras = std::move(kept);
    }

    std::function<void()> _changed;
    QMediaDevices _devices;
    std::vector<std::unique_ptr<Camera>> _cameras;
};

// The system's default microphone, read in push mode.
class Microphone : public LiveAudioFeed {
public:
    bool open(int sample_rate) override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) return false;
        QAudioFormat format;
        format.setSampleRate(sample_rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // The samples are handed on as they are, so a device that cannot deliver mono 16-bit sound
        // at this rate is refused.
        if (!device.isFormatSupported(format)) return false;
        _source = std::make_unique<QAudioSource>(device, format);
        _input = _source->start();
        return _input != nullptr;
    }
    QByteArray take() override { return _input ? _input->readAll() : QByteArray(); }
    ~Microphone() override {
        if (_source) _source->stop();
    }

private:
    std::unique_ptr<QAudioSource> _source;
    // Belongs to _source. It is null until open succeeds, and take then returns no bytes.
    QIODevice* _input = nullptr;
};

class Module : public MediaModule {
public:
    bool audio_output_available() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    std::unique_ptr<MediaSound> create_sound() override { return std::make_unique<Sound>(); }
    MediaVideo* create_video(QWidget* parent, const QString& file) override { return new Video(parent, file); }
    std::unique_ptr<MediaCameras> watch_cameras(std::function<void()> changed) override {
        return std::make_unique<Cameras>(std::move(changed));
    }
    std::unique_ptr<LiveAudioFeed> create_microphone() override { return std::make_unique<Microphone>(); }
};

}  // namespace

// C linkage keeps the name as written, so the entry can be looked up by it. Each call returns the
// same object, which the caller must not delete.
extern "C" Q_DECL_EXPORT MediaModule* qalamiro_media_module_v1() {
    static Module module;  // lives as long as the process: the module is never unloaded
    return &module;
}
