/*
 * Turns pointer input into drops of chips on zones. A chip's pressed signal arms the machine,
 * which then watches the pointer through an event filter on the whole application. A long enough
 * move dims the chip and lets a ghost copy follow the pointer on a layer of its own; the release
 * looks for the zone underneath and asks the game's _on_chip_drop for a verdict. Ending the game
 * or hiding it cancels whatever is held. The page, tray and score helpers serve the games built on
 * this, which call build_page and add_tray before they fill the tray.
 */
#include "arcade/DragDropBase.h"

#include "arcade/ArcadeText.h"
#include "arcade/QuizArcadeBase.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "quiz/GameSessionGuard.h"
#include "look/PageKit.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int RADIUS = 12;
constexpr int GHOST_FONT = 22;
constexpr int TRAY_COLUMNS = 3;  // 3 chips of 88 fit a 360-wide phone

QString white_text_css(double opacity) {
    return QStringLiteral("color: rgba(255, 255, 255, %1); background: transparent;").arg(int(255 * opacity));
}
}  // namespace

DropPanel::DropPanel(const QColor& colour, double fill_alpha, int border, QWidget* parent)
    : QWidget(parent), _colour(colour), _fill_alpha(fill_alpha), _border(border) {}

QColor DropPanel::tint_of(const QColor& colour) {
    return QColor::fromRgbF(colour.redF(), colour.greenF() * 0.95f, colour.blueF() * 0.6f, colour.alphaF());
}

void DropPanel::set_tinted(bool on) {
    // A drag sets the tint of the zones on each pointer move, so an unchanged state must not cause
    // a repaint.
    if (_tinted == on) return;
    _tinted = on;
    update();
}

void DropPanel::set_colour(const QColor& colour) {
    _colour = colour;
    update();
}

void DropPanel::set_border(int width, const QColor& colour) {
    _border = width;
    _border_colour = colour;
    update();
}

void DropPanel::set_opacity(double opacity) {
    _opacity = opacity;
    update();
}

void DropPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_opacity);
    const QColor base = _tinted ? tint_of(_colour) : _colour;
    QColor fill = base;
    // The strength multiplies the colour's own alpha: an opaque colour at 0.14 fills with alpha
    // 0.14, while the border keeps the full colour.
    fill.setAlphaF(float(base.alphaF() * _fill_alpha));
    // A stroke is centred on its path, so a border of 3 needs an inset of 1.5 to stay inside the
    // widget.
    const qreal inset = _border / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), RADIUS, RADIUS);
    p.fillPath(path, fill);
    if (_border <= 0) return;
    const QColor line = _border_colour.isValid() ? (_tinted ? tint_of(_border_colour) : _border_colour) : base;
    p.strokePath(path, QPen(line, _border));
}

