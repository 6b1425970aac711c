// The classic player: its layout, the per-frame timeline, the stages, the play controls and the
// captions.
#include "explainers/ExplainerCanvas.h"
#include "explainers/ExplainerControls.h"
#include "explainers/ExplainerPlayer.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/GamePolishUI.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <cmath>

namespace {
using ExplainerControls::control;
using ExplainerControls::WrapRow;

// Looked up again on each call and may come back null, so its users here test it: pick falls back
// to the light colour and the title label to a fixed text colour.
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }

QColor pick(const QColor& dark, const QColor& light) { return look() ? look()->pick(dark, light) : light; }

// Both the service and its method are found by name while running. Without the service, or when it
// lacks the method, the call does nothing, so no caller has to test for it.
void vibrate(const char* name) {
    if (QObject* audio = Services::find(QStringLiteral("Audio")); audio && MetaCall::has_method(audio, name))
        MetaCall::call(audio, name);
}

// The box has no parent yet, so the caller must place it in a layout or give it one. A null child
// gives an empty box with the margins in place; the head is made that way and filled afterwards
// through its layout, which must stay a QVBoxLayout because _build_layout casts it back to one.
QWidget* margined(QWidget* child, int left, int top, int right, int bottom) {
    auto* box = new QWidget;
    auto* fill = new QVBoxLayout(box);
    fill->setContentsMargins(left, top, right, bottom);
    fill->setSpacing(8);
    if (child) fill->addWidget(child);
    return box;
}
}  // namespace

// The cast is unchecked and rests on _build_layout storing an ExplainerCanvas in _canvas_widget. A
// null pointer stays null through it, which is why _relayout and _show_frame test the result.
ExplainerPlayer::ExplainerCanvas* ExplainerPlayer::canvas() const { return static_cast<ExplainerCanvas*>(_canvas_widget.data()); }
MathTeXLabel* ExplainerPlayer::caption_label() const { return _caption; }
QAbstractButton* ExplainerPlayer::play_button() const { return _play; }
QAbstractButton* ExplainerPlayer::speed_button() const { return _speed; }

// An index outside the table is brought to its nearest end, so -1 reads the first speed. One
// decimal is kept: a factor of 1.5 gives ×1.5, and one with two decimals would be shown rounded.
QString ExplainerPlayer::speed_text(int speed_idx) {
    const double factor = SPEEDS[size_t(std::clamp(speed_idx, 0, int(SPEEDS.size()) - 1))];
    return QStringLiteral("×") + QString::number(factor, 'f', 1);
}

// Reports the direction _relayout last set and does not compare width and height again, so it is
// as old as that call. Before the content box exists the answer is false.
bool ExplainerPlayer::content_vertical() const {
    return _content && _content->direction() == QBoxLayout::TopToBottom;
}

// The order matters. The layout comes first because _restart_internal and _seek write into the
// canvas, the caption and the play button, and the stages come before _seek because
// _sync_stage_state counts them. _restart_internal sets the topic playing; reduced motion or a
// resume position then pauses it again.
void ExplainerPlayer::_build_classic() {
    _classic = true;
    _t = _resume.value_or(0.0);
    _build_layout();
    _compute_steps();
    _restart_internal();
    // With reduced motion the first frame stands still until play is pressed. The flag and the
    // button text are changed together, as nothing derives one from the other.
    if (_session && _session->reduced_motion) {
        _playing = false;
        _set_play_text(PLAY_TEXT);
    }
    // _restart_internal has just put _t back to 0, so the resume position has to be applied after
    // it. _seek also clamps it, leaves the player paused and marks the checkpoints already behind
    // it as fired.
    if (_resume) _seek(*_resume);
    // The callbacks hold a guarded pointer, so one that runs after the player is destroyed finds
    // null and does nothing.
    QPointer<ExplainerPlayer> self(this);
    FrameClock::instance().on_frame(this, [self](double dt) {
        if (self) self->_process(dt);
    });
    _relayout();
    // The size may still change after this method, so the direction is chosen a second time once
    // the deferred call runs.
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->_relayout();
    });
}

