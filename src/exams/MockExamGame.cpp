/*
 * Runs a timed written exam: ready() fills the model, builds the widgets and registers with the
 * frame clock. The model holds solutions, marks, feedback and time, while the widgets show the one
 * exercise at _index. A hand mark goes from the slider through on_slider to the model; an AI mark
 * reaches the model first and then the slider, with its signals blocked. _finish_exam ends the
 * exam, whether the dialog, finish_now or the clock asks for it, and lays the results over the
 * page. With an empty bank the exercise widgets are not built and their pointers stay null.
 */
#include "exams/MockExamGame.h"

#include "engine/Dialogs.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "exams/ExamKit.h"
#include "exams/MockExamModel.h"
#include "learner/review/FlashcardManager.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {
const QString TITLE = QStringLiteral("✎ امتحان تجريبي مُوقّت");
const QString BACK_TO_MENU = QStringLiteral("رجوع للقائمة");

// Turns points into slider steps. A slider holds only whole numbers, so marks travel as counts of
// POINT_STEP: three steps' worth of points gives 3. Rounding matters because the division may land
// just under a whole number, and truncation would then lose a step.
int quarters(double value) { return int(std::lround(value / MockExamModel::POINT_STEP)); }

// Looked up again on each call instead of being stored, and the callers check the result for null
// before they use it.
BackButtonManager* navigation() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
}  // namespace

// The last number counts the characters from the end of the inserted text back to where the caret
// belongs. For \dfrac{}{} the 3 spans "}", "{" and "}", which leads into the first pair of braces;
// for \sqrt{} the 1 spans just the closing brace; a 0 leaves the caret after the symbol.
const MockExamGame::MathKey MockExamGame::_MATH_KEYS[12] = {
    {"÷", "\\div ", 0}, {"×", "\\times ", 0}, {"√", "\\sqrt{}", 1}, {"π", "\\pi ", 0},
    {"x²", "^{2}", 0},  {"xⁿ", "^{}", 1},     {"½", "\\dfrac{}{}", 3}, {"≤", "\\le ", 0},
    {"≥", "\\ge ", 0},  {"≠", "\\ne ", 0},    {"∞", "\\infty ", 0},  {"∈", "\\in ", 0},
};

// The model exists from construction, so model() can be called before ready(), but the exercises
// and widgets arrive only in ready().
MockExamGame::MockExamGame(QWidget* parent) : Screen(parent), _model(std::make_unique<MockExamModel>()) {
    setObjectName(QStringLiteral("MockExamGame"));
    setLayoutDirection(Qt::RightToLeft);
}

// Takes the frame callback off the clock if one is still registered; _finish_exam sets _frame to
// 0, so a finished exam does not remove it twice. The destructor is defined here because the
// unique_ptr needs the complete MockExamModel type to delete it.
MockExamGame::~MockExamGame() {
    if (_frame) FrameClock::instance().remove(_frame);
}

// Null until show_results has run, and null again once the layer is destroyed, because _results is
// a QPointer. It is defined here, where Layer is a complete type.
Layer* MockExamGame::results() const { return _results.data(); }

// Finds the AI service by name at each use. Callers treat null as "no AI marking", which leaves
// the slider as the way to mark.
QObject* MockExamGame::ai() const { return Services::find(QStringLiteral("AI")); }

