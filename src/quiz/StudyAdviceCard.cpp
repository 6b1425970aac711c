/*
 * Shows the learner the best-ranked study advice, with buttons that open a check, a practice round
 * or the chapter's lesson. The first show ties the card to the current learner context, starts a
 * check about once a second and builds the content; each refresh then rebuilds all of it. Rows
 * come from the store, or from the caller in result mode, and pass through StudyAdvice::ranked
 * either way. Each button action compares the learner context again before it opens anything,
 * because the card can outlast a change of account or level.
 */
#include "quiz/StudyAdviceCard.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/AdaptiveTevAccess.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"
#include "quiz/StudyMotivation.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// A row that is not an object, a missing key and a value that is not a string all give an empty
// string, so callers can compare fields without checking the row first.
QString text_of(const json& row, const char* key) {
    const auto it = row.is_object() ? row.find(key) : row.end();
    return row.is_object() && it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

Palette* app_palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
}  // namespace

StudyAdviceCard::StudyAdviceCard(QWidget* parent) : PanelContainer(parent) {
    setObjectName(QStringLiteral("StudyAdviceCard"));
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("AdviceContent"));
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(0, 0, 0, 0);
    add(_content);
}

// Later shows skip the start, so hiding and showing the card again neither registers a second
// frame callback nor moves it to another owner.
void StudyAdviceCard::showEvent(QShowEvent* e) {
    PanelContainer::showEvent(e);
    if (!_started) _start();
}

// Reads the fields the caller sets, such as result_mode, rows and save_ok, through refresh(). They
// must be set before the first show or be followed by a refresh, since check() does not rebuild a
// card in result mode.
void StudyAdviceCard::_start() {
    _started = true;
    if (Palette* p = app_palette()) Themes::set_theme(this, p->current_theme());
    // Taken once and kept: this is the context that every later _owner_matches() compares against.
    _owner = AdaptiveChainStore::context(this);
    // The check runs while the card lives, hidden or not, but counts time only while its parent shows.
    QPointer<StudyAdviceCard> self(this);
    // Gated on the parent, not on the card: refresh() hides the card when there is no advice, and
    // the check must go on running for new answers to bring it back. Frame times add up to one
    // second and the rest is dropped, so frames of 0.4 s lead to a check on every third one.
    FrameClock::instance().on_frame(this, [self](double dt) {
        if (!self || !self->parentWidget() || !self->parentWidget()->isVisible()) return;
        self->_elapsed += dt;
        if (self->_elapsed < 1.0) return;
        self->_elapsed = 0.0;
        self->check();
    });
    refresh();
}

// An empty owner never matches, even when the current context is empty too.
bool StudyAdviceCard::_owner_matches() const { return !_owner.isEmpty() && AdaptiveChainStore::context(this) == _owner; }

// The owner comes first, so a result card is hidden as well once the learner changes. A normal
// card is rebuilt only when the store's revision has moved or the waiting time of a check_later
// proposal is over.
void StudyAdviceCard::check() {
    if (!_owner_matches()) {
        hide();
        return;
    }
    if (result_mode) return;
    if (StudyAdviceStore::revision() != _revision ||
        (_due_at > 0 && Clock::instance().unix_seconds() >= _due_at))
        refresh();
}

QLabel* StudyAdviceCard::_label(const QString& text, int size) {
    // Sizes are given for a scale of 1 and rounded after scaling: 21 at a scale of 1.5 is 31.5 and
    // becomes 32.
    QLabel* label = AdaptiveTevAccess::label(_content, text, int(std::lround(size * _unit)));
    // Without AlignAbsolute, Qt would mirror AlignRight to the left edge in this right-to-left
    // card.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return label;
}

void StudyAdviceCard::_button(const QString& name, const QString& text, std::function<void()> action) {
    KitButton* button = AdaptiveTevAccess::button(_content, text, std::move(action), _unit);
    button->setObjectName(name);
    // The object name also picks the look: only AdviceCheck gets the flag, so renaming that button
    // changes its style.
    PremiumUI::button(button, _unit, name == QLatin1String("AdviceCheck"));
}

