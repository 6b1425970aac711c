// The shadow picture and the login's glows are drawn the cheap way; these compare them, pixel for
// pixel, with the plain way of drawing the same thing.
#include "engine/Glow.h"
#include "engine/StyleBox.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QRegion>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A background where every pixel differs from its neighbours, so any change of blending shows.
QImage backdrop(QSize logical, double dpr, QImage::Format format) {
    QImage image((QSizeF(logical) * dpr).toSize(), format);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb((seed >> 8) & 0xff, (seed >> 16) & 0xff, (seed >> 24) & 0xff));
        }
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

// Where the two images differ first, or "" when they are the same.
std::string first_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return "size or format";
    for (int y = 0; y < a.height(); ++y) {
        const uchar* la = a.constScanLine(y);
        const uchar* lb = b.constScanLine(y);
        if (std::equal(la, la + a.bytesPerLine(), lb)) continue;
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       QString::number(a.pixel(x, y), 16).toStdString() + " against " +
                       QString::number(b.pixel(x, y), 16).toStdString();
        }
    }
    return "";
}

// The shadow as it was first drawn: every ring blended over the whole picture.
QPainterPath plain_rounded(const QRectF& r, const int radius[4]) {
    const double cap = std::min(r.width(), r.height()) / 2.0;
    auto rad = [&](int i) { return std::clamp(double(radius[i]), 0.0, cap); };
    const double tl = rad(0), tr = rad(1), br = rad(2), bl = rad(3);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void plain_paint(const StyleBox& box, QPainter& painter, const QRectF& rect) {
    const int s = box.shadow_size;
    const QSize size = rect.size().toSize();
    QPixmap picture(size + QSize(2 * s, 2 * s));
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, box.anti_aliasing);
        p.setPen(Qt::NoPen);
        const QRectF inner(s, s, size.width(), size.height());
        const int rings = std::min(s, 6);
        for (int i = rings; i >= 1; --i) {
            const double grow = s * double(i) / rings;
            QColor c = box.shadow_color;
            c.setAlphaF(box.shadow_color.alphaF() * (1.0 - double(i - 1) / rings) / rings * 2.0);
            int radius[4];
            for (int k = 0; k < 4; ++k) radius[k] = box.corner_radius[k] + int(grow);
            p.setBrush(c);
            p.drawPath(plain_rounded(inner.adjusted(-grow, -grow, grow, grow), radius));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, box.anti_aliasing);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect.topLeft() + box.shadow_offset - QPointF(s, s), picture);
    painter.restore();
    StyleBox unshadowed = box;
    unshadowed.shadow_size = 0;
    unshadowed.paint(painter, rect);
}

