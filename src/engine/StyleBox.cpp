#include "engine/StyleBox.h"

#include <QPainter>
#include <QCache>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

StyleBox StyleBox::empty() {
    StyleBox box;
    box.flat = false;
    box.draw_center = false;
    return box;
}

void StyleBox::set_border_width_all(int w) { std::fill(std::begin(border_width), std::end(border_width), w); }
void StyleBox::set_corner_radius_all(int r) { std::fill(std::begin(corner_radius), std::end(corner_radius), r); }
void StyleBox::set_content_margin_all(double m) {
    std::fill(std::begin(content_margin), std::end(content_margin), m);
}

QMarginsF StyleBox::content_margins() const {
    return {content_margin[Left], content_margin[Top], content_margin[Right], content_margin[Bottom]};
}

int StyleBox::border_width_max() const { return *std::max_element(std::begin(border_width), std::end(border_width)); }

namespace {
// Radii never exceed half the shorter side, as a pill of radius 999 shows.
struct Radii {
    double tl, tr, br, bl;
    Radii(const QRectF& r, const int radius[4]) {
        const double cap = std::min(r.width(), r.height()) / 2.0;
        auto rad = [&](int i) { return std::clamp(double(radius[i]), 0.0, cap); };
        tl = rad(0), tr = rad(1), br = rad(2), bl = rad(3);
    }
};

enum class Part { Whole, Top, Bottom };

// The rounded rectangle's outline, or only its part above or below the row edge cut, closed across
// it. Rows a part holds whole rasterise as in the whole outline: the same edges, in the same order.
QPainterPath rounded(const QRectF& r, const int radius[4], Part part = Part::Whole, int cut = 0) {
    const Radii c(r, radius);
    QPainterPath path;
    if (part == Part::Bottom) {
        path.moveTo(r.right(), cut);
    } else {
        path.moveTo(r.left() + c.tl, r.top());
        path.lineTo(r.right() - c.tr, r.top());
        if (c.tr > 0) path.arcTo(QRectF(r.right() - 2 * c.tr, r.top(), 2 * c.tr, 2 * c.tr), 90, -90);
    }
    if (part == Part::Top) {
        path.lineTo(r.right(), cut);
        path.lineTo(r.left(), cut);
    } else {
        path.lineTo(r.right(), r.bottom() - c.br);
        if (c.br > 0) path.arcTo(QRectF(r.right() - 2 * c.br, r.bottom() - 2 * c.br, 2 * c.br, 2 * c.br), 0, -90);
        path.lineTo(r.left() + c.bl, r.bottom());
        if (c.bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * c.bl, 2 * c.bl, 2 * c.bl), 270, -90);
    }
    if (part == Part::Bottom) {
        path.lineTo(r.left(), cut);
    } else {
        path.lineTo(r.left(), r.top() + c.tl);
        if (c.tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * c.tl, 2 * c.tl), 180, -90);
    }
    path.closeSubpath();
    return path;
}
}  // namespace

void StyleBox::paint_shadow(QPainter& painter, const QRectF& rect) const {
    // A soft shadow as a few widening rounded rings of falling opacity. Drawing them is dear, so
    // each shadow is drawn once into a picture kept for its size and reused on every redraw.
    static QCache<QString, QPixmap> cache(64);
    const QSize size = rect.size().toSize();
    const QString key = QStringLiteral("%1x%2/%3,%4,%5,%6/%7/%8")
                            .arg(size.width()).arg(size.height())
                            .arg(corner_radius[0]).arg(corner_radius[1]).arg(corner_radius[2]).arg(corner_radius[3])
                            .arg(shadow_size).arg(shadow_color.rgba());
    QPixmap* picture = cache.object(key);
    if (!picture) {
        QImage image(size + QSize(2 * shadow_size, 2 * shadow_size), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return;  // too big to hold: no shadow, as before
        image.fill(Qt::transparent);
        const QRectF box(shadow_size, shadow_size, size.width(), size.height());
        const int rings = std::min(shadow_size, 6);
        struct Ring {
            QRectF rect;
            int radius[4];
            QColor colour;
        };
        std::vector<Ring> drawn;
        // Rows between the rings' corners meet only their straight sides, so they come out alike
        // (kept one pixel clear of every corner).
        int first_alike = 0, end_alike = image.height();
        for (int i = rings; i >= 1; --i) {
            const double grow = shadow_size * double(i) / rings;
            Ring ring;
            ring.colour = shadow_color;
            ring.colour.setAlphaF(shadow_color.alphaF() * (1.0 - double(i - 1) / rings) / rings * 2.0);
            for (int k = 0; k < 4; ++k) ring.radius[k] = corner_radius[k] + int(grow);
            ring.rect = box.adjusted(-grow, -grow, grow, grow);
            const Radii c(ring.rect, ring.radius);
            first_alike = std::max(first_alike, int(std::ceil(ring.rect.top() + std::max(c.tl, c.tr))) + 1);
            end_alike = std::min(end_alike, int(std::floor(ring.rect.bottom() - std::max(c.br, c.bl))) - 1);
            drawn.push_back(ring);
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, anti_aliasing);
        p.setPen(Qt::NoPen);
        auto draw = [&](Part part, int cut) {
            for (const Ring& ring : drawn) {
                p.setBrush(ring.colour);
                p.drawPath(rounded(ring.rect, ring.radius, part, cut));
            }
        };
        // So only the rings' tops down to the first alike row and their bottoms after the last
        // are drawn, and that row is copied over the rest: the same picture, for the cost of the
        // corners instead of the whole height.
        const bool copy = anti_aliasing && end_alike - first_alike > 1;
        if (copy) {
            draw(Part::Top, first_alike + 1);
            draw(Part::Bottom, end_alike);
        } else {
            draw(Part::Whole, 0);
        }
        p.end();
        if (copy) {
            const uchar* alike = image.constScanLine(first_alike);
            for (int y = first_alike + 1; y < end_alike; ++y) std::memcpy(image.scanLine(y), alike, image.bytesPerLine());
        }
        picture = new QPixmap(QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection));
        cache.insert(key, picture);
    }
    painter.drawPixmap(rect.topLeft() + shadow_offset - QPointF(shadow_size, shadow_size), *picture);
}

