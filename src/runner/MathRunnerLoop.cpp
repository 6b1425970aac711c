// The runner screen's per-frame update, the reactions to a frame's events, the pause overlay with its
// one-second countdown, the background and hidden states, and the answer to the back key.
#include "runner/MathRunnerGame.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "look/kit/KitButton.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"
#include "shell/AppLifecycle.h"
#include "shell/SoundCues.h"

#include <QtGui/QPainter>
#include <QtGui/QShowEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// With no AppLifecycle service registered the app counts as being in front, so the run is not held
// up.
bool backgrounded() {
    const auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"));
    return lifecycle && lifecycle->is_backgrounded();
}

// The same three phases that MathRunnerModel::pause() accepts. A finished or already paused run is
// not playing, so neither the back key nor hiding the screen pauses it.
bool playing(MathRunnerModel::Phase phase) {
    return phase == MathRunnerModel::READ || phase == MathRunnerModel::RUN || phase == MathRunnerModel::FEEDBACK;
}

// The pause overlay: a veil over the whole screen that follows its size and takes every press.
class RunnerPauseLayer : public QWidget {
public:
    // Takes the host's size at once, because the filter only reports resizes that come later.
    explicit RunnerPauseLayer(QWidget* host) : QWidget(host) {
        setObjectName(QStringLiteral("RunnerPauseLayer"));
        host->installEventFilter(this);
        setGeometry(host->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The filter returns false even for the resize it uses, so the host still handles its own
        // event.
        if (watched == parent() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(0.82 * 255))));
    }
};
}  // namespace

// --- the frame ---------------------------------------------------------------------------------

void MathRunnerGame::_update(double delta) {
    // 1.
    if (_closing || !isVisible() || backgrounded()) return;
    // 2. The learner changed year or stream elsewhere: this run belongs to the old context.
    if (const auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"))) {
        // _closing is set before the deferred call, so further frames stop at the first check and
        // _leave_home is queued once. It also keeps hideEvent from pausing a run that is being
        // left.
        if (filter->current_year() + QLatin1Char('/') + filter->current_filiere() != _context) {
            _closing = true;
            FrameClock::instance().call_deferred(this, [this] { _leave_home(); });
            return;
        }
    }
    // 3.
    if (_hud && stage) {
        // Until the layout has given the stage a real size the feedback layer stays as it is. Its
        // place is compared before it is set, so a still layout costs no move or resize.
        if (stage->width() > 1 && stage->height() > 1) {
            const QRect place(stage->mapTo(this, QPoint()), stage->size());
            if (_hud->pos() != place.topLeft()) _hud->move(place.topLeft());
            if (_hud->size() != place.size()) _hud->resize(place.size());
            if (_hud->isHidden()) {
                _hud->show();
                // The run may already be paused when the feedback layer first appears, so the
                // overlay is put back on top.
                if (pause_layer) pause_layer->raise();
            }
        }
        // During the countdown the phase is still PAUSED, so the feedback's animations stand still
        // until the run goes on.
        if (model.phase != MathRunnerModel::PAUSED) _hud->advance(delta);
    }
    // 4. The countdown: the run goes on in the frame after it ends.
    if (_resume_remaining > 0.0) {
        _resume_remaining = std::max(0.0, _resume_remaining - delta);
        if (_resume_remaining > 0.0) return;
        if (pause_layer) {
            pause_layer->hide();
            pause_layer->deleteLater();
            pause_layer = nullptr;
        }
        // Returns to the phase the pause interrupted. Only RUN needs continuous drawing; a pause
        // taken in READ or FEEDBACK gets a single redraw.
        model.resume();
        if (viewport_3d) {
            viewport_3d->set_continuous(model.phase == MathRunnerModel::RUN);
            viewport_3d->request_redraw();
        }
        return;
    }
    // 5.-8.
    if (model.phase != MathRunnerModel::RUN || !world) return;
    // The step may end in FEEDBACK. The blocks below rely on that happening in one frame per
    // question, since the check above stops the next frame while the phase is not RUN.
    model.step(delta);
    if (_competitive) {
        // The completed gate is reported before the frame is captured, both after the step, so the
        // challenge sees the gate's result already counted in the model.
        if (model.phase == MathRunnerModel::FEEDBACK) challenge.gate_completed(model);
        challenge.capture(model);
    }
    world->update_world(&model);
    _sync_ghost();
    viewport_3d->frame();
    // 9.-10.
    _react();
    _hud->update_state(model);
    // 11. The standings once per whole unit, not every frame.
    const int meter = int(std::floor(model.distance));
    // From 12.4 to 12.9 nothing is refreshed; reaching 13.0 gives meter 13 and one refresh.
    if (meter != _last_meter) {
        _last_meter = meter;
        _update_stats();
        if (meter >= MathRunnerModel::DECISION_AT)
            toast->setText(QStringLiteral("بوابات الإجابة أمامك — اختر المسار المطابق."));
    }
    // 12. The gates were reached in this frame.
    if (model.phase == MathRunnerModel::FEEDBACK) {
        SoundCues::play_sfx(model.feedback_ok ? QStringLiteral("correct") : QStringLiteral("wrong"));
        if (model.feedback_ok) _continue_correct();
        else _refresh_question();
    }
}

