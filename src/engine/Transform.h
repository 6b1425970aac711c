#pragma once
#include <QPointF>

class QPainter;
class QPixmap;
class QWidget;

// Widgets cannot scale or fade a subtree, so controls get scale, pivot and opacity here.
// A control that paints itself (kit buttons and panels) derives from SelfTransforming and applies
// the state in its own painting. Any other control is shown, while it is not at rest, as a
// snapshot drawn over its place with the live widget made invisible (it still takes input); at
// rest (scale 1, opacity 1) the snapshot goes and the live widget shows again.
class SelfTransforming {
public:
    virtual ~SelfTransforming() = default;
};

namespace Transform {

double scale(const QWidget* w);
void set_scale(QWidget* w, double scale);
double opacity(const QWidget* w);
void set_opacity(QWidget* w, double opacity);
QPointF pivot(const QWidget* w);
void set_pivot(QWidget* w, const QPointF& pivot);
void center_pivot(QWidget* w);  // the pivot at the centre, now and after every resize
// Takes the upper part (0 to 1) of w's picture now, for a snapshot of w that starts in the next
// frame: a full-screen picture is then spread over two frames. Unused by then, it is dropped.
// A canvas of w's size that nothing else holds is painted over instead of a new picture: a fresh
// full-screen buffer costs its page faults in this frame.
void take_picture_ahead(QWidget* w, double part);
void take_picture_ahead(QWidget* w, double part, QPixmap&& canvas);
bool at_rest(const QWidget* w);
bool shows_snapshot(const QWidget* w);

// For self-painting controls: the painter's opacity and a scale about the pivot.
void apply(QPainter& painter, const QWidget* w);

}  // namespace Transform
