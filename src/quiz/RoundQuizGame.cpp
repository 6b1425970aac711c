/*
 * Runs a multiple-choice quiz one round at a time. ready() finds the controls by name, installs
 * the session guard, lets the subclass configure itself and build _rounds, and then shows the
 * first round. An answer locks the round, updates score and combo, marks the options and, after a
 * pause, reveals the outcome; _continue_round then moves _index on and shows the next round or
 * finishes. _locked, _finished and the _showing counter keep late clicks and timers from acting on
 * a round they don't belong to.
 */
#include "quiz/RoundQuizGame.h"

#include "quiz/StudyAdviceStore.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "learner/progress/AchievementManager.h"
#include "learner/reminders/ReminderScheduler.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizLook.h"
#include "quiz/RoundQuizRandom.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// The press effect's scale animation on a button; the answer's pop takes over from it.
const QString kScaleTween = QStringLiteral("_uifx_scale_tween");


// Null when there is no widget, no layout, or a layout that isn't a box, so callers need a single
// check.
QBoxLayout* box_of(QWidget* w) { return w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr; }

// Takes a widget out of the tree now and frees it once control is back in the event loop: it may
// be the button whose press is being handled.
void discard(QWidget* w) {
    if (!w) return;
    w->hide();
    // Leaving the parent at once means later child searches no longer find the widget, although it
    // is freed only afterwards.
    w->setParent(nullptr);
    w->deleteLater();
}
}  // namespace

// Only the look and the layout are made here. Virtual hooks such as _build_rounds wait for
// ready(), since during construction a subclass's overrides would not be reached.
RoundQuizGame::RoundQuizGame(QWidget* parent) : Screen(parent), _random(std::make_unique<Random>()) {
    setObjectName(QStringLiteral("RoundQuizGame"));
    setAutoFillBackground(true);
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, QuizLook::page());
    setPalette(colours);
    if (Palette* p = QuizLook::palette()) Themes::set_theme(this, p->current_theme());
    build_layout();
}

RoundQuizGame::~RoundQuizGame() = default;

// The object names given here are the link to _find_layout_controls, which looks the controls up
// by them; renaming one leaves its pointer null.
void RoundQuizGame::build_layout() {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);

    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("Root"));
    auto* root_column = new QVBoxLayout(root);
    root_column->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(root);

    auto* body = new QWidget(root);
    body->setObjectName(QStringLiteral("Body"));
    body->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(12);
    root_column->addWidget(body);

    QLabel* progress = PageKit::label(QString(), 15, true, QuizLook::mute(), body);
    progress->setObjectName(QStringLiteral("ProgressLabel"));
    column->addWidget(progress);

    auto* prompt = new QLabel(body);
    prompt->setObjectName(QStringLiteral("PromptLabel"));
    prompt->setTextFormat(Qt::RichText);
    prompt->setWordWrap(true);
    column->addWidget(prompt);

    auto* options = new QWidget(body);
    options->setObjectName(QStringLiteral("OptionsBox"));
    auto* option_column = new QVBoxLayout(options);
    // Room at the sides for an option's pop when it is chosen.
    option_column->setContentsMargins(POP_ROOM, 6, POP_ROOM, 6);
    option_column->setSpacing(10);
    column->addWidget(options);

    QLabel* result = PageKit::label(QString(), 18, true, QuizLook::text(), body);
    result->setObjectName(QStringLiteral("ResultLabel"));
    result->setAlignment(Qt::AlignCenter);
    column->addWidget(result);
    // The stretch takes the spare height, so the content stays together at the top.
    column->addStretch(1);
}

// A control that isn't found stays null, which is why later code checks these pointers before use.
// The header and back button are picked up only if _add_header has already run.
void RoundQuizGame::_find_layout_controls() {
    _progress = findChild<QLabel*>(QStringLiteral("ProgressLabel"));
    _prompt = findChild<QLabel*>(QStringLiteral("PromptLabel"));
    _options = findChild<QWidget*>(QStringLiteral("OptionsBox"));
    _result = findChild<QLabel*>(QStringLiteral("ResultLabel"));
    _body_root = findChild<QWidget*>(QStringLiteral("Root"), Qt::FindDirectChildrenOnly);
    if (_body_root) {
        _header_label = _body_root->findChild<QLabel*>(QStringLiteral("HeaderLabel"));
        _back_button = _body_root->findChild<QAbstractButton*>(QStringLiteral("BackButton"));
    }
}

