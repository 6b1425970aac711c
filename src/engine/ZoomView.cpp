#include "engine/ZoomView.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Pointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
const char* kView = "_zoom_view";
}

ZoomView* ZoomView::of(const QWidget* target) {
    if (!target) return nullptr;
    return qobject_cast<ZoomView*>(target->property(kView).value<QObject*>());
}

double ZoomView::scale_of(const QWidget* target) {
    ZoomView* v = of(target);
    return v ? v->_scale : 1.0;
}

QPointF ZoomView::position_of(const QWidget* target) {
    ZoomView* v = of(target);
    return v ? v->_position : QPointF();
}

void ZoomView::set_zoom(QWidget* target, double scale, const QPointF& position) {
    if (!target || !target->parentWidget()) return;
    ZoomView* view = of(target);
    if (qFuzzyCompare(scale, 1.0) && position.isNull()) {
        if (view) {
            view->set_gesture(false);
            target->setProperty(kView, QVariant());
            delete view;
        }
        return;
    }
    if (!view) view = new ZoomView(target);
    view->_scale = scale;
    view->_position = position;
    view->update();
}

ZoomView::ZoomView(QWidget* target) : QWidget(target->parentWidget()), _target(target) {
    setObjectName(QStringLiteral("_zoom_view"));
    setProperty("_no_setup", true);
    // Not opaque on purpose: Qt then still repaints the target wherever it changes, and asks this
    // view to paint there too, which is how the view learns what to redraw.
    target->setProperty(kView, QVariant::fromValue<QObject*>(this));
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void ZoomView::follow() {
    if (!_target) return;
    setGeometry(_target->geometry());
    setVisible(!_target->isHidden());
    if (isVisible()) {
        raise();
        Layer::restack(parentWidget());
    }
}

void ZoomView::set_gesture(bool on) {
    if (on == _gesture || !_target) return;
    _gesture = on;
    _target->setUpdatesEnabled(!on);  // enabling again repaints the target, and so this view
}

QPoint ZoomView::shown_position() const { return QPoint(qRound(_position.x()), qRound(_position.y())); }

QPointF ZoomView::map_to_target(const QPointF& local) const {
    return _scale > 0 ? (local - QPointF(shown_position())) / _scale : local;
}

void ZoomView::render_into_cache(const QRegion& region) {
    if (!_target || region.isEmpty()) return;
    QPainter p(&_cache);
    p.setClipRegion(region);
    p.fillRect(region.boundingRect(), palette().window());
    // Only the part of the target under the region is rendered, scaled.
    const QRect box = region.boundingRect();
    const QRectF source(map_to_target(box.topLeft()), map_to_target(box.bottomRight() + QPoint(1, 1)));
    p.translate(shown_position());
    p.scale(_scale, _scale);
    // render() puts the source's top-left at the offset given: its own place, in target units.
    const QRect part = source.toAlignedRect().adjusted(-1, -1, 1, 1) & _target->rect();
    _target->render(&p, part.topLeft(), QRegion(part), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void ZoomView::paintEvent(QPaintEvent* e) {
    // The zoomed picture is kept and redrawn only where it changes: all of it for a new scale,
    // the newly shown strips after a pan, and the zoomed place of whatever changed on the target
    // (Qt asks this view, which covers the target, to paint wherever the target is dirty).
    const qreal ratio = devicePixelRatioF();
    const QSize need = (QSizeF(size()) * ratio).toSize();
    const QPoint shown = shown_position();
    if (_cache.size() == need && _scale != _cache_scale && !_cache.isNull() && _cache_scale > 0) {
        // While the fingers still move, the last picture is stretched to the new scale; the sharp
        // picture is drawn once the scale holds for a frame.
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const double k = _scale / _cache_scale;
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.translate(QPointF(shown) - k * QPointF(_cache_position));
        p.scale(k, k);
        p.drawPixmap(0, 0, _cache);
        if (!_settle_pending) {
            _settle_pending = true;
            QPointer<ZoomView> self(this);
            FrameClock::instance().next_frame(this, [self, scale = _scale] {
                if (!self) return;
                self->_settle_pending = false;
                if (self->_scale == scale) {
                    self->_cache_scale = 0.0;  // draw sharp now
                    self->update();
                } else {
                    self->update();
                }
            });
        }
        return;
    }
    if (_cache.size() != need || _scale != _cache_scale) {
        _cache = QPixmap(need);
        _cache.setDevicePixelRatio(ratio);
        render_into_cache(rect());
    } else if (shown != _cache_position) {
        const QPoint by = shown - _cache_position;
        QRegion exposed;
        _cache.scroll(by.x(), by.y(), rect(), &exposed);
        render_into_cache(exposed);
    } else {
        const QRegion changed = e->region() - _requested;
        QRegion zoomed;
        for (const QRect& r : changed)
            zoomed += QRectF(QPointF(shown) + QPointF(r.topLeft()) * _scale, QSizeF(r.size()) * _scale).toAlignedRect() & rect();
        render_into_cache(zoomed);
        const QRegion elsewhere = zoomed - e->region();
        if (!elsewhere.isEmpty()) {
            _requested += elsewhere;
            update(elsewhere);
        }
    }
    _requested -= e->region();
    _cache_scale = _scale;
    _cache_position = shown;
    QPainter p(this);
    p.drawPixmap(0, 0, _cache);
}

bool ZoomView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _target) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        // A screen raised on its return would cover its own zoomed view.
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

bool ZoomView::forward(QEvent* e) {
    if (!_target) return false;
    auto* pe = static_cast<QSinglePointEvent*>(e);
    const QPointF in_target = map_to_target(pe->position());
    QWidget* receiver = _grab;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::Wheel ||
        !receiver) {
        receiver = _target->childAt(in_target.toPoint());
        if (!receiver) receiver = _target;
        if (e->type() == QEvent::MouseButtonPress) _grab = receiver;
    }
    Pointer::resend(e, receiver, receiver->mapFrom(_target, in_target));
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton) _grab = nullptr;
    return true;
}

bool ZoomView::event(QEvent* e) {
    if (Pointer::is_mouse_or_wheel(e->type()) && forward(e)) return true;
    return QWidget::event(e);
}
