/*
 * Turns raw touches on the native window into zoom and position of the current screen. eventFilter
 * splits each touch event into fingers and passes them to finger_down, finger_drag and finger_up,
 * which keep their state in the shared _pinch. While fingers move a screen its view is held in
 * gesture mode, and a lift, a cancelled touch, lost focus or a paused app releases it.
 */
#include "shell/ZoomController.h"

#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/ZoomView.h"
#include "shell/AppLifecycle.h"

#include <QEvent>
#include <QTouchEvent>
#include <QWindow>
#include <cmath>

ZoomController::ZoomController(Stage* stage) : QObject(stage), _stage(stage) {
    Node::set_process_mode(this, Node::ProcessMode::Always);
    if (!_stage) return;
    // The window sees every touch before any widget does.
    _stage->installEventFilter(this);
    // The native window may not exist yet; eventFilter then catches up on WinIdChange.
    if (QWindow* window = _stage->windowHandle()) {
        window->installEventFilter(this);
        _window = window;
    }
    // Lifts may not arrive once focus is gone, and a finger still counted as down would spoil the
    // next gesture.
    connect(_stage, &Stage::focus_changed, this, [this](bool focus) {
        if (!focus) forget_touches();
    });
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &ZoomController::forget_touches);
}

QWidget* ZoomController::screen() const { return _stage ? _stage->current_screen() : nullptr; }

void ZoomController::hold(QWidget* s) {
    ZoomView* view = ZoomView::of(s);
    // Called on every move, so a view already held is left alone. Another view first releases the
    // old one, so at most one is in gesture mode.
    if (!view || view == _held) return;
    release();
    _held = view;
    view->set_gesture(true);
}

void ZoomController::release() {
    // The screen the gesture began on, also when another screen has become current since.
    if (_held) _held->set_gesture(false);
    _held = nullptr;
}

void ZoomController::forget_touches() {
    release();
    _pinch.forget();
}

QPointF ZoomController::clamped(QWidget* s, double scale, QPointF pos) const {
    // The limits depend on the scaled size: a 400 by 800 screen at 2x is held to the stage as 800
    // by 1600.
    return PinchPan::clamped(_stage->size(), QSizeF(s->size()) * scale, pos);
}

void ZoomController::pan(QWidget* s, const QPointF& by) {
    const double scale = ZoomView::scale_of(s);
    ZoomView::set_zoom(s, scale, clamped(s, scale, ZoomView::position_of(s) + by));
    hold(s);
}

bool ZoomController::finger_down(int index, const QPointF& pos) {
    if (_pinch.press(index, pos)) {
        QWidget* s = screen();
        // On a screen of the no-zoom group the flag stays off, and finger_drag then leaves its
        // two-finger moves alone.
        if (s && !Node::in_group(s, NO_ZOOM_GROUP)) _pinch.pinching = true;
    }
    // A press is not taken, so the screen still gets it and taps keep working.
    return false;
}

bool ZoomController::finger_up(int index) {
    if (_pinch.lift(index)) {
        QWidget* s = screen();
        release();
        // Up to 1.02 counts as not zoomed: a pinch ending at 1.015 snaps back to exactly 1 at the
        // origin, leaving no slight blur or shift.
        if (s && ZoomView::scale_of(s) <= MIN_ZOOM + 0.02) ZoomView::set_zoom(s, 1.0, QPointF());
    }
    return false;
}

bool ZoomController::finger_drag(int index, const QPointF& pos) {
    QPointF moved;
    if (!_pinch.move(index, pos, moved)) return false;
    QWidget* s = screen();
    if (!s) return false;
    if (_pinch.fingers() == 1 && !_pinch.pinching) {
        // An unzoomed screen keeps its one-finger drags, so its own lists can scroll.
        if (ZoomView::scale_of(s) <= MIN_ZOOM + 0.02) return false;
        pan(s, moved);
        return true;
    }
    // Also reached by a single finger while the pinch flag is still set; it does not pan then,
    // which keeps the screen from jumping.
    if (_pinch.fingers() < 2 || !_pinch.pinching) return false;
    double scale = 1.0;
    QPointF position;
    // The point under the fingers stays put, then the pair's shift pans.
    if (_pinch.pinch(ZoomView::scale_of(s), ZoomView::position_of(s), MIN_ZOOM, MAX_ZOOM, scale, position)) {
        ZoomView::set_zoom(s, scale, clamped(s, scale, position));
        hold(s);
    }
    // Taken even when the zoom did not change, so the screen does not react to part of a pinch.
    return true;
}

bool ZoomController::eventFilter(QObject* watched, QEvent* e) {
    // The stage got a new native window, so the filter moves to it; otherwise touches would no
    // longer be seen.
    if (watched == _stage && e->type() == QEvent::WinIdChange && _stage->windowHandle() &&
        _window != _stage->windowHandle()) {
        _stage->windowHandle()->installEventFilter(this);
        _window = _stage->windowHandle();
        return false;
    }
    // Only the window's events count as touches. The stage is filtered too, and handling both
    // could count a finger twice.
    if (watched != _window) return false;
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        break;
    default:
        return false;
    }
    if (e->type() == QEvent::TouchCancel) {
        forget_touches();
        return false;
    }
    auto* touch = static_cast<QTouchEvent*>(e);
    bool taken = false;
    for (const QEventPoint& point : touch->points()) {
        const QPointF pos = _stage->mapFromGlobal(point.globalPosition());
        switch (point.state()) {
        case QEventPoint::Pressed:
            // The call stands left of the "or" on purpose: with taken first, short-circuiting
            // would skip the remaining fingers once one was taken.
            taken = finger_down(point.id(), pos) || taken;
            break;
        case QEventPoint::Released:
            taken = finger_up(point.id()) || taken;
            break;
        case QEventPoint::Updated:
            taken = finger_drag(point.id(), pos) || taken;
            break;
        default:
            break;
        }
    }
    // True keeps the whole event from the widgets, even if just one of its fingers was used.
    return taken;
}