DragChip::DragChip(const QString& text, const QVariant& data, const QColor& colour, int font_size, QWidget* parent)
    : DropPanel(colour, 1.0, 0, parent), drag_data(data) {
    setObjectName(QStringLiteral("DragChip"));
    setMinimumSize(DragDropBase::CHIP_W, DragDropBase::CHIP_H);
    setAttribute(Qt::WA_AcceptTouchEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // Held left to right: "-17" or "÷ (-3)" would turn in a right-to-left line.
    _label = new QLabel(QChar(0x2066) + text + QChar(0x2069), this);
    _label->setObjectName(QStringLiteral("ChipText"));
    _label->setTextFormat(Qt::PlainText);
    _label->setAlignment(Qt::AlignCenter);
    _label->setFont(PageKit::font(font_size, true));
    _label->setStyleSheet(white_text_css(1.0));
    // The label covers most of the chip; letting the mouse through makes presses on the text reach
    // DragChip::event.
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    _label->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(_label);
}

// Strips the two isolate characters the constructor put around the text: "-17" is held as five
// characters, of which the middle three are returned.
QString DragChip::text() const { return _label->text().mid(1, _label->text().size() - 2); }

// The label paints itself, so the panel's opacity does not reach it and its text colour is faded
// separately: 0.35 gives an alpha of 89. The method is not virtual; called through a DropPanel
// pointer it would fade only the tile.
void DragChip::set_opacity(double opacity) {
    DropPanel::set_opacity(opacity);
    _label->setStyleSheet(white_text_css(opacity));
}

bool DragChip::event(QEvent* e) {
    if (e->type() == QEvent::TouchBegin) {
        auto* touch = static_cast<QTouchEvent*>(e);
        if (!touch->points().isEmpty()) emit pressed(this, true, touch->points().first().globalPosition());
        // Accepting the touch begin makes Qt deliver the rest of the touch as touch events and not
        // turn it into mouse events.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton) emit pressed(this, false, mouse->globalPosition());
        e->accept();
        return true;
    }
    return DropPanel::event(e);
}

DragDropBase::DragDropBase(QWidget* parent) : ArcadeGameBase(parent) {
    // A drag running at the end loses its ghost and its chip comes back.
    connect(this, &ArcadeGameBase::exercise_completed, this, [this] { _cancel(); });
}

DragDropBase::~DragDropBase() { _watch(false); }

// The chip has no parent yet; it belongs to the caller until tray_add or lock_chip puts it into a
// widget.
DragChip* DragDropBase::make_chip(const QString& text, const QVariant& data, const QColor& colour, int font_size) {
    auto* chip = new DragChip(text, data, colour, font_size);
    connect(chip, &DragChip::pressed, this, &DragDropBase::_press);
    return chip;
}

// The zone comes back without a parent, for the game to place in a layout, but is already
// registered as a drop target.
DropPanel* DragDropBase::make_zone(const QString& title, const QString& zone_id, const QColor& colour, const QSize& min_size) {
    auto* zone = new DropPanel(colour, 0.14, 3);
    zone->setObjectName(QStringLiteral("Zone_") + zone_id);
    zone->setMinimumSize(min_size);
    auto* column = new QVBoxLayout(zone);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(6);
    QLabel* caption = _big_label(title, 26, colour, true);
    caption->setObjectName(QStringLiteral("ZoneCaption"));
    column->addWidget(caption);
    auto* box = new QWidget(zone);
    // zone_chips_box finds the box by this name and only among the zone's direct children, so both
    // must stay in step.
    box->setObjectName(QStringLiteral("chips_box"));
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->setAlignment(Qt::AlignTop);
    column->addWidget(box, 1);
    register_zone(zone, zone_id);
    return zone;
}

// The order of registration matters where zones overlap: the first one that contains the release
// point takes the drop.
void DragDropBase::register_zone(QWidget* ctrl, const QString& zone_id) { _zones.push_back({ctrl, zone_id}); }

QWidget* DragDropBase::zone_chips_box(QWidget* zone) const {
    return zone ? zone->findChild<QWidget*>(QStringLiteral("chips_box"), Qt::FindDirectChildrenOnly) : nullptr;
}

void DragDropBase::lock_chip(DragChip* chip, QWidget* container) {
    if (!chip || !container) return;
    // The new parent must be set before _tray_layout runs, because that call drops the chips whose
    // parent is no longer the tray.
    chip->setParent(container);
    if (container->layout()) container->layout()->addWidget(chip);
    chip->set_opacity(1.0);
    // From here on the chip is fixed: it takes no mouse or touch input, and its pressed signal no
    // longer reaches the engine.
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    chip->setAttribute(Qt::WA_AcceptTouchEvents, false);
    disconnect(chip, &DragChip::pressed, this, nullptr);
    // setParent hides a widget, so the chip has to be shown again.
    chip->show();
    _tray_layout();  // the tray closes the gap
}

QWidget* DragDropBase::zone(const QString& zone_id) const {
    for (const Zone& z : _zones)
        if (z.id == zone_id && z.ctrl) return z.ctrl;
    return nullptr;
}

bool DragDropBase::zone_tinted(const QString& zone_id) const {
    auto* panel = qobject_cast<DropPanel*>(zone(zone_id));
    return panel && panel->tinted();
}

bool DragDropBase::_on_chip_drop(DragChip*, const QVariant&, const QString&) { return false; }

void DragDropBase::_press(DragChip* chip, bool touch, const QPointF& global) {
    // One press at a time: a second finger or button is ignored until the first has been released
    // or cancelled.
    if (ended() || !session_active() || _dragging || _pressed || !chip) return;
    _pressed = true;
    _press_chip = chip;
    _pointer_touch = touch;
    _press_pos = global;
    _watch(true);
}

void DragDropBase::_watch(bool on) {
    // The flag keeps installing and removing in pairs, so repeated calls change nothing; qApp is
    // null once the application object is gone.
    if (on == _watching || !qApp) return;
    _watching = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

// Only observes: it returns false on every path, so the events still reach their widgets.
bool DragDropBase::eventFilter(QObject* watched, QEvent* e) {
    // The window sees every pointer event before its widgets do, even once the pressed chip is
    // gone; the widget that takes it sees it again, which changes nothing.
    if (!_watching || !(watched->isWidgetType() || watched->isWindowType())) return false;
    const QEvent::Type type = e->type();
    const bool pointer = type == QEvent::MouseMove || type == QEvent::MouseButtonRelease || type == QEvent::TouchUpdate ||
                         type == QEvent::TouchEnd || type == QEvent::TouchCancel;
    if (!pointer) return false;
    // The game can end or its session can pause while a chip is held; the next pointer event then
    // cancels the drag instead of judging it.
    if (ended() || !session_active() || !isVisible()) {
        _cancel();
        return false;
    }
    if (_pointer_touch) {
        // A press by touch is followed by touch events alone, so mouse events arriving meanwhile
        // neither move nor release the chip.
        if (type != QEvent::TouchUpdate && type != QEvent::TouchEnd && type != QEvent::TouchCancel) return false;
        auto* touch = static_cast<QTouchEvent*>(e);
        if (touch->points().isEmpty()) return false;
        const QPointF at = touch->points().first().globalPosition();
        if (type == QEvent::TouchUpdate) _move(at);
        else if (type == QEvent::TouchEnd) _release(at);
        else _cancel();
        return false;
    }
    if (type == QEvent::MouseMove) {
        _move(static_cast<QMouseEvent*>(e)->globalPosition());
    } else if (type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        // Releasing another button leaves the drag running.
        if (mouse->button() == Qt::LeftButton) _release(mouse->globalPosition());
    }
    return false;
}

void DragDropBase::hideEvent(QHideEvent* e) {
    _cancel();
    ArcadeGameBase::hideEvent(e);
}

void DragDropBase::_move(const QPointF& global) {
    if (_dragging) {
        _follow(global);
        return;
    }
    if (!_press_chip) {
        _clear_press();  // the chip went away before its drag began
        return;
    }
    const QPointF d = global - _press_pos;
    // The straight distance from the press counts: 8 across and 8 down is about 11.3 and still a
    // tap, 9 and 9 is about 12.7 and starts the drag.
    if (std::hypot(d.x(), d.y()) > DRAG_START_PX) _start_drag(global);
}

void DragDropBase::_release(const QPointF& global) {
    // A release before the threshold was passed is a mere tap: nothing is judged and only the
    // press is cleared.
    if (_dragging) _finish_drag(global);
    _clear_press();
}

void DragDropBase::_start_drag(const QPointF& global) {
    // The layer is made at the first drag and kept for later ones.
    if (!_drag_layer) {
        _drag_layer = new Layer(DRAG_LAYER, this);
        _drag_layer->setObjectName(QStringLiteral("DragLayer"));
        _drag_layer->show();
    }
    _dragging = true;
    // The data is copied now, so the verdict gets what the chip carried when the drag began.
    _ghost_data = _press_chip->drag_data;
    QColor colour = _press_chip->colour();
    if (!colour.isValid()) colour = COL_GOLD;
    // The ghost is not made by make_chip, so its pressed signal is connected to nothing and it
    // cannot start a drag.
    auto* ghost = new DragChip(_press_chip->text(), _ghost_data, colour, GHOST_FONT, _drag_layer);
    ghost->setObjectName(QStringLiteral("DragGhost"));
    ghost->setMinimumSize(0, 0);
    ghost->setFixedSize(_press_chip->size());
    ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost->setAttribute(Qt::WA_AcceptTouchEvents, false);
    ghost->show();
    _ghost = ghost;
    _press_chip->set_opacity(DIMMED);
    _follow(global);
    play_sfx(QStringLiteral("click"));
}

void DragDropBase::_follow(const QPointF& global) {
    if (_ghost && _drag_layer) {
        const QPoint local = _drag_layer->mapFromGlobal(global.toPoint());
        // Centres the ghost on the pointer: one of 88 by 54 with the pointer at (200, 100) goes to
        // (156, 73).
        _ghost->move(local - QPoint(_ghost->width() / 2, _ghost->height() / 2));
        _ghost->raise();
    }
    _set_tint(&global);
}

// A null position clears the tint of every panel. A registered zone that is not a DropPanel is
// skipped here, yet still takes drops.
void DragDropBase::_set_tint(const QPointF* global) {
    for (const Zone& z : _zones) {
        auto* panel = qobject_cast<DropPanel*>(z.ctrl.data());
        if (panel) panel->set_tinted(global && _contains(panel, *global));
    }
}

bool DragDropBase::_contains(QWidget* ctrl, const QPointF& global) {
    // A hidden zone contains no point, so it can neither light up nor take a drop.
    if (!ctrl || !ctrl->isVisible()) return false;
    return QRectF(ctrl->mapToGlobal(QPointF(0, 0)), QSizeF(ctrl->size())).contains(global);
}

void DragDropBase::_finish_drag(const QPointF& global) {
    QString target;
    bool found = false;
    for (const Zone& z : _zones) {
        if (z.ctrl && _contains(z.ctrl, global)) {
            target = z.id;
            found = true;
            break;
        }
    }
    // The ghost, the dragging flag and the tint are cleared before the game is asked, so its
    // handler meets a machine at rest and may end the exercise, which calls _cancel.
    _drop_ghost();
    _dragging = false;
    _set_tint(nullptr);
    // _clear_press resets _press_chip, so the verdict needs a pointer of its own.
    QPointer<DragChip> chip = _press_chip;
    const QVariant data = _ghost_data;
    _ghost_data = {};
    // If the chip was deleted during the drag, there is no verdict and no sound.
    if (!chip) return;
    // Letting go outside the zones is no mistake: the chip regains its full opacity, without the
    // wrong sound or the flash.
    if (!found) {
        chip->set_opacity(1.0);
        return;
    }
    _clear_press();  // the game may end or rebuild the tray while it decides
    _verdict(chip, data, target);
}

bool DragDropBase::drop_on(DragChip* chip, const QString& zone_id) {
    // Refused while the pointer holds a chip, so two drops are not judged at the same time.
    if (!chip || ended() || _dragging || _pressed) return false;
    return _verdict(chip, chip->drag_data, zone_id);
}

bool DragDropBase::_verdict(DragChip* chip, const QVariant& data, const QString& zone_id) {
    // The game may delete the chip inside _on_chip_drop, so it is tested again before it is
    // touched.
    QPointer<DragChip> held(chip);
    if (_on_chip_drop(chip, data, zone_id)) {
        // An accepted chip is still dimmed after a drag. The game has to settle it in
        // _on_chip_drop, by lock_chip, which restores the opacity, or by tray_remove.
        play_sfx(QStringLiteral("correct"));
        return true;
    }
    if (held) held->set_opacity(1.0);
    play_sfx(QStringLiteral("wrong"));
    flash_screen(COL_RED);
    return false;
}

DragChip* DragDropBase::tray_chip(const QString& text) const {
    for (DragChip* chip : tray_chips())
        if (chip->text() == text) return chip;
    return nullptr;
}

void DragDropBase::_drop_ghost() {
    QWidget* ghost = _ghost;
    _ghost = nullptr;
    if (!ghost) return;
    ghost->hide();
    // Deletion waits for the event loop, since this can run while a pointer event is still being
    // handled; hiding makes the ghost vanish at once.
    ghost->deleteLater();
}

// Harmless when nothing is held, so the end of the game, hiding and a lost touch can all call it.
// The chip's opacity is restored before _dragging and _press_chip are reset, as both are needed
// for it.
void DragDropBase::_cancel() {
    _drop_ghost();
    if (_dragging && _press_chip) _press_chip->set_opacity(1.0);
    _dragging = false;
    _ghost_data = {};
    _set_tint(nullptr);
    _clear_press();
}

void DragDropBase::_clear_press() {
    _pressed = false;
    _press_chip = nullptr;
    _pointer_touch = false;
    _watch(false);
}

void DragDropBase::hold_chip_over(DragChip* chip, QWidget* target) {
    if (!chip || !target) return;
    const QPointF from = chip->mapToGlobal(QPointF(chip->rect().center()));
    // Pressing as a touch keeps real mouse moves from dragging the chip away. The press stays
    // pending afterwards, and the drag starts only if the two centres are more than DRAG_START_PX
    // apart.
    _press(chip, true, from);
    if (!_pressed) return;
    _move(target->mapToGlobal(QPointF(target->rect().center())));
}

// To be called once, as a widget holds one layout. _progress is null until header_row has set it,
// so its text can only follow that call.
QVBoxLayout* DragDropBase::build_page(const QString& title, const QString& progress, const QString& status) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(make_top_bar(title));
    column->addWidget(QuizArcadeBase::header_row(*this, this, _progress, _score_label));
    _progress->setText(progress);
    _status = _big_label(status, 16, COL_MUTE, true);
    _status->setObjectName(QStringLiteral("StatusLabel"));
    column->addWidget(_status);
    return column;
}

void DragDropBase::add_tray(QVBoxLayout* column, const QString& caption) {
    QLabel* label = _big_label(caption, 18, COL_TEXT, true);
    label->setObjectName(QStringLiteral("TrayCaption"));
    column->addWidget(label);
    // tray_add needs this widget: without it a chip would get a null parent and be shown as a
    // window of its own.
    _tray = new QWidget(this);
    _tray->setObjectName(QStringLiteral("Tray"));
    auto* grid = new QGridLayout(_tray);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    column->addWidget(_tray, 0, Qt::AlignHCenter);
}

void DragDropBase::tray_add(DragChip* chip) {
    _tray_chips.push_back(chip);
    // The parent is set before the layout pass, which would otherwise throw the new chip out of
    // the list again.
    chip->setParent(_tray);
    _tray_layout();
    chip->show();
}

void DragDropBase::tray_remove(DragChip* chip) {
    // Entries whose chip was already deleted go too, so a null argument just tidies the list.
    std::erase_if(_tray_chips, [chip](const QPointer<DragChip>& c) { return !c || c == chip; });
    if (chip) {
        chip->hide();
        chip->setParent(nullptr);
        // Deferred, because the chip may still be handling the event that led here.
        chip->deleteLater();
    }
    _tray_layout();
}

void DragDropBase::tray_clear() {
    for (const QPointer<DragChip>& chip : _tray_chips)
        if (chip) {
            chip->hide();
            chip->setParent(nullptr);
            chip->deleteLater();
        }
    _tray_chips.clear();
}

std::vector<DragChip*> DragDropBase::tray_chips() const {
    std::vector<DragChip*> out;
    // The parent is checked as well, so a chip moved elsewhere does not count as in the tray.
    for (const QPointer<DragChip>& chip : _tray_chips)
        if (chip && chip->parentWidget() == _tray) out.push_back(chip);
    return out;
}

void DragDropBase::_tray_layout() {
    if (!_tray) return;
    auto* grid = static_cast<QGridLayout*>(_tray->layout());
    std::erase_if(_tray_chips, [this](const QPointer<DragChip>& c) { return !c || c->parentWidget() != _tray; });
    // Every chip is taken out and added again in list order, which closes gaps: index 4 lands in
    // row 1, column 1.
    for (const QPointer<DragChip>& chip : _tray_chips) grid->removeWidget(chip);
    for (size_t i = 0; i < _tray_chips.size(); ++i)
        grid->addWidget(_tray_chips[i], int(i) / TRAY_COLUMNS, int(i) % TRAY_COLUMNS);
}

void DragDropBase::set_status(const QString& text) {
    // A text that sets its formulas apart itself is kept as it is.
    if (_status) _status->setText(text.contains(QChar(0x2066)) ? text : ArcadeText::isolate_formulas(text));
}

void DragDropBase::set_progress(int done, int total) {
    if (_progress) _progress->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
}

void DragDropBase::count_success(int base, int per_combo) {
    ++_combo;
    _best_combo = std::max(_best_combo, _combo);
    // The run has already grown, so the first success counts as 1: with base 10 and 5 per run, two
    // in a row give 15 and 20, together 35.
    _score += base + per_combo * _combo;
    if (_score_label) _score_label->setText(QStringLiteral("⭐ %1").arg(_score));
}

// The score and the best run are kept.
void DragDropBase::count_failure() { _combo = 0; }

QPointF DragDropBase::burst_point(double height_share) const { return QPointF(width() / 2.0, height() * height_share); }

void DragDropBase::after(double seconds, std::function<void(DragDropBase&)> fn, bool finish) {
    QPointer<DragDropBase> self(this);
    FrameTimer::once(this, seconds, [self, fn = std::move(fn), finish] {
        // Checked when the time is up: if the game is hidden or ended at that moment, fn is
        // dropped, not postponed.
        if (!self || !self->isVisible() || self->ended()) return;
        if (!finish) {
            fn(*self);
            return;
        }
        GameSessionGuard* guard = self->session();
        if (!guard) return;
        guard->wait_active([self, fn](bool active) {
            // The game may have ended or been deleted during the wait, so both are checked once
            // more.
            if (active && self && !self->ended()) fn(*self);
        });
    });
}
