/*
 * Builds and runs a right-to-left panel where a pupil types or photographs a solution to an
 * exercise and reads a correction or a full worked solution. setup loads the exercise and moves to
 * a new generation; the buttons then either show the stored reference solution at once or send a
 * request to the AI service, whose answer comes back through _on_started and _on_completed. A
 * request carries a snapshot of pupil and exercise, and an answer is used only while this panel
 * owns the request and the snapshot still matches. Text passes through static helpers that split
 * off the verdict, recover steps from JSON and unify the math delimiters before it reaches the
 * output label. In full screen the same statement and solution cards are moved into a separate
 * layer and later put back, so no second copy has to be kept in step.
 */
#include "teacher/SmartTeacher.h"

#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "teacher/AIServiceManager.h"
#include "teacher/SolutionFullscreenLayer.h"
#include "teacher/TeacherAvatar.h"
#include "teacher/TeacherDailyBudget.h"

#include <QEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

// Each entry holds the text on the key, the text it inserts and how many places the cursor then
// steps back. "√" inserts "√()" and steps back 1, which leaves the cursor between the parentheses.
// "x²" inserts just "²", since the pupil has already typed the base. The position in this table
// also gives the key its grid cell and its object name.
const std::array<SmartTeacher::MathKey, 18> SmartTeacher::_MATH_KEYS = {{
    {"÷", "÷", 0},   {"×", "×", 0},     {"√", "√()", 1}, {"π", "π", 0},     {"x²", "²", 0},   {"x³", "³", 0},
    {"xⁿ", "^", 0},  {"x₁", "_", 0},    {"a/b", " / ", 0}, {"≤", " ≤ ", 0}, {"≥", " ≥ ", 0}, {"≠", " ≠ ", 0},
    {"±", "±", 0},   {"∞", "∞", 0},     {"→", " → ", 0}, {"∈", " ∈ ", 0},   {"( )", "()", 1}, {"|x|", "||", 1},
}};

namespace {
// Looked up afresh on each call and may be null, so callers test the result or rely on an earlier
// check that did.
AIServiceManager* ai() { return Services::get<AIServiceManager>(QStringLiteral("AI")); }

const QString TITLE = QStringLiteral("الأستاذ الذكي");
const QString FIRST_STATUS = QStringLiteral("☀ ارفع صورة حلّك أو اكتبه، والأستاذ الذكي يصحّح لك خطوة بخطوة.");
const QString ONLINE_NOTE =
    QStringLiteral("تصحيح حلّك وقراءة الصورة يحتاجان الإنترنت. أمّا عرض الحلّ الكامل فيعمل دون إنترنت.");
const QString READY = QStringLiteral("✔ الأستاذ الذكي جاهز");
const QString CLEARED = QStringLiteral("✔ تم مسح الذاكرة المؤقتة للتصحيح الذكي.");
// correction_verdict returns one of these strings, and _on_completed compares it with the same
// literals to choose the status and the mood. A change to the wording here has to be made there
// too.
const QString VERDICTS[] = {QStringLiteral("غير صحيح"), QStringLiteral("غير مكتمل"), QStringLiteral("لا يمكن الجزم"),
                            QStringLiteral("صحيح")};

QLabel* line_label(const QString& text, int px, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);  // replies are outside input: never rich text
    label->setFont(PageKit::font(px));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, PremiumUI::ink());
    label->setPalette(colours);
    return label;
}

QPushButton* plain_button(const QString& text, const QString& name, double unit, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    PremiumUI::button(b, unit, false);
    return b;
}
}  // namespace

// _build comes first because _refresh_statement writes to widgets it creates. The service has to
// be registered before the panel is constructed, as its signals are connected here and nowhere
// later in this code.
SmartTeacher::SmartTeacher(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SmartTeacher"));
    setLayoutDirection(Qt::RightToLeft);
    _build();
    _refresh_statement();
    _prepare_picker();
    if (auto* service = ai()) {
        connect(service, &AIServiceManager::correction_started, this, &SmartTeacher::_on_started);
        connect(service, &AIServiceManager::correction_completed, this, &SmartTeacher::_on_completed);
    }
}

// The full-screen layer lives beside the panel, under the host: it goes with the panel.
SmartTeacher::~SmartTeacher() {
    if (_capture_busy) _cancel_capture();
    delete _fs_layer.data();
}

