/*
 * Shows the module list and one module's attempt on a single page, rebuilt from the engine's state
 * whenever something changes. An answer, hint, reveal or next task follows one path: safe()
 * confirms the learner, the state is copied, the engine changes it, save() writes it, and only
 * then does _render_step() show the outcome. A failed save puts the copy back and leaves a final
 * page. _stopped and _read_only both end the session, and nothing here resets them. clear_column()
 * starts each view and makes the handlers of the previous one inert.
 */
#include "lessons/GuidedStepsScreen.h"

#include "engine/Numbers.h"
#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/reminders/ReminderScheduler.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsEngine.h"
#include "lessons/GuidedStepsStore.h"
#include "lessons/GuidedThalesDiagram.h"
#include "lessons/StepMath.h"
#include "look/AdaptiveTevAccess.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/StudyMotivation.h"
#include "shell/BackButtonManager.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

// Requests to the next page, read in ready(). selected_module stays until leave() clears it, while
// the other three are taken once, so they cannot affect a later opening.
QString GuidedStepsScreen::selected_module;
QString GuidedStepsScreen::requested_action;
QString GuidedStepsScreen::requested_context;
bool GuidedStepsScreen::skip_confidence_once = false;

namespace {
QString tr8(const char* text) { return QString::fromUtf8(text); }

// An absent or wrongly typed text becomes an empty string, which several rendering steps test
// before they add a line.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Returns a reference into object or to a shared empty array. The object must outlive the loop
// over it, so a temporary must not be passed.
const json& array_of(const json& object, const char* key) {
    static const json none = json::array();
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : none;
}

qint64 whole(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    return Numbers::checked(*it, Numbers::SIGNED).value_or(0);
}

const char* const FATAL_READ = "تعذر قراءة التقدم بأمان. لم نستبدل الملف المحفوظ.";
const char* const FATAL_SAVE =
    "تعذر حفظ التقدم أو تغيرت الهوية/الصلاحية. أوقفنا الجلسة حتى لا نعرض نجاحًا غير محفوظ.";
const char* const STOPPED = "توقفت هذه الجلسة لأن الحساب أو المستوى أو الشعبة تغيّر. ارجع وافتح الوحدة من جديد.";
const char* const NOT_READ = "تعذّر التحقق من هذه الصيغة.";
const char* const NO_NEXT =
    "لا توجد مسألة تقييم جديدة متاحة أو لم يحن موعد المراجعة. لم نكرر سؤالًا محفوظًا كدليل جديد.";
const char* const REVEALED =
    "هذا حل تعليمي لسؤال الدعم فقط؛ ارجع إلى الخطوة الأصلية. لا يُحسب تحققًا مستقلًا.";
const char* const DAILY_GOAL = "حققت هدفك الخفيف. يمكنك الاكتفاء الآن أو متابعة التعلم باختيارك.";
const char* const SAVE_AND_EXIT = "حفظ وخروج إلى الوحدات";

struct StatusText {
    const char* status;
    const char* text;
};
const StatusText STATUS_TEXTS[] = {
    {"guided_completed", "أكمل الخطوات؛ يحتاج تحققًا مستقلًا"},
    {"needs_support", "يحتاج دعمًا"},
    {"improving", "يتحسن؛ التحقق المؤجل لم يكتمل"},
    {"stable_initial", "استقرار أولي للمهارة المحددة"},
    {"guided_review", "أكمل حجة موجهة، لا برهانًا حرًا"},
};

// A status outside the table, such as not_assessed in a new record, reads as being in training.
QString status_text(const QString& status) {
    for (const StatusText& s : STATUS_TEXTS)
        if (status == QLatin1String(s.status)) return tr8(s.text);
    return QStringLiteral("قيد التدريب");
}

// The proof test comes first, since a proof also passes through the guided and practice phases and
// must not be labelled as ordinary training.
QString phase_line(bool proof, const QString& phase) {
    if (proof) return QStringLiteral("برهان موجّه — ليس تقييم برهان حر");
    if (phase == QLatin1String("independent")) return QStringLiteral("تحقق مستقل — دون خيارات");
    if (phase == QLatin1String("retention")) return QStringLiteral("تحقق مؤجل — مسألة جديدة");
    if (phase == QLatin1String("practice")) return QStringLiteral("تدريب اختياري — لا يعوض المراجعة المؤجلة");
    return QStringLiteral("تدريب بخطوات");
}

qint64 now_seconds() { return Clock::instance().unix_seconds(); }
}  // namespace

