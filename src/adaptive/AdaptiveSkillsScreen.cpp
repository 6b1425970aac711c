/*
 * Lists the practisable skills from a queue that is drained over several frames. ready() lays out
 * the fixed controls, records the learner context and calls _render(), which turns the catalog and
 * the chosen module into heading, card and footer rows; _pump_rows() makes widgets of them, first
 * directly and then from frame(). Clearing the list raises a generation number that the card and
 * quiz buttons compare before acting, so a click that belongs to a discarded list does nothing.
 * When the learner context differs from the recorded one, _context_changed() drops the queue and
 * leaves a notice with a way back.
 */
#include "adaptive/AdaptiveSkillsScreen.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptivePageShell.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/AdaptiveStudyCard.h"
#include "adaptive/PathControls.h"
#include "adaptive/ProgressionPath.h"
#include "adaptive/TevDailyScreen.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumColumns.h"
#include "shell/AppLifecycle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using nlohmann::json;

namespace {
QString text_of(const json& row, const char* key) { return QString::fromStdString(AdaptiveRead::text(row, key)); }

const QString BACK_TO_EXERCISES = QStringLiteral("رجوع إلى التمارين");
}  // namespace

AdaptiveSkillsScreen::AdaptiveSkillsScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("AdaptiveSkillsScreen"));
}

QObject* AdaptiveSkillsScreen::filter_object() const { return _filter; }

void AdaptiveSkillsScreen::ready() {
    const AdaptivePageShell shell = AdaptivePageShell::build(this, 1040.0);
    _unit = shell.unit;
    QWidget* box = shell.box;
    // Must be recorded before the first _render(), which compares the current context with it and
    // would otherwise show the changed-context notice.
    _context = AdaptiveChainStore::context(this);
    _year = LearnerScope::year();

    PathControls::button(box, QStringLiteral("مهمتي القصيرة — هدف و3 أسئلة"), [] { PathControls::go(TevDailyScreen::PATH); }, _unit,
                         QStringLiteral("SkillsDaily"));
    PathControls::label(box, QStringLiteral("مهارات الرياضيات"), 26, _unit, QStringLiteral("SkillsTitle"));
    PathControls::label(box, _year, 17, _unit, QStringLiteral("SkillsYear"));
    PathControls::button(box, QStringLiteral("مساري نحو الفهم — هدف وخطوة تالية"), [] { PathControls::go(ProgressionPath::SCENE); },
                         _unit, QStringLiteral("SkillsPath"));
    PathControls::label(box, QStringLiteral("اختر مهارة من برنامج مستواك وشعبتك. الفهم يبدأ بالقاعدة، ثم تدريب موجه، ثم تحقق مستقل "
                                            "ومراجعة مؤجلة."),
                        17, _unit);
    auto* card = new AdaptiveStudyCard(box);
    shell.column->addWidget(card);
    PathControls::label(box, QStringLiteral("نجاح مهارة واحدة لا يعني إتقان المحور كله. أكمل تدريبك بالبرهان والإنشاء والتمثيل البياني."),
                        17, _unit);
    if (!GuidedStepsCatalog::available(this).empty())
        PathControls::button(box, QStringLiteral("جديد: حل بالكتابة وخطوات وبرهان موجّه"), [] {
            // Clears whatever module an earlier visit left selected, so the guided screen does not
            // inherit it.
            GuidedStepsScreen::selected_module.clear();
            PathControls::go(GuidedStepsScreen::PATH);
        }, _unit, QStringLiteral("SkillsGuided"));

    _filter = PathControls::selector(box, _unit, QStringLiteral("filter"));
    _filter->addItem(QStringLiteral("كل المحاور"), QString());
    PathControls::add_modules(_filter, AdaptiveSkillLibrary::entries(this));
    // Preselects the first module after the "all" item, if there is one. This comes before the
    // connect() because the signal would run _render() while _list is still null.
    if (_filter->count() > 1) _filter->setCurrentIndex(1);
    connect(_filter, &QComboBox::currentIndexChanged, this, [this] { _render(); });
    PathControls::button(box, QStringLiteral("راجع أساسيات الرياضيات والأخطاء المتوقعة"), [this] { _basics(); }, _unit,
                         QStringLiteral("SkillsBasics"));

    _list = new PremiumColumns(box);
    _list->setObjectName(QStringLiteral("SkillsList"));
    _list->setLayoutDirection(Qt::RightToLeft);
    _list->set_unit(_unit);
    shell.column->addWidget(_list);
    PathControls::button(box, BACK_TO_EXERCISES, [] { PathControls::back(); }, _unit, QStringLiteral("SkillsBack"));

    // Suspended screens do not process, so this runs only while the screen is current.
    QPointer<AdaptiveSkillsScreen> self(this);
    FrameClock::instance().on_frame(this, [self](double) {
        if (self) self->frame();
    });
    // Builds the first batch at once; frame() picks up whatever is still queued.
    _render();
}

