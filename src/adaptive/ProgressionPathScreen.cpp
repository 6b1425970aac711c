/*
 * Shows the learner's path toward a chosen goal: a selection panel, the proposed next step, the
 * evidence behind it and related resources. `ready` builds the fixed parts once and remembers the
 * owner, while `render` rebuilds the body from a newly computed plan. Actions pass `_guard`, which
 * locks the page for good when the context no longer matches that owner. Buttons in the body are
 * bound to the render that made them through `_generation`, and a repeating timer moves the page
 * from waiting to review when the date arrives.
 */
#include "adaptive/ProgressionPathScreen.h"

#include "adaptive/AdaptivePageShell.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningEvidence.h"
#include "adaptive/PathControls.h"
#include "adaptive/PathLearningResources.h"
#include "adaptive/ProgressionPath.h"
#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumColumns.h"
#include "shell/BackButtonManager.h"
#include "shell/SchoolLevelAvailability.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

using nlohmann::json;

namespace {
QString text_of(const json& row, const char* key) { return QString::fromStdString(AdaptiveRead::text(row, key)); }

QString lines(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out.join(QLatin1Char('\n'));
}
}  // namespace

ProgressionPathScreen::ProgressionPathScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ProgressionPathScreen"));
}

// Binds an action to the body being built now. A button made at generation 3 and pressed after a
// render has moved the count to 4 finds a mismatch and drops the press. Buttons outside the body
// are not wrapped, since they survive a render.
std::function<void()> ProgressionPathScreen::_current(std::function<void()> action) {
    // A button of a body already replaced does nothing.
    const int generation = _generation;
    // The pointer turns null when the screen is destroyed, so it has to be tested before
    // `_generation` is read through it.
    QPointer<ProgressionPathScreen> self(this);
    return [self, generation, action = std::move(action)] {
        if (self && self->_generation == generation) action();
    };
}