GuidedStepsScreen::GuidedStepsScreen(QWidget* parent) : Screen(parent), _engine(std::make_unique<GuidedStepsEngine>()) {
    setObjectName(QStringLiteral("GuidedStepsScreen"));
}

GuidedStepsScreen::~GuidedStepsScreen() = default;

// Falls back to the module id, so a module without a chapter still has something to ask the
// self-assessment about.
QString GuidedStepsScreen::chapter_of(const QString& module_id) {
    const QString chapter = GuidedStepsCatalog::chapter(module_id);
    return chapter.isEmpty() ? module_id : chapter;
}

// Fixed to UTC and zero-padded: 86400 gives 1970-01-02 00:00. The last colon followed by a space
// must stay directly before the date, because render_finished() searches for it.
QString GuidedStepsScreen::review_line(qint64 unix_seconds) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unix_seconds, QTimeZone::utc());
    const QDate d = at.date();
    const QTime t = at.time();
    return QStringLiteral("موعد المراجعة (UTC، حسب ساعة الجهاز): %1-%2-%3 %4:%5")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

// The order matters: _unit and the theme come before the widgets that use them, _box and _column
// before the first row, and _context before safe() first compares with it.
void GuidedStepsScreen::ready() {
    _skip_confidence = std::exchange(skip_confidence_once, false);
    _unit = StudyUiMetrics::scale_for(this);
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    if (palette) Themes::set_theme(this, palette->current_theme());
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_LIGHT);
    setPalette(colours);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const PageKit::ScrollBody frame = PageKit::scroll_body(this, 0);
    outer->addWidget(frame.scroll);
    _scroll = frame.scroll;
    auto* margin = new MarginContainer(frame.body);
    frame.column->addWidget(margin);
    const int m = int(std::round(16 * _unit));
    margin->set_margins(m, m, m, m);
    PremiumUI::responsive_margin(margin, _unit);
    _box = new QWidget(margin);
    _box->setObjectName(QStringLiteral("box"));
    _box->setLayoutDirection(Qt::RightToLeft);
    margin->add(_box);
    _column = new QVBoxLayout(_box);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(int(std::round(12 * _unit)));
    // The stretch takes the spare height, so a short view stays at the top of the page.
    frame.column->addStretch(1);

    // Taken and cleared together, so an old request is not repeated by a later page. open_module()
    // decides whether it applies.
    _action = std::exchange(requested_action, QString());
    _action_context = std::exchange(requested_context, QString());
    // The identity this whole session is tied to. same_learner() compares with it, so it is read
    // once and not refreshed.
    _context = AdaptiveChainStore::context(this);

    // The identity poll: a change elsewhere stops the page within a second.
    QPointer<GuidedStepsScreen> self(this);
    // The QPointer turns null if the screen is deleted before a tick. Only the identity is
    // compared here; module eligibility is checked when the learner acts or the page saves.
    FrameTimer::repeat(this, 1.0, [self] {
        if (self && !self->_stopped && !self->_read_only && AdaptiveChainStore::context(self) != self->_context)
            self->stop();
    });

    if (!selected_module.isEmpty()) open_module(selected_module);
    else show_catalog();
}

// ---- safety, saving, stopping ----

bool GuidedStepsScreen::same_learner() const {
    // With no module open, the identity alone decides. With one open, the learner must also still
    // be eligible for it, which a change of year or stream can end.
    return AdaptiveChainStore::context(this) == _context &&
           (_module.isEmpty() || GuidedStepsCatalog::eligible(this, _module));
}

// Comes first in each action. It can replace the page with the stopped view, so on false the
// caller must return without drawing anything.
bool GuidedStepsScreen::safe() {
    if (_stopped || _read_only) return false;
    if (same_learner()) return true;
    stop();
    return false;
}

// Nothing is saved here, since the learner may no longer be the one the state belongs to; earlier
// changes were written as they were made. The flag makes a second call harmless to the view
// already shown.
void GuidedStepsScreen::stop() {
    if (_stopped) return;
    _stopped = true;
    clear_column();
    _view = View::Stopped;
    row(tr8(STOPPED), 16);
    button(QStringLiteral("رجوع"), [this] { leave(); }, QStringLiteral("StepsStoppedBack"));
    scroll_to_top();
}

