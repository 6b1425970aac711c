/*
 * Builds the hub page in ready() and turns its presses into screen changes. _build() works out the
 * scale, then adds the sections from top to bottom, asking the screen registry, the feature models
 * and the review pool which of them belong on the page. Topic choices go through start_review(),
 * which leaves the topic in the static ReviewTodayGame::requested_module before it changes the
 * screen; the skills, daily challenge and feature buttons carry no request and use open_screen().
 * The topic list is a snapshot taken while building, so start_review() checks a pressed topic
 * against a fresh read.
 */
#include "quiz/StudyChoiceScreen.h"

#include "engine/Containers.h"
#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "home/HubLinks.h"
#include "learner/progress/LearnerScope.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/DailyChallengeGame.h"
#include "quiz/QuizLook.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyAdviceCard.h"
#include "shell/BackButtonManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;

namespace {
void open_screen(const QString& path) {
    // Without the navigation service the press does nothing. The result of the change is dropped
    // here because, unlike in start_review(), there is no request to take back.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path);
}

void bind_press(QAbstractButton* b) {
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
}

// A model of another subsystem that says whether its feature is open to this learner.
bool model_available(const char* name) {
    // A model that is not registered counts as closed, so its button is left out.
    QObject* model = Services::find(QString::fromLatin1(name));
    return model && MetaCall::value(model, "available", {}, false).toBool();
}
}  // namespace

StudyChoiceScreen::StudyChoiceScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("StudyChoiceScreen")); }

QStringList StudyChoiceScreen::topics() {
    // Without the card service there is nothing to review; callers see the same empty list as for
    // a pool without topics.
    if (!Services::find(QStringLiteral("FlashcardManager"))) return {};
    // The set removes duplicates and sorts in one step. QString's own comparison goes by character
    // code, not by the rules of a language.
    std::set<QString> distinct;
    const RoundQuizGame::Cards pool = ReviewTodayGame::review_pool();  // held: the cards live in it
    for (const json& card : *pool)
        if (QString topic = ReviewTodayGame::card_topic(card); !topic.isEmpty()) distinct.insert(std::move(topic));
    return QStringList(distinct.begin(), distinct.end());
}

// An empty topic asks for all topics, yet it still needs at least one on offer. With "A" and "B"
// offered, "" and "A" pass, while "C" returns false before anything is changed.
bool StudyChoiceScreen::start_review(const QString& topic) {
    const QStringList offered = topics();
    if (offered.isEmpty() || (!topic.isEmpty() && !offered.contains(topic))) return false;
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav) return false;
    // The request is written before the change of screen, so it is already in place while the quiz
    // opens. The old value is kept because any status other than Success has to put it back.
    const QString before = ReviewTodayGame::requested_module;
    ReviewTodayGame::requested_module = topic;
    if (nav->change_scene(ReviewTodayGame::PATH) == NavStatus::Success) return true;
    ReviewTodayGame::requested_module = before;  // no later opening picks up a request that did not happen
    return false;
}

void StudyChoiceScreen::ready() { _build(); }

// Adds one full-width button with the title on its first line and the subtitle on its second. The
// caller connects the press. The result must stay a button, since callers cast it to
// QAbstractButton without a check.
QWidget* StudyChoiceScreen::_choice(QVBoxLayout* column, const QString& name, const QString& title, const QString& subtitle) {
    auto* b = new KitButton(title + QStringLiteral("\n") + subtitle);
    b->setObjectName(name);
    b->setLayoutDirection(Qt::RightToLeft);
    PremiumUI::button(b, _unit, false);
    // Set after the shared styling, so this minimum is the one that holds. At a scale of 1.25 it
    // is 90 pixels.
    b->setMinimumHeight(int(std::lround(72 * _unit)));
    QSizePolicy policy = b->sizePolicy();  // keeps the height for its width
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    b->setSizePolicy(policy);
    b->setFocusPolicy(Qt::StrongFocus);
    bind_press(b);
    column->addWidget(b);
    return b;
}

