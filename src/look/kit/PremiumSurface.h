#pragma once
#include "engine/Containers.h"

#include <QColor>
#include <QPolygonF>

// A panel that paints a diagonal gradient with rounded corners behind its children.
class PremiumSurface : public PanelContainer {
    Q_OBJECT
public:
    explicit PremiumSurface(QWidget* parent = nullptr);
    QColor gradient_start{0, 0, 0, 0};
    QColor gradient_end{0, 0, 0, 0};
    double gradient_radius = 16.0;

    // The rounded outline: 13 points on each corner's quarter circle, corners from the top left.
    static QPolygonF outline(double width, double height, double radius);
    // The gradient's colour at a point: start blended to end by (x / w + y / h) / 2.
    static QColor color_at(const QColor& start, const QColor& end, double x, double y, double width, double height);

protected:
    void paintEvent(QPaintEvent* e) override;
};