// Widgets are added to the column in the order they appear on screen. The verdict, the details
// button, the keypad and the cancel button start hidden and are shown when there is something for
// them to do.
void SmartTeacher::_build() {
    const double unit = StudyUiMetrics::scale_for(this);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("SmartTeacherBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _column = column;
    _body = GamePolishUI::scroll_body(this, body);

    QLabel* title = line_label(TITLE, 24, body);
    title->setObjectName(QStringLiteral("SmartTeacherTitle"));
    column->addWidget(title);

    auto* card = new QWidget(body);
    card->setObjectName(QStringLiteral("ExerciseStatement"));
    _statement_card = card;
    auto* card_column = new QVBoxLayout(card);
    auto* head = new QHBoxLayout;
    QLabel* heading = line_label(QStringLiteral("نصّ التمرين"), 18, card);
    head->addWidget(heading, 1);
    _toggle = plain_button(QStringLiteral("إخفاء"), QStringLiteral("ToggleExerciseStatement"), unit, card);
    connect(_toggle, &QPushButton::clicked, this, &SmartTeacher::_toggle_statement);
    head->addWidget(_toggle);
    card_column->addLayout(head);
    auto* statement_scroll = new QScrollArea(card);
    statement_scroll->setObjectName(QStringLiteral("ExerciseStatementArea"));
    statement_scroll->setWidgetResizable(true);
    statement_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statement_scroll->setFrameShape(QFrame::NoFrame);
    statement_scroll->viewport()->setAutoFillBackground(false);
    _statement_label = new MathTeXLabel;
    _statement_label->font_size = 20;
    statement_scroll->setWidget(_statement_label);
    _statement_label->setAutoFillBackground(false);  // setWidget fills it; the card shows through
    _statement_area = statement_scroll;
    card_column->addWidget(statement_scroll);
    column->addWidget(card);

    _camera_button = plain_button(QStringLiteral("التقط بالكاميرا"), QStringLiteral("CapturePhoto"), unit, body);
    connect(_camera_button, &QPushButton::clicked, this, &SmartTeacher::_on_camera_pressed);
    column->addWidget(_camera_button);
    _cancel_capture_button =
        plain_button(QStringLiteral("إلغاء انتظار الصورة"), QStringLiteral("CancelCapture"), unit, body);
    _cancel_capture_button->hide();
    connect(_cancel_capture_button, &QPushButton::clicked, this,
            [this] { _cancel_capture(QStringLiteral("تم إلغاء التقاط الصورة.")); });
    column->addWidget(_cancel_capture_button);

    _status = line_label(FIRST_STATUS, 16, body);
    _status->setObjectName(QStringLiteral("SmartTeacherStatus"));
    column->addWidget(_status);

    _avatar = new TeacherAvatar(body);
    column->addWidget(_avatar);
    auto* note = line_label(ONLINE_NOTE, 14, body);
    column->addWidget(note);
    AIServiceManager* service = ai();
    // A null service counts as unavailable, just like a service without a key.
    _ready = line_label(service && service->has_key() ? READY : AIServiceManager::UNAVAILABLE_MESSAGE, 15, body);
    _ready->setObjectName(QStringLiteral("SmartTeacherReadiness"));
    column->addWidget(_ready);

    QPushButton* clear = plain_button(QStringLiteral("مسح الذاكرة المؤقتة"), QStringLiteral("ClearCache"), unit, body);
    // Without focus of its own, the button can be pressed while the answer box keeps the focus and
    // the keypad stays open.
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, &SmartTeacher::clear_cache);
    column->addWidget(clear);

    _answer = new QTextEdit(body);
    _answer->setObjectName(QStringLiteral("AnswerBox"));
    // Pasted formatting is dropped, which suits correct_typed, since it sends plain text.
    _answer->setAcceptRichText(false);
    _answer->setMinimumHeight(110);
    _answer->setPlaceholderText(QStringLiteral("اكتب حلّك هنا... (تظهر لوحة الرموز عند الكتابة)"));
    // The filter sees focus entering and leaving the box, which is what shows and hides the
    // keypad.
    _answer->installEventFilter(this);
    column->addWidget(_answer, 1);

    _keypad = new QWidget(body);
    _keypad->setObjectName(QStringLiteral("MathKeypad"));
    auto* keys = new QGridLayout(_keypad);
    keys->setSpacing(4);
    for (int i = 0; i < int(_MATH_KEYS.size()); ++i) {
        // Held left to right: a button draws its text in the app's direction, where ≤, ∈ and (
        // would show their mirror image.
        auto* key = new QPushButton(PageKit::ltr(QString::fromUtf8(_MATH_KEYS[i].label)), _keypad);
        key->setObjectName(QStringLiteral("MathKey%1").arg(i));
        // A key that took the focus would make the answer box lose it, and eventFilter would hide
        // the keypad in the middle of the tap.
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumSize(44, 44);
        connect(key, &QPushButton::clicked, this, [this, i] { press_key(i); });
        // Six keys to a row: index 13 lands in row 2, column 1, both counted from 0. The 18 keys
        // fill three rows.
        keys->addWidget(key, i / 6, i % 6);
    }
    _keypad->hide();
    column->addWidget(_keypad);

    KitButton* correct = PageKit::gold_button(QStringLiteral("صحّح حلّي المكتوب"), unit, 18, 58, body);
    correct->setObjectName(QStringLiteral("CorrectTyped"));
    connect(correct, &QPushButton::clicked, this, &SmartTeacher::correct_typed);
    column->addWidget(correct);

    _verdict = line_label(QString(), qRound(17 * unit), body);
    _verdict->setObjectName(QStringLiteral("CorrectionVerdict"));
    _verdict->hide();
    column->addWidget(_verdict);

    _details = plain_button(QStringLiteral("عرض خطوات التصحيح"), QStringLiteral("ShowCorrectionDetails"), unit, body);
    _details->hide();
    connect(_details, &QPushButton::clicked, this, [this] {
        // The details button opens nothing new; it scrolls the panel down to the solution area.
        if (_output_area) _body->ensureWidgetVisible(_output_area);
    });
    column->addWidget(_details);

    QPushButton* full = plain_button(QStringLiteral("🧠 اعرض الحلّ الكامل"), QStringLiteral("ShowFullSolution"), unit, body);
    connect(full, &QPushButton::clicked, this, &SmartTeacher::show_full_solution);
    column->addWidget(full);

    auto* output_card = new QWidget(body);
    _output_card = output_card;
    output_card->setObjectName(QStringLiteral("SolutionCard"));
    output_card->setAutoFillBackground(true);
    QPalette dark = output_card->palette();
    dark.setColor(QPalette::Window, QColor(0x1E, 0x22, 0x30));
    output_card->setPalette(dark);
    auto* out_column = new QVBoxLayout(output_card);
    _output_column = out_column;
    auto* toolbar = new QHBoxLayout;
    toolbar->addStretch(1);
    auto* tools = new QWidget(output_card);
    tools->setLayoutDirection(Qt::LeftToRight);  // "A−" then "A+", left to right
    auto* tools_row = new QHBoxLayout(tools);
    tools_row->setContentsMargins(0, 0, 0, 0);
    const auto tool = [&](const QString& text, const QString& hint, const QString& name) {
        auto* b = new QPushButton(text, tools);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setMinimumSize(48, 44);
        b->setFocusPolicy(Qt::NoFocus);
        tools_row->addWidget(b);
        return b;
    };
    // Held left to right: a button draws its text in the app's direction, where "A−" reads "−A".
    QPushButton* smaller = tool(PageKit::ltr(QStringLiteral("A−")), QStringLiteral("تصغير الخط"), QStringLiteral("ZoomOut"));
    QPushButton* bigger = tool(PageKit::ltr(QStringLiteral("A+")), QStringLiteral("تكبير الخط"), QStringLiteral("ZoomIn"));
    connect(smaller, &QPushButton::clicked, this, [this] { _set_zoom(_zoom - 2); });
    connect(bigger, &QPushButton::clicked, this, [this] { _set_zoom(_zoom + 2); });
    _fs_button = tool(QStringLiteral("ملء الشاشة"), QStringLiteral("عرض الحلّ بملء الشاشة"), QStringLiteral("FullscreenToggle"));
    _fs_close = tool(QStringLiteral("إغلاق ✕"), QString(), QStringLiteral("FullscreenClose"));
    _fs_close->hide();
    // One button serves both directions, so its action is chosen from _fs_on at the time of the
    // click.
    connect(_fs_button, &QPushButton::clicked, this, [this] { _fs_on ? leave_fullscreen() : enter_fullscreen(); });
    connect(_fs_close, &QPushButton::clicked, this, &SmartTeacher::close_from_fullscreen);
    toolbar->addWidget(tools);
    out_column->addLayout(toolbar);
    _output_area = new QScrollArea(output_card);
    _output_area->setObjectName(QStringLiteral("SolutionOutputArea"));
    _output_area->setWidgetResizable(true);
    _output_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _output_area->setFrameShape(QFrame::NoFrame);
    _output_area->viewport()->setAutoFillBackground(false);
    // Keeps the solution readable inside the scrolling panel. enter_fullscreen lowers this to 0
    // and leave_fullscreen sets the same 560 again, so the two values must agree.
    _output_area->setMinimumHeight(560);
    _output = new MathTeXLabel;
    _output->setObjectName(QStringLiteral("SolutionOutput"));
    _output->font_size = _zoom;
    _output->set_color(Qt::white);
    _output_area->setWidget(_output);
    _output->setAutoFillBackground(false);
    out_column->addWidget(_output_area);
    // Both viewports are watched for press and release, so that automatic scrolling can tell when
    // the pupil has hold of one.
    _output_area->viewport()->installEventFilter(this);
    _body->viewport()->installEventFilter(this);
    // With stretch 24 against 1 for the answer box, the card takes nearly all the spare height.
    // _place_of records this stretch, so it survives a trip to full screen.
    column->addWidget(output_card, 24);

    QPointer<SmartTeacher> guard(this);
    // Deferred because the panel may not yet sit in its final window while the constructor runs.
    // Filtering that window's events lets the statement height follow its resizes; a panel that is
    // itself the window is left out. The guard covers a panel deleted before the call arrives.
    FrameClock::instance().call_deferred(this, [guard] {
        if (!guard) return;
        GamePolishUI::touch_targets(guard);
        if (guard->window() != guard) guard->window()->installEventFilter(guard);
        guard->_resize_statement();
    });
}

