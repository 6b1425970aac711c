/*
 * Runs a level screen made of two states, a list of games and an exercise, of which one is current
 * at a time. Services are found by name and called through the meta-object helpers, so this code
 * needs none of their types. A photo check passes through two stages: _authorising covers the wait
 * until the deferred check runs, and _awaiting covers the time from sending to the reply. The
 * learner is noted at the start and compared at both later points, so a change of learner drops
 * the check or its result.
 */
#include "quiz/Level1ASManager.h"

#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/SharedUIManager.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/ExerciseHostState.h"
#include "quiz/LevelManager.h"
#include "quiz/MiniGameState.h"
#include "shell/BackButtonManager.h"

#include <QFileDialog>
#include <QVBoxLayout>
#include <cmath>

namespace {
QObject* service(const char* name) { return Services::find(QString::fromLatin1(name)); }
const QColor kOrange(0xF0, 0x8C, 0x1A);

KitButton* state_button(const QString& text, const char* name, double unit, QWidget* parent) {
    auto* button = new KitButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    PremiumUI::button(button, unit, true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return button;
}
}  // namespace

Level1ASManager::Level1ASManager(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("Level1ASManager")); }

MiniGameState* Level1ASManager::current_state() const { return _current; }

// The AI service is looked up before the states are built, because the list offers the photo
// button only if it is already set. A service, states or HUD assigned beforehand are kept.
void Level1ASManager::ready() {
    if (!ai_service) ai_service = service("AI");
    if (states.isEmpty()) _build_states();
    if (!shared_ui) shared_ui = LevelManager::make_hud(this);
    if (ai_service)
        MetaCall::connect_signal(ai_service, "analysis_completed", this, "_on_analysis_completed(bool,int,QString)");
    // All states start hidden and only the first is entered below, so both must be connected and
    // hidden before that transition.
    for (MiniGameState* state : states) {
        state->hide();
        connect(state, &MiniGameState::xp_earned, this, &Level1ASManager::_on_xp_earned, Qt::UniqueConnection);
    }
    if (!states.isEmpty()) transition_to_state(states.first());
}

void Level1ASManager::_build_states() {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    // This order fixes the indexes used elsewhere: the list is states.first() and the exercise is
    // states.at(1). The cast gives both entries the one type a braced list needs. Both share the
    // same layout, where a hidden widget takes no room.
    for (MiniGameState* state : {_build_list_state(), static_cast<MiniGameState*>(_build_exercise_state())}) {
        state->setParent(this);
        fill->addWidget(state, 1);
        states << state;
    }
}

MiniGameState* Level1ASManager::_build_list_state() {
    auto* state = new MiniGameState(this);
    state->setObjectName(QStringLiteral("GamesListState"));
    const double unit = StudyUiMetrics::scale_for(this);
    const LevelManager::Page page = LevelManager::build_page(state, unit);
    LevelManager::build_list(page.column, YEAR, unit);
    KitButton* practise = state_button(QStringLiteral("✍️ تمرين الفصل: حلّ خطوة بخطوة"), "ExerciseButton", unit, page.list);
    // The target is looked up at click time, because states is still empty while this page is
    // being built.
    connect(practise, &QAbstractButton::clicked, this, [this] {
        PageKit::play_click();
        if (states.size() > 1) transition_to_state(states.at(1));
    });
    page.column->addWidget(practise);
    // The photo check needs the AI teacher; without it the action is not offered.
    if (ai_service) {
        KitButton* photo = state_button(QStringLiteral("📷 صحّح صورة حلّك مع الأستاذ الذكي"), "PhotoCheckButton", unit, page.list);
        connect(photo, &QAbstractButton::clicked, this, &Level1ASManager::_pick_photo);
        page.column->addWidget(photo);
    }
    LevelManager::add_back_button(page.column, unit);
    return state;
}

// The state is made without a parent; _build_states gives it one and adds it to the layout.
ExerciseHostState* Level1ASManager::_build_exercise_state() {
    auto* state = new ExerciseHostState;
    state->exercise_scene = EXERCISE_SCENE;
    const double unit = StudyUiMetrics::scale_for(this);
    KitButton* back = state_button(QStringLiteral("رجوع إلى الألعاب"), "BackToGames", unit, state);
    // state_button has already styled the button with true, so this call with false has to come
    // after it.
    PremiumUI::button(back, unit, false);
    connect(back, &QAbstractButton::clicked, this, [this] {
        PageKit::play_click();
        if (!states.isEmpty()) transition_to_state(states.first());
    });
    // Margins scale with the unit and round to whole pixels: at 1.25 the top is 60 and the other
    // sides are 20.
    state->column()->setContentsMargins(int(std::round(16 * unit)), int(std::round(48 * unit)), int(std::round(16 * unit)),
                                        int(std::round(16 * unit)));
    state->column()->addWidget(back);
    return state;
}

