/*
 * Sets up widgets as they enter the stage: buttons get press and hover scaling, line edits a
 * keyboard chosen from their object name, and labels lose mouse selection. Scale and opacity
 * effects run as tweens kept on the widget under two names, one for touch and one for entrances,
 * so a new effect can find and stop the one it replaces. A screen change brings one rectangle to
 * full colour, runs the navigation behind it and fades it out again; while that rectangle is
 * shown, it takes the pointer input.
 */
#include "look/UIFX.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Pointer.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "look/Palette.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* kMark = "_uifx";
// Touch and entrance tweens have separate names because stopping an entrance must also restore the
// opacity, which a touch tween does not change.
const char* kScaleTween = "_uifx_scale_tween";
const char* kEntranceTween = "_uifx_entrance_tween";
// The token names the latest loading() run of a label, and the second key holds the last text that
// run wrote. loading_step() compares both to learn whether it may go on.
const char* kLoadToken = "_ld_token";
const char* kLoadLast = "_ld_last";

// The full-screen rectangle of the fade layer: while shown it takes every pointer event.
class FadeRect : public QWidget {
public:
    FadeRect(QColor colour, QWidget* parent) : QWidget(parent), _colour(colour) {
        setObjectName(QStringLiteral("FadeRect"));
        // setup() passes over a widget with this property. It looks at the widget alone, not at
        // its parents, so the layer carries the property as well.
        setProperty("_no_setup", true);
        setAttribute(Qt::WA_AcceptTouchEvents);
    }
    double alpha = 0.0;

    // While the old screen fades out it cannot change under the colour: a picture of it is
    // painted instead, and the rectangle and its layer count as opaque, so Qt does not paint the
    // screen below on every frame of the fade.
    void cover_with_picture(const QPixmap& under) {
        _under = under;
        set_opaque();
    }
    // Uncovers and hands the picture over, so its memory can be painted again.
    QPixmap take_picture() {
        QPixmap under = std::exchange(_under, QPixmap());
        set_opaque();
        update();
        return under;
    }
    void set_alpha(double a) {
        alpha = a;
        set_opaque();
        update();
    }

private:
    // Fully coloured, nothing below shows either: the swap frame and the entering screen's first
    // picture then cost the colour alone, not a painting of the screen that it hides.
    void set_opaque() {
        // With a picture the rectangle is opaque even at alpha 0. Without one it needs alpha 1 and
        // a solid colour: at 0.5 the screen below must be painted, since it shows through.
        const bool opaque = !_under.isNull() || (alpha >= 1.0 && _colour.alpha() == 255);
        // A fade calls this on every step, but the attributes change only when the answer does.
        if (opaque == testAttribute(Qt::WA_OpaquePaintEvent)) return;
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        if (parentWidget()) parentWidget()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The picture goes first and the colour over it, so at alpha 0 the old screen is still
        // seen unchanged.
        if (!_under.isNull()) p.drawPixmap(0, 0, _under);
        if (alpha <= 0.0) return;
        QColor c = _colour;
        c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
        p.fillRect(rect(), c);
    }
    bool event(QEvent* e) override {
        if (!Pointer::is_pointer_or_touch(e->type())) return QWidget::event(e);
        // Accepting the event and returning true ends it here, so it does not go on to the parent
        // widget.
        e->accept();
        return true;
    }

private:
    QColor _colour;
    QPixmap _under;
};

// A shimmering placeholder row.
class SkeletonRow : public QWidget, public SelfTransforming {
public:
    explicit SkeletonRow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("SkeletonRow"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Transform::apply(p, this);
        StyleBox box;
        box.bg_color = QColor::fromRgbF(1, 1, 1, 0.06f);
        box.set_corner_radius_all(12);
        box.paint(p, rect());
    }
};

Tween* running(const QObject* control, const char* key) { return Tween::named(control, QString::fromLatin1(key)); }

