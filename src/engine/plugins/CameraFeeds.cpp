#include "engine/plugins/CameraFeeds.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

class MultimediaFeed : public CameraFeed {
public:
    MultimediaFeed(const QCameraDevice& device, QObject* parent) : CameraFeed(parent), device(device) {}
    ~MultimediaFeed() override { switch_off(); }

    bool back_facing() const override { return device.position() == QCameraDevice::BackFace; }
    bool is_on() const override { return _camera != nullptr; }

    bool switch_on() override {
        if (_camera) return true;
        auto* camera = new QCamera(device, this);
        if (camera->error() != QCamera::NoError) {
            delete camera;
            return false;
        }
        _camera = camera;
        _session = new QMediaCaptureSession(this);
        _sink = new QVideoSink(this);
        _session->setCamera(_camera);
        _session->setVideoSink(_sink);
        // Frames are only kept here; turning one into an image waits until someone looks at it.
        connect(_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            _frame = frame;
            _stale = true;
            emit frame_changed();
        });
        _camera->start();
        return true;
    }

    void switch_off() override {
        if (!_camera) return;
        _camera->stop();
        delete _session;
        delete _sink;
        delete _camera;
        _session = nullptr;
        _sink = nullptr;
        _camera = nullptr;
        _frame = {};
        _image = {};
        _stale = false;
    }

    QImage current_image() const override {
        if (_stale) {
            _image = _frame.toImage().convertToFormat(QImage::Format_RGBA8888);
            _stale = false;
        }
        return _image;
    }

    QCameraDevice device;

private:
    QCamera* _camera = nullptr;
    QMediaCaptureSession* _session = nullptr;
    QVideoSink* _sink = nullptr;
    QVideoFrame _frame;
    mutable QImage _image;
    mutable bool _stale = false;
};

class MultimediaFeeds : public CameraFeeds {
public:
    bool watching() const override { return _devices != nullptr; }

    void set_watching(bool on) override {
        if (on == watching()) return;
        if (on) {
            _devices = new QMediaDevices(this);
            connect(_devices, &QMediaDevices::videoInputsChanged, this, &MultimediaFeeds::refresh);
            refresh();
            return;
        }
        delete _devices;
        _devices = nullptr;
        qDeleteAll(_feeds);
        _feeds.clear();
        emit feeds_changed();
    }

    QList<CameraFeed*> feeds() const override {
        QList<CameraFeed*> out;
        for (MultimediaFeed* f : _feeds) out << f;
        return out;
    }

private:
    // Keeps the feeds of cameras still present (one may be on), adds the new ones.
    void refresh() {
        const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
        QList<MultimediaFeed*> kept;
        for (MultimediaFeed* f : _feeds) {
            if (inputs.contains(f->device)) kept << f;
            else delete f;
        }
        for (const QCameraDevice& d : inputs) {
            const bool known = std::any_of(kept.begin(), kept.end(), [&d](MultimediaFeed* f) { return f->device == d; });
            if (!known) kept << new MultimediaFeed(d, this);
        }
        _feeds = kept;
        emit feeds_changed();
    }

    QMediaDevices* _devices = nullptr;
    QList<MultimediaFeed*> _feeds;
};

QPointer<CameraFeeds> g_installed;

}  // namespace

CameraFeeds& CameraFeeds::instance() {
    if (g_installed) return *g_installed;
    static MultimediaFeeds* multimedia = new MultimediaFeeds;  // lives as long as the app
    return *multimedia;
}

void CameraFeeds::install(CameraFeeds* feeds) { g_installed = feeds; }