// The order matters: _unit comes first because the builders scale their sizes by it, and the model
// is loaded before build_view, which picks the exam body or the empty notice by asking whether the
// model is empty. An empty exam returns early, so no frame callback is registered and _frame stays
// 0.
void MockExamGame::ready() {
    _unit = StudyUiMetrics::scale_for(this);
    _session = GameSessionGuard::install(this);
    const QString year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");
    const QString bank = MockExamModel::bank_for_year(year);
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    // Skipped when the year has no bank or the manager is not registered. The empty() checks in
    // build_view and below then decide which page appears.
    if (!bank.isEmpty() && banks) _model->load(*banks->get_open_problems(bank));
    build_view();
    connect_teacher();
    if (_model->empty()) {
        build_empty();
        return;
    }
    // _show_exercise starts by storing the text field under _index. On this first call the field
    // is still blank and _index is 0, so nothing typed can be overwritten.
    _show_exercise(0);
    // Fills the clock label at once; otherwise it would stay blank until the first tick that
    // reports a change.
    show_time();
    // The lambda holds a QPointer, not a bare this, so a callback that comes after the screen is
    // destroyed does nothing.
    QPointer<MockExamGame> self(this);
    _frame = FrameClock::instance().on_frame(this, [self](double dt) {
        if (self) self->frame(dt);
    });
}

// The AI signals are global: the connections belong to this screen and go with it.
void MockExamGame::connect_teacher() {
    // Called before the empty check in ready(), so the slots can also run on a screen without
    // exercise widgets. Without the service nothing is connected, and marking by hand still works.
    QObject* service = ai();
    if (!service) return;
    MetaCall::connect_signal(service, "correction_started", this, "_on_correction_started()");
    // The slot is named by a string, so the compiler does not check it: a renamed slot or changed
    // argument types must be repeated here. The const QString& parameter is written as plain
    // QString, the normalized form Qt uses.
    MetaCall::connect_signal(service, "grading_completed", this, "_on_grading_completed(bool,double,QString)");
}

// --- view --------------------------------------------------------------------------------------

void MockExamGame::build_view() {
    ExamKit::paint_page(this);
    const int u12 = int(std::lround(12 * _unit));
    // _page is the fixed outer column. What is added to it directly stays in view, while what goes
    // into scroll.column moves with the scroll area.
    _page = new QVBoxLayout(this);
    _page->setContentsMargins(u12, u12 + int(ExamKit::top_inset()), u12, u12 + int(ExamKit::bottom_inset()));
    _page->setSpacing(int(std::lround(8 * _unit)));

    auto* header = new QHBoxLayout;
    QLabel* title = ExamKit::label(TITLE, int(std::lround(20 * _unit)), ExamKit::text(), this, true);
    title->setObjectName(QStringLiteral("TitleLabel"));
    header->addWidget(title, 1);
    _timer = ExamKit::label(QString(), int(std::lround(20 * _unit)), ExamKit::success(), this, true);
    _timer->setObjectName(QStringLiteral("TimerLabel"));
    _timer->setWordWrap(false);
    // The page runs right to left; forcing this label the other way keeps the parts of the clock
    // text in their normal order.
    _timer->setLayoutDirection(Qt::LeftToRight);
    header->addWidget(_timer, 0);
    _page->addLayout(header);

    _progress = ExamKit::label(QString(), int(std::lround(15 * _unit)), ExamKit::muted(), this);
    _progress->setObjectName(QStringLiteral("ProgressLabel"));
    _page->addWidget(_progress);

    const PageKit::ScrollBody scroll = PageKit::scroll_body(this, int(std::lround(10 * _unit)));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("ExamScroll"));
    // Stretch 1 gives the scroll area the height that the header, the progress line and the button
    // rows leave over.
    _page->addWidget(_scroll, 1);
    // Must come after the scroll area has been added, because build_exam_body also appends the
    // navigation row to _page, and that row has to end up below it.
    if (!_model->empty()) build_exam_body(scroll.column);
    else {
        QLabel* empty = ExamKit::label(EMPTY, int(std::lround(18 * _unit)), ExamKit::text(), scroll.body);
        empty->setObjectName(QStringLiteral("EmptyLabel"));
        empty->setAlignment(Qt::AlignCenter);
        scroll.column->addWidget(empty);
    }
    // The trailing stretch takes up spare height, so short content stays at the top of the column.
    scroll.column->addStretch(1);
}