void stop(QObject* control, const char* key) { Tween::kill_named(control, QString::fromLatin1(key)); }

// The running animation is kept as a named tween bound to the control.
void keep(Tween* tween, const char* key) { tween->setObjectName(QString::fromLatin1(key)); }

Tweener& animate_scale(Tween* tween, QWidget* w, double from, double to, double seconds) {
    return tween->method(w, [w](double v) { Transform::set_scale(w, v); }, from, to, seconds);
}

Tweener& animate_opacity(Tween* tween, QWidget* w, double from, double to, double seconds) {
    return tween->method(w, [w](double v) { Transform::set_opacity(w, v); }, from, to, seconds);
}

// The resting state of the effects: full size and full opacity. Reduced motion jumps straight to
// it, which also repairs a widget whose tween was stopped halfway.
void settle(QWidget* w) {
    Transform::set_scale(w, 1.0);
    Transform::set_opacity(w, 1.0);
}

bool is_menu_or_option(const QObject* node) {
    if (qobject_cast<const QComboBox*>(node)) return true;
    if (auto* tool = qobject_cast<const QToolButton*>(node)) return tool->menu() || tool->popupMode() == QToolButton::InstantPopup;
    if (auto* push = qobject_cast<const QPushButton*>(node)) return push->menu() != nullptr;
    return false;
}
}  // namespace

UIFX::Keyboard UIFX::keyboard_for(const QString& name) {
    // The name is lowered first, so "EmailField" matches "email". The tests then run in order and
    // the first hit wins: "num_key" gets the default keyboard because "num" comes before "key",
    // and "passcode" is masked because "pass" comes before "code".
    const QString n = name.toLower();
    auto any = [&n](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&n](const char* w) { return n.contains(QLatin1String(w)); });
    };
    if (any({"num", "math", "step"})) return Keyboard::Default;
    if (any({"email"})) return Keyboard::Email;
    if (any({"url", "link"})) return Keyboard::Url;
    // Only secrets are masked: class and duel codes must stay readable while typed.
    if (any({"pass", "key"})) return Keyboard::Password;
    if (any({"code"})) return Keyboard::Default;
    return Keyboard::Untouched;
}

UIFX::UIFX(Stage* stage) : QObject(stage), _stage(stage) {
    Node::set_process_mode(this, Node::ProcessMode::Always);
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    _fade_color = palette ? palette->pick(FADE_DARK, FADE_LIGHT) : FADE_DARK;
    // Without a stage there is no fade layer, and transition_navigation() then changes screens
    // without a fade.
    if (!_stage) return;
    _layer = new Layer(FADE_LAYER, _stage);
    _layer->setObjectName(QStringLiteral("UIFXFadeLayer"));
    _layer->setProperty("_no_setup", true);
    auto* fill = new QGridLayout(_layer);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* rect = new FadeRect(_fade_color, _layer);
    fill->addWidget(rect, 0, 0);
    rect->hide();
    connect(_stage, &Stage::node_entered, this, &UIFX::setup);
    // The signal reports only nodes that enter from now on. This walk catches those already on the
    // stage, and the mark in bind_button() keeps a button met both ways from being connected
    // twice.
    FrameClock::instance().next_frame(this, [this] {
        if (_stage) Node::walk(_stage, [this](QObject* n) { setup(n); });
    });
}

// The layer hangs on the stage, not on this object, so it is deleted by hand. If the stage has
// destroyed it already, the QPointer is null and the delete does nothing.
UIFX::~UIFX() { delete _layer.data(); }

QWidget* UIFX::fade_rect() const { return _layer ? _layer->findChild<FadeRect*>() : nullptr; }

bool UIFX::blocking_input() const {
    QWidget* rect = fade_rect();
    // isHidden() asks for the rectangle's own state. isVisible() would also be false while a
    // parent is not shown.
    return rect && !rect->isHidden();
}