// The model keeps running totals, not events. Each total is compared with the copy kept from the
// previous frame, and a rise is the event. Copies left higher than the totals of a new run would
// hide its events until the totals overtook them.
void MathRunnerGame::_react() {
    // Several in one frame: the last celebration in this order is the one shown; every sound plays.
    const bool treasure = !_competitive && quest.observe(model);
    if (model.shields_used > _last_shields) {
        toast->setText(QStringLiteral("رفيقك حماك! الدرع امتص الاصطدام."));
        _hud->celebrate(QStringLiteral("حماية الدرع!"));
    }
    // A coin drawn by the magnet raises both magnet_coins and coins, so the coin block below also
    // runs and its combined text replaces this one.
    const bool magnet = model.magnet_coins > _last_magnet;
    if (magnet) _hud->celebrate(QStringLiteral("المغناطيس جذب عملة!"));
    if (treasure) SoundCues::play_sfx(QStringLiteral("win"));
    if (model.hits > _last_hits) {
        toast->setText(QStringLiteral("لا بأس! واصل؛ ما زال بإمكانك جمع الإجابة."));
        SoundCues::play_sfx(QStringLiteral("wrong"));
    }
    if (model.coins > _last_coins) {
        const int gained = model.coins - _last_coins;
        _hud->celebrate(magnet ? QStringLiteral("مغناطيس! \u2066+%1\u2069 عملة").arg(gained)
                               : QStringLiteral("\u2066+%1\u2069 عملة").arg(gained));
        SoundCues::play_sfx(QStringLiteral("xp_gain"));
    }
    if (model.dodges > _last_dodges) {
        _hud->celebrate(QStringLiteral("تجاوز رائع!"));
        SoundCues::play_sfx(QStringLiteral("click"));
    }
    // Clearing a hurdle with its pickup raises dodges by 1 and both coins and skill_coins by 2 in
    // the same frame. The coin and dodge sounds both play, and this later text is the one left
    // showing.
    if (model.skill_coins > _last_skill_coins) _hud->celebrate(QStringLiteral("مهارة ناجحة! +٢ عملة"));
    if (treasure) _hud->celebrate(QStringLiteral("فُتح الكنز! +١٢٠ نقطة"));
    // The copies are taken only after all comparisons; updating one earlier would lose its event.
    _last_shields = model.shields_used;
    _last_magnet = model.magnet_coins;
    _last_hits = model.hits;
    _last_coins = model.coins;
    _last_dodges = model.dodges;
    _last_skill_coins = model.skill_coins;
}

// --- pause and resume ----------------------------------------------------------------------------

