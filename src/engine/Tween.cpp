/*
 * Runs timed animations as a list of steps, where the tweeners in one step play together and the
 * steps follow one another. A tween registers itself with the frame clock on creation, and the
 * builder calls then fill its steps through add(). Its advance() spends the frame's time on the
 * current step, hands each tweener its local time, and carries any surplus into the next step or
 * loop. A tweener that returns false, because its target is gone, stops the whole tween without
 * the finished signal.
 */
#include "engine/Tween.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace {

class PropertyTweener : public Tweener {
public:
    PropertyTweener(QObject* target, QByteArray name, QVariant to, double seconds)
        : _target(target), _name(std::move(name)), _to(std::move(to)) {
        _duration = std::max(0.0, seconds);
    }
    // The start value is read at the first call past the delay, not at construction, so a later
    // step picks up where earlier ones left the property. Each loop reads it again unless from()
    // gave one.
    bool apply(double time) override {
        if (!_target) return false;
        if (time < _delay) return true;
        if (!_started) {
            _started = true;
            _start = _from.isValid() ? _from : _target->property(_name.constData());
        }
        _target->setProperty(_name.constData(), Tween::interpolate(_start, _to, progress(time)));
        return true;
    }

private:
    QPointer<QObject> _target;
    QByteArray _name;
    QVariant _to;
    QVariant _start;
};

class MethodTweener : public Tweener {
public:
    MethodTweener(QObject* target, std::function<void(double)> set, double from, double to, double seconds)
        : _target(target), _guarded(target != nullptr), _set(std::move(set)), _a(from), _b(to) {
        _duration = std::max(0.0, seconds);
    }
    bool apply(double time) override {
        if (_guarded && !_target) return false;
        if (time < _delay) return true;
        _set(_a + (_b - _a) * progress(time));
        return true;
    }

private:
    QPointer<QObject> _target;
    // Tells a target that was null from the start, which is allowed, from one deleted since: the
    // QPointer is null in both cases.
    bool _guarded;
    std::function<void(double)> _set;
    double _a, _b;
};

class IntervalTweener : public Tweener {
public:
    explicit IntervalTweener(double seconds) { _duration = std::max(0.0, seconds); }
    bool apply(double) override { return true; }
};

class CallbackTweener : public Tweener {
public:
    CallbackTweener(std::function<void()> fn, QObject* guard) : _fn(std::move(fn)), _guard(guard), _guarded(guard) {}
    bool apply(double time) override {
        if (_guarded && !_guard) return false;
        if (time < _delay || _started) return true;
        // Set before the call, so the callback runs once per loop; advance() clears it when the
        // loop restarts.
        _started = true;
        _fn();
        return true;
    }

private:
    std::function<void()> _fn;
    QPointer<QObject> _guard;
    bool _guarded;
};

}  // namespace

Tweener& Tweener::set_ease(QEasingCurve::Type curve) {
    _curve = QEasingCurve(curve);
    return *this;
}

Tweener& Tweener::set_delay(double seconds) {
    _delay = std::max(0.0, seconds);
    return *this;
}

Tweener& Tweener::from(const QVariant& start) {
    _from = start;
    return *this;
}

// With a delay of 0.5 and a duration of 2, time 1.5 gives 0.5 before easing. Curves such as
// OutBack may return values above 1, so the result is not limited to 0 to 1.
double Tweener::progress(double time) const {
    if (_duration <= 0.0) return 1.0;
    double t = std::clamp((time - _delay) / _duration, 0.0, 1.0);
    return _curve.valueForProgress(t);
}

Tween* Tween::create(QObject* owner) {
    auto* tween = new Tween(owner ? owner : &FrameClock::instance());
    FrameClock::instance().add_tween(tween);
    return tween;
}

Tween::Tween(QObject* owner) : QObject(owner) {
    auto& clock = FrameClock::instance();
    // A tween made during a frame skips that frame in advance(), so it does not spend time that
    // passed before it existed.
    _born_frame = clock.in_frame() ? clock.frame_count() : -1;
}

Tweener& Tween::add(std::unique_ptr<Tweener> tweener) {
    // The default curve goes in here, before the caller holds the tweener, so a Linear chosen
    // afterwards through set_ease() on the returned reference stays.
    if (tweener->_curve.type() == QEasingCurve::Linear) tweener->_curve = QEasingCurve(_default_curve);
    // Adding A, then parallel(), B and C gives the steps {A, B} and {C}: parallel() joins just the
    // next tweener, while set_parallel(true) joins them until turned off.
    bool join = (_join_next || _all_parallel) && !_steps.empty();
    _join_next = false;
    if (!join) _steps.emplace_back();
    _steps.back().push_back(std::move(tweener));
    return *_steps.back().back();
}

Tweener& Tween::property(QObject* target, const char* name, const QVariant& to, double seconds) {
    return add(std::make_unique<PropertyTweener>(target, QByteArray(name), to, seconds));
}

Tweener& Tween::method(QObject* target, std::function<void(double)> set, double from, double to, double seconds) {
    return add(std::make_unique<MethodTweener>(target, std::move(set), from, to, seconds));
}