bool UIFX::reduced_motion() const {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return profile && profile->property("battery_saver").toBool();
}

void UIFX::change_scene(const QString& path) {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path, true);
}

void UIFX::go_home() { change_scene(HOME_SCENE); }

void UIFX::setup(QObject* node) {
    if (!node || !node->isWidgetType() || node->property("_no_setup").toBool()) return;
    // This test must come before the button branch: tool buttons and push buttons with a menu are
    // QAbstractButtons too and would otherwise be bound.
    if (is_menu_or_option(node)) return;
    if (auto* button = qobject_cast<QAbstractButton*>(node)) {
        bind_button(button);
        return;
    }
    if (auto* field = qobject_cast<QLineEdit*>(node)) {
        switch (keyboard_for(field->objectName())) {
        case Keyboard::Untouched:
            break;
        case Keyboard::Default:
            break;  // the plain keyboard with the screen's own hints (no capitals in a formula)
        case Keyboard::Email:
            field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
            break;
        case Keyboard::Url:
            field->setInputMethodHints(Qt::ImhUrlCharactersOnly);
            break;
        case Keyboard::Password:
            field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
            field->setEchoMode(QLineEdit::Password);
            break;
        }
        return;
    }
    if (qobject_cast<QAbstractScrollArea*>(node) || qobject_cast<QTextEdit*>(node) || qobject_cast<QPlainTextEdit*>(node))
        return;
    // Labels that select text with the mouse would keep a drag from scrolling their list.
    if (auto* label = qobject_cast<QLabel*>(node)) {
        const Qt::TextInteractionFlags flags = label->textInteractionFlags();
        // Only the mouse selection flag is cleared, so links in the label can still be clicked.
        if (flags & Qt::TextSelectableByMouse) label->setTextInteractionFlags(flags & ~Qt::TextSelectableByMouse);
    }
}

void UIFX::bind_button(QAbstractButton* button) {
    // A second binding would connect the signals again and start two scale steps for one press.
    if (!button || Node::has_meta(button, kMark)) return;
    Node::set_meta(button, kMark, true);
    Transform::center_pivot(button);
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    QPointer<QAbstractButton> b(button);
    connect(button, &QAbstractButton::pressed, this, [this, b] {
        if (b) scale_step(b, PRESS_SCALE, PRESS_TIME, QEasingCurve::OutQuad);
    });
    connect(button, &QAbstractButton::released, this, [this, b] {
        if (b) scale_step(b, 1.0, RELEASE_TIME, QEasingCurve::OutBack);
    });
}

bool UIFX::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && button->isEnabled() && Node::has_meta(button, kMark))
            scale_step(button, e->type() == QEvent::Enter ? HOVER_SCALE : 1.0, 0.12, QEasingCurve::OutSine);
    }
    // The event is only watched: returning false lets the button handle its own enter and leave.
    return false;
}

void UIFX::scale_step(QWidget* control, double target, double seconds, QEasingCurve::Type curve) {
    if (!control) return;
    Transform::center_pivot(control);
    // A touch during the entrance ends it. The opacity is set to 1 because the stopped tween would
    // leave the button half faded.
    if (running(control, kEntranceTween)) {
        stop(control, kEntranceTween);
        Transform::set_opacity(control, 1.0);
    }
    stop(control, kScaleTween);
    if (reduced_motion()) {
        // This goes to scale 1, not to the target, so a pressed or hovered button does not stay at
        // 0.94 or 1.03.
        settle(control);
        return;
    }
    Tween* tween = Tween::create(control);
    // Starting from the current scale avoids a jump: a press stopped at 0.97 is released from
    // 0.97, not from 0.94.
    animate_scale(tween, control, Transform::scale(control), target, seconds).set_ease(curve);
    keep(tween, kScaleTween);
}

