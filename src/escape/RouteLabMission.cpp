// The route lab's mission view: design, prediction, probe, the run and its result.
#include "escape/RouteLabGame.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "escape/EscapeLook.h"
#include "escape/EscapeModel.h"
#include "escape/RescueBurst.h"
#include "escape/RescueJourney.h"
#include "escape/RouteLabBoard.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/SoundCues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace EscapeLook;

namespace {
const QColor PURPLE(0xc9, 0xa7, 0xff);

// Absolute tolerance, so that two ways of computing the same grid value do not count as a change.
bool same(double a, double b) { return std::abs(a - b) < 1e-9; }

// Counts steps, not positions: -2 to 2 by 0.5 gives 8 steps, hence positions 0 to 8. Rounding
// matters because 0.3 / 0.1 comes out just under 3 and would truncate to 2. The step must not be
// zero.
int slider_steps(const RouteParam& p) { return int(std::lround((p.maximum - p.minimum) / p.step)); }
}  // namespace

// Rounds, then strips trailing zeros but keeps one decimal: with 3 digits, 2.5 goes from "2.500"
// to "2.5" and 2 becomes "2.0". Digits must be at least 1, because the stripping loop relies on a
// decimal point being there.
QString RouteLabGame::reading_number(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0.0"
    QString text = QString::number(rounded, 'f', digits);
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 2) text.chop(1);
    return text;
}

RouteLabBoard* RouteLabGame::board() const { return _board; }
KitButton* RouteLabGame::launch_button() const { return _launch_button; }
QWidget* RouteLabGame::feedback() const { return _feedback; }
QLabel* RouteLabGame::feedback_title() const { return _feedback_title; }
QLabel* RouteLabGame::feedback_text() const { return _feedback_text; }
QLabel* RouteLabGame::status_line() const { return _status_line; }
QLabel* RouteLabGame::help_line() const { return _help; }
// The mask keeps the index inside the two-element array for any argument; 2, for example, gives
// slider 0.
QSlider* RouteLabGame::parameter_slider(int k) const { return _sliders[size_t(k & 1)]; }
QSlider* RouteLabGame::probe_slider() const { return _probe_slider; }
QLabel* RouteLabGame::value_text(int k) const { return _values[size_t(k & 1)]; }
MathTeXLabel* RouteLabGame::reading(int i) const { return _readings[size_t(i & 1)]; }

// --- opening --------------------------------------------------------------------------------------

