#include "shell/Boot.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "shell/BackButtonManager.h"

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
    // Our own installation (or a back press) may still be running.
    nav->change_scene_when_free(this, LOGIN, false);
}