void UIFX::pop_in(QWidget* control, double delay) {
    if (!control) return;
    stop(control, kEntranceTween);
    stop(control, kScaleTween);
    if (reduced_motion()) {
        settle(control);
        return;
    }
    delay = std::clamp(delay, 0.0, MAX_STAGGER_DELAY);
    Transform::center_pivot(control);
    // The start values are set at once, not left to the tween, so the control is already invisible
    // while its delay runs.
    Transform::set_scale(control, 0.92);
    Transform::set_opacity(control, 0.0);
    Tween* tween = Tween::create(control);
    animate_opacity(tween, control, 0.0, 1.0, POP_TIME).set_delay(delay);
    // Makes the scale run beside the opacity instead of after it; both carry the same delay and so
    // start together.
    tween->parallel();
    animate_scale(tween, control, 0.92, 1.0, POP_TIME).set_delay(delay).set_ease(QEasingCurve::OutBack);
    // One name covers both animations, so scale_step() stops the pair with a single call.
    keep(tween, kEntranceTween);
}

void UIFX::stagger(const QList<QObject*>& nodes, double step) {
    step = std::max(0.0, step);
    int i = 0;
    for (QObject* node : nodes) {
        if (!node || !node->isWidgetType()) continue;
        // With a step of 0.06 the delays are 0, 0.06, 0.12, 0.18 and 0.24, and later widgets share
        // 0.24, so a long list does not keep its end waiting. Null entries and plain objects are
        // not counted and leave no gap.
        pop_in(static_cast<QWidget*>(node), std::min(i * step, MAX_STAGGER_DELAY));
        ++i;
    }
}

void UIFX::bounce(QWidget* control) {
    if (!control) return;
    Transform::center_pivot(control);
    stop(control, kScaleTween);
    Tween* tween = Tween::create(control);
    animate_scale(tween, control, Transform::scale(control), 1.15, 0.12).set_ease(QEasingCurve::OutQuad);
    // Without parallel() this part follows the first, so the control grows for 0.12 seconds and
    // then returns for 0.18.
    animate_scale(tween, control, 1.15, 1.0, 0.18).set_ease(QEasingCurve::OutBack);
    keep(tween, kScaleTween);
}

void UIFX::loading(QLabel* label, const QString& base) {
    if (!label) return;
    static qint64 serial = 0;
    // The serial keeps two calls within one millisecond apart: at 5000 ms the first two calls get
    // 5000001 and 5000002. The chain started earlier finds a foreign token at its next step and
    // ends.
    const qint64 token = Clock::instance().monotonic_ms() * 1000 + (++serial % 1000);
    Node::set_meta(label, kLoadToken, token);
    loading_step(label, token, base, 0);
}

void UIFX::loading_step(QPointer<QLabel> label, qint64 token, const QString& base, int n) {
    if (!label || Node::get_meta(label, kLoadToken).toLongLong() != token) return;
    // The caller wrote its own text (the outcome): the dots end and leave it.
    if (n >= 1 && label->text() != Node::get_meta(label, kLoadLast).toString()) return;
    // The number of dots runs 0, 1, 2, 3 and starts again at 0 when n reaches 4.
    const QString text = base + QString(n % 4, QLatin1Char('.'));
    label->setText(text);
    Node::set_meta(label, kLoadLast, text);
    FrameTimer::once(label, 0.35, [this, label, token, base, n] { loading_step(label, token, base, n + 1); });
}

void UIFX::skeleton(QWidget* container, int rows, double row_height) {
    if (!container) return;
    for (QObject* child : container->children())
        if (child->isWidgetType()) Node::queue_free(child);
    QLayout* box = container->layout();
    // A layout the container already has is kept and the rows are added to it; a new one is made
    // only when there is none.
    if (!box) box = new QVBoxLayout(container);
    for (int i = 0; i < rows; ++i) {
        auto* row = new SkeletonRow(container);
        row->setMinimumHeight(int(std::ceil(row_height)));
        box->addWidget(row);
        Transform::set_opacity(row, 0.45);
        Tween* tween = Tween::create(row);
        tween->set_loops(0);
        animate_opacity(tween, row, 0.45, 1.0, 0.6).set_ease(QEasingCurve::InOutSine);
        // The second half brings the opacity back to 0.45, where the first began, so a pulse of
        // 1.2 seconds can repeat without a jump.
        animate_opacity(tween, row, 1.0, 0.45, 0.6).set_ease(QEasingCurve::InOutSine);
    }
}