// Builds in a fixed order: header, lock checks, selection panel, body, timer, first render. A lock
// in the early checks returns before the panel, the body and the timer exist, and this is why
// later methods test some widgets for null.
void ProgressionPathScreen::ready() {
    const AdaptivePageShell shell = AdaptivePageShell::build(this, 1040.0);
    _unit = shell.unit;
    _box = shell.box;
    _column = shell.column;
    // Taken once and kept; `_guard` compares the live context with this value, and saving and
    // opening resources pass it on.
    _owner = AdaptiveChainStore::context(this);
    PathControls::button(_box, QStringLiteral("رجوع إلى مهارات مستواك"), [] { PathControls::back(); }, _unit,
                         QStringLiteral("PathBack"));
    PathControls::label(_box, QStringLiteral("مساري نحو الفهم"), 26, _unit, QStringLiteral("PathTitle"));
    PathControls::label(_box, QStringLiteral("من الفهم إلى الحل المستقل"), 17, _unit);
    PathControls::label(_box, QStringLiteral("نقوّي الأساس عند التعثّر، ونقلّل المساعدة مع التحسّن."), 17, _unit);

    if (SchoolLevelAvailability::current_is_coming_soon(this))
        return _lock_with(SchoolLevelAvailability::NOTICE);
    const json loaded = ProgressionPathStore::load_choice(this);
    if (!AdaptiveRead::is(loaded, "ok", true))
        return _lock_with(QStringLiteral("تعذر قراءة اختيار مسارك بأمان. لم نستبدل الملف؛ يمكنك التدريب من قائمة المهارات، "
                                         "والاستعانة بالدعم لاستعادة المسار."));
    // Without a saved file the choice is an empty object. An empty goal leaves the selection panel
    // open further down and makes `render` show the prompt to pick one.
    const json& choice = loaded["choice"];
    _goal = text_of(choice, "goal");
    _foundation_first = AdaptiveRead::is(choice, "foundation_first", true);
    PathControls::label(_box, QStringLiteral("تقدمك محفوظ"), 15, _unit, QStringLiteral("PathSaved"));

    _entries = AdaptiveSkillLibrary::entries(this);
    // The lambda reads `_panel` when pressed, by which time it points at the frame rather than at
    // the inner widget that receives the controls.
    PathControls::button(_box, QStringLiteral("تغيير هدفي أو اختيار مراجعة الأساسيات"), [this] {
        if (_guard()) _panel->setVisible(!_panel->isVisible());
    }, _unit, QStringLiteral("PathTogglePanel"));

    // Holds the card's inner widget while controls are being added. It is switched to the parent
    // frame only after the last control, because further controls belong inside the card.
    _panel = PathControls::card(_box, _unit, QStringLiteral("PathSelection"));
    PathControls::label(_panel, QStringLiteral("١ · اختر ما تريد فهمه"), 20, _unit);
    PathControls::label(_panel, QStringLiteral("الاختيار يحدد هدفًا فقط؛ لا يغيّر مستواك الدراسي أو درجتك، ولا يمنح نجاحًا بمجرد فتح المسار."),
                        15, _unit);
    _module = PathControls::selector(_panel, _unit, QStringLiteral("PathModule"));
    _goal_box = PathControls::selector(_panel, _unit, QStringLiteral("PathGoal"));
    _foundation = PathControls::check(_panel, QStringLiteral("أفضّل مراجعة قاعدة مرتبطة أولًا — اختياري"), 16, _unit,
                                      QStringLiteral("FoundationFirst"));
    _foundation->setChecked(_foundation_first);
    PathControls::button(_panel, QStringLiteral("احفظ هدفي وحدّث المسار"), [this] { save(); }, _unit,
                         QStringLiteral("PathSave"), true);
    // The panel's frame is what shows and hides.
    _panel = _panel->parentWidget();
    _panel->setVisible(_goal.isEmpty());

    _module->addItem(QStringLiteral("اختر المحور"), QString());
    PathControls::add_modules(_module, _entries);
    // Connected after the items are in place, so filling the selector does not set off
    // `_fill_goals` before the rest of the page is built.
    connect(_module, &QComboBox::currentIndexChanged, this, [this] { _fill_goals(); });

    _message = PathControls::label(_box, QStringLiteral("غيّر الهدف دون حذف نتائجك."), 18, _unit, QStringLiteral("PathMessage"));
    _body = new QWidget(_box);
    _body->setObjectName(QStringLiteral("PathBody"));
    _body->setLayoutDirection(Qt::RightToLeft);
    _body_column = new QVBoxLayout(_body);
    _body_column->setContentsMargins(0, 0, 0, 0);
    _body_column->setSpacing(int(std::lround(12 * _unit)));
    _column->addWidget(_body);

    if (!_goal.isEmpty()) {
        // The saved record holds the goal but not its module, so the module is looked up in the
        // entries to put the first selector on the matching row.
        const QString module = [this] {
            for (const json& entry : _entries)
                if (text_of(entry, "id") == _goal) return text_of(entry, "module");
            return QString();
        }();
        const int at = _module->findData(module);
        if (at >= 0) _module->setCurrentIndex(at);
    }
    // Called directly as well, because the signal does not fire when the module selection stays as
    // it was, for instance on a first visit without a goal.
    _fill_goals();
    QPointer<ProgressionPathScreen> self(this);
    // The timer reaches the screen through a QPointer, so a call after the screen is gone does
    // nothing.
    FrameTimer::repeat(this, 1.0, [self] {
        if (self) self->tick();
    });
    render();
}

// None of the methods here clear `_locked`, so the page stays locked once this has run. The
// message goes into the body when there is one, and into the outer box when `ready` stops before
// creating it.
void ProgressionPathScreen::_lock_with(const QString& text) {
    _locked = true;
    PathControls::label(_body ? _body : _box, text, 18, _unit, QStringLiteral("PathLocked"));
}

