#pragma once
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// One animated step of a tween: a property, a method, a pause or a callback.
class Tweener {
public:
    virtual ~Tweener() = default;
    Tweener& set_ease(QEasingCurve::Type curve);
    Tweener& set_delay(double seconds);
    Tweener& from(const QVariant& start);  // property tweeners: start here instead of the present value

    double end_time() const { return _delay + _duration; }
    // Applies the state at `time` seconds into its step. False when its target is gone.
    virtual bool apply(double time) = 0;

protected:
    double progress(double time) const;  // eased 0..1, after the delay
    double _delay = 0.0;
    double _duration = 0.0;
    QEasingCurve _curve{QEasingCurve::Linear};
    QVariant _from;
    bool _started = false;
    friend class Tween;
};

// Tweens on the frame clock: steps run in sequence, a step holds one or more tweeners run in
// parallel, and the whole may loop. A tween is a child of the node it is bound to, so it stops
// with that node's processing and dies with it; it holds its targets by QPointer and stops when
// one is gone.
class Tween : public QObject {
    Q_OBJECT
public:
    static Tween* create(QObject* owner);

    Tweener& property(QObject* target, const char* name, const QVariant& to, double seconds);
    Tweener& method(QObject* target, std::function<void(double)> set, double from, double to, double seconds);
    Tweener& interval(double seconds);
    Tweener& callback(std::function<void()> fn, QObject* guard = nullptr);

    Tween& parallel();               // the next tweener joins the previous step
    Tween& set_parallel(bool on = true);  // every later tweener joins the current step
    Tween& set_loops(int loops = 0);      // 0 loops for ever
    Tween& set_ease(QEasingCurve::Type curve);  // default curve of later tweeners

    void kill();
    bool is_running() const { return _running; }
    bool is_valid() const { return !_killed; }

    void advance(double dt, qint64 frame);  // by the frame clock

    static QVariant interpolate(const QVariant& a, const QVariant& b, double t);

    // A tween kept under a name on the node it is bound to (a node's "running animation" mark);
    // null once it has finished or was killed.
    static Tween* named(const QObject* owner, const QString& name);
    // Kills the named tween of owner, if one runs.
    static void kill_named(const QObject* owner, const QString& name);

signals:
    void step_finished(int index);
    void loop_finished(int loop);
    void finished();

private:
    explicit Tween(QObject* owner);
    Tweener& add(std::unique_ptr<Tweener> tweener);
    void finish();

    std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
    size_t _step = 0;
    double _step_time = 0.0;
    int _loops = 1;
    int _loops_done = 0;
    bool _join_next = false;
    bool _all_parallel = false;
    bool _running = true;
    bool _killed = false;
    qint64 _born_frame = -1;
    QEasingCurve::Type _default_curve = QEasingCurve::Linear;
};
