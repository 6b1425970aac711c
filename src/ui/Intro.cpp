/*
 * Plays a packaged video and then changes to the next scene. Construction prepares the player, and
 * ready() starts it or moves on when there is none. The end of the video, an invalid medium and a
 * time limit share one exit that acts once.
 */
#include "ui/Intro.h"

#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "globals/BackButtonManager.h"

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
    auto* player = findChild<QMediaPlayer*>(QStringLiteral("VideoPlayer"));
    if (!findChild<QVideoWidget*>(QStringLiteral("Video")) || !player || player->source().isEmpty()) {
        move_on();
        return;
    }
    // Connected before play(), so a status change raised while starting is not missed.
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) move_on();
    });
    player->play();
    // Covers a video that neither ends nor reports itself invalid.
    FrameTimer::once(this, MAX_SECONDS, [this] { move_on(); });
}

void Intro::move_on() {
    if (_done) return;
    // Set before the scene change is requested, so a late timer or status signal cannot request it
    // twice.
    _done = true;
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav) return;
    // Refused while another change runs (a back press in the same frame): ask again after it.
    if (nav->change_scene(NEXT, false) == NavStatus::Busy) {
        QPointer<Intro> self(this);
        // Not a single-shot connection, because the retry may itself be refused as Busy.
        connect(nav, &BackButtonManager::navigation_finished, this, [self, nav] {
            if (self && nav->change_scene(NEXT, false) != NavStatus::Busy) disconnect(nav, nullptr, self, nullptr);
        });
    }
}
