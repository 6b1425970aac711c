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
    if (QWindow* window = _stage->windowHandle()) {
        window->installEventFilter(this);
        _window = window;
    }
    connect(_stage, &Stage::focus_changed, this, [this](bool focus) {
        if (!focus) forget_touches();
    });
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &ZoomController::forget_touches);
}

QWidget* ZoomController::screen() const { return _stage ? _stage->current_screen() : nullptr; }

void ZoomController::hold(QWidget* s) {
    ZoomView* view = ZoomView::of(s);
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
    _touches.clear();
    _pinching = false;
    _prev_dist = 0.0;
}

void ZoomController::first_two(QPointF& mid, double& dist) const {
    const QPointF a = _touches[0].pos, b = _touches[1].pos;
    mid = (a + b) / 2.0;
    dist = std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF ZoomController::clamped(QWidget* s, double scale, QPointF pos) const {
    // No edge of the zoomed screen may come inside the view.
    const QSizeF view = _stage->size();
    const QSizeF content = QSizeF(s->size()) * scale;
    pos.setX(std::clamp(pos.x(), std::min(0.0, view.width() - content.width()), 0.0));
    pos.setY(std::clamp(pos.y(), std::min(0.0, view.height() - content.height()), 0.0));
    return pos;
}

void ZoomController::pan(QWidget* s, const QPointF& by) {
    const double scale = ZoomView::scale_of(s);
    ZoomView::set_zoom(s, scale, clamped(s, scale, ZoomView::position_of(s) + by));
    hold(s);
}

bool ZoomController::finger_down(int index, const QPointF& pos) {
    _touches.push_back({index, pos});
    if (_touches.size() == 2) {
        QWidget* s = screen();
        if (s && !Node::in_group(s, NO_ZOOM_GROUP)) {
            first_two(_prev_center, _prev_dist);
            _pinching = _prev_dist > 1.0;
        }
    }
    return false;
}

bool ZoomController::finger_up(int index) {
    std::erase_if(_touches, [index](const Touch& t) { return t.index == index; });
    if (_touches.size() < 2) _pinching = false;
    if (_touches.empty()) {
        QWidget* s = screen();
        release();
        if (s && ZoomView::scale_of(s) <= MIN_ZOOM + 0.02) ZoomView::set_zoom(s, 1.0, QPointF());
    }
    return false;
}

bool ZoomController::finger_drag(int index, const QPointF& pos) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [index](const Touch& t) { return t.index == index; });
    if (it == _touches.end()) return false;
    const QPointF moved = pos - it->pos;
    it->pos = pos;
    QWidget* s = screen();
    if (!s) return false;
    if (_touches.size() == 1 && !_pinching) {
        if (ZoomView::scale_of(s) <= MIN_ZOOM + 0.02) return false;
        pan(s, moved);
        return true;
    }
    if (_touches.size() < 2 || !_pinching) return false;
    QPointF mid;
    double dist = 0.0;
    first_two(mid, dist);
    if (_prev_dist <= 1.0) {
        _prev_center = mid;
        _prev_dist = dist;
        return true;
    }
    const double current = ZoomView::scale_of(s);
    const double scale = std::clamp(current * dist / _prev_dist, MIN_ZOOM, MAX_ZOOM);
    const double ratio = current != 0.0 ? scale / current : 1.0;
    // The point under the fingers stays put, then the pair's shift pans.
    QPointF position = mid - ratio * (mid - ZoomView::position_of(s));
    position += mid - _prev_center;
    ZoomView::set_zoom(s, scale, clamped(s, scale, position));
    hold(s);
    _prev_center = mid;
    _prev_dist = dist;
    return true;
}

bool ZoomController::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _stage && e->type() == QEvent::WinIdChange && _stage->windowHandle() &&
        _window != _stage->windowHandle()) {
        _stage->windowHandle()->installEventFilter(this);
        _window = _stage->windowHandle();
        return false;
    }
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
    return taken;
}