void RouteLabGame::_mission(int index, bool challenge) {
    if (!RouteLabModel::available() || index < 0 || index >= RouteLabModel::COUNT) return _lobby();
    _clear(QStringLiteral("mission"));
    _level = index;
    _design = RouteLabModel::initial(index);
    _prediction = -1;
    _assisted = false;
    _challenge = challenge;
    _runs = 0;
    _recorded = false;
    _earned = 0;
    _first_design.clear();
    _alt_active = _alt_complete = false;
    // No real tenth (0 to 10) equals -1, so the first frame of a run always writes the progress
    // label.
    _shown_tenth = -1;
    _reduced_run = false;
    _first_run_done = false;
    // Remembered so that _launch() and _finish() can tell when the model's key has changed since
    // the page opened; they then go to the lobby instead of running or recording.
    _mission_key = RouteLabModel::key();
    _last_save_ok = true;

    const RouteLevel l = RouteLabModel::level(index);
    _headline->setText(l.name);
    _add(_label(QStringLiteral("المهمة %1 من 6 · %2").arg(index + 1).arg(l.lesson), 14, true));
    _add(_label(l.objective));
    _add(_label(QStringLiteral("هدفك: ") + RouteLabModel::PURPOSES.value(index), 18));
    _status_line = _label({}, 14, true);
    _status_line->setObjectName(QStringLiteral("RouteLabStatus"));
    _add(_status_line);
    _refresh_status();

    MathTeXLabel* formula = _maths(22, INK, 38);
    formula->setObjectName(QStringLiteral("RouteLabFormula"));
    formula->set_source(QStringLiteral("$") + l.formula + QStringLiteral("$"));
    _canvas_column->addWidget(formula);
    formula->show();
    auto* board = new RouteLabBoard;
    board->setObjectName(QStringLiteral("RouteLabBoard"));
    board->unit = _u;
    board->mission = index;
    board->values = _design;
    // A fixed share of a phone's height, so the body still scrolls under it on a small screen.
    const double window_height = window() && window()->height() > 0 ? window()->height() : 800.0;
    // With no usable window height the fallback of 800 gives 272 pixels before the limits are
    // applied.
    board->setFixedHeight(std::clamp(int(std::lround(window_height * 0.34)), _px(170), _px(300)));
    _board = board;
    // The callbacks below capture the token as it is now and do nothing once _token has moved on,
    // so a late signal from an old page cannot alter the current design.
    const int token = _token;
    connect(board, &RouteLabBoard::parameter_dragged, this, [this, token](int k, double v) {
        if (token == _token) _change(k, v);
    });
    _canvas_column->addWidget(board);
    board->show();
    board->refresh();

    QString legend = index == 4 ? QStringLiteral("المظلّل: المساحة من 0 إلى 2 · المطلوب 4")
                                : QStringLiteral("الأزرق: مسارك · الأخضر: الهدف · الذهبي: مقبض السحب");
    if (index == 3) legend += QStringLiteral("\nالبنفسجي: المماس عند x = 1");
    if (index == 1) legend += QStringLiteral("\nاسحب الرأس: أفقيًا للموضع وعموديًا للارتفاع.");
    if (index != 1) legend += QStringLiteral("\nاسحب المقبض الأول للارتفاع والثاني لتغيير شكل المسار؛ الأزرار بديل دقيق.");
    _add(_label(legend, 14, true));

    QVBoxLayout* column = nullptr;
    QWidget* feedback = _panel(&column);
    feedback->setObjectName(QStringLiteral("RouteLabFeedback"));
    _feedback = feedback;
    // Kept separately because the local column pointer is reused for each later panel, while
    // _show_result() still has to add buttons to this one.
    _feedback_column = column;
    _feedback_title = _label({}, 20);
    _feedback_title->setObjectName(QStringLiteral("RouteLabFeedbackTitle"));
    _feedback_text = _label({}, 16);
    _feedback_text->setObjectName(QStringLiteral("RouteLabFeedbackText"));
    column->addWidget(_feedback_title);
    column->addWidget(_feedback_text);
    _add(feedback);
    feedback->hide();

    QWidget* design = _panel(&column);
    design->setObjectName(QStringLiteral("RouteLabDesign"));
    column->addWidget(_label(QStringLiteral("1 · صمّم المسار"), 20));
    // Each parameter can be set by stepper, slider or board handle, and all of them go through
    // _change(). The steppers may ask for a value beyond the range; _change() clamps it, which
    // makes a press at the limit a no-op.
    for (int k = 0; k < 2; ++k) {
        const RouteParam& p = l.params[size_t(k)];
        column->addWidget(_label(p.label));
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Forces minus to the left and plus to the right, whatever the direction of the
        // surrounding Arabic layout.
        row->setLayoutDirection(Qt::LeftToRight);
        // The parameter is captured by value, since the level it belongs to is a local that is
        // gone when the button is pressed.
        KitButton* minus = _button(QStringLiteral("−"), Style::Plain, [this, k, p] { _change(k, _design.value(k) - p.step); });
        minus->setObjectName(QStringLiteral("RouteLabMinus%1").arg(k));
        minus->setFixedWidth(_px(44));
        KitButton* plus = _button(QStringLiteral("+"), Style::Plain, [this, k, p] { _change(k, _design.value(k) + p.step); });
        plus->setObjectName(QStringLiteral("RouteLabPlus%1").arg(k));
        plus->setFixedWidth(_px(44));
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("RouteLabValue%1").arg(k));
        value->setLayoutDirection(Qt::LeftToRight);
        value->setAlignment(Qt::AlignCenter);
        value->setFont(maths_font(_px(18)));
        PageKit::set_colour(value, INK);
        line->addWidget(minus);
        line->addWidget(value, 1);
        line->addWidget(plus);
        _values[size_t(k)] = value;
        _steppers << minus << plus;
        column->addWidget(row);
        QSlider* slider = _slider(slider_steps(p), 44);
        slider->setObjectName(QStringLiteral("RouteLabParam%1").arg(k));
        _sliders[size_t(k)] = slider;
        // Turns a slider position back into a value: with a minimum of -2 and a step of 0.5,
        // position 6 is 1. _show_value() does the reverse.
        connect(slider, &QSlider::valueChanged, this, [this, token, k, p](int v) {
            if (token == _token) _change(k, p.minimum + v * p.step);
        });
        column->addWidget(slider);
        _show_value(k);
    }
    _add(design);

    QWidget* predict = _panel(&column);
    predict->setObjectName(QStringLiteral("RouteLabPrediction"));
    column->addWidget(_label(QStringLiteral("2 · توقّع قبل التشغيل"), 20));
    column->addWidget(_label(l.prediction));
    auto* choices = new QWidget;
    auto* choice_row = new QHBoxLayout(choices);
    choice_row->setContentsMargins(0, 0, 0, 0);
    choice_row->setSpacing(_px(8));
    for (int j = 0; j < 3; ++j) {
        KitButton* c = _button(l.choices.value(j), Style::Plain, [this, j] { _predict(j); });
        c->setObjectName(QStringLiteral("RouteLabChoice%1").arg(j));
        choice_row->addWidget(c, 1);
        _choices << c;
    }
    column->addWidget(choices);
    _add(predict);

    auto* helpers = new QWidget;
    auto* helper_row = new QHBoxLayout(helpers);
    helper_row->setContentsMargins(0, 0, 0, 0);
    helper_row->setSpacing(_px(8));
    _hint_button = _button(QStringLiteral("تلميح"), Style::Plain, [this] { _hint(); });
    _hint_button->setObjectName(QStringLiteral("RouteLabHint"));
    _guide_button = _button(QStringLiteral("مثال مرشد"), Style::Plain, [this] { _guide(); });
    _guide_button->setObjectName(QStringLiteral("RouteLabGuide"));
    helper_row->addWidget(_hint_button, 1);
    helper_row->addWidget(_guide_button, 1);
    _add(helpers);
    _help = _label({}, 16, true);
    _help->setObjectName(QStringLiteral("RouteLabHelp"));
    _add(_help);
    _help->hide();

    QWidget* probe = _panel(&column);
    probe->setObjectName(QStringLiteral("RouteLabProbe"));
    column->addWidget(_label(QStringLiteral("مختبر القراءة · افهم قبل أن تتوقّع"), 18));
    column->addWidget(_label(index == 4 ? QStringLiteral("حرّك نقطة القراءة؛ لا يتغيّر المسار ولا يُسجّل إنجاز. الذهبي "
                                                         "يبيّن المساحة من صفر إلى موضع القراءة.")
                                        : QStringLiteral("حرّك نقطة القراءة؛ لا يتغيّر المسار ولا يُسجّل إنجاز. الأزرق "
                                                         "قيمة الدالة، والبنفسجي ميل المماس."),
                             14, true));
    _readings[0] = _maths(18, INK, 40);
    _readings[1] = _maths(18, index == 4 ? GOLD : PURPLE, index == 4 ? 48 : 32);
    column->addWidget(_readings[0]);
    column->addWidget(_readings[1]);
    // The slider counts tenths, so mission 4 reads x from 0 to 2, the span of its shaded area, and
    // the others from 0 to 4.
    _probe_slider = _slider(index == 4 ? 20 : 40, 48);
    _probe_slider->setObjectName(QStringLiteral("RouteLabProbeSlider"));
    // Set before the signal is connected, so the starting point x = 1 does not go through _probe()
    // and the board's probe_visible is left alone until the user moves the slider.
    // _update_readings() below fills in the first readings.
    _probe_slider->setValue(10);
    connect(_probe_slider.data(), &QSlider::valueChanged, this, [this, token](int v) {
        if (token == _token) _probe(v / 10.0);
    });
    column->addWidget(_probe_slider);
    _add(probe);
    _update_readings();

    _launch_button = _button(QStringLiteral("اختر توقّعك ثم شغّل"), Style::Primary, [this] { _launch(); });
    _launch_button->setObjectName(QStringLiteral("RouteLabLaunch"));
    // Stays disabled until _predict() accepts a choice, so a run cannot start without a
    // prediction.
    _launch_button->setEnabled(false);
    _add_footer(_launch_button);
}