// Lists the goals of the selected module, with a first row that carries no id. If the current goal
// belongs to another module, findData gives -1 and the selection falls back to that first row,
// which `save` refuses as no choice.
void ProgressionPathScreen::_fill_goals() {
    if (!_goal_box || !_module) return;
    const QString module = _module->currentData().toString();
    // Clearing and refilling would otherwise emit index changes for half-built lists.
    _goal_box->blockSignals(true);
    _goal_box->clear();
    _goal_box->addItem(QStringLiteral("اختر المهارة المستهدفة"), QString());
    for (const json& entry : _entries) {
        if (module.isEmpty() || text_of(entry, "module") != module) continue;
        const QString id = text_of(entry, "id");
        _goal_box->addItem(QString::fromStdString(AdaptiveRead::nonempty(entry, "title", id.toStdString())), id);
    }
    const int at = _goal.isEmpty() ? -1 : _goal_box->findData(_goal);
    _goal_box->setCurrentIndex(at >= 0 ? at : 0);
    _goal_box->blockSignals(false);
}

// Checks that the page still belongs to the learner it was opened for. On a mismatch it empties
// the body and plan and locks. Later calls stop at the first test, so the timer does not add the
// lock message again and again.
bool ProgressionPathScreen::_guard() {
    if (_locked) return false;
    if (AdaptiveChainStore::context(this) == _owner && ProgressionPathStore::available(this)) return true;
    // Raised so that buttons of the cleared body turn inert even if a press is still to be
    // delivered.
    ++_generation;
    if (_body_column) AdaptivePageShell::clear(_body_column);
    _plan = json::object();
    _lock_with(GUARD_MESSAGE);
    return false;
}

bool ProgressionPathScreen::_may_leave() {
    // A second press in the frame of the first opening waits for nothing and says nothing.
    const auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // A missing manager or stage does not block leaving. The guard comes last, so a press during
    // navigation, or when another screen is current, cannot lock this page.
    if ((nav && nav->is_navigating()) || (Stage::instance() && Stage::instance()->current_screen() != this)) return false;
    return _guard();
}

void ProgressionPathScreen::_say(const QString& text) {
    if (_message) _message->setText(text);
}

// The members change only after the store has accepted the choice. A failed save therefore leaves
// `_goal`, the panel and the displayed plan as they were.
void ProgressionPathScreen::save() {
    if (!_guard()) return;
    // Reads the id stored with the row and not its visible title; the placeholder row gives an
    // empty string.
    const QString id = _goal_box ? _goal_box->currentData().toString() : QString();
    if (id.isEmpty()) return _say(QStringLiteral("اختر المحور ثم المهارة؛ لم نغيّر هدفك السابق."));
    const bool first = _foundation && _foundation->isChecked();
    if (!ProgressionPathStore::save_choice(this, _owner, id, first))
        return _say(QStringLiteral("لم نتمكن من حفظ الهدف بأمان. لم نعدّل نتائجك؛ ارجع إلى قائمة المهارات."));
    _goal = id;
    _foundation_first = first;
    _panel->hide();
    _say(QStringLiteral("حُفظ هدفك. يتغير اقتراح الخطوة التالية بحسب النتائج المحفوظة، لا بحسب XP."));
    render();
}

