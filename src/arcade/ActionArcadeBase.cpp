/*
 * Runs one shooter game from its first round to its score. _start_game fills the model, builds the
 * screen and loads a round; from then on _process spawns and moves the targets frame by frame. A
 * press arrives in shoot, which lets the model count the hit or the lost heart, then either clears
 * the field and schedules the next round or removes just the target that was hit. Wherever a
 * target is handed to deleteLater, its pointer also leaves _targets, so the list holds no dying
 * widget. The ways a game can finish meet in _end_game, which acts once.
 */
#include "arcade/ActionArcadeBase.h"

#include "arcade/ArcadePlayField.h"
#include "arcade/ArcadeText.h"
#include "arcade/ShooterSettings.h"
#include "arcade/ShooterTarget.h"
#include "engine/FrameClock.h"
#include "engine/Tween.h"
#include "quiz/ArcadeGameRandom.h"
#include "quiz/GameSessionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr double RISE_START = 10;    // a rising target comes in from just below the bottom edge
constexpr double FALL_START = -60;   // a falling one from just above the top edge
constexpr double SIDE_START = 10;    // a sliding one from just inside the right edge
constexpr double OUT_MARGIN = 70;    // past the top or bottom by this much, a target is gone
constexpr double SIDE_OUT = -160;    // past the left edge by this much
constexpr double SIDE_BAND = 70;     // the height a sliding target's row leaves free at the bottom

QString pair_text(int a, int b) { return QStringLiteral("(%1, %2)").arg(a).arg(b); }

}  // namespace

ActionArcadeBase::ActionArcadeBase(QWidget* parent) : ArcadeGameBase(parent) {}

ActionArcadeBase::~ActionArcadeBase() = default;

ActionArcadeBase::Motion ActionArcadeBase::motion_of(const QString& motion) {
    if (motion == QLatin1String("down")) return Motion::Down;
    if (motion == QLatin1String("side")) return Motion::Side;
    return Motion::Up;
}

// Rounds, option order, speeds and places draw from this one engine, so adding or reordering a
// draw changes everything after it in a seeded run.
std::mt19937& ActionArcadeBase::rng() { return random().engine; }

ArcadeRound ActionArcadeBase::_mk(const QString& prompt, const QString& correct_val, const QVariantList& distractors,
                                  const QString& hint) {
    return ArcadeRound::_mk(rng(), prompt, correct_val, distractors, hint);
}

QString ActionArcadeBase::_shown_prompt(const QString& prompt) const { return ArcadeText::isolate_formulas(prompt); }

// Has to run before _start_game, which reads motion, spawn_gap and the texts once.
void ActionArcadeBase::_configure_from(const ShooterSettings& settings) { settings.apply(*this); }

// --- starting ----------------------------------------------------------------------------------

void ActionArcadeBase::_start_game() {
    // Parsed once per game; changing the motion string later has no effect on targets already in
    // play or still to come.
    _motion = motion_of(motion);
    // The model starts before the screen is built, because the status labels take their first
    // texts from it.
    _model.start(_build_action_rounds(), spawn_gap);
    _build_screen();
    // Laid out now, so the first target already meets the field's own size.
    layout()->activate();
    // Switched on before the round is loaded: if there is no round to load, _end_game switches it
    // off again, and the other order would leave it running after the end.
    set_process(true);
    _load_round();
}