// The order of the tests decides which message wins: an alternative search in progress, then a
// finished one, then free practice, and only then the challenge line with its run count.
void RouteLabGame::_refresh_status() {
    if (!_status_line) return;
    QString text;
    if (_alt_active) text = QStringLiteral("استكشاف اختياري · تصميم آخر بنفس الشروط · دون نقاط إضافية");
    else if (_alt_complete) text = QStringLiteral("اكتشاف الجلسة: نجحت بتصميمين مختلفين · إنجازك الأساسي محفوظ");
    else if (!_challenge) text = QStringLiteral("تدريب حر · جرّب وتعلّم دون خسارة أرواح");
    else
        text = QStringLiteral("تحدي الدقة · تشغيلات: %1 · %2")
                   .arg(_runs)
                   .arg(_assisted ? QStringLiteral("مثال مرشد: تدريب فقط") : QStringLiteral("تحسين أفضل نتيجة محلية"));
    _status_line->setText(text);
}

void RouteLabGame::_show_value(int k) {
    const RouteParam p = RouteLabModel::level(_level).params[size_t(k)];
    if (_values[size_t(k)])
        _values[size_t(k)]->setText(p.symbol + QStringLiteral(" = ") + RouteLabModel::number(_design.value(k)));
    if (QSlider* s = _sliders[size_t(k)]) {
        // Without the blocker, moving the slider to match the design would emit valueChanged and
        // call _change() again from inside itself.
        const QSignalBlocker quiet(s);
        s->setValue(int(std::lround((_design.value(k) - p.minimum) / p.step)));
    }
}