// Runs only when there are exercises. It creates the widgets empty; _show_exercise fills them with
// texts, ranges and marks. The scrolling widgets are children of the body's parent widget, while
// the navigation buttons belong to the screen itself.
void MockExamGame::build_exam_body(QVBoxLayout* body) {
    QWidget* parent = body->parentWidget();
    const auto size = [this](int px) { return int(std::lround(px * _unit)); };

    const ExamKit::Card card = ExamKit::card(parent, _unit, true);
    card.panel->setObjectName(QStringLiteral("StatementCard"));
    _points_line = ExamKit::label(QString(), size(15), ExamKit::muted(), card.panel, true);
    _points_line->setObjectName(QStringLiteral("PointsLabel"));
    card.column->addWidget(_points_line);
    _statement = ExamKit::math(QString(), size(20), card.panel);
    _statement->setObjectName(QStringLiteral("StatementLabel"));
    card.column->addWidget(_statement);
    body->addWidget(card.panel);

    body->addWidget(ExamKit::label(QStringLiteral("حلّك:"), size(16), ExamKit::text(), parent, true));
    _solution = new QPlainTextEdit(parent);
    _solution->setObjectName(QStringLiteral("SolutionInput"));
    _solution->setPlaceholderText(QStringLiteral("اكتب حلّك هنا (استعمل الأزرار أو $...$ للرموز)..."));
    _solution->setFont(PageKit::font(size(16)));
    _solution->setMinimumHeight(size(150));
    _solution->setLayoutDirection(Qt::RightToLeft);
    body->addWidget(_solution);

    auto* keypad = new QWidget(parent);
    keypad->setObjectName(QStringLiteral("MathKeypad"));
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(size(6));
    // The bound of 12 has to match the size of _MATH_KEYS and the range check in _press_key. Six
    // keys go in a row: key 7 gets row 7 / 6 = 1 and column 7 % 6 = 1.
    for (int i = 0; i < 12; ++i) {
        KitButton* key = ExamKit::button(QString::fromUtf8(_MATH_KEYS[i].label), _unit, keypad);
        key->setObjectName(QStringLiteral("MathKey%1").arg(i));
        key->set_autowrap(false);
        key->setMinimumWidth(size(40));
        key->setFont(PageKit::font(size(18), true));
        key->setLayoutDirection(Qt::LeftToRight);  // "≤" and "∈" are not mirrored
        // i is captured by value, since each button must keep its own table index after the loop
        // has moved on.
        connect(key, &QPushButton::clicked, this, [this, i] { _press_key(i); });
        grid->addWidget(key, i / 6, i % 6);
    }
    body->addWidget(keypad);

    KitButton* grade = ExamKit::button(QStringLiteral("صحّح وأعطِ العلامة"), _unit, parent, true);
    grade->setObjectName(QStringLiteral("GradeButton"));
    connect(grade, &QPushButton::clicked, this, &MockExamGame::grade_current);
    body->addWidget(grade);
    KitButton* teacher = ExamKit::button(QStringLiteral("\U0001F9D1\u200D\U0001F3EB صحّح بالكاميرا (الأستاذ الذكي)"), _unit, parent);
    teacher->setObjectName(QStringLiteral("TeacherButton"));
    connect(teacher, &QPushButton::clicked, this, &MockExamGame::open_smart_teacher);
    body->addWidget(teacher);
    body->addWidget(ExamKit::label(QStringLiteral("الأستاذ الذكي يحتاج إنترنت — أو اضبط العلامة يدوياً بالمنزلق (يعمل دون إنترنت)."),
                                   size(13), ExamKit::muted(), parent));
    _status = ExamKit::label(DEFAULT_STATUS, size(15), ExamKit::text(), parent);
    _status->setObjectName(QStringLiteral("StatusLabel"));
    body->addWidget(_status);

    auto* mark_row = new QHBoxLayout;
    mark_row->addWidget(ExamKit::label(QStringLiteral("العلامة:"), size(16), ExamKit::text(), parent, true), 0);
    _slider = new QSlider(Qt::Horizontal, parent);
    _slider->setObjectName(QStringLiteral("MarkSlider"));
    // One slider unit is one POINT_STEP, not one point. on_slider multiplies by the step and
    // quarters() divides by it, so both must keep to the same scale.
    _slider->setSingleStep(1);
    _slider->setPageStep(4);
    _slider->setMinimumHeight(size(40));
    _slider->setLayoutDirection(Qt::RightToLeft);
    // Every value change that reaches on_slider is stored as a mark. Code that moves the slider
    // only to display something must therefore block its signals first.
    connect(_slider, &QSlider::valueChanged, this, &MockExamGame::on_slider);
    // A touch that leaves the slider where it stood still marks it (a 0 is a mark).
    connect(_slider, &QSlider::sliderReleased, this, [this] { on_slider(_slider->value()); });
    mark_row->addWidget(_slider, 1);
    _mark_line = ExamKit::label(QString(), size(16), ExamKit::text(), parent, true);
    _mark_line->setObjectName(QStringLiteral("MarkValueLabel"));
    _mark_line->setWordWrap(false);
    _mark_line->setLayoutDirection(Qt::LeftToRight);
    mark_row->addWidget(_mark_line, 0);
    body->addLayout(mark_row);

    _feedback = ExamKit::math(QString(), size(16), parent);
    _feedback->setObjectName(QStringLiteral("FeedbackLabel"));
    body->addWidget(_feedback);

    auto* nav = new QHBoxLayout;
    // These three buttons go into _page and not into the scrolling body, so they remain reachable
    // however long a statement or feedback gets.
    _previous = ExamKit::button(QStringLiteral("◀ السابق"), _unit, this);
    _previous->setObjectName(QStringLiteral("PreviousButton"));
    connect(_previous, &QPushButton::clicked, this, &MockExamGame::previous_exercise);
    _next = ExamKit::button(QStringLiteral("التالي ▶"), _unit, this);
    _next->setObjectName(QStringLiteral("NextButton"));
    connect(_next, &QPushButton::clicked, this, &MockExamGame::next_exercise);
    KitButton* finish = ExamKit::button(QStringLiteral("⚑ إنهاء الامتحان"), _unit, this, true);
    finish->setObjectName(QStringLiteral("FinishButton"));
    connect(finish, &QPushButton::clicked, this, &MockExamGame::ask_finish);
    for (KitButton* b : {_previous, _next, finish}) nav->addWidget(b, 1);
    _page->addLayout(nav);
}

