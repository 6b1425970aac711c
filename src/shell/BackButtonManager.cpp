/*
 * Carries out screen changes one at a time and keeps the screens left behind suspended on a stack.
 * A request is only checked and marked busy; the push, replace or return runs later through
 * run_transition, inside the UIFX fade or at once, and finish_transition then clears the busy
 * mark. A back press is deferred as well and stops at the first taker: an overlay, the current
 * screen, the history or the exit question. Actions suspend or retire the old screen before the
 * new one is installed or restored, so both are not active together.
 */
#include "shell/BackButtonManager.h"

#include "shell/SchoolLevelAvailability.h"
#include "engine/Clock.h"
#include "engine/Dialogs.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Quit.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"

#include <QApplication>
#include <QScroller>
#include <QWidget>

BackButtonManager::BackButtonManager(Stage* stage) : QObject(stage), _stage(stage) {
    Node::set_process_mode(this, Node::ProcessMode::Always);
    if (_stage) connect(_stage, &Stage::back_requested, this, &BackButtonManager::go_back);
}

// The dialog is a child of the stage, not of this object. If the stage deleted it first, the
// guarded pointer is null and the delete does nothing.
BackButtonManager::~BackButtonManager() { delete _exit_dialog.data(); }

ConfirmationDialog* BackButtonManager::exit_dialog() const { return _exit_dialog.data(); }

QWidget* BackButtonManager::current() const { return _stage ? _stage->current_screen() : nullptr; }

QWidget* BackButtonManager::history_scene(int index) const {
    if (index < 0 || index >= int(_history.size())) return nullptr;
    return _history[size_t(index)].scene;
}

// A pending back press also refuses the change, because handling it may itself change the screen.
NavStatus BackButtonManager::change_scene(const QString& requested, bool animated) {
    if (_busy || _back_pending) return NavStatus::Busy;
    return start_change(requested, animated);
}

// Leaves the busy check to the caller, so that change_scene_when_free can chain a change while one
// is settling. Success means the change was accepted, not that the screen is in place; asking for
// the screen already shown succeeds without a transition or a navigation_finished signal.
NavStatus BackButtonManager::start_change(const QString& requested, bool animated) {
    const QString path = SchoolLevelAvailability::navigation_target(_stage, requested);
    auto& registry = ScreenRegistry::instance();
    if (path.isEmpty() || !registry.exists(path)) return NavStatus::NotFound;
    if (current() && ScreenRegistry::path_of(current()) == path) return NavStatus::Success;
    _busy = true;
    FrameClock::instance().call_deferred(this, [this, path, animated] {
        run_transition([this, path] { push_action(path); }, animated, false);
    });
    return NavStatus::Success;
}

void BackButtonManager::change_scene_when_free(QObject* owner, const QString& path, bool animated) {
    // The screen just put in place without an animation moving straight on (the intro without a
    // video, the boot router) is no second press: it goes on in this frame, not the next.
    if (_busy && !_back_pending && !animated && owner) {
        if (_settling && owner == current()) {
            start_change(path, false);
            return;
        }
        // The owner is not current() yet, since install() sets the current screen last, so the
        // settling case above cannot match it.
        if (_installing) {  // asked from the screen's start-up: once it is in place
            QPointer<QObject> guard(owner);
            FrameClock::instance().call_deferred(this, [this, guard, path] {
                if (guard) change_scene_when_free(guard, path, false);
            });
            return;
        }
    }
    // Only Busy is asked again; NotFound ends the request here. With a null owner the guard is
    // null too, and a Busy refusal is dropped after one more frame.
    if (change_scene(path, animated) != NavStatus::Busy) return;
    QPointer<QObject> guard(owner);
    FrameClock::instance().next_frame(this, [this, guard, path, animated] {
        if (guard) change_scene_when_free(guard, path, animated);
    });
}

