#pragma once

class QColor;
class QPainter;
class QPointF;
class QRectF;

// Fills area with a soft round glow: colour at centre, fading to clear at radius.
void paint_glow(QPainter& painter, const QRectF& area, const QPointF& centre, double radius, const QColor& colour);
