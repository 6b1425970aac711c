#include "engine/Transform.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

class SnapshotProxy;

struct State {
    double scale = 1.0;
    double opacity = 1.0;
    QPointF pivot;
    bool centered = false;
    QPointer<QWidget> proxy;  // a SnapshotProxy
    QPointer<QGraphicsOpacityEffect> hider;
};

QHash<const QWidget*, State>& states() {
    static QHash<const QWidget*, State> table;
    return table;
}

// The upper part of a control's picture, taken a frame before its snapshot is needed (while it is
// hidden under a colour), so the frame that shows the snapshot only paints the rest.
struct Ahead {
    QPointer<QWidget> target;
    QPixmap pixmap;
    int rows = 0;
    qint64 frame = -1;
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

constexpr QWidget::RenderFlags kGrabFlags = QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask;

// As QWidget::grab(), finishing the part taken ahead when it is of this control, its size, and
// the frame just before.
QPixmap picture_of(QWidget* w) {
    Ahead a = std::exchange(ahead(), Ahead{});
    if (a.target != w || a.frame != FrameClock::instance().frame_count() - 1 || a.pixmap.isNull() ||
        a.pixmap.deviceIndependentSize().toSize() != w->size())
        return w->grab();
    // An empty region would render the whole control.
    if (a.rows < w->height())
        w->render(&a.pixmap, QPoint(0, a.rows), QRegion(0, a.rows, w->width(), w->height() - a.rows), kGrabFlags);
    return a.pixmap;
}

const State* state_of(const QWidget* w) {
    auto it = states().constFind(w);
    return it == states().constEnd() ? nullptr : &*it;
}

class Watcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

Watcher& watcher() {
    static Watcher* w = new Watcher;
    return *w;
}

State& state_for(QWidget* w) {
    auto& table = states();
    if (!table.contains(w)) {
        QObject::connect(w, &QObject::destroyed, [w] {
            // Later: the proxy is a sibling, and the parent may be deleting its children now.
            State s = states().take(w);
            if (s.proxy) {
                s.proxy->hide();
                s.proxy->deleteLater();
            }
        });
        w->installEventFilter(&watcher());
    }
    return table[w];
}

// The proxy of the nearest ancestor of w that is shown as a snapshot, or null. A control animating
// inside such an ancestor is not painted live (the ancestor is hidden under its picture), so that
// ancestor's snapshot shows it.
SnapshotProxy* covering_proxy(const QWidget* w);

// Paints the snapshot of a control where the control is, scaled about its pivot and faded. Snapshots
// of controls inside it that are animating on their own (a card popping in during a screen's
// entrance) are left out of its picture and composed over it, each with its own scale and opacity,
// so they play inside it as they would live.
class SnapshotProxy : public QWidget {
public:
    explicit SnapshotProxy(QWidget* target) : QWidget(target->parentWidget()), _target(target) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("_snapshot"));
        setProperty("_no_setup", true);
        follow();
        show();
        raise();
        Layer::restack(parentWidget());
    }
    void follow() {
        if (!_target) return;
        // Room around the control, so growth past its rectangle is not cut at its edges.
        const QSize s = _target->size();
        _bleed = QPoint(s.width() / 5 + 4, s.height() / 5 + 4);
        setGeometry(_target->geometry().adjusted(-_bleed.x(), -_bleed.y(), _bleed.x(), _bleed.y()));
        setVisible(!_target->isHidden());
    }
    void refresh_if_stale(QGraphicsOpacityEffect* hider) {
        if (!_target || _target->size().isEmpty()) return;
        if (_grabbing) return;  // a grab lays the control out, which may resize it again
        if (!_stale && !_pixmap.isNull() && _pixmap.deviceIndependentSize().toSize() == _target->size()) return;
        _grabbing = true;
        _stale = false;
        if (hider) hider->setEnabled(false);
        _pixmap = picture_of(_target);
        if (hider) hider->setEnabled(true);
        _grabbing = false;
    }
    void invalidate() { _pixmap = QPixmap(); }
    // Something inside changed that the picture holds: it is taken again before it is next painted.
    void mark_stale() {
        _stale = true;
        update();
    }
    QWidget* target() const { return _target; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paint_content(QPainter& p);
    QPointer<QWidget> _target;
    QPixmap _pixmap;
    QPoint _bleed;
    bool _grabbing = false;
    bool _stale = false;
};

