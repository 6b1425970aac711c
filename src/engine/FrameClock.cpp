/*
 * Runs the program's frames: work registered with the clock waits in queues, and step() goes
 * through them in a fixed order with one dt. tick() feeds step() measured time from a QTimer,
 * while step_frames() feeds it a given dt, so both ways share the same code. Owners, timers and
 * tweens are held through QPointer, which turns null when the object is destroyed; step() skips
 * such entries. FrameTimer counts down in the timer pass and reports through its timeout signal.
 */
#include "engine/FrameClock.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Tween.h"

#include <QElapsedTimer>
#include <QTimer>

FrameClock& FrameClock::instance() {
    static FrameClock* clock = new FrameClock;  // lives as long as the process
    return *clock;
}

FrameClock::FrameClock() = default;

int FrameClock::on_frame(QObject* owner, FrameFn fn) {
    int id = _next_id++;
    // The flag records whether an owner was given: a null QPointer alone cannot tell "no owner",
    // which runs freely, from "owner destroyed", which must not run.
    _callbacks.push_back({id, owner, owner != nullptr, std::move(fn)});
    return id;
}

// Empties the entry instead of erasing it, since step() may be walking the vector by index and
// would skip the entry that moved up. step() erases it after its loop.
void FrameClock::remove(int id) {
    for (auto& cb : _callbacks)
        if (cb.id == id) cb.fn = nullptr;
}

void FrameClock::next_frame(QObject* owner, std::function<void()> fn) {
    _next.push_back({owner, owner != nullptr, std::move(fn)});
}

void FrameClock::call_deferred(QObject* owner, std::function<void()> fn) {
    _deferred.push_back({owner, owner != nullptr, std::move(fn)});
}

void FrameClock::start(int fps) {
    _fps = fps > 0 ? fps : 60;
    if (!_timer) {
        _timer = new QTimer(this);
        _timer->setTimerType(Qt::PreciseTimer);
        connect(_timer, &QTimer::timeout, this, &FrameClock::tick);
    }
    // -1 means no tick since this start, so tick() uses one nominal frame as dt and the time spent
    // stopped is not counted.
    _last_tick_ms = -1;
    _timer->start(int(1000.0 / _fps));
    // The first frame runs as soon as the event loop does rather than one interval later, so
    // start-up does not sit idle for up to a frame before the first screen is built.
    QTimer::singleShot(0, this, [this] {
        if (running() && _last_tick_ms < 0) tick();
    });
}

void FrameClock::stop() {
    if (_timer) _timer->stop();
}

bool FrameClock::running() const { return _timer && _timer->isActive(); }

void FrameClock::tick() {
    static QElapsedTimer elapsed = [] { QElapsedTimer t; t.start(); return t; }();
    qint64 now = elapsed.elapsed();
    double dt = _last_tick_ms < 0 ? 1.0 / _fps : (now - _last_tick_ms) / 1000.0;
    _last_tick_ms = now;
    // A long stall (a blocked main loop, a debugger) must not fast-forward every animation.
    step(std::clamp(dt, 0.0, 0.1));
}

