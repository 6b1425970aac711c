/*
 * Turns raw touch and mouse events into the owner's press, move and end hooks, letting one pointer
 * at a time drive a drag. The holder field is the shared state: this code reads it but leaves
 * setting it to the press hook and clearing it to the end hook. The owner's own events come
 * through take, and events of other objects through elsewhere, which can end a drag but not start
 * or move one.
 */
#include "geometry/DragPointer.h"

#include "engine/Clock.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

DragPointer::DragPointer(QWidget* owner, Hooks hooks) : _owner(owner), _hooks(std::move(hooks)) {}

// Every touch is the owner's, taken or not, so nothing behind it moves under the figure.
bool DragPointer::touch(QEvent* e) {
    e->accept();
    // end may be called with no drag running, here and in mouse, so the hook must tolerate that.
    if (e->type() == QEvent::TouchCancel || refused()) {
        _hooks.end();
        return true;
    }
    const qint64 now = Clock::instance().monotonic_ms();
    for (const QEventPoint& p : static_cast<QTouchEvent*>(e)->points()) {
        // From the global position: a point sent straight to the widget carries no local one.
        const QPointF at = _owner->mapFromGlobal(p.globalPosition());
        switch (p.state()) {
        case QEventPoint::Pressed:
            _ignore_mouse_until = now + MOUSE_AFTER_TOUCH_MS;  // the mouse copy of a touch comes after it
            // Negative ids are kept out because −1 and −2 already mean NOBODY and MOUSE. If two
            // fingers land in one event, the first to set holder shuts out the second.
            if (holder == NOBODY && p.id() >= 0) _hooks.press(at, p.id());
            break;
        case QEventPoint::Released:
            _ignore_mouse_until = now + MOUSE_AFTER_TOUCH_MS;
            if (holder >= 0 && p.id() == holder) _hooks.end();
            break;
        case QEventPoint::Updated:
            if (holder >= 0 && p.id() == holder) _hooks.move(at);
            break;
        default: break;
        }
    }
    return true;
}

bool DragPointer::take(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return touch(e);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: return mouse(e);
    default: return false;
    }
}

bool DragPointer::mouse(QEvent* e) {
    e->accept();
    // After a finger lifts at 5000 ms, mouse events are swallowed until 5600 ms.
    if (Clock::instance().monotonic_ms() < _ignore_mouse_until) return true;
    if (refused()) {
        _hooks.end();
        return true;
    }
    auto* m = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a quick second press is still a press
        if (m->button() == Qt::LeftButton && holder == NOBODY) _hooks.press(m->position(), MOUSE);
        break;
    case QEvent::MouseButtonRelease:
        if (m->button() == Qt::LeftButton && holder == MOUSE) _hooks.end();
        break;
    case QEvent::MouseMove:
        if (holder == MOUSE) _hooks.move(m->position());  // the buttons are not consulted
        break;
    default: break;
    }
    return true;
}

void DragPointer::elsewhere(QObject* watched, QEvent* e) {
    // The owner's events already went through take; handling them here too would end the drag
    // twice.
    if (holder == NOBODY || watched == _owner) return;
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
        if (holder == MOUSE && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) _hooks.end();
        break;
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        for (const QEventPoint& p : static_cast<QTouchEvent*>(e)->points())
            if (p.state() == QEventPoint::Released && holder >= 0 && p.id() == holder) _hooks.end();
        break;
    case QEvent::TouchCancel:
        if (holder >= 0) _hooks.end();
        break;
    default: break;
    }
}