void UIFX::transition_navigation(std::function<void()> action, bool is_return, std::function<void()> done) {
    auto* rect = static_cast<FadeRect*>(fade_rect());
    if (!rect) {
        action();
        // Even without a fade, done waits for the next frame, so the caller does not get it back
        // inside its own call.
        FrameClock::instance().next_frame(this, [done] { done(); });
        return;
    }
    QPointer<FadeRect> guard(rect);
    // The fade outlasts this call, so the rectangle is held by a guarded pointer and a step after
    // its destruction does nothing.
    auto set_alpha = [guard](double a) {
        if (guard) guard->set_alpha(a);
    };
    rect->set_alpha(0.0);
    if (_stage) rect->cover_with_picture(_stage->picture());
    // From here until the final hide(), blocking_input() is true, through both fades and the swap
    // between them.
    rect->show();
    rect->raise();
    Tween* out = Tween::create(this);
    out->method(rect, set_alpha, 0.0, 1.0, FADE_TIME).set_ease(QEasingCurve::InSine);
    connect(out, &Tween::finished, this, [this, action, is_return, done, set_alpha, guard] {
        // The new screen shows through as it fades in.
        QPixmap under = guard ? guard->take_picture() : QPixmap();
        // The colour is at full alpha now, so the old screen can be replaced out of sight.
        action();
        // The entering screen's picture for its scale-in: half of it in this frame, under the
        // colour, the rest in the next, so neither frame paints the whole screen. It is painted
        // over the old screen's picture, whose memory is already in use.
        if (!is_return)
            FrameClock::instance().call_deferred(this, [this, under = std::move(under)]() mutable {
                if (QWidget* screen = _stage ? _stage->current_screen() : nullptr)
                    Transform::take_picture_ahead(screen, 0.5, std::move(under));
                // Releases the old picture at once if there was no screen to take it over.
                under = QPixmap();
            });
        FrameClock::instance().next_frame(this, [this, is_return, done, set_alpha, guard] {
            // The screen is asked for again here because the action has replaced the one that was
            // current before.
            QWidget* screen = _stage ? _stage->current_screen() : nullptr;
            if (auto* palette = Services::get<Palette>(QStringLiteral("Palette")); palette && screen)
                Themes::set_theme(screen, palette->current_theme());
            // Going back shows the screen at full size at once; only a forward move gets the
            // scale-in.
            if (screen && !is_return) {
                Transform::center_pivot(screen);
                Transform::set_scale(screen, 0.985);
                Transform::set_opacity(screen, 0.85);
                Tween* entrance = Tween::create(screen);
                animate_scale(entrance, screen, 0.985, 1.0, 0.3).set_ease(QEasingCurve::OutCubic);
                entrance->parallel();
                animate_opacity(entrance, screen, 0.85, 1.0, 0.3).set_ease(QEasingCurve::OutCubic);
            }
            // This tween belongs to this object and not to the screen, so the rectangle is still
            // uncovered if the screen goes away during the fade.
            Tween* in = Tween::create(this);
            in->method(guard, set_alpha, 1.0, 0.0, FADE_TIME).set_ease(QEasingCurve::OutSine);
            connect(in, &Tween::finished, this, [guard, done] {
                // The rectangle is hidden before done runs, so input is free again by then; done
                // runs even if the rectangle is gone.
                if (guard) guard->hide();
                done();
            });
        });
    });
}