void MathRunnerGame::_pause() {
    // Calls made while already paused end here, so they neither cancel a running countdown nor
    // build a second overlay.
    if (!playing(model.phase)) return;
    model.pause();
    // A swipe begun before the pause must not finish after it. The value -2 matches neither the
    // mouse, which is -1, nor a finger.
    _dragging = false;
    _drag_index = -2;
    _resume_remaining = 0.0;
    if (viewport_3d) {
        viewport_3d->set_continuous(false);
        viewport_3d->request_redraw();
    }
    if (pause_layer) return;
    auto* layer = new RunnerPauseLayer(this);
    pause_layer = layer;
    auto* whole = new QVBoxLayout(layer);
    whole->setContentsMargins(px(12), px(12), px(12), px(12));
    whole->addStretch(1);
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    QVBoxLayout* list = nullptr;
    QWidget* panel = _panel(&list);
    panel->setObjectName(QStringLiteral("RunnerPausePanel"));
    list->setSpacing(px(10));
    list->setContentsMargins(px(18), px(18), px(18), px(18));
    // At least 270 units, never wider than the screen leaves.
    panel->setMinimumWidth(std::min(px(270), std::max(1, width() - px(24))));
    panel->setMaximumWidth(std::max(px(270), px(360)));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QLabel* title = _label(QStringLiteral("استراحة قصيرة"), 23);
    title->setObjectName(QStringLiteral("RunnerPauseTitle"));
    list->addWidget(title);
    list->addWidget(_label(QStringLiteral("الجولة متوقفة. خذ وقتك."), 16));
    // The text promises one second, so it has to change together with the countdown length in
    // _resume.
    KitButton* resume = _button(QStringLiteral("متابعة بعد ثانية"), [this] { _resume(); }, true);
    resume->setObjectName(QStringLiteral("RunnerResume"));
    list->addWidget(resume);
    KitButton* end = _button(QStringLiteral("إنهاء الجولة والعودة"), [this] { _leave_home(); });
    end->setObjectName(QStringLiteral("RunnerEndRun"));
    list->addWidget(end);
    line->addWidget(panel, 4);
    line->addStretch(1);
    whole->addLayout(line);
    whole->addStretch(1);
    layer->show();
    layer->raise();
}

// Only starts the countdown; _update counts it down, removes the overlay and restores the phase.
// The last condition keeps repeated presses from starting the second anew.
void MathRunnerGame::_resume() {
    if (backgrounded() || !isVisible() || model.phase != MathRunnerModel::PAUSED || _resume_remaining > 0.0) return;
    _resume_remaining = 1.0;
}

// If the countdown was running, the phase is still PAUSED, so _pause is not called: clearing the
// countdown leaves the existing overlay waiting for another press. Calling this twice changes
// nothing more.
void MathRunnerGame::_suspend_run() {
    _resume_remaining = 0.0;
    _dragging = false;
    _drag_index = -2;
    if (playing(model.phase)) _pause();
    if (viewport_3d) {
        viewport_3d->set_continuous(false);
        viewport_3d->request_redraw();
    }
}

// Continuous drawing is kept for a run in motion on a visible screen. In other states one redraw
// is requested, so the view shows its latest state and then rests.
void MathRunnerGame::_set_redraw_mode() {
    if (!viewport_3d) return;
    const bool running = model.phase == MathRunnerModel::RUN && isVisible() && !backgrounded();
    viewport_3d->set_continuous(running);
    if (!running) viewport_3d->request_redraw();
}

void MathRunnerGame::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // Visibility and phase are read when the deferred call runs, not at the moment of this event.
    if (has_entered()) FrameClock::instance().call_deferred(this, [this] { _set_redraw_mode(); });
}

// A spontaneous event comes from the window system, and isHidden() stays false when only a parent
// was hidden; both cases leave the run alone here.
void MathRunnerGame::hideEvent(QHideEvent* event) {
    Screen::hideEvent(event);
    // Only the screen itself hidden (the navigation suspending it), not its window closing.
    if (!has_entered() || event->spontaneous() || !isHidden()) return;
    // Hidden is handled as the background is: the run waits.
    if (!_closing) _suspend_run();
    FrameClock::instance().call_deferred(this, [this] { _set_redraw_mode(); });
}

// --- the back key --------------------------------------------------------------------------------

bool MathRunnerGame::consume_system_back() {
    if (_wardrobe_open) {
        _lobby();
        return true;
    }
    // Back during the countdown is swallowed: it neither pauses again nor shortens the second.
    if (_resume_remaining > 0.0) return true;
    if (model.phase == MathRunnerModel::PAUSED) {
        _resume();
        return true;
    }
    if (playing(model.phase)) {
        _pause();
        return true;
    }
    return false;
}