// Builds one column of head, content and controls, and stores in members the widgets that later
// methods update. The handlers reach those widgets through the members, so a control whose text or
// visibility changes must be stored here as well as added to a layout.
void ExplainerPlayer::_build_layout() {
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("ExplainerBackground"));
    // The background is a child of the player beside the scrolled body, so it lets the mouse
    // through and is lowered beneath its siblings. No layout holds it: it takes the player's size
    // at this moment and has to be resized by hand.
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    background->setAutoFillBackground(true);
    QPalette colours = background->palette();
    colours.setColor(QPalette::Window, pick(Palette::BG_DARK, Palette::BG_LIGHT));
    background->setPalette(colours);
    background->setGeometry(rect());
    background->lower();
    _background = background;

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ExplainerBody"));
    // The direction passes down to child widgets that set none of their own. In the head row the
    // back button, added first, therefore stands at the right.
    body->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    GamePolishUI::scroll_body(this, body);

    // The head.
    auto* head = margined(nullptr, 14, 14, 14, 0);
    head->setObjectName(QStringLiteral("ExplainerHead"));
    _head = head;
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    KitButton* back = control(QStringLiteral("‹ رجوع"), QStringLiteral("ExplainerBack"));
    back->setMinimumWidth(96);
    connect(back, &QAbstractButton::clicked, this, [this] { _on_back(); });
    row->addWidget(back);
    auto* title = new QLabel(QStringLiteral("شروحات متحرّكة"));
    title->setObjectName(QStringLiteral("ExplainerTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setBold(true);
    title->setFont(font);
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, look() ? look()->text_primary() : Palette::C_TEXT_L);
    title->setPalette(ink);
    row->addWidget(title, 1);
    static_cast<QVBoxLayout*>(head->layout())->addLayout(row);
    KitButton* choose = control(QStringLiteral("اختيار موضوع ▾"), QStringLiteral("ExplainerChooseTopic"));
    head->layout()->addWidget(choose);
    // The topic browser's place, hidden at start.
    auto* browser = new QWidget;
    browser->setObjectName(QStringLiteral("ExplainerBrowser"));
    browser->hide();
    head->layout()->addWidget(browser);
    _browser = browser;
    _build_browser();
    connect(choose, &QAbstractButton::clicked, this, [this] {
        if (!_session || !_session->can_act() || !_browser) return;
        SoundCues::play_sfx(QStringLiteral("click"));
        // Tests isHidden and not isVisible: a widget counts as invisible whenever an ancestor is
        // hidden, while isHidden tells its own state, which is what the button toggles.
        _browser->setVisible(_browser->isHidden());
    });
    column->addWidget(head);

    // The content box: the canvas and the caption panel.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ExplainerContent"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* box = new QBoxLayout(QBoxLayout::TopToBottom, content);
    box->setContentsMargins(14, 0, 14, 0);
    box->setSpacing(12);
    auto* canvas = new ExplainerCanvas;
    canvas->topic = _topic;
    canvas->setMinimumHeight(250);
    canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _canvas_widget = canvas;
    // The stretches 6 and 5 share the space along the box's direction, down to the minimum sizes.
    // In a column 562 high, 12 go to the spacing, 300 to the canvas and 250 to the caption panel.
    box->addWidget(canvas, 6);
    PanelContainer* panel = rounded_panel(14, 24, 230);  // slightly translucent
    panel->setObjectName(QStringLiteral("ExplainerCaptionPanel"));
    _caption_panel = panel;
    panel->setMinimumHeight(170);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The panel shows through the view, its viewport and the label.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* caption = new MathTeXLabel;
    caption->setObjectName(QStringLiteral("ExplainerCaption"));
    caption->font_size = 22;
    caption->setAutoFillBackground(false);
    scroll->setWidget(caption);
    caption->setAutoFillBackground(false);  // the view turns it on
    panel->add(scroll);
    _caption = caption;
    box->addWidget(panel, 5);
    _content = box;
    column->addWidget(content, 1);

    // The controls.
    auto* controls = new WrapRow(8, 6, nullptr);
    controls->setObjectName(QStringLiteral("ExplainerControls"));
    // Starts with the pause text because _restart_internal, called once the layout stands, begins
    // playing.
    KitButton* play = control(PAUSE_TEXT, QStringLiteral("ExplainerPlay"));
    play->setMinimumWidth(120);
    _play = play;
    connect(play, &QAbstractButton::clicked, this, [this] { _on_play(); });
    controls->add(play, true);
    KitButton* restart = control(QStringLiteral("↺ من البداية"), QStringLiteral("ExplainerRestart"));
    connect(restart, &QAbstractButton::clicked, this, [this] {
        if (_session && _session->can_act()) _restart_internal();
    });
    controls->add(restart);
    KitButton* step = control(QStringLiteral("⏭ خطوة"), QStringLiteral("ExplainerStep"),
                              QStringLiteral("الانتقال إلى مرحلة الشرح التالية (يوقف التشغيل)"));
    connect(step, &QAbstractButton::clicked, this, [this] { _on_step(); });
    controls->add(step);
    KitButton* speed = control(speed_text(_speed_idx), QStringLiteral("ExplainerSpeed"), QStringLiteral("تغيير سرعة التشغيل"));
    _speed = speed;
    connect(speed, &QAbstractButton::clicked, this, [this] { _on_speed(); });
    controls->add(speed);
    KitButton* replay = control(QStringLiteral("⏮ آخر مرحلة"), QStringLiteral("ExplainerReplayStage"),
                                QStringLiteral("إعادة مرحلة الشرح الأخيرة فقط بدل الشرح كله"));
    connect(replay, &QAbstractButton::clicked, this, [this] { _on_replay_stage(); });
    controls->add(replay);
    KitButton* quiz = control(QStringLiteral("🧠 سؤال فهم"), QStringLiteral("ExplainerQuiz"),
                              QStringLiteral("سؤال اختيار من متعدد مرتبط بهذا الموضوع"));
    connect(quiz, &QAbstractButton::clicked, this, [this] { _on_quiz_pressed(); });
    controls->add(quiz);
    KitButton* autoplay = control(AUTOPLAY_OFF_TEXT, QStringLiteral("ExplainerAutoplay"),
                                  QStringLiteral("تشغيل كل الشروحات واحدًا تلو الآخر تلقائيًا"));
    _autoplay_button = autoplay;
    connect(autoplay, &QAbstractButton::clicked, this, [this] {
        if (!_session || !_session->can_act()) return;
        SoundCues::play_sfx(QStringLiteral("click"));
        _set_autoplay(!_autoplay);
    });
    controls->add(autoplay);
    KitButton* fullscreen = control(FULLSCREEN_TEXT, QStringLiteral("ExplainerFullscreenButton"),
                                    QStringLiteral("عرض الرسم بكامل الشاشة أفقياً"));
    _fullscreen_button = fullscreen;
    connect(fullscreen, &QAbstractButton::clicked, this, [this] { _on_fullscreen(); });
    controls->add(fullscreen);
    KitButton* share = control(QStringLiteral("📤 شارك"), QStringLiteral("ExplainerShare"), QStringLiteral("شارك هذا الشرح مع أصدقائك"));
    _share_button = share;
    connect(share, &QAbstractButton::clicked, this, [this] { _on_share(); });
    controls->add(share);
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("ExplainerAutoplayNote"));
    note->setWordWrap(true);
    QPalette gold = note->palette();
    gold.setColor(QPalette::WindowText, pick(QColor(0xEA, 0xC2, 0x6B), QColor(0x80, 0x50, 0x17)));
    note->setPalette(gold);
    // Hidden by an explicit call before it is added, since WrapRow skips a control only when it
    // was explicitly hidden. One merely not shown yet would be given a place in the lines.
    note->hide();
    controls->add(note);
    _autoplay_note = note;
    QWidget* controls_box = margined(controls, 14, 0, 14, 14);
    controls_box->setObjectName(QStringLiteral("ExplainerControlsBox"));
    _controls = controls_box;
    column->addWidget(controls_box);

    _build_fullscreen_layer();
}