// Computes the plan from saved results on each call instead of reusing the last one. `_plan` is
// emptied first and filled only on success, so after a failure the timer finds no waiting stage
// and does not keep rendering.
void ProgressionPathScreen::render() {
    if (!_guard()) return;
    // Must come before the new buttons are made, because `_current` copies the count at that
    // moment. Raised afterwards, it would disable the fresh buttons too.
    ++_generation;
    AdaptivePageShell::clear(_body_column);
    _plan = json::object();
    if (_goal.isEmpty()) {
        PathControls::label(_body, QStringLiteral("ابدأ بهدف واحد. لا نختار لك نقطة ضعف دون أدلة."), 17, _unit,
                            QStringLiteral("PathNoGoal"));
        return;
    }
    const json plan = ProgressionPath::live(this, _goal, _foundation_first);
    // An empty record and a read error get the same message; no cards are built, and the header
    // and selection panel stay usable.
    if (!plan.is_object() || plan.empty() || plan.contains("error")) {
        PathControls::label(_body, QStringLiteral("تعذر إعداد المسار من تقدمك المحفوظ؛ لم نستبدل نتيجة قديمة أو نخترع نتيجة جديدة."),
                            18, _unit, QStringLiteral("PathNoPlan"));
        return;
    }
    _plan = plan;
    PathControls::label(_body, QStringLiteral("هدفي: ") + text_of(_plan, "goal_title"), 21, _unit, QStringLiteral("PathGoalLine"));
    auto* columns = new PremiumColumns(_body);
    columns->setObjectName(QStringLiteral("PathCards"));
    columns->setLayoutDirection(Qt::RightToLeft);
    columns->set_unit(_unit);
    _body_column->addWidget(columns);
    _next_card(columns);
    _evidence_card(columns);
    _advice_card(columns);
    _reflection_card(columns);
    _resources();
    PathControls::button(_body, QStringLiteral("حدّث خطوتي من النتائج المحفوظة"), _current([this] { render(); }), _unit,
                         QStringLiteral("PathRefresh"));
    // The guard runs again on the press, since the context can change between the render and the
    // click.
    PathControls::button(_body, QStringLiteral("حفظ واستراحة"), _current([this] {
        if (_guard()) PathControls::go(QStringLiteral("ui/MainMenu"));
    }), _unit, QStringLiteral("PathRest"));
}

// Shows the stage texts chosen by `plan` and the button that acts on them.
void ProgressionPathScreen::_next_card(QWidget* columns) {
    QWidget* card = PathControls::card(columns, _unit, QStringLiteral("PathNextCard"));
    PathControls::label(card, QStringLiteral("٢ · خطوتي الآن"), 20, _unit);
    PathControls::label(card, text_of(_plan, "heading"), 19, _unit, QStringLiteral("PathHeading"));
    PathControls::label(card, text_of(_plan, "next_title"), 18, _unit, QStringLiteral("PathNextTitle"));
    PathControls::label(card, text_of(_plan, "reason"), 16, _unit, QStringLiteral("PathReason"));
    if (AdaptiveRead::is(_plan, "bank_limited", true))
        PathControls::label(card,
                            QStringLiteral("تنبيه: آخر جلسة لم تجد تحققًا جديدًا كافيًا. التدريب المتكرر مفيد، لكنه لا يصنع دليل "
                                           "إتقان. اطلب من أستاذ مسائل جديدة وتغذية راجعة."),
                            16, _unit, QStringLiteral("PathBankLimited"));
    const QString stage = text_of(_plan, "stage");
    // The two special labels cannot compete: `plan` sets `optional` in the waiting stage alone.
    // Other stages get the general label.
    const QString text = stage == QLatin1String("review")               ? QStringLiteral("ابدأ التحقق المؤجل")
                         : AdaptiveRead::is(_plan, "optional", true) ? QStringLiteral("تدرّب باختيارك")
                                                                      : QStringLiteral("ابدأ الخطوة المقترحة");
    PathControls::button(card, text, _current([this] { open_next(); }), _unit, QStringLiteral("PathNext"), true);
    // True in the foundation stage only, where the next step is a base skill. The extra button
    // lets the learner skip the base; elsewhere it would duplicate the main one.
    if (text_of(_plan, "next_id") != _goal)
        PathControls::button(card, QStringLiteral("أفضّل تجربة هدفي مباشرة"), _current([this] { open_goal(); }), _unit,
                             QStringLiteral("PathGoalDirect"));
}