void StudyAdviceCard::refresh() {
    // Out of the card at once, freed later: refresh may run from one of its own buttons.
    for (QWidget* w : _content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->hide();
        // Once detached, the widget is not found again by a second refresh that runs before the
        // deletion. Nested widgets go with their parent.
        w->setParent(nullptr);
        w->deleteLater();
    }
    // The old label is about to be deleted; _say() relies on null to know that there is nowhere to
    // write.
    _feedback = nullptr;
    _unit = StudyUiMetrics::scale_for(this);
    Themes::set_stylebox_override(this, QStringLiteral("panel"), PremiumUI::pane(_unit, true));
    refresh_style();
    // Read before the rows are loaded, so a change to the store after this point still shows as a
    // difference at the next check.
    _revision = StudyAdviceStore::revision();
    _due_at = 0;
    const json stored = StudyAdviceStore::load_rows(this);
    const bool readable = stored.value("ok", false);
    const qint64 now = Clock::instance().unix_seconds();
    // Rows from the caller are ranked here too, so those older than 30 days or dated in the future
    // drop out and the rest get their advice.
    const json source = result_mode ? json(JsonVariant::from_variant(rows)) : stored.value("rows", json::array());
    const json ranked = StudyAdvice::ranked(source.is_array() ? source : json::array(), now);

    // In normal mode this comes before the warning, so a store that cannot be read shows nothing
    // when it yields no rows. A result card stays up and explains itself instead.
    if (!result_mode && ranked.empty()) {
        hide();
        return;
    }
    _label(QStringLiteral("ماذا أدرس الآن؟ — اقتراح من إجاباتك"), 21)->setObjectName(QStringLiteral("AdviceTitle"));
    if (!readable || !save_ok)
        _label(QStringLiteral("تعذر حفظ أو قراءة التوصية بأمان. لم نستبدل تقدمك السابق؛ النتيجة الحالية ليست تقدمًا محفوظًا."), 15)
            ->setObjectName(QStringLiteral("AdviceWarning"));
    show();
    if (!result_mode) _label(StudyMotivation::daily(this), 16)->setObjectName(QStringLiteral("DailyEncouragement"));

    QWidget* current = Stage::instance() ? Stage::instance()->current_screen() : nullptr;
    if (result_mode && ranked.empty()) {
        _label(QStringLiteral("لم تتوفر نتيجة اختبار كافية بعد. اختر فصلًا وأجب عن أسئلة قصيرة؛ بعدها نقترح عليك ما تراجعه. رأيك عن مستواك وحده لا يحدد الخطة."), 16);
        const bool on_hub = current && ScreenRegistry::path_of(current) == REVIEW_HUB;
        if (!on_hub && ScreenRegistry::instance().exists(REVIEW_HUB))
            _button(QStringLiteral("AdviceChoose"), QStringLiteral("اختر فصلًا للبدء"), [this] {
                if (!_owner_matches()) return;
                if (QObject* nav = Services::find(QStringLiteral("BackButton")))
                    MetaCall::call(nav, "change_scene", {REVIEW_HUB});
            });
        return;
    }

    // Both modes have returned by now if nothing was ranked, so the first entry exists.
    const json& best = ranked.at(0);
    const QString module = text_of(best, "module");
    const QString topic = text_of(best, "topic");
    const QString action = text_of(best, "action");
    if (result_mode) {
        json previous = json::object();
        const json before = JsonVariant::from_variant(previous_rows);
        for (const json& row : before)
            if (text_of(row, "module") == module && text_of(row, "topic") == topic) {
                // The first row with the same module and topic is the earlier state; with no
                // match, session() gets an empty object.
                previous = row;
                break;
            }
        _label(StudyMotivation::session(best, previous), 17)->setObjectName(QStringLiteral("SessionEncouragement"));
    }
    // With updated_at at 1000000 the card is due at 1086400, the same second from which
    // advice_for() turns check_later into retention. That refresh leaves _due_at at 0, so it does
    // not repeat every second.
    if (action == QLatin1String("check_later")) _due_at = best.value("updated_at", qint64(0)) + StudyAdvice::DAY;

    _label(text_of(best, "heading") + QStringLiteral("\n") + topic, 19)->setObjectName(QStringLiteral("AdviceHeading"));
    _label(text_of(best, "reason"), 16)->setObjectName(QStringLiteral("AdviceReason"));
    int number = 1;
    for (const json& step : best.value("steps", json::array()))
        if (step.is_string())
            _label(QStringLiteral("%1. %2").arg(number++).arg(QString::fromStdString(step.get<std::string>())), 16);
    if (ranked.size() > 1)
        _label(QStringLiteral("ثم راجع: ") + text_of(ranked.at(1), "topic"), 15)->setObjectName(QStringLiteral("AdviceThen"));

    const QString year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");
    const json check_cards = StudyAdvice::cards(this, year, module);
    const bool has_cards = !check_cards.empty();
    if (has_cards && ScreenRegistry::instance().exists(StudyAdvice::CHECK_SCREEN)) {
        const QString label = action == QLatin1String("verify") || action == QLatin1String("retention")
                                  ? QStringLiteral("ابدأ اختبارًا بأسئلة جديدة")
                              : action == QLatin1String("check_later") ? QStringLiteral("تحقق بأسئلة جديدة — اختياري الآن")
                                                                       : QStringLiteral("اختبر الفهم بعد المراجعة");
        // The strings are captured by value because the button outlives this call and the ranked
        // rows do not.
        _button(QStringLiteral("AdviceCheck"), label, [this, module, topic] { _open_check(module, topic); });
    }
    // Narrower than has_cards: the cards match by module, while practice is chosen by topic, so a
    // check can be offered without a practice button.
    const bool topic_cards = std::any_of(check_cards.begin(), check_cards.end(),
                                         [&topic](const json& card) { return ReviewTodayGame::card_topic(card) == topic; });
    if (topic_cards && ScreenRegistry::instance().exists(ReviewTodayGame::PATH)) {
        _button(QStringLiteral("AdvicePractice"), QStringLiteral("ابدأ تدريب هذا الفصل"), [this, topic] { _open_practice(topic); });
        // Made only along with the practice button, whose action is the one that reports failures,
        // and hidden until _say() fills it.
        _feedback = _label(QString(), 15);
        _feedback->setObjectName(QStringLiteral("AdviceFeedback"));
        _feedback->hide();
    }
    const QString lesson = StudyAdvice::lesson_file(this, year, module, topic);
    if (!lesson.isEmpty() && ScreenRegistry::instance().exists(LESSON_GATE))
        _button(QStringLiteral("AdviceLesson"), QStringLiteral("راجع شرح الفصل"),
                [this, module, topic, lesson] { _open_lesson(module, topic, lesson); });
    // Whether a link was found, not whether its screen is there yet.
    if (!has_cards && lesson.isEmpty())
        _label(QStringLiteral("لا يوجد رابط مباشر موثوق لهذا الموضوع في بنك مستواك الحالي. اختر من قائمة دروسك بدل فتح محتوى غير مناسب."), 15)
            ->setObjectName(QStringLiteral("AdviceNoLink"));
}

