/*
 * Paints and lays out the pieces that share cards are built from: framed panels, a ringed circle
 * with text, a centred square holder, an emoji line and the button column. The widgets paint from
 * the values given to their constructors and keep no link to the page. Size changes arrive through
 * resizeEvent(): the holder re-centres its child at once, while the circle calls on_resize so that
 * its owner can refit the font. The two free functions build ready rows out of PageKit and
 * KitButton parts and leave the behaviour to the callbacks passed in.
 */
#include "community/ShareCardParts.h"

#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {
// A pen is centred on its path, so the path moves in by half the border to keep the whole stroke
// inside rect. With border 4 and radius 48 the path moves in by 2 and gets radius 46, and the
// outer edge of the stroke still curves at 48.
void paint_frame(QPainter& p, QRectF rect, const SharePanel::Frame& f) {
    const double half = f.border_width / 2.0;
    rect = rect.adjusted(half, half, -half, -half);
    p.setBrush(f.fill.alpha() ? QBrush(f.fill) : Qt::NoBrush);
    if (f.border_width > 0 && f.border.alpha())
        p.setPen(QPen(f.border, f.border_width));
    else
        p.setPen(Qt::NoPen);
    const double r = std::max(0.0, f.radius - half);
    p.drawRoundedRect(rect, r, r);
}
}  // namespace

SharePanel::SharePanel(const Frame& outer, QWidget* parent) : QWidget(parent), _outer(outer) {}

void SharePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint_frame(p, rect(), _outer);
    // The inset stays at -1 until set_inner() is called, so a plain panel paints one frame; 0 is a
    // valid inset.
    if (_inset >= 0) paint_frame(p, QRectF(rect()).adjusted(_inset, _inset, -_inset, -_inset), _inner);
}

ShareCircle::ShareCircle(const QColor& fill, const QColor& ring, double ring_width, QWidget* parent)
    : QLabel(parent), _fill(fill), _ring(ring), _ring_width(ring_width) {
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

// The painter sits in its own block so that it has ended before QLabel opens another one on the
// same widget to draw the text over the circle.
void ShareCircle::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves room for half the ring on each side: a 340 square with a ring of 9 draws a 331
        // ellipse whose ring just reaches the edges.
        const double side = std::min(width(), height()) - _ring_width;
        const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        p.setBrush(_fill);
        p.setPen(QPen(_ring, _ring_width));
        p.drawEllipse(circle);
    }
    QLabel::paintEvent(e);
}

void ShareCircle::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (on_resize) on_resize();
}

SquareHolder::SquareHolder(int minimum, QWidget* parent) : QWidget(parent) {
    setMinimumHeight(minimum);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SquareHolder::set_child(QWidget* child) {
    _child = child;
    if (child) child->setParent(this);
    place();
}

void SquareHolder::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place();
}

// Runs on each resize and when a child is set. A holder of 400 by 500 puts its child at (0, 50)
// with side 400.
void SquareHolder::place() {
    if (!_child) return;
    const int side = std::min(width(), height());
    _child->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

QLabel* add_share_buttons(QWidget* parent, QVBoxLayout* column, double unit, const QString& prefix, const QColor& muted,
                          const ShareActions& actions) {
    const std::pair<QString, QString> labels[] = {
        {QStringLiteral("● مشاركة عبر واتساب"), QStringLiteral("WhatsApp")},
        {QStringLiteral("مشاركة الصورة (إنستغرام / أخرى)"), QStringLiteral("Image")},
        {QStringLiteral("حفظ الصورة"), QStringLiteral("Save")},
    };
    const std::function<void()>* handlers[] = {&actions.whatsapp, &actions.image, &actions.save};
    for (int i = 0; i < 3; ++i) {
        auto* b = new KitButton(labels[i].first, parent);
        b->setObjectName(prefix + labels[i].second);
        PremiumUI::button(b, unit, i == 0);
        b->set_autowrap(true);
        b->setFocusPolicy(Qt::NoFocus);
        // connect() keeps its own copy of the handler, so the actions struct may be a temporary;
        // parent as context drops the connection when it is destroyed.
        QObject::connect(b, &QPushButton::clicked, parent, *handlers[i]);
        column->addWidget(b);
    }
    QLabel* status = PageKit::label(QString(), int(std::round(15 * unit)), false, muted, parent);
    status->setObjectName(prefix + QStringLiteral("Status"));
    column->addWidget(status);
    return status;
}

QWidget* emoji_line(const QString& emoji, const QString& text, int px, bool bold, const QColor& colour, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setLayoutDirection(Qt::RightToLeft);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(std::max(2, px / 4));
    line->addStretch(1);
    line->addWidget(PageKit::icon(emoji, px, int(std::round(px * 1.25)), 1.0, row));
    if (!text.isEmpty()) {
        QLabel* label = PageKit::label(text, px, bold, colour, row);
        label->setWordWrap(false);
        line->addWidget(label);
    }
    line->addStretch(1);
    return row;
}
