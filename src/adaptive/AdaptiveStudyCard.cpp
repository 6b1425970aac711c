/*
 * Keeps one study recommendation on screen and opens what it points at. A refresh takes the
 * featured row from AdaptiveStudyBridge, remembers the learner context, journey revision and day
 * it was read under, and places the card's controls again by name, reusing those that still fit.
 * Once shown, the card polls about once a second and refreshes when one of the remembered values
 * has changed. Pressing the main button compares the shown row with a fresh one before it
 * navigates. After navigation starts, further presses are ignored until it finishes or a refresh
 * runs.
 */
#include "adaptive/AdaptiveStudyCard.h"

#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/AdaptiveStudyBridge.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/ProgressionPath.h"
#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Numbers.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "lessons/GuidedStepsStore.h"
#include "look/AdaptiveTevAccess.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/StudyMotivation.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

using nlohmann::json;

namespace {
const QString OPEN_FAILED = QStringLiteral("تعذر فتح التدريب الآن. حاول مجددًا؛ تقدمك محفوظ.");

QString text_of(const json& row, const char* key) { return QString::fromStdString(AdaptiveRead::text(row, key)); }

// A missing key or a row that is not an object reads as 0, so callers take 0 to mean that no time
// is set.
qint64 time_of(const json& row, const char* key) {
    auto it = row.is_object() ? row.find(key) : row.end();
    return row.is_object() && it != row.end() ? Numbers::whole(*it, Numbers::UNIX) : 0;
}

BackButtonManager* navigation() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

QWidget* current_screen() { return Stage::instance() ? Stage::instance()->current_screen() : nullptr; }

QString current_path() { return ScreenRegistry::path_of(current_screen()); }

// A completed daily goal wins over every action, so the main button then reads as optional even
// for a catalog or retention row. An action not listed here gets the general training label.
QString action_label(const QString& action, bool goal_complete) {
    if (goal_complete) return QStringLiteral("المتابعة باختياري");
    if (action == QLatin1String("catalog")) return QStringLiteral("اختر مهارة");
    if (action == QLatin1String("retention")) return QStringLiteral("ابدأ التحقق المؤجل");
    if (action == QLatin1String("optional_practice")) return QStringLiteral("تدريب الآن — اختياري");
    if (action == QLatin1String("independent")) return QStringLiteral("ابدأ التحقق المستقل");
    if (action == QLatin1String("foundation")) return QStringLiteral("راجع القاعدة أولًا");
    return QStringLiteral("ابدأ تدريب المهارة");
}

// Cuts at most one lead-in, the first that matches, and leaves other titles as they are. Only the
// displayed text is shortened; _snapshot keeps the full title for the signature comparison.
QString shown_title(QString title) {
    for (const QString& prefix : {QStringLiteral("أكمل تدريب المهارة: "), QStringLiteral("الخطوة التالية: "),
                                  QStringLiteral("تحقق بإجابة مكتوبة: ")})
        if (title.startsWith(prefix)) return title.mid(prefix.size());
    return title;
}
}  // namespace

AdaptiveStudyCard::AdaptiveStudyCard(QWidget* parent) : PremiumSurface(parent) {
    setObjectName(QStringLiteral("AdaptiveStudyCard"));
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The rows live in their own widget, so _drop_unplaced() can go through its direct children
    // without touching anything else the surface holds.
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("StudyCardContent"));
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(0, 0, 0, 0);
    add(_content);
}

void AdaptiveStudyCard::showEvent(QShowEvent* e) {
    PremiumSurface::showEvent(e);
    // Tested on every show because a page may be hidden and shown again; a second _start() would
    // register a second frame callback.
    if (!_started) _start();
}

