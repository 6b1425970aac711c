/*
 * Runs the duel as views rebuilt inside one scrolling column: start, game and result. A local
 * match goes from _on_start through _build_game to _show_turn; an answer or a timeout then sets
 * _answered, and _advance_after_timeout moves _idx on until _show_result. Online play shares the
 * question view, the answer step and the advance, and a non-empty _online map selects its branch.
 * Delayed callbacks remember _screen_epoch, which grows with each cleared view and each new
 * question, and drop out when it has changed.
 */
#include "community/DuelGame.h"
#include "community/ShareScreen.h"

#include "cloud/BackendService.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/SeededDraw.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/RevisionEngine.h"
#include "learner/review/SpacedRepetition.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizLook.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const QString PLAYER_1 = QStringLiteral("اللاعب 1");
const QString PLAYER_2 = QStringLiteral("اللاعب 2");

// Accepts values that aren't strings by writing them as JSON text, so a module stored as the
// number 7 becomes "7". A missing or null field gives an empty string.
QString text_field(const json& card, const char* key) {
    auto it = card.find(key);
    if (it == card.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Only a string id counts. A card with a numeric or missing id gets an empty one, which sorts
// first in seeded_questions and keeps _take_answer from recording a review result.
std::string id_of(const json& card) {
    auto it = card.find("id");
    return it != card.end() && it->is_string() ? it->get<std::string>() : std::string();
}

QString mode_label(const QString& mode) {
    if (mode == QLatin1String("challenge")) return QStringLiteral("تحدي");
    if (mode == QLatin1String("cooperative")) return QStringLiteral("تعاون");
    return QStringLiteral("آمن");
}

// Takes a widget out of the tree now and frees it later: it may be the button being handled.
void discard(QWidget* w) {
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// The verdict badge sits in the option's top corner: the formula moves in from both sides.
void mark_option(QAbstractButton* b, const QString& symbol, bool positive) {
    GamePolishUI::mark(b, symbol, positive);
    if (QLayout* face = b->layout()) {
        const QMargins m = face->contentsMargins();
        face->setContentsMargins(28, m.top(), 28, m.bottom());
    }
}

void set_colour(QLabel* label, const QColor& colour) {
    if (label) PageKit::set_colour(label, colour);
}
}  // namespace

// The generator starts from a random seed, so pool and option orders differ between runs unless
// seed_random is called. The poll owner gets no parent, which keeps it out of this screen's tree.
DuelGame::DuelGame(QWidget* parent)
    : Screen(parent), _names{PLAYER_1, PLAYER_2}, _rng(std::random_device{}()), _poll_owner(std::make_unique<QObject>()) {
    setObjectName(QStringLiteral("DuelGame"));
    Node::set_process_mode(_poll_owner.get(), Node::ProcessMode::Always);
}

// Defaulted here because the header only forward-declares nlohmann::json, and destroying the card
// vectors needs the complete type.
DuelGame::~DuelGame() = default;

// The key prefers "module" while title_of prefers "module_title". A card with module "m1" and
// module_title "Limits" is therefore grouped under "m1" and shown as "Limits"; with just one of
// the two fields, key and title are the same text.
QString DuelGame::topic_key_of(const json& card) {
    if (card.contains("module")) return text_field(card, "module");
    if (card.contains("module_title")) return text_field(card, "module_title");
    return {};
}

QString DuelGame::title_of(const json& card) {
    return card.contains("module_title") ? text_field(card, "module_title") : text_field(card, "module");
}

// Groups by key, not by title, so the first card met for a key supplies the title shown. Cards
// with a blank title join no topic, yet they stay in the pool and can still come up when all
// topics are played.
std::vector<DuelGame::Topic> DuelGame::build_topics(const std::vector<json>& pool) {
    std::vector<Topic> topics;
    for (const json& card : pool) {
        const QString title = title_of(card);
        if (title.trimmed().isEmpty()) continue;
        const QString key = topic_key_of(card);
        auto it = std::find_if(topics.begin(), topics.end(), [&](const Topic& t) { return t.key == key; });
        if (it == topics.end()) {
            topics.push_back(Topic{key, title, {}});
            // push_back may move the vector's storage, so the iterator is taken again before the
            // card is added through it.
            it = topics.end() - 1;
        }
        it->cards.push_back(card);
    }
    // Runs after the whole pool has been walked, since a topic's size is not known earlier.
    std::erase_if(topics, [](const Topic& t) { return t.cards.size() < 2; });
    // UTF-8 bytes order as code points do; UTF-16 units would not past the surrogates.
    std::stable_sort(topics.begin(), topics.end(),
                     [](const Topic& a, const Topic& b) { return a.title.toStdString() < b.title.toStdString(); });
    return topics;
}

// Two devices agree because nothing here uses _rng or the pool's local order: the cards are sorted
// by id, then shuffled by a generator built from the shared seed. This relies on distinct ids, as
// equal ones keep their pool order. A short list is not repeated: 9 matching cards give 9
// questions.
std::vector<json> DuelGame::seeded_questions(const std::vector<json>& pool, qint64 seed, const QString& topic_key) {
    // Shuffled as pointers, with their ids read once; only the questions kept are copied.
    std::vector<std::pair<std::string, const json*>> cards;
    if (!topic_key.isEmpty())
        for (const json& card : pool)
            if (topic_key_of(card) == topic_key) cards.emplace_back(id_of(card), &card);
    // A topic key that matches no card falls back to the whole pool, the same as an empty key.
    if (cards.empty())
        for (const json& card : pool) cards.emplace_back(id_of(card), &card);
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the low 32 bits of the seed are used, by way of unsigned types so that a negative seed
    // is well defined: 4294967301 seeds with 5, and -1 seeds with 4294967295.
    std::mt19937 generator(quint32(quint64(seed) & 0xFFFFFFFFu));
    SeededDraw::shuffle(generator, cards);
    std::vector<json> questions;
    for (std::size_t i = 0; i < cards.size() && i < std::size_t(QUESTION_COUNT); ++i) questions.push_back(*cards[i].second);
    return questions;
}

// Fills the pool before building any view, because the start view reads both _pool and _topics.
// Cards lacking an array of at least two options are dropped here, and _show_options relies on
// that.
void DuelGame::ready() {
    _session = GameSessionGuard::install(this);
    if (auto* audio = Services::get<GlobalAudioManager>(QStringLiteral("Audio"))) audio->play_music(QStringLiteral("bgm_level"));

    for (const json& card : RevisionEngine::student_pool()) {
        if (!card.is_object()) continue;
        auto options = card.find("options");
        if (options != card.end() && options->is_array() && options->size() >= 2) _pool.push_back(card);
    }
    _shuffle_pool();
    if (auto* backend = Services::get<BackendService>(QStringLiteral("Backend"))) {
        connect(backend, &BackendService::duel_updated, this, &DuelGame::_on_duel_updated, Qt::UniqueConnection);
        connect(backend, &BackendService::duel_state_loaded, this, &DuelGame::_on_duel_state, Qt::UniqueConnection);
    }
    _topics = build_topics(_pool);

    QuizLook::dress_page(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 18, 18, 18);
    PageKit::ScrollBody frame = PageKit::scroll_body(this, 14);
    frame.scroll->setObjectName(QStringLiteral("DuelScroll"));
    outer->addWidget(frame.scroll);
    _stack = frame.column;
    _show_start();
}

void DuelGame::_shuffle_pool() {
    SeededDraw::shuffle(_rng, _pool);
}

// Empties the column for the next view. The epoch is raised even without a column, so callbacks
// waiting on the old view are cancelled in either case, and the QPointer members turn null once
// the discarded widgets are freed.
void DuelGame::_clear_stack() {
    ++_screen_epoch;
    _option_buttons.clear();
    if (!_stack) return;
    // takeAt hands the layout item over to the caller, so it is deleted here. Deleting an item
    // does not delete its widget, hence the separate discard; stretches have no widget.
    while (QLayoutItem* item = _stack->takeAt(0)) {
        if (QWidget* w = item->widget()) discard(w);
        delete item;
    }
}

// Waits until the view under construction is complete, then adjusts its controls. If another view
// or question has come up meanwhile, the call does nothing, because that one queued its own: after
// _build_game and _show_turn only the second request takes effect.
void DuelGame::_polish_later() {
    const int epoch = _screen_epoch;
    QPointer<DuelGame> self(this);
    FrameClock::instance().call_deferred(this, [self, epoch] {
        if (!self || self->_screen_epoch != epoch) return;
        GamePolishUI::touch_targets(self);
        GamePolishUI::fit_controls(self);
    });
}

QWidget* DuelGame::_add_label(const QString& text, int px, bool bold, const QColor& colour, const QString& name) {
    QLabel* label = PageKit::label(text, px, bold, colour);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    _stack->addWidget(label);
    return label;
}

QAbstractButton* DuelGame::_add_button(const QString& text, const QString& name, bool primary) {
    auto* b = new KitButton(text);
    b->setObjectName(name);
    PremiumUI::button(b, 1.0, primary);
    if (primary)
        if (Palette* p = QuizLook::palette()) p->apply_cta(b);
    b->set_autowrap(true);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
    _stack->addWidget(b);
    return b;
}

QWidget* DuelGame::_top_row(const QString& back_text, QWidget* beside) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("TopRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* back = new KitButton(back_text, row);
    back->setObjectName(QStringLiteral("BackButton"));
    PremiumUI::button(back, 1.0, false);
    back->set_autowrap(false);
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    back->setMinimumWidth(96);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(back);
    connect(back, &QAbstractButton::clicked, this, &DuelGame::_on_back);
    line->addWidget(back, 0, Qt::AlignVCenter);
    if (beside) line->addWidget(beside, 1);
    _stack->addWidget(row);
    return row;
}

// Also the way back from a finished match, so it first drops any online duel. With _online left
// filled, the next local match would take the online branch in _advance_after_timeout.
void DuelGame::_show_start() {
    _online.clear();
    _stop_live_poll();
    _phase.clear();
    _clear_stack();
    if (!_stack) return;

    QLabel* title = PageKit::label(QStringLiteral("⚔\uFE0F دوّلو 1×1"), 24, true, QuizLook::text());
    title->setObjectName(QStringLiteral("DuelTitle"));
    _top_row(QStringLiteral("‹ رجوع"), title);
    _add_label(QStringLiteral("على نفس الجهاز — بالتناوب. %1 أسئلة، ومهلة %2 ثانية لكل سؤال (وإلّا ينتقل الدور).")
                   .arg(QUESTION_COUNT)
                   .arg(ANSWER_SECONDS),
               15, false, QuizLook::mute(), QStringLiteral("DuelIntro"));
    for (int i = 0; i < 2; ++i) {
        auto* field = new QLineEdit(_names.value(i));
        field->setObjectName(QStringLiteral("NameField%1").arg(i + 1));
        field->setPlaceholderText(QStringLiteral("اسم اللاعب %1").arg(i + 1));
        field->setMinimumHeight(GamePolishUI::TOUCH_MIN_HEIGHT);
        _stack->addWidget(field);
    }
    // With fewer than two usable cards the view ends at the warning: no topic or mode list, no
    // start button and no online controls.
    if (_pool.size() < 2) {
        _add_label(QStringLiteral("⚠\uFE0F لا توجد أسئلة كافية لهذه السنة/الشعبة."), 16, true, WRONG,
                   QStringLiteral("NoCardsWarning"));
        _stack->addStretch(1);
        _polish_later();
        return;
    }

    _add_label(QStringLiteral("📚 اختر الموضوع:"), 16, true, QuizLook::text(), QStringLiteral("TopicLabel"));
    auto* topics = new QComboBox;
    topics->setObjectName(QStringLiteral("TopicList"));
    topics->addItem(QStringLiteral("🎲 كل المواضيع"), QString());
    for (const Topic& t : _topics)
        topics->addItem(QStringLiteral("%1 (%2)").arg(t.title).arg(t.cards.size()), t.key);
    // findData gives -1 for an unknown key, which max turns into entry 0, all topics. The index is
    // set before the signal is connected, so restoring the earlier choice does not run the
    // handler.
    topics->setCurrentIndex(std::max(0, topics->findData(_topic_key)));
    connect(topics, &QComboBox::currentIndexChanged, this, [this, topics](int) { _topic_key = topics->currentData().toString(); });
    _stack->addWidget(topics);

    _add_label(QStringLiteral("🎯 نمط المبارزة:"), 16, true, QuizLook::text(), QStringLiteral("ModeLabel"));
    auto* modes = new QComboBox;
    modes->setObjectName(QStringLiteral("ModeList"));
    modes->addItem(QStringLiteral("🛡\uFE0F آمن — الدقة أولاً"), QStringLiteral("safe"));
    modes->addItem(QStringLiteral("🔥 تحدي — نقاط مضاعفة مع عقوبة الخطأ"), QStringLiteral("challenge"));
    modes->addItem(QStringLiteral("🤝 تعاون — هدف مشترك للاعبين"), QStringLiteral("cooperative"));
    modes->setCurrentIndex(std::max(0, modes->findData(_duel_mode)));
    connect(modes, &QComboBox::currentIndexChanged, this, [this, modes](int) { _duel_mode = modes->currentData().toString(); });
    _stack->addWidget(modes);

    connect(_add_button(QStringLiteral("▶ ابدأ المباراة"), QStringLiteral("StartButton"), true), &QAbstractButton::clicked,
            this, &DuelGame::_on_start);
    _add_label(QStringLiteral("— أو —"), 15, false, QuizLook::mute(), QStringLiteral("OrSeparator"));
    _add_online_controls(_stack);
    _stack->addStretch(1);
    _polish_later();
}

// Returns a copy, so the caller may shuffle it without disturbing the topic's own list. A key
// found in no topic gives the whole pool.
std::vector<json> DuelGame::_pool_for_topic() const {
    if (!_topic_key.isEmpty())
        for (const Topic& t : _topics)
            if (t.key == _topic_key) return t.cards;
    return _pool;
}

// Reads the names while the start view still exists, since _build_game discards the fields. A
// blank field keeps the previous name.
void DuelGame::_on_start() {
    if (_pool.size() < 2) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    for (int i = 0; i < 2; ++i)
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("NameField%1").arg(i + 1)))
            if (const QString name = field->text().trimmed(); !name.isEmpty()) _names[i] = name;
    std::vector<json> cards = _pool_for_topic();
    SeededDraw::shuffle(_rng, cards);
    const std::size_t n = cards.size();
    // A topic with fewer than 14 cards is repeated in the same shuffled order until the match is
    // full. With 5 cards, question 6 is cards[5 % 5], the first again, and question 14 is cards[13
    // % 5], the fourth. The even total gives both players 7 turns.
    _qs.assign(cards.begin(), cards.begin() + std::min<std::size_t>(n, QUESTION_COUNT));
    while (n > 0 && _qs.size() < std::size_t(QUESTION_COUNT)) _qs.push_back(cards[_qs.size() % n]);
    _idx = 0;
    _scores[0] = _scores[1] = 0;
    // Each new match may pay its XP once; _show_result sets the flag again.
    _solo_awarded = false;
    _build_game();
    _show_turn();
}