// Builds the current screen anew under the same path; the history is left as it is.
NavStatus BackButtonManager::reload_scene() {
    if (_busy || _back_pending) return NavStatus::Busy;
    const QString path = ScreenRegistry::path_of(current());
    if (!current() || path.isEmpty()) return NavStatus::NotConfigured;
    if (!ScreenRegistry::instance().exists(path)) return NavStatus::CannotCreate;
    _busy = true;
    FrameClock::instance().call_deferred(this, [this, path] {
        run_transition([this, path] { replace_action(path); }, false, false);
    });
    return NavStatus::Success;
}

void BackButtonManager::run_transition(std::function<void()> action, bool animated, bool is_return) {
    // Numbers the transitions so that an overtaken one cannot clear the busy mark. If change 1 is
    // settling and its screen chains change 2, the finish of 1 finds 2 here and returns, and the
    // finish of 2 ends both with one signal.
    const int transition = ++_transition;
    _settling = false;
    if (animated) {
        // Without a transition service the change goes on below as an unanimated one.
        auto* fx = dynamic_cast<NavigationTransition*>(Services::find(QStringLiteral("UIFX")));
        if (fx) {
            // The fade may outlast this object, so its end is reported through a guarded pointer.
            QPointer<BackButtonManager> self(this);
            fx->transition_navigation(std::move(action), is_return, [self, transition] {
                if (self) self->finish_transition(transition);
            });
            return;
        }
    }
    _installing = true;
    action();
    _installing = false;
    // Stays set until the next frame, which is the time in which the new screen may chain a change
    // without waiting.
    _settling = true;
    FrameClock::instance().next_frame(this, [this, transition] { finish_transition(transition); });
}

void BackButtonManager::finish_transition(int transition) {
    if (transition != _transition) return;  // a change chained in the same frame finishes instead
    _busy = false;
    _settling = false;
    emit navigation_finished();
}

void BackButtonManager::install(QWidget* screen) {
    // The screen's start-up runs while it is added, before it is current and while still busy.
    _stage->add_screen(screen);
    // The order matters: the screen is raised over its siblings, then the layers are stacked
    // again, then an open exit question goes on top.
    screen->raise();
    Layer::restack(_stage);
    if (_exit_dialog && !_exit_dialog->isHidden()) _exit_dialog->raise();
    _stage->set_current_screen(screen);
}

void BackButtonManager::push_action(const QString& path) {
    // The new screen is created first, so when that fails the current screen and the history stay
    // untouched.
    QWidget* next = ScreenRegistry::instance().instantiate(path, _stage);
    if (!next) return;
    QWidget* cur = current();
    // An entry screen on either side of the change empties the history, so back cannot lead to it.
    // Going from ui/LoginScreen to ui/MainMenu leaves 0 records; a further change to a screen
    // outside ENTRY leaves 1.
    if (ENTRY.contains(path) || (cur && ENTRY.contains(ScreenRegistry::path_of(cur)))) {
        clear_history();
        if (cur) retire(cur);
    } else if (cur) {
        _history.push_back(suspend(cur));
    }
    install(next);
}

void BackButtonManager::replace_action(const QString& path) {
    QWidget* fresh = ScreenRegistry::instance().instantiate(path, _stage);
    if (!fresh) return;
    if (QWidget* cur = current()) retire(cur);
    install(fresh);
}

void BackButtonManager::drop_freed_records() {
    // A record whose screen someone else freed can never be returned to: drop it and go on to the
    // one below, so the back key keeps working.
    while (!_history.empty() && !_history.back().scene) {
        qCritical("BackButton: Navigation history scene was freed outside BackButton");
        _history.pop_back();
    }
}

// The top record is taken off before the current screen is retired, and an empty history leaves
// the current screen standing.
void BackButtonManager::return_action() {
    drop_freed_records();
    if (_history.empty()) return;
    HistoryRecord record = std::move(_history.back());
    _history.pop_back();
    if (QWidget* cur = current()) retire(cur);
    restore(record);
}

