#pragma once
#include <QColor>
#include <QPainter>
#include <QRect>

// The start of every guided figure's paint: left-to-right text whatever the page's direction,
// antialiasing, the clip to the control, and the rounded panel behind the figure.
inline void paint_figure_panel(QPainter& p, const QRect& rect, const QColor& colour, double corner) {
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(rect), corner, corner);
    p.setBrush(Qt::NoBrush);
}
