#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <vector>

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
    bool pinching() const { return _pinching; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Touch {
        int index;
        QPointF pos;
    };
    QWidget* screen() const;
    void pan(QWidget* screen, const QPointF& by);
    QPointF clamped(QWidget* screen, double scale, QPointF pos) const;
    void first_two(QPointF& mid, double& dist) const;
    void hold(QWidget* screen);  // the screen waits to be painted while fingers move it
    void release();
    Stage* _stage;
    std::vector<Touch> _touches;  // in the order the fingers went down
    QPointF _prev_center;
    double _prev_dist = 0.0;
    bool _pinching = false;
    QPointer<QObject> _window;
    QPointer<ZoomView> _held;
};