void StyleBox::paint(QPainter& painter, const QRectF& rect) const {
    if (!flat || rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, anti_aliasing);
    painter.setPen(Qt::NoPen);
    if (shadow_size > 0 && shadow_color.alpha() > 0) paint_shadow(painter, rect);
    const QPainterPath outer = rounded(rect, corner_radius);
    const bool has_border = border_color.alpha() > 0 && border_width_max() > 0;
    QPainterPath centre = outer;
    if (has_border) {
        const QRectF inner = rect.adjusted(border_width[Left], border_width[Top], -border_width[Right],
                                           -border_width[Bottom]);
        int radius[4];
        for (int k = 0; k < 4; ++k) radius[k] = std::max(0, corner_radius[k] - border_width_max());
        centre = rounded(inner, radius);
        // A ring (the two outlines filled even-odd), so a translucent centre never shows the
        // border colour through it.
        QPainterPath ring = outer;
        ring.addPath(centre);
        ring.setFillRule(Qt::OddEvenFill);
        painter.setBrush(border_color);
        painter.drawPath(ring);
    }
    if (draw_center && bg_color.alpha() > 0) {
        painter.setBrush(bg_color);
        painter.drawPath(centre);
    }
    painter.restore();
}

QString StyleBox::css_color(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QString StyleBox::css() const {
    const StyleBox& b = *this;
    QString out;
    out += QStringLiteral("background-color:%1;").arg(b.draw_center ? css_color(b.bg_color) : QStringLiteral("transparent"));
    out += QStringLiteral("border-style:solid;border-color:%1;").arg(css_color(b.border_color));
    out += QStringLiteral("border-width:%1px %2px %3px %4px;")
               .arg(b.border_width[StyleBox::Top]).arg(b.border_width[StyleBox::Right])
               .arg(b.border_width[StyleBox::Bottom]).arg(b.border_width[StyleBox::Left]);
    out += QStringLiteral("border-top-left-radius:%1px;border-top-right-radius:%2px;"
                          "border-bottom-right-radius:%3px;border-bottom-left-radius:%4px;")
               .arg(b.corner_radius[0]).arg(b.corner_radius[1]).arg(b.corner_radius[2]).arg(b.corner_radius[3]);
    out += QStringLiteral("padding:%1px %2px %3px %4px;")
               .arg(qRound(b.content_margin[StyleBox::Top])).arg(qRound(b.content_margin[StyleBox::Right]))
               .arg(qRound(b.content_margin[StyleBox::Bottom])).arg(qRound(b.content_margin[StyleBox::Left]));
    return out;
}
bool StyleBox::operator==(const StyleBox& o) const {
    return flat == o.flat && bg_color == o.bg_color && draw_center == o.draw_center &&
           border_color == o.border_color && std::equal(std::begin(border_width), std::end(border_width), o.border_width) &&
           std::equal(std::begin(corner_radius), std::end(corner_radius), o.corner_radius) &&
           std::equal(std::begin(content_margin), std::end(content_margin), o.content_margin) &&
           shadow_color == o.shadow_color && shadow_size == o.shadow_size && shadow_offset == o.shadow_offset &&
           anti_aliasing == o.anti_aliasing;
}