// Switches the panel to another exercise and drops what belonged to the previous one: the owned
// request, a pending capture, the verdict and the output. The reference solution comes from the
// argument if it has text, then from the service's saved copy, then from an asynchronous fetch.
// With an empty exercise id there is nothing to look up, and the reference stays as given.
void SmartTeacher::setup(const QString& exercise_statement, const QString& ref_solution, const QString& ex_id) {
    ++_setup_generation;
    // An answer still on its way for the previous exercise now finds no owner, and _on_completed
    // ignores it.
    _ai_request_owned = false;
    _pending_solve = false;
    if (_capture_busy) _cancel_capture();
    statement = exercise_statement;
    _set_result(QString());
    _last_output.clear();
    _render_output();
    _details->hide();
    _statement_expanded = true;
    _refresh_statement();
    reference_solution = ref_solution;
    exercise_id = ex_id;
    if (!reference_solution.trimmed().isEmpty() || exercise_id.isEmpty()) return;
    AIServiceManager* service = ai();
    if (!service) return;
    reference_solution = service->get_saved_solution(exercise_id, statement);
    if (!reference_solution.trimmed().isEmpty()) return;
    QPointer<SmartTeacher> guard(this);
    // The callback keeps the generation it was started in. If exercise A began generation 1 and
    // the pupil moved on to B in generation 2, the late solution for A is discarded instead of
    // becoming B's reference.
    const int generation = _setup_generation;
    service->fetch_solution(exercise_id, statement, [guard, generation](const QString& text) {
        if (!guard || guard->_setup_generation != generation || Node::is_queued_for_deletion(guard)) return;
        guard->reference_solution = text;
    });
}