// Adds a highlighted button that opens a fixed screen. Unlike _choice() it makes the connection
// itself, as the path is all the press needs.
void StudyChoiceScreen::_call_to_action(QVBoxLayout* column, const QString& name, const QString& text, const QString& path) {
    auto* b = new KitButton(text);
    b->setObjectName(name);
    PremiumUI::button(b, _unit, true);
    // The palette may be absent; the button then keeps the primary styling from the line above.
    if (auto* p = QuizLook::palette()) p->apply_cta(b);
    b->setMinimumHeight(int(std::lround(52 * _unit)));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), int(std::lround(16 * _unit)));
    b->setFocusPolicy(Qt::StrongFocus);
    bind_press(b);
    // The path is captured by value because the press comes long after this call and its reference
    // argument have ended.
    connect(b, &QAbstractButton::clicked, this, [path] { open_screen(path); });
    column->addWidget(b);
}

// Meant to run once per screen: it installs the page's layout, and a Qt widget takes only one.
void StudyChoiceScreen::_build() {
    // Must come first, since u(), _choice() and _call_to_action() all size their widgets from
    // _unit.
    _unit = StudyUiMetrics::scale_for(this);
    auto u = [this](double v) { return int(std::lround(v * _unit)); };
    QuizLook::dress_page(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageKit::ScrollBody frame = PageKit::scroll_body(this, 0);
    frame.scroll->setObjectName(QStringLiteral("StudyChoiceScroll"));
    outer->addWidget(frame.scroll);
    auto* margin = new MarginContainer(frame.body);
    frame.column->addWidget(margin);
    PremiumUI::responsive_margin(margin, _unit, 720);
    auto* content = new QWidget(margin);
    content->setObjectName(QStringLiteral("StudyChoiceList"));
    content->setLayoutDirection(Qt::RightToLeft);
    margin->add(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(u(12));

    // 1. Header.
    auto* header = new QHBoxLayout;
    QLabel* title = PageKit::label(QStringLiteral("مراجعة اليوم"), u(22), true, QuizLook::text());
    title->setObjectName(QStringLiteral("StudyChoiceTitle"));
    // The stretch gives the title the spare width, while the back button keeps its fixed size.
    header->addWidget(title, 1);
    auto* back = new KitButton(QStringLiteral("رجوع"));
    back->setObjectName(QStringLiteral("BackButton"));
    PremiumUI::button(back, _unit, false);
    back->set_autowrap(false);
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    back->setMinimumWidth(u(96));
    bind_press(back);
    connect(back, &QAbstractButton::clicked, this, [] { PageKit::go_back(); });
    header->addWidget(back, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // 2. Hint.
    QLabel* hint = PageKit::label(QStringLiteral("اختر ما تريد دراسته. تبدأ الأسئلة بعد اختيار الموضوع، أو مراجعة جميع المواضيع."),
                                  u(16), false, QuizLook::mute());
    hint->setObjectName(QStringLiteral("StudyChoiceHint"));
    hint->setWordWrap(true);
    column->addWidget(hint);

    // 3. Skills, while their screen exists.
    if (ScreenRegistry::instance().exists(SKILLS_SCREEN)) {
        // The year in the title is read while building, so it stays as it was until the page is
        // built again.
        QWidget* skills = _choice(column, QStringLiteral("ProgramSkillsChoice"),
                                  QStringLiteral("مهارات الرياضيات — ") + LearnerScope::year(),
                                  QStringLiteral("تقدير أولي ودعم للأساسيات ومراجعة مؤجلة"));
        connect(static_cast<QAbstractButton*>(skills), &QAbstractButton::clicked, this, [] { open_screen(SKILLS_SCREEN); });
    }

    // One snapshot decides the mixed review, the topic list and the daily challenge together, so
    // these sections agree with each other.
    const QStringList listed = topics();
    // 4. Every topic.
    if (!listed.isEmpty()) {
        auto* mixed = static_cast<QAbstractButton*>(_choice(column, QStringLiteral("MixedReviewChoice"),
                                                            QStringLiteral("مراجعة جميع المواضيع"),
                                                            QStringLiteral("كل المحاور، مع أولوية للبطاقات المستحقة")));
        // The empty string stands for all topics. If start_review() refuses, its false is ignored
        // and the learner stays on this page.
        connect(mixed, &QAbstractButton::clicked, this, [this] { start_review(QString()); });
    }

    // 5–6. One topic.
    QLabel* section = PageKit::label(QStringLiteral("اختر محورًا محددًا"), u(19), true, QuizLook::score_gold());
    section->setObjectName(QStringLiteral("TopicSectionTitle"));
    column->addWidget(section);
    if (listed.isEmpty()) {
        QLabel* none = PageKit::label(QStringLiteral("لا تتوفر بطاقات المراجعة القديمة لهذا المستوى والشعبة. يمكنك اختيار مهارات الرياضيات أعلاه؛ لن نستبدلها بمحتوى شعبة أخرى."),
                                      u(16), false, QuizLook::text());
        none->setObjectName(QStringLiteral("NoTopicsLine"));
        none->setWordWrap(true);
        column->addWidget(none);
    }
    // Only the visible title of MIXED_TITLE is replaced. The property and the press keep the raw
    // topic, because start_review() compares it with the card topics.
    for (const QString& topic : listed) {
        auto* choice = static_cast<QAbstractButton*>(
            _choice(column, QStringLiteral("TopicChoice"), topic == MIXED_TITLE ? QStringLiteral("مراجعة متنوعة") : topic,
                    QStringLiteral("أسئلة هذا المحور فقط")));
        // The topic buttons share one object name, so this property is what tells them apart.
        choice->setProperty("topic", topic);
        // The topic is copied into the handler; a reference would point into `listed`, which is
        // gone once _build() returns.
        connect(choice, &QAbstractButton::clicked, this, [this, topic] { start_review(topic); });
    }

    // 7. The daily challenge.
    if (!listed.isEmpty()) {
        auto* daily = static_cast<QAbstractButton*>(_choice(column, QStringLiteral("DailyChallengeChoice"),
                                                            QStringLiteral("🎯 تحدي اليوم"),
                                                            QStringLiteral("خمسة أسئلة اختيارية من تحدي اليوم")));
        connect(daily, &QAbstractButton::clicked, this, [] { open_screen(DailyChallengeGame::PATH); });
    }

    // 8. The stored study advice (it hides itself without any).
    column->addWidget(new StudyAdviceCard);

    // 9. The adaptive next step, once that feature offers one.
    if (const auto& make = HubLinks::links().make_next_step_card)
        if (QWidget* card = make()) {
            // Reached only when a factory is set and it returned a card. Adding the card to the
            // column hands its ownership to the page.
            card->setObjectName(QStringLiteral("AdaptiveDailyCard"));
            column->addWidget(card);
        }

    // 10–12. The features that exist for this learner.
    if (ScreenRegistry::instance().exists(DREAM_PLAN_SCREEN))
        _call_to_action(column, QStringLiteral("DreamPlanButton"), QStringLiteral("حلمي وخطوة الدراسة اليوم"), DREAM_PLAN_SCREEN);
    // Both conditions are needed: the model says the feature is open to this learner, the registry
    // says there is a screen to go to. The dream plan above depends on its screen alone.
    if (model_available("RouteLabModel") && ScreenRegistry::instance().exists(ROUTE_LAB_SCREEN))
        _call_to_action(column, QStringLiteral("RouteLabButton"), QStringLiteral("ألعب مهندس المسارات · 3AS"), ROUTE_LAB_SCREEN);
    if (model_available("EscapeModel") && ScreenRegistry::instance().exists(ESCAPE_SCREEN))
        _call_to_action(column, QStringLiteral("EscapeButton"), QStringLiteral("الهروب من القسم · ألغاز 3AS"), ESCAPE_SCREEN);
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
}
