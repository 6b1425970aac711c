#pragma once
#include <QEvent>
#include <QPointF>

class QWidget;

// Handing pointer events on to another widget, as layers and zoom views do.
namespace Pointer {
bool is_mouse_or_wheel(QEvent::Type type);
// Mouse, wheel or touch: what a cover that stops input takes.
bool is_pointer_or_touch(QEvent::Type type);
// Sends a copy of a mouse or wheel event to receiver, at local (in receiver's coordinates).
void resend(QEvent* e, QWidget* receiver, const QPointF& local);
}  // namespace Pointer
