#include "engine/Layer.h"

#include "engine/Dialogs.h"
#include "engine/Pointer.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>

namespace {
quint64 next_order() {
    static quint64 order = 0;
    return ++order;
}
}  // namespace

Layer::Layer(int number, QWidget* parent) : QWidget(parent), _number(number), _order(next_order()) {
    setProperty("_layer_number", number);
    if (parent) {
        parent->installEventFilter(this);
        fit_parent();
    }
    update_mask();
    restack(parent);
}

void Layer::set_number(int number) {
    _number = number;
    setProperty("_layer_number", number);
    restack(parentWidget());
}

int Layer::height_of(const QObject* node) {
    int height = 0;
    for (const QObject* n = node; n; n = n->parent()) {
        QVariant v = n->property("_layer_number");
        if (v.isValid() && qobject_cast<const Layer*>(n)) height = std::max(height, v.toInt());
    }
    return std::max(0, height);
}

void Layer::restack(QWidget* parent) {
    if (!parent) return;
    std::vector<Layer*> layers;
    for (QObject* child : parent->children())
        if (auto* layer = qobject_cast<Layer*>(child)) layers.push_back(layer);
    std::stable_sort(layers.begin(), layers.end(), [](Layer* a, Layer* b) {
        return a->_number != b->_number ? a->_number < b->_number : a->_order < b->_order;
    });
    for (Layer* layer : layers) layer->raise();
    // In-window dialogs stay above every layer, as the back key closes them first; shown ones
    // keep their order among themselves.
    std::vector<Window*> windows;
    for (QObject* child : parent->children())
        if (auto* window = qobject_cast<Window*>(child); window && !window->isHidden()) windows.push_back(window);
    for (Window* window : windows) window->raise();
}

bool Layer::forward_pointer(QEvent* e) {
    // The event reached the layer itself: it fell on a gap or on a child that lets it through.
    auto* pe = static_cast<QSinglePointEvent*>(e);
    QWidget* target = _forward_target;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
        e->type() == QEvent::Wheel || !target) {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QWidget* top = window();
        target = top ? top->childAt(top->mapFromGlobal(pe->globalPosition().toPoint())) : nullptr;
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (!target) target = parentWidget();
        if (e->type() != QEvent::Wheel) _forward_target = target;
    }
    if (!target || target == this) return false;
    Pointer::resend(e, target, target->mapFromGlobal(pe->globalPosition()));
    if (e->type() == QEvent::MouseButtonRelease && pe->buttons() == Qt::NoButton) _forward_target = nullptr;
    return true;
}

void Layer::fit_parent() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
}

bool Layer::event(QEvent* e) {
    if (Pointer::is_mouse_or_wheel(e->type()) && forward_pointer(e)) return true;
    switch (e->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved: {
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (e->type() == QEvent::ChildAdded && child->isWidgetType()) child->installEventFilter(this);
        update_mask();
        break;
    }
    case QEvent::ParentChange:
        if (parentWidget()) {
            parentWidget()->installEventFilter(this);
            fit_parent();
            restack(parentWidget());
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool Layer::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget()) {
        if (e->type() == QEvent::Resize) fit_parent();
        // Something added to the parent after us would cover the layer: restack once it is in.
        if (e->type() == QEvent::ChildAdded && !qobject_cast<Layer*>(static_cast<QChildEvent*>(e)->child())) {
            QPointer<QWidget> parent = parentWidget();
            QTimer::singleShot(0, this, [parent] { Layer::restack(parent); });
        }
    } else if (watched->parent() == this) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            update_mask();
            break;
        default:
            break;
        }
    }
    return false;
}

void Layer::update_mask() {
    // Qt has no pass-through for a widget whose children take input; a mask of the children's
    // rectangles does it. Children are clipped to their own rectangles anyway, so nothing is cut.
    // Presses on a child that lets the pointer through are handed on in event().
    QRegion region;
    bool interactive = false;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden()) continue;
        region += w->geometry();
        interactive = interactive || !w->testAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!interactive) {
        clearMask();
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        return;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (region.boundingRect().contains(rect()) && region.rectCount() == 1)
        clearMask();
    else
        setMask(region);
}