void GuidedStepsScreen::fatal(const QString& message) {
    // Blocks every later save() from this screen. After a failed read, this keeps a blank record
    // from replacing the stored progress.
    _read_only = true;
    clear_column();
    _view = View::Fatal;
    row(message, 17);
    button(QStringLiteral("رجوع"), [this] { leave(); }, QStringLiteral("StepsFatalBack"));
    scroll_to_top();
}

// The back action of the catalog and of a stopped or read-only page.
void GuidedStepsScreen::leave() {
    // Without this, the next page would open the same module again instead of the catalog.
    selected_module.clear();
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

// The learner is checked again just before writing, as the identity may have changed since safe()
// ran. On failure the fatal page is already on show, so a caller only restores its copy and
// returns. A page that has stopped keeps its own message.
bool GuidedStepsScreen::save() {
    if (!_stopped && !_read_only && same_learner() && GuidedStepsStore::save(this, _module, _key, _engine->state()))
        return true;
    if (!_stopped) fatal(tr8(FATAL_SAVE));
    return false;
}

// ---- building blocks ----

// A press on a view already replaced (two taps in one frame) does nothing.
std::function<void()> GuidedStepsScreen::current_view(std::function<void()> action) {
    // The generation is captured when the handler is built: one built at 7 does nothing once
    // clear_column() has raised the counter to 8. Handlers must therefore be made after the column
    // is cleared, not before.
    return [this, view = _generation, action = std::move(action)] {
        if (view == _generation) action();
    };
}

void GuidedStepsScreen::clear_column() {
    // Raised before the column is checked, so old handlers become inert even if there is nothing
    // to remove.
    ++_generation;
    if (!_column) return;
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden and nameless at once; freed at the end of the frame, as it may be the sender.
            w->setObjectName(QString());
            w->hide();
            Node::queue_free(w);
        }
        // takeAt() hands over the layout item, which must be deleted here; the widget it held is a
        // separate object, freed by queue_free().
        delete item;
    }
    // These refer to widgets now queued for deletion. Null makes refresh_preview() and the keypad
    // skip them, and submit_field() fall back to _answer_text.
    _field = nullptr;
    _caption = nullptr;
    _preview = nullptr;
}

// Qt draws a wrapped Arabic line a few per cent wider than it measured it, so the far (left) end
// gets room to spill into instead of being cut. The width follows the column, so a module text
// without a break point is cut inside its row instead of widening the page.
QLabel* GuidedStepsScreen::row(const QString& text, int size) {
    QLabel* label = AdaptiveTevAccess::label(_box, text, int(std::round(size * _unit)));
    label->setContentsMargins(int(std::round(14 * _unit)), 0, 0, 0);
    follow_column(label);
    return label;
}

// Ignored makes the layout disregard the widget's own width hint. The vertical policy is kept, so
// the height can still follow the content.
void GuidedStepsScreen::follow_column(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    widget->setSizePolicy(policy);
}

// Takes bare TeX and adds the dollar signs itself, so callers pass formulas without them.
MathTeXLabel* GuidedStepsScreen::math_line(const QString& tex, const QString& name) {
    auto* label = new MathTeXLabel(_box);
    if (!name.isEmpty()) label->setObjectName(name);
    label->halign = QStringLiteral("center");
    label->font_size = int(std::round(22 * _unit));
    label->setMinimumHeight(int(std::round(46 * _unit)));
    label->set_source(QLatin1Char('$') + tex + QLatin1Char('$'));
    _column->addWidget(label);
    return label;
}

// A button's maths reads as plain Unicode, and its width follows the column: a long unbreakable
// text wraps or is cut inside it, never widening the page past the screen.
KitButton* GuidedStepsScreen::button(const QString& text, std::function<void()> action, const QString& name) {
    const QString plain = text.contains(QLatin1Char('$')) ? TeXEngine::render_plain(text) : text;
    // Wrapping the action here protects every button made through this function, so the callers'
    // lambdas need no check of their own.
    KitButton* b = AdaptiveTevAccess::button(_box, plain, current_view(std::move(action)), _unit);
    if (!name.isEmpty()) b->setObjectName(name);
    follow_column(b);
    return b;
}

