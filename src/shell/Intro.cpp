#include "shell/Intro.h"

#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

Intro::Intro(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("Intro"));
    setStyleSheet(QStringLiteral("Intro { background: #0b1020; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The player only exists when a video is packaged; without one the intro moves on at once.
    if (Paths::packaged_exists(VIDEO_RESOURCE)) {
        auto* view = new QVideoWidget(this);
        view->setObjectName(QStringLiteral("Video"));
        auto* player = new QMediaPlayer(view);
        player->setObjectName(QStringLiteral("VideoPlayer"));
        player->setVideoOutput(view);
        player->setSource(QUrl::fromLocalFile(Paths::packaged(VIDEO_RESOURCE)));
        layout->addWidget(view);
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
    auto* player = findChild<QMediaPlayer*>(QStringLiteral("VideoPlayer"));
    if (!findChild<QVideoWidget*>(QStringLiteral("Video")) || !player || player->source().isEmpty()) return false;
    // A video that cannot be played ends at once rather than holding a black screen for 11 s.
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) video_ended();
    });
    player->play();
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