void SmartTeacher::_refresh_statement() {
    // Cleaning applies to the displayed text alone. The statement member stays as it was given,
    // and that is what goes to the service and into the request snapshot.
    const QString shown = _clean_math(statement.trimmed());
    _statement_label->set_source(shown.isEmpty() ? NO_STATEMENT : shown);
    _toggle->setText(_statement_expanded ? QStringLiteral("إخفاء") : QStringLiteral("إظهار"));
    _toggle->setToolTip(_statement_expanded ? QStringLiteral("إخفاء نصّ التمرين") : QStringLiteral("إظهار نصّ التمرين"));
    _statement_area->setVisible(_statement_expanded);
    _resize_statement();
    if (auto* area = qobject_cast<QScrollArea*>(_statement_area)) area->verticalScrollBar()->setValue(0);
}

// A fifth of the window height, held between 72 and 180 pixels: a window of 800 gives 160, one of
// 1200 would give 240 and is cut to 180, one of 300 would give 60 and is raised to 72. A longer
// statement scrolls inside that height.
void SmartTeacher::_resize_statement() {
    const QWidget* top = window();
    const int window_height = top && top != this ? top->height() : QWidget::height();
    _statement_area->setFixedHeight(std::clamp(int(window_height * 0.2), 72, 180));
}

void SmartTeacher::_toggle_statement() {
    _statement_expanded = !_statement_expanded;
    _refresh_statement();
}

// Observes without consuming: the event goes on to the base class whichever branch ran, so the
// watched widgets behave as usual.
bool SmartTeacher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _answer) {
        if (event->type() == QEvent::FocusIn) _keypad->show();
        else if (event->type() == QEvent::FocusOut) _keypad->hide();
    }
    // Automatic scrolling leaves alone an area the pupil is dragging.
    const bool press = event->type() == QEvent::MouseButtonPress, release = event->type() == QEvent::MouseButtonRelease;
    if (press || release) {
        // A press sets the flag and a release clears it. _show_verdict_in_view and the deferred
        // scroll in _on_completed read these flags before they move anything.
        if (watched == _body->viewport()) _body_scrolling = press;
        else if (watched == _output_area->viewport()) _output_scrolling = press;
    }
    if (event->type() == QEvent::Resize && watched == window()) _resize_statement();
    return QWidget::eventFilter(watched, event);
}