// Adds a way out below the empty notice. It needs the _page layout, so build_view has to run
// first.
void MockExamGame::build_empty() {
    KitButton* back = ExamKit::button(BACK_TO_MENU, _unit, this);
    back->setObjectName(QStringLiteral("BackToMenuButton"));
    connect(back, &QPushButton::clicked, this, [] { PageKit::go_back(); });
    _page->addWidget(back);
}

// --- exercises ---------------------------------------------------------------------------------

void MockExamGame::_show_exercise(int index) {
    // _solution is null when the exam body was not built, so this test also protects the widget
    // accesses that follow.
    if (_model->empty() || !_solution) return;
    // Has to run before _index changes. In the other order the text just typed would be stored
    // under the new exercise, and the old one would lose it.
    _model->set_solution(_index, _solution->toPlainText());
    // Out-of-range requests land on the nearest exercise: with 4 exercises, 9 becomes 3 and -1
    // becomes 0. The empty check above guarantees an upper bound of at least 0, which std::clamp
    // needs.
    _index = std::clamp(index, 0, _model->count() - 1);
    const double points = _model->points(_index);
    _points_line->setText(QStringLiteral("هذا التمرين على %1 نقطة").arg(MockExamModel::fmt(points)));
    _statement->set_source(_model->statement(_index));
    _solution->setPlainText(_model->solution(_index));
    {
        const QSignalBlocker quiet(_slider);  // a move made here is no marking
        // Setting the range is inside the blocked scope too: a smaller maximum can pull the old
        // value down and would emit valueChanged, recording a mark for an exercise the learner has
        // merely opened.
        _slider->setRange(0, quarters(points));
        // A negative score is shown as 0. The model keeps the negative value, because the blocked
        // slider does not write back.
        _slider->setValue(quarters(std::max(0.0, _model->score(_index))));
        // An exercise worth no points leaves nothing to choose, so its slider is disabled.
        _slider->setEnabled(points > 0.0);
    }
    // Needed because on_slider, which normally updates this line, did not run while the signals
    // were blocked. The slider must already hold the new value.
    refresh_mark_line();
    _feedback->set_source(_model->feedback(_index));
    _status->setText(DEFAULT_STATUS);
    _previous->setEnabled(_index > 0);
    _next->setEnabled(_index < _model->count() - 1);
    refresh_total();
    // The scroll position is shared by all exercises; without this the next one could open halfway
    // down its statement.
    _scroll->verticalScrollBar()->setValue(0);
}

