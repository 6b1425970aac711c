#include "engine/plugins/CameraFeeds.h"

#include "engine/plugins/MediaModule.h"

#include <QPointer>
#include <algorithm>

namespace {

// One camera of the media module, as the app's feeds show it.
class ModuleFeed : public CameraFeed {
public:
    ModuleFeed(MediaCamera* camera, QObject* parent) : CameraFeed(parent), camera(camera) {}
    // The module's camera goes (and switches off) with the module's list, not here.

    bool back_facing() const override { return camera->back_facing(); }
    bool is_on() const override { return camera->is_on(); }
    bool switch_on() override {
        return camera->switch_on([guard = QPointer<ModuleFeed>(this)] {
            if (guard) emit guard->frame_changed();
        });
    }
    void switch_off() override { camera->switch_off(); }
    QImage current_image() const override { return camera->current_image(); }

    MediaCamera* const camera;
};

// The device's cameras through the media module; without the module there is none.
class MultimediaFeeds : public CameraFeeds {
public:
    bool watching() const override { return _watching; }

    void set_watching(bool on) override {
        if (on == watching()) return;
        _watching = on;
        if (on) {
            if (MediaModule* media = MediaModule::get())
                _cameras = media->watch_cameras([guard = QPointer<MultimediaFeeds>(this)] {
                    if (guard) guard->refresh();
                });
            refresh();
            return;
        }
        qDeleteAll(_feeds);
        _feeds.clear();
        _cameras.reset();
        emit feeds_changed();
    }

    QList<CameraFeed*> feeds() const override {
        QList<CameraFeed*> out;
        for (ModuleFeed* f : _feeds) out << f;
        return out;
    }

private:
    // Keeps the feeds of cameras still present (one may be on), adds the new ones; a feed whose
    // camera went is dropped without touching it.
    void refresh() {
        const std::vector<MediaCamera*> present = _cameras ? _cameras->cameras() : std::vector<MediaCamera*>{};
        QList<ModuleFeed*> kept;
        for (ModuleFeed* f : _feeds) {
            if (std::find(present.begin(), present.end(), f->camera) != present.end()) kept << f;
            else delete f;
        }
        for (MediaCamera* c : present) {
            const bool known = std::any_of(kept.begin(), kept.end(), [c](ModuleFeed* f) { return f->camera == c; });
            if (!known) kept << new ModuleFeed(c, this);
        }
        _feeds = kept;
        emit feeds_changed();
    }

    bool _watching = false;
    std::unique_ptr<MediaCameras> _cameras;
    QList<ModuleFeed*> _feeds;
};

QPointer<CameraFeeds> g_installed;

}  // namespace

CameraFeeds& CameraFeeds::instance() {
    if (g_installed) return *g_installed;
    static MultimediaFeeds* multimedia = new MultimediaFeeds;  // lives as long as the app
    return *multimedia;
}

void CameraFeeds::install(CameraFeeds* feeds) { g_installed = feeds; }
