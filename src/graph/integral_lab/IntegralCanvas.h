#pragma once
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

// The integral lab's plot: one integrand of IntegralModel in a fixed window (x −2.2..2.2,
// y −3.5..5.5), the region between f and its reference shaded by sign between a and b, and two
// handles on the x axis dragged in steps of 0.25 within −2..2.
class IntegralCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double X_MIN = -2.2, X_MAX = 2.2, Y_MIN = -3.5, Y_MAX = 5.5;
    static constexpr int STRIPS = 120;
    static constexpr int SEGMENTS = 220;
    static constexpr double GRAB = 35.0;          // layout units from a handle
    static constexpr qint64 MOUSE_AFTER_TOUCH_MS = 600;
    static constexpr int NOBODY = -1, MOUSE = -2;

    explicit IntegralCanvas(QWidget* parent = nullptr);
    ~IntegralCanvas() override;

    int id = 0;
    double a = 0.0, b = 2.0;
    bool editable = true;
    std::function<bool()> can_edit;  // unset: always
    double unit = 1.0;
    int drag = -1;      // -1 none, 0 bound a, 1 bound b
    int pointer = NOBODY;
    qint64 ignore_mouse = 0;
    QRectF plot;

    void redraw() { update(); }
    QPointF screen(double x, double y) const;
    double to_x(double px) const;  // within −2..2
    void layout_plot();            // the plot rectangle for the current size

    // One shaded strip between x0 and x1, in the f ≥ g colour when above.
    struct Strip {
        double x0, x1;
        bool above;
    };
    std::vector<Strip> strips() const;
    // The numbers of the x axis drawn: those within 0.23 of a bound are left out.
    QStringList x_numbers() const;

    void start_drag(const QPointF& at, int who);
    void move_drag(const QPointF& at);
    void end_drag();

signals:
    void bounds_changed(double a, double b);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    bool refused();
    bool touch(QEvent* e);
    bool mouse(QEvent* e);
    bool _entered = false;
};