void MockExamGame::previous_exercise() {
    // The button is already disabled at the first exercise, but the method can also be invoked by
    // name. Testing before the sound means a refused move stays silent.
    if (_model->empty() || _index == 0) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    _show_exercise(_index - 1);
}

void MockExamGame::next_exercise() {
    // Mirrors previous_exercise at the other end: with 4 exercises, index 3 is the last and goes
    // no further.
    if (_model->empty() || _index >= _model->count() - 1) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    _show_exercise(_index + 1);
}

void MockExamGame::refresh_total() {
    // _index counts from 0 but is shown from 1, so index 1 of 4 reads 2 / 4. The provisional total
    // is asked of the model, so marks must be stored there before this is called.
    if (_model->empty()) return;
    _progress->setText(QStringLiteral("التمرين %1 / %2 — المجموع المؤقّت: %3 / 20")
                           .arg(_index + 1)
                           .arg(_model->count())
                           .arg(MockExamModel::fmt(_model->running_total())));
}

// Reads the slider and not the model, so callers must move the slider first. The maximum comes
// from the model's points for the exercise on screen.
void MockExamGame::refresh_mark_line() {
    _mark_line->setText(QStringLiteral("%1 / %2")
                            .arg(MockExamModel::fmt(_slider->value() * MockExamModel::POINT_STEP),
                                 MockExamModel::fmt(_model->points(_index))));
}

// Stores the mark for the exercise on screen, converting steps back to points, and then refreshes
// the two lines that depend on it. It also runs on a release without movement, so storing the same
// value again is normal.
void MockExamGame::on_slider(int value) {
    if (_model->empty()) return;
    _model->set_mark(_index, value * MockExamModel::POINT_STEP);
    refresh_mark_line();
    refresh_total();
}

void MockExamGame::_press_key(int key) {
    if (key < 0 || key >= 12 || !_solution) return;
    // textCursor() returns a copy, so the edits below need setTextCursor to move the visible
    // caret. insertText replaces a selection if there is one.
    QTextCursor cursor = _solution->textCursor();
    cursor.insertText(QString::fromUtf8(_MATH_KEYS[key].text));
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, _MATH_KEYS[key].back);
    _solution->setTextCursor(cursor);
    // The click on the key took the focus; giving it back lets the learner go on typing at once.
    _solution->setFocus();
}

// --- the clock ---------------------------------------------------------------------------------

void MockExamGame::frame(double dt) {
    // Called on each frame with the time since the last one. tick() sorts the frames into three
    // cases, so the label is rewritten only when the model reports a change and not on every
    // frame.
    if (_model->finished()) return;
    switch (_model->tick(dt)) {
    case MockExamModel::Tick::Same: return;
    case MockExamModel::Tick::Changed: show_time(); return;
    case MockExamModel::Tick::TimedOut:
        // Draws the final time before ending the exam, because no later tick will update the
        // label.
        show_time();
        _finish_exam(true);
        return;
    }
}