void AdaptiveStudyCard::_start() {
    _started = true;
    // The frame clock skips a card whose screen is suspended; a hidden page does not count either.
    QPointer<AdaptiveStudyCard> self(this);
    FrameClock::instance().on_frame(this, [self](double dt) {
        // The parent's visibility is tested, not the card's own: refresh() hides the card when
        // there is no row, and a test on the card itself would then stop the polling that can
        // bring it back.
        if (!self || !self->parentWidget() || !self->parentWidget()->isVisible()) return;
        self->_elapsed += dt;
        if (self->_elapsed < 1.0) return;
        // Set to zero instead of reduced by one, so a long frame of 2.5 seconds leads to one poll
        // and not to several in a row.
        self->_elapsed = 0.0;
        self->poll();
    });
    refresh();
}

// Compares the present state with what the last refresh() stored. The first difference is enough,
// since refresh() reads everything again.
void AdaptiveStudyCard::poll() {
    if (AdaptiveChainStore::context(this) != _context) return refresh();
    if (LearningJourneyStore::revision() != _revision || LearningJourneyStore::today() != _day) return refresh();
    const qint64 due = time_of(_snapshot, "review_due");
    if (!_review_handled && due > 0 && Clock::instance().unix_seconds() >= due) {
        _review_handled = true;
        if (text_of(_snapshot, "action") != QLatin1String("retention")) refresh();
    }
}

// Finds the label by name or makes it, then gives it the next row. The size is in unscaled units:
// 15 at a unit of 1.5 is 22.5 and becomes 23 pixels. Text and font are set only when they differ,
// which spares a kept label needless layout work.
QLabel* AdaptiveStudyCard::_label(const QString& text, int size, const QString& name) {
    const int px = int(std::lround(size * _unit));
    auto* label = qobject_cast<QLabel*>(_parts.value(name).data());
    if (!label) {
        label = AdaptiveTevAccess::label(nullptr, text, px);
        // The reading start: the right edge, since the card lays out right to left.
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        label->setObjectName(name);
    } else {
        if (label->text() != text) label->setText(text);
        // Compared with the clamped size because that is what gets stored; against a raw 0 the
        // test would differ on every refresh.
        if (label->font().pixelSize() != std::max(1, px)) {
            QFont f = label->font();
            f.setPixelSize(std::max(1, px));
            label->setFont(f);
        }
    }
    _place(label, name);
    return label;
}

// The action and the weight count only when the button is made; for a kept button the ones passed
// in are dropped. An action must therefore read members through this when clicked. If it captured
// the current row, it would still open that row after later refreshes.
QWidget* AdaptiveStudyCard::_button(const QString& text, std::function<void()> action, const QString& name, bool primary) {
    // A name always stands for the same action and weight, so a kept button keeps its connection.
    auto* button = qobject_cast<KitButton*>(_parts.value(name).data());
    if (!button) {
        button = AdaptiveTevAccess::button(nullptr, text, std::move(action), _unit);
        button->setObjectName(name);
        PremiumUI::button(button, _unit, primary);
    } else if (button->text() != text) {
        button->setText(text);
    }
    _place(button, name);
    return button;
}

// The count must lie between 0 and the goal, which refresh() ensures by clamping: QProgressBar
// ignores a value outside its range and would keep showing the old one.
void AdaptiveStudyCard::_small_wins_bar(int count, bool light) {
    const QString name = QStringLiteral("SmallWinsProgress");
    auto* bar = qobject_cast<QProgressBar*>(_parts.value(name).data());
    if (!bar) {
        bar = new QProgressBar;
        bar->setObjectName(name);
        bar->setRange(0, LearningJourneyStore::GOAL);
        bar->setTextVisible(false);
        bar->setFixedHeight(int(std::lround(10 * _unit)));
        // Set once: the bar is made again only for another unit or theme.
        const QString radius = QString::number(int(std::lround(5 * _unit)));
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: %2px; }"
                                          "QProgressBar::chunk { background: #5B6CF0; border-radius: %2px; }")
                               .arg(light ? QStringLiteral("rgba(91,108,240,40)") : QStringLiteral("rgba(255,255,255,46)"),
                                    radius));
    }
    bar->setValue(count);
    // The bar draws no text, so the numbers are given to assistive tools here.
    const QString told = QStringLiteral("%1 من %2").arg(count).arg(LearningJourneyStore::GOAL);
    if (bar->accessibleDescription() != told) bar->setAccessibleDescription(told);
    _place(bar, name);
}

