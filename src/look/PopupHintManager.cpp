/*
 * Turns a placeholder label's parent into a hint banner. start() finds that panel and puts a math
 * label in it; show_hint() sizes, fills and raises the panel, then starts the timer that hides it.
 * Without a usable placeholder the panel stays null and hints do nothing.
 */
#include "look/PopupHintManager.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "shell/SafeArea.h"
#include "math/MathTeXLabel.h"

#include <QEvent>
#include <QLabel>

PopupHintManager::PopupHintManager(QWidget* parent, const QString& path, int layer_number)
    : Layer(layer_number, parent), label_path(path) {
    setObjectName(QStringLiteral("PopupHintManager"));
    _hide_timer = new FrameTimer(this, 3.0, true);
    connect(_hide_timer, &FrameTimer::timeout, this, [this] {
        if (_panel) _panel->hide();
    });
    FrameClock::instance().call_deferred(this, [this] { start(); });
}

void PopupHintManager::start() {
    if (_started) return;
    // Set before the lookup, so a failed search is not repeated by later hints.
    _started = true;
    QObject* root = parentWidget();
    auto* placeholder = root && !label_path.isEmpty() ? qobject_cast<QWidget*>(Node::child(root, label_path)) : nullptr;
    if (!placeholder || !placeholder->parentWidget()) return;  // inactive: hints are ignored
    _panel = placeholder->parentWidget();
    _math = new MathTeXLabel(_panel);
    _math->setObjectName(QStringLiteral("HintMath"));
    _math->font_size = FONT_SIZE;
    _math->center_vertical = true;  // the spare 16 pixels split above and below
    _math->setGeometry(_panel->contentsRect());
    _panel->installEventFilter(this);
    _math->hide();
    placeholder->hide();
    if (auto* label = qobject_cast<QLabel*>(placeholder)) label->clear();
    _panel->hide();
}

bool PopupHintManager::eventFilter(QObject* watched, QEvent* e) {
    // The math label fills the panel.
    if (watched == _panel && e->type() == QEvent::Resize && _math) _math->setGeometry(_panel->contentsRect());
    return Layer::eventFilter(watched, e);
}

void PopupHintManager::show_hint(const QString& text, double duration) {
    start();
    if (!_panel || !_math) return;
    // Stops the previous hint's countdown, which could otherwise hide this one early.
    _hide_timer->stop();
    QWidget* view = window();
    const int w = std::max(MIN_WIDTH, view->width() - 2 * MARGIN);
    double top = 0.0;
    if (auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"))) top = area->top_inset();
    QWidget* holder = _panel->parentWidget();
    const QPoint at(MARGIN, MARGIN + int(top));
    // The position is worked out in window coordinates, but setGeometry() counts from the panel's
    // parent, hence mapFrom().
    _panel->setGeometry(QRect(holder ? holder->mapFrom(view, at) : at, QSize(w, MIN_HEIGHT)));
    const QMargins pad = _panel->contentsMargins();
    _math->resize(w - pad.left() - pad.right(), _math->height());
    _math->set_source(text);
    // Read after the width and the source are set. A minimum height of 70 gives a panel of 86; one
    // of 30 gives 46, raised to MIN_HEIGHT, 60. The resize also refits the label through
    // eventFilter().
    _panel->resize(w, std::max(MIN_HEIGHT, _math->minimumHeight() + 16));
    _math->show();
    _panel->show();
    _panel->raise();
    // A zero or negative duration still shows the hint for 0.1.
    _hide_timer->start(std::max(0.1, duration));
}
