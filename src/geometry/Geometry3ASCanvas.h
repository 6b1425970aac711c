#pragma once
#include "geometry/DragPointer.h"
#include "geometry/Geometry3ASModel.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <limits>

class QPainter;

// The drawing surface of the 3AS studio: one lab state in the lab's frame (grid, axes, the lab's
// figure and its named points; in `space` an orthographic 3D view), edited by touch, mouse or the
// arrow keys. It edits only its own copy and reports every change through its signals; the owner
// decides what to keep.
class Geometry3ASCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 MOUSE_AFTER_TOUCH_MS = DragPointer::MOUSE_AFTER_TOUCH_MS;
    static constexpr double PICK_RADIUS = 36.0;  // ui units
    static constexpr double MIN_WIDTH_DRAWN = 80.0;
    static constexpr double MIN_HEIGHT = 300.0;  // ui units
    static inline const QString CAPTION = QStringLiteral("3D · orthographic");

    explicit Geometry3ASCanvas(QWidget* parent = nullptr);
    ~Geometry3ASCanvas() override;

    // Settings, written by the owner; a redraw follows setup, or update() after a direct write.
    QString lab = QStringLiteral("complex");
    LabState state;
    QString selected = QStringLiteral("M");
    std::function<bool()> can_edit;  // unset: editing allowed
    bool grid = true, helpers = true, labels = true, snap = false;
    double zoom = 1.0;

    void setup(const QString& id, const LabState& s);
    void cancel();
    bool allowed() const;

    QPointF world(QPointF v) const;
    QPointF inverse(QPointF p) const;
    QPointF project(const LabVec3& v) const;
    // The corners of the plane's drawn patch: a square of side 6 about the point nearest the origin.
    static std::array<LabVec3, 4> plane_patch(const LabVec3& n, double d);

    // The mapping of the current state and size, as the next draw sets it.
    void update_mapping();
    double ui() const { return _ui; }
    QPointF centre() const { return _centre; }
    double extent() const { return _extent; }
    double scale() const { return _scale; }

    enum class Target { None, Point, Angle, View };
    Target target() const { return _target; }
    QString dragged() const { return _target == Target::Point ? _drag_point : QString(); }
    int pointer() const { return _input.holder; }  // NOBODY, MOUSE or a touch index
    static constexpr int NOBODY = DragPointer::NOBODY, MOUSE = DragPointer::MOUSE;

    // The text boxes of the last draw, in writing order; begin_labels starts a new frame.
    const QList<QRectF>& written() const { return _written; }
    void begin_labels() { _written.clear(); }
    // Where a text of the width goes when it is wanted at the baseline point, recorded.
    QRectF place_label(double text_width, QPointF at);

signals:
    void edit_started();
    void edited(const LabState& s);
    void selection_changed(const QString& key);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Colours {
        QColor ink, muted, blue, green, gold, red, surface, border, grid;
    };
    void pick_colours();
    void start_drag(QPointF at, int pointer);
    void move_drag(QPointF at);
    void set_param(const QString& key, double v);

    void label_at(QPainter& p, const QString& text, QPointF at, const QColor& colour);
    void mark(QPainter& p, QPointF v, const QString& name, const QColor& colour, bool handle);
    void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour);  // pixels
    void dashed(QPainter& p, QPointF from, QPointF to, const QColor& colour);  // pixels
    void line(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width);  // pixels
    void draw_grid(QPainter& p);
    void draw_figure(QPainter& p, const LabMetrics& m);
    void draw_space(QPainter& p, const LabMetrics& m);
    QColor handle_colour(const QString& name) const;

    Target _target = Target::None;
    QString _drag_point;
    DragPointer _input;
    QPointF _last;
    double _ui = 1.0;
    QList<QRectF> _written;
    QPointF _centre;
    double _extent = 4.8, _scale = 1.0;
    Colours _c;
};
