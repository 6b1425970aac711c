/*
 * Draws one tappable target and scales or fades it from a cached picture. The owner sets x and y
 * and calls place() to move the widget; set_grow() places and repaints by itself, while set_fade()
 * only repaints. The first set_grow() call fixes the resting size, and from then on geometry and
 * painting are measured from that size, not from the widget's current one.
 */
#include "arcade/ShooterTarget.h"

#include "look/PageKit.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr int PAD_X = 16;
constexpr int PAD_Y = 10;
constexpr double RADIUS = 16.0;
}  // namespace

ShooterTarget::ShooterTarget(const QString& text, const QColor& accent, QWidget* field, QSize min_size, bool coin,
                             int font_px)
    : QAbstractButton(field), _accent(accent), _min_size(min_size), _coin(coin) {
    setText(text);
    setFont(PageKit::font(font_px, true));
    setFocusPolicy(Qt::NoFocus);
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    // No hover or press effects: the face stays as it is until the engine fades it.
    setProperty("_no_setup", true);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(_min_size);
    // Text, font and minimum size must be set before this, since sizeHint() measures all three.
    resize(sizeHint());
}

QSize ShooterTarget::sizeHint() const {
    const QFontMetrics metrics(font());
    // At the default minimum width of 120, text 60 pixels wide needs 92 and gets 120, while text
    // of 100 gets 132.
    return {std::max(_min_size.width(), metrics.horizontalAdvance(text()) + 2 * PAD_X),
            std::max(_min_size.height(), metrics.height() + 2 * PAD_Y)};
}

QSize ShooterTarget::minimumSizeHint() const { return sizeHint(); }

// At rest a target keeps its size and only moves; grown, its box spreads about the face's centre.
void ShooterTarget::place() {
    if (!_grown) {
        move(qRound(x), qRound(y));
        return;
    }
    const QSizeF grown(_face.width() * _grow, _face.height() * _grow);
    const QPointF centre(x + _face.width() / 2.0, y + _face.height() / 2.0);
    // A 120 by 58 face at (100, 200) with a grow of 1.5 keeps its centre at (160, 229) and becomes
    // 180 by 87 from (70, 185.5), before rounding.
    setGeometry(QRectF(centre - QPointF(grown.width() / 2, grown.height() / 2), grown).toRect());
}

void ShooterTarget::set_grow(double grow) {
    // The resting size is read before anything changes it. The minimum is lifted because a factor
    // below 1 has to shrink the box under it.
    if (!_grown) {
        _grown = true;
        _face = size();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    _grow = std::max(0.1, grow);
    place();
    update();
}

void ShooterTarget::set_fade(double opacity) {
    _opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

void ShooterTarget::paintEvent(QPaintEvent*) {
    if (_opacity <= 0.0) return;
    const qreal ratio = devicePixelRatioF();
    const QSize face = this->face();
    // Only a new face size remakes the picture; a change of text or font alone does not.
    if (_picture.isNull() || _picture_face != face) {
        _picture_face = face;
        _picture = QPixmap(QSize(int(std::ceil(face.width() * ratio)), int(std::ceil(face.height() * ratio))));
        _picture.setDevicePixelRatio(ratio);
        _picture.fill(Qt::transparent);
        QPainter art(&_picture);
        art.setRenderHint(QPainter::Antialiasing);
        art.setLayoutDirection(Qt::LeftToRight);
        const QRectF box(0.5, 0.5, face.width() - 1.0, face.height() - 1.0);
        QPainterPath path;
        const double radius = _coin ? box.height() / 2 : RADIUS;
        path.addRoundedRect(box, radius, radius);
        art.fillPath(path, _accent);
        art.setPen(QPen(_accent.darker(125), 1.5));
        art.drawPath(path);
        art.setPen(Qt::white);
        art.setFont(font());
        art.setClipPath(path);
        // A text wider than a narrowed face is clipped, not wrapped.
        art.drawText(box.adjusted(PAD_X / 2.0, 0, -PAD_X / 2.0, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    QPainter painter(this);
    painter.setOpacity(_opacity);
    // At rest the picture maps onto the widget at its own size, so smoothing is asked for only
    // once the target has grown.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, _grown);
    painter.drawPixmap(QRectF(rect()), _picture, QRectF(QPointF(0, 0), QSizeF(_picture.size())));
}
