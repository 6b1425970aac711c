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
    setAttribute(Qt::WA_OpaquePaintEvent);
    target->setProperty(kView, QVariant::fromValue<QObject*>(this));
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    // The subtree may change anywhere under it: paint afresh each frame while zoomed.
    _frame_id = FrameClock::instance().on_frame(this, [this](double) {
        if (isVisible()) update();
    });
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

QPointF ZoomView::map_to_target(const QPointF& local) const {
    return _scale > 0 ? (local - _position) / _scale : local;
}

void ZoomView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!_target) return;
    // Only the part of the target that the view shows is rendered.
    const QRectF source = QRectF(map_to_target(QPointF(0, 0)), map_to_target(QPointF(width(), height())));
    p.translate(_position);
    p.scale(_scale, _scale);
    _target->render(&p, QPoint(), QRegion(source.toAlignedRect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

bool ZoomView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _target) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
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