// The year is read again at the click, and start_check() itself puts the pending request back if
// the screen does not open.
void StudyAdviceCard::_open_check(const QString& module, const QString& topic) {
    if (!_owner_matches()) return;
    const QString year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");
    StudyAdvice::start_check(this, year, module, topic);
}

void StudyAdviceCard::_say(const QString& text) {
    if (!_feedback) return;
    _feedback->setText(text);
    _feedback->show();
}

void StudyAdviceCard::_open_practice(const QString& topic) {
    if (!_owner_matches()) {
        _say(QStringLiteral("تغير الحساب أو المستوى. أعد فتح التوصية للحساب الحالي."));
        return;
    }
    // The pool is fetched anew, since the topic may have lost its cards after the button was
    // built.
    const RoundQuizGame::Cards pool = ReviewTodayGame::review_pool();
    if (std::none_of(pool->begin(), pool->end(), [&topic](const json& card) { return ReviewTodayGame::card_topic(card) == topic; })) {
        _say(QStringLiteral("لم يعد تدريب هذا الفصل متاحًا لهذا المستوى. اختر فصلًا آخر."));
        return;
    }
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    QWidget* current = Stage::instance() ? Stage::instance()->current_screen() : nullptr;
    const QString before = ReviewTodayGame::requested_module;
    // Set before navigating so the quiz being opened can find it, and put back on failure or
    // without a navigator, so that no later quiz picks up this topic.
    ReviewTodayGame::requested_module = topic;
    // On the review quiz itself, a fresh one with the new topic.
    const bool reload = current && ScreenRegistry::path_of(current) == ReviewTodayGame::PATH;
    if (nav && (reload ? nav->reload_scene() : nav->change_scene(ReviewTodayGame::PATH)) == NavStatus::Success) return;
    ReviewTodayGame::requested_module = before;
    _say(QStringLiteral("تعذر فتح تدريب الفصل الآن. حاول مجددًا؛ تقدمك محفوظ."));
}

void StudyAdviceCard::_open_lesson(const QString& module, const QString& topic, const QString& lesson) {
    if (!_owner_matches()) return;
    const QString year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");
    // The lookup is repeated with the current year and filter; if it now gives another lesson or
    // none, nothing opens.
    if (StudyAdvice::lesson_file(this, year, module, topic) != lesson) return;
    QWidget* host = Stage::instance() ? Stage::instance()->current_screen() : nullptr;
    // Created only when there is a screen to own it, so a gate is never left without a parent.
    QWidget* gate = host ? ScreenRegistry::instance().instantiate(LESSON_GATE) : nullptr;
    if (!gate) return;
    gate->setParent(host);
    // Needed after setParent(), which leaves a widget hidden.
    gate->show();
    MetaCall::call(gate, "open", {lesson});
}