// A new view is shown at once (not a frame later, as a layout would) and read from the top.
void GuidedStepsScreen::scroll_to_top() {
    // A widget that was shown or hidden explicitly is skipped; otherwise the preview hidden by
    // answer_field() would appear here. This must run after the whole view has been built.
    for (int i = 0; _column && i < _column->count(); ++i)
        if (QWidget* w = _column->itemAt(i)->widget(); w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
}

// ---- catalog ----

void GuidedStepsScreen::show_catalog() {
    if (!safe()) return;
    // safe() has just checked the module being left. With the id cleared, same_learner() depends
    // on the identity alone, and the module actions return early.
    _module.clear();
    _key.clear();
    clear_column();
    _view = View::Catalog;
    row(QStringLiteral("حل بخطوات — كتابة وبرهان موجّه"), 23);
    row(QStringLiteral("اكتب إجابتك، وافهم كل خطوة، ثم اختبر نفسك بمسألة جديدة. اختر من النهايات والاشتقاق والمعادلات "
                       "والبرهان الموجّه حسب مستواك وشعبتك."),
        16);
    const json modules = GuidedStepsCatalog::available(this);
    if (modules.empty()) row(QStringLiteral("اختر من مهارات مستواك؛ لا تتوفر وحدة كتابة لهذا الاختيار حاليًا."), 17);
    for (const json& entry : modules) {
        const QString id = text_of(entry, "id");
        button(text_of(entry, "title"), [this, id] { open_module(id); }, QStringLiteral("StepsModule_") + id);
        // An unreadable state is only reported beside its module, so the other modules stay
        // usable; opening that module is what leads to fatal(). An empty state means no progress
        // yet and adds no line.
        const json loaded = GuidedStepsStore::load_state(this, id);
        if (loaded.value("ok", false) != true)
            row(QStringLiteral("تعذر قراءة تقدم الوحدة؛ لم نستبدله."), 15);
        else if (const json& state = loaded.at("state"); !state.empty())
            row(QStringLiteral("التقدم المحفوظ: ") + status_text(text_of(state, "status")), 15);
    }
    button(QStringLiteral("رجوع إلى مهارات مستواك"), [this] { leave(); }, QStringLiteral("StepsCatalogBack"));
    scroll_to_top();
}

// ---- opening a module ----

void GuidedStepsScreen::open_module(const QString& id) {
    if (!safe()) return;
    // The id can come from selected_module and not just from the list, so eligibility is tested
    // here as well. Failing it leads to the catalog and does not end the session.
    if (!GuidedStepsCatalog::eligible(this, id)) {
        show_catalog();
        return;
    }
    const json loaded = GuidedStepsStore::load_state(this, id);
    // This must come before setup(): with an unreadable state, a new record would be made and the
    // save below would write it over the stored progress.
    if (loaded.value("ok", false) != true) {
        fatal(tr8(FATAL_READ));
        return;
    }
    _module = id;
    // Needed by the request check below and by save(), which passes it to the store.
    _key = GuidedStepsStore::key(this, id);
    _engine->setup(id, loaded.at("state"), now_seconds());
    // A request for an assessment counts only if it was made for this same key and the saved task
    // is finished; an unfinished task is resumed instead. next() still chooses the phase from the
    // status and the date, so asking for retention a day early gives no task.
    const bool assessed = _action == QLatin1String("independent") || _action == QLatin1String("retention");
    if (assessed && _action_context == _key && _engine->finished()) _engine->next(now_seconds(), false);
    // Dropped whether used or not, so a module opened later from the catalog does not act on it.
    _action.clear();
    _action_context.clear();
    // Stores a newly chosen task before it is shown, so leaving at once and coming back resumes
    // that task and does not use up another.
    if (!save()) return;
    _notice.clear();
    _extra_math.clear();
    _answer_text.clear();
    _figure_open = false;
    _render_step();
    // The skip covers only the first module opened on this page; a second one opened from the
    // catalog asks again.
    if (std::exchange(_skip_confidence, false)) return;
    const json meta = GuidedStepsCatalog::metadata(id);
    ChapterConfidence::ask(this, text_of(meta, "level"), chapter_of(id), text_of(meta, "title"));
}

// ---- rendering ----

void GuidedStepsScreen::_render_step() {
    // Engine changes become visible only through a call to this. Typed text survives the rebuild
    // in _answer_text, so an action that wants an empty field must clear it first.
    if (_stopped || _read_only || _module.isEmpty()) return;
    clear_column();
    const json definition = _engine->definition();
    row(text_of(definition, "title"), 22);
    row(phase_line(_engine->proof(), _engine->phase()), 16);
    render_notice();
    if (!_extra_math.isEmpty()) math_line(_extra_math, QStringLiteral("StepExtraMath"));
    if (_engine->finished()) {
        render_finished();
    } else {
        if (_engine->support_pending()) render_support();
        else render_task();
        button(tr8(SAVE_AND_EXIT), [this] { show_catalog(); }, QStringLiteral("StepsSaveExit"));
    }
    scroll_to_top();
}

void GuidedStepsScreen::render_notice() {
    if (_notice.isEmpty()) return;
    // A dollar sign marks maths, which a reason from the module's mistakes may contain. Only then
    // is the maths label used; other notices stay ordinary wrapped rows.
    if (!_notice.contains(QLatin1Char('$'))) {
        row(_notice, 16)->setObjectName(QStringLiteral("StepNotice"));
        return;
    }
    auto* label = new MathTeXLabel(_box);
    label->setObjectName(QStringLiteral("StepNoticeMath"));
    label->font_size = int(std::round(18 * _unit));
    label->clear_radical = true;
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    label->set_color(palette ? palette->text_primary() : Palette::C_TEXT_L);
    label->set_source(_notice);
    _column->addWidget(label);
}

void GuidedStepsScreen::render_support() {
    _view = View::Support;
    const json question = _engine->support();
    row(QStringLiteral("دعم قصير مرتبط بهذه الخطوة"), 20);
    row(QStringLiteral("سؤال دعم آخر؛ بعده نعود للمسألة الأصلية."), 15);
    row(text_of(question, "prompt"), 17);
    if (const QString math = text_of(question, "math"); !math.isEmpty()) math_line(math);
    // The form of the expected answer picks the instructions and the keyboard, by the same test
    // with which answer_support() picks its comparison.
    answer_field(StepMath::is_constant(text_of(question, "answer")));
    button(QStringLiteral("تحقق من الإجابة التأسيسية"), [this] { submit_field(); }, QStringLiteral("SupportSubmit"));
    button(QStringLiteral("اعرض الحل التعليمي — دون نجاح مستقل"), [this] { reveal_support(); },
           QStringLiteral("SupportReveal"));
}

void GuidedStepsScreen::render_task() {
    _view = View::Step;
    const json task = _engine->task();
    const json step = _engine->current();
    const QString phase = _engine->phase();
    const bool transfer = phase == QLatin1String("independent") || phase == QLatin1String("retention");
    if (_module == QLatin1String("chain_3as") && transfer)
        row(QStringLiteral("الدالة معرفة على الأعداد الحقيقية؛ أجب دون خطوات معروضة."), 16);
    else
        row(text_of(task, "statement"), 16);
    const QString task_math = text_of(task, "math");
    // Lines in givens_math take the place of the single math formula, and conditions_math is shown
    // only along with them.
    if (const json& givens = array_of(task, "givens_math"); !givens.empty()) {
        if (const QString conditions = text_of(task, "conditions_math"); !conditions.isEmpty()) math_line(conditions);
        for (const json& line : givens)
            if (line.is_string()) math_line(QString::fromStdString(line.get<std::string>()));
    } else if (!task_math.isEmpty()) {
        math_line(task_math);
    }
    if (auto it = task.find("diagram"); it != task.end()) {
        button(_figure_open ? QStringLiteral("إخفاء الرسم التوضيحي") : QStringLiteral("عرض الرسم التوضيحي"),
               [this] { toggle_figure(); }, QStringLiteral("StepsDiagramToggle"));
        // The figure is built only while open; a rebuild draws it again because _figure_open is
        // kept until the next task or module.
        if (_figure_open) {
            auto* figure = new GuidedThalesDiagram(_unit, _box);
            figure->set_values(GuidedThalesDiagram::read(*it));
            _column->addWidget(figure);
            row(QStringLiteral("المعطيات المكتوبة هي المرجع، لا القياس من الشاشة."), 15);
        }
    }
    // The engine counts from 0, so index 1 in a task of 3 steps is shown as step 2 of 3. In an
    // independent or retention check this reads 1 of 1.
    row(QStringLiteral("الخطوة %1 من %2").arg(_engine->step_index() + 1).arg(_engine->step_count()), 15);
    row(text_of(step, "prompt"), 18);
    // A step that repeats the task's own formula does not draw it a second time.
    if (const QString math = text_of(step, "math"); !math.isEmpty() && math != task_math) math_line(math);
    if (text_of(step, "kind") == QLatin1String("choice")) {
        for (const json& choice : array_of(step, "choices")) {
            // submit() compares ids, not labels. The id is captured by value because step no
            // longer exists when the button is pressed.
            const QString id = text_of(choice, "id");
            button(text_of(choice, "label"), [this, id] { submit_step(id); }, QStringLiteral("StepChoice_") + id);
        }
    } else {
        answer_field(text_of(step, "kind") == QLatin1String("number"));
        button(QStringLiteral("تحقق من هذه الخطوة"), [this] { submit_field(); }, QStringLiteral("StepSubmit"));
    }
    button(QStringLiteral("تلميح — تُحسب المحاولة بمساعدة"), [this] { ask_hint(); }, QStringLiteral("StepHint"));
}

void GuidedStepsScreen::render_finished() {
    _view = View::Finished;
    const json task = _engine->task();
    const json& state = _engine->state();
    row(QStringLiteral("نتيجة المحاولة والخطوة التالية"), 20);
    row(_engine->summary(), 17);
    // Only entries of the current task count towards the skill line: a history of 12 entries, 4 of
    // them for this task, passes on 4.
    json events = json::array();
    for (const json& event : array_of(state, "history"))
        if (event.is_object() && event.value("task", json()) == state.value("task", json())) events.push_back(event);
    row(StudyMotivation::skill(events), 17);
    // The worked solution appears only in this view, when the task can no longer be answered.
    for (const json& line : array_of(task, "solution_math"))
        if (line.is_string()) math_line(QString::fromStdString(line.get<std::string>()));
    if (const QString note = text_of(task, "solution_note"); !note.isEmpty()) row(note, 16);
    const qint64 due = whole(state, "review_due");
    if (due > 0) {
        // The date and time read left to right as one run inside the Arabic line.
        QString line = review_line(due);
        // Moves past the colon and the space to the first digit of the year. The closing mark
        // U+2069 is added at the end first, which does not shift this position, and then the
        // opening mark U+2066 goes in front of the date.
        const qsizetype at = line.lastIndexOf(QStringLiteral(": ")) + 2;
        line.insert(line.size(), QChar(0x2069)).insert(at, QChar(0x2066));
        row(line, 15)->setObjectName(QStringLiteral("StepsReviewDate"));
    }
    // Before the date, the button passes optional = true, without which next() would give an
    // ordinary module no task. With the date reached or none set, next() picks the phase itself.
    // Both buttons share one object name, as only one of them is built.
    if (due > now_seconds())
        button(QStringLiteral("تدريب اختياري بمعطيات جديدة"), [this] { next_task(true); }, QStringLiteral("StepsNext"));
    else
        button(_engine->proof() ? QStringLiteral("ابدأ مسألة جديدة")
               : due > 0        ? QStringLiteral("ابدأ التحقق المؤجل")
                                : QStringLiteral("تابع بمسألة جديدة"),
               [this] { next_task(false); }, QStringLiteral("StepsNext"));
    // The next-step card of the adaptive practice, once that screen exists.
    if (QWidget* card = ScreenRegistry::instance().instantiate(QStringLiteral("ui/AdaptiveStudyCard"))) {
        card->setParent(_box);
        _column->addWidget(card);
    }
    // No save is needed here, because the finished record was written before this view was drawn.
    button(QStringLiteral("حفظ واستراحة"), [] {
        if (auto* fx = Services::find(QStringLiteral("UIFX"))) MetaCall::call(fx, "change_scene", {QStringLiteral("ui/MainMenu")});
    }, QStringLiteral("StepsRest"));
    button(QStringLiteral("رجوع إلى الوحدات"), [this] { show_catalog(); }, QStringLiteral("StepsToCatalog"));
}

void GuidedStepsScreen::answer_field(bool numeric) {
    row(numeric ? QStringLiteral("اكتب عددًا أو كسرًا دقيقًا.")
                : QStringLiteral("اكتب كثير حدود باستعمال x وعمليات + - * / ^ وأقواس. المقام يجب أن يكون عددًا غير منعدم."),
        15);
    auto* field = new QLineEdit(_box);
    field->setObjectName(QStringLiteral("StepAnswer"));
    field->setMaxLength(StepMath::MAX_CHARS);
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setMinimumHeight(int(std::round(56 * _unit)));
    field->setFont(PageKit::font(int(std::round(22 * _unit))));
    field->setInputMethodHints(numeric ? Qt::ImhFormattedNumbersOnly : Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Brings back text kept from an unreadable answer or from before a hint. It is set before
    // textChanged is connected, so the first preview comes from the refresh at the end, when the
    // caption and preview exist.
    field->setText(_answer_text);
    _column->addWidget(field);
    _field = field;
    connect(field, &QLineEdit::textChanged, this, [this] { refresh_preview(); });
    // The Return key does not pass through button(), so it needs its own guard against a second
    // press on a replaced view.
    connect(field, &QLineEdit::returnPressed, this, current_view([this] { submit_field(); }));

    auto* keys = new QWidget(_box);
    keys->setObjectName(QStringLiteral("StepKeypad"));
    // Keeps the keys in the order of the list, although the page around them runs right to left.
    keys->setLayoutDirection(Qt::LeftToRight);
    auto* keys_row = new QHBoxLayout(keys);
    keys_row->setContentsMargins(0, 0, 0, 0);
    keys_row->setSpacing(int(std::round(2 * _unit)));
    const int side = int(std::round(44 * _unit));
    for (const char* symbol : {"x", "(", ")", "/", "^", "-"}) {
        auto* key = new KitButton(QString::fromLatin1(symbol), keys);
        key->setObjectName(QStringLiteral("StepKey_") + QString::fromLatin1(symbol));
        PremiumUI::button(key, _unit, false);
        key->setMinimumSize(side, side);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Themes::set_font_size_override(key, QStringLiteral("font_size"), int(std::round(20 * _unit)));
        // Each state has its own style box, so the narrower padding is set on all five; a state
        // left out would keep the kit's padding and could shift the symbol when the key is
        // pressed.
        for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) {
            StyleBox box = PremiumUI::button_style(false, _unit, QString::fromLatin1(state));
            box.content_margin[StyleBox::Left] = box.content_margin[StyleBox::Right] = 4 * _unit;
            box.content_margin[StyleBox::Top] = box.content_margin[StyleBox::Bottom] = 8 * _unit;
            Themes::set_stylebox_override(key, QString::fromLatin1(state), box);
        }
        const QString text = QString::fromLatin1(symbol);
        // insert() works at the cursor and replaces a selection, so a key acts like typing. The
        // focus returns to the field so that the learner can go on writing.
        connect(key, &QAbstractButton::clicked, this, current_view([this, text] {
            if (!_field) return;
            _field->insert(text);
            _field->setFocus(Qt::OtherFocusReason);
            refresh_preview();
        }));
        keys_row->addWidget(key);
    }
    _column->addWidget(keys);

    _caption = row(QStringLiteral("معاينة كتابتك فقط — ليست تصحيحًا"), 14);
    _caption->setObjectName(QStringLiteral("StepPreviewCaption"));
    // An explicit hide, which scroll_to_top() respects. Both preview widgets appear only once the
    // text can be parsed.
    _caption->hide();
    _preview = math_line(QString(), QStringLiteral("StepPreview"));
    _preview->hide();
    refresh_preview();
}

// What the learner typed, read back as the polynomial it is; nothing is judged or kept.
void GuidedStepsScreen::refresh_preview() {
    if (!_field) return;
    // Kept at every change, so a rebuild caused by a hint or the figure does not lose a
    // half-written answer.
    _answer_text = _field->text();
    const StepMath::Parsed parsed = StepMath::parse(_answer_text);
    // Text that does not parse only hides the preview; no error is shown while the learner is
    // still typing.
    if (_caption) _caption->setVisible(parsed.ok);
    if (_preview) {
        if (parsed.ok) _preview->set_source(QLatin1Char('$') + StepMath::to_tex(parsed.poly) + QLatin1Char('$'));
        _preview->setVisible(parsed.ok);
    }
}

// ---- actions ----

void GuidedStepsScreen::submit_field() {
    // One handler serves both kinds of question: the engine's pending flag decides which answer
    // the text is judged against.
    const QString text = _field ? _field->text() : _answer_text;
    if (_engine->support_pending()) submit_support(text);
    else submit_step(text);
}

void GuidedStepsScreen::submit_step(const QString& answer_text) { answer(false, answer_text); }
void GuidedStepsScreen::submit_support(const QString& answer_text) { answer(true, answer_text); }

void GuidedStepsScreen::answer(bool support, const QString& text) {
    if (!safe() || _module.isEmpty()) return;
    // Must come before the judgement, as the history entry and any review date are computed from
    // this time.
    _engine->set_now(now_seconds());
    _answer_text = text;
    // state() returns a reference, so this has to be a real copy; otherwise there would be nothing
    // to put back after a failed save.
    const json before = _engine->state();
    const GuidedStepsEngine::Result result = support ? _engine->answer_support(text) : _engine->submit(text);
    _notice = result.message;
    _extra_math.clear();
    // Nothing was judged and the record is unchanged, so no save is needed. The text stays in the
    // field to be corrected.
    if (!result.supported) {
        _notice = tr8(NOT_READ) + QLatin1Char('\n') + result.message;
        _render_step();
        return;
    }
    _notice = (result.correct ? QStringLiteral("النتيجة: الخطوة صحيحة.") : QStringLiteral("النتيجة: الخطوة غير صحيحة بعد.")) +
              QLatin1Char('\n') + _notice;
    // The verdict is drawn only after the write has succeeded, so the learner does not see a
    // success that was not stored.
    if (!save()) {
        _engine->set_state(before);
        return;
    }
    const QString phase = text_of(before, "phase");
    // Read from the copy taken before the answer, because submit() sets assisted on a mistake:
    // from the new state, an unaided first mistake would look assisted.
    const bool assisted = support || before.value("assisted", false) || phase == QLatin1String("guided") ||
                          phase == QLatin1String("practice") || _engine->proof();
    // The index of the newest entry: 5 entries give 4, and an empty history gives 0. Support
    // answers add no entry, so they do not move it, and it stays at 199 once the history is full.
    const int variant = std::max(0, int(array_of(_engine->state(), "history").size()) - 1);
    _notice += QLatin1Char('\n') + StudyMotivation::answer(result.correct, assisted, false, variant);
    // Applies to a wrong support answer as well as to a wrong step.
    if (!result.correct)
        if (auto* reminders = Services::get<ReminderScheduler>(QStringLiteral("Reminders"))) reminders->record_retry_tomorrow();
    // The small-wins ledger of the adaptive practice, once it exists.
    if (result.correct && !support)
        if (QObject* journey = Services::find(QStringLiteral("LearningJourneyStore"))) {
            // The answer is already saved here, so a failed call or a reply without added just
            // leaves the notice without the extra line.
            QVariant reply;
            if (MetaCall::call(journey, "record_written", {QVariant::fromValue<QObject*>(this), _module, _key}, &reply)) {
                const QVariantMap win = reply.toMap();
                if (win.value(QStringLiteral("added")).toBool()) {
                    _notice += QLatin1Char('\n') + win.value(QStringLiteral("message")).toString();
                    if (win.value(QStringLiteral("complete")).toBool()) _notice += QLatin1Char('\n') + tr8(DAILY_GOAL);
                }
            }
        }
    _answer_text.clear();
    _render_step();
}

void GuidedStepsScreen::next_task(bool optional) {
    if (!safe() || _module.isEmpty()) return;
    const json before = _engine->state();
    // No new task was taken, so nothing is saved; the page is redrawn as it was, with the reason
    // above it.
    if (!_engine->next(now_seconds(), optional)) {
        _notice = tr8(NO_NEXT);
        _render_step();
        return;
    }
    _notice.clear();
    _extra_math.clear();
    _answer_text.clear();
    _figure_open = false;
    if (!save()) {
        // Also undoes the new entry in seen, so the record in memory does not count a task that
        // was not stored.
        _engine->set_state(before);
        return;
    }
    _render_step();
}

void GuidedStepsScreen::ask_hint() {
    if (!safe() || _module.isEmpty()) return;
    const json before = _engine->state();
    const json hint = _engine->hint();
    if (hint.value("ok", false) != true) return;
    // hint() has marked the attempt as assisted, and the mark is stored before the help is shown.
    // Leaving straight after reading it cannot turn the attempt back into an unaided one.
    if (!save()) {
        _engine->set_state(before);
        return;
    }
    _notice = text_of(hint, "message");
    _render_step();
}

void GuidedStepsScreen::reveal_support() {
    if (!safe() || _module.isEmpty()) return;
    const json before = _engine->state();
    const json question = _engine->reveal_support();
    // Empty means no support was pending, so there is nothing to save or show.
    if (question.empty()) return;
    if (!save()) {
        _engine->set_state(before);
        return;
    }
    _notice = tr8(REVEALED);
    const StepMath::Parsed answer = StepMath::parse(text_of(question, "answer"));
    // Shown above the original step until the next answer, task or module replaces it. An answer
    // that does not parse leaves only the notice.
    _extra_math = answer.ok ? StepMath::to_tex(answer.poly) : QString();
    _answer_text.clear();
    _render_step();
}

void GuidedStepsScreen::toggle_figure() {
    if (!safe() || _module.isEmpty()) return;
    // Display state only: the engine's record does not change, so nothing is saved, and typed text
    // comes back from _answer_text.
    _figure_open = !_figure_open;
    _render_step();
}
