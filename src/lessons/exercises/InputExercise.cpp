/*
 * Runs one typed exercise from a JSON card: setup stores the card and fills the statement, hints
 * and settings, and a submitted text goes through grade. The local validator decides first; an
 * answer it calls neither correct nor wrong goes on to the AI service through ask_ai, after_budget
 * and _on_grading_completed, which run after the submit call has returned. _waiting_ai blocks new
 * submissions meanwhile, and _generation, raised by a new card and by a request about to be sent,
 * tells a late result from a current one. _solved stops further submissions after a success.
 */
#include "lessons/exercises/InputExercise.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/answers/GlobalMathValidator.h"
#include "lessons/exercises/ExerciseLook.h"
#include "lessons/solution/StepByStepPanel.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {
// A damaged card may hold a number or null where a text belongs; get<std::string> would throw on
// it, so it reads as empty.
QString text_of(const json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}
}  // namespace

InputExercise::InputExercise(QWidget* parent)
    : BaseExercise(parent), _card(std::make_unique<json>(json::object())), _answer_spec(std::make_unique<json>(json::object())) {
    setObjectName(QStringLiteral("InputExercise"));
    build_layout();
}

InputExercise::~InputExercise() = default;

// The exercise's layout, as hosts know it: BottomPanel/UI/{QuestionLabel, AnswerInput,
// FeedbackLabel, Buttons/{SubmitButton, HintButton}}, and the hint banner over it.
void InputExercise::build_layout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _bottom_panel = new MarginContainer(this);
    _bottom_panel->setObjectName(QStringLiteral("BottomPanel"));
    outer->addWidget(_bottom_panel);

    _ui = new ExerciseLook::Card(1.0, _bottom_panel);
    _ui->setObjectName(QStringLiteral("UI"));
    _bottom_panel->add(_ui);
    QVBoxLayout* column = _ui->column();
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();

    _progress_label = ExerciseLook::text(QStringLiteral("ProgressLabel"), {}, 15, 1.0, colours.muted, _ui);
    _progress_label->setAlignment(Qt::AlignCenter);
    _progress_label->hide();  // until there is a count to show
    column->addWidget(_progress_label);
    _question_label = ExerciseLook::math(QStringLiteral("QuestionLabel"), 22, 1.0, _ui);
    column->addWidget(_question_label);
    _answer_input = ExerciseLook::answer_field(QStringLiteral("AnswerInput"), 1.0, _ui);
    column->addWidget(_answer_input);
    _feedback_label = ExerciseLook::math(QStringLiteral("FeedbackLabel"), 18, 1.0, _ui);
    _feedback_label->hide();  // until there is something to say
    column->addWidget(_feedback_label);

    auto* buttons = new QWidget(_ui);
    buttons->setObjectName(QStringLiteral("Buttons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    _submit = ExerciseLook::button(QStringLiteral("SubmitButton"), QStringLiteral("تحقّق"), 1.0, true, 17, buttons);
    _hint = ExerciseLook::button(QStringLiteral("HintButton"), QStringLiteral("💡 تلميح"), 1.0, false, 16, buttons);
    row->addWidget(_submit, 1);
    row->addWidget(_hint, 1);
    column->addWidget(buttons);

    connect(_submit, &QPushButton::clicked, this, &InputExercise::submit_current_input);
    connect(_hint, &QPushButton::clicked, this, &InputExercise::request_hint);
    connect(_answer_input, &QLineEdit::returnPressed, this, &InputExercise::submit_current_input);

    popup_hint_manager = ExerciseLook::hint_banner(this);
}

// The constructor built the layout at a unit of 1. restyle goes first because it sets the _unit by
// which add_actions sizes its buttons. A host that provides the actions also gets the card without
// a scroll area.
void InputExercise::_on_ready() {
    restyle();
    if (!host_provides_actions) {
        add_actions();
        move_into_scroll();
    }
}

void InputExercise::restyle() {
    _unit = StudyUiMetrics::scale_for(this);
    const auto u = [this](double v) { return int(std::round(v * _unit)); };
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();
    ExerciseLook::paint_page(this);
    PremiumUI::responsive_margin(_bottom_panel, _unit, 560);
    _ui->set_box(PremiumUI::pane(_unit));
    _ui->column()->setSpacing(u(14));
    _ui->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    _bottom_panel->layout()->setAlignment(_ui, Qt::AlignVCenter);

    _progress_label->setFont(PageKit::font(u(15)));
    PageKit::set_colour(_progress_label, colours.muted);
    _question_label->set_font_size(u(22));
    _answer_input->setMinimumHeight(u(48));
    _answer_input->setFont(PageKit::font(u(20)));
    _feedback_label->set_font_size(u(18));
    PremiumUI::button(_submit, _unit, true);  // the kit's look at this unit, then the exercise's sizes
    PremiumUI::button(_hint, _unit, false);
    _submit->setMinimumSize(u(160), u(48));
    Themes::set_font_size_override(_submit, QStringLiteral("font_size"), u(17));
    _hint->setMinimumSize(u(140), u(48));
    Themes::set_font_size_override(_hint, QStringLiteral("font_size"), u(16));
    if (auto* row = qobject_cast<QBoxLayout*>(_submit->parentWidget()->layout())) row->setSpacing(u(10));
    fit_buttons();
}

// Side by side when both fit at their least widths, one above the other on narrower phones.
void InputExercise::fit_buttons() {
    auto* row = qobject_cast<QBoxLayout*>(_submit->parentWidget()->layout());
    if (!row || !_bottom_panel) return;
    const QMargins card = _ui->column()->contentsMargins();
    const int room = _bottom_panel->width() - _bottom_panel->margin_left() - _bottom_panel->margin_right() -
                     card.left() - card.right() - int(std::round(14 * _unit));  // a scroll bar's width
    // At a unit of 1 this is 160 + 140 + 10 = 310. A panel 360 wide with margins of 16 and card
    // margins of 20 on each side has 360 - 32 - 40 - 14 = 274 of room, so the buttons are stacked.
    const int needed = _submit->minimumWidth() + _hint->minimumWidth() + row->spacing();
    row->setDirection(room >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void InputExercise::resizeEvent(QResizeEvent* e) {
    BaseExercise::resizeEvent(e);
    // At the end of the frame, once the page margins have followed the new width.
    if (!has_entered() || _fit_pending) return;
    // Several resizes before the deferred call runs lead to one fit; the first fit comes from
    // restyle.
    _fit_pending = true;
    FrameClock::instance().call_deferred(this, [this] {
        _fit_pending = false;
        fit_buttons();
    });
}

void InputExercise::add_actions() {
    auto* actions = new QWidget(_ui);
    actions->setObjectName(QStringLiteral("Actions"));
    auto* column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(10 * _unit)));
    KitButton* steps = ExerciseLook::button(QStringLiteral("StepByStepButton"), QStringLiteral("الحل خطوة بخطوة"), _unit,
                                            false, 16, actions);
    column->addWidget(steps);
    connect(steps, &QPushButton::clicked, this, &InputExercise::open_step_by_step);
    // The smart teacher belongs to the AI teacher; until its panel exists there is nothing to open.
    if (ScreenRegistry::instance().exists(SMART_TEACHER_PATH)) {
        KitButton* teacher = ExerciseLook::button(QStringLiteral("SmartTeacherButton"), QStringLiteral("صحّح بالأستاذ الذكي"),
                                                  _unit, false, 16, actions);
        column->addWidget(teacher);
        connect(teacher, &QPushButton::clicked, this, &InputExercise::open_smart_teacher);
    }
    _ui->column()->addWidget(actions);
}

// Takes the finished card out of the panel's layout and puts it between two stretches in a scroll
// body: a short exercise stays centred in the height, a long one scrolls. The widgets themselves
// are kept, so pointers and connections to them stay valid.
void InputExercise::move_into_scroll() {
    const PageKit::ScrollBody page = PageKit::scroll_body(_bottom_panel, 0);
    page.scroll->setObjectName(QStringLiteral("InputScroll"));
    page.body->setObjectName(QStringLiteral("InputBody"));
    _bottom_panel->layout()->removeWidget(_ui);
    page.column->addStretch(1);
    page.column->addWidget(_ui);
    page.column->addStretch(1);
    _bottom_panel->add(page.scroll);
    // Qt hides a widget when its parent changes, so the card has to be shown again.
    _ui->show();
}

void InputExercise::setup(const json& card) {
    ++_generation;  // an AI answer still on its way belongs to the card before
    _waiting_ai = false;
    *_card = card.is_object() ? card : json::object();
    const json& c = *_card;
    // A missing key reads as null, so the type checks below fail and the defaults apply. The null
    // is static because a reference to it is returned.
    const auto field = [&c](const char* key) -> const json& {
        static const json none;
        const auto it = c.find(key);
        return it != c.end() ? *it : none;
    };
    *_answer_spec = field("answer_spec").is_object() ? field("answer_spec") : json::object();
    _statement = text_of(field("question"));
    _question_label->set_source(_statement);

    if (exercise_id.isEmpty()) exercise_id = QString::fromStdString(FlashcardManager::card_id(c));
    academic_year = text_of(field("level"));
    stream_tags.clear();
    if (field("streams").is_array())
        for (const json& s : field("streams"))
            if (s.is_string()) stream_tags << QString::fromStdString(s.get<std::string>());
    // A bank's number, kept in a sane range so a damaged card cannot overflow the award.
    base_xp = field("base_xp").is_number() ? int(std::lround(std::clamp(field("base_xp").get<double>(), 0.0, 100000.0))) : 100;

    scaffolded_hints.clear();
    if (field("solution_steps").is_array()) {
        for (const json& step : field("solution_steps")) {
            // A step is either an object with a "text" or a plain string; another kind reads as
            // empty and gives no hint.
            const QString text = step.is_object() ? text_of(step.value("text", json())) : text_of(step);
            if (!text.trimmed().isEmpty()) scaffolded_hints << text;
        }
    }
    const QString hint = text_of(field("hint"));
    if (scaffolded_hints.isEmpty() && !hint.isEmpty()) scaffolded_hints << hint;
}

void InputExercise::set_progress(int n, int total) {
    // Without a positive total there is no count to show and the label stays as it was.
    // PageKit::ltr wraps the "3 / 10" part, which would otherwise sit in right-to-left text.
    if (total <= 0) return;
    _progress_label->setText(QStringLiteral("تمرين ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(n).arg(total)));
    if (!_progress_shown_once) _progress_label->show();  // a host that hid it afterwards keeps it hidden
    _progress_shown_once = true;
}

// One line per step that has a text, with its rule in brackets: text "x = 2" and rule "a + b" give
// "• x = 2  (a + b)". The card's hint stands in when the steps give nothing. The result goes to
// the AI as the reference to grade by and to the smart teacher.
QString InputExercise::reference_solution() const {
    QString out;
    const auto steps = _card->find("solution_steps");
    if (steps != _card->end() && steps->is_array()) {
        for (const json& step : *steps) {
            if (step.is_object()) {
                const QString text = text_of(step.value("text", json()));
                if (text.isEmpty()) continue;
                out += QStringLiteral("• ") + text;
                const QString rule = text_of(step.value("rule", json()));
                if (!rule.isEmpty()) out += QStringLiteral("  (") + rule + QLatin1Char(')');
                out += QLatin1Char('\n');
            } else if (const QString text = text_of(step); !text.trimmed().isEmpty()) {
                out += QStringLiteral("• ") + text + QLatin1Char('\n');
            }
        }
    }
    const QString hint = text_of(_card->value("hint", json()));
    if (out.trimmed().isEmpty() && !hint.isEmpty()) out = hint;
    return out.trimmed();
}

void InputExercise::show_feedback(const QString& text, Tone tone) {
    // A math label typesets the text and never reads it as markup, whoever wrote it.
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();
    _feedback_label->set_color(tone == Tone::Success ? colours.success : tone == Tone::Error ? colours.error : colours.text);
    _feedback_label->set_source(text);
    _feedback_label->show();
}

void InputExercise::submit_current_input() {
    if (_solved || _waiting_ai || !_answer_input) return;
    grade(_answer_input->text());
}

// A blank answer gets a message but is not counted as a failure. The status stays empty when no
// MathValidator service is registered, and an empty or unknown status leads to the AI, so a spec
// the validator cannot judge does not fail the pupil here.
void InputExercise::grade(const QString& text) {
    if (text.trimmed().isEmpty()) {
        show_feedback(BLANK, Tone::Error);
        return;
    }
    QString status;
    if (Services::find(QStringLiteral("MathValidator"))) status = GlobalMathValidator::grade(*_answer_spec, text).status;
    if (status == QLatin1String("correct")) {
        // Set before the award: exercise_completed can reach its host inside that call, and a
        // submission made from there must already be refused.
        _solved = true;
        show_feedback(RIGHT, Tone::Success);
        _award_success();
    } else if (status == QLatin1String("wrong")) {
        // Shown first: a host may remove the exercise when it hears of the failure.
        show_feedback(NOT_RIGHT + text_of(_card->value("hint", json())), Tone::Error);
        _award_failure();
    } else {
        ask_ai(text);
    }
}

QObject* InputExercise::budget() const { return Services::find(QStringLiteral("TeacherDailyBudget")); }

// Names the learner the budget counts for. The value is taken when the answer is submitted and
// compared again before sending and on the result, which is how a change of learner is noticed.
QString InputExercise::budget_owner() const {
    QObject* b = budget();
    return b ? MetaCall::value(b, "owner", {QVariant::fromValue<QObject*>(window())}).toString() : QString();
}

// _on_grading_completed compares the service's feedback with this text, so the service's own
// wording comes before the constant.
QString InputExercise::daily_limit_message() const {
    const QString own = Services::read_text(Services::find(QStringLiteral("AI")), "DAILY_LIMIT_MESSAGE");
    return own.isEmpty() ? DAILY_LIMIT_MESSAGE : own;
}

// An ancestor queued for deletion counts as gone, although this object still exists until the
// queue is emptied.
bool InputExercise::in_tree() const {
    for (const QObject* n = this; n; n = n->parent())
        if (Node::is_queued_for_deletion(n)) return false;
    const Stage* stage = Stage::instance();
    return stage && stage->in_tree(this);
}

void InputExercise::ask_ai(const QString& text) {
    QObject* ai = Services::find(QStringLiteral("AI"));
    if (!ai || !MetaCall::has_method(ai, "grade_text") || !MetaCall::value(ai, "has_key", {}).toBool()) {
        show_feedback(OFFLINE, Tone::Error);
        _award_failure();
        return;
    }
    // Set before the deferred call, so a second press in between is ignored. A later step that
    // gives up on the request while this card is still in use must clear it, or no further answer
    // is accepted.
    _waiting_ai = true;
    const QString owner = budget_owner();
    show_feedback(PREPARING);
    // The budget answers after a wait: the pupil may edit, the learner may change, the exercise
    // may go; all of it is checked again before anything is sent.
    const quint64 generation = _generation;
    QPointer<InputExercise> self(this);
    FrameClock::instance().call_deferred(this, [self, owner, text, generation] {
        if (self) self->after_budget(owner, text, generation);
    });
}

// Second half of ask_ai, one deferred call later. A removed exercise or a new card ends it
// silently, a changed learner only frees the field, and the remaining refusals also show a
// message. Without a budget service the remaining count is 0, so nothing is sent.
void InputExercise::after_budget(const QString& owner, const QString& text, quint64 generation) {
    if (!in_tree()) return;
    if (generation != _generation) return;  // another card since: its own state is already fresh
    QObject* b = budget();
    const int remaining = b ? MetaCall::value(b, "remaining", {QVariant::fromValue<QObject*>(window())}, 0).toInt() : 0;
    if (budget_owner() != owner) {
        _waiting_ai = false;
        return;
    }
    // The raw texts are compared, so even an added space counts as a change and the pupil has to
    // submit again.
    if (_solved || !_answer_input || _answer_input->text() != text) {
        _waiting_ai = false;
        show_feedback(CHANGED);
        return;
    }
    if (remaining <= 0) {
        _waiting_ai = false;
        show_feedback(daily_limit_message());
        return;
    }
    QObject* ai = Services::find(QStringLiteral("AI"));
    if (!ai || MetaCall::value(ai, "is_busy", {}, false).toBool()) {
        _waiting_ai = false;
        show_feedback(NOT_STARTED);
        return;
    }
    show_feedback(GRADING);
    // Raising the counter gives the request its own number: from 4 it becomes 5, and a new card
    // then makes it 6, so a result for request 5 no longer matches and is dropped.
    _request = ++_generation;
    _request_owner = owner;
    // One result per request: connected once, and dropped when it arrives. Connected before the
    // call, so a refusal the service reports at once is heard too.
    if (!_grading) {
        // The service is known here as a plain QObject, so its signal is looked up by name at run
        // time and its arguments are checked against the slot. The signature string must match the
        // slot's declaration exactly; a change to one needs the same change in the other.
        const int slot_index = metaObject()->indexOfSlot("_on_grading_completed(bool,double,QString)");
        const QMetaMethod slot = metaObject()->method(slot_index);
        const QMetaObject* meta = ai->metaObject();
        for (int i = 0; i < meta->methodCount() && !_grading; ++i) {
            const QMetaMethod signal = meta->method(i);
            if (signal.methodType() == QMetaMethod::Signal && signal.name() == "grading_completed" &&
                QMetaObject::checkConnectArgs(signal, slot))
                _grading = connect(ai, signal, this, slot);
        }
    }
    // Without a way to hear the result the request would wait for ever: it is not sent.
    if (!_grading || !MetaCall::call(ai, "grade_text", {_statement, text, AI_MAX_POINTS, reference_solution()})) {
        // Disconnecting an empty connection does nothing, so this branch serves both a signal not
        // found and a call that failed.
        disconnect(_grading);
        _grading = {};
        _waiting_ai = false;
        show_feedback(NOT_STARTED);
    }
}

void InputExercise::_on_grading_completed(bool success, double score, const QString& feedback) {
    // Dropped before the checks, so a stale result also frees the connection for the next request.
    // A pass needs both success and a score of at least PASS_MARK; a graded score below it is a
    // failed attempt whatever the feedback says.
    disconnect(_grading);
    _grading = {};
    if (!_waiting_ai || _request != _generation || !in_tree()) return;
    _waiting_ai = false;
    // _waiting_ai is already cleared at this point, so the learner now present can submit, while
    // the old result brings neither award nor failure.
    if (budget_owner() != _request_owner) return;  // graded for a learner who has left
    const QString limit = daily_limit_message();
    const bool passed = success && score >= PASS_MARK;
    if (!feedback.trimmed().isEmpty()) show_feedback(feedback, passed ? Tone::Success : Tone::Neutral);
    if (passed) {
        _solved = true;
        _award_success();
    } else if (success || feedback.trimmed() != limit) {
        _award_failure();  // a spent day, found by the service itself, is no failed attempt
    }
}

void InputExercise::open_step_by_step() {
    PageKit::play_click();
    const auto steps = _card->find("solution_steps");
    if (steps == _card->end() || !steps->is_array() || steps->empty()) {
        show_feedback(NO_STEPS);
        return;
    }
    // A panel that is closing but not yet deleted does not count, so the solution can be opened
    // again at once.
    for (auto* open : findChildren<StepByStepPanel*>(Qt::FindDirectChildrenOnly))
        if (!Node::is_queued_for_deletion(open)) return;  // two presses in one frame open one panel
    auto* panel = new StepByStepPanel(this);
    panel->open(_statement, *steps);
}

void InputExercise::open_smart_teacher() {
    if (findChild<QWidget*>(SMART_TEACHER_OVERLAY, Qt::FindDirectChildrenOnly)) return;
    // Created before the overlay, so when nothing comes back no empty layer is left over the
    // exercise. It has no parent until it is placed in the frame further down.
    QWidget* teacher = ScreenRegistry::instance().instantiate(SMART_TEACHER_PATH);
    if (!teacher) return;
    PageKit::play_click();
    auto* overlay = new Layer(SMART_TEACHER_LAYER, this);
    overlay->setObjectName(SMART_TEACHER_OVERLAY);
    const auto [frame, column] = ExerciseLook::overlay_frame(overlay, QStringLiteral("SmartTeacherFrame"), _unit, 10);
    // Opaque, in the mode's page colour: the teacher's texts take the mode's ink.
    frame->setAutoFillBackground(true);
    QPalette colours = frame->palette();
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_DARK);
    frame->setPalette(colours);
    // Both the close button and the back button manager hold this closure. The guard turns null
    // once the overlay is deleted, and the queued check covers the time before that, so a second
    // call does nothing.
    QPointer<Layer> guard(overlay);
    const auto close = [guard] {
        if (!guard || Node::is_queued_for_deletion(guard)) return;
        guard->hide();
        Node::queue_free(guard);
    };
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(overlay, close);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    KitButton* close_button = ExerciseLook::button(QStringLiteral("CloseButton"), QStringLiteral("إغلاق ✕"), _unit, false, 16, frame);
    close_button->set_autowrap(false);
    close_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(close_button);
    column->addLayout(row);
    teacher->setParent(frame);
    column->addWidget(teacher, 1);
    // With the overlay as context the connection ends together with it.
    connect(close_button, &QPushButton::clicked, overlay, close);
    // Two arguments are tried first; when that call fails, setup is called with a third text
    // argument.
    if (!MetaCall::call(teacher, "setup", {_statement, reference_solution()}))
        MetaCall::call(teacher, "setup", {_statement, reference_solution(), QString()});
    // Shown after setup has been called, then raised above the other children of the exercise.
    overlay->show();
    overlay->raise();
}