// The context is compared before pumping, so no further row is built for the previous learner. If
// the lifecycle service is not found, the app counts as being in the foreground.
void AdaptiveSkillsScreen::frame() {
    if (_stopped || !isVisible()) return;
    const auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"));
    if (life && life->is_backgrounded()) return;
    if (AdaptiveChainStore::context(this) != _context) return _context_changed();
    if (!_pending_rows.empty()) _pump_rows();
}

void AdaptiveSkillsScreen::_clear_list() {
    // Raised before the widgets go, which disarms the callbacks that captured the earlier number.
    ++_generation;
    for (QWidget* w : _list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // One of them may be the sender; out of the list now, freed later.
        w->setObjectName(QString());
        w->hide();
        // Detaching ends the list's ownership of the widget, so the queue_free() that follows is
        // what gets it deleted.
        w->setParent(nullptr);
        Node::queue_free(w);
    }
}

// Rebuilds the list from nothing, dropping rows still queued for the earlier selection so that
// they cannot mix with the new ones.
void AdaptiveSkillsScreen::_render() {
    if (AdaptiveChainStore::context(this) != _context) return _context_changed();
    _pending_rows.clear();
    _clear_list();
    // Undoes what _context_changed() switched off. This point is reached only when the context
    // matches the recorded one.
    _filter->setEnabled(true);
    _stopped = false;
    _context = AdaptiveChainStore::context(this);
    const json entries = AdaptiveSkillLibrary::entries(this);
    if (entries.empty()) {
        PathControls::label(_list, QStringLiteral("لا تتوفر مسارات هذا القسم للشعبة أو المستوى الحالي. يمكنك الرجوع إلى محتوى مستواك."), 17,
                            _unit, QStringLiteral("SkillsNone"));
        _list->relayout();
        return;
    }
    const QString selected = _filter->currentData().toString();
    const json modules = AdaptiveSkillLibrary::catalog().value("modules", json::object());
    // Walks the ids rather than the parsed map, whose keys are sorted, to keep the order of the
    // catalog file.
    for (const QString& module_id : AdaptiveSkillLibrary::module_ids()) {
        if (!selected.isEmpty() && module_id != selected) continue;
        std::vector<Row> cards;
        for (const json& entry : entries)
            if (text_of(entry, "module") == module_id) cards.push_back({Row::Card, module_id, entry});
        // Cards are gathered first so that a module without an allowed skill gets neither heading
        // nor footer. A module with three skills queues five rows: heading, three cards, footer.
        if (cards.empty()) continue;
        const json module = modules.value(module_id.toStdString(), json::object());
        _pending_rows.push_back({Row::Heading, module_id, module});
        for (Row& row : cards) _pending_rows.push_back(std::move(row));
        _pending_rows.push_back({Row::Footer, module_id, module});
    }
    _pump_rows();
}