// Switches off processing in the whole tree, hides the screen and returns what restore() needs to
// undo both. The modes are noted node by node before they are overwritten, because nodes may
// differ.
BackButtonManager::HistoryRecord BackButtonManager::suspend(QWidget* screen) {
    HistoryRecord record;
    record.scene = screen;
    record.focus = QApplication::focusWidget();
    Node::walk(screen, [&](QObject* node) {
        record.modes.emplace_back(node, Node::process_mode(node));
        Node::set_process_mode(node, Node::ProcessMode::Disabled);
        if (!node->isWidgetType()) return;
        auto* w = static_cast<QWidget*>(node);
        // A fling runs on Qt's own timer, not on the frame clock: it is stopped here, or the list
        // would go on moving while its screen is hidden.
        if (QScroller::hasScroller(w)) QScroller::scroller(w)->stop();
        // Ordinary children vanish with their parent and keep their own hidden flag. The screen,
        // its layers and its windows are noted and hidden one by one.
        if (w == screen || qobject_cast<Layer*>(w) || qobject_cast<Window*>(w) || w->isWindow())
            record.visuals.emplace_back(w, w->isHidden());
    });
    // Hiding waits until the walk is over, so the noted flags show the state before the
    // suspension.
    for (auto& [w, hidden] : record.visuals) w->hide();
    QWidget* focus = record.focus;
    // Focus is taken away only if it lies inside this screen.
    if (focus && (focus == screen || screen->isAncestorOf(focus))) focus->clearFocus();
    return record;
}

// The record's screen must still exist, which return_action ensures by dropping freed records
// first. Nodes and widgets deleted during the suspension are skipped, and those that were hidden
// before stay hidden.
void BackButtonManager::restore(HistoryRecord& record) {
    QWidget* screen = record.scene;
    for (auto& [node, mode] : record.modes)
        if (node) Node::set_process_mode(node, mode);
    for (auto& [w, hidden] : record.visuals)
        if (w) w->setHidden(hidden);
    screen->raise();
    Layer::restack(_stage);
    _stage->set_current_screen(screen);
    if (record.focus && record.focus->isVisible()) record.focus->setFocus();
}

// The record from suspend() is thrown away; the call is made to stop, hide and unfocus the screen
// until its queued deletion takes place.
void BackButtonManager::retire(QWidget* screen) {
    suspend(screen);
    Node::queue_free(screen);
    if (current() == screen) _stage->set_current_screen(nullptr);
}

void BackButtonManager::clear_history() {
    for (HistoryRecord& record : _history)
        if (record.scene) Node::queue_free(record.scene);
    _history.clear();
}

// Joining the group makes the node a candidate for the back key. A close function, if given, is
// used before the other ways of closing; a plain node without one is freed.
void BackButtonManager::register_overlay(QObject* node, std::function<void()> close) {
    if (!node) return;
    Node::add_to_group(node, OVERLAY_GROUP);
    if (close) Node::set_callable(node, CLOSE_META, std::move(close));
}

void BackButtonManager::go_back() {
    const qint64 now = Clock::instance().monotonic_ms();
    // An ignored press does not move the time of the last one. After a press at 1000 ms, one at
    // 1100 is dropped and one at 1180 counts, provided nothing is busy or pending.
    if (_busy || _back_pending || now - _last_back_ms < DEBOUNCE_MS) return;
    _last_back_ms = now;
    _back_pending = true;
    FrameClock::instance().call_deferred(this, [this] { handle_back(); });
}

void BackButtonManager::handle_back() {
    // Cleared first, so that an overlay or screen reacting to this press can ask for a change of
    // its own without being refused for it.
    _back_pending = false;
    if (_busy) return;
    if (close_topmost_overlay()) return;
    QWidget* cur = current();
    if (!cur) return;
    if (auto* consumer = dynamic_cast<BackConsumer*>(cur); consumer && consumer->consume_system_back()) return;
    drop_freed_records();
    // On the home screen the exit question comes up even when the history still holds records.
    if (ScreenRegistry::path_of(cur) == HOME || _history.empty()) {
        show_exit_question();
        return;
    }
    _busy = true;
    run_transition([this] { return_action(); }, true, true);
}

