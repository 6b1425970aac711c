/*
 * Paints a rounded panel with a one-pixel outline in two colours fixed at construction, and holds
 * its layout left to right.
 */
#include "arcade/ArcadePlayField.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

ArcadePlayField::ArcadePlayField(const QColor& fill, const QColor& line, QWidget* parent)
    : QWidget(parent), _fill(fill), _line(line) {
    setObjectName(QStringLiteral("PlayField"));
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ArcadePlayField::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half the pen width is taken off each side, so the outline lies wholly inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    painter.fillPath(path, _fill);
    painter.setPen(QPen(_line, 1.0));
    painter.drawPath(path);
}