// Lays out an empty frame of controls that _show_options and _show_turn fill for each question.
// The casts to QLabel hold because _add_label creates nothing else.
void DuelGame::_build_game() {
    _clear_stack();
    if (!_stack) return;
    auto* score = PageKit::label(QString(), 17, true, QuizLook::score_gold());
    score->setObjectName(QStringLiteral("ScoreLine"));
    score->setWordWrap(true);
    _score_lbl = score;
    _top_row(QStringLiteral("‹ خروج"), score);
    _turn_lbl = static_cast<QLabel*>(_add_label(QString(), 18, true, PLAYER1, QStringLiteral("TurnLine")));
    _timer_lbl = static_cast<QLabel*>(_add_label(QString(), 16, true, QuizLook::mute(), QStringLiteral("TimerLine")));
    // The question sits on a card of its own, set apart from the answers.
    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("QuestionPanel"));
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), PremiumUI::pane(1.0, true));
    panel->refresh_style();
    _question_panel = panel;
    _stack->addWidget(panel);
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("OptionsBox"));
    auto* option_column = new QVBoxLayout(options);
    option_column->setContentsMargins(0, 0, 0, 0);
    option_column->setSpacing(10);
    _options_box = options;
    _stack->addWidget(options);
    _feedback_lbl = static_cast<QLabel*>(_add_label(QString(), 17, true, QuizLook::text(), QStringLiteral("Feedback")));
    _next_btn = _add_button(QStringLiteral("التالي ›"), QStringLiteral("NextButton"), true);
    _next_btn->hide();
    connect(_next_btn, &QAbstractButton::clicked, this, &DuelGame::_on_next);
    _stack->addStretch(1);
    // The timer belongs to the screen rather than to the view, so it survives _clear_stack and is
    // reused in later matches. Creating one per match would leave several connected to _on_tick,
    // and each would take a second off.
    if (!_tick) {
        _tick = new FrameTimer(this, 1.0, false);
        connect(_tick, &FrameTimer::timeout, this, &DuelGame::_on_tick);
    }
    _polish_later();
}

