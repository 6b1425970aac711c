/*
 * Sorts event types and forwards mouse and wheel events to another widget as newly built copies.
 */
#include "engine/Pointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace Pointer {

bool is_mouse_or_wheel(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool is_pointer_or_touch(QEvent::Type type) {
    return is_mouse_or_wheel(type) || type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd;
}

// Anything that is not a wheel event is cast to QMouseEvent unchecked, so callers must pass only
// types that is_mouse_or_wheel() accepts. The copy is delivered before this returns, and its
// accepted state is not carried back to e.
void resend(QEvent* e, QWidget* receiver, const QPointF& local) {
    // Derived from receiver rather than taken from e, so that the copy's two positions agree.
    const QPointF global = receiver->mapToGlobal(local);
    if (e->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        QWheelEvent copy(local, global, we->pixelDelta(), we->angleDelta(), we->buttons(), we->modifiers(), we->phase(),
                         we->inverted(), we->source(), we->pointingDevice());
        QCoreApplication::sendEvent(receiver, &copy);
    } else {
        auto* me = static_cast<QMouseEvent*>(e);
        QMouseEvent copy(me->type(), local, global, me->button(), me->buttons(), me->modifiers(), me->pointingDevice());
        QCoreApplication::sendEvent(receiver, &copy);
    }
}

}  // namespace Pointer