// The column is reached through the progress label, so this returns null until
// _find_layout_controls has run.
QWidget* RoundQuizGame::body_column() const { return _progress ? _progress->parentWidget() : nullptr; }

// Without a session guard, acting is allowed.
bool RoundQuizGame::can_act() const { return !_session || _session->can_act(); }

// Fixes the generator behind the card and option shuffles: the same seed followed by the same
// draws gives the same order. To affect the choice of cards it has to be called before ready()
// builds the rounds.
void RoundQuizGame::seed_random(quint32 seed) { _random->engine.seed(seed); }

// The label is returned without a parent, so the caller has to place it in a layout or free it.
MathTeXLabel* RoundQuizGame::_make_math(const QString& src, int fsize) {
    auto* label = new MathTeXLabel;
    label->font_size = fsize;
    label->set_color(QuizLook::text());
    label->setSizePolicy(QSizePolicy::Expanding, label->sizePolicy().verticalPolicy());
    label->set_source(TeXEngine::to_math_source(src));
    return label;
}

void RoundQuizGame::_render_prompt(const QString& src) {
    // The card is built on the first round only; later rounds reuse it and change just the
    // formula's source.
    if (!_prompt_math) {
        auto* math = new MathTeXLabel;
        math->setObjectName(QStringLiteral("PromptMath"));
        math->font_size = 19;
        math->setFont(QApplication::font());  // the app's faces with their maths fallback, whatever the page's
        math->setSizePolicy(QSizePolicy::Expanding, math->sizePolicy().verticalPolicy());
        auto* inset = new MarginContainer;
        inset->setObjectName(QStringLiteral("PromptInset"));
        inset->set_margins(8, 0, 8, 0);
        inset->add(math);
        // The statement sits on its own card, set apart from the answers.
        auto* card = new PanelContainer;
        card->setObjectName(QStringLiteral("PromptCard"));
        Themes::set_stylebox_override(card, QStringLiteral("panel"), PremiumUI::pane(1.0, true));
        card->refresh_style();
        card->add(inset);
        if (_prompt && _prompt->parentWidget()) {
            // The card goes in right after the plain prompt label, which is then hidden and serves
            // as the marker for the position.
            _insert_in_body(_prompt, card);
            _prompt->hide();
        } else {
            card->setParent(this);
            card->show();
        }
        _prompt_math = math;
    }
    _prompt_math->set_source(TeXEngine::to_math_source(src));
    _prompt_math->show();
    // The formula sits in the inset and the inset in the card, so the card is the formula's
    // grandparent.
    if (QWidget* card = _prompt_math->parentWidget() ? _prompt_math->parentWidget()->parentWidget() : nullptr) card->show();
}

// Meant to run once per button, because a widget accepts only one layout. The button's own text is
// emptied as the formula label draws the face, and the source stays readable as the tooltip.
void RoundQuizGame::_set_button_math(QAbstractButton* btn, const QString& src) {
    if (!btn) return;
    btn->setText(QString());
    btn->setToolTip(src);
    btn->setMinimumHeight(OPTION_MIN_HEIGHT);
    auto* formula = new MathTeXLabel;
    formula->setObjectName(QStringLiteral("Formula"));
    formula->font_size = 20;
    formula->setFont(QApplication::font());
    formula->halign = QStringLiteral("center");
    formula->center_vertical = true;
    formula->set_color(QuizLook::text());
    // The label covers the button's face and would otherwise take the clicks meant for the button.
    formula->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* face = new QGridLayout(btn);
    face->setContentsMargins(14, 6, 14, 6);
    face->addWidget(formula, 0, 0);
    formula->set_source(TeXEngine::to_math_source(src));
    QPointer<MathTeXLabel> label(formula);
    auto follow = [btn, label] {
        // The 16 pixels leave room above and below the formula: one 70 pixels high asks for 86,
        // which applies when it exceeds OPTION_MIN_HEIGHT.
        if (label) btn->setMinimumHeight(std::max(OPTION_MIN_HEIGHT, label->minimumHeight() + 16));
    };
    connect(formula, &MathTeXLabel::minimum_size_changed, btn, follow);
    // Called once by hand because the source was set before the signal was connected, so that
    // first change of size could have gone unnoticed.
    follow();
}

