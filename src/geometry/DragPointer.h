#pragma once
#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <limits>

class QEvent;
class QObject;
class QWidget;

// The one pointer that drives a canvas's drag: a finger first, whose mouse copies are ignored for
// 600 ms after each press or release, else the left mouse button. A release anywhere in the window
// ends the drag (the owner passes its application-wide filter's events to `elsewhere`).
class DragPointer {
public:
    static constexpr int NOBODY = -1, MOUSE = -2;
    static constexpr qint64 MOUSE_AFTER_TOUCH_MS = 600;

    struct Hooks {
        std::function<void(QPointF at, int pointer)> press;  // may start a drag: sets holder
        std::function<void(QPointF at)> move;
        std::function<void()> end;
        std::function<bool()> refused;  // unset: never; while true every event ends the drag
    };
    DragPointer(QWidget* owner, Hooks hooks);

    int holder = NOBODY;  // NOBODY, MOUSE or the finger's index

    // The owner's own touch and mouse events, all taken.
    bool touch(QEvent* e);
    bool mouse(QEvent* e);
    // Takes e when it is one of those; false for any other event, which the owner handles.
    bool take(QEvent* e);
    void elsewhere(QObject* watched, QEvent* e);

private:
    bool refused() const { return _hooks.refused && _hooks.refused(); }
    QWidget* _owner;
    Hooks _hooks;
    qint64 _ignore_mouse_until = std::numeric_limits<qint64>::min();
};
