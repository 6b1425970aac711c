/*
 * Plays short visual effects over a host widget: confetti, rising text, a colour flash and a badge
 * notice. Each is a child of the host that lets mouse events through, places itself on top and
 * starts a tween. The three painted effects store the tween's progress in a field and repaint from
 * it, while the notice is a label whose opacity is changed. When the tween ends the effect deletes
 * itself, so a caller need not free it and should not keep a bare pointer to it.
 */
#include "quiz/QuizEffects.h"

#include "engine/Transform.h"
#include "engine/Tween.h"
#include "look/PageKit.h"
#include "shell/SoundCues.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {
// Ends the effect's widget once its tween has run; the tween is its child, so the widget's going
// first ends the tween as well.
void remove_when_done(Tween* tween, QWidget* effect) {
    // The finished signal comes from the tween, a child of the effect, so deleting the effect on
    // the spot would destroy the sender in the middle of its signal; deleteLater waits for the
    // event loop.
    QPointer<QWidget> guard(effect);
    QObject::connect(tween, &Tween::finished, effect, [guard] {
        if (guard) guard->deleteLater();
    });
}
}  // namespace

const QColor ConfettiBurst::COLOURS[4] = {QColor::fromRgbF(0.13f, 0.66f, 0.44f), QColor::fromRgbF(0.98f, 0.75f, 0.18f),
                                          QColor::fromRgbF(0.23f, 0.51f, 0.965f), QColor::fromRgbF(0.85f, 0.28f, 0.3f)};

// The caller owns the random engine, so the same seed gives the same burst. Zero or a negative
// amount gives no pieces; the max() keeps a negative number from becoming a huge size in reserve.
std::vector<ConfettiBurst::Piece> ConfettiBurst::random_pieces(std::mt19937& engine, int amount) {
    // Both bounds are inclusive, hence the minus one: four colours give indexes 0 to 3.
    std::uniform_int_distribution<int> colour(0, int(std::size(COLOURS)) - 1);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * M_PI);
    std::uniform_real_distribution<double> distance(MIN_DISTANCE, MAX_DISTANCE);
    std::vector<Piece> pieces;
    pieces.reserve(std::max(0, amount));
    for (int i = 0; i < amount; ++i) pieces.push_back({COLOURS[colour(engine)], angle(engine), distance(engine)});
    return pieces;
}

