/*
 * Ties a host widget to the app's focus and to the learner who opened it. Pause, resume and stage
 * focus notices all arrive at on_focus, which disables the host's processing or gives it back its
 * earlier mode. can_act then combines that state with the host's place on the stage and the year
 * and stream read at construction.
 */
#include "quiz/GameSessionGuard.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/AppLifecycle.h"

#include <QWidget>

namespace {
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
}  // namespace

GameSessionGuard* GameSessionGuard::install(QWidget* host) {
    if (!host) return nullptr;
    // The host is the QObject parent, so it deletes the guard with itself; callers need not free
    // the result.
    return new GameSessionGuard(host);
}

GameSessionGuard::GameSessionGuard(QWidget* host) : QObject(host), _host(host) {
    setObjectName(NAME);
    // Waits on the frame clock go on while the host is frozen.
    Node::set_process_mode(this, Node::ProcessMode::Always);
    // With no profile service both strings stay empty, and can_act skips the comparison for as
    // long as the service is absent.
    if (const PlayerProfileManager* p = profile()) {
        _year = p->selected_year();
        _stream = p->stream();
    }
    reduced_motion = reduced_motion_source ? reduced_motion_source() : false;

    if (auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        connect(life, &AppLifecycle::app_paused, this, [this] { on_focus(false); });
        connect(life, &AppLifecycle::app_resumed, this, [this] { on_focus(true); });
    }
    if (Stage* stage = Stage::instance()) connect(stage, &Stage::focus_changed, this, &GameSessionGuard::on_focus);
}

void GameSessionGuard::on_focus(bool focused) {
    if (!_host || Node::is_queued_for_deletion(_host)) return;  // a notice after the host has gone
    if (focused) resume();
    else suspend();
}

bool GameSessionGuard::host_present() const {
    const QWidget* host = _host;
    if (!host) return false;
    const Stage* stage = Stage::instance();
    // One walk up: every ancestor must still be kept, and the walk must reach the stage.
    for (const QObject* n = host; n; n = n->parent()) {
        if (n == stage) return true;
        if (Node::is_queued_for_deletion(n)) return false;
    }
    return false;
}

bool GameSessionGuard::can_act() const {
    if (_suspended || !host_present()) return false;
    const PlayerProfileManager* p = profile();
    return !p || (p->selected_year() == _year && p->stream() == _stream);
}

void GameSessionGuard::wait_active(std::function<void(bool)> done) {
    if (!done) return;
    if (!_suspended || !host_present()) {
        done(can_act());
        return;
    }
    // The callback moves from frame to frame inside the lambda, which is why the lambda is
    // mutable. If the guard dies first, self is null and done is never called.
    QPointer<GameSessionGuard> self(this);
    FrameClock::instance().next_frame(this, [self, done = std::move(done)]() mutable {
        if (self) self->wait_active(std::move(done));
    });
}

void GameSessionGuard::suspend() {
    // App pause and focus loss can both report one interruption. A second pass would save Disabled
    // as the earlier mode, and resume would then leave the host frozen.
    if (_suspended || !_host) return;
    _suspended = true;
    _saved_mode = Node::process_mode(_host);
    Node::set_process_mode(_host, Node::ProcessMode::Disabled);
}

void GameSessionGuard::resume() {
    if (!_suspended) return;
    _suspended = false;
    if (_host) Node::set_process_mode(_host, _saved_mode);
}
