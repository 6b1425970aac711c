#include "shell/Intro.h"

#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/plugins/MediaModule.h"
#include "shell/BackButtonManager.h"

#include <QPointer>
#include <QVBoxLayout>

Intro::Intro(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("Intro"));
    setStyleSheet(QStringLiteral("Intro { background: #0b1020; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The player only exists when a video is packaged (and the media module is there); without
    // one the intro moves on at once.
    if (Paths::packaged_exists(VIDEO_RESOURCE)) {
        if (MediaModule* media = MediaModule::get()) {
            _video = media->create_video(this, Paths::packaged(VIDEO_RESOURCE));
            layout->addWidget(_video->widget());
        }
    }
}

void Intro::ready() {
    if (!start_video()) {
        move_on();
        return;
    }
    FrameTimer::once(this, MAX_SECONDS, [this] { move_on(); });
}

bool Intro::start_video() {
    if (!_video || !_video->has_source()) return false;
    // A video that cannot be played ends at once rather than holding a black screen for 11 s.
    _video->play([guard = QPointer<Intro>(this)] {
        if (guard) guard->video_ended();
    });
    return true;
}

void Intro::move_on() {
    if (_done) return;
    _done = true;
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav) return;
    // A back press in the same frame makes the first request busy.
    nav->change_scene_when_free(this, NEXT, false);
}