// Builds rows until two cards are made or 3500 microseconds have passed. With heading, three cards
// and a footer queued, the first call makes the heading and two cards, and the next makes the last
// card and the footer, time permitting.
void AdaptiveSkillsScreen::_pump_rows() {
    QElapsedTimer clock;
    clock.start();
    int cards = 0;
    while (!_pending_rows.empty()) {
        // The row is moved into a local because pop_front() destroys the queue's own element.
        const Row row = std::move(_pending_rows.front());
        _pending_rows.pop_front();
        if (row.kind == Row::Heading) {
            PathControls::label(_list, QString::fromStdString(AdaptiveRead::nonempty(row.data, "title", row.module.toStdString())), 21,
                                _unit, QStringLiteral("SkillsModule_") + row.module);
        } else if (row.kind == Row::Card) {
            _skill_card(row.data);
            ++cards;
        } else {
            _footer(row.module, row.data);
        }
        // Checked after a row is built, so each call with a non-empty queue makes progress even
        // when one row alone exceeds the budget. Headings and footers count towards the time but
        // not towards the card limit.
        if (cards >= MAX_CARDS_PER_BATCH || clock.nsecsElapsed() / 1000 >= BUILD_BUDGET_USEC) break;
    }
    // Keeps the longest batch so far, in microseconds. It is taken before relayout(), so the cost
    // of the layout is not in it.
    _batch_max_usec = std::max<qint64>(_batch_max_usec, clock.nsecsElapsed() / 1000);
    _list->relayout();
}

QWidget* AdaptiveSkillsScreen::_skill_card(const json& entry) {
    const QString id = text_of(entry, "id");
    QWidget* body = PathControls::card(_list, _unit, QStringLiteral("SkillCard_") + id);
    PathControls::label(body, QString::fromStdString(AdaptiveRead::nonempty(entry, "title", id.toStdString())), 19, _unit);
    const json summary = AdaptiveSkillLibrary::load_summary(this, id);
    // A card whose progress cannot be read ends here, with a notice and without the start and goal
    // buttons.
    if (!AdaptiveRead::is(summary, "ok", true)) {
        PathControls::label(body, QStringLiteral("تعذر قراءة التقدم بأمان؛ لم نستبدل ملفه."), 16, _unit, QStringLiteral("SkillUnreadable"));
        return body;
    }
    const QString status = QString::fromStdString(AdaptiveRead::status(summary.value("state", json::object())));
    PathControls::label(body, QStringLiteral("حالة المهارة: ") + AdaptiveChainEngine::status_label(status), 16, _unit,
                        QStringLiteral("SkillStatus"));
    const QString key = AdaptiveSkillLibrary::key(this, id);
    // Key, owner and generation are copied at build time, so the buttons act for the learner the
    // card was made for. A card built in generation 4 ignores clicks once a rebuild has moved the
    // screen to 5.
    const QString owner = _context;
    const int generation = _generation;
    QPointer<AdaptiveSkillsScreen> self(this);
    PathControls::button(body, QStringLiteral("ابدأ المسار"), [self, generation, id, key] {
        if (self && self->_generation == generation) self->_open(id, key);
    }, _unit, QStringLiteral("SkillOpen"), true);
    PathControls::button(body, QStringLiteral("اجعل هذه المهارة هدفي"), [self, generation, id, owner] {
        if (self && self->_generation == generation) self->_set_goal(id, owner);
    }, _unit, QStringLiteral("SkillGoal"));
    return body;
}