// Shows the current design with the robot back at the start and the last outcome cleared, because
// that outcome belonged to other values.
void RouteLabGame::_refresh_board() {
    if (!_board) return;
    _board->values = _design;
    _board->travel = 0;
    _board->reveal = false;
    _board->win = false;
    _board->refresh();
}

void RouteLabGame::_plain_choices() {
    for (KitButton* c : _choices)
        if (c) _style(c, Style::Plain);
}

// --- the controls ---------------------------------------------------------------------------------

void RouteLabGame::_change(int k, double value) {
    if (_running || _suspended || _view != QLatin1String("mission") || k < 0 || k > 1 || !_board || !std::isfinite(value))
        return;
    const RouteParam p = RouteLabModel::level(_level).params[size_t(k)];
    const double clamped = std::clamp(value, p.minimum, p.maximum);
    // Rounds to the nearest step counted from the minimum, halves going up: with minimum 0 and
    // step 0.5, 1.3 and 1.25 both become 1.5. The outer clamp matters when the range is not a
    // whole number of steps: on 0 to 1 by 0.4, the value 1 would otherwise snap to 1.2.
    const double snapped = std::clamp(p.minimum + std::floor((clamped - p.minimum) / p.step + 0.5) * p.step, p.minimum,
                                      p.maximum);
    // Leaving here keeps the prediction and the result on screen when a drag moves within the same
    // grid step.
    if (same(snapped, _design.value(k))) return;
    _design[k] = snapped;
    // The prediction was made for the previous curve, so it has to be chosen again.
    _prediction = -1;
    _show_value(k);
    _refresh_board();
    if (_feedback) _feedback->hide();
    if (_launch_button) {
        _launch_button->setEnabled(false);
        _launch_button->setText(QStringLiteral("اختر توقّعك ثم شغّل"));
    }
    _plain_choices();
    _update_readings();
}

// Marks one of the three choices and unlocks the launch. Picking the current choice again returns
// early, so the button's text after a result is left as it is.
void RouteLabGame::_predict(int j) {
    if (_running || _suspended || _view != QLatin1String("mission") || j < 0 || j > 2 || !_board || j == _prediction)
        return;
    _prediction = j;
    for (int i = 0; i < _choices.size(); ++i)
        if (_choices[i]) _style(_choices[i], i == j ? Style::Selected : Style::Plain);
    if (_launch_button) {
        _launch_button->setEnabled(true);
        _launch_button->setText(QStringLiteral("3 · شغّل المسار"));
    }
}

// Each press flips the help line between shown and hidden, and it is scrolled into view only when
// it has just appeared.
void RouteLabGame::_hint() {
    if (_view != QLatin1String("mission") || _running || _suspended || !_help) return;
    _help->setText(RouteLabModel::level(_level).hint);
    _help->setVisible(!_help->isVisible());
    if (_help->isVisible()) _reveal(_help);
}

void RouteLabGame::_guide() {
    if (_running || _suspended || _view != QLatin1String("mission") || !_board) return;
    // Stays set until _mission() starts afresh, so undoing the example values by hand does not
    // clear it. It is passed to both the record and the challenge points.
    _assisted = true;
    _refresh_status();
    const QList<double> solution = RouteLabModel::level(_level).solution;
    // Loading through _change() clears the prediction, so the user still has to predict and
    // launch. If the design already equals the solution, nothing changes and an existing
    // prediction stands.
    _change(0, solution.value(0));
    _change(1, solution.value(1));
    if (!_help) return;
    _help->setText(QStringLiteral("هذا مثال مرشد، وليس إنجازاً تلقائياً. راقب أثر القيم، حدّد توقّعك، ثم جرّب واشرح القاعدة "
                                  "بكلماتك."));
    _help->show();
    _reveal(_help);
}