void ExplainerPlayer::_relayout() {
    if (!_content) return;
    // Taller than wide puts the caption under the canvas; otherwise, a square included, they stand
    // side by side. The body runs right to left, which mirrors the horizontal direction: the
    // canvas is then at the right and the caption at its left.
    _content->setDirection(height() > width() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (ExplainerCanvas* c = canvas()) c->update();
}

// The play button and its mirror carry the same text, so changes go through here and not to one
// button. Either may be null.
void ExplainerPlayer::_set_play_text(const QString& text) {
    for (QAbstractButton* b : {_play.data(), _play_mirror.data()})
        if (b) b->setText(text);
}

// Puts the current topic and position on screen; whatever changes _t has to call it afterwards.
// The canvas keeps its own copies and update() schedules its repaint, while the caption is worked
// out again from the same pair, so picture and text agree.
void ExplainerPlayer::_show_frame() {
    if (ExplainerCanvas* c = canvas()) {
        c->t = _t;
        c->topic = _topic;
        c->update();
    }
    if (_caption) _caption->set_source(TeXEngine::to_math_source(_mathify(_caption_for(_topic, _t))));
}

// Finds the stages by sampling the caption at steps of 1/400 and noting each position where the
// text differs from the sample before. A caption that changes at 0.3333 gives the boundary 134/400
// = 0.335; one shown for less than 0.0025 can be missed. The list ascends and never holds 0, and
// the loops that stop early on it rely on that order.
void ExplainerPlayer::_compute_steps() {
    _steps.clear();
    QString previous = _caption_for(_topic, 0.0);
    for (int i = 1; i <= 400; ++i) {
        const double p = i / 400.0;
        QString now = _caption_for(_topic, p);
        if (now == previous) continue;
        _steps.push_back(p);
        previous = std::move(now);
    }
}

int ExplainerPlayer::stage_index(double p) const {
    int n = 0;
    for (double b : _steps) {
        if (!(b <= p + 0.0001)) break;
        ++n;
    }
    return n;
}

// One tick of the clock. While the session cannot act, both the countdown and the position stand
// still. A running countdown takes the whole tick; otherwise a playing topic advances, and
// checkpoint, end, watched mark, stage pulse and saving follow in that order.
void ExplainerPlayer::_process(double dt) {
    if (!_classic || !_session || !_session->can_act()) return;
    if (_autoplay_left) {
        // The countdown between topics of the autoplay; the position waits.
        *_autoplay_left -= dt;
        if (*_autoplay_left > 0.0) return _update_auto_note();
        // Cleared before the next topic is opened, so the countdown is over by the time _on_topic
        // runs. With no next topic the autoplay switches itself off.
        _autoplay_left.reset();
        _update_auto_note();
        if (const QString next = _next_topic_id(); !next.isEmpty()) _on_topic(next);
        else _set_autoplay(false);
        return;
    }
    if (!_playing) return;
    const double old = _t;
    // The position runs from 0 to 1, so the elapsed time is divided by the topic's duration. With
    // a duration of 20, a speed of 1.5 and dt = 0.016 it grows by 0.0012. _speed_idx is used
    // unclamped and must be a valid index; the remainder in _on_speed keeps it one.
    _t += dt * SPEEDS[size_t(_speed_idx)] / duration_of(_topic);
    // The span since the last tick is searched, so a checkpoint lying between two frames is still
    // met. The position is set back to the checkpoint itself, and the early return lets a
    // checkpoint win over an end reached in the same tick.
    if (const auto cp = _checkpoint_between(old, _t)) {
        _t = cp->first.t;
        _show_frame();
        _show_checkpoint(cp->first, cp->second);
        return;
    }
    if (_t >= 1.0) {
        _t = 1.0;
        // Stopping here keeps the next tick from reaching the end again: it leaves at the test of
        // _playing or runs the countdown that _natural_end started.
        _playing = false;
        _set_play_text(REPLAY_TEXT);
        _save_progress();
        _natural_end();
    }
    // Comes up on each playing tick from 0.95 onwards, not just once. Jumping there with _seek
    // does not pass this line.
    if (_t >= 0.95) _mark_watched();
    _show_frame();
    // One pulse for a tick, even if it crosses several stages. _seek brings _last_stage_idx up to
    // date through _sync_stage_state, so a jump forward causes no pulse.
    if (const int stage = stage_index(_t); stage > _last_stage_idx) {
        _last_stage_idx = stage;
        SoundCues::vibrate_light();
    }
    // Counts real playing time, not scaled by the speed, so the progress is saved about once a
    // second however fast the topic runs.
    _save_acc += dt;
    if (_save_acc >= 1.0) {
        _save_acc = 0.0;
        _save_progress();
    }
}

// Reached from _process only, so stepping or seeking to the end starts neither the quiz nor the
// countdown. With autoplay on the quiz is passed over and the delay is set, which _process then
// counts down.
void ExplainerPlayer::_natural_end() {
    vibrate("vibrate_success");
    if (!_autoplay) return _maybe_auto_quiz();
    _autoplay_left = AUTOPLAY_DELAY;
    _update_auto_note();
}

// Puts the whole run back to its start and sets it playing; callers that want it paused must stop
// it afterwards, as _on_step does through _seek.
void ExplainerPlayer::_restart_internal() {
    _t = 0.0;
    _playing = true;
    // Forgets the fired checkpoints of this topic alone, so they stop the run again. The key is
    // topic and index, for example sets:0, and must be built the same way in _sync_stage_state. A
    // topic without checkpoints gives an empty list and no work.
    for (int i = 0; i < CHECKPOINTS().value(_topic).size(); ++i) _cp_fired.remove(QStringLiteral("%1:%2").arg(_topic).arg(i));
    _last_stage_idx = 0;
    _autoplay_left.reset();
    _update_auto_note();
    _set_play_text(PAUSE_TEXT);
    _show_frame();
}

void ExplainerPlayer::_sync_stage_state() {
    _last_stage_idx = stage_index(_t);
    const QList<Checkpoint> checkpoints = CHECKPOINTS().value(_topic);
    for (int i = 0; i < checkpoints.size(); ++i) {
        const QString key = QStringLiteral("%1:%2").arg(_topic).arg(i);
        if (checkpoints[i].t <= _t + 0.0005) _cp_fired.insert(key);
        else _cp_fired.remove(key);
    }
}

// Jumping leaves the player paused and cancels a countdown; _on_replay_stage therefore turns
// playing on again after its call. NaN is caught first because clamp would hand it through
// unchanged.
void ExplainerPlayer::_seek(double p) {
    _t = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
    _playing = false;
    _autoplay_left.reset();
    _update_auto_note();
    _set_play_text(_t >= 1.0 ? REPLAY_TEXT : PLAY_TEXT);
    _show_frame();
    _sync_stage_state();
}

void ExplainerPlayer::_on_play() {
    if (!_session || !_session->can_act()) return;
    // Cancelled before the end is tested: pressed during the countdown, when _t is 1, the button
    // replays this topic and does not wait for the next.
    _autoplay_left.reset();
    _update_auto_note();
    if (_t >= 1.0) return _restart_internal();
    _playing = !_playing;
    _set_play_text(_playing ? PAUSE_TEXT : PLAY_TEXT);
}

void ExplainerPlayer::_on_step() {
    if (!_session || !_session->can_act()) return;
    // No boundary lies beyond the end, so a step from there goes back to the start.
    // _restart_internal sets the topic playing and _seek(0.0) pauses it again.
    if (_t >= 1.0) {
        _restart_internal();
        return _seek(0.0);
    }
    for (double b : _steps)
        if (b > _t + 0.004) return _seek(b);
    _seek(1.0);
}

// Walks to the last boundary reached, keeping the one before it. With boundaries 0.2 and 0.5, from
// 0.6 it replays from 0.5; from 0.51, less than 0.03 into the stage, it goes back to 0.2, so a
// second quick press reaches an earlier stage. In the first stage both values are 0.
void ExplainerPlayer::_on_replay_stage() {
    if (!_session || !_session->can_act()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    _autoplay_left.reset();
    _update_auto_note();
    double target = 0.0, previous = 0.0;
    for (double b : _steps) {
        if (!(b <= _t + 0.0005)) break;
        previous = target;
        target = b;
    }
    if (_t - target < 0.03) target = previous;
    _seek(target);
    // Has to follow _seek, which pauses and sets the button to play or replay.
    _playing = true;
    _set_play_text(PAUSE_TEXT);
}

// Goes through the speeds in a circle. The position and the playing state stay as they are;
// _process uses the new factor from its next tick.
void ExplainerPlayer::_on_speed() {
    if (!_session || !_session->can_act()) return;
    _speed_idx = (_speed_idx + 1) % int(SPEEDS.size());
    if (_speed) _speed->setText(speed_text(_speed_idx));
    _save_progress();
}