void AdaptiveSkillsScreen::_footer(const QString& module_id, const json& module) {
    // Items that are not strings are skipped, and a missing checklist leaves just the label's
    // prefix.
    QStringList checklist;
    if (AdaptiveRead::is_list(module, "checklist"))
        for (const json& item : module["checklist"])
            if (item.is_string()) checklist << QString::fromStdString(item.get<std::string>());
    PathControls::label(_list, QStringLiteral("خريطة المحور: ") + checklist.join(QStringLiteral(" · ")), 16, _unit,
                        QStringLiteral("SkillsChecklist_") + module_id);
    PathControls::label(_list,
                        QStringLiteral("استعن بخريطة المحور لتنظيم مراجعتك. افتح بطاقات المهارات للتدريب، وزر الحل بخطوات للإجابة "
                                       "المكتوبة والبرهان الموجّه. أكمل بقية الأنشطة مع دروسك وتمارينك."),
                        15, _unit);
    // The module quiz exists only for 3AS numbered modules, once its screen does.
    if (_year != QLatin1String("3AS") || !module_id.startsWith(QLatin1Char('M')) || !ScreenRegistry::instance().exists(FOCUS_QUIZ))
        return;
    const QString title = QString::fromStdString(AdaptiveRead::nonempty(module, "title", module_id.toStdString()));
    const int generation = _generation;
    QPointer<AdaptiveSkillsScreen> self(this);
    PathControls::button(_list, QStringLiteral("تدريب المحور الموجود: ") + title, [self, generation, module_id, title] {
        if (self && self->_generation == generation) self->_module(module_id, title);
    }, _unit, QStringLiteral("SkillsModuleQuiz_") + module_id);
}

void AdaptiveSkillsScreen::_open(const QString& skill_id, const QString& expected_key) {
    // Catches a learner change that happened after the last frame() check, before any session is
    // opened.
    if (AdaptiveChainStore::context(this) != _context) return _context_changed();
    AdaptiveSkillLibrary::open_skill(this, skill_id, expected_key);
}

// The owner is the context captured with the card. The path screen opens only after the choice is
// saved; on failure the screen stays and a notice is added to the list.
void AdaptiveSkillsScreen::_set_goal(const QString& skill_id, const QString& owner) {
    if (AdaptiveChainStore::context(this) != owner) return _context_changed();
    if (ProgressionPathStore::save_choice(this, owner, skill_id, false)) return PathControls::go(ProgressionPath::SCENE);
    PathControls::label(_list, QStringLiteral("تعذر حفظ الهدف بأمان؛ لم نغيّر تقدمك. يمكنك فتح التدريب مباشرة."), 17, _unit,
                        QStringLiteral("SkillsGoalFailed"));
    _list->relayout();
}

void AdaptiveSkillsScreen::_module(const QString& module_id, const QString& title) {
    bool held = false;
    for (const json& entry : AdaptiveSkillLibrary::entries(this)) held = held || text_of(entry, "module") == module_id;
    // The module must still have an allowed skill when the button is pressed. Otherwise the list
    // is rebuilt, and _render() itself turns to the notice if the context has changed.
    if (!held || AdaptiveChainStore::context(this) != _context) return _render();
    // The hand-off values sit on the application object, which outlives this screen, and are set
    // before the navigation that needs them.
    QObject* loop = QCoreApplication::instance();
    Node::set_meta(loop, FOCUS_LEVEL, QStringLiteral("3AS"));
    Node::set_meta(loop, FOCUS_MODULE, module_id);
    Node::set_meta(loop, FOCUS_TITLE, title);
    PathControls::go(FOCUS_QUIZ);
}

void AdaptiveSkillsScreen::_basics() {
    for (int i = 0; i < _filter->count(); ++i) {
        const QString value = _filter->itemData(i).toString();
        if (value != QLatin1String("BASE") && value != QLatin1String("PBASE")) continue;
        if (_filter->currentIndex() != i) {
            // The change of selection rebuilds the list once.
            _filter->setCurrentIndex(i);
            return;
        }
        break;
    }
    // Reached when the basics module is already selected, where setting the index again would emit
    // no signal, or when the filter has no such module, where the current selection is rebuilt.
    _render();
}

// _context keeps its old value on purpose of the comparison: a later _render() under the new
// learner ends up here again instead of building a list.
void AdaptiveSkillsScreen::_context_changed() {
    _pending_rows.clear();
    _stopped = true;
    _filter->setEnabled(false);
    _clear_list();
    PathControls::label(_list, CHANGED, 18, _unit, QStringLiteral("SkillsChanged"));
    PathControls::button(_list, BACK_TO_EXERCISES, [] { PathControls::back(); }, _unit, QStringLiteral("SkillsChangedBack"));
    _list->relayout();
}