// Reports the goal's own status and evidence, even when the next step is a foundation.
void ProgressionPathScreen::_evidence_card(QWidget* columns) {
    QWidget* card = PathControls::card(columns, _unit, QStringLiteral("PathEvidenceCard"));
    PathControls::label(card, QStringLiteral("٣ · ما الذي نعرفه فعلًا؟"), 20, _unit);
    PathControls::label(card, QStringLiteral("حالة الهدف: ") + text_of(_plan, "goal_status"), 17, _unit,
                        QStringLiteral("PathGoalStatus"));
    PathControls::label(card, LearningEvidence::note(_plan.value("evidence", json::object())), 16, _unit,
                        QStringLiteral("PathEvidence"));
    // A due of 0 means no date line. The time is formatted in UTC, matching the label: a due of
    // 86400 prints 1970-01-02 00:00 whatever the device's time zone.
    if (const qint64 due = AdaptiveRead::whole_field(_plan, "due"); due > 0) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(due, QTimeZone::utc());
        PathControls::label(card,
                            QString::asprintf("مراجعة الهدف حسب ساعة الجهاز (UTC): %04d-%02d-%02d %02d:%02d", at.date().year(),
                                              at.date().month(), at.date().day(), at.time().hour(), at.time().minute()),
                            16, _unit, QStringLiteral("PathReview"));
    }
    PathControls::label(card, QStringLiteral("نجاح القاعدة لا يثبت إتقان الهدف، والاختيار من متعدد لا يقيّم برهانًا حرًا كاملًا. لا "
                                             "نمنح مستوى «عالٍ» تلقائيًا."),
                        15, _unit);
}

// Fixed advice that reads nothing from the plan, so it is the same in each stage.
void ProgressionPathScreen::_advice_card(QWidget* columns) {
    QWidget* card = PathControls::card(columns, _unit, QStringLiteral("PathAdviceCard"));
    PathControls::label(card, QStringLiteral("كيف أستفيد من جلسة قصيرة؟"), 20, _unit);
    PathControls::label(card,
                        lines({"• افهم القاعدة والمثال قبل الإسراع في الإجابة.", "• جرّب بنفسك؛ اطلب التلميح عند الحاجة.",
                               "• اقرأ سبب الخطأ ثم أعد المحاولة.", "• بعد التدريب، حل مسائل التحقق دون مساعدة.",
                               "• عد إلى مسارك ثم راجع بعد مدة."}),
                        16, _unit);
    PathControls::label(card, QStringLiteral("اختر وقتًا مريحًا، مثل 10–15 دقيقة؛ ليست مهلة مفروضة. يمكنك التوقف مع حفظ الإجابات المكتملة."),
                        15, _unit);
}

void ProgressionPathScreen::_reflection_card(QWidget* columns) {
    QWidget* card = PathControls::card(columns, _unit, QStringLiteral("PathReflectionCard"));
    PathControls::label(card, QStringLiteral("اشرح لنفسك، ثم ناقش مع أستاذ"), 20, _unit);
    PathControls::label(card,
                        lines({"لماذا تصلح هذه القاعدة هنا؟", "ما الشرط الذي يجب التحقق منه؟", "أين وقع الخطأ وكيف أصححه؟",
                               "هل أستطيع حل مسألة مختلفة وشرح طريقتي؟"}),
                        16, _unit);
    PathControls::label(card, QStringLiteral("هذه أسئلة للتفكير؛ التطبيق لا يصحح إجابتك الشفهية ولا يعتبر قراءة الأسئلة نجاحًا."), 15,
                        _unit);
    // `live` leaves `written_id` empty when the module is not eligible, so this test covers both a
    // goal without a module and one whose module is closed to the learner.
    if (!text_of(_plan, "written_id").isEmpty())
        PathControls::button(card, QStringLiteral("تطبيق مرتبط بإجابة مكتوبة / خطوات موجّهة"), _current([this] { open_written(); }),
                             _unit, QStringLiteral("PathWritten"));
}

