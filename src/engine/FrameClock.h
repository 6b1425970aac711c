#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QTimer;
class FrameTimer;
class Tween;

// The app's frame: at 60 Hz in the app, stepped by hand in tests and tools. Each frame runs, in
// order: calls waiting for "the next frame", per-frame callbacks, timers, tweens, then the deferred
// queue (first in, first out; calls added while it drains run in the same drain).
class FrameClock : public QObject {
    Q_OBJECT
public:
    static FrameClock& instance();

    using FrameFn = std::function<void(double dt)>;

    // Runs fn every frame while owner lives and may process. Returns an id for remove().
    int on_frame(QObject* owner, FrameFn fn);
    void remove(int id);
    // Runs fn once at the start of the next frame, if owner (when given) still lives.
    void next_frame(QObject* owner, std::function<void()> fn);
    // Runs fn at the end of the current frame (the next one when called between frames).
    void call_deferred(QObject* owner, std::function<void()> fn);

    void start(int fps = 60);  // real time
    void stop();
    bool running() const;
    void step(double dt = 1.0 / 60.0);  // one frame by hand
    void step_frames(int frames, double dt = 1.0 / 60.0);
    qint64 frame_count() const { return _frame; }
    bool in_frame() const { return _in_frame; }
    double fps() const { return _fps; }

    // Drops every callback, timer and tween registration; for tests.
    void reset();

    void add_timer(FrameTimer* timer);
    void add_tween(Tween* tween);

signals:
    void frame_ended();

private:
    FrameClock();
    void tick();
    void flush_deferred();

    struct FrameCallback {
        int id;
        QPointer<QObject> owner;
        bool owned;
        FrameFn fn;
    };
    struct Call {
        QPointer<QObject> owner;
        bool owned;
        std::function<void()> fn;
    };
    std::vector<FrameCallback> _callbacks;
    std::vector<Call> _next;
    std::vector<Call> _deferred;
    std::vector<QPointer<FrameTimer>> _timers;
    std::vector<QPointer<Tween>> _tweens;
    QTimer* _timer = nullptr;
    qint64 _frame = 0;
    qint64 _last_tick_ms = -1;
    int _next_id = 1;
    double _fps = 60.0;
    bool _in_frame = false;
};

// A one-shot or repeating timer on the frame clock. It is a child of its owner, so it dies with it
// and honours its owner's processing mode: a suspended owner's timer stops and later resumes where
// it stopped.
class FrameTimer : public QObject {
    Q_OBJECT
public:
    explicit FrameTimer(QObject* owner, double wait_seconds = 1.0, bool one_shot = false);

    // A started one-shot timer that runs fn once and then deletes itself.
    static FrameTimer* once(QObject* owner, double seconds, std::function<void()> fn);
    static FrameTimer* repeat(QObject* owner, double seconds, std::function<void()> fn);

    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !_active; }
    double time_left() const { return _active ? _left : 0.0; }
    double wait_time() const { return _wait; }
    void set_wait_time(double s) { _wait = s; }
    bool one_shot() const { return _one_shot; }

    void advance(double dt, qint64 frame);  // by the frame clock

signals:
    void timeout();

private:
    double _wait;
    double _left = 0.0;
    bool _one_shot;
    bool _active = false;
    qint64 _started_frame = -1;
};
