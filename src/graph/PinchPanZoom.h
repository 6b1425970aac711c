#pragma once
#include "engine/PinchPan.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// The page zoom of a study modal: two fingers scale its stage from 1x to 4x about the point under
// them, one finger pans it once zoomed, and the zoomed page always covers the view. The stage is
// shown scaled by the engine's ZoomView; this object only decides scale and position. It watches
// the window's touches while its view is shown and takes only the moves it acts on, so a tap or
// an unzoomed drag still reaches the modal's controls; a tap on the zoomed page, which the modal's
// dimmer would take, is handed to the zoomed view as a click.
class PinchPanZoom : public QObject {
    Q_OBJECT
public:
    static constexpr double MIN_ZOOM = 1.0;
    static constexpr double MAX_ZOOM = 4.0;
    static constexpr double SNAP = 0.02;  // a scale this close to 1 snaps back to the page
    static constexpr double TAP_TRAVEL = 12.0;  // finger travel below which a touch on the zoomed page is a tap

    // view: the widget whose size the zoomed page must cover; target: what is scaled and moved.
    PinchPanZoom(QWidget* view, QWidget* target);
    ~PinchPanZoom() override;

    QWidget* target() const { return _target; }
    double scale() const;
    QPointF position() const;

    // Raw fingers in view coordinates; true when the event is taken.
    bool finger_down(int index, const QPointF& pos);
    bool finger_up(int index);
    bool finger_drag(int index, const QPointF& pos);
    void forget_touches();
    bool pinching() const { return _pinch.pinching; }

    void zoom_step(double factor);
    void zoom_reset();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool alive() const;
    void apply(double scale, QPointF position);
    QPointF clamped(double scale, QPointF pos) const;
    void watch_window();
    // A tap on the zoomed page, as a click on its view (which hands it to the control beneath).
    void tap(const QPointF& global);
    QPointer<QWidget> _view;
    QPointer<QWidget> _target;
    QPointer<QObject> _window;
    PinchPan _pinch;
    bool _tap = false;  // one finger down on the zoomed page, not yet moved far
    double _tap_travel = 0.0;
};