// A null target or the current state is ignored, so a repeated press does not restart a state. The
// old state exits before the new one enters, and _current already names the new one while enter()
// runs. Changing state also cancels a photo check still waiting for its deferred step.
void Level1ASManager::transition_to_state(MiniGameState* new_state) {
    if (!new_state || new_state == _current) return;
    if (_current) _current->exit();
    _current = new_state;
    new_state->enter();
}

void Level1ASManager::_on_xp_earned(int amount, const QPointF& spawn_pos) {
    if (shared_ui) shared_ui->update_xp(amount, spawn_pos);
}

void Level1ASManager::_pick_photo() {
    if (!ai_service || _authorising) return;
    // Non-blocking: the main loop goes on while the pupil chooses.
    auto* dialog = new QFileDialog(this, QStringLiteral("صورة الحل"), QString(), QStringLiteral("Images (*.png *.jpg *.jpeg)"));
    // The dialog is opened without waiting, so it has to delete itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QPointer<Level1ASManager> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& file) {
        if (!self) return;
        const QImage image(file);
        // QImage is null when the file cannot be read as an image, and then nothing is sent.
        if (!image.isNull()) self->trigger_ai_check(image);
    });
    dialog->open();
}

// The service's own wording comes first; this class's constant serves when that text is empty.
QString Level1ASManager::_daily_limit_message() const {
    const QString text = Services::read_text(ai_service, "DAILY_LIMIT_MESSAGE");
    return text.isEmpty() ? DAILY_LIMIT_MESSAGE : text;
}

// Checks what it can now, then leaves the decision to a deferred step that asks again, since the
// learner, the state or the service may change in between.
void Level1ASManager::trigger_ai_check(const QImage& image) {
    if (!shared_ui || !ai_service || _authorising) return;
    if (MetaCall::value(ai_service, "is_busy", {}).toBool()) return;
    _authorising = true;
    QObject* budget = service("TeacherDailyBudget");
    const QString owner = budget ? MetaCall::value(budget, "owner", {QVariant::fromValue<QObject*>(this)}).toString() : QString();
    QPointer<MiniGameState> state = _current;
    QPointer<Level1ASManager> self(this);
    // The budget is asked at the end of the frame; the learner and the state are compared again then.
    FrameClock::instance().call_deferred(this, [self, image, owner, state] {
        if (!self) return;
        // Cleared before any of the returns below; otherwise one refused check would block every
        // later one.
        self->_authorising = false;
        // A screen on its way out (the back key pressed meanwhile) counts as gone.
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
            if (nav->is_navigating() || nav->back_pending()) return;
        // Looked up again rather than captured, as a raw pointer could outlive the service during
        // the wait.
        QObject* budget = service("TeacherDailyBudget");
        const QVariant me = QVariant::fromValue<QObject*>(self.data());
        const QString now_owner = budget ? MetaCall::value(budget, "owner", {me}).toString() : QString();
        if (now_owner != owner || state != self->_current || !self->shared_ui || !self->ai_service) return;
        // Without the budget service the day counts as spent.
        const bool spent = !budget || MetaCall::value(budget, "remaining", {me}).toInt() <= 0;
        // Another request may have started since the first check. If the budget is spent as well,
        // the daily limit message is the one shown.
        const bool busy = MetaCall::value(self->ai_service, "is_busy", {}).toBool();
        if (spent || busy) {
            self->shared_ui->show_feedback(spent ? self->_daily_limit_message() : NOT_STARTED, kOrange, 3.0);
            return;
        }
        self->shared_ui->show_feedback(ANALYSING, kOrange, 2.0);
        // Both fields are set before the call, so that a reply arriving during the call itself is
        // still recognised as this screen's own.
        self->_awaiting = true;
        self->_sent_owner = owner;
        MetaCall::call(self->ai_service, "request_gemini_analysis", {image});
        // Refused before sending (no key, no image, photo cap): no answer comes, so none is awaited,
        // and a later correction of someone else's request is not taken for this one.
        if (self && self->ai_service && !MetaCall::value(self->ai_service, "is_busy", {}).toBool())
            self->_awaiting = false;
    });
}

void Level1ASManager::_on_analysis_completed(bool is_correct, int xp_reward, const QString& message) {
    // Only the reply to this screen's own request, and only for the learner who sent it: XP never
    // goes to someone else.
    if (!_awaiting || !shared_ui) return;
    // Cleared before the learner is compared, so a reply is used up even when it is dropped. If
    // one learner sends a photo and another is active when the answer arrives, neither feedback
    // nor XP appears.
    _awaiting = false;
    QObject* budget = service("TeacherDailyBudget");
    const QString owner = budget ? MetaCall::value(budget, "owner", {QVariant::fromValue<QObject*>(this)}).toString() : QString();
    if (owner != _sent_owner) return;
    shared_ui->show_feedback(message, is_correct ? Palette::C_SUCCESS : Palette::C_ERROR);
    // The message is shown for either verdict, but XP is added only for a correct solution.
    if (is_correct) shared_ui->update_xp(xp_reward);
}