TEST(SoftPaintTest, ShadowedBoxesPaintAsWithEveryRingBlendedWhole) {
    struct Case {
        const char* name;
        QSizeF size;
        int radius[4];
        int shadow;
        double shadow_alpha;
        QColor bg;
        int border;
        QPointF offset;
        QPointF at;
        bool anti_aliasing;
    };
    const QColor pane_bg = QColor::fromRgbF(1, 1, 1, 0.97f);
    const Case cases[] = {
        {"login pane", {390, 890}, {16, 16, 16, 16}, 5, 0.055, pane_bg, 1, {0, 3}, {11, 5}, true},
        {"dark pane, fractional place", {390, 890}, {16, 16, 16, 16}, 5, 0.15, QColor(23, 30, 57, 247), 1, {0, 3}, {10.5, 4.25}, true},
        {"opaque card", {180, 64}, {12, 12, 12, 12}, 4, 0.08, QColor(255, 255, 255), 0, {0, 2}, {6, 6}, true},
        {"half-clear fill, odd corners", {150, 97}, {0, 4, 24, 999}, 8, 0.3, QColor(40, 200, 90, 128), 2, {2.5, -1.5}, {12.75, 13.5}, true},
        {"no fill, border only", {120, 80}, {10, 0, 10, 0}, 13, 0.5, QColor(0, 0, 0, 0), 3, {-3, 4}, {20, 20}, true},
        {"half-pixel rings", {230, 310}, {9, 9, 9, 9}, 9, 0.25, QColor(250, 250, 250, 230), 1, {0, 2}, {15, 15}, true},
        {"pill", {200, 44}, {999, 999, 999, 999}, 6, 0.2, QColor(90, 90, 250, 200), 1, {0, 1}, {9, 9}, true},
        {"black shadow", {77, 133}, {5, 5, 5, 5}, 7, 1.0, QColor(250, 250, 250, 60), 0, {1, 1}, {10, 10}, true},
        {"one-pixel shadow", {60, 40}, {3, 3, 3, 3}, 1, 0.45, QColor(200, 0, 0, 100), 0, {0, 0}, {4, 4}, true},
        {"too small for an inside", {9, 7}, {2, 2, 2, 2}, 3, 0.7, QColor(0, 0, 0, 0), 0, {0, 0}, {5, 5}, true},
        {"aliased", {101, 59}, {7, 7, 7, 7}, 5, 0.4, QColor(0, 0, 0, 0), 1, {1, 2}, {8, 8}, false},
    };
    for (const Case& c : cases) {
        StyleBox box;
        box.bg_color = c.bg;
        box.border_color = QColor(90, 110, 160, 220);
        box.set_border_width_all(c.border);
        for (int k = 0; k < 4; ++k) box.corner_radius[k] = c.radius[k];
        box.shadow_color = QColor::fromRgbF(0.06f, 0.16f, 0.33f, float(c.shadow_alpha));
        box.shadow_size = c.shadow;
        box.shadow_offset = c.offset;
        box.anti_aliasing = c.anti_aliasing;
        const QRectF rect(c.at, c.size);
        const QSize canvas = (c.size + QSizeF(2 * c.at.x() + 8, 2 * c.at.y() + 8)).toSize();
        for (const double dpr : {1.0, 2.0, 2.625}) {
            SCOPED_TRACE(std::string(c.name) + " at ratio " + std::to_string(dpr));
            QImage plain = backdrop(canvas, dpr, QImage::Format_ARGB32_Premultiplied);
            QImage cheap = plain;
            {
                QPainter p(&plain);
                plain_paint(box, p, rect);
            }
            for (int pass = 0; pass < 2; ++pass) {  // the picture built, then the one kept
                QImage again = cheap;
                QPainter p(&again);
                box.paint(p, rect);
                p.end();
                EXPECT_EQ(first_difference(plain, again), "") << "pass " << pass;
            }
        }
    }
}

TEST(SoftPaintTest, GlowsPaintAsFillingTheWholeArea) {
    struct Case {
        QSize size;
        QPointF centre;  // as parts of the width and height
        double radius;   // as a part of the longer side
    };
    const Case cases[] = {
        {{412, 915}, {0.9, 0.08}, 0.55},
        {{412, 915}, {0.1, 0.95}, 0.495},
        {{915, 412}, {0.9, 0.08}, 0.55},
        {{360, 640}, {0.5, 1.4}, 0.2},  // a circle wholly below the area
        {{300, 300}, {0.5, 0.5}, 2.0},  // one wider than the area
    };
    const QColor colours[] = {QColor(57, 72, 181, 46), QColor(242, 183, 70, 16), QColor(10, 200, 30, 255)};
    for (const Case& c : cases) {
        const QPointF centre(c.size.width() * c.centre.x(), c.size.height() * c.centre.y());
        const double radius = std::max(c.size.width(), c.size.height()) * c.radius;
        for (const double dpr : {1.0, 2.0, 2.625}) {
            for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
                const QImage under = backdrop(c.size, dpr, format);
                for (const QColor& colour : colours) {
                    // Once whole, once under a ragged clip such as a partial repaint brings.
                    for (const bool ragged : {false, true}) {
                        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) +
                                     " ratio " + std::to_string(dpr) + " format " + std::to_string(format) +
                                     " alpha " + std::to_string(colour.alpha()) + (ragged ? " ragged" : ""));
                        QImage plain = under;
                        QImage cheap = under;
                        const QRegion clip = QRegion(13, 40, 200, 500) + QRegion(150, 300, 400, 90);
                        auto start = [&](QPainter& p) {
                            p.setRenderHint(QPainter::Antialiasing);
                            if (ragged) p.setClipRegion(clip);
                        };
                        {
                            QPainter p(&plain);
                            start(p);
                            QRadialGradient g(centre, radius);
                            g.setColorAt(0.0, colour);
                            QColor clear = colour;
                            clear.setAlpha(0);
                            g.setColorAt(1.0, clear);
                            p.fillRect(QRect(QPoint(), c.size), g);
                        }
                        {
                            QPainter p(&cheap);
                            start(p);
                            paint_glow(p, QRect(QPoint(), c.size), centre, radius, colour);
                        }
                        EXPECT_EQ(first_difference(plain, cheap), "");
                    }
                }
            }
        }
    }
}

}  // namespace
