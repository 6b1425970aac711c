#include "quiz/QuizEffects.h"

#include "engine/Tween.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {
// Ends the effect's widget once its tween has run; the tween is its child, so the widget's going
// first ends the tween as well.
void remove_when_done(Tween* tween, QWidget* effect) {
    QPointer<QWidget> guard(effect);
    QObject::connect(tween, &Tween::finished, effect, [guard] {
        if (guard) guard->deleteLater();
    });
}
}  // namespace

ConfettiBurst::ConfettiBurst(QWidget* host, const QPointF& origin, std::vector<Piece> pieces)
    : QWidget(host), _pieces(std::move(pieces)) {
    setObjectName(QStringLiteral("ConfettiBurst"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the square the pieces can reach is repainted each frame.
    const int reach = int(std::ceil(MAX_DISTANCE)) + SIZE;
    QRect area(int(origin.x()) - reach, int(origin.y()) - reach, 2 * reach, 2 * reach);
    if (host) area &= host->rect();
    setGeometry(area);
    _origin = origin - QPointF(area.topLeft());
    show();
    raise();
    Tween* tween = Tween::create(this);
    tween->method(this, [this](double t) {
        _t = t;
        update();
    }, 0.0, 1.0, DURATION);
    remove_when_done(tween, this);
}

void ConfettiBurst::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::NoPen);
    const double eased = 1.0 - (1.0 - _t) * (1.0 - _t);  // quadratic ease-out
    p.setOpacity(std::clamp(1.0 - _t, 0.0, 1.0));
    for (const Piece& piece : _pieces) {
        const QPointF at = _origin + QPointF(std::cos(piece.angle), std::sin(piece.angle)) * (piece.distance * eased);
        p.fillRect(QRectF(at.x() - SIZE / 2.0, at.y() - SIZE / 2.0, SIZE, SIZE), piece.colour);
    }
}

RisingText::RisingText(QWidget* host, const QString& text, const QFont& font, const QColor& colour, const QRect& start)
    : QWidget(host), _text(text), _colour(colour) {
    setObjectName(QStringLiteral("RisingText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(font);
    setGeometry(start);
    show();
    raise();
    const int top = start.y();
    Tween* tween = Tween::create(this);
    tween->method(this, [this, top](double t) {
        _opacity = 1.0 - t;
        move(x(), int(std::round(top - RISE * t)));
        update();
    }, 0.0, 1.0, DURATION);
    remove_when_done(tween, this);
}

void RisingText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(std::clamp(_opacity, 0.0, 1.0));
    p.setPen(_colour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, _text);
}
