/*
 * Asks QIcon for the picture at pixel ratio 1, so side counts image pixels on dense screens too.
 */
#include "look/SvgPicture.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

QImage SvgPicture::render(const QString& file, int side) {
    if (side <= 0) return {};
    const QPixmap drawn = QIcon(file).pixmap(QSize(side, side), 1.0);
    if (drawn.isNull()) return {};
    return drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