// Inserts at the cursor, replacing any selected text, and then steps back into the brackets if the
// key asks for it. An index outside the table is ignored.
void SmartTeacher::press_key(int index) {
    if (index < 0 || index >= int(_MATH_KEYS.size())) return;
    const MathKey& key = _MATH_KEYS[index];
    QTextCursor cursor = _answer->textCursor();
    cursor.insertText(QString::fromUtf8(key.insert));
    for (int i = 0; i < key.back && !cursor.atBlockStart(); ++i) cursor.movePosition(QTextCursor::Left);
    // textCursor returns a copy, so the moved cursor has to be handed back or the box would keep
    // its old position.
    _answer->setTextCursor(cursor);
    _answer->setFocus();
}

void SmartTeacher::_set_status(const QString& message) { _status->setText(message); }

void SmartTeacher::_set_result(const QString& message) {
    _verdict->setText(message);
    _verdict->setVisible(!message.isEmpty());
}

void SmartTeacher::_set_mood(const QString& m) {
    mood = m;
    _avatar->set_mood(m);
}

// On refusal the reason is already in the status line, so a caller just has to stop. A photo
// capture in progress blocks a request as much as a busy service does.
bool SmartTeacher::_online_available() {
    AIServiceManager* service = ai();
    if (!service || !service->has_key()) {
        _set_status(AIServiceManager::UNAVAILABLE_MESSAGE);
        return false;
    }
    if (service->is_busy() || _capture_busy) {
        _set_status(BUSY_MESSAGE);
        return false;
    }
    return true;
}

// Reads what is left of the daily allowance without using any of it up. Callers test it after
// _online_available, so a refused request shows one reason, not two.
bool SmartTeacher::_budget_available() {
    if (TeacherDailyBudget::remaining(this) > 0) return true;
    _set_status(AIServiceManager::DAILY_LIMIT_MESSAGE);
    _set_mood(QStringLiteral("thinking"));
    return false;
}

// Snapshot that decides whether an answer still belongs on screen. The setup generation is part of
// it, so reopening the very same exercise also makes an older request stale.
SmartTeacher::Context SmartTeacher::_student_context() const {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return {AdaptiveChainStore::context(this), Services::read_text(profile, "student_name"),
            Services::read_text(profile, "selected_year"), Services::read_text(profile, "stream"), statement,
            exercise_id, _setup_generation};
}

void SmartTeacher::_claim_ai_request() {
    _ai_request_owned = true;
    _ai_request_context = _student_context();
}

// Checks run from cheapest to costliest: an empty answer is refused before the service or the
// daily allowance is asked.
void SmartTeacher::correct_typed() {
    const QString answer = _answer->toPlainText().trimmed();
    if (answer.isEmpty()) {
        _set_result(EMPTY_ANSWER);
        return;
    }
    if (!_online_available() || !_budget_available()) {
        // The check that failed wrote its reason to the status line near the top; repeating it in
        // the verdict puts it next to the button just pressed.
        _set_result(_status->text());
        return;
    }
    _pending_solve = false;
    // Claimed before the call, so a signal the service emits during it already finds the request
    // owned.
    _claim_ai_request();
    // No null test is needed here: _online_available returned true, which it does not do without a
    // service.
    ai()->correct_text(statement, answer, reference_solution);
}

// A stored reference solution is shown straight away, without key, connection or daily allowance.
// Otherwise the service is asked, and _on_completed keeps the answer as the reference, so a second
// press takes the local path.
void SmartTeacher::show_full_solution() {
    if (!reference_solution.trimmed().isEmpty()) {
        _show_offline_solution();
        return;
    }
    if (!_online_available() || !_budget_available()) return;
    _pending_solve = true;
    _claim_ai_request();
    ai()->solve_text(statement, reference_solution);
}

// The reference may be plain text or JSON steps, so steps are recovered first and the math
// delimiters unified afterwards, on the text that will really be shown.
void SmartTeacher::_show_offline_solution() {
    _pending_solve = false;
    _last_output = _clean_math(_recover_steps_text(reference_solution));
    _render_output();
    _output_area->verticalScrollBar()->setValue(0);
    _set_mood(QStringLiteral("thinking"));
    _set_status(OFFLINE_NOTE);
    _set_result(OFFLINE_NOTE);
    _details->show();
}

void SmartTeacher::clear_cache() {
    AIServiceManager* service = ai();
    if (!service) return;
    service->clear_cache();
    _set_status(CLEARED);
}

void SmartTeacher::_render_output() { _output->set_source(_last_output); }

// The buttons ask for steps of 2 and the clamp stops them at the limits, so repeated presses there
// change nothing. The text is rendered again after the new size is set.
void SmartTeacher::_set_zoom(int px) {
    _zoom = std::clamp(px, int(_FS_MIN), int(_FS_MAX));
    _output->set_font_size(_zoom);
    _render_output();
}