void ActionArcadeBase::_build_screen() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    column->addWidget(make_top_bar(game_title));

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusRow"));
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    _hearts = _big_label(_model.hearts_text(), 22, COL_RED);
    _hearts->setObjectName(QStringLiteral("HeartsLabel"));
    _hearts->setWordWrap(false);
    _progress = _big_label(_model.progress_text(), 20, COL_MUTE, true);
    _progress->setObjectName(QStringLiteral("ProgressLabel"));
    _progress->setWordWrap(false);
    _score = _big_label(_model.score_text(), 20, COL_GOLD);
    _score->setObjectName(QStringLiteral("ScoreLabel"));
    _score->setWordWrap(false);
    row->addWidget(_hearts);
    row->addWidget(_progress, 1);
    row->addWidget(_score);
    column->addWidget(status);

    if (!intro_text.isEmpty()) {
        QLabel* intro = _big_label(intro_text, 16, COL_MUTE, true);
        intro->setObjectName(QStringLiteral("IntroLabel"));
        column->addWidget(intro);
    }
    _prompt = _big_label(QString(), 22, COL_TEXT, true);
    _prompt->setObjectName(QStringLiteral("PromptLabel"));
    column->addWidget(_prompt);

    QColor line = COL_MUTE;
    line.setAlphaF(0.35f);
    _field = new ArcadePlayField(COL_CARD, line, this);
    // The only stretch in the column, so the field takes the height the other rows leave.
    column->addWidget(_field, 1);

    // Without the overlay _debug stays null, which _process tests before updating it.
    if (show_debug_overlay) {
        _debug = _big_label(QString(), 12, COL_GOLD);
        _debug->setObjectName(QStringLiteral("DebugLine"));
        force_ltr(_debug);
        _debug->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(_debug);
    }
}

// --- rounds ------------------------------------------------------------------------------------

void ActionArcadeBase::_load_round() {
    // False means there is no round to play, which ends the game; the labels below are then left
    // alone.
    if (!_model.load_round(rng())) {
        _end_game();
        return;
    }
    _progress->setText(_model.progress_text());
    _prompt->setText(_shown_prompt(_model.round().prompt));
    _clear_field();
}

void ActionArcadeBase::_process(double dt) {
    // Between a hit and the next round no round is active, so nothing spawns and the fading
    // targets stand still.
    if (!_model.running() || !_model.round_active()) return;
    // Spawning comes before moving, so a new target already takes a step in its first frame: at 90
    // pixels per second and 1/60 s, 1.5 pixels.
    if (_model.tick(dt)) _spawn_target();
    const QSize field = _play_field_size(_field);
    if (_debug) _update_debug_line(field);
    _move_targets(field, dt);
}

void ActionArcadeBase::_spawn_target() {
    const int option = _model.next_option();
    if (option < 0) return;
    const ArcadeRound& round = _model.round();
    std::uniform_real_distribution<double> ratio(0.0, 1.0);
    // The distribution needs its lower bound first; min and max keep it valid when a game sets
    // speed_min above speed_max.
    std::uniform_real_distribution<double> speed(std::min(speed_min, speed_max), std::max(speed_min, speed_max));
    const QString label = target_emoji.isEmpty() ? round.options.value(option)
                                                  : target_emoji + QLatin1Char(' ') + round.options.value(option);
    auto* target = new ShooterTarget(label, accent, _field, QSize(target_min_width, ShooterTarget::MIN_HEIGHT), coin_targets);
    // The index into the round's options, not the text, decides what is right; answer_current
    // finds targets by it too.
    target->option = option;
    target->correct = option == round.correct;
    const QSize field = _play_field_size(_field);
    if (fixed_x) {
        target->speed = speed(rng());
        // With fixed_x the ratio is used once and not stored, since _move_targets leaves x alone
        // in that mode.
        target->x = clamp_spawn_x(target, _field, ratio(rng()));
        target->y = field.height() - RISE_START;
    } else {
        target->xr = ratio(rng());
        // Both ratios are drawn whatever the motion, so each motion uses up the same number of
        // random values per target.
        target->yr = ratio(rng());
        target->speed = speed(rng());
        switch (_motion) {
        case Motion::Up:
            target->x = clamp_spawn_x(target, _field, target->xr);
            target->y = field.height() - RISE_START;
            break;
        case Motion::Down:
            target->x = clamp_spawn_x(target, _field, target->xr);
            target->y = FALL_START;
            break;
        case Motion::Side:
            target->x = field.width() - SIDE_START;
            // In a field 570 high a ratio of 0.5 gives 0.5 * (570 - 70) = 250; a field lower than
            // the band gives 0 instead of a negative row.
            target->y = target->yr * std::max(0.0, field.height() - SIDE_BAND);
            break;
        }
    }
    _last_spawn_x = target->x;
    QPointer<ShooterTarget> shot(target);
    // Connected to pressed, not clicked, so a shot counts at touch down and needs no release over
    // a target that has since moved on.
    connect(target, &QAbstractButton::pressed, this, [this, shot] {
        if (shot) shoot(shot);
    });
    // Placed before it is shown, so it first appears at its starting point.
    target->place();
    target->show();
    _targets.push_back(target);
}