SnapshotProxy* covering_proxy(const QWidget* w) {
    const auto& table = states();
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        auto it = table.constFind(p);
        if (it != table.constEnd() && it->proxy) return static_cast<SnapshotProxy*>(it->proxy.data());
    }
    return nullptr;
}

void SnapshotProxy::paintEvent(QPaintEvent*) {
    // Inside a control shown as a snapshot: that snapshot composes this one (and leaves it out of
    // its own picture while taking it).
    if (!_target || covering_proxy(_target)) return;
    if (!state_of(_target)) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(QPointF(_bleed));
    paint_content(p);
}

// The target as it shows, in its own coordinates: its scale about its pivot, its opacity, its
// picture, then the snapshots animating inside it, each clipped to the ancestors that hold it.
void SnapshotProxy::paint_content(QPainter& p) {
    auto own = states().find(_target);
    if (own == states().end()) return;
    refresh_if_stale(own->hider);
    const State* s = &*own;
    if (_pixmap.isNull()) return;
    p.save();
    p.setOpacity(p.opacity() * std::clamp(s->opacity, 0.0, 1.0));
    p.translate(s->pivot);
    p.scale(s->scale, s->scale);
    p.translate(-s->pivot);
    p.drawPixmap(0, 0, _pixmap);
    // Collected first: taking an inner picture lays controls out, which may add to the table.
    std::vector<QPointer<SnapshotProxy>> inside;
    for (auto it = states().constBegin(); it != states().constEnd(); ++it) {
        auto* inner = static_cast<SnapshotProxy*>(it->proxy.data());
        if (inner && it.key() != _target && covering_proxy(it.key()) == this) inside.emplace_back(inner);
    }
    for (const QPointer<SnapshotProxy>& inner : inside) {
        const QWidget* w = inner ? inner->target() : nullptr;
        if (!w) continue;
        // Growth past its own rectangle shows as far as the controls holding it reach.
        QRect clip(QPoint(0, 0), _target->size());
        bool shown = true;
        for (const QWidget* a = w; a && a != _target; a = a->parentWidget()) {
            if (a->isHidden()) shown = false;
            if (a != w) clip &= QRect(a->mapTo(_target, QPoint(0, 0)), a->size());
        }
        if (!shown) continue;
        const QPoint at = w->mapTo(_target, QPoint(0, 0));
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
        p.translate(at);
        inner->paint_content(p);
        p.restore();
    }
    p.restore();
}

bool Watcher::eventFilter(QObject* watched, QEvent* e) {
    auto* w = static_cast<QWidget*>(watched);
    auto it = states().find(w);
    if (it == states().end()) return false;
    switch (e->type()) {
    case QEvent::Resize:
        if (it->centered) it->pivot = QPointF(w->width() / 2.0, w->height() / 2.0);
        if (auto* proxy = static_cast<SnapshotProxy*>(it->proxy.data())) {
            proxy->invalidate();
            proxy->follow();
            proxy->refresh_if_stale(it->hider);
            if (SnapshotProxy* outer = covering_proxy(w)) outer->update();
        }
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (auto* proxy = static_cast<SnapshotProxy*>(it->proxy.data())) {
            proxy->follow();
            if (SnapshotProxy* outer = covering_proxy(w)) outer->update();
        }
        break;
    default:
        break;
    }
    return false;
}

void drop_snapshot(State& s) {
    delete s.proxy.data();
    delete s.hider.data();
}

// Controls below w that came to rest while w was shown as a snapshot kept theirs, so w's picture
// went on showing them; now w is live again, so are they.
void settle_inside(QWidget* w) {
    for (auto it = states().begin(); it != states().end(); ++it) {
        if (!it->proxy || !w->isAncestorOf(it.key()) || covering_proxy(it.key())) continue;
        if (qFuzzyCompare(it->scale, 1.0) && it->opacity >= 1.0) drop_snapshot(*it);
        else it->proxy->update();  // it paints itself again
    }
}