// Used for the first display and then after ticks. It tells the model that the current time is
// being shown and then takes both the text and the colour from the same time_left value.
void MockExamGame::show_time() {
    _model->mark_shown();
    const double left = _model->time_left();
    _timer->setText(MockExamModel::clock_text(MockExamModel::shown_second(left)));
    // The comparison is strict: with exactly WARN_SECONDS left the label already takes the error
    // colour.
    ExamKit::set_colour(_timer, left > MockExamModel::WARN_SECONDS ? ExamKit::success() : ExamKit::error());
}

// --- AI marking --------------------------------------------------------------------------------

void MockExamGame::grade_current() {
    // The checks run from service to key, pending work, text length and daily budget. Each refusal
    // explains itself in the status line and returns before start_grading, so no grading is left
    // pending in the model.
    if (_model->finished() || _model->empty()) return;
    // Done before any of the later checks, so the typed text is kept even when grading is refused.
    _model->set_solution(_index, _solution->toPlainText());
    QObject* service = ai();
    if (!service || !MetaCall::value(service, "has_key", {}, false).toBool()) {
        _status->setText(NO_KEY);
        return;
    }
    if (MetaCall::value(service, "is_busy", {}, false).toBool()) {
        _status->setText(BUSY);
        return;
    }
    const QString solution = _model->solution(_index);
    // Surrounding blanks do not count: " x " trims to one character and is refused, while "x=2"
    // has three and passes.
    if (solution.trimmed().size() < 3) {
        _status->setText(TOO_SHORT);
        return;
    }
    // Without the budget service the day counts as spent, as the budget says of a learner it
    // cannot name.
    QObject* budget = Services::find(QStringLiteral("TeacherDailyBudget"));
    const int left = budget ? MetaCall::value(budget, "remaining", {QVariant::fromValue<QObject*>(this)}, 0).toInt() : 0;
    if (left <= 0) {
        // The service's own wording is preferred; the constant steps in when it supplies none.
        const QString message = Services::read_text(service, "DAILY_LIMIT_MESSAGE");
        _status->setText(message.isEmpty() ? DAILY_LIMIT_MESSAGE : message);
        return;
    }
    // Notes the exercise before the request goes out, so that an answer can be matched to it even
    // if it comes quickly or after the learner has moved to another exercise.
    _model->start_grading(_index);
    MetaCall::call(service, "grade_text", {_model->statement(_index), solution, _model->points(_index)});
}

void MockExamGame::_on_correction_started() {
    // _status is null on a screen with an empty bank, which is connected to the service all the
    // same.
    if (!_model->finished() && _status) _status->setText(GRADING);
}

// The model takes the result first and names the exercise it belongs to. If the learner has moved
// on, the widgets for the exercise on screen are left alone, and the stored result appears when
// _show_exercise returns to the graded one.
void MockExamGame::_on_grading_completed(bool success, double score, const QString& feedback) {
    const MockExamModel::Graded graded = _model->apply_grading(success, score, feedback);
    if (graded.index < 0) return;  // a grading asked elsewhere
    if (graded.index == _index && _slider) {
        if (graded.accepted) {
            const double mark = _model->score(_index);
            {
                // Without the blocker the move would run on_slider and store the mark a second
                // time as if it had been set by hand.
                const QSignalBlocker quiet(_slider);
                _slider->setValue(quarters(mark));
            }
            refresh_mark_line();
            _feedback->set_source(_model->feedback(_index));
            _status->setText(QStringLiteral("✔ تم التصحيح — العلامة: %1 / %2")
                                 .arg(MockExamModel::fmt(mark), MockExamModel::fmt(_model->points(_index))));
        } else {
            // On failure the slider stays where it was. A message from the service replaces the
            // feedback text only when it is not empty.
            if (!feedback.isEmpty()) _feedback->set_source(feedback);
            _status->setText(FAILED);
        }
    }
    if (!_model->finished()) refresh_total();
}