ConfettiBurst::ConfettiBurst(QWidget* host, const QPointF& origin, std::vector<Piece> pieces)
    : QWidget(host), _pieces(std::move(pieces)) {
    setObjectName(QStringLiteral("ConfettiBurst"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the square the pieces can reach is repainted each frame.
    const int reach = int(std::ceil(MAX_DISTANCE)) + SIZE;
    QRect area(int(origin.x()) - reach, int(origin.y()) - reach, 2 * reach, 2 * reach);
    if (host) area &= host->rect();
    setGeometry(area);
    // Must follow the clipping, as it moves the origin into the widget's own coordinates. For an
    // origin of (10, 10) whose square is cut at the host's corner, the top left is (0, 0) and the
    // local origin stays (10, 10).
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
    // Pieces start fast and slow down while the fade is linear: at _t 0.5 they have covered 0.75
    // of their distance at half opacity.
    const double eased = 1.0 - (1.0 - _t) * (1.0 - _t);  // quadratic ease-out
    p.setOpacity(std::clamp(1.0 - _t, 0.0, 1.0));
    for (const Piece& piece : _pieces) {
        const QPointF at = _origin + QPointF(std::cos(piece.angle), std::sin(piece.angle)) * (piece.distance * eased);
        p.fillRect(QRectF(at.x() - SIZE / 2.0, at.y() - SIZE / 2.0, SIZE, SIZE), piece.colour);
    }
}

RisingText::RisingText(QWidget* host, const QString& text, const QFont& font, const QColor& colour, const QRect& start,
                       int rise, double duration)
    : QWidget(host), _text(text), _colour(colour) {
    setObjectName(QStringLiteral("RisingText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(font);
    setGeometry(start);
    show();
    raise();
    // Each step is computed from this fixed start and not from the current position, so rounding
    // does not add up. From 200 with a rise of 40, t 0.5 puts the text at 180 and at half opacity.
    const int top = start.y();
    Tween* tween = Tween::create(this);
    tween->method(this, [this, top, rise](double t) {
        _opacity = 1.0 - t;
        move(x(), int(std::round(top - rise * t)));
        update();
    }, 0.0, 1.0, duration);
    remove_when_done(tween, this);
}

void RisingText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Its own text's direction, as a label takes: "+10 XP" painted right to left reads "XP 10+".
    p.setLayoutDirection(_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    p.setOpacity(std::clamp(_opacity, 0.0, 1.0));
    p.setPen(_colour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, _text);
}

ScreenFlash::ScreenFlash(QWidget* host, const QColor& colour) : QWidget(host), _colour(colour) {
    setObjectName(QStringLiteral("ScreenFlash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (host) setGeometry(host->rect());
    show();
    raise();
    auto fade = [this](double o) {
        _opacity = o;
        update();
    };
    Tween* tween = Tween::create(this);
    // The rise ends at the value the fall starts from, so the flash has no jump at its peak, and
    // it ends fully transparent before the widget is removed.
    tween->method(this, fade, 0.0, MAX_OPACITY, RISE_TIME);
    tween->method(this, fade, MAX_OPACITY, 0.0, FALL_TIME);
    remove_when_done(tween, this);
}

void ScreenFlash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(std::clamp(_opacity, 0.0, 1.0));
    p.fillRect(rect(), _colour);
}

// The returned label belongs to the host and deletes itself after the fade, so a caller that keeps
// it needs a QPointer.
QLabel* BadgeToast::show(QWidget* host, const QVariantMap& badge) {
    auto* toast = new QLabel(host);
    toast->setTextFormat(Qt::PlainText);
    toast->setObjectName(QStringLiteral("AchievementToast"));
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    toast->setFont(PageKit::font(17, true));
    // A badge without an icon leaves no empty place and no double space.
    QStringList parts{QStringLiteral("★ وسام جديد:")};
    for (const char* key : {"icon", "title"})
        if (const QString part = badge.value(QLatin1String(key)).toString().trimmed(); !part.isEmpty()) parts << part;
    toast->setText(parts.join(QLatin1Char(' ')));
    toast->setStyleSheet(QStringLiteral("QLabel{background: rgba(124, 92, 255, 242); color: white; border-radius: 14px;}"));
    toast->setContentsMargins(12, 12, 12, 12);
    // Applies the style sheet and font now, so that the size measured below is that of the final
    // look.
    toast->ensurePolished();
    // Leaves 16 pixels on each side: a host 360 wide gives 328. A missing host or one narrower
    // than 32 gives 0 and not a negative width.
    const int w = std::max(0, (host ? host->width() : 0) - 32);
    // The text wraps, so its height depends on the width; the larger of the wrapped height and the
    // size hint is used to keep long titles from being cut.
    toast->setGeometry(16, 12, w, std::max(toast->heightForWidth(w), toast->sizeHint().height()));
    toast->show();
    toast->raise();
    SoundCues::play_sfx(QStringLiteral("correct"));
    // The tween dies with the notice, the notice with its host.
    QPointer<QLabel> held(toast);
    Tween* tween = Tween::create(toast);
    tween->interval(STAY);
    tween->method(toast, [held](double o) { if (held) Transform::set_opacity(held, o); }, 1.0, 0.0, FADE);
    // Out of the host at once; freed once control is back in the event loop, its tween being mid-step.
    tween->callback([held] {
        if (!held) return;
        held->hide();
        held->setParent(nullptr);
        held->deleteLater();
    }, toast);
    return toast;
}