void SmartTeacher::_on_started() {
    // The service signals reach this panel whoever made the request, so one it does not own, or
    // whose snapshot no longer matches, is left alone.
    if (!_ai_request_owned || !(_ai_request_context == _student_context())) return;
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->loading(_status, QStringLiteral("جارٍ التصحيح"));
    else _set_status(QStringLiteral("جارٍ التصحيح"));
    _set_result(QStringLiteral("جارٍ التحقق من الحل…"));
    _details->hide();
    // Clears the label but not _last_output, which lets a failed request bring the previous text
    // back.
    _output->set_source(QString());
    _set_mood(QStringLiteral("thinking"));
}

// Ownership is given up before anything else, so one request is answered once. A reply that is
// stale or failed ends early and stores nothing; a good one is shown as a solution or a correction
// depending on _pending_solve.
void SmartTeacher::_on_completed(bool success, const QString& feedback) {
    if (!_ai_request_owned) return;
    _ai_request_owned = false;
    if (!(_ai_request_context == _student_context())) {
        _pending_solve = false;
        return;
    }
    if (!success) {
        // Only the daily-limit message is passed on as it is; any other failure text is replaced
        // by the general unavailable message and never reaches the pupil.
        const QString message = feedback == AIServiceManager::DAILY_LIMIT_MESSAGE ? AIServiceManager::DAILY_LIMIT_MESSAGE
                                                                                  : AIServiceManager::UNAVAILABLE_MESSAGE;
        _set_status(message);
        _set_result(message);
        // _on_started emptied the label, and _last_output still holds the earlier text, which
        // reappears here.
        _render_output();
        _set_mood(QStringLiteral("thinking"));
        _pending_solve = false;
        return;
    }
    const bool solve = _pending_solve;
    // A proposed solution does not judge the pupil, so it gets no verdict and the mood below ends
    // up as "thinking".
    const QString verdict = solve ? QString() : correction_verdict(feedback);
    QString status;
    if (solve) {
        status = QStringLiteral("حل مقترح، وليس تقييمًا لإجابتك.");
    } else if (correction_explanation(feedback).trimmed().isEmpty()) {
        status = QStringLiteral("لم يصل شرح كافٍ. حاول مرة أخرى.");
    } else {
        status = QStringLiteral("إليك شرح الحل. راجع الخطوات أدناه؛ قد يخطئ الأستاذ الذكي.");
        QString tail;
        if (verdict == QStringLiteral("صحيح")) tail = QStringLiteral("أحسنت! واصل التعلّم خطوة بخطوة.");
        else if (verdict == QStringLiteral("غير صحيح") || verdict == QStringLiteral("لا يمكن الجزم"))
            tail = QStringLiteral("لا بأس، راجع الشرح وخذ وقتك.");
        else if (verdict == QStringLiteral("غير مكتمل")) tail = QStringLiteral("أحسنت بدء المحاولة! حاول إكمال الخطوات.");
        if (!tail.isEmpty()) status += QLatin1Char('\n') + tail;
    }
    _set_status(status);
    _set_result(status);
    _details->show();
    _show_verdict_in_view(status);
    _last_output = _clean_math(solve ? feedback : correction_explanation(feedback));
    _render_output();
    QPointer<SmartTeacher> guard(this);
    // Deferred so that the scroll comes after the label has taken its new text. It is skipped
    // while the pupil is dragging either area.
    FrameClock::instance().call_deferred(this, [guard] {
        if (guard && !guard->_output_scrolling && !guard->_body_scrolling) guard->_output_area->verticalScrollBar()->setValue(0);
    });
    _set_mood(verdict == QStringLiteral("صحيح")      ? QStringLiteral("correct")
              : verdict == QStringLiteral("غير صحيح") ? QStringLiteral("wrong")
                                                      : QStringLiteral("thinking"));
    // Proposed solutions are kept, corrections are not, as those concern one pupil's answer. A
    // reference that already has text, perhaps fetched in the meantime, is not overwritten.
    if (solve && !exercise_id.isEmpty()) {
        const QString cleaned = _clean_math(feedback);
        if (auto* service = ai()) service->save_solution(exercise_id, cleaned, statement);
        if (reference_solution.trimmed().isEmpty()) reference_solution = cleaned;
    }
    _pending_solve = false;
}

// Waits two frames so that the newly shown verdict has its place in the layout before the panel
// scrolls to it. By then a newer result may have replaced the text, and comparing it with the
// expected one keeps an outdated request from moving the view.
void SmartTeacher::_show_verdict_in_view(const QString& expected) {
    QPointer<SmartTeacher> guard(this);
    FrameClock::instance().next_frame(this, [guard, expected] {
        if (!guard) return;
        FrameClock::instance().next_frame(guard, [guard, expected] {
            if (!guard || !guard->isVisible() || guard->_body_scrolling || !guard->_verdict->isVisible() ||
                guard->_verdict->text() != expected)
                return;
            guard->_body->ensureWidgetVisible(guard->_verdict);
        });
    });
}

