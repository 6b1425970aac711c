#include "engine/Glow.h"

#include <QColor>
#include <QPainter>
#include <QRadialGradient>
#include <QRectF>

void paint_glow(QPainter& painter, const QRectF& area, const QPointF& centre, double radius, const QColor& colour) {
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, colour);
    QColor clear = colour;
    clear.setAlpha(0);
    glow.setColorAt(1.0, clear);
    // Rows the circle does not reach stay as they are, so they are clipped away: a radial fill
    // costs dearly per pixel. Only whole device rows (none under a turn): each row's gradient is
    // stepped from its left end, so cutting a row short on the left would shift its rounding.
    const double reach = radius + 2.0;
    painter.save();
    if (radius > 0 && painter.deviceTransform().type() <= QTransform::TxScale)
        painter.setClipRect(QRectF(area.left() - 1.0, centre.y() - reach, area.width() + 2.0, 2.0 * reach),
                            Qt::IntersectClip);
    painter.fillRect(area, glow);
    painter.restore();
}