// Moves only the reading point; the design, the prediction and the run count are untouched.
void RouteLabGame::_probe(double x) {
    if (_running || _suspended || !_board) return;
    _board->probe_visible = true;
    _board->probe_x = x;
    _update_readings();
}

// Takes x from the slider, where 15 means 1.5, and writes both readings for the current design.
// The second is the area from 0 to x in mission 4 and the slope elsewhere. _change() calls this
// too, so the readings follow the curve as well as the probe.
void RouteLabGame::_update_readings() {
    if (!_board || !_probe_slider) return;
    const double x = _probe_slider->value() / 10.0;
    const QString at = RouteLabModel::number(x);
    if (_readings[0])
        _readings[0]->set_source(QStringLiteral("$x=") + at + QStringLiteral("\\quad f(x)=") +
                                 reading_number(RouteLabModel::height(_level, _design, x), 3) + QStringLiteral("$"));
    if (_readings[1]) {
        if (_level == 4)
            _readings[1]->set_source(QStringLiteral("$\\int_0^{") + at + QStringLiteral("}f(t)\\,dt=") +
                                     reading_number(RouteLabModel::partial_area(_design, x), 4) + QStringLiteral("$"));
        else
            _readings[1]->set_source(QStringLiteral("$f'(x)=") +
                                     reading_number(RouteLabModel::slope(_level, _design, x), 3) + QStringLiteral("$"));
    }
    _board->probe_x = x;
    _board->refresh();
}

// Covers the board, sliders, steppers, choices and helpers. The launch button is left out because
// its state depends on the prediction and the outcome, so _launch(), _finish() and _show_result()
// set it themselves.
void RouteLabGame::_lock(bool locked) {
    if (_board) _board->interaction_enabled = !locked;
    for (QSlider* s : {_probe_slider.data(), _sliders[0].data(), _sliders[1].data()})
        if (s) s->setEnabled(!locked);
    for (const auto& list : {_steppers, _choices})
        for (KitButton* b : list)
            if (b) b->setEnabled(!locked);
    if (_hint_button) _hint_button->setEnabled(!locked);
    if (_guide_button) _guide_button->setEnabled(!locked);
}

// --- the run --------------------------------------------------------------------------------------

void RouteLabGame::_launch() {
    if (_running || _suspended || _prediction < 0 || _view != QLatin1String("mission") || !RouteLabModel::available())
        return;
    if (RouteLabModel::key() != _mission_key) return _lobby();
    if (!RouteLabModel::valid_params(_level, RouteLabModel::design(_design))) return;
    // Ends any drag in progress before the controls are locked, so the handle is not still held
    // during the run.
    if (_board) _board->cancel_drag();
    // Counted at launch, before the outcome is known, so failed runs weigh on the challenge points
    // too. The count stops at 999.
    _runs = std::min(999, _runs + 1);
    _refresh_status();
    _shown_tenth = -1;
    _reduced_run = RouteLabModel::reduced_motion();
    SoundCues::play_sfx(QStringLiteral("click"));
    _running = true;
    _lock(true);
    if (_board) {
        _board->flying = true;
        _board->reveal = false;
        _board->win = false;
        _board->travel = 0;
    }
    if (_launch_button) {
        _launch_button->setEnabled(false);
        _launch_button->setText(QStringLiteral("الروبوت يختبر المسار…"));
    }
    if (_feedback) _feedback->hide();
    _run_token = _token;
    const int token = _token;
    // Reduced motion jumps to the end of the route but still finishes on a later frame, so the
    // result follows the same path as an animated run. The guarded pointer covers the widget being
    // destroyed in between.
    if (_reduced_run) {
        if (_board) {
            _board->travel = 1;
            _board->refresh();
        }
        QPointer<RouteLabGame> self(this);
        FrameClock::instance().next_frame(this, [self, token] {
            if (self) self->_finish(token);
        });
        return;
    }
    // The first animated run of a visit takes 1.8 and repeats take 1.15, in the unit of the frame
    // delta.
    _run_length = _first_run_done ? 1.15 : 1.8;
    _first_run_done = true;
    _run_elapsed = 0;
    _animation_paused = false;
    if (_board) _board->refresh();
    // Draws the start and the 0% label at once, without waiting for the first clock tick. A delta
    // of 0 cannot complete the run, so registering the callback afterwards is fine.
    _frame(0);
    _frame_id = FrameClock::instance().on_frame(this, [this](double dt) { _frame(dt); });
}