// The order matters. The controls must be known before the scroll area wraps their column,
// _configure comes before _build_rounds so that a subclass's settings are in place, and the rounds
// must exist before _show_round, which finishes the quiz at once when there are none.
void RoundQuizGame::ready() {
    _find_layout_controls();
    _session = GameSessionGuard::install(this);
    _scroll = _setup_body_scroll();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (parentWidget()) setGeometry(parentWidget()->rect());
    _configure();
    _study_owner = AdaptiveChainStore::context(this);
    _load_study_advice();
    _rounds = _build_rounds();
    if (_result) _result->hide();
    _setup_navigation();
    _setup_hud();
    _show_round();
    _connect_badge_toast();
}

// The questions this learner has met before, and whether the stored advice can be trusted: a file
// that fails its checks makes this quiz's evidence unsafe to merge into it.
void RoundQuizGame::_load_study_advice() {
    _study_prior_seen.clear();
    const json stored = StudyAdviceStore::load_rows(this);
    // A result without an "ok" entry counts as not safe to merge.
    _study_evidence_safe = stored.value("ok", false);
    if (const auto seen = stored.find("seen"); seen != stored.end() && seen->is_array())
        for (const json& fingerprint : *seen)
            if (fingerprint.is_string()) _study_prior_seen.insert(QString::fromStdString(fingerprint.get<std::string>()));
}

QScrollArea* RoundQuizGame::_setup_body_scroll() { return GamePolishUI::scroll_body(this, body_column()); }

void RoundQuizGame::_configure() {}

// With no rounds from a subclass, the first _show_round goes straight to _finish.
RoundQuizGame::Rounds RoundQuizGame::_build_rounds() { return {}; }

RoundQuizGame::Rounds RoundQuizGame::_cards_to_rounds(const json& cards) { return QuizRound::from_cards(cards); }

RoundQuizGame::Cards RoundQuizGame::_student_pool() {
    if (auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager")))
        return banks->get_filtered_mcq(GENERAL_DECK);
    return std::make_shared<const json>(json::array());
}

namespace {
// Copies the chosen cards, so the result no longer depends on the decks the pointers lead into. A
// limit of 0 or less gives an empty array.
json first_cards(const std::vector<const json*>& cards, int limit) {
    json chosen = json::array();
    for (std::size_t i = 0; i < cards.size() && int(i) < limit; ++i) chosen.push_back(*cards[i]);
    return chosen;
}

// The pointers hold only while the array lives unchanged, so callers keep its owner alive beside
// them. Anything but an array gives an empty list.
std::vector<const json*> pointers(const json& cards) {
    std::vector<const json*> out;
    if (!cards.is_array()) return out;
    out.reserve(cards.size());
    for (const json& card : cards) out.push_back(&card);
    return out;
}
}  // namespace

RoundQuizGame::Rounds RoundQuizGame::_rounds_from_files(const QStringList& files, int limit, const QString&) {
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return {};
    std::vector<Cards> decks;  // keeps the cards the pointers below point into
    std::vector<const json*> cards;
    for (const QString& name : files) {
        decks.push_back(banks->get_filtered_mcq(name));
        for (const json* card : pointers(*decks.back())) cards.push_back(card);
    }
    // Only when the named files together give no card does the general deck step in.
    if (cards.empty()) {
        decks.push_back(banks->get_filtered_mcq(GENERAL_DECK));
        cards = pointers(*decks.back());
    }
    // The shuffled order stands when there is no spaced repetition service; with one, its ordering
    // is applied last, before the limit cuts the list.
    std::shuffle(cards.begin(), cards.end(), _random->engine);
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) cards = srs->get_due_first(std::move(cards));
    return _cards_to_rounds(first_cards(cards, limit));
}

RoundQuizGame::Rounds RoundQuizGame::_rounds_due_today(int limit) {
    // Held in a local so the deck outlives the pointers taken from it.
    const Cards pool = _student_pool();
    return _rounds_due_first(pointers(*pool), limit);
}

