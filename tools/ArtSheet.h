/*
 * Paints packaged pictures from top to bottom onto one tall sheet, with y carrying the next free
 * position, then crops the sheet to the used height and saves it as PNG.
 */
#pragma once
// The packaged runner and escape-room pictures on one sheet: the hero's eight frames on their
// feet line, the lobby's banner region and the room assembled from its layers.
#include <QImage>
#include <QPainter>
#include <QString>

#include "engine/Paths.h"

namespace ArtSheet {

// Data that cannot be decoded gives a null image, which draws nothing, so its place on the sheet
// stays blank.
inline QImage packaged_image(const QString& rel) {
    QImage img;
    img.loadFromData(Paths::read_packaged(rel));
    return img;
}

// The result tells whether the PNG was written, not whether each picture was found.
inline bool run(bool dark, const QString& out) {
    const int W = 860, pad = 20;
    // The height is a generous upper bound: the parts end at y = 1371, and copy() cuts off the
    // rest.
    QImage sheet(W, 1500, QImage::Format_RGB32);
    sheet.fill(dark ? QColor(0x0B, 0x16, 0x29) : QColor(0xF3, 0xF7, 0xFE));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int y = pad;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 4; ++i) {
            const QImage fox = packaged_image(QStringLiteral("games/math_runner/assets/fox_%1.png").arg(row * 4 + i));
            const QRect cell(pad + i * 205, y, 200, 200);
            p.setPen(dark ? QColor(0x2A, 0x3A, 0x55) : QColor(0xC8, 0xD2, 0xE2));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.drawImage(cell.topLeft(), fox);
        }
        y += 210;
    }
    const QImage banner = packaged_image(QStringLiteral("games/math_runner/assets/coastal_banner.jpg"));
    const QRect region(pad, y, W - 2 * pad, (W - 2 * pad) * 225 / 636);
    p.drawImage(region, banner, QRect(0, 0, 636, 225));
    y += region.height() + pad;
    // Rectangles are in the room's own 900 x 660 space and are painted in this order, so the
    // backdrop must stay first.
    static const struct { const char* name; QRect rect; } layers[] = {
        {"backdrop", {0, 0, 900, 660}}, {"board", {94, 81, 414, 268}},     {"door", {650, 72, 196, 369}},
        {"cabinet", {14, 341, 238, 261}}, {"terminal", {661, 356, 204, 226}}, {"desk", {277, 391, 356, 238}}};
    p.save();
    p.translate(pad, y);
    // 2.0 keeps the division in floating point, about 0.91; with integers 820 / 900 would be 0.
    p.scale((W - 2.0 * pad) / 900, (W - 2.0 * pad) / 900);
    for (const auto& layer : layers)
        p.drawImage(layer.rect, packaged_image(QStringLiteral("games/escape_classroom/art/layer_%1.png").arg(layer.name)));
    p.restore();
    y += (W - 2 * pad) * 660 / 900 + pad;
    p.end();
    return sheet.copy(0, 0, W, y).save(out, "PNG");
}

}  // namespace ArtSheet