// Reads the verdict from the first line, with bold marks removed: "**التقييم: صحيح**" becomes
// "التقييم: صحيح" and gives "صحيح". The whole line must match, so "غير صحيح" is not mistaken for
// "صحيح", and extra words on the line give an empty result, meaning no verdict.
QString SmartTeacher::correction_verdict(const QString& feedback) {
    const QString trimmed = feedback.trimmed();
    QString first = trimmed.section(QLatin1Char('\n'), 0, 0).trimmed();
    first.remove(QStringLiteral("**"));
    first = first.trimmed();
    for (const QString& value : VERDICTS)
        if (first == QStringLiteral("التقييم: ") + value || first == QStringLiteral("التقييم:") + value) return value;
    return QString();
}

// Without a recognised verdict the whole reply counts as explanation, so nothing is lost. A reply
// that is a verdict line alone gives an empty string, which _on_completed reports as too little
// explanation.
QString SmartTeacher::correction_explanation(const QString& feedback) {
    if (correction_verdict(feedback).isEmpty()) return feedback;
    const qsizetype at = feedback.indexOf(QLatin1Char('\n'));
    return at < 0 ? QString() : feedback.mid(at + 1).trimmed();
}

// Turns stored JSON steps into bullet lines: [{"text":"x=1"},{"text":"y=2"}] becomes "• x=1" and
// "• y=2" on two lines. Text that does not start with a brace or bracket, or has no "text" key,
// comes back merely trimmed.
QString SmartTeacher::_recover_steps_text(const QString& s) {
    const QString t = s.trimmed();
    if (!(t.startsWith(QLatin1Char('{')) || t.startsWith(QLatin1Char('['))) || !t.contains(QStringLiteral("\"text\"")))
        return t;
    QStringList lines;
    const auto take = [&lines](const nlohmann::json& step) {
        if (!step.is_object()) return;
        const auto it = step.find("text");
        if (it == step.end() || !it->is_string()) return;
        const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
        if (!text.isEmpty()) lines << QStringLiteral("• ") + text;
    };
    // With exceptions switched off, broken JSON gives a discarded value that is neither array nor
    // object, so no lines are collected and the pattern search below takes over.
    const nlohmann::json doc = nlohmann::json::parse(t.toStdString(), nullptr, false);
    if (doc.is_array())
        for (const auto& step : doc) take(step);
    else if (doc.is_object())
        take(doc);
    if (lines.isEmpty()) {
        // Finds "text" values at any depth, so it also serves valid JSON whose steps are nested,
        // such as {"steps":[{"text":"a"}]}. In input cut off as [{"text":"x=1"},{"text":"y= the
        // closed first value is saved and the unfinished one dropped. A backslash is matched
        // together with the next character, so an escaped quote does not end the value.
        static const QRegularExpression key(QStringLiteral(R"re("text"\s*:\s*"((?:[^"\\]|\\.)*)")re"));
        for (auto it = key.globalMatch(t); it.hasNext();) {
            const QString content = it.next().captured(1);
            if (!content.trimmed().isEmpty()) lines << QStringLiteral("• ") + content;
        }
    }
    return lines.isEmpty() ? t : lines.join(QLatin1Char('\n'));
}

QString SmartTeacher::_clean_math(const QString& s) {
    QString out = s;
    out.replace(QStringLiteral("\\("), QStringLiteral("$")).replace(QStringLiteral("\\)"), QStringLiteral("$"));
    // A double backslash before a bracket is a TeX row break with spacing, as in a\\[4pt]b, not
    // the start of a formula. It is parked as a private-use character while \[ is replaced and
    // then restored; otherwise its second backslash and bracket would turn into a dollar sign.
    out.replace(QStringLiteral("\\\\["), QString(QChar(0xE000)));
    out.replace(QStringLiteral("\\["), QStringLiteral("$")).replace(QStringLiteral("\\]"), QStringLiteral("$"));
    out.replace(QString(QChar(0xE000)), QStringLiteral("\\\\["));
    out.remove(QStringLiteral("```"));
    out.remove(QStringLiteral("**"));
    return out;
}

// Moves both cards into a layer over the host. The host is the parent of the enclosing overlay, so
// the layer can cover the overlay too, or else the window. If that turns out to be the panel
// itself, or full screen is already on, nothing happens.
void SmartTeacher::enter_fullscreen() {
    if (_fs_on || !_output_card) return;
    QWidget* overlay = parentWidget();
    while (overlay && overlay->objectName() != OVERLAY) overlay = overlay->parentWidget();
    QWidget* host = overlay && overlay->parentWidget() ? overlay->parentWidget() : window();
    if (!host || host == this) return;
    _fs_on = true;
    const int scroll = _output_area->verticalScrollBar()->value();
    // Both places are recorded before either card moves, since taking one out would shift the
    // index of the other.
    _output_place = _place_of(_output_card);
    _statement_place = _place_of(_statement_card);
    // Position 0 is the toolbar, so position 1 puts the statement between the toolbar and the
    // solution area.
    _output_column->insertWidget(1, _statement_card);  // the statement stays above the solution
    _ink_statement(true);
    auto* layer = new SolutionFullscreenLayer(host);
    _fs_layer = layer;
    QPointer<SmartTeacher> guard(this);
    layer->back_action = [guard] {
        if (guard) guard->leave_fullscreen();
    };
    layer->setAutoFillBackground(true);
    layer->setPalette(_output_card->palette());
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 0);
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    if (QObject* safe = Services::find(QStringLiteral("SafeArea"))) {
        fill->setContentsMargins(0, MetaCall::value(safe, "top_inset", {}, 0).toInt(), 0,
                                 MetaCall::value(safe, "bottom_inset", {}, 0).toInt());
    }
#endif
    // Lets the area shrink on a short screen, where a minimum of 560 plus the statement might not
    // fit.
    _output_area->setMinimumHeight(0);
    fill->addWidget(_output_card);
    _fs_button->setText(QStringLiteral("تصغير"));
    _fs_close->show();
    layer->show();
    layer->raise();
    _resize_statement();
    // Restored last, because the move and the new sizes can change the scroll position.
    _output_area->verticalScrollBar()->setValue(scroll);
}

// Undoes enter_fullscreen, and does nothing when full screen is off, so close_from_fullscreen can
// call it without checking.
void SmartTeacher::leave_fullscreen() {
    if (!_fs_on) return;
    _fs_on = false;
    const int scroll = _output_area->verticalScrollBar()->value();
    // The statement leaves the output card first, so that the panel has its earlier order again
    // when the output card's recorded index is applied.
    _put_back(_statement_card, _statement_place);
    _ink_statement(false);
    _output_area->setMinimumHeight(560);
    _put_back(_output_card, _output_place);
    // Changing a widget's parent hides it, so both cards are shown explicitly.
    _statement_card->show();
    _output_card->show();
    _resize_statement();
    _output_area->verticalScrollBar()->setValue(scroll);
    _fs_button->setText(QStringLiteral("ملء الشاشة"));
    _fs_close->hide();
    if (_fs_layer) {
        _fs_layer->back_action = nullptr;
        _fs_layer->hide();
        // Both cards are back in the panel by now; still inside the layer, they would be destroyed
        // with it.
        Node::queue_free(_fs_layer);
    }
}

// On the solution's dark card the statement is written in white; back in the panel, in the mode's ink.
void SmartTeacher::_ink_statement(bool on_solution_card) {
    const QColor ink = on_solution_card ? QColor(Qt::white) : PremiumUI::ink();
    for (QLabel* label : _statement_card->findChildren<QLabel*>()) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, ink);
        label->setPalette(colours);
        // The theme's sheet colours labels over their palette: on the dark card a sheet of its own.
        label->setStyleSheet(on_solution_card ? QStringLiteral("QLabel { color: %1; }").arg(ink.name()) : QString());
    }
    if (on_solution_card) _statement_label->set_color(ink);
    else _statement_label->reset_color();
}

// Remembers parent, index and stretch so that _put_back can rebuild the slot. A widget outside a
// box layout gets index -1 and stretch 0.
SmartTeacher::Place SmartTeacher::_place_of(QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    const int index = box ? box->indexOf(widget) : -1;
    return {parent, index, index >= 0 ? box->stretch(index) : 0};
}

// The position is capped at the parent's last place, in case the parent changed meanwhile.
void SmartTeacher::_put_back(QWidget* widget, const Place& place) {
    auto* box = place.parent ? qobject_cast<QBoxLayout*>(place.parent->layout()) : nullptr;
    if (!box) return;
    // Inserting into the layout also moves the widget back under that layout's parent. A recorded
    // index of -1 appends at the end; an index of 9 in a layout now holding 6 items becomes 6,
    // which is also the end.
    box->insertWidget(place.index < 0 ? box->count() : std::min(place.index, box->count()), widget, place.stretch);
}

// Leaves full screen first, so the cards are in the panel again and go away with the overlay that
// contains it. Without an enclosing overlay the effect ends there, and an overlay already queued
// for deletion is not queued twice.
void SmartTeacher::close_from_fullscreen() {
    leave_fullscreen();
    QWidget* overlay = parentWidget();
    while (overlay && overlay->objectName() != OVERLAY) overlay = overlay->parentWidget();
    if (!overlay || Node::is_queued_for_deletion(overlay)) return;
    overlay->hide();
    Node::queue_free(overlay);
}
