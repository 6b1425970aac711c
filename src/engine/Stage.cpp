/*
 * The root widget that holds the screens and watches the whole application through an event
 * filter. The filter gathers children added inside the tree and announces them later through
 * node_entered, holds back input from widgets that may not process while the input gate is on, and
 * reports window activation. Back keys and close requests are only turned into signals here.
 * instance() returns the stage made last, until that one is destroyed.
 */
#include "engine/Stage.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSet>

namespace {
Stage* g_stage = nullptr;

bool is_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
}  // namespace

Stage::Stage(QWidget* parent) : QWidget(parent) {
    g_stage = this;
    setObjectName("root");
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    qApp->installEventFilter(this);
}

Stage::~Stage() {
    qApp->removeEventFilter(this);
    // A newer stage may have taken the pointer over, and it must survive the end of an older one.
    if (g_stage == this) g_stage = nullptr;
}

Stage* Stage::instance() { return g_stage; }

QPixmap Stage::picture() {
    // Only the raster stores whose image persists between frames hold what was last shown.
    const QString platform = QGuiApplication::platformName();
    const bool kept_store = platform == QLatin1String("offscreen") || platform == QLatin1String("xcb");
    if (kept_store && isWindow() && isVisible() && backingStore()) {
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);  // what is pending lands first
        // The image must match the stage in device pixels: 400 by 800 at a ratio of 2 needs 800 by
        // 1600. Otherwise grab() paints the stage afresh.
        if (auto* image = dynamic_cast<QImage*>(backingStore()->paintDevice());
            image && !image->isNull() && image->size() == size() * image->devicePixelRatio()) {
            // A deep copy, since the store's own image is painted over by later frames.
            QPixmap copy = QPixmap::fromImage(image->copy());
            copy.setDevicePixelRatio(image->devicePixelRatio());
            return copy;
        }
    }
    return grab();
}

// Records and announces the screen without parenting or showing it; that is add_screen()'s part.
void Stage::set_current_screen(QWidget* screen) {
    _current = screen;
    emit current_screen_changed(screen);
}

void Stage::add_screen(QWidget* screen) {
    if (!screen) return;
    // Changing the parent hides a widget, so show() has to follow. The new child also lands above
    // its siblings, hence the restack afterwards. enter_tree() comes last so that ready() finds
    // the screen parented, sized and shown.
    screen->setParent(this);
    screen->setGeometry(rect());
    screen->show();
    Layer::restack(this);
    if (auto* s = qobject_cast<Screen*>(screen)) s->enter_tree();
}

std::vector<QWidget*> Stage::screens() const {
    std::vector<QWidget*> out;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // A screen is a direct child tagged with a registry path; layers are left out even when
        // tagged.
        if (w && !qobject_cast<Layer*>(w) && !ScreenRegistry::path_of(w).isEmpty()) out.push_back(w);
    }
    return out;
}

bool Stage::in_tree(const QObject* node) const { return Node::is_ancestor_of(this, node); }

void Stage::resizeEvent(QResizeEvent*) {
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && w->property("_fills_stage").toBool()) w->setGeometry(rect());
    }
    for (QWidget* s : screens()) s->setGeometry(rect());
}

void Stage::keyPressEvent(QKeyEvent* e) {
    // Escape (or the phone's back key) that no control took on its way up is a back press.
    if ((e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) && !e->isAutoRepeat()) {
        // A held key gives one back press, as its auto-repeats go to the base class instead.
        e->accept();
        emit back_requested();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Stage::closeEvent(QCloseEvent* e) {
    // The app quits itself after saving; a close request alone never closes the window.
    e->ignore();
    emit close_requested();
}

bool Stage::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (in_tree(watched)) {
            // The child may still be inside its base constructor at this point, so it is only
            // stored; looking at it waits for flush_entered().
            _entered.emplace_back(child);
            // One flush serves every child added before it runs.
            if (!_flush_scheduled) {
                _flush_scheduled = true;
                FrameClock::instance().call_deferred(this, [this] { flush_entered(); });
            }
        }
    } else if (_input_gate && is_input(type) && watched != this && watched->isWidgetType() && in_tree(watched)) {
        // Returning true stops the event before the widget sees it. The stage itself is exempt, so
        // a back key delivered to it still works when it may not process.
        if (!Node::can_process(watched)) return true;
    } else if (watched == this && (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate)) {
        emit focus_changed(type == QEvent::WindowActivate);
    }
    return false;
}

void Stage::flush_entered() {
    // The flag is cleared and the list taken before anything is emitted, so children added by a
    // node_entered handler start a new batch with its own flush rather than changing the list
    // being walked.
    _flush_scheduled = false;
    // Children destroyed while waiting have become null and are skipped below.
    std::vector<QPointer<QObject>> pending;
    pending.swap(_entered);
    QSet<QObject*> seen;
    for (const QPointer<QObject>& p : pending) {
        // A node met in an earlier subtree was walked with all its children (a screen built
        // inside the stage adds each of its widgets here).
        if (!p || seen.contains(p) || !in_tree(p)) continue;
        // The inner check covers the reverse order: when a child was pending before its parent, it
        // is announced first and the parent's walk passes over it, so no node is announced twice
        // in one flush.
        Node::walk(p, [&](QObject* n) {
            if (seen.contains(n)) return;
            seen.insert(n);
            emit node_entered(n);
        });
    }
}
