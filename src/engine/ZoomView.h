#pragma once
#include <QPointF>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

// Shows a widget (a screen root) zoomed: a view over the widget's place that paints the widget's
// subtree scaled from its top-left corner and shifted, and maps pointer input back into it. The
// zoom belongs to the widget: it stays while the widget is hidden (a suspended screen) and shows
// again with it. At scale 1 and position (0, 0) the view goes and the widget shows itself.
class ZoomView : public QWidget {
    Q_OBJECT
public:
    static ZoomView* of(const QWidget* target);  // null when the target is not zoomed
    static double scale_of(const QWidget* target);
    static QPointF position_of(const QWidget* target);
    // Sets the zoom of target, making or removing its view.
    static void set_zoom(QWidget* target, double scale, const QPointF& position);

    QWidget* target() const { return _target; }
    double scale() const { return _scale; }
    QPointF position() const { return _position; }
    QPointF map_to_target(const QPointF& local) const;
    // While fingers pan or pinch, the target itself need not be painted under the view: its
    // updates wait, and once the gesture ends it is painted, and zoomed, afresh.
    void set_gesture(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit ZoomView(QWidget* target);
    void follow();
    bool forward(QEvent* e);
    QPoint shown_position() const;  // the position in whole pixels, as painted
    void render_into_cache(const QRegion& region);
    QPointer<QWidget> _target;
    QPointer<QWidget> _grab;  // the control that took the press, until release
    double _scale = 1.0;
    QPointF _position;
    QPixmap _cache;
    double _cache_scale = 0.0;
    QPoint _cache_position;
    QRegion _requested;
    bool _settle_pending = false;
    bool _gesture = false;  // parts of the view this view asked to repaint itself
};