void MockExamGame::open_smart_teacher() {
    if (_model->empty()) return;
    // Looks for a direct child with the overlay's name, so repeated presses do not stack a second
    // one on top.
    if (findChild<QWidget*>(QStringLiteral("SmartTeacherOverlay"), Qt::FindDirectChildrenOnly)) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    ExamKit::open_smart_teacher(this, SMART_TEACHER_LAYER, _model->statement(_index), QString(), _unit);
}

// --- the end -----------------------------------------------------------------------------------

void MockExamGame::ask_finish() {
    // _dialog is a QPointer, so it blocks a second dialog while one exists and clears itself once
    // that one is destroyed. The clock keeps running behind the question, which is why
    // _finish_exam also has to deal with an open dialog.
    if (_model->finished() || _model->empty() || _dialog) return;
    auto* dialog = new ConfirmationDialog(this);
    dialog->setObjectName(QStringLiteral("FinishDialog"));
    dialog->set_title(QStringLiteral("إنهاء الامتحان"));
    dialog->set_text(QStringLiteral("هل تريد إنهاء الامتحان وعرض النتيجة؟"));
    dialog->set_ok_text(QStringLiteral("إنهاء"));
    dialog->set_cancel_text(QStringLiteral("متابعة"));
    _dialog = dialog;
    QPointer<ConfirmationDialog> guard(dialog);
    const auto discard = [guard] {
        if (!guard) return;
        // Clearing the name first keeps a search for "FinishDialog" from finding one that is
        // already on its way out.
        guard->setObjectName(QString());
        Node::queue_free(guard);
    };
    QPointer<MockExamGame> self(this);
    connect(dialog, &AcceptDialog::confirmed, this, [self, discard] {
        // The dialog is disposed of before the exam ends; _finish_exam then builds the results.
        // Cancelling runs the same disposal and leaves the exam going.
        discard();
        if (self) self->_finish_exam(false);
    });
    connect(dialog, &AcceptDialog::canceled, this, discard);
    dialog->popup_centered(QSize(int(std::lround(340 * _unit)), int(std::lround(190 * _unit))));
}

void MockExamGame::_finish_exam(bool timed_out) {
    double mark = 0.0;
    qint64 xp = 0;
    // finish() supplies the mark and the XP and doubles as the once-only gate: when it returns
    // false nothing below runs, so a repeated call cannot award XP or build results again.
    if (_model->empty() || !_model->finish(&mark, &xp)) return;
    // Stops the ticking, also when this was called from the frame callback itself after a timeout.
    // Zeroing _frame tells the destructor that nothing is left to remove.
    if (_frame) FrameClock::instance().remove(_frame);
    _frame = 0;
    if (_solution) _model->set_solution(_index, _solution->toPlainText());
    if (_dialog) {  // the time ran out under the question
        _dialog->hide();
        Node::queue_free(_dialog);
    }
    award(xp);
    show_results(timed_out, mark, xp);
}

// XP only for the learner the exam started with.
void MockExamGame::award(qint64 xp) {
    if (xp <= 0 || (_session && !_session->can_act())) return;
    ExamKit::award_xp(xp, QStringLiteral("mock_exam_completed"), QStringLiteral("mock_exam"));
}

