#include "engine/Transform.h"

#include "engine/Layer.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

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

// Paints the snapshot of a control where the control is, scaled about its pivot and faded.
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
        if (!_pixmap.isNull() && _pixmap.deviceIndependentSize().toSize() == _target->size()) return;
        _grabbing = true;
        if (hider) hider->setEnabled(false);
        _pixmap = _target->grab();
        if (hider) hider->setEnabled(true);
        _grabbing = false;
    }
    void invalidate() { _pixmap = QPixmap(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const State* s = _target ? state_of(_target) : nullptr;
        if (!s || _pixmap.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(std::clamp(s->opacity, 0.0, 1.0));
        const QPointF pivot = s->pivot + QPointF(_bleed);
        p.translate(pivot);
        p.scale(s->scale, s->scale);
        p.translate(-pivot);
        p.drawPixmap(_bleed, _pixmap);
    }

private:
    QPointer<QWidget> _target;
    QPixmap _pixmap;
    QPoint _bleed;
    bool _grabbing = false;
};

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
        }
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (auto* proxy = static_cast<SnapshotProxy*>(it->proxy.data())) proxy->follow();
        break;
    default:
        break;
    }
    return false;
}

void sync(QWidget* w) {
    State& s = state_for(w);
    if (dynamic_cast<SelfTransforming*>(w)) {
        w->update();
        return;
    }
    const bool rest = qFuzzyCompare(s.scale, 1.0) && s.opacity >= 1.0;
    if (rest || !w->parentWidget()) {
        delete s.proxy.data();
        delete s.hider.data();
        return;
    }
    if (!s.hider) {
        s.hider = new QGraphicsOpacityEffect(w);
        s.hider->setOpacity(0.0);  // fully transparent: Qt skips drawing the widget at all
        w->setGraphicsEffect(s.hider);
    }
    if (!s.proxy) s.proxy = new SnapshotProxy(w);
    auto* proxy = static_cast<SnapshotProxy*>(s.proxy.data());
    proxy->refresh_if_stale(s.hider);
    proxy->update();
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