// Keeps to the due cards when there are some: with 40 cards, 3 of them due and a limit of 15, the
// rounds come from those 3 and are not topped up from the rest. Without the service the cards are
// shuffled and cut at the limit. The pointers must not be null.
RoundQuizGame::Rounds RoundQuizGame::_rounds_due_first(std::vector<const json*> cards, int limit) {
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) {
        std::vector<const json*> due;
        for (const json* card : cards)
            if (srs->is_due(QString::fromStdString(FlashcardManager::card_id(*card)))) due.push_back(card);
        // Nothing due: the whole pool, most urgent first.
        cards = srs->get_due_first(due.empty() ? std::move(cards) : std::move(due));
    } else {
        std::shuffle(cards.begin(), cards.end(), _random->engine);
    }
    return _cards_to_rounds(first_cards(cards, limit));
}

void RoundQuizGame::_show_round() {
    if (!can_act() || _finished) return;
    // A new number makes a reveal still pending from an earlier showing drop itself.
    ++_showing;
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
    if (_index >= _rounds.size()) {
        _finish();
        return;
    }
    // A reference, because the shuffled options and the new index of the right one are written
    // back for _on_answer to read.
    QVariantMap& round = _rounds[_index];
    QStringList options = QuizRound::options(round);
    // A single option has nothing to shuffle and keeps its stored index.
    if (options.size() >= 2) {
        const int right = QuizRound::correct(round);
        std::vector<int> order(options.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), _random->engine);
        QStringList shuffled;
        int moved = -1;
        // Follows the right option to its new place: with options A, B, C, right 1 and order 2, 0,
        // 1, the list becomes C, A, B and moved is 2.
        for (int i = 0; i < int(order.size()); ++i) {
            shuffled << options[order[i]];
            if (order[i] == right) moved = i;
        }
        options = shuffled;
        round.insert(QStringLiteral("options"), options);
        // An index outside the list stays as it was, so a round with -1 still has no right option
        // after the shuffle.
        round.insert(QStringLiteral("correct"), right >= 0 && right < options.size() ? moved : right);
    }

    if (_progress) _progress->setText(QStringLiteral("السؤال %1 من %2").arg(_index + 1).arg(_rounds.size()));
    if (_progress_bar) {
        // The bar counts the rounds already behind the learner, so it stands at 0 on the first
        // question while the label says 1.
        if (Palette* p = QuizLook::palette()) p->animate_progress(_progress_bar, _index);
        else _progress_bar->setValue(_index);
    }
    _refresh_score();
    _render_prompt(QuizRound::statement(round));

    _clear_options();
    // Unlocked only once the old buttons are gone, so none of them can answer the new round.
    _locked = false;
    QBoxLayout* column = box_of(_options);
    if (!column) return;
    const int shown_index = _index;
    for (int i = 0; i < options.size(); ++i) {
        auto* button = new QPushButton(_options);
        button->setObjectName(QStringLiteral("Option%1").arg(i));
        // option_buttons and _mark_options identify a button by this property, not by its place in
        // the layout.
        button->setProperty(OPTION_INDEX, i);
        _style_option(button);
        button->setFocusPolicy(Qt::StrongFocus);
        _set_button_math(button, options[i]);
        column->addWidget(button);
        // A press answers only while its round is still the one on show.
        connect(button, &QAbstractButton::clicked, this, [this, i, shown_index] {
            if (_index == shown_index) _on_answer(i);
        });
    }
}

void RoundQuizGame::_clear_options() {
    if (!_options) return;
    // The search returns a finished list, so taking children out of the box during the loop is no
    // problem.
    for (QWidget* w : _options->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) discard(w);
}

QList<QAbstractButton*> RoundQuizGame::option_buttons() const {
    QList<QAbstractButton*> out;
    if (!_options) return out;
    for (QAbstractButton* b : _options->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->property(OPTION_INDEX).isValid()) out << b;
    // Sorted by the stored index because the order of child widgets can change, for example when
    // one is raised.
    std::sort(out.begin(), out.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->property(OPTION_INDEX).toInt() < b->property(OPTION_INDEX).toInt();
    });
    return out;
}

