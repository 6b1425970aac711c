/*
 * Paints a cartoon teacher from simple QPainter shapes and keeps the clock that moves it. Show and
 * hide events add or remove one per-frame callback. That callback gathers time and, once enough
 * has passed, advances the shared time, blink and talk values and asks for a repaint. Painting
 * reads those values and the mood without changing them, so an extra repaint does not disturb the
 * animation.
 */
#include "teacher/TeacherAvatar.h"

#include "engine/FrameClock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace {
constexpr double PI = std::numbers::pi;

// Points of an arc around c, angles in degrees clockwise from the right on screen (y grows down).
QPolygonF arc(QPointF c, double radius, double from, double to, int segments) {
    // Both ends are included, so segments + 1 points result. From 180 to 360 the arc starts at the
    // left, passes the top at 270, where the sine is -1, and ends at the right.
    QPolygonF points;
    for (int i = 0; i <= segments; ++i) {
        const double a = (from + (to - from) * i / segments) * PI / 180.0;
        points << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
    }
    return points;
}

// The settings stay on the painter until the next stroke or fill. The empty brush matters for the
// glasses, which would otherwise cover the eyes beneath them.
void stroke(QPainter& p, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void fill(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
}

// rx and ry are radii, not widths. The pen is gone afterwards, so a line drawn after a disc needs
// a new stroke call.
void disc(QPainter& p, QPointF c, double rx, double ry, const QColor& colour) {
    fill(p, colour);
    p.drawEllipse(c, rx, ry);
}
}  // namespace

TeacherAvatar::TeacherAvatar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TeacherAvatar"));
    setMinimumSize(150, 170);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TeacherAvatar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    _update_active();
}

void TeacherAvatar::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    _update_active();
}

// Show and hide events reach the avatar whenever it or an ancestor changes, so isVisible (itself
// and every ancestor shown) is the whole rule.
void TeacherAvatar::_update_active() {
    const bool want = isVisible();
    // Without this check a second show event would register again and overwrite the id, leaving
    // the first callback impossible to remove.
    if (want == active()) return;
    if (want) {
        _frame_id = FrameClock::instance().on_frame(this, [this](double dt) { _step(dt); });
    } else {
        FrameClock::instance().remove(_frame_id);
        _frame_id = -1;
    }
}

void TeacherAvatar::_step(double dt) {
    const QWidget* top = window();
    // A widget scrolled out of sight still counts as visible in Qt, so its place in the window is
    // tested on each frame.
    const QRect on_window(mapTo(top, QPoint(0, 0)), size());
    if (!on_window.intersects(top->rect())) {
        // Time spent out of sight is dropped, so the animation resumes where it stopped instead of
        // jumping ahead.
        _redraw_elapsed = 0;
        return;
    }
    _redraw_elapsed += dt;
    if (_redraw_elapsed < _ANIMATION_INTERVAL) return;
    // The whole gathered time is used, which keeps the speed right with uneven frames: two frames
    // of 0.02 s give one step of 0.04 s.
    const double step = _redraw_elapsed;
    _redraw_elapsed = 0;
    _t += step;
    _blink_timer += step;
    if (_blink_timer >= _next_blink) {
        // Resetting the timer is what starts a blink, since the eyes close during its first 0.16
        // s. The next gap is counted from this moment.
        _blink_timer = 0;
        _next_blink = std::uniform_real_distribution<double>(2.0, 4.5)(_rng);
    }
    // Half a sine wave: 0 at the start, 1 (shut) at 0.08 s and back to 0 at 0.16 s.
    _blink = _blink_timer < 0.16 ? std::sin(_blink_timer / 0.16 * PI) : 0.0;
    // Shifts the sine from -1..1 to 0..1. At 18 radians a second the mouth opens nearly three
    // times a second.
    _talk = mood == QStringLiteral("talking") ? std::sin(18.0 * _t) * 0.5 + 0.5 : 0.0;
    ++redraws;
    update();
}

double TeacherAvatar::_bob() const {
    const bool cheer = mood == QStringLiteral("happy") || mood == QStringLiteral("correct");
    // In pixels, not scaled by the widget's size; a positive value moves the figure down.
    return std::sin(_t * (cheer ? 3.2 : 2.0)) * (cheer ? 5.0 : 3.0);
}

void TeacherAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // u, the shorter side, is the scale for the body. At 300 x 200 with no bob, u is 200, the
    // shoulders lie at 132, the head centre at 80 and its radius is 44.
    const double w = width(), h = height(), cx = w / 2, u = std::min(w, h), b = _bob();
    const double st = 0.66 * h + b, s = 0.62 * u, r = 0.22 * u, hy = 0.4 * h + b;
    const bool cheer = mood == QStringLiteral("happy") || mood == QStringLiteral("correct");
    const bool thinking = mood == QStringLiteral("thinking");
    const QPointF left_shoulder(cx - 0.4 * s, st + 0.06 * u), right_shoulder(cx + 0.4 * s, st + 0.06 * u);

    // Raised arms come before the shirt, so the shirt covers their shoulder ends. The opposite
    // signs of e make one hand rise while the other falls.
    if (cheer) {
        const double e = 0.03 * u * std::sin(6 * _t);
        const QPointF hands[] = {{cx - 0.4 * s - 0.12 * u, st - 0.18 * u + e}, {cx + 0.4 * s + 0.12 * u, st - 0.18 * u - e}};
        stroke(p, C_SHIRT_DARK, 0.06 * u);
        p.drawLine(left_shoulder, hands[0]);
        p.drawLine(right_shoulder, hands[1]);
        for (const QPointF& hand : hands) disc(p, hand, 0.05 * u, 0.05 * u, C_SKIN);
    }
    fill(p, C_SHIRT);
    // The lower corners stay on the widget's edge without the bob, so the shirt stretches and
    // never lifts off the bottom.
    p.drawPolygon(QPolygonF{{cx - 0.5 * s, h}, {cx - 0.42 * s, st}, {cx + 0.42 * s, st}, {cx + 0.5 * s, h}});
    fill(p, C_WHITE);
    p.drawPolygon(QPolygonF{{cx - 0.1 * u, st}, {cx, st + 0.12 * u}, {cx + 0.1 * u, st}});
    fill(p, C_TIE);
    p.drawPolygon(QPolygonF{{cx - 0.03 * u, st + 0.04 * u}, {cx + 0.03 * u, st + 0.04 * u}, {cx + 0.05 * u, st + 0.22 * u},
                            {cx, st + 0.27 * u}, {cx - 0.05 * u, st + 0.22 * u}});
    // Neck and ears are painted before the head, which hides their inner parts.
    fill(p, C_SKIN_SHADOW);
    p.drawRect(QRectF(cx - 0.06 * u, 0.58 * h + b, 0.12 * u, 0.12 * u));
    disc(p, {cx - r, hy}, 0.16 * r, 0.16 * r, C_SKIN_SHADOW);
    disc(p, {cx + r, hy}, 0.16 * r, 0.16 * r, C_SKIN_SHADOW);
    disc(p, {cx, hy}, r, r, C_SKIN);

    // The hair's lower edge lies just above the head's centre, where the eyes reach, so the eyes
    // must be painted after it.
    QPolygonF hair = arc({cx, hy}, 1.05 * r, 180, 360, 22);
    hair << QPointF(cx + r, hy - 0.05 * r) << QPointF(cx - r, hy - 0.05 * r);
    fill(p, C_HAIR);
    p.drawPolygon(hair);

    const double ey = hy - 0.02 * r, k = thinking ? 0.05 * r : 0.0;
    for (const double side : {-1.0, 1.0}) {
        const QPointF eye(cx + side * 0.42 * r, ey - k);
        // The floor of 0.02 r leaves a thin line when the eye is shut.
        disc(p, eye, 0.16 * r, std::max(0.2 * r * (1 - _blink), 0.02 * r), C_WHITE);
        // The pupil keeps its height during a blink. At 0.6 the white is down to 0.08 r against
        // the pupil's 0.07 r, and soon after the pupil would stick out.
        if (_blink < 0.6) disc(p, eye + QPointF(thinking ? 0.05 * r : 0.0, 0), 0.07 * r, 0.07 * r, C_EYE);
    }
    stroke(p, C_GLASS, 2);
    for (const double side : {-1.0, 1.0}) p.drawPolygon(arc({cx + side * 0.42 * r, ey}, 0.26 * r, 0, 360, 24));
    p.drawLine(QPointF(cx - 0.42 * r + 0.26 * r, ey), QPointF(cx + 0.42 * r - 0.26 * r, ey));

    const double by = ey - 0.34 * r, l = cheer ? 0.05 * r : 0.0;
    stroke(p, C_HAIR, 3);
    p.drawLine(QPointF(cx - 0.58 * r, by - l), QPointF(cx - 0.26 * r, by - 1.6 * l));
    p.drawLine(QPointF(cx + 0.26 * r, by - 1.6 * l), QPointF(cx + 0.58 * r, by - l));

    const double my = hy + 0.45 * r;
    // Tested before the moods, so a talking face falls through to the resting smile whenever the
    // mouth is nearly closed.
    if (_talk > 0.05) {
        disc(p, {cx, my}, 0.14 * r, 0.1 * r + 0.12 * r * _talk, C_MOUTH);
    } else if (cheer) {
        stroke(p, C_MOUTH, 4);
        // Angles through 90 give the lower part of a circle, a smile; the 200 to 340 used for
        // "wrong" passes the top and gives a frown.
        p.drawPolyline(arc({cx, my - 0.08 * r}, 0.3 * r, 15, 165, 20));
    } else if (mood == QStringLiteral("wrong")) {
        stroke(p, C_MOUTH, 3);
        p.drawPolyline(arc({cx, my + 0.16 * r}, 0.26 * r, 200, 340, 18));
    } else {
        stroke(p, C_MOUTH, 3);
        p.drawPolyline(arc({cx, my - 0.02 * r}, 0.24 * r, 25, 155, 18));
    }

    if (mood == QStringLiteral("talking") || mood == QStringLiteral("idle")) {
        const QPointF hand(cx + 0.4 * s + 0.18 * u, st - 0.1 * u + 0.03 * u * std::sin(4 * _t));
        stroke(p, C_SHIRT_DARK, 0.06 * u);
        p.drawLine(right_shoulder, hand);
        disc(p, hand, 0.05 * u, 0.05 * u, C_SKIN);
        stroke(p, C_STICK, 3);
        p.drawLine(hand, hand + QPointF(0.02 * u, -0.24 * u));
    } else if (thinking) {
        // Drawn last, so the hand lies over the face.
        const QPointF chin(cx + 0.45 * r, hy + 0.75 * r);
        stroke(p, C_SHIRT_DARK, 0.06 * u);
        p.drawLine(right_shoulder, chin);
        disc(p, chin, 0.05 * u, 0.05 * u, C_SKIN);
    }
}
