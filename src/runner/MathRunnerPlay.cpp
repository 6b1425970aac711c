// The runner screen's play view: the stage, the question panel by phase, the recovery gate and
// every control (buttons, swipes on the stage, keys).
#include "runner/MathRunnerGame.h"

#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTouchEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Looked up afresh on each call and possibly null; both uses in this view test the pointer before
// calling through it.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
// Without a palette service the view counts as light, so colours can be chosen before or without a
// theme.
bool light() {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return !palette || palette->is_light();
}

// The world lives with the view that draws it, so neither outlives the other.
class RunnerWorldHolder : public QObject {
public:
    using QObject::QObject;
    // MathRunnerGame::world points straight at this member. The holder is a child of the stage, so
    // that pointer is valid only while the stage exists.
    MathRunnerWorld world;
};

// The stage: the 3D view fills it, and its own pointer input makes the swipes.
class RunnerStage : public QWidget {
public:
    explicit RunnerStage(MathRunnerGame* game) : game_(game) {
        setObjectName(QStringLiteral("RunnerStageArea"));
        // Without this attribute Qt turns touches into mouse events, and the finger ids that
        // _pointer_press and the others rely on would not arrive.
        setAttribute(Qt::WA_AcceptTouchEvents);
        setMouseTracking(true);  // a move without the button held ends the mouse's swipe
    }
    // Null until _build_play has made the 3D view, so a resize that comes earlier has nothing to
    // lay out.
    QWidget* view = nullptr;

protected:
    // The view is a plain child of the stage and sits in no layout, so its geometry has to follow
    // the stage by hand.
    void resizeEvent(QResizeEvent*) override {
        if (view) view->setGeometry(rect());
    }
    // Turns touch events into the game's four pointer calls. Fingers keep their own ids, the mouse
    // uses -1, and -2 in _drag_index means no drag, so a pointer can end only the swipe it began.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(e);
            // A cancelled sequence may list no points: whatever finger was tracked is dropped.
            if (e->type() == QEvent::TouchCancel && game_->_drag_index >= 0) game_->_pointer_cancel(game_->_drag_index);
            // Points are passed on one by one. A second finger's press is ignored while a drag is
            // under way, and a stationary point matches no branch.
            for (const QEventPoint& point : touch->points()) {
                const int id = point.id();
                if (e->type() == QEvent::TouchCancel) game_->_pointer_cancel(id);
                else if (point.state() == QEventPoint::Pressed) game_->_pointer_press(id, point.position());
                else if (point.state() == QEventPoint::Released) game_->_pointer_release(id, point.position());
                else if (point.state() == QEventPoint::Updated) game_->_pointer_move(id, point.position());
            }
            // Accepting the begin event is what makes Qt send the rest of the touch sequence to
            // this widget.
            e->accept();
            return true;
        }
        default:
            return QWidget::event(e);
        }
    }
    // Mouse events made from touches are ignored: the touch itself has counted.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->source() == Qt::MouseEventNotSynthesized && e->button() == Qt::LeftButton)
            game_->_pointer_press(-1, e->position());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A move without the left button means the release was missed, so the mouse's drag is
        // dropped. Cancelling id -1 leaves a finger's drag alone, because the ids differ.
        if (e->source() != Qt::MouseEventNotSynthesized) return;
        if (e->buttons() & Qt::LeftButton) game_->_pointer_move(-1, e->position());
        else game_->_pointer_cancel(-1);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->source() == Qt::MouseEventNotSynthesized && e->button() == Qt::LeftButton)
            game_->_pointer_release(-1, e->position());
    }

private:
    MathRunnerGame* game_;
};

// Makes an empty horizontal row and hands back its layout through line, which must not be null.
// The row has no parent yet; adding it to a layout that belongs to a widget gives it one.
QWidget* row_widget(QBoxLayout** line, int spacing, bool left_to_right) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The lanes and arrows stand as the gates do in the world, whatever the reading direction.
    if (left_to_right) row->setLayoutDirection(Qt::LeftToRight);
    *line = layout;
    return row;
}
}  // namespace

// --- building the view ------------------------------------------------------------------------

