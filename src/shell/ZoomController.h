#pragma once
#include "engine/PinchPan.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;
class ZoomView;
class Stage;

// Pinch zoom of the current screen from 1x to 4x, and one-finger panning of a zoomed screen, from
// the raw touch input before the screens see it. Screens in the group no_global_zoom never zoom.
class ZoomController : public QObject {
    Q_OBJECT
public:
    static constexpr double MIN_ZOOM = 1.0;
    static constexpr double MAX_ZOOM = 4.0;
    static inline const QString NO_ZOOM_GROUP = QStringLiteral("no_global_zoom");

    explicit ZoomController(Stage* stage);

    // The raw input, one finger at a time, in stage coordinates; true when the event is taken.
    bool finger_down(int index, const QPointF& pos);
    bool finger_up(int index);
    bool finger_drag(int index, const QPointF& pos);
    void forget_touches();
    bool pinching() const { return _pinch.pinching; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* screen() const;
    void pan(QWidget* screen, const QPointF& by);
    QPointF clamped(QWidget* screen, double scale, QPointF pos) const;
    void hold(QWidget* screen);  // the screen waits to be painted while fingers move it
    void release();
    Stage* _stage;
    PinchPan _pinch;
    QPointer<QObject> _window;
    QPointer<ZoomView> _held;
};