// The row is the number of parts placed so far in this refresh, so the order of the calls is the
// order on the card. Example: the third part placed belongs at index 2; if it sits at 4, it is
// taken out and inserted at 2, which pushes leftovers down. Once all parts are placed, whatever
// was not placed lies below them.
void AdaptiveStudyCard::_place(QWidget* part, const QString& name) {
    const int row = int(_placed.size());
    _placed.append(name);
    _parts.insert(name, part);
    // A part already in its row is not touched, so an unchanged card causes no layout change here.
    if (_column->indexOf(part) == row) return;
    _column->removeWidget(part);
    _column->insertWidget(row, part);
}

// Forgets the parts that this refresh did not place, then removes their widgets. Called while
// _placed is still empty, it clears the whole card.
void AdaptiveStudyCard::_drop_unplaced() {
    for (auto it = _parts.begin(); it != _parts.end();)
        it = it.value() && _placed.contains(it.key()) ? std::next(it) : _parts.erase(it);
    // Out of the card at once, freed later: a rebuild may run from one of its own buttons.
    for (QWidget* w : _content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Compares the widget itself and not just its name, so an older widget with the name of a
        // newer part is still removed.
        if (_parts.value(w->objectName()) == w) continue;
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
}

// Does nothing when the card has no main button, because the feedback line is made only together
// with it.
void AdaptiveStudyCard::_say(const QString& text) {
    if (!_feedback) return;
    _feedback->setText(text);
    _feedback->show();
}

// The refresh must come first: it empties and hides the feedback line, so a message set before it
// would be lost. The result is false so that request_open() can return it directly.
bool AdaptiveStudyCard::_refused(const QString& message) {
    refresh();
    _say(message);
    return false;
}

// Rebuilds the card from the current data. It must clear _placed before the first part is placed
// and call _drop_unplaced() after the last one, or old rows would stay or new ones would be
// removed.
void AdaptiveStudyCard::refresh() {
    _feedback = nullptr;
    _snapshot = AdaptiveStudyBridge::featured(this);
    _context = AdaptiveChainStore::context(this);
    _revision = LearningJourneyStore::revision();
    _day = LearningJourneyStore::today();
    _review_handled = false;
    // A refresh also ends a pending opening: the button works again, and the handler waiting for
    // that navigation is disconnected.
    _opening = false;
    if (_finished) disconnect(_finished);
    _placed.clear();
    // With nothing to recommend, the card gives up its controls and its space on the page. The
    // stored context, revision and day are already updated, so poll() can still notice a change.
    if (!_snapshot.is_object() || _snapshot.empty()) {
        _drop_unplaced();
        hide();
        return;
    }
    _unit = StudyUiMetrics::scale_for(this);
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    if (palette) Themes::set_theme(this, palette->current_theme());
    Themes::set_stylebox_override(this, QStringLiteral("panel"), PremiumUI::pane(_unit, true));
    refresh_style();
    const bool light = PremiumUI::light();
    // Controls made for another unit or theme are made again.
    const QString look = QString::number(_unit) + (light ? QStringLiteral("|light|") : QStringLiteral("|dark|")) +
                         (palette ? palette->text_primary().name(QColor::HexArgb) : QString());
    // Fonts, bar height and style sheet depend on the unit and theme, and some are set only when a
    // control is made. Nothing is placed yet at this point, so the call removes all controls and
    // the code below makes new ones.
    if (look != _look) {
        _drop_unplaced();
        _look = look;
    }
    gradient_start = light ? QColor(238, 241, 255, 150) : QColor(42, 52, 118, 150);
    gradient_end = light ? QColor(250, 244, 255, 60) : QColor(74, 52, 140, 60);
    gradient_radius = 16.0 * _unit;
    const int spacing = int(std::lround(10 * _unit));
    if (_column->spacing() != spacing) _column->setSpacing(spacing);
    show();

    const json wins = LearningJourneyStore::snapshot(this);
    _goal_complete = AdaptiveRead::is(wins, "complete", true);
    _label(_goal_complete ? QStringLiteral("أحسنت؛ حققت هدفك اليوم") : QStringLiteral("خطوتك التالية"), 21,
           QStringLiteral("StudyCardHeading"));
    // An empty result shows no goal rows at all. A result that is not ok shows its own line, or a
    // fixed one if that is empty, under the same name, so the goal label is reused and the bar is
    // dropped.
    if (!wins.empty()) {
        if (AdaptiveRead::is(wins, "ok", true)) {
            // A count above the goal is shown as the goal, which keeps the text and the bar in
            // agreement.
            const int count = int(std::clamp<qint64>(time_of(wins, "count"), 0, LearningJourneyStore::GOAL));
            _label(QStringLiteral("هدف اليوم: %1 من %2 خطوات صحيحة").arg(count).arg(LearningJourneyStore::GOAL), 16,
                   QStringLiteral("SmallWinsLine"));
            _small_wins_bar(count, light);
        } else {
            const QString line = text_of(wins, "line");
            _label(line.isEmpty() ? QStringLiteral("تعذر قراءة هدف اليوم؛ تقدمك لم يتغير.") : line, 16,
                   QStringLiteral("SmallWinsLine"));
        }
    }
    _label(StudyMotivation::daily(this), 16, QStringLiteral("DailyEncouragement"));
    _label(shown_title(text_of(_snapshot, "title")), 19, QStringLiteral("StudyCardTitle"));

    const QString action = text_of(_snapshot, "action");
    // A catalog row shows its reason openly; for the others it stays behind the details button.
    // _details survives a refresh, so an opened explanation stays open when the row is updated.
    if (action == QLatin1String("catalog")) {
        _label(text_of(_snapshot, "reason"), 16, QStringLiteral("StudyCardReason"));
    } else {
        _button(_details ? QStringLiteral("إخفاء تفاصيل التدريب") : QStringLiteral("لماذا هذا التدريب؟"),
                [this] {
                    _details = !_details;
                    refresh();
                },
                QStringLiteral("RecommendationDetails"));
        if (_details) {
            _label(text_of(_snapshot, "reason"), 16, QStringLiteral("StudyCardReason"));
            const QString label = text_of(_snapshot, "status_label");
            if (!label.isEmpty() && text_of(_snapshot, "status") != QLatin1String("not_assessed"))
                _label(QStringLiteral("حالة المهارة: ") + label, 15, QStringLiteral("StudyCardStatus"));
            // A due time of 0 means no review date and gives no line. The time is split in UTC to
            // match the label: 90000 seconds gives the second day of the epoch at 01:00.
            if (const qint64 due = time_of(_snapshot, "review_due"); due > 0) {
                const QDateTime at = QDateTime::fromSecsSinceEpoch(due, QTimeZone::utc());
                const QDate d = at.date();
                const QTime t = at.time();
                _label(QString::asprintf("موعد المراجعة (UTC): %04d-%02d-%02d %02d:%02d", d.year(), d.month(), d.day(),
                                         t.hour(), t.minute()),
                       15, QStringLiteral("StudyCardReview"));
            }
        }
    }
    _label(QStringLiteral("فتح الجلسة لا يعني إتمامها."), 14, QStringLiteral("StudyCardNote"));

    // Only a catalog row depends on the skills screen being registered; other rows pass this test
    // whatever the registry holds.
    const bool catalog_open = action != QLatin1String("catalog") || ScreenRegistry::instance().exists(SKILLS_SCREEN);
    if (AdaptiveRead::is(_snapshot, "actionable", true) && catalog_open) {
        _button(action_label(action, _goal_complete), [this] { request_open(); }, QStringLiteral("AdaptiveAction"), true);
        _feedback = _label(QString(), 15, QStringLiteral("StudyCardFeedback"));
        // The explicit hide() matters beyond this line: it marks the label as hidden on purpose,
        // which is how _settle() tells it from new controls that Qt has not shown yet.
        _feedback->hide();
    }
    // Buttons to screens that are not there yet stay out.
    if (ScreenRegistry::instance().exists(ProgressionPath::SCENE))
        _button(QStringLiteral("مساري نحو الفهم"), [] {
            if (QObject* fx = Services::find(QStringLiteral("UIFX")))
                MetaCall::call(fx, "change_scene", {ProgressionPath::SCENE});
            else if (auto* nav = navigation())
                nav->change_scene(ProgressionPath::SCENE, true);
        }, QStringLiteral("StudyCardPath"));
    // Left out for a catalog row, whose main button already leads to that screen.
    if (action != QLatin1String("catalog") && ScreenRegistry::instance().exists(SKILLS_SCREEN))
        _button(QStringLiteral("اختيار مهارة أخرى"), [] {
            if (auto* nav = navigation()) nav->change_scene(SKILLS_SCREEN);
        }, QStringLiteral("StudyCardSkills"));
    // Leftovers go before the layout is settled, otherwise their height would still count.
    _drop_unplaced();
    _settle();
}

void AdaptiveStudyCard::_settle() {
    if (!isVisible()) return;
    // Qt shows controls added to a shown card a pass later and settles the enclosing layouts one
    // level per pass of its event loop, so a page would first lay out a card of the old height.
    // Both happen now (the hidden feedback line stays hidden).
    for (QWidget* w : _content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    // A rebuild that keeps the card's height at its width (most of them) leaves the page as it is.
    const int wanted = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
    // Both sizes are compared because the same height at another width still calls for a new
    // layout.
    if (wanted == _settled_height && width() == _settled_width) return;
    _settled_height = wanted;
    _settled_width = width();
    // Each pass delivers the waiting layout requests, which can post new ones for the enclosing
    // level. The first pass never ends the loop, since it may settle only the inner layouts; after
    // that, a pass that leaves the card's geometry unchanged does. The limit of 8 keeps layouts
    // that go on changing from holding up the program.
    for (int pass = 0; pass < 8; ++pass) {
        const QRect before = geometry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (pass > 0 && geometry() == before) break;
    }
}

// Tells the caller whether a navigation has begun or the present screen was only scrolled, because
// in the second case no finishing signal will follow.
AdaptiveStudyCard::CatalogOpen AdaptiveStudyCard::_open_catalog() {
    BackButtonManager* nav = navigation();
    auto started = [](NavStatus status) { return status == NavStatus::Success ? CatalogOpen::Navigating : CatalogOpen::Refused; };
    if (!nav) return CatalogOpen::Refused;
    QWidget* screen = current_screen();
    if (!screen || current_path() != SKILLS_SCREEN) return started(nav->change_scene(SKILLS_SCREEN));
    // The screen may offer its filter as a property; otherwise a child widget of that name is
    // looked up.
    QWidget* filter = qobject_cast<QWidget*>(screen->property("filter").value<QObject*>());
    if (!filter) filter = screen->findChild<QWidget*>(QStringLiteral("filter"));
    QScrollArea* scroll = nullptr;
    // Climbs from the filter to the nearest enclosing scroll area. If the filter or the scroll
    // area is not found, the screen is reloaded instead.
    for (QWidget* up = filter ? filter->parentWidget() : nullptr; up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    if (!filter || !scroll) return started(nav->reload_scene());
    scroll->ensureWidgetVisible(filter);
    return CatalogOpen::Scrolled;
}

// Keeps _opening set until the navigation reports its end. The handler disconnects itself, so it
// serves one navigation only, and an earlier connection is removed first so that two never wait
// together.
void AdaptiveStudyCard::_hold_until_finished() {
    BackButtonManager* nav = navigation();
    if (!nav) {
        _opening = false;
        return;
    }
    if (_finished) disconnect(_finished);
    _finished = connect(nav, &BackButtonManager::navigation_finished, this, [this] {
        disconnect(_finished);
        _opening = false;
    });
}

// Opens the row on display. True means that a navigation has started or the catalog was scrolled
// into view, not that the session was done. An opening already under way or a row that is not
// actionable returns false without a message.
bool AdaptiveStudyCard::request_open() {
    if (_opening || !_snapshot.is_object() || _snapshot.empty() || !AdaptiveRead::is(_snapshot, "actionable", true))
        return false;
    // The data may have changed since the card was drawn. Signatures are compared instead of whole
    // rows, so a new wording of the reason does not refuse the press, while a different target
    // does; the learner then sees the new row and can press again.
    if (AdaptiveStudyBridge::signature(AdaptiveStudyBridge::featured(this)) != AdaptiveStudyBridge::signature(_snapshot))
        return _refused(QStringLiteral("تحدّثت التوصية. اضغط الزر مجددًا لفتح الاختيار الحالي."));
    _opening = true;
    const QString kind = text_of(_snapshot, "kind");
    const QString action = text_of(_snapshot, "action");
    const QString id = text_of(_snapshot, "skill_id");
    const QString key = text_of(_snapshot, "context_key");
    BackButtonManager* nav = navigation();
    if (kind == QLatin1String("guided_steps")) {
        // Checked before any static field is written, so a refusal here leaves the guided screen's
        // request as it was.
        if (!GuidedStepsCatalog::eligible(this, id) || GuidedStepsStore::key(this, id) != key)
            return _refused(QStringLiteral("تغيرت بيانات التدريب. أعد اختيار المهارة."));
        // The guided screen takes its request from static fields, which must be set before
        // navigation starts. The old values are kept so that a failed start can put them back;
        // otherwise a later opening of that screen could pick up the refused request.
        const QString module = GuidedStepsScreen::selected_module;
        const QString requested = GuidedStepsScreen::requested_action;
        const QString context = GuidedStepsScreen::requested_context;
        GuidedStepsScreen::selected_module = id;
        GuidedStepsScreen::requested_action = action;
        GuidedStepsScreen::requested_context = key;
        // When the guided screen is already current, it is reloaded so that it starts again with
        // the new request. A missing navigation service becomes an ordinary failure and takes the
        // same path back.
        const NavStatus status = !nav ? NavStatus::NotConfigured
                                 : current_path() == GuidedStepsScreen::PATH ? nav->reload_scene()
                                                                             : nav->change_scene(GuidedStepsScreen::PATH);
        if (status != NavStatus::Success) {
            GuidedStepsScreen::selected_module = module;
            GuidedStepsScreen::requested_action = requested;
            GuidedStepsScreen::requested_context = context;
            return _refused(OPEN_FAILED);
        }
    } else if (action == QLatin1String("catalog")) {
        const CatalogOpen opened = _open_catalog();
        if (opened == CatalogOpen::Refused) return _refused(OPEN_FAILED);
        if (opened == CatalogOpen::Scrolled) {
            // Scrolling starts no navigation, so the button is released here; waiting for a finish
            // signal would leave it blocked.
            _opening = false;
            return true;
        }
    } else if (AdaptiveSkillLibrary::open_skill(this, id, key) != SkillOpen::Success) {
        return _refused(OPEN_FAILED);
    }
    // Reached only after a navigation has started; each refusal above has returned and cleared
    // _opening through refresh().
    _hold_until_finished();
    return true;
}