Tweener& Tween::interval(double seconds) { return add(std::make_unique<IntervalTweener>(seconds)); }

Tweener& Tween::callback(std::function<void()> fn, QObject* guard) {
    return add(std::make_unique<CallbackTweener>(std::move(fn), guard));
}

Tween& Tween::parallel() {
    _join_next = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    _all_parallel = on;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    // Zero, and so any negative count, loops without end in advance().
    _loops = std::max(0, loops);
    return *this;
}

Tween& Tween::set_ease(QEasingCurve::Type curve) {
    _default_curve = curve;
    return *this;
}

Tween* Tween::named(const QObject* owner, const QString& name) {
    if (!owner) return nullptr;
    for (QObject* child : owner->children()) {
        auto* tween = qobject_cast<Tween*>(child);
        if (tween && tween->is_running() && tween->objectName() == name) return tween;
    }
    return nullptr;
}

void Tween::kill_named(const QObject* owner, const QString& name) {
    if (Tween* tween = named(owner, name)) {
        // Killed before it is queued for freeing, so named() no longer finds it from here on.
        tween->kill();
        Node::queue_free(tween);
    }
}

void Tween::kill() {
    _running = false;
    _killed = true;
}

void Tween::finish() {
    // Cleared before the signal, so a handler that looks up this name does not get the ending
    // tween.
    _running = false;
    _killed = true;
    emit finished();
    Node::queue_free(this);
}

void Tween::advance(double dt, qint64 frame) {
    if (!_running || frame == _born_frame) return;
    if (_steps.empty()) {
        finish();
        return;
    }
    // Callbacks, setters and signal handlers may delete this tween, so self is tested after each
    // of them before a member is touched.
    QPointer<Tween> self(this);
    double remaining = dt;
    double loop_time = 0.0;  // guards a loop of zero length from spinning for ever
    while (self && _running) {
        auto& step = _steps[_step];
        double length = 0.0;
        for (auto& tw : step) length = std::max(length, tw->end_time());
        double time = std::min(_step_time + remaining, length);
        for (auto& tw : step) {
            // A shorter tweener in a parallel step is held at its own end time and keeps applying
            // its final value until the longest is done.
            if (!tw->apply(std::min(time, tw->end_time()))) {
                kill();
                return;
            }
            if (!self || !_running) return;  // a callback killed or freed the tween
        }
        if (_step_time + remaining < length) {
            _step_time += remaining;
            return;
        }
        // With 0.4 already spent in a step of 0.5 and a dt of 0.3, 0.1 completes the step and 0.2
        // goes to the next one in the same frame.
        remaining -= (length - _step_time);
        loop_time += length;
        _step_time = 0.0;
        emit step_finished(int(_step));
        if (!self || !_running) return;
        if (++_step < _steps.size()) continue;
        ++_loops_done;
        emit loop_finished(_loops_done);
        if (!self || !_running) return;
        if (_loops != 0 && _loops_done >= _loops) {
            finish();
            return;
        }
        _step = 0;
        for (auto& s : _steps)
            for (auto& tw : s) tw->_started = false;
        if (loop_time <= 0.0) return;  // an empty loop runs once a frame
        loop_time = 0.0;
        // With no time left, the next loop waits for the next frame, so the end values are not
        // overwritten by start values in this one.
        if (remaining <= 0.0) return;
    }
}

QVariant Tween::interpolate(const QVariant& a, const QVariant& b, double t) {
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    // The end value's type decides, and the start is converted to it. Integers round: 0 to 5 at
    // 0.5 gives 3.
    switch (b.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return lerp(a.toDouble(), b.toDouble());
    case QMetaType::Int:
        return int(qRound(lerp(a.toDouble(), b.toDouble())));
    case QMetaType::QPointF: {
        QPointF p = a.toPointF(), q = b.toPointF();
        return QPointF(lerp(p.x(), q.x()), lerp(p.y(), q.y()));
    }
    case QMetaType::QPoint: {
        QPointF p = a.toPointF(), q = b.toPointF();
        return QPoint(qRound(lerp(p.x(), q.x())), qRound(lerp(p.y(), q.y())));
    }
    case QMetaType::QSizeF: {
        QSizeF p = a.toSizeF(), q = b.toSizeF();
        return QSizeF(lerp(p.width(), q.width()), lerp(p.height(), q.height()));
    }
    case QMetaType::QRectF: {
        QRectF p = a.toRectF(), q = b.toRectF();
        return QRectF(lerp(p.x(), q.x()), lerp(p.y(), q.y()), lerp(p.width(), q.width()), lerp(p.height(), q.height()));
    }
    case QMetaType::QColor: {
        QColor p = a.value<QColor>(), q = b.value<QColor>();
        return QColor::fromRgbF(float(lerp(p.redF(), q.redF())), float(lerp(p.greenF(), q.greenF())),
                                float(lerp(p.blueF(), q.blueF())), float(lerp(p.alphaF(), q.alphaF())));
    }
    default:
        // Types that cannot be blended hold the start value and switch at the end.
        return t >= 1.0 ? b : a;
    }
}