void RoundQuizGame::_on_answer(int choice) {
    // A second click on an answered round ends here: _locked stays set until _show_round has
    // cleared the options.
    if (!can_act() || _finished || _index >= _rounds.size() || _locked) return;
    // A copy, since the round is also carried into the delayed reveal.
    const QVariantMap round = _rounds[_index];
    if (choice < 0 || choice >= QuizRound::options(round).size()) return;
    _locked = true;
    const int right = QuizRound::correct(round);
    // choice is at least 0 here, so a round whose right index is -1 counts every answer as wrong.
    const bool correct = choice == right;

    _study_capture(round, correct);
    if (!correct)
        if (auto* reminders = Services::get<ReminderScheduler>(QStringLiteral("Reminders"))) reminders->record_retry_tomorrow();
    if (correct) {
        ++_correct_count;
        ++_combo;
        _best_combo = std::max(_best_combo, _combo);
        // The bonus grows with the streak: three right answers in a row add nothing, then 4, then
        // 6, 10 in all. A wrong answer ends the streak but keeps the bonus gathered so far.
        if (_combo >= 2) _combo_bonus += 2 * _combo;
        SoundCues::play_sfx(QStringLiteral("correct"));
    } else {
        _combo = 0;
        SoundCues::play_sfx(QStringLiteral("wrong"));
    }

    _mark_options(choice, right);
    _refresh_score();
    if (correct) {
        _confetti(QPointF(width() / 2.0, height() / 2.0));
        _show_combo_popup();
    }
    // _study_capture has already run by now, so a subclass that returns false from
    // _records_learning_result skips only _learning_writes.
    if (_records_learning_result()) _learning_writes(round, correct);
    _after_answer(round, correct);
    _pause_then_reveal(round, correct);
}

// A right answer gets one tick; a wrong one gets a cross, with the tick on the right option. When
// right is -1 no button is ticked. All buttons are disabled, which also stops further clicks.
void RoundQuizGame::_mark_options(int chosen, int right) {
    const QList<QAbstractButton*> buttons = option_buttons();
    for (QAbstractButton* b : buttons) {
        const int i = b->property(OPTION_INDEX).toInt();
        b->setEnabled(false);
        if (i == right || i == chosen) {
            GamePolishUI::mark(b, i == right ? QStringLiteral("✔") : QStringLiteral("✖"), i == right);
            _make_room_for_badge(b);
        } else if (auto* formula = b->findChild<MathTeXLabel*>(QStringLiteral("Formula"))) {
            formula->set_color(QuizLook::mute());  // the options not taken step back
        }
        if (i == chosen) _pop(b);
    }
}

