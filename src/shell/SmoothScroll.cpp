/*
 * Replaces the jump of a mouse wheel with a short eased movement. Each scroll view is registered
 * once and its viewport filtered; the movement's state (running, target, direction) is kept as
 * metadata on the view itself, so one filter object serves many views. A wheel event reads that
 * state, stops the running tween and starts a new one, while a touch or left press only stops it.
 */
#include "shell/SmoothScroll.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Stage.h"
#include "engine/Tween.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>

namespace {
const char* kSmooth = "_smooth";
const char* kTween = "_tw";
const char* kActive = "_tw_active";
const char* kTarget = "_target";
const char* kDirection = "_wheel_direction";
}  // namespace

SmoothScroll::SmoothScroll(Stage* stage) : QObject(stage) {
    Node::set_process_mode(this, Node::ProcessMode::Always);
    if (!stage) return;
    auto visit = [this](QObject* node) {
        if (auto* view = qobject_cast<QAbstractScrollArea*>(node)) handle(view);
    };
    // Connected before the walk over the existing tree, so no view is missed; one met by both
    // routes is caught by the mark in handle().
    connect(stage, &Stage::node_entered, this, visit);
    Node::walk(stage, visit);
}

void SmoothScroll::handle(QAbstractScrollArea* view) {
    if (!view || Node::has_meta(view, kSmooth)) return;
    Node::set_meta(view, kSmooth, true);
    view->viewport()->installEventFilter(this);
    view->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // A finger drag scrolls the list, as on any phone.
    QScroller::grabGesture(view->viewport(), QScroller::TouchGesture);
}

void SmoothScroll::stop(QAbstractScrollArea* view) {
    // The flag has to fall with the tween, or the next notch would count on from a target that is
    // no longer being approached.
    Node::set_meta(view, kActive, false);
    Tween::kill_named(view, QString::fromLatin1(kTween));
}

bool SmoothScroll::eventFilter(QObject* watched, QEvent* e) {
    auto* view = qobject_cast<QAbstractScrollArea*>(watched->parent());
    if (!view || view->viewport() != watched) return false;
    switch (e->type()) {
    case QEvent::TouchBegin:
        stop(view);
        // The touch is only observed: returning false lets the view and its scroller still receive
        // it.
        return false;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) stop(view);
        return false;
    case QEvent::Wheel:
        return on_wheel(view, e);
    default:
        return false;
    }
}

bool SmoothScroll::on_wheel(QAbstractScrollArea* view, QEvent* e) {
    auto* wheel = static_cast<QWheelEvent*>(e);
    // Shift keeps the view's own (horizontal) wheel scrolling.
    if (wheel->modifiers() & Qt::ShiftModifier) return false;
    const int delta = wheel->angleDelta().y();
    if (delta == 0) return false;
    const int direction = delta < 0 ? 1 : -1;
    QScrollBar* bar = view->verticalScrollBar();
    if (!bar || !bar->isEnabled() || view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return false;
    const double range = std::max(0, bar->maximum() - bar->minimum());
    if (range <= 0) return false;
    // One ordinary notch is 120, so a finer device reporting 60 moves half a step, 75 units.
    const double factor = std::max(0.0, std::abs(delta) / 120.0);
    double step = WHEEL_STEP * factor;
    // A page is 90 percent of the visible part, but no less than a plain step: a page step of 800
    // gives 720, one of 100 gives 150.
    if (wheel->modifiers() & Qt::ControlModifier) step = std::max(0.9 * bar->pageStep(), WHEEL_STEP) * factor;
    const bool active = Node::get_meta(view, kActive, false).toBool();
    const double present = bar->value() - bar->minimum();
    // Notches add up from the pending target, not from where the view is now: a second notch at 60
    // on the way to 150 aims at 300. After a change of direction the count starts at the present
    // position, so the view turns round at once.
    const double start = active && Node::get_meta(view, kDirection, 0).toInt() == direction
                             ? Node::get_meta(view, kTarget, present).toDouble()
                             : present;
    const double target = std::clamp(start + direction * step, 0.0, range);
    // With no way left to go, the event is not taken and goes on to the view.
    if (std::abs(target - start) < 0.5) return false;
    // Has to come after the old target is read and before the active flag is set, since it clears
    // that flag.
    stop(view);
    Node::set_meta(view, kDirection, direction);
    Node::set_meta(view, kTarget, target);
    Node::set_meta(view, kActive, true);
    Tween* tween = Tween::create(view);
    QScrollBar* b = bar;
    const int base = bar->minimum();
    // Positions are counted from the bar's minimum, so base is added back for bars that do not
    // begin at 0.
    tween->method(bar, [b, base](double v) { b->setValue(base + int(std::lround(v))); }, present, target, DURATION)
        .set_ease(QEasingCurve::OutCubic);
    QPointer<QAbstractScrollArea> guard(view);
    connect(tween, &Tween::finished, view, [guard] {
        if (guard) Node::set_meta(guard, kActive, false);
    });
    // stop() finds the tween by this name; without it, old and new tweens would both move the bar.
    tween->setObjectName(QString::fromLatin1(kTween));
    e->accept();
    return true;
}