void RouteLabGame::_frame(double dt) {
    if (!_running || _animation_paused) return;
    _run_elapsed = std::min(_run_length, _run_elapsed + dt);
    const double travel = _run_length > 0 ? _run_elapsed / _run_length : 1.0;
    if (_board) {
        _board->travel = travel;
        _board->move_robot();
    }
    // The label changes only when a new tenth is reached: travel 0.57 shows 50%. The small
    // addition keeps a product just under a whole number, such as 2.9999999999, from falling back
    // a tenth.
    const int tenth = std::min(10, int(std::floor(travel * 10 + 1e-9)));
    if (tenth != _shown_tenth && _launch_button) {
        _shown_tenth = tenth;
        _launch_button->setText(QStringLiteral("اختبار الإمداد · %1%").arg(tenth * 10));
    }
    if (_run_elapsed >= _run_length) {
        // The callback is removed first because _finish() may postpone itself while suspended and
        // leave _running set; frames still arriving would then call it again and again.
        _stop_animation();
        _finish(_run_token);
    }
}

// An id of 0 means no callback is registered, so this can be called repeatedly.
void RouteLabGame::_stop_animation() {
    if (_frame_id) FrameClock::instance().remove(_frame_id);
    _frame_id = 0;
    _animation_paused = false;
}

// Closes a run once: a stale token, or a run already closed, returns at once. The verdict comes
// from evaluating the design and prediction, not from what the board shows.
void RouteLabGame::_finish(int token) {
    if (token != _token || !_running || !_board) return;
    // While suspended the run stays open, with the controls still locked, and only the pending
    // flag is set; the result appears when _finish() is called again.
    if (_suspended) {
        _finish_pending = true;
        return;
    }
    if (!RouteLabModel::available() || RouteLabModel::key() != _mission_key) return _lobby();
    const QVariantList design = RouteLabModel::design(_design);
    const RouteEvaluation e = RouteLabModel::evaluate(_level, design, _prediction);
    _running = false;
    _lock(false);
    _board->flying = false;
    // Nothing is recorded on this path, and the launch button stays disabled while the text asks
    // the user to reopen the mission.
    if (!e.valid) {
        if (_launch_button) _launch_button->setEnabled(false);
        _feedback_title->setText(QStringLiteral("تعذّر التحقق من التجربة"));
        _feedback_text->setText(QStringLiteral("أعد فتح المهمة؛ لم يُسجّل إنجاز غير متحقق."));
        _feedback->show();
        _board->refresh();
        return;
    }
    _board->reveal = true;
    _board->win = e.ok;
    _board->refresh();
    _show_result(e);
}

