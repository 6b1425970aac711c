/*
 * Turns touch, mouse, wheel and key input into changes of one digit and paints the dial. Touch and
 * mouse both run through press, move and release, which follow one pointer at a time, while keys
 * and wheel go straight to turn_to. A press ends as a drag or as a tap that adds one; end_press
 * drops it without a tap when focus, the active window or the app is lost.
 */
#include "escape/EscapeDial.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "escape/EscapeLook.h"
#include "shell/AppLifecycle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// The remainder keeps the sign of a negative value, hence the added 10: -1 gives -1, then 9; 23
// gives 3.
int wrapped(int value) { return ((value % 10) + 10) % 10; }

}  // namespace

EscapeDial::EscapeDial(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EscapeDial"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A paused app may not get the release, so the press is dropped; without the service this is
    // skipped.
    if (auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(life, &AppLifecycle::app_paused, this, &EscapeDial::end_press);
}

// Emits nothing, so code that sets the digit does not trigger the handlers of changed.
void EscapeDial::set_digit(int value) {
    const int d = wrapped(value);
    if (d == _digit) return;
    _digit = d;
    update();
}

QString EscapeDial::tooltip_text() const {
    return QStringLiteral("قرص %1: اسحب عمودياً، أو استعمل سهمي أعلى وأسفل. الضغط يضيف واحداً.").arg(position_number);
}

QSize EscapeDial::minimumSizeHint() const {
    return {int(std::ceil(58 * unit)), int(std::ceil(100 * unit))};
}

QSize EscapeDial::sizeHint() const { return minimumSizeHint(); }

// The comparison comes after wrapping, so ten wheel steps at once end on the same digit and emit
// nothing.
void EscapeDial::turn_to(int value) {
    const int d = wrapped(value);
    if (d == _digit) return;
    _digit = d;
    update();
    emit changed(d);
}

void EscapeDial::press(int pointer, double y) {
    if (_pointer != -1) return;  // one pointer at a time
    setFocus(Qt::MouseFocusReason);
    _pointer = pointer;
    _start_y = y;
    // A drag is measured from this digit and _start_y, not from the last move, so rounding errors
    // do not add up.
    _start_digit = _digit;
    _dragging = false;
}

void EscapeDial::move(int pointer, double y) {
    if (pointer != _pointer) return;
    const double displacement = _start_y - y;
    // Below 12 units the press can still be a tap. Once dragging, it stays a drag even if the
    // pointer returns to its start.
    if (!_dragging && std::abs(displacement) >= 12 * unit) _dragging = true;
    // Up is positive and 22 units make one digit. At unit 1, a drag of 12 up gives 0.55, rounded
    // to one step; 33 up from 8 gives two steps, 10, wrapped to 0.
    if (_dragging) turn_to(_start_digit + int(std::lround(displacement / (22 * unit))));
}

void EscapeDial::release(int pointer) {
    if (pointer != _pointer) return;
    // Read before end_press, which clears _dragging.
    const bool tap = !_dragging;
    end_press();
    if (tap) turn_to(_digit + 1);
}

void EscapeDial::end_press() {
    _pointer = -1;
    _mouse_down = false;
    _dragging = false;
}

bool EscapeDial::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        _last_touch = Clock::instance().monotonic_ms();
        e->accept();
        if (e->type() == QEvent::TouchCancel) {
            // Touch ids are not negative and MOUSE is -2, so a cancelled touch leaves a mouse
            // press alone.
            if (_pointer >= 0) end_press();
            return true;
        }
        for (const QEventPoint& p : static_cast<QTouchEvent*>(e)->points()) {
            if (p.state() == QEventPoint::Pressed && !_mouse_down) press(p.id(), p.position().y());
            else if (p.state() == QEventPoint::Updated) move(p.id(), p.position().y());
            else if (p.state() == QEventPoint::Released) release(p.id());
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press; without this case every other quick
    // click would be lost.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        e->accept();
        // After a touch at 1000 ms, a mouse event at 1300 is swallowed and one at 1400 is handled.
        // Otherwise one tap could add two.
        if (Clock::instance().monotonic_ms() - _last_touch < TOUCH_ECHO_MS) return true;  // a touch's copy
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseMove) {
            if (_mouse_down) move(MOUSE, mouse->position().y());
        } else if (mouse->button() == Qt::LeftButton) {
            if (e->type() == QEvent::MouseButtonRelease) {
                if (_mouse_down) release(MOUSE);
            } else if (_pointer == -1) {
                press(MOUSE, mouse->position().y());
                _mouse_down = true;
            }
        }
        return true;
    }
    default: return QWidget::event(e);
    }
}

void EscapeDial::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: turn_to(_digit + 1); break;
    case Qt::Key_Down:
    case Qt::Key_Left: turn_to(_digit - 1); break;
    // Other keys go to the base class, which leaves them unaccepted for the parent, so this
    // returns before accept.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void EscapeDial::wheelEvent(QWheelEvent* e) {
    e->accept();
    if (Clock::instance().monotonic_ms() - _last_touch < TOUCH_ECHO_MS) return;
    // A notch is 120; smaller deltas of fine wheels and touchpads add up. Three deltas of 50 give
    // 150: one step, with 30 kept. Division truncates toward zero, so -150 gives -1 and keeps -30.
    _wheel_rest += e->angleDelta().y();
    const int steps = _wheel_rest / 120;
    _wheel_rest -= steps * 120;
    if (steps != 0) turn_to(_digit + steps);
}

void EscapeDial::focusOutEvent(QFocusEvent* e) {
    end_press();
    QWidget::focusOutEvent(e);
    // The border colour depends on focus.
    update();
}

void EscapeDial::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) end_press();
    QWidget::changeEvent(e);
}

void EscapeDial::showEvent(QShowEvent* e) {
    // Built on showing, because position_number is set after construction.
    setToolTip(tooltip_text());
    QWidget::showEvent(e);
}

void EscapeDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit, w = width(), h = height();
    const QColor gold = EscapeLook::GOLD, ink = EscapeLook::INK, muted = EscapeLook::MUTED;
    p.setPen(QPen(hasFocus() ? gold : QColor(0x3a5a70), 2 * u));
    p.setBrush(QColor(0x0e1c27));
    p.drawRoundedRect(QRectF(u, u, w - 2 * u, h - 2 * u), 12 * u, 12 * u);

    const QPointF centre(w / 2, 0.52 * h);
    const double radius = std::min(0.4 * w, 30 * u);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2a4456), 2 * u));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(muted, std::max(1.0, u)));
    for (int i = 0; i < 10; ++i) {
        const double a = qDegreesToRadians(36.0 * i);  // 0 at the top, clockwise
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(centre + dir * radius, centre + dir * (radius - 3 * u));
    }
    p.setPen(ink);
    p.setFont(EscapeLook::maths_font(25 * u, true));
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
               QString::number(_digit));
    p.setPen(muted);
    p.setFont(EscapeLook::maths_font(12 * u, false));
    p.drawText(QRectF(0, 4 * u, w, 14 * u), Qt::AlignHCenter | Qt::AlignTop, QString::number(position_number));
    // The gold marker sits on the tick of the digit: 3 is at 108 degrees.
    const double a = qDegreesToRadians(36.0 * _digit);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(centre + QPointF(std::sin(a), -std::cos(a)) * radius, 3 * u, 3 * u);
}