void FrameClock::step(double dt) {
    // A nested call, say from a callback that steps the clock itself, does nothing, as the queues
    // are being walked.
    if (_in_frame) return;
    _in_frame = true;
    ++_frame;
    Clock::instance().advance_ms(qRound64(dt * 1000.0));

    std::vector<Call> next;
    // Swapped out first, so a call that registers another one puts it in the emptied queue, for
    // the following frame.
    next.swap(_next);
    for (auto& call : next)
        if (call.fn && (!call.owned || call.owner)) call.fn();

    // Index loop: callbacks may register more callbacks while running.
    for (size_t i = 0; i < _callbacks.size(); ++i) {
        FrameCallback& cb = _callbacks[i];
        if (!cb.fn) continue;
        if (cb.owned && !cb.owner) {
            cb.fn = nullptr;
            continue;
        }
        if (cb.owned && !Node::can_process(cb.owner)) continue;
        FrameFn fn = cb.fn;  // the callback may remove itself
        fn(dt);
    }
    std::erase_if(_callbacks, [](const FrameCallback& cb) { return !cb.fn; });

    for (size_t i = 0; i < _timers.size(); ++i) {
        QPointer<FrameTimer> t = _timers[i];
        if (t && Node::can_process(t)) t->advance(dt, _frame);
    }
    std::erase_if(_timers, [](const QPointer<FrameTimer>& t) { return t.isNull(); });

    for (size_t i = 0; i < _tweens.size(); ++i) {
        QPointer<Tween> tw = _tweens[i];
        if (tw && tw->is_running() && Node::can_process(tw)) tw->advance(dt, _frame);
    }
    std::erase_if(_tweens, [](const QPointer<Tween>& t) { return t.isNull() || !t->is_valid(); });

    flush_deferred();
    _in_frame = false;
    emit frame_ended();
}

void FrameClock::flush_deferred() {
    for (size_t i = 0; i < _deferred.size(); ++i) {
        // Moved out before it runs, because a call that defers another may reallocate the queue.
        Call call = std::move(_deferred[i]);
        if (call.fn && (!call.owned || call.owner)) call.fn();
    }
    _deferred.clear();
}

void FrameClock::step_frames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

// _next_id is left alone, so an id handed out before the reset does not match a later callback.
void FrameClock::reset() {
    _callbacks.clear();
    _next.clear();
    _deferred.clear();
    _timers.clear();
    _tweens.clear();
    _frame = 0;
}

void FrameClock::add_timer(FrameTimer* timer) {
    // A restarted timer is still listed; a second entry would advance it twice per frame.
    for (auto& t : _timers)
        if (t == timer) return;
    _timers.push_back(timer);
}

void FrameClock::add_tween(Tween* tween) { _tweens.push_back(tween); }

FrameTimer::FrameTimer(QObject* owner, double wait_seconds, bool one_shot)
    : QObject(owner), _wait(wait_seconds), _one_shot(one_shot) {}

FrameTimer* FrameTimer::once(QObject* owner, double seconds, std::function<void()> fn) {
    auto* t = new FrameTimer(owner, seconds, true);
    QObject::connect(t, &FrameTimer::timeout, t, [t, fn = std::move(fn)] {
        fn();
        Node::queue_free(t);
    });
    t->start();
    return t;
}

FrameTimer* FrameTimer::repeat(QObject* owner, double seconds, std::function<void()> fn) {
    auto* t = new FrameTimer(owner, seconds, false);
    QObject::connect(t, &FrameTimer::timeout, t, std::move(fn));
    t->start();
    return t;
}

void FrameTimer::start(double seconds) {
    if (seconds > 0) _wait = seconds;
    _left = _wait;
    _active = true;
    auto& clock = FrameClock::instance();
    // A timer started during a frame counts from the next one.
    _started_frame = clock.in_frame() ? clock.frame_count() : -1;
    clock.add_timer(this);
}

void FrameTimer::stop() { _active = false; }

void FrameTimer::advance(double dt, qint64 frame) {
    if (!_active || frame == _started_frame) return;
    _left -= dt;
    // The tolerance absorbs rounding from repeated subtraction, which could otherwise delay a
    // timeout by a frame.
    if (_left > 1e-9) return;
    if (_one_shot) {
        _active = false;
    } else {
        // Keep the phase: a late frame does not push every later tick back.
        _left += _wait > 0 ? _wait : dt;
        // At most one timeout per frame: with a wait of 0.05 and a dt of 0.1, 0.05 falls to -0.05,
        // then 0, so a full wait starts again and the missed tick is dropped.
        if (_left <= 0) _left = _wait;
    }
    // Emitted last, with the state settled, so a handler may call start() or stop() and have it
    // hold.
    emit timeout();
}