// Options are plain buttons drawn from the kit's boxes: their effects then scale the whole face,
// formula included, into the room OptionsBox keeps at its sides.
void RoundQuizGame::_style_option(QAbstractButton* button) {
    auto box = [](const char* state) { return PremiumUI::button_style(false, 1.0, QString::fromLatin1(state)).css(); };
    // The order of the rules matters: where several states hold at once, the later rule wins, so
    // pressed overrides hover and focus, and disabled overrides them all.
    button->setStyleSheet(QStringLiteral("QPushButton{%1}QPushButton:hover{%2}QPushButton:focus{%3}"
                                         "QPushButton:pressed{%4}QPushButton:disabled{%5}")
                              .arg(box("normal"), box("hover"), box("focus"), box("pressed"), box("disabled")));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A face's text keeps clear of the corner marks: both sides, so it stays centred.
void RoundQuizGame::_make_room_for_badge(QWidget* button) {
    if (QLayout* face = button ? button->layout() : nullptr) face->setContentsMargins(BADGE_ROOM, 6, BADGE_ROOM, 6);
}

void RoundQuizGame::_pop(QWidget* button) {
    if (!button || (_session && _session->reduced_motion)) return;
    // Two animations setting the same scale would fight each other, so the one running under this
    // name is stopped first.
    Tween::kill_named(button, kScaleTween);
    Transform::center_pivot(button);
    QPointer<QWidget> target(button);
    auto scale = [target](double s) {
        if (target) Transform::set_scale(target, s);
    };
    Tween* tween = Tween::create(button);
    // Carries the shared name so that the next _pop on this button can find and stop it.
    tween->setObjectName(kScaleTween);
    // Starts from the current scale, which a press may have left below or above 1, so the button
    // doesn't jump; the second step brings it back to exactly 1.
    tween->method(button, scale, Transform::scale(button), POP_SCALE, 0.1).set_ease(QEasingCurve::OutQuad);
    tween->method(button, scale, POP_SCALE, 1.0, 0.12).set_ease(QEasingCurve::InQuad);
}

// The pause lives on the quiz's own timer (frozen with it) and the wait on its guard: either may be
// freed meanwhile by the back key, so both are held weakly and checked, with the showing they began in.
void RoundQuizGame::_pause_then_reveal(const QVariantMap& round, bool correct) {
    // The number ties the reveal to this answer: if the answer takes 6 and a later _show_round
    // raises it to 7 before the pause ends, 6 no longer matches and the reveal is dropped.
    const int showing = ++_showing;
    QPointer<RoundQuizGame> self(this);
    FrameTimer::once(this, REVEAL_PAUSE, [self, showing, round, correct] {
        if (!self || !self->_session || self->_showing != showing) return;
        QPointer<GameSessionGuard> guard = self->_session;
        guard->wait_active([self, guard, showing, round, correct](bool active) {
            // Checked again because the guard may call back much later, when the quiz could be
            // gone, finished or on another round.
            if (!active || !self || !guard || self->_showing != showing || self->_finished) return;
            self->_reveal(round, correct);
        });
    });
}

void RoundQuizGame::_continue_round(int expected_index) {
    // The expected index lets one reveal advance the quiz only once: the first call with 2 moves
    // _index to 3, and a repeated call with 2 no longer matches. _locked ensures that the round
    // has been answered.
    if (!can_act() || _finished || !_locked || expected_index != _index) return;
    ++_index;
    _show_round();
}

void RoundQuizGame::_after_answer(const QVariantMap&, bool) {}

int RoundQuizGame::_bonus_xp(int) { return 0; }

void RoundQuizGame::_on_finished() {}

void RoundQuizGame::_go_back() {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

bool RoundQuizGame::_records_learning_result() { return true; }

// Places a widget directly below another in the same column. A sibling at position 1 puts the new
// one at 2; if the layout doesn't hold the sibling itself, the widget goes to the end. Without a
// box layout it is only parented and shown, and its position is left to the caller.
void RoundQuizGame::_insert_in_body(QWidget* after, QWidget* widget) {
    QWidget* parent = after ? after->parentWidget() : nullptr;
    if (!parent || !widget) return;
    if (QBoxLayout* column = box_of(parent)) {
        const int at = column->indexOf(after);
        column->insertWidget(at < 0 ? column->count() : at + 1, widget);
    } else {
        widget->setParent(parent);
        widget->show();
    }
}

void RoundQuizGame::_add_header(bool with_back_button) {
    // Searched for here instead of using _body_root, so the header can be added before ready() has
    // looked up the controls.
    auto* root = findChild<QWidget*>(QStringLiteral("Root"), Qt::FindDirectChildrenOnly);
    auto* column = box_of(root);
    // An existing header ends the call, so repeating it adds nothing, not even a back button left
    // out the first time.
    if (!column || root->findChild<QLabel*>(QStringLiteral("HeaderLabel"))) return;
    // Plain text: a heading may carry a title from outside (an assignment's).
    QLabel* header = PageKit::label(QString(), 20, true, QuizLook::text(), root);
    header->setObjectName(QStringLiteral("HeaderLabel"));
    header->setTextFormat(Qt::PlainText);
    header->setWordWrap(true);
    header->setAlignment(Qt::AlignCenter);
    header->setContentsMargins(16, 12, 16, 0);
    column->insertWidget(0, header);
    if (!with_back_button) return;
    auto* back = new KitButton(QString(), root);
    back->setObjectName(QStringLiteral("BackButton"));
    PremiumUI::button(back, 1.0, false);
    back->setFont(PageKit::font(15, true));
    back->setFocusPolicy(Qt::StrongFocus);
    auto* inset = new MarginContainer(root);
    inset->set_margins(16, 4, 16, 0);
    inset->add(back);
    // Index 1 puts the button between the header at 0 and the body, which the two insertions have
    // pushed down.
    column->insertWidget(1, inset);
}
