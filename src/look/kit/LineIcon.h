#pragma once
#include <QtContainerFwd>

class QColor;
class QIcon;
class QPointF;

// An icon of one open line in a square box of box units (an SVG viewBox), stroked with round ends
// and corners the way Qt's SVG renderer strokes the same <path>: pixel for pixel the picture of
// such an SVG file, drawn without loading QtSvg. Sharp at any device pixel ratio.
namespace LineIcon {
QIcon polyline(const QList<QPointF>& points, double box, const QColor& stroke, double stroke_width);
}