// One pass over the field: every target moves, and those that left it go. Leaving costs nothing.
void ActionArcadeBase::_move_targets(const QSize& field, double dt) {
    const double W = field.width(), H = field.height();
    // remove_if calls the predicate exactly once per element, which is what makes it sound to move
    // the targets inside it.
    auto gone = std::remove_if(_targets.begin(), _targets.end(), [&](ShooterTarget* t) {
        const double step = t->speed * dt;
        // Across the motion the place is worked out again each frame, so targets follow a field
        // that changes size.
        bool out = false;
        // fixed_x overrides the motion here, as it does at the spawn: such targets rise even in a
        // game set to "down" or "side".
        switch (fixed_x ? Motion::Up : _motion) {
        case Motion::Up:
            // With a field 400 wide, a face 120 wide and a ratio of 0.5, x is 0.5 * 280 = 140. The
            // inner min stops a face wider than the field from making the range negative.
            if (!fixed_x) t->x = t->xr * std::max(0.0, W - std::min(double(t->face().width()), W));
            t->y -= step;
            // In a field 600 high a target travels from 590 to -70, so at 100 pixels per second it
            // stays about 6.6 seconds.
            out = t->y < -OUT_MARGIN;
            break;
        case Motion::Down:
            t->x = t->xr * std::max(0.0, W - std::min(double(t->face().width()), W));
            t->y += step;
            out = t->y > H + OUT_MARGIN;
            break;
        case Motion::Side:
            t->y = t->yr * std::max(0.0, H - SIDE_BAND);
            t->x -= step;
            out = t->x < SIDE_OUT;
            break;
        }
        if (out) {
            t->hide();
            t->deleteLater();
        } else {
            t->place();
        }
        return out;
    });
    _targets.erase(gone, _targets.end());
}

void ActionArcadeBase::_remove_target(ShooterTarget* target) {
    auto it = std::find(_targets.begin(), _targets.end(), target);
    // A target shot wrongly keeps moving during its burst and may have left the field by then; it
    // is no longer listed, and there is nothing left to do.
    if (it == _targets.end()) return;
    _targets.erase(it);
    target->hide();
    target->deleteLater();
}

void ActionArcadeBase::_clear_field() {
    for (ShooterTarget* target : _targets) {
        target->hide();
        // This can run inside a target's own pressed signal, when the last heart is lost. Deleting
        // at once would destroy the sender in the middle of its call, so deletion waits for the
        // event loop.
        target->deleteLater();
    }
    _targets.clear();
}

