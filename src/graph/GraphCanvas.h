#pragma once
#include "graph/ExprNode.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

class QAbstractScrollArea;
class QPainter;

// The graph calculator's plotter: up to two functions of x (f green, g blue) over a grid with axes
// and tick numbers, with pan, wheel and pinch zoom, a tap-to-trace read-out and the overlays the
// calculator's studies switch on. It never parses: it is handed trees and evaluates them. Every
// instance keeps its own view, gestures and overlays.
class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double MIN_HALF = 0.5;
    static constexpr double MAX_HALF = 1000.0;
    static constexpr int MIN_HEIGHT = 340;
    static constexpr int FIT_SAMPLES = 401;
    static constexpr int AREA_SAMPLES = 161;
    static constexpr int INTEGRAL_SAMPLES = 221;
    static constexpr int GESTURE_STEP = 4;
    static constexpr double TRACE_GRAB = 18.0;   // how near the trace line a drag moves the trace
    static constexpr double TAP_TRAVEL = 12.0;   // finger travel below which a touch is a tap
    static constexpr double CLICK_TRAVEL = 6.0;  // mouse travel below which a drag is a click
    static constexpr qint64 MOUSE_AFTER_TOUCH_MS = 600;
    // Grid lines of one kind per axis at most, so a centre far from the origin cannot stall a frame.
    static constexpr int MAX_LINES = 100;

    // The overlays' settings, written through the setters only.
    struct Overlays {
        std::vector<double> _sol_x;
        std::vector<QPointF> _inter;
        bool _show_sol = false;
        double _area_a = 0.0, _area_b = 1.0;
        bool _area_on = false;
        double _iarea_a = 0.0, _iarea_b = 1.0;
        bool _iarea_on = false;
        bool _iarea_g = false;
        std::vector<double> _asym_v, _asym_h;
        std::vector<std::vector<double>> _asym_o;  // [m, p] pairs
        bool _asym_on = false;
    };

    explicit GraphCanvas(QWidget* parent = nullptr);
    ~GraphCanvas() override;

    Expr f_tree, g_tree;
    double cx = 0.0, cy = 0.0, x_half = 10.0;
    bool pinch_zoom_enabled = true;

    void set_functions(Expr f, Expr g);
    void set_solutions(std::vector<double> roots, std::vector<QPointF> inter, bool on);
    void set_area(double a, double b, bool on);
    void set_integral_area(double a, double b, bool on, bool use_g = false);
    void set_asymptotes(std::vector<double> v, std::vector<double> h, std::vector<std::vector<double>> o, bool on);
    void reset_view();
    void zoom(double factor);
    // About a canvas point: the world point under it stays put.
    void zoom_at(const QPointF& at, double factor);
    void fit_view(double fx_min = std::numeric_limits<double>::quiet_NaN(),
                  double fx_max = std::numeric_limits<double>::quiet_NaN(), bool include_zero = false);

    const Overlays& overlays() const { return _ov; }
    bool trace_on() const { return _trace_on; }
    double trace_x() const { return _trace_x; }
    double half_height() const;
    bool gesture_active() const;
    bool scroll_locked() const { return _locked; }
    bool fit_pending() const { return _fit_pending; }

    // The polylines last built for a slot (false: f, true: g), in canvas units.
    const std::vector<QPolygonF>& curve_runs(bool g) const { return _cache[g ? 1 : 0].runs; }
    // Curve samples evaluated since creation (cache misses only).
    qint64 curve_evaluations() const { return _evaluations; }

    // World and canvas positions.
    QPointF to_canvas(double x, double y) const;
    double world_x(double sx) const;
    double world_y(double sy) const;

    // The read-out's lines for the trace as it stands.
    QStringList readout_lines() const;
    // The integral's two bound lines as drawn: canvas x and label, the first bound's first; none
    // when nothing is shaded.
    struct BoundLine {
        double sx;
        QString label;
    };
    std::vector<BoundLine> integral_bounds() const;

    // The two number formats.
    static QString tick_text(double v);
    static QString readout_text(double v);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    struct CurveCache {
        Expr tree;
        double cx = 0, cy = 0, x_half = 0;
        QSize size;
        int step = 0;
        bool valid = false;
        std::vector<QPolygonF> runs;
    };
    struct Colours;

    // Gestures: each answers whether it took the input.
    bool finger_down(int index, const QPointF& pos);
    bool finger_move(int index, const QPointF& pos);
    bool finger_up(int index, const QPointF& pos);
    bool touch_event(QEvent* e);
    void cancel_gesture();
    void pan_by(const QPointF& delta);
    bool mouse_ignored() const;
    void ignore_mouse_for_a_while();
    void lock_scroll();
    void unlock_scroll();
    QAbstractScrollArea* find_scroll_area() const;

    // Drawing.
    void pick_colours();
    int sampling_step() const;
    const std::vector<QPolygonF>& curve(const Expr& tree, int slot);
    // The background, grid, axes and numbers, kept as a picture of the view while it stands still.
    void draw_backdrop(QPainter& p);
    void draw_grid(QPainter& p) const;
    void draw_area(QPainter& p) const;
    void draw_integral(QPainter& p) const;
    void draw_solutions(QPainter& p) const;
    void draw_asymptotes(QPainter& p) const;
    void draw_trace(QPainter& p) const;

    Overlays _ov;
    bool _trace_on = false;
    double _trace_x = 0.0;

    std::map<int, QPointF> _fingers;
    bool _pinch = false, _ever_pinched = false;
    double _pinch_dist = 0.0;
    QPointF _pinch_centre;
    double _touch_travel = 0.0;
    bool _mouse_drag = false, _trace_drag = false;
    QPointF _mouse_last;
    double _mouse_travel = 0.0;
    qint64 _mouse_ignored_until = -1;

    QPointer<QAbstractScrollArea> _scroll;
    bool _locked = false;
    bool _saved_vertical = true, _saved_horizontal = true, _saved_scroller = false;

    bool _fit_pending = false;
    double _fit_min = 0, _fit_max = 0;
    bool _fit_zero = false;

    CurveCache _cache[2];
    QImage _backdrop;
    double _backdrop_cx = 0, _backdrop_cy = 0, _backdrop_half = 0;
    qint64 _evaluations = 0;
    std::unique_ptr<Colours> _colours;
};
