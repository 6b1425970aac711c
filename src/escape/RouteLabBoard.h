#pragma once
#include "escape/RouteLabModel.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

class QPainter;
#include <optional>
#include <utility>

// The small robot the board places on the route. It takes no pointer input.
class RouteLabRobot : public QWidget {
public:
    explicit RouteLabRobot(QWidget* parent = nullptr);
    double unit = 1;
    bool success = false;
    double angle = 0;  // radians, while the robot flies
    QPointF origin;    // where the robot stands, in its parent's coordinates
    void place(QPointF at, double tilt);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The coordinate plane of one route mission: gates, the learner's route, the drag handles, the
// tangent or the shaded area, the reading probe and the robot. Drags of the handles ask for
// parameter changes; the screen applies them, sets values and calls refresh.
class RouteLabBoard : public QWidget {
    Q_OBJECT
public:
    explicit RouteLabBoard(QWidget* parent = nullptr);
    ~RouteLabBoard() override;

    double unit = 1;
    int mission = 0;
    QList<double> values{0, 1};
    double travel = 0;
    bool flying = false;
    bool reveal = false;
    bool win = false;
    bool interaction_enabled = true;
    bool probe_visible = false;
    double probe_x = 1;

    QRectF plot() const;
    std::pair<double, double> limits() const;  // the y range
    QPointF point(double x, double y) const;
    QPointF world(QPointF pos) const;
    void refresh();
    void move_robot();
    std::optional<std::pair<QPointF, QPointF>> clipped(QPointF a, QPointF b) const;
    QList<QPointF> handles() const;
    void cancel_drag();

    QList<double> grid_rows() const;  // the y values of the labelled grid lines
    const QList<QPolygonF>& routes();  // the route's pieces inside the plot, in screen points
    // The segment from the last gate to the route after a failed run, or none.
    std::optional<std::pair<QPointF, QPointF>> miss_marker() const;
    RouteLabRobot* robot() const { return _robot; }
    int dragged() const { return _handle; }

signals:
    void parameter_dragged(int index, double value);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    double f(double x) const;
    QString curve_key() const;
    void draw_plane(QPainter& p) const;
    bool press(int pointer, QPointF pos);
    bool drag(int pointer, QPointF pos);
    void release(int pointer);
    bool inside_plot(QPointF p) const;

    qint64 _last_touch = -1000;
    int _handle = -1;
    int _pointer = -1;  // -2 the mouse, otherwise a touch index
    RouteLabRobot* _robot = nullptr;
    QString _draw_key;
    QString _curve_key;
    QList<QPolygonF> _routes;
    QString _plane_key;
    QImage _plane;  // panel, grid, labels and axes
};

// The lobby's picture of the six stations, with the signal lights of the escape room's clues.
class RouteLabMap : public QWidget {
    Q_OBJECT
public:
    explicit RouteLabMap(QWidget* parent = nullptr);
    double unit = 1;
    RouteCompletions completed;  // of the current year and stream, read once by setup
    int archive_clues = 0;  // 0..4
    bool archive_open = false;

    void setup();  // builds the buttons from completed; once, before the map is shown
    QPointF station(int index) const;
    QList<QWidget*> buttons() const { return _buttons; }

signals:
    void station_selected(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    bool done(int index) const;
    QList<QWidget*> _buttons;
};
