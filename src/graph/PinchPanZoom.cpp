/*
 * Turns the window's touch points into a scale and position for the target. Touches enter through
 * eventFilter, are mapped to view coordinates and go to the finger methods, while _pinch tracks
 * the fingers and works out the pair's zoom. The current scale and position are read back from
 * ZoomView on each use, so no second copy can drift from what is shown. Drags and steps are
 * written through apply, which clamps; a reset writes 1x at the origin directly.
 */
#include "graph/PinchPanZoom.h"

#include "engine/ZoomView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

PinchPanZoom::PinchPanZoom(QWidget* view, QWidget* target) : QObject(view), _view(view), _target(target) {
    if (_view) _view->installEventFilter(this);
    watch_window();
}

// The target can outlive this object, so it is put back to 1x, even when the view is already gone.
PinchPanZoom::~PinchPanZoom() {
    if (_target) ZoomView::set_zoom(_target, 1.0, QPointF());
}

// A widget has no window handle until its native window exists, so this runs again on Show and
// ParentChange. The old window's filter is removed first, leaving one source of touches.
void PinchPanZoom::watch_window() {
    QWidget* top = _view ? _view->window() : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (!window || window == _window) return;
    if (_window) _window->removeEventFilter(this);
    window->installEventFilter(this);
    _window = window;
}

bool PinchPanZoom::alive() const { return _view && _target && _target->parentWidget(); }

double PinchPanZoom::scale() const { return ZoomView::scale_of(_target); }
QPointF PinchPanZoom::position() const { return ZoomView::position_of(_target); }

QPointF PinchPanZoom::clamped(double scale, QPointF pos) const {
    return PinchPan::clamped(_view->size(), QSizeF(_target->size()) * scale, pos);
}

void PinchPanZoom::apply(double scale, QPointF position) { ZoomView::set_zoom(_target, scale, clamped(scale, position)); }

void PinchPanZoom::forget_touches() { _pinch.forget(); }

bool PinchPanZoom::finger_down(int index, const QPointF& pos) {
    if (!alive()) return false;
    if (_pinch.press(index, pos)) _pinch.pinching = true;
    // A press always goes on: taken here, Qt would make no click of it for the controls.
    return false;
}

bool PinchPanZoom::finger_up(int index) {
    // lift() stands first so that _pinch hears of the finger even when the target is gone. A scale
    // of 1.015 snaps back; 1.03 stays.
    if (_pinch.lift(index) && alive() && scale() <= MIN_ZOOM + SNAP) zoom_reset();
    return false;
}

bool PinchPanZoom::finger_drag(int index, const QPointF& pos) {
    if (!alive()) return false;
    QPointF moved;
    if (!_pinch.move(index, pos, moved)) return false;
    // One finger left while the pinch flag is still set does not pan.
    if (_pinch.fingers() == 1 && !_pinch.pinching) {
        if (scale() <= MIN_ZOOM + SNAP) return false;  // the modal's own controls take it
        apply(scale(), position() + moved);
        return true;
    }
    if (_pinch.fingers() < 2 || !_pinch.pinching) return false;
    double next = 1.0;
    QPointF at;
    // The point under the fingers stays put, then the pair's own shift pans.
    if (_pinch.pinch(scale(), position(), MIN_ZOOM, MAX_ZOOM, next, at)) apply(next, at);
    return true;
}

void PinchPanZoom::zoom_step(double factor) {
    if (!alive()) return;
    const double current = scale();
    const double next = std::clamp(current * factor, MIN_ZOOM, MAX_ZOOM);
    if (next == current) return;
    const QPointF centre(_view->width() / 2.0, _view->height() / 2.0);
    // The ratio uses the clamped scale: from 3 with factor 2, next is 4 and e is 4/3.
    const double e = current != 0.0 ? next / current : 1.0;
    if (next <= MIN_ZOOM + SNAP) {
        zoom_reset();
        return;
    }
    // Keeps the view's centre fixed: in a 400 by 300 view at 1x and (0, 0), factor 2 gives (200,
    // 150) - 2 * (200, 150) = (-200, -150).
    apply(next, centre - e * (centre - position()));
}

void PinchPanZoom::tap(const QPointF& global) {
    _tap = false;
    ZoomView* view = ZoomView::of(_target);
    if (!view) return;
    const QPointF at = view->mapFromGlobal(global);
    QPointer<ZoomView> guard(view);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        if (!guard) return;  // the press may close the modal
        QMouseEvent click(type, at, global, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(guard, &click);
    }
}

void PinchPanZoom::zoom_reset() {
    if (alive()) ZoomView::set_zoom(_target, 1.0, QPointF());
}

bool PinchPanZoom::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _view) {
        // The window may be made after the modal; a hidden view forgets its fingers.
        if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange) watch_window();
        if (e->type() == QEvent::Hide) forget_touches();
        return false;
    }
    if (watched != _window || !_view || !_view->isVisible()) return false;
    switch (e->type()) {
    case QEvent::TouchCancel:
        forget_touches();
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        break;
    default:
        return false;
    }
    auto* touch = static_cast<QTouchEvent*>(e);
    if (e->type() == QEvent::TouchBegin) {
        _tap = touch->points().size() == 1 && alive() && scale() > MIN_ZOOM + SNAP;
        _tap_travel = 0.0;
    }
    bool taken = false;
    for (const QEventPoint& point : touch->points()) {
        const QPointF pos = _view->mapFromGlobal(point.globalPosition());
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (e->type() != QEvent::TouchBegin) _tap = false;  // a second finger
            // The call comes before `|| taken`, or short-circuiting would skip the remaining
            // fingers once one was taken.
            taken = finger_down(point.id(), pos) || taken;
            break;
        case QEventPoint::Released: {
            // Read before finger_up, which changes the finger count.
            const bool last = _pinch.fingers() == 1;
            taken = finger_up(point.id()) || taken;
            if (last && _tap && _tap_travel < TAP_TRAVEL) tap(point.globalPosition());
            break;
        }
        case QEventPoint::Updated:
            // Sums every step, not the net shift: 8 out and 8 back make 16, no longer a tap.
            _tap_travel += (point.position() - point.lastPosition()).manhattanLength();
            taken = finger_drag(point.id(), pos) || taken;
            break;
        default:
            break;
        }
    }
    return taken;
}