void MathRunnerGame::_build_play() {
    // Builds the view from top to bottom and fills it last. _refresh_question uses the panel,
    // toast, actions, world, viewport and feedback layer without testing them, so they must all
    // exist before that call.
    QVBoxLayout* column = _shell(false, nullptr, 6);
    auto* top = new QHBoxLayout;
    top->setSpacing(px(6));
    stats = _label(QString(), 14);
    stats->setTextFormat(Qt::RichText);
    // The label is new and empty. If the remembered text stayed, _show_stats could find it
    // unchanged and leave the label blank.
    _stats_text.clear();
    stats->setObjectName(QStringLiteral("RunnerStats"));
    top->addWidget(stats, 1);
    _pause_button = _button(QStringLiteral("إيقاف"), [this] { _pause(); });
    _pause_button->setObjectName(QStringLiteral("RunnerPause"));
    _pause_button->set_autowrap(false);
    _pause_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _pause_button->setMinimumWidth(px(86));
    top->addWidget(_pause_button, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* area = new RunnerStage(this);
    stage = area;
    stage->setMinimumHeight(px(180));
    // As a child of the stage the holder is deleted along with it; no other code has to free the
    // world.
    auto* holder = new RunnerWorldHolder(stage);
    world = &holder->world;
    world->reduced = _calm_motion;
    world->set_adventure(model.stage_number);
    world->set_cosmetic(collection.data.selected);
    viewport_3d = new RunnerView(&world->scene, stage);
    viewport_3d->setObjectName(QStringLiteral("RunnerViewport"));
    // The view covers the whole stage, so mouse input must fall through it to reach the stage's
    // swipe handling.
    viewport_3d->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Battery saving halves the drawing resolution; with no profile service the full resolution is
    // kept.
    viewport_3d->set_half_resolution(profile() && profile()->battery_saver());
    viewport_3d->set_continuous(true);
    area->view = viewport_3d;
    // The stage and the question panel share spare height 3 to 2. Their minimum heights keep both
    // usable on a short screen.
    column->addWidget(stage, 3);

    toast = _label(QString(), 14);
    toast->setObjectName(QStringLiteral("RunnerToast"));
    column->addWidget(toast);

    QVBoxLayout* panel_list = nullptr;
    QWidget* panel = _panel(&panel_list);
    panel->setObjectName(QStringLiteral("RunnerQuestionPanel"));
    _question_scroll = new QScrollArea;
    _question_scroll->setObjectName(QStringLiteral("RunnerQuestionScroll"));
    _question_scroll->setMinimumHeight(px(140));
    question_box = _list(QStringLiteral("RunnerQuestionBox"), 6);
    _question_scroll->setWidget(question_box);
    _clear_scroll(_question_scroll);
    panel_list->addWidget(_question_scroll);
    column->addWidget(panel, 2);

    _advance = _list(QStringLiteral("RunnerAdvance"), 6);
    column->addWidget(_advance);

    QBoxLayout* action_line = nullptr;
    actions = row_widget(&action_line, px(6), true);
    actions->setObjectName(QStringLiteral("RunnerActions"));
    // A null act marks the two arrows. They need a direction, which the click handler takes from
    // the button's name: RunnerLeft gives -1, the other 1.
    const struct {
        const char* text;
        const char* name;
        void (MathRunnerGame::*act)();
    } controls[] = {{"←", "RunnerLeft", nullptr},
                    {"قفز ↑", "RunnerJump", &MathRunnerGame::_jump},
                    {"انزلاق ↓", "RunnerSlide", &MathRunnerGame::_slide},
                    {"→", "RunnerRight", nullptr}};
    for (const auto& control : controls) {
        const QString name = QString::fromLatin1(control.name);
        auto act = control.act;
        // The name and the member pointer are captured by value, since the table and the loop
        // variables are gone by the time a button is clicked.
        KitButton* button = _button(QString::fromUtf8(control.text), [this, name, act] {
            if (act) (this->*act)();
            else _shift(name == QLatin1String("RunnerLeft") ? -1 : 1);
        });
        button->setObjectName(name);
        action_line->addWidget(button);
    }
    column->addWidget(actions);

    _hud = new MathRunnerFeedback(this);
    // The feedback layer belongs to the screen and is in no layout, so showing or hiding it does
    // not move the controls.
    _hud->setObjectName(QStringLiteral("RunnerHud"));
    _hud->configure(_u, _calm_motion);
    _hud->hide();  // the run loop lays it over the stage
    _last_meter = -1;
    _refresh_question();
}

// Joins the number and the optional unit with nothing between them: 12 with the unit "cm" reads
// "12cm", and 12 without a unit stays "12".
QString MathRunnerGame::_answer_text(const RunnerQuestion& question, int value) const {
    return QString::number(value) + question.answer_unit.value_or(QString());
}

// Rebuilds the question panel from the model's phase: the lanes and start button for READ, the
// correction and next button for FEEDBACK. It must run after each change of question, because the
// widgets hold texts copied from the old one.
void MathRunnerGame::_refresh_question() {
    if (!question_box) return;  // not the play view
    // A swipe begun on the previous question must not act on this one. With -2 stored, the later
    // moves and release of that pointer match nothing until a new press.
    _dragging = false;
    _drag_index = -2;
    const RunnerQuestion& q = model.current();
    const bool feedback = model.phase == MathRunnerModel::FEEDBACK;
    const bool reading = model.phase == MathRunnerModel::READ;
    // The same feedback may be shown more than once, for example when the view is rebuilt, so a
    // topic is added only if it is not yet listed. Negative topics are left out.
    if (feedback && !model.feedback_ok && q.topic >= 0 &&
        std::find(_missed_topics.begin(), _missed_topics.end(), q.topic) == _missed_topics.end())
        _missed_topics.push_back(q.topic);
    // Reported while the model still stands on this question. _next reports again before it moves
    // the index on.
    if (_competitive && feedback) challenge.gate_completed(model);

    // Emptying the boxes takes away the buttons that the lists and pointers below refer to, so
    // these are reset in the same step; _style_lanes and _choose_recovery would otherwise reach
    // old widgets.
    _clear(question_box);
    lane_buttons.clear();
    _launch_button = nullptr;
    // No lane has the number -1, so _style_lanes cannot take the new buttons for already styled
    // ones.
    _styled_lane = -1;
    _recovery_buttons.clear();
    _recovery_note = nullptr;
    _clear(_advance);
    // While reading outside the challenge the lane buttons sit inside the scroll area, which then
    // needs 200 units. In the challenge they go below it and 140 is enough.
    _question_scroll->setMinimumHeight(px(reading && !_competitive ? 200 : 140));
    _question_scroll->verticalScrollBar()->setValue(0);
    _hud->clear_event();
    actions->setVisible(!feedback);
    toast->setVisible(!_competitive || feedback);
    _update_stats();

    auto* box = static_cast<QVBoxLayout*>(question_box->layout());
    auto* advance = static_cast<QVBoxLayout*>(_advance->layout());
    // A correction needs a rule to show. Questions without one keep their prompt in the title and
    // their formula unfilled, even in feedback.
    const bool correction = feedback && q.rule_formula.has_value();
    QLabel* title = _label(q.skill.section(QStringLiteral(" · "), 0, 0) +
                               (correction ? QStringLiteral(" — التصحيح") : QStringLiteral(" — ") + q.prompt),
                           16);
    title->setObjectName(QStringLiteral("RunnerQuestionTitle"));
    box->addWidget(title);
    QString formula = q.formula;
    // Puts the answer in place of each question mark: "3 + ? = 7" with the value 4 becomes "3 + 4
    // = 7".
    if (correction) formula.replace(QLatin1Char('?'), QString::number(q.value));
    MathTeXLabel* shown = _formula(formula, 20);
    shown->setObjectName(QStringLiteral("RunnerFormula"));
    box->addWidget(shown);

    if (feedback) {
        QLabel* answer = _label(QStringLiteral("لنتعلمها: الإجابة الصحيحة %1.").arg(_answer_text(q, q.value)), 17);
        answer->setObjectName(QStringLiteral("RunnerAnswer"));
        box->addWidget(answer);
        if (q.rule_formula) box->addWidget(_formula(*q.rule_formula, 17));
        box->addWidget(_label(q.explanation, 14));
        if (!_competitive) _build_recovery();
        // The index counts from 0, so in a deck of six the button offers the result at index 5.
        // The comparison is made in int, so an empty deck gives -1 and also counts as last.
        const bool last = model.index >= int(model.questions.size()) - 1;
        KitButton* next = _button(last ? QStringLiteral("النتيجة") : QStringLiteral("السؤال التالي"), [this] { _next(); }, true);
        next->setObjectName(QStringLiteral("RunnerNext"));
        advance->addWidget(next);
        toast->setText(_competitive ? QStringLiteral("راجع التصحيح؛ السؤال القادم فرصة جديدة.")
                                    : QStringLiteral("الخطأ ليس النهاية! جرّب بوابة التعويض أو واصل."));
    } else if (reading) {
        QBoxLayout* line = nullptr;
        QWidget* lanes = row_widget(&line, px(6), true);
        lanes->setObjectName(QStringLiteral("RunnerLanes"));
        for (int lane = 0; lane < 3; ++lane) {
            // An option list shorter than three shows 0 in the lanes that are left, instead of
            // reading past its end.
            const int value = std::size_t(lane) < q.options.size() ? q.options[std::size_t(lane)] : 0;
            // The label counts lanes from 1, matching the keys 1 to 3, while the handler passes
            // the index from 0: lane 0 with the value 12 shows "1  |  12".
            KitButton* button = _button(QStringLiteral("%1  |  %2").arg(lane + 1).arg(_answer_text(q, value)),
                                        [this, lane] { _select_lane(lane); });
            button->setObjectName(QStringLiteral("RunnerLane%1").arg(lane));
            // Keeps the lane number to the left of the answer when the screen itself reads from
            // right to left.
            button->setLayoutDirection(Qt::LeftToRight);
            button->setMinimumHeight(px(54));
            line->addWidget(button);
            lane_buttons.push_back(button);
        }
        (_competitive ? advance : box)->addWidget(lanes);
        _launch_button = _button(QStringLiteral("قرأت السؤال — انطلق"), [this] { _launch(true); }, true);
        _launch_button->setObjectName(QStringLiteral("RunnerLaunch"));
        advance->addWidget(_launch_button);
        if (!_competitive) toast->setText(model.companion_status() + QStringLiteral(" • اقرأ ثم اختر إجابتك"));
    }
    // The stretch takes up the spare height, so short questions stay at the top of the panel.
    box->addStretch(1);

    _style_lanes();
    // The world, ghost and feedback layer are brought to the model's new state before the redraw
    // below, so the single still frame shows the new question.
    world->update_world(&model);
    _sync_ghost();
    _hud->update_state(model);
    const bool running = model.phase == MathRunnerModel::RUN;
    // Frames are drawn continuously only during a run. In the other phases one requested frame is
    // enough, as nothing moves by itself.
    viewport_3d->set_continuous(running);
    if (!running) viewport_3d->request_redraw();
}

// --- the recovery gate -------------------------------------------------------------------------

quint32 MathRunnerGame::recovery_seed(const QString& formula, int index) {
    // A 32-bit FNV-1a hash of the formula's UTF-8 bytes, with the index mixed in afterwards.
    // Unsigned arithmetic wraps, so the result is the same everywhere: an empty formula gives
    // 2186397283 at index 0 and 2186397380 at index 1.
    quint32 h = 2166136261u;
    for (const char byte : formula.toUtf8()) {
        // The cast to quint8 comes first because char may be signed; a byte above 127 would
        // otherwise also flip the upper 24 bits, and the seed would depend on the platform.
        h ^= quint32(quint8(byte));
        h *= 16777619u;
    }
    return h + 97u * quint32(index) + 20261022u;
}

// Offers a second question on the same topic below the correction. Its generator is local and
// seeded from the question, so the model's own rng is untouched and rebuilding the panel brings
// back the same question.
void MathRunnerGame::_build_recovery() {
    _recovery = RunnerQuestion();
    _recovery_buttons.clear();
    const RunnerQuestion& q = model.current();
    std::mt19937 generator(recovery_seed(q.formula, model.index));
    // Draws again while the formula equals the one just missed. The limit keeps a topic with few
    // different questions from looping forever; after 24 equal draws the last one is used.
    for (int draw = 0; draw < 24; ++draw) {
        _recovery = model.reflex_mode
                        ? MathRunnerModel::make_reflex_question(_year, model.index, q.topic, generator)
                        : MathRunnerModel::make_stage_question(_year, std::max(1, model.stage_number), model.index, q.topic, generator);
        if (_recovery.formula != q.formula) break;
    }
    auto* box = static_cast<QVBoxLayout*>(question_box->layout());
    box->addWidget(_label(QStringLiteral("بوابة التعويض — تدريب اختياري +٢٠"), 18));
    box->addWidget(_label(QStringLiteral("سؤال مشابه؛ لا يغيّر إجابتك السابقة أو شرط النجاح."), 14));
    box->addWidget(_label(_recovery.prompt, 14));
    box->addWidget(_formula(_recovery.formula, 20));
    QBoxLayout* line = nullptr;
    QWidget* row = row_widget(&line, px(6), true);
    row->setObjectName(QStringLiteral("RunnerRecovery"));
    // One button per option, in option order, so the index passed to _choose_recovery is both the
    // option and the button's place in the list.
    for (int i = 0; i < int(_recovery.options.size()); ++i) {
        KitButton* button = _button(_answer_text(_recovery, _recovery.options[std::size_t(i)]), [this, i] { _choose_recovery(i); });
        button->setObjectName(QStringLiteral("RunnerRecovery%1").arg(i));
        button->setLayoutDirection(Qt::LeftToRight);
        line->addWidget(button);
        _recovery_buttons.push_back(button);
    }
    box->addWidget(row);
    _recovery_note = _label(QStringLiteral("اختر البوابة الصحيحة، أو تابع بالسؤال التالي."), 14);
    _recovery_note->setObjectName(QStringLiteral("RunnerRecoveryNote"));
    box->addWidget(_recovery_note);
}

// A recovery counts once per question and only after a wrong answer. A right choice closes all its
// buttons; a wrong one closes just its own, so the others can still be tried.
void MathRunnerGame::_choose_recovery(int choice) {
    if (_competitive || model.phase != MathRunnerModel::FEEDBACK || model.feedback_ok || quest.recovered.count(model.index))
        return;
    if (quest.redeem_recovery(model, _recovery, choice)) {
        for (KitButton* button : _recovery_buttons) button->setEnabled(false);
        _recovery_note->setText(QStringLiteral("أحسنت! +٢٠ نقطة لعب. ") + _recovery.explanation);
        toast->setText(QStringLiteral("عودة ذكية! تعلّمت وعدت إلى المغامرة."));
        SoundCues::play_sfx(QStringLiteral("correct"));
        _hud->celebrate(QStringLiteral("عودة ذكية! +٢٠"));
        // Runs after the redeem call, so the standings are read from the state which that call
        // left behind.
        _update_stats();
    } else {
        if (choice >= 0 && choice < int(_recovery_buttons.size())) _recovery_buttons[std::size_t(choice)]->setEnabled(false);
        _recovery_note->setText(QStringLiteral("اقتربت! راجع التصحيح أعلاه ثم جرّب بوابة أخرى."));
        SoundCues::play_sfx(QStringLiteral("click"));
    }
}

// --- lanes, moving on, standings, ghost ---------------------------------------------------------

void MathRunnerGame::_style_lanes() {
    const bool is_light = light();
    // Setting nine style overrides is worth skipping when neither the lane nor the theme has
    // changed. The theme is compared too, because the edge colours differ between light and dark.
    if (lane_buttons.empty() || (model.motor.lane == _styled_lane && is_light == _styled_light)) return;
    _styled_lane = model.motor.lane;
    _styled_light = is_light;
    const QColor edge = is_light ? QColor(0x2F, 0x6F, 0xED) : QColor(0xF2, 0xB7, 0x46);
    for (int lane = 0; lane < int(lane_buttons.size()); ++lane) {
        KitButton* button = lane_buttons[std::size_t(lane)];
        for (const char* state : {"normal", "hover", "pressed"}) {
            const QString name = QString::fromLatin1(state);
            // Starts from the button's present box, so its other properties survive and only the
            // border changes. A state without an override starts from a default box.
            StyleBox box = Themes::stylebox_override(button, name) ? *Themes::stylebox_override(button, name) : StyleBox();
            const bool chosen = lane == _styled_lane;
            box.set_border_width_all(px(chosen ? 3 : 1));
            // Qt's lighter() brightens above 100 and darkens below it, so 160 pales the edge on a
            // light theme and 60 dims it on a dark one. In both cases the unchosen lanes recede.
            box.border_color = chosen ? edge : edge.lighter(is_light ? 160 : 60);
            Themes::set_stylebox_override(button, name, box);
        }
        button->update();
    }
}

// Goes straight from a right answer into the next stretch without waiting for the start button.
// The motor is copied before _next and put back afterwards, so a jump, slide or lane change under
// way carries on across the gate.
void MathRunnerGame::_continue_correct() {
    if (model.phase != MathRunnerModel::FEEDBACK || !model.feedback_ok) return;
    const MathRunnerMotor carried = model.motor;
    _next();
    // The last question has no next stretch: _next has already called _finish, and nothing may be
    // launched.
    if (model.phase == MathRunnerModel::FINISHED) return;
    MathRunnerMotor& motor = model.motor;
    motor.lane = carried.lane;
    motor.x = carried.x;
    motor.y = carried.y;
    motor.vy = carried.vy;
    motor.slide_left = carried.slide_left;
    motor.buffered_action = carried.buffered_action;
    motor.buffer_left = carried.buffer_left;
    // _refresh_question styled the lanes before the carried lane was put back, so the highlight is
    // brought up to date here.
    _style_lanes();
    _launch(false);
    // Must follow _launch, which clears the feedback layer's event and would wipe this message.
    if (_hud) _hud->celebrate(QStringLiteral("أحسنت! السؤال %1 من %2").arg(model.index + 1).arg(model.questions.size()));
}

// The only step from feedback to the next question. The phase test makes a second tap harmless
// once the model has moved on.
void MathRunnerGame::_next() {
    if (model.phase != MathRunnerModel::FEEDBACK) return;
    if (_competitive) {
        // The challenge reads the model's index and distance, so it has to record the gate before
        // next() changes them.
        challenge.gate_completed(model);
        challenge.capture(model);
    }
    model.next();
    if (model.phase == MathRunnerModel::FINISHED) {
        _finish();
        return;
    }
    _refresh_question();
}

void MathRunnerGame::_update_stats() {
    if (!stats) return;
    if (_competitive) {
        const int score = challenge.score(model);
        QString comparison = QStringLiteral("لا ظل بعد — أكمل أول تحدٍّ");
        if (challenge.ghost) {
            // Compares with the ghost at the same question and distance, not with its final score:
            // 120 against 90 reads 30 ahead, and 90 against 120 gives -30, shown as 30 behind.
            const int gap = score - challenge.pose_at(model.index, model.distance).score;
            comparison = gap == 0  ? QStringLiteral("تعادل مع ظلك")
                         : gap > 0 ? QStringLiteral("أمام ظلك بـ%1").arg(gap)
                                   : QStringLiteral("خلف ظلك بـ%1").arg(-gap);
        }
        // The index can stand one past the deck at the end, so the shown number is held at 6 and
        // does not read 7/6.
        _show_stats(QStringLiteral("تحدّي %1/6 • صحيح %2\nنقاط %3 • الأفضل %4\n%5")
                           .arg(std::min(model.index + 1, 6))
                           .arg(model.correct)
                           .arg(score)
                           .arg(challenge.best_score())
                           .arg(comparison));
        return;
    }
    const QString id = MathRunnerModel::stage_id(_year, model.reflex_mode, model.stage_number);
    // The best score keeps up with the run: with 80 stored and 95 now, it shows 95. Nothing is
    // saved here.
    const qint64 best = std::max<qint64>(profile() ? profile()->game_best_score(id) : 0, model.score());
    QString line = QStringLiteral("%1 • %2/%3 • صحيح %4\nنقاط %5 • الأفضل %6 • عملات %7")
                       .arg(MathRunnerModel::adventure_name(model.stage_number))
                       .arg(std::min(model.index + 1, int(model.questions.size())))
                       .arg(model.questions.size())
                       .arg(model.correct)
                       .arg(model.score())
                       .arg(best)
                       .arg(model.coins);
    if (model.companion >= 0) line += QLatin1Char('\n') + quest.progress(model);
    _show_stats(line);
}

// Unchanged text returns early, which makes frequent calls cheap and spares the label a new
// rich-text layout.
void MathRunnerGame::_show_stats(const QString& text) {
    if (text == _stats_text) return;
    _stats_text = text;
    // The standings' lines sit 6 units closer than the font's own spacing.
    const double spacing = QFontMetrics(stats->font()).lineSpacing();
    // Rich text takes line height as a percentage. With a font spacing of 20 pixels and px(6)
    // equal to 6, 14/20 gives 70%; the floor of one pixel keeps it positive for tiny fonts.
    const int percent = int(std::lround(100.0 * std::max(1.0, spacing - px(6)) / spacing));
    // Escaping comes before the line breaks are put in; the other way round the break tags would
    // be escaped and shown as text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    stats->setText(QStringLiteral("<p style=\"line-height:%1%\">%2</p>").arg(percent).arg(html));
}

void MathRunnerGame::_sync_ghost() {
    if (!world) return;
    static const MathRunnerChallenge::GhostPose none;
    const bool shown = _competitive && _show_ghost;
    // The world gets a pose even when the ghost is off, namely the default one, so an earlier pose
    // does not stay in place.
    world->update_ghost(shown ? challenge.pose_at(model.index, model.distance) : none, model.phase == MathRunnerModel::RUN);
}

// --- controls ----------------------------------------------------------------------------------

void MathRunnerGame::_select_lane(int lane) {
    // Buttons, swipes and keys all change lanes here. Input outside READ and RUN is dropped, and
    // the clamp keeps the lane a valid index into LANES below.
    if (model.phase != MathRunnerModel::READ && model.phase != MathRunnerModel::RUN) return;
    model.motor.select(std::clamp(lane, 0, 2));
    _style_lanes();
    if (model.phase == MathRunnerModel::READ) {
        // Before the start the runner stands in its lane at once, without easing.
        model.motor.x = MathRunnerMotor::LANES[std::size_t(model.motor.lane)];
        if (world) world->update_world(&model);
        if (viewport_3d) viewport_3d->request_redraw();
    }
}

// At an outer lane the clamp keeps the runner where it is: lane 2 plus 1 gives 3, which becomes 2.
void MathRunnerGame::_shift(int direction) { _select_lane(std::clamp(model.motor.lane + direction, 0, 2)); }

void MathRunnerGame::_jump() {
    if (model.phase != MathRunnerModel::RUN) return;
    // The motor decides whether the request counts, and the click sounds only when it says yes.
    if (model.motor.request_jump()) SoundCues::play_sfx(QStringLiteral("click"));
}

void MathRunnerGame::_slide() {
    if (model.phase != MathRunnerModel::RUN) return;
    if (model.motor.request_slide()) SoundCues::play_sfx(QStringLiteral("click"));
}

// Starts the stretch from READ. model.launch() comes first because the challenge, ghost, world and
// feedback layer below all read the phase it sets. _continue_correct passes false to start without
// the click.
void MathRunnerGame::_launch(bool play_sound) {
    if (model.phase != MathRunnerModel::READ || !question_box) return;
    _dragging = false;
    _drag_index = -2;
    model.launch();
    if (play_sound) SoundCues::play_sfx(QStringLiteral("click"));
    if (_competitive) challenge.capture(model);
    _sync_ghost();
    // The button is hidden and not removed, so its pointer stays valid until _refresh_question
    // clears the box.
    if (_launch_button) _launch_button->hide();
    // The start leaves less to read, so the panel's minimum falls back to 140 units and the stage
    // can take the height.
    _question_scroll->setMinimumHeight(px(140));
    _question_scroll->verticalScrollBar()->setValue(0);
    toast->setText(QStringLiteral("تجاوز الحاجز بالقفز، والعارضة بالانزلاق."));
    world->update_world(&model);
    _hud->clear_event();
    _hud->update_state(model);
    viewport_3d->set_continuous(true);
    viewport_3d->request_redraw();
}

// --- swipes and keys ---------------------------------------------------------------------------

bool MathRunnerGame::_takes_input() const {
    if (!_can_act() || !isVisible()) return false;
    return model.phase == MathRunnerModel::READ || model.phase == MathRunnerModel::RUN;
}

// The first pointer down owns the gesture; others are ignored until it ends. The start point is
// kept as the origin against which the swipe is measured.
void MathRunnerGame::_pointer_press(int index, const QPointF& at) {
    if (_dragging || !_takes_input()) return;
    _dragging = true;
    _drag_index = index;
    _gesture = at;
}

// Acting ends the drag, so one press gives at most one action, however far the finger travels;
// another needs a new press.
void MathRunnerGame::_pointer_move(int index, const QPointF& at) {
    if (!_dragging || index != _drag_index) return;
    const QPointF d = at - _gesture;
    // A drag acts as soon as it is long enough, without waiting for the finger to lift.
    if (std::hypot(d.x(), d.y()) >= SWIPE * _u) _end_swipe(at);
}

// Catches a swipe whose last movement came only with the release. A short tap gets here too and is
// dropped by the length test in _end_swipe.
void MathRunnerGame::_pointer_release(int index, const QPointF& at) {
    if (_dragging && index == _drag_index) _end_swipe(at);
}

void MathRunnerGame::_pointer_cancel(int index) {
    if (_dragging && index == _drag_index) {
        _dragging = false;
        _drag_index = -2;
    }
}

// The drag is cleared before any test, so each way out leaves the tracker free. Input is checked
// again because the phase may have changed since the press.
void MathRunnerGame::_end_swipe(const QPointF& at) {
    const QPointF d = at - _gesture;
    _dragging = false;
    _drag_index = -2;
    if (!_takes_input() || std::hypot(d.x(), d.y()) < SWIPE * _u) return;
    // The longer axis wins and a tie counts as vertical. Screen y grows downwards: (-50, 20) moves
    // left, (10, -40) jumps and (30, 30) slides.
    if (std::abs(d.x()) > std::abs(d.y())) _shift(d.x() > 0 ? 1 : -1);
    else if (d.y() < 0) _jump();
    else _slide();
}

bool MathRunnerGame::eventFilter(QObject* watched, QEvent* event) {
    // The widget test must come before the cast below, since a filter can also be handed events
    // for objects that are not widgets.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    // Screen-wide: keys aimed at this screen's controls or at the window itself.
    if (target != this && target != window() && !isAncestorOf(target)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ignoring auto-repeat makes a held arrow key move one lane instead of sweeping to the edge.
    if (key->isAutoRepeat() || !_can_act() || !isVisible()) return false;
    // Handled before the phase test, so Escape also works in feedback. The key is consumed even
    // when no back service is registered.
    if (key->key() == Qt::Key_Escape) {
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
        return true;
    }
    if (model.phase != MathRunnerModel::READ && model.phase != MathRunnerModel::RUN) return false;
    // Returning true stops the key here, so a focused button is not also pressed by Space and the
    // arrows do not move the focus. This holds in READ too, where _jump and _slide do nothing.
    switch (key->key()) {
    case Qt::Key_Left: _shift(-1); return true;
    case Qt::Key_Right: _shift(1); return true;
    case Qt::Key_Up:
    case Qt::Key_Space: _jump(); return true;
    case Qt::Key_Down: _slide(); return true;
    case Qt::Key_1: _select_lane(0); return true;  // the keypad's digits carry the same key
    case Qt::Key_2: _select_lane(1); return true;
    case Qt::Key_3: _select_lane(2); return true;
    default: return false;
    }
}