// Builds the results as a layer over the exam page, which stays in place beneath. It reads the
// scores from the model, so it has to run after finish() and after the last marks are stored.
void MockExamGame::show_results(bool timed_out, double mark, qint64 xp) {
    const auto size = [this](int px) { return int(std::lround(px * _unit)); };
    auto* layer = new Layer(RESULTS_LAYER, this);
    layer->setObjectName(QStringLiteral("ResultsView"));
    _results = layer;
    QWidget* page = ExamKit::layer_page(layer);
    const PageKit::ScrollBody scroll = ExamKit::scroll_page(page, size(10), size(16), QStringLiteral("ResultsScroll"));
    QVBoxLayout* column = scroll.column;
    QWidget* body = scroll.body;
    // Returns the label so that a caller can adjust it further, as the big mark does to keep "12 /
    // 20" from being reordered on a right-to-left page.
    const auto centred = [&](const QString& text, int px, const QColor& colour, const char* name) {
        QLabel* l = ExamKit::label(text, size(px), colour, body, true);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
        return l;
    };
    if (timed_out) centred(TIME_UP, 20, ExamKit::error(), "TimeUpLabel");
    centred(QStringLiteral("النتيجة النهائية"), 22, ExamKit::text(), "ResultHeading");
    // 10 out of 20 is the dividing line: exactly 10 still gets the success colour, here and on the
    // mention below.
    centred(QStringLiteral("%1 / 20").arg(MockExamModel::fmt(mark)), 44, mark >= 10 ? ExamKit::success() : ExamKit::error(),
            "ResultMark")
        ->setLayoutDirection(Qt::LeftToRight);
    centred(MockExamModel::mention(mark), 20, mark >= 10 ? ExamKit::success() : ExamKit::error(), "ResultMention");
    centred(QStringLiteral("+%1 XP").arg(xp), 18, ExamKit::text(), "ResultXp");
    auto* line = new QFrame(body);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(ExamKit::muted().name()));
    column->addWidget(line);

    for (int i = 0; i < _model->count(); ++i) {
        const double points = _model->points(i);
        // A negative score counts as 0, so neither the text nor the bar shows a value below zero.
        const double got = std::max(0.0, _model->score(i));
        const ExamKit::Card card = ExamKit::card(body, _unit);
        card.panel->setObjectName(QStringLiteral("ResultCard%1").arg(i));
        card.column->addWidget(
            ExamKit::label(QStringLiteral("تمرين %1 — %2").arg(i + 1).arg(_model->title(i)), size(16), ExamKit::text(), card.panel, true));
        QLabel* score = ExamKit::label(QStringLiteral("%1 / %2").arg(MockExamModel::fmt(got), MockExamModel::fmt(points)), size(16),
                                       got >= points / 2.0 ? ExamKit::success() : ExamKit::error(), card.panel, true);
        score->setObjectName(QStringLiteral("ResultScore"));
        score->setLayoutDirection(Qt::LeftToRight);
        score->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        card.column->addWidget(score);
        auto* bar = new QProgressBar(card.panel);
        bar->setObjectName(QStringLiteral("ResultBar"));
        bar->setTextVisible(false);
        // The maximum is kept at 1 or more, because a QProgressBar whose range is 0 to 0 shows a
        // busy animation. An exercise worth 0 points gets the range 0 to 1 and an empty bar.
        bar->setRange(0, std::max(1, quarters(std::max(points, MockExamModel::POINT_STEP))));
        bar->setValue(std::min(bar->maximum(), quarters(got)));
        bar->setFixedHeight(size(10));
        bar->setLayoutDirection(Qt::RightToLeft);
        card.column->addWidget(bar);
        column->addWidget(card.panel);
    }
    KitButton* retry = ExamKit::button(QStringLiteral("↻ إعادة"), _unit, body, true);
    retry->setObjectName(QStringLiteral("RetryButton"));
    // Nothing is captured and the navigation service is looked up when pressed. Reloading starts a
    // new exam, since this one is not stored.
    connect(retry, &QPushButton::clicked, this, [] {
        SoundCues::play_sfx(QStringLiteral("click"));
        if (BackButtonManager* nav = navigation()) nav->reload_scene();
    });
    column->addWidget(retry);
    KitButton* back = ExamKit::button(BACK_TO_MENU, _unit, body);
    back->setObjectName(QStringLiteral("BackToMenuButton"));
    connect(back, &QPushButton::clicked, this, [] {
        SoundCues::play_sfx(QStringLiteral("click"));
        if (BackButtonManager* nav = navigation()) nav->go_back();
    });
    column->addWidget(back);
    column->addStretch(1);
    // The layer is not part of the _page layout, so it is given the screen's full rectangle by
    // hand.
    layer->setGeometry(rect());
    layer->show();
    layer->raise();
    Layer::restack(this);
}