void ActionArcadeBase::_update_debug_line(const QSize& field) {
    const QWidget* view = window();
    const QSize viewport = view ? view->size() : size();
    const QPoint at = _field->mapTo(view ? view : this, QPoint(0, 0));
    _debug->setText(QStringLiteral("vp=%1  field=%2x%3  fgp=%4  rtl=%5  px=%6")
                        .arg(pair_text(viewport.width(), viewport.height()))
                        .arg(field.width())
                        .arg(field.height())
                        .arg(pair_text(at.x(), at.y()))
                        .arg(_field->layoutDirection() == Qt::RightToLeft ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(_last_spawn_x, 0, 'f', 0));
}

// --- shots -------------------------------------------------------------------------------------

QPointF ActionArcadeBase::_centre_of(const QWidget* target) const {
    // Given in the game's own coordinates, not the field's, because the confetti and the floating
    // text are started on the game.
    return QPointF(target->mapTo(this, target->rect().center()));
}

void ActionArcadeBase::shoot(ShooterTarget* target) {
    if (!target || !_model.round_active() || target->shot) return;
    // A target taken off the list lives on until its deferred deletion, and a press on it must not
    // count.
    if (std::find(_targets.begin(), _targets.end(), target) == _targets.end()) return;
    // Marked before any effect runs, so a second press on the same target is turned away above.
    target->shot = true;
    const QPointF centre = _centre_of(target);
    if (target->correct) {
        const int points = _model.hit_correct();
        play_sfx(QStringLiteral("correct"));
        confetti(centre, HIT_CONFETTI);
        float_text(centre, ArcadeText::isolate_formulas(hit_text.arg(points)), COL_GREEN);
        note_answer(true, ach_info);
        _refresh_status();
        // Every target is cleared and fades where it stands; none can be shot any more.
        for (ShooterTarget* t : _targets) {
            t->shot = true;
            QPointer<ShooterTarget> faded(t);
            QPointer<ActionArcadeBase> self(this);
            Tween* fade = Tween::create(t);
            // Starts from the present fade instead of 1, so a target already fading after a wrong
            // shot does not flash back to full.
            fade->method(t, [faded](double v) { if (faded) faded->set_fade(v); }, t->fade(), 0.0, CLEAR_FADE);
            fade->callback([self, faded] { if (self && faded) self->_remove_target(faded); });
        }
        QPointer<ActionArcadeBase> self(this);
        // The pause of 0.6 s outlasts the fade of 0.2 s, leaving the field empty for about 0.4 s
        // before the next round.
        FrameTimer::once(this, HIT_PAUSE, [self] {
            if (self) self->_after_hit_pause();
        });
        return;
    }
    target->setEnabled(false);
    const bool last_heart = _model.hit_wrong();
    play_sfx(QStringLiteral("wrong"));
    flash_screen(COL_RED);
    float_text(centre, QStringLiteral("✗"), COL_RED);
    note_answer(false, ach_info);
    QPointer<ShooterTarget> hit(target);
    QPointer<ActionArcadeBase> self(this);
    Tween* burst = Tween::create(target);
    burst->method(target, [hit](double v) { if (hit) hit->set_grow(v); }, 1.0, WRONG_GROW, WRONG_FADE);
    // Runs beside the growth, so both take the same 0.15 s and the removal follows them.
    burst->parallel().method(target, [hit](double v) { if (hit) hit->set_fade(v); }, 1.0, 0.0, WRONG_FADE);
    burst->callback([self, hit] { if (self && hit) self->_remove_target(hit); });
    _refresh_status();
    // Comes last, once the hearts are refreshed, since _end_game clears the field and takes this
    // target with it.
    if (last_heart) _end_game();
}

bool ActionArcadeBase::answer_current(bool right) {
    if (!_model.round_active()) return false;
    const ArcadeRound& round = _model.round();
    int option = round.correct;
    if (!right) {
        option = -1;
        // Picks the lowest wrong index: 1 when the right option is 0, otherwise 0. A round with a
        // single option has none, and the call returns false.
        for (int i = 0; i < round.options.size() && option < 0; ++i)
            if (i != round.correct) option = i;
        if (option < 0) return false;
    }
    for (ShooterTarget* target : _targets)
        if (target->option == option && !target->shot) {
            shoot(target);
            // Returns straight after the shot, because shoot can empty _targets through _end_game
            // and the loop's iterator would no longer be valid.
            return true;
        }
    return false;
}

// The pause after a hit lives on the game's own timer, frozen with it while the app is away. The
// end after the last round waits until the app is active again, as every result after a pause does.
void ActionArcadeBase::_after_hit_pause() {
    if (ended() || _game_over) return;
    if (_model.index() < _model.round_count()) {
        _load_round();
        return;
    }
    GameSessionGuard* guard = session();
    if (!guard) return;
    QPointer<ActionArcadeBase> self(this);
    guard->wait_active([self](bool active) {
        // Tested again because the game may have been ended or destroyed during the wait.
        if (active && self && !self->ended()) self->_end_game();
    });
}

// Leaves out the progress label, which changes only when a round is loaded.
void ActionArcadeBase::_refresh_status() {
    _hearts->setText(_model.hearts_text());
    _score->setText(_model.score_text());
}

void ActionArcadeBase::_end_game() {
    // Reached from a lost last heart, from a failed load and from the pause after the last hit;
    // the flag lets only the first of them report a score.
    if (_game_over) return;
    _game_over = true;
    _model.stop();
    set_process(false);
    _clear_field();
    finish_with_score(_model.correct(), _model.round_count(), _model.best_combo());
}