// Order matters here: the success is saved first, then the text is composed, possibly replaced by
// the alternative-design message, then a save failure is appended, and finally the buttons under
// it are rebuilt.
void RouteLabGame::_show_result(const RouteEvaluation& e) {
    const RouteLevel l = RouteLabModel::level(_level);
    _feedback->show();
    _feedback_title->setText(e.ok ? QStringLiteral("وصلت الطاقة — أحسنت التصميم!") : QStringLiteral("لنراجع ما حدث على المسار"));
    PageKit::set_colour(_feedback_title, e.ok ? RIGHT : WRONG);
    bool save_failed = false;
    // Only the first saved success of a visit is recorded. If saving fails, _recorded stays false
    // and the next success tries again. Free practice passes 0 as its run count.
    if (e.ok && !_recorded) {
        _last_save_ok =
            RouteLabModel::record(_level, RouteLabModel::design(_design), _prediction, _assisted, _challenge ? _runs : 0);
        save_failed = !_last_save_ok;
        if (_last_save_ok) {
            _recorded = true;
            _earned = _challenge ? RouteLabModel::challenge_points(_runs, _assisted) : 0;
            // Kept as the reference that a later alternative design must differ from.
            _first_design = _design;
        }
    }
    // Read after the save, so the best score and the next mission already take this success into
    // account.
    const RouteCompletions done = RouteLabModel::completed();
    SoundCues::play_sfx(e.ok ? QStringLiteral("correct") : QStringLiteral("wrong"));
    if (e.ok) RescueBurst::show_on(_board, _u, _reduced_run);

    QString text;
    if (e.ok) text = QStringLiteral("توقّعك صحيح والمسار حقّق الشروط. ");
    else if (e.route_ok)
        text = QStringLiteral("المسار يحقّق الهدف، لكن توقّعك يحتاج مراجعة. افهم السبب قبل إعادة التشغيل. ");
    else if (e.prediction_ok) text = QStringLiteral("توقّعك صحيح؛ نعدّل المسار ليحقّق الهدف. ");
    else text = QStringLiteral("قارن توقّعك بما يظهر على الرسم، ثم جرّب من جديد. ");
    // The note's closing space goes: before a line break Qt draws it, shifting an Arabic line.
    text = text.trimmed() + QStringLiteral("\n") + RouteLabModel::evidence(_level, _design);
    // Lists every condition after success and failure alike, so a failed run shows which ones were
    // met.
    for (const RouteCondition& c : RouteLabModel::conditions(_level, RouteLabModel::design(_design)))
        text += QStringLiteral("\n") + (c.ok ? QStringLiteral("✓ ") : QStringLiteral("○ ")) + c.label;
    if (e.ok) {
        text += QStringLiteral("\nنجحت مهمة: ") + RouteLabModel::PURPOSES.value(_level) +
                QStringLiteral(". المحطة مضاءة الآن.");
        if (_challenge) {
            // Once saved, the score stays that of the recorded run: after a success on run 2, a
            // repeat as run 3 still shows the points for 2 runs. Before that, it is worked out
            // from the current count.
            const int score = _recorded ? _earned : RouteLabModel::challenge_points(_runs, _assisted);
            const int best = done.value(l.id).best_score;
            if (score > 0) {
                text += QStringLiteral("\nنتيجة الجولة: %1 من 1000 · أفضل نتيجة محفوظة: %2").arg(score).arg(best);
                if (!save_failed) text += QStringLiteral("\n") + RouteLabModel::accuracy_medal(score);
                text += QStringLiteral("\nلتحسين الرقم، ابدأ تحديًا جديدًا؛ إعادة التشغيل هنا للتدريب.");
            } else {
                text += QStringLiteral("\nتدريب بمثال مرشد؛ لم يتغيّر الرقم القياسي.");
            }
        }
        text += QStringLiteral("\nخطوتك التالية: راجع الشرط الذي فهمته، ثم اختر محطة أخرى.");
    }
    _feedback_text->setText(text);

    if (e.ok && _alt_active) {
        // A correct run with a design that is not distinct from the first leaves the search
        // active, so the user can go on trying. This branch never saves again, because
        // _alternative() requires an earlier recorded success.
        if (RouteLabModel::distinct_design(_level, RouteLabModel::design(_first_design), RouteLabModel::design(_design))) {
            _alt_active = false;
            _alt_complete = true;
            _feedback_title->setText(QStringLiteral("حلّان صحيحان — اكتشفت مرونة التصميم!"));
            const QString a = l.params[0].label, b = l.params[1].label;
            // All the values go into one arg() call, so a percent sign inside a label would not be
            // taken for a placeholder.
            _feedback_text->setText(QStringLiteral("الأول: %1 = %2، %3 = %4\nالجديد: %5 = %6، %7 = %8")
                                        .arg(a, RouteLabModel::number(_first_design.value(0)), b,
                                             RouteLabModel::number(_first_design.value(1)), a,
                                             RouteLabModel::number(_design.value(0)), b,
                                             RouteLabModel::number(_design.value(1))) +
                                    QStringLiteral("\n") + RouteLabModel::evidence(_level, _design) +
                                    QStringLiteral("\nتحققت الشروط نفسها بطريقتين. اكتشاف اختياري للجلسة؛ إنجازك وسجلك "
                                                   "محفوظان دون نقاط إضافية."));
        } else {
            _feedback_title->setText(QStringLiteral("التصميم صحيح؛ ابحث عن حل آخر"));
            _feedback_text->setText(QStringLiteral("هذه قيم تصميمك الأول؛ لم تكتشف حلًا مختلفًا بعد. غيّر المعاملين معًا مع "
                                                   "الحفاظ على شروط المحطة، ثم توقّع واختبر. إنجازك الأساسي محفوظ."));
        }
        _refresh_status();
    }
    if (save_failed)
        _feedback_text->setText(_feedback_text->text() +
                                QStringLiteral("\nتعذّر حفظ الإنجاز محلياً؛ لم نفقد نتيجة هذه التجربة، ويمكنك المحاولة "
                                               "مجدداً."));

    // Removed after every run, including a failed one, so these buttons are present only when the
    // latest run succeeded. Hiding them first takes them off the page whatever the timing of the
    // deletion.
    for (const QPointer<QWidget>& w : _result_controls)
        if (w) {
            w->hide();
            Node::queue_free(w);
        }
    _result_controls.clear();
    if (e.ok) {
        // A negative result means no mission is left, and the badge takes the place of the
        // next-station button.
        const int next = RouteLabModel::next_mission(done);
        QList<QWidget*> added;
        if (next >= 0) {
            KitButton* go = _button(QStringLiteral("المحطة التالية · أقرأ مهمتها"), Style::Primary,
                                    [this, next] { _brief(next); });
            go->setObjectName(QStringLiteral("RouteLabNextStation"));
            added << go;
        } else {
            QLabel* badge = _label(QStringLiteral("وسام مهندس الإنقاذ — المنارة مضاءة بالكامل!"), 18);
            badge->setObjectName(QStringLiteral("RescueBadge"));
            added << badge;
        }
        // Offered only after a saved success, when the model knows another solution and no search
        // is under way or already completed.
        if (_recorded && !_alt_complete && !_alt_active &&
            RouteLabModel::has_alternative(_level, RouteLabModel::design(_first_design))) {
            KitButton* alt = _button(QStringLiteral("حلّها بطريقة أخرى · استكشاف اختياري"), Style::Plain,
                                     [this] { _alternative(); });
            alt->setObjectName(QStringLiteral("AlternateDesignButton"));
            added << alt;
        }
        KitButton* map = _button(QStringLiteral("خريطة الإنقاذ"), Style::Plain, [this] { _lobby(); });
        map->setObjectName(QStringLiteral("RouteLabMapButton"));
        added << map;
        if (_challenge) {
            const int level = _level;
            KitButton* again = _button(QStringLiteral("تحدٍّ جديد لنفس المحطة"), Style::Plain,
                                       [this, level] { _mission(level, true); });
            again->setObjectName(QStringLiteral("RouteLabNewChallenge"));
            added << again;
        }
        for (QWidget* w : added) {
            _feedback_column->addWidget(w);
            w->show();
            _result_controls << w;
        }
        // Second in the panel, right under the title; only while the escape room's screen exists.
        if (ScreenRegistry::instance().exists(RescueJourney::SCENES.value(QStringLiteral("escape")))) {
            const int clue = RescueJourney::ROUTE_TOPIC[size_t(_level)];
            KitButton* bridge = _button(QStringLiteral("أتابع القصة في القسم · ") + EscapeModel::NAMES.value(clue),
                                        Style::Primary, [this, clue] { _journey_to(clue); });
            bridge->setObjectName(QStringLiteral("JourneyToEscape"));
            _feedback_column->insertWidget(1, bridge);
            bridge->show();
            // Listed with the other result controls so that the next run removes it too; otherwise
            // each success would add another one.
            _result_controls << bridge;
        }
    }
    if (_launch_button) {
        // A repeat needs no new prediction, since the current one is still set; changing the
        // design clears it and disables the button again.
        _launch_button->setEnabled(true);
        _launch_button->setText(QStringLiteral("أعيد تجربة المسار"));
    }
    const int token = _token;
    QPointer<RouteLabGame> self(this);
    // Waits two frames so the layout can place the newly added controls before the panel's
    // position is measured. Widget and token are checked again, because the page may have changed
    // by then.
    FrameClock::instance().next_frame(this, [self, token] {
        if (!self) return;
        FrameClock::instance().next_frame(self, [self, token] {
            if (self && token == self->_token && self->_feedback)
                self->_scroll->verticalScrollBar()->setValue(self->_feedback->mapTo(self->_body, QPoint(0, 0)).y());
        });
    });
}

// Opens the optional search for a second solution. The recorded result and _first_design stay as
// they are, and the current values remain the starting point; only the prediction is cleared, so a
// fresh choice is needed before launching.
void RouteLabGame::_alternative() {
    if (_suspended || _running || !_recorded || _alt_complete || !_board || !RouteLabModel::available() ||
        RouteLabModel::key() != _mission_key ||
        !RouteLabModel::has_alternative(_level, RouteLabModel::design(_first_design)))
        return;
    _alt_active = true;
    _prediction = -1;
    _plain_choices();
    if (_launch_button) {
        _launch_button->setEnabled(false);
        _launch_button->setText(QStringLiteral("غيّر التصميم ثم اختر توقّعك"));
    }
    if (_feedback) _feedback->hide();
    if (_help) {
        _help->setText(QStringLiteral("تحدٍّ جانبي: حقّق شروط المحطة نفسها بقيم تختلف عن تصميمك الأول. غيّر معاملًا ثم عوّض "
                                      "بالآخر. يمكنك تجاهل التحدي؛ إنجازك وسجلك محفوظان."));
        _help->show();
    }
    _refresh_status();
    if (_sliders[0]) _reveal(_sliders[0]);
}
