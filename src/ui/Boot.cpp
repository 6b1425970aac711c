#include "ui/Boot.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "globals/BackButtonManager.h"

Boot::Boot(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("Boot"));
    setStyleSheet(QStringLiteral("Boot { background: #0b1020; }"));
}

void Boot::ready() {
    FrameClock::instance().call_deferred(this, [this] { route(); });
}

void Boot::route() {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav) return;
    if (nav->is_navigating() || nav->change_scene(LOGIN, false) == NavStatus::Busy) {
        // Our own installation (or a back press) is still running: try again when it ends.
        connect(nav, &BackButtonManager::navigation_finished, this, &Boot::route, Qt::SingleShotConnection);
    }
}