void sync(QWidget* w) {
    State& s = state_for(w);
    SnapshotProxy* outer = covering_proxy(w);
    if (dynamic_cast<SelfTransforming*>(w)) {
        w->update();
        // Its own painting is not seen under an ancestor's picture: the picture is taken again.
        if (outer) outer->mark_stale();
        return;
    }
    const bool rest = qFuzzyCompare(s.scale, 1.0) && s.opacity >= 1.0;
    if (rest || !w->parentWidget()) {
        if (outer && s.proxy && w->parentWidget()) {
            outer->update();  // kept while the ancestor's picture leaves it out
            return;
        }
        const bool had = s.proxy;
        drop_snapshot(s);
        if (had) settle_inside(w);
        return;
    }
    if (!s.hider) {
        s.hider = new QGraphicsOpacityEffect(w);
        s.hider->setOpacity(0.0);  // fully transparent: Qt skips drawing the widget at all
        w->setGraphicsEffect(s.hider);
    }
    if (!s.proxy) {
        s.proxy = new SnapshotProxy(w);
        // The ancestor's picture may hold this control as it was; it is taken again without it.
        if (outer) outer->mark_stale();
    }
    auto* proxy = static_cast<SnapshotProxy*>(s.proxy.data());
    proxy->refresh_if_stale(s.hider);
    proxy->update();
    if (outer) outer->update();
}

}  // namespace

namespace Transform {

double scale(const QWidget* w) {
    const State* s = state_of(w);
    return s ? s->scale : 1.0;
}

void set_scale(QWidget* w, double scale) {
    if (!w) return;
    state_for(w).scale = scale;
    sync(w);
}

double opacity(const QWidget* w) {
    const State* s = state_of(w);
    return s ? s->opacity : 1.0;
}

void set_opacity(QWidget* w, double opacity) {
    if (!w) return;
    state_for(w).opacity = std::clamp(opacity, 0.0, 1.0);
    sync(w);
}

QPointF pivot(const QWidget* w) {
    const State* s = state_of(w);
    return s ? s->pivot : QPointF();
}

void set_pivot(QWidget* w, const QPointF& pivot) {
    if (!w) return;
    State& s = state_for(w);
    s.pivot = pivot;
    s.centered = false;
}

void center_pivot(QWidget* w) {
    if (!w) return;
    State& s = state_for(w);
    s.pivot = QPointF(w->width() / 2.0, w->height() / 2.0);
    s.centered = true;
}

void take_picture_ahead(QWidget* w, double part) { take_picture_ahead(w, part, QPixmap()); }

void take_picture_ahead(QWidget* w, double part, QPixmap&& given) {
    QPixmap canvas = std::exchange(given, QPixmap());
    ahead() = Ahead{};
    if (!w || w->size().isEmpty() || shows_snapshot(w)) return;
    const int rows = std::clamp(int(w->height() * part), 0, w->height());
    if (rows == 0) return;
    const qreal dpr = w->devicePixelRatio();
    const QSize device = (QSizeF(w->size()) * dpr).toSize();
    // Filled with transparency, an opaque canvas takes the alpha format over the same memory.
    QPixmap pixmap = !canvas.isNull() && canvas.isDetached() && canvas.size() == device ? std::move(canvas) : QPixmap(device);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    w->render(&pixmap, QPoint(), QRegion(0, 0, w->width(), rows), kGrabFlags);
    ahead() = Ahead{w, std::move(pixmap), rows, FrameClock::instance().frame_count()};
    // Not taken up in the next frame, it is not kept.
    FrameClock::instance().next_frame(nullptr, [] { FrameClock::instance().call_deferred(nullptr, [] { ahead() = Ahead{}; }); });
}

bool at_rest(const QWidget* w) { return qFuzzyCompare(scale(w), 1.0) && opacity(w) >= 1.0; }

bool shows_snapshot(const QWidget* w) {
    const State* s = state_of(w);
    return s && s->proxy;
}

void apply(QPainter& painter, const QWidget* w) {
    const State* s = state_of(w);
    if (!s) return;
    painter.setOpacity(painter.opacity() * s->opacity);
    if (!qFuzzyCompare(s->scale, 1.0)) {
        painter.translate(s->pivot);
        painter.scale(s->scale, s->scale);
        painter.translate(-s->pivot);
    }
}

}  // namespace Transform