void ProgressionPathScreen::_resources() {
    PathControls::label(_body, QStringLiteral("موارد أستعملها لفهم هدفي"), 21, _unit, QStringLiteral("PathResourcesHeading"));
    PathControls::label(_body,
                        QStringLiteral("توقّع ← استكشف ← فسّر ← حل وحدك. الموارد مساندة؛ لا تُفتح داخل أسئلة التحقق المستقل، ولا ترفع "
                                       "حالة المهارة بمجرد استعمالها. خدمات الأستاذ الذكي والإنترنت تبقى بحدودها الأصلية."),
                        15, _unit);
    // The options depend on the goal and not on the stage. `kind` is captured by value because the
    // button outlives the loop, and it also goes into the object names to tell the cards apart.
    for (const json& option : PathLearningResources::options(this, _goal)) {
        const QString kind = text_of(option, "kind");
        const QString title = text_of(option, "title");
        QWidget* card = PathControls::card(_body, _unit, QStringLiteral("PathResource_") + kind);
        PathControls::label(card, title, 19, _unit);
        PathControls::label(card, text_of(option, "task"), 16, _unit);
        PathControls::button(card, title, _current([this, kind] { open_resource(kind); }), _unit,
                             QStringLiteral("PathOpenResource_") + kind);
    }
}

// The key is worked out at the moment of opening. Results other than Success leave the learner on
// this page with a message.
void ProgressionPathScreen::_open_skill(const QString& id) {
    if (AdaptiveSkillLibrary::open_skill(this, id, AdaptiveSkillLibrary::key(this, id)) != SkillOpen::Success)
        _say(QStringLiteral("تعذر فتح المهارة. لم يتغير تقدمك."));
}

// Computes the plan again before leaving and compares both the skill and the stage. If the page
// showed waiting and the due time passes before the press, the skill is unchanged but the stage is
// now review, so the page redraws instead of opening.
void ProgressionPathScreen::open_next() {
    if (!_may_leave()) return;
    const json fresh = ProgressionPath::live(this, _goal, _foundation_first);
    // A stale plan is never acted on.
    if (!fresh.is_object() || fresh.empty() || fresh.contains("error") ||
        AdaptiveRead::text(fresh, "next_id") != AdaptiveRead::text(_plan, "next_id") ||
        AdaptiveRead::text(fresh, "stage") != AdaptiveRead::text(_plan, "stage")) {
        // The message label sits outside the body, so the text survives the render that follows.
        _say(STALE);
        return render();
    }
    _open_skill(text_of(fresh, "next_id"));
}

// Needs no fresh plan, because it goes to the chosen goal whatever the proposed step is.
void ProgressionPathScreen::open_goal() {
    if (_may_leave()) _open_skill(_goal);
}

// Looks the module up again and rechecks its eligibility, which may have changed since the button
// was drawn.
void ProgressionPathScreen::open_written() {
    if (!_may_leave()) return;
    const QString written = QString::fromStdString(AdaptiveRead::text(ProgressionPath::WRITTEN, _goal.toStdString().c_str()));
    if (written.isEmpty() || !GuidedStepsCatalog::eligible(this, written)) return;
    // The target screen takes its input from these static fields, so they are set before
    // navigation. The other two are cleared to keep values from an earlier visit out of this one.
    GuidedStepsScreen::selected_module = written;
    GuidedStepsScreen::requested_action.clear();
    GuidedStepsScreen::requested_context.clear();
    PathControls::go(GuidedStepsScreen::PATH);
}

// Passes the owner along with the goal and kind; results other than Success are reported on this
// page.
void ProgressionPathScreen::open_resource(const QString& kind) {
    if (!_may_leave()) return;
    if (PathLearningResources::open(this, _owner, _goal, kind) != ResourceOpen::Success)
        _say(QStringLiteral("تعذر فتح المورد بأمان؛ لم يتغير تقدمك."));
}

// The guard makes each tick notice a changed context even when nobody presses a button. Apart from
// that, only the waiting stage reacts to time: with due at 1000, nothing happens at 999 and a
// render follows at 1000. The new plan is then a review, so the condition stops holding and the
// body is not rebuilt on each tick.
void ProgressionPathScreen::tick() {
    if (!_guard()) return;
    if (text_of(_plan, "stage") == QLatin1String("waiting") && AdaptiveRead::whole_field(_plan, "due") > 0 &&
        Clock::instance().unix_seconds() >= AdaptiveRead::whole_field(_plan, "due"))
        render();
}