namespace {
// Walks from the node up to the root, without testing the root itself for being hidden. One hidden
// or dying ancestor is enough to rule the node out.
bool shown_in_tree(const QObject* node, const QObject* root) {
    if (!node || Node::is_queued_for_deletion(node) || !Node::is_ancestor_of(root, node)) return false;
    for (const QObject* n = node; n && n != root; n = n->parent()) {
        if (Node::is_queued_for_deletion(n)) return false;
        if (n->isWidgetType() && static_cast<const QWidget*>(n)->isHidden()) return false;
    }
    return true;
}
}  // namespace

bool BackButtonManager::close_topmost_overlay() {
    QWidget* screen = current();
    std::vector<QObject*> candidates;
    if (screen) {
        Node::walk(screen, [&](QObject* node) {
            // The screen itself is left out; handle_back asks it after the overlays.
            if (node == screen) return;
            bool window = qobject_cast<Window*>(node) != nullptr;
            bool grouped = Node::in_group(node, OVERLAY_GROUP);
            bool layer_consumer = qobject_cast<Layer*>(node) && dynamic_cast<BackConsumer*>(node);
            if ((window || grouped || layer_consumer) && shown_in_tree(node, screen)) candidates.push_back(node);
        });
    }
    // The exit question belongs to the stage, so the walk over the screen does not meet it. Being
    // added last, it wins a tie with the screen's windows.
    if (_exit_dialog && shown_in_tree(_exit_dialog, _stage)) candidates.push_back(_exit_dialog);

    QObject* chosen = nullptr;
    int best = -1;
    for (QObject* c : candidates) {
        // Windows get a fixed height meant to outrank layers. With heights 10, 20 and 20 the third
        // candidate is chosen.
        int height = qobject_cast<Window*>(c) ? 1000000 : Layer::height_of(c);
        if (height >= best) {  // a later candidate of equal height wins
            best = height;
            chosen = c;
        }
    }
    if (!chosen) return false;

    // Tried in order: the registered close function, the overlay's own back handling, dismissing a
    // window, freeing the node. The consumer branch has no body because its condition has already
    // done the work.
    if (auto close = Node::get_callable(chosen, CLOSE_META)) {
        close();
    } else if (auto* consumer = dynamic_cast<BackConsumer*>(chosen); consumer && consumer->consume_system_back()) {
    } else if (auto* window = qobject_cast<Window*>(chosen)) {
        // dismiss() may delete the window, so it is hidden afterwards only if it still exists.
        QPointer<Window> guard(window);
        window->dismiss();
        if (guard) guard->hide();
    } else {
        Node::queue_free(chosen);
    }
    return true;
}

void BackButtonManager::show_exit_question() {
    // Built at the first need and then shown again, so the confirmed signal is connected once per
    // dialog.
    if (!_exit_dialog) {
        auto* dialog = new ConfirmationDialog(_stage);
        dialog->setObjectName(QStringLiteral("ExitConfirmation"));
        dialog->setProperty("_fills_stage", true);
        dialog->set_title(QStringLiteral("Qalamiro"));
        dialog->set_text(QStringLiteral("هل تريد الخروج من التطبيق؟"));
        dialog->set_ok_text(QStringLiteral("خروج"));
        dialog->set_cancel_text(QStringLiteral("إلغاء"));
        Node::set_process_mode(dialog, Node::ProcessMode::Always);
        connect(dialog, &AcceptDialog::confirmed, this, &BackButtonManager::on_exit_confirmed);
        _exit_dialog = dialog;
    }
    _exit_dialog->popup_centered(QSize(360, 180));
}

void BackButtonManager::on_exit_confirmed() {
    // Progress is saved and the session told of a pause before the quit is requested.
    Services::invoke(QStringLiteral("AppLifecycle"), "_save_all");
    Services::invoke(QStringLiteral("SessionState"), "_on_app_paused");
    Quit::request();
}