void DuelGame::_set_feedback(const QString& text, const QColor& colour) {
    if (!_feedback_lbl) return;
    _feedback_lbl->setText(text);
    set_colour(_feedback_lbl, colour);
}

// Puts up question _idx with freshly shuffled options and restarts the countdown. The flag decides
// whether a click goes to the local or the online handler; the rest is common to both modes.
void DuelGame::_show_options(bool online) {
    // Cancels callbacks of the previous question, although the view itself stays. Without this, a
    // timeout pause from one question could skip the next.
    ++_screen_epoch;
    _answered = false;
    _advancing = false;
    _set_feedback(QString(), QuizLook::text());
    if (_next_btn) _next_btn->hide();
    if (_idx < 0 || _idx >= int(_qs.size()) || !_question_panel || !_options_box) return;
    const json& card = _qs[std::size_t(_idx)];

    // The old label is detached at once, so that the panel holds a single "Question" child even
    // before deleteLater has run.
    for (QWidget* old : _question_panel->findChildren<QWidget*>(QStringLiteral("Question"), Qt::FindDirectChildrenOnly))
        discard(old);
    MathTeXLabel* question = GamePolishUI::math(
        QStringLiteral("سؤال %1 من %2\n%3").arg(_idx + 1).arg(_qs.size()).arg(text_field(card, "question")));
    question->setObjectName(QStringLiteral("Question"));
    static_cast<PanelContainer*>(_question_panel.data())->add(question);

    for (const QPointer<QAbstractButton>& b : _option_buttons)
        if (b) discard(b);
    _option_buttons.clear();
    // On a const json object, operator[] requires the key to exist, which the filter in ready()
    // ensures.
    const json& options = card["options"];
    // Indices are shuffled instead of the options, which leaves the card unchanged and avoids
    // copying it.
    std::vector<std::size_t> order(options.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    SeededDraw::shuffle(_rng, order);
    for (std::size_t i : order) {
        const json& option = options[i];
        // An option that is not an object counts as wrong and shows no text. The result is kept as
        // a property on the button, so marking never has to go back to the shuffled order.
        const bool correct = option.is_object() && option.value("is_correct", false) == true;
        auto* b = new KitButton;
        b->setObjectName(QStringLiteral("DuelOption"));
        PremiumUI::button(b, 1.0, false);
        b->setProperty("is_correct", correct);
        GamePolishUI::button_math(b, option.is_object() ? text_field(option, "text") : QString());
        QPointer<QAbstractButton> guard(b);
        connect(b, &QAbstractButton::clicked, this, [this, guard, online] {
            if (!guard) return;
            if (online) _on_answer_online(guard);
            else _on_answer(guard);
        });
        _options_box->layout()->addWidget(b);
        _option_buttons << b;
    }
    _polish_later();
    _start_qtimer();
}

// Even indices belong to the first player and odd ones to the second, the same rule _on_answer
// uses to credit the score.
void DuelGame::_show_turn() {
    _show_options(false);
    const int player = _idx % 2;
    if (_turn_lbl) {
        _turn_lbl->setText(QStringLiteral("دور: %1").arg(_names.value(player)));
        set_colour(_turn_lbl, player == 0 ? PLAYER1 : PLAYER2);
    }
    if (_score_lbl)
        _score_lbl->setText(
            QStringLiteral("%1 %2  —  %3 %4").arg(_names.value(0)).arg(_scores[0]).arg(_scores[1]).arg(_names.value(1)));
}

// The returned value alone cannot tell a wrong answer from a refused click, so accepted carries
// that difference and callers must check it before scoring. A click is refused while the session
// cannot act, for a button of an earlier question, or once the question is settled.
bool DuelGame::_take_answer(QAbstractButton* button, bool& accepted) {
    accepted = false;
    if (_session && !_session->can_act()) return false;
    if (!button || !_option_buttons.contains(button) || _answered) return false;
    accepted = true;
    // Set before the records, marks and sounds below, so a second click or a tick arriving from
    // here on finds the question closed.
    _answered = true;
    _stop_qtimer();
    const bool correct = button->property("is_correct").toBool();
    const std::string id = _idx < int(_qs.size()) ? id_of(_qs[std::size_t(_idx)]) : std::string();
    // The device's learner's records, whichever player answered.
    if (!id.empty())
        if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS")))
            srs->record_result(QString::fromStdString(id), correct);
    for (const QPointer<QAbstractButton>& b : _option_buttons)
        if (b) b->setEnabled(false);
    if (correct) {
        mark_option(button, QStringLiteral("✔"), true);
        _set_feedback(QStringLiteral("✔ إجابة صحيحة"), RIGHT);
        SoundCues::play_sfx(QStringLiteral("correct"));
    } else {
        mark_option(button, QStringLiteral("✖"), false);
        _reveal_correct();
        _set_feedback(QStringLiteral("✖ إجابة خاطئة"), WRONG);
        SoundCues::play_sfx(QStringLiteral("wrong"));
    }
    return correct;
}

// Challenge mode gives 2 points for a right answer and takes 1 for a wrong one, never going below
// 0: wrong, right, wrong runs 0, 2, 1. The other modes add 1 and take nothing. The next question
// waits for the button, unlike after a timeout.
void DuelGame::_on_answer(QAbstractButton* button) {
    bool accepted = false;
    const bool correct = _take_answer(button, accepted);
    if (!accepted) return;
    int& score = _scores[_idx % 2];
    if (_duel_mode == QLatin1String("challenge")) score = correct ? score + 2 : std::max(0, score - 1);
    else if (correct) score += 1;
    if (_score_lbl)
        _score_lbl->setText(
            QStringLiteral("%1 %2  —  %3 %4").arg(_names.value(0)).arg(_scores[0]).arg(_scores[1]).arg(_names.value(1)));
    if (_next_btn) {
        _next_btn->setText(_idx + 1 >= int(_qs.size()) ? QStringLiteral("النتيجة ›") : QStringLiteral("التالي ›"));
        _next_btn->show();
    }
}

// Disables every option and ticks the right one. After a wrong answer the buttons are already
// disabled, but _on_timeout comes here with them still enabled.
void DuelGame::_reveal_correct() {
    for (const QPointer<QAbstractButton>& b : _option_buttons) {
        if (!b) continue;
        b->setEnabled(false);
        if (b->property("is_correct").toBool()) mark_option(b, QStringLiteral("✔"), true);
    }
}

void DuelGame::_set_timer_text() {
    if (!_timer_lbl) return;
    _timer_lbl->setText(QStringLiteral("⏱ %1 ث").arg(_time_left));
    set_colour(_timer_lbl, _time_left <= 10 ? WRONG : QuizLook::mute());
}

// Shows the full time at once, before the first tick, so the label does not keep the previous
// question's last value.
void DuelGame::_start_qtimer() {
    _time_left = ANSWER_SECONDS;
    _set_timer_text();
    if (_tick) _tick->start();
}

void DuelGame::_stop_qtimer() {
    if (_tick) _tick->stop();
}

// Counts down one second per tick. While the session cannot act, the tick returns before
// subtracting, so an interruption costs the player no time. From 40, the timeout comes with the
// fortieth counted tick.
void DuelGame::_on_tick() {
    if (_session && !_session->can_act()) return;
    if (_answered) return _stop_qtimer();
    _time_left = std::max(0, _time_left - 1);
    _set_timer_text();
    if (_time_left == 0) {
        _stop_qtimer();
        _on_timeout();
    }
}

// Closes the question without an answer: the score stays as it was and no review result is
// recorded. The Next button stays hidden, and the match moves on by itself after the pause.
void DuelGame::_on_timeout() {
    if ((_session && !_session->can_act()) || _answered) return;
    _answered = true;
    _reveal_correct();
    _set_feedback(QStringLiteral("⏰ انتهى الوقت — ينتقل الدور!"), WRONG);
    SoundCues::play_sfx(QStringLiteral("wrong"));
    // The pause can outlast the question or the screen, so both callbacks recheck the QPointer.
    // The inner one also waits for the session to be active and compares the epoch, because the
    // player may have left this view in the meantime.
    const int epoch = _screen_epoch;
    QPointer<DuelGame> self(this);
    FrameTimer::once(this, TIMEOUT_PAUSE, [self, epoch] {
        if (!self || !self->_session) return;
        self->_session->wait_active([self, epoch](bool ok) {
            if (!self || !ok || self->_screen_epoch != epoch || self->_advancing) return;
            self->_advancing = true;
            self->_advance_after_timeout();
        });
    });
}

// The common step for a timeout and for the Next button. The index grows first, so reaching the
// list's size means the last question is done: with 14 questions, index 13 goes to 14 and the
// match ends.
void DuelGame::_advance_after_timeout() {
    ++_idx;
    if (!_online.isEmpty()) {
        if (_idx >= int(_qs.size())) return _finish_online();
        return _show_online_turn();
    }
    if (_idx >= int(_qs.size())) return _show_result();
    _show_turn();
}

// _advancing blocks a second press, and also a step from a pending timeout, until _show_options
// clears it for the next question. Without it, one question could be skipped.
void DuelGame::_on_next() {
    if ((_session && !_session->can_act()) || !_answered || _advancing) return;
    _advancing = true;
    SoundCues::play_sfx(QStringLiteral("click"));
    _advance_after_timeout();
}

// The profile is credited directly only when there is no gamification service, so the same XP is
// not added by both routes.
void DuelGame::_award_xp(int xp) {
    if (auto* gamification = Services::get<GamificationManager>(QStringLiteral("Gamification")))
        gamification->award_learning_xp(xp, QStringLiteral("duel_completed"), QStringLiteral("duel"));
    else if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile")))
        profile->add_xp(xp);
}

// Ends a local match. Stopping the timer and clearing the view come first, so no tick or delayed
// callback of the last question acts on the result.
void DuelGame::_show_result() {
    _stop_qtimer();
    _clear_stack();
    if (!_stack) return;
    const int s1 = _scores[0], s2 = _scores[1];
    QString headline;
    if (_duel_mode == QLatin1String("cooperative")) {
        // Cooperative play sets the sum of both scores against 70 percent of the questions,
        // rounded up: for 14 questions 0.7 * 14 is 9.8, so 10 right answers are needed, whichever
        // player gave them.
        const int target = int(std::ceil(0.7 * double(_qs.size())));
        headline = s1 + s2 >= target ? QStringLiteral("🤝 نجاح جماعي!") : QStringLiteral("🤝 تدربا أكثر معًا");
    } else if (s1 == s2) {
        headline = QStringLiteral("تعادل!");
    } else {
        headline = QStringLiteral("★ الفائز: %1").arg(_names.value(s1 > s2 ? 0 : 1));
    }
    _add_label(headline, 24, true, QuizLook::text(), QStringLiteral("Headline"));
    _add_label(QStringLiteral("النمط: %1").arg(mode_label(_duel_mode)), 15, false, QuizLook::mute(), QStringLiteral("ModeLine"));
    _add_label(QStringLiteral("%1 %2  —  %3 %4").arg(_names.value(0)).arg(s1).arg(s2).arg(_names.value(1)), 19, true,
               QuizLook::score_gold(), QStringLiteral("ResultScore"));
    // Building the result view again for the same match shows the XP line but pays nothing more.
    if (!_solo_awarded) {
        _solo_awarded = true;
        _award_xp(SOLO_XP);
    }
    _add_label(PageKit::ltr(QStringLiteral("+20 XP")) + QStringLiteral(" للتدرّب ★"), 15, false, QuizLook::mute(), QStringLiteral("XpLine"));
    const QString sentence =
        s1 == s2 ? QStringLiteral("🤝 تعادُل %1–%2 في مبارزة 1×1 على QalaMiro! من يحسمها؟").arg(s1).arg(s2)
                 : QStringLiteral("⚔\uFE0F %1 فاز %2–%3 في مبارزة 1×1 على QalaMiro! جرّب تتحدّى أصدقاءك.")
                       .arg(_names.value(s1 > s2 ? 0 : 1))
                       .arg(std::max(s1, s2))
                       .arg(std::min(s1, s2));
    _make_share_btn(sentence);
    connect(_add_button(QStringLiteral("↻ مباراة جديدة"), QStringLiteral("NewMatchButton"), true), &QAbstractButton::clicked,
            this, [this] {
                _shuffle_pool();
                _show_start();
            });
    connect(_add_button(QStringLiteral("‹ القائمة الرئيسية"), QStringLiteral("MenuButton"), false), &QAbstractButton::clicked,
            this, &DuelGame::_on_back);
    _stack->addStretch(1);
    _polish_later();
}

// The sentence is captured by value, so the button shares the result it was made for even after
// names and scores change.
QAbstractButton* DuelGame::_make_share_btn(const QString& sentence) {
    QAbstractButton* b = _add_button(QStringLiteral("📤 شارك النتيجة"), QStringLiteral("ShareButton"), false);
    b->setProperty("share_sentence", sentence);
    connect(b, &QAbstractButton::clicked, this, [this, sentence] { _share_duel(sentence); });
    return b;
}

// Passes the sentence and the return path through static fields of ShareScreen, which outlive this
// call. They are set before the scene change, and the earlier values are held for the case that it
// is refused.
void DuelGame::_share_duel(const QString& sentence) {
    SoundCues::play_sfx(QStringLiteral("click"));
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav) return;
    const QString line_before = ShareScreen::custom_line;
    const QString scene_before = ShareScreen::return_scene;
    ShareScreen::custom_line = sentence;
    ShareScreen::return_scene = PATH;
    // A refused change (a second press in the frame, no share screen) leaves the fields as they were.
    if (nav->change_scene(SHARE_SCREEN, true) == NavStatus::Success) return;
    ShareScreen::custom_line = line_before;
    ShareScreen::return_scene = scene_before;
}

// Serves the back button of each view as well as the result's menu button. The countdown is
// stopped first, so it cannot run out into a timeout while the screen is being left.
void DuelGame::_on_back() {
    _stop_qtimer();
    SoundCues::play_sfx(QStringLiteral("click"));
    // The poll ends with the screen: its guard refuses once the screen has left the stage.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}
