/*
 * Runs a quiz over one module's cards that reacts to how the learner is doing. select() leaves
 * level, module and title as meta values on the application object, and _configure() copies them
 * into the instance, which has to happen before _build_rounds() names the deck from them. After an
 * answer, _after_answer() moves the stage counter and may lengthen the round list in place.
 * _reveal() passes a right answer straight on, while a wrong one waits in a reason picker until
 * error_reason_selected fires and the base class shows the solution.
 */
#include "missions/FocusQuizGame.h"

#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusJourneyTracker.h"

#include "engine/Clock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "look/PageKit.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/QuizLook.h"
#include "quiz/RoundQuizRandom.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// The slots the openers set (the skills catalog names them the same way).
constexpr const char* LEVEL_SLOT = "FocusQuizGame.selected_level";
constexpr const char* MODULE_SLOT = "FocusQuizGame.selected_module";
constexpr const char* TITLE_SLOT = "FocusQuizGame.selected_title";

// An empty text counts as no choice, so a caller gets the default both for an unset slot and for
// one set to an empty string.
QString slot_text(const char* key, const QString& fallback) {
    const QString v = Node::get_meta(QCoreApplication::instance(), key).toString();
    return v.isEmpty() ? fallback : v;
}

// A card with no numeric stage plays as stage 1, and a fraction is cut off, so 2.9 reads as 2.
int stage_of(const json& card) {
    auto it = card.find("focus_stage");
    if (it == card.end() || !it->is_number()) return 1;
    const double v = it->get<double>();
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined; a NaN would pass through the clamp, hence the finite test.
    return std::isfinite(v) ? int(std::clamp(v, -1e6, 1e6)) : 1;
}

// Only a literal JSON true marks the right option; a 1 or the text "true" does not.
bool flagged(const json& option) {
    if (!option.is_object()) return false;
    auto it = option.find("is_correct");
    return it != option.end() && it->is_boolean() && it->get<bool>();
}

// A stage-1 card keeps its right option (the last flagged) and its first unflagged one.
void cut_to_two(json& card) {
    auto it = card.find("options");
    if (it == card.end() || !it->is_array()) return;
    int right = -1, other = -1;
    for (int i = 0; i < int(it->size()); ++i) {
        if (flagged((*it)[i])) right = i;
        else if (other < 0) other = i;
    }
    // A card lacking either kind keeps its whole option list. Otherwise options [wrong A, right B,
    // wrong C] give right = 1 and other = 0, and the card ends up with [right B, wrong A].
    if (right < 0 || other < 0) return;
    *it = json::array({(*it)[right], (*it)[other]});
}
}  // namespace

QString FocusQuizGame::selected_level() { return slot_text(LEVEL_SLOT, QStringLiteral("4AM")); }
QString FocusQuizGame::selected_module() { return slot_text(MODULE_SLOT, QStringLiteral("M1")); }
QString FocusQuizGame::selected_title() { return slot_text(TITLE_SLOT, QStringLiteral("الأعداد الناطقة والحساب عليها")); }

// Affects the next _configure(); a quiz that is already configured keeps the copies it took.
void FocusQuizGame::select(const QString& level, const QString& module, const QString& title) {
    Node::set_meta(QCoreApplication::instance(), LEVEL_SLOT, level);
    Node::set_meta(QCoreApplication::instance(), MODULE_SLOT, module);
    Node::set_meta(QCoreApplication::instance(), TITLE_SLOT, title);
}

// The key goes into the SRS record and the button's object name, the label is what the learner
// reads. The list is built on the first call and the reference stays valid afterwards.
const QList<QPair<QString, QString>>& FocusQuizGame::error_reasons() {
    static const QList<QPair<QString, QString>> reasons = {
        {QStringLiteral("concept"), QStringLiteral("لم أفهم الفكرة")},
        {QStringLiteral("calculation"), QStringLiteral("خطأ في الحساب")},
        {QStringLiteral("sign"), QStringLiteral("خطأ في الإشارة")},
        {QStringLiteral("rule"), QStringLiteral("نسيت القاعدة")},
        {QStringLiteral("reading"), QStringLiteral("أسأت قراءة السؤال")},
        {QStringLiteral("unknown"), QStringLiteral("لست متأكدًا")},
    };
    return reasons;
}

FocusQuizGame::FocusQuizGame(QWidget* parent) : RoundQuizGame(parent) {
    setObjectName(QStringLiteral("FocusQuizGame"));
    _add_header(true);
}

void FocusQuizGame::_configure() {
    _level = selected_level();
    _module = selected_module();
    _title = selected_title();
    // Level "4AM" with module "M1" gives the id "focus_4am_m1".
    game_id = QStringLiteral("focus_%1_%2").arg(_level.toLower(), _module.toLower());
    chapter_id = _module;
    academic_year = _level;
    base_xp = BASE_XP;
    // _on_finished() measures the session from this moment.
    _session_started_unix = Clock::instance().unix_seconds();
}

void FocusQuizGame::ready() {
    // The base runs first, so the texts set below replace whatever it put on these widgets.
    RoundQuizGame::ready();
    if (_header_label) _header_label->setText(QStringLiteral("🎯 وضع التركيز %1 — %2").arg(_level, _title));
    if (_back_button) _back_button->setText(QStringLiteral("رجوع إلى المحاور"));
    // The service is looked up by name and called through the meta system, so the quiz needs no
    // header of it; when it is not registered the question is simply not asked.
    if (QObject* confidence = Services::find(QStringLiteral("ChapterConfidence")))
        MetaCall::call(confidence, "ask", {QVariant::fromValue<QObject*>(this), _level, _module, _title});
}

// The diagnostic report counts for 3AS modules other than MR. Every missing or malformed level of
// the report falls back to stage 1 instead of failing.
int FocusQuizGame::_recommended_start_stage() {
    if (_level != QLatin1String("3AS") || _module == QLatin1String("MR")) return 1;
    const json report = FocusDiagnosticStore::load_report(this);
    auto modules = report.find("modules");
    if (modules == report.end() || !modules->is_object()) return 1;
    auto row = modules->find(_module.toStdString());
    if (row == modules->end() || !row->is_object()) return 1;
    auto stage = row->find("recommended_stage");
    if (stage == row->end() || !stage->is_number()) return 1;
    // The clamp works on the double and the cast then drops the fraction: 2.7 starts at stage 2, 7
    // at stage 3.
    return int(std::clamp(stage->get<double>(), 1.0, 3.0));
}

RoundQuizGame::Rounds FocusQuizGame::_build_rounds() {
    _focus_stage = _recommended_start_stage();
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return {};
    // Level "4AM" and module "M1" ask for the deck "4AM_FOCUS_M1".
    const Cards deck = banks->get_filtered_mcq(QStringLiteral("%1_FOCUS_%2").arg(_level, _module));
    if (!deck || !deck->is_array()) return {};
    QList<int> stages;
    int quota = 2;
    // Both plans add up to MAX_ROUNDS: two neighbouring stages with five cards each, or five
    // stages with two each. A start stage of 2 gives stages 2 and 3.
    if (_level == QLatin1String("3AS") && _module != QLatin1String("MR")) {
        stages = {_focus_stage};
        if (_focus_stage < 5) stages << _focus_stage + 1;
        quota = 5;
    } else {
        stages = {1, 2, 3, 4, 5};
    }
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    auto& engine = _random_source().engine;
    // The shuffle uses the quiz's own random engine, then the SRS reorders the result; without
    // that service the shuffled order stands.
    auto ordered = [&](std::vector<const json*> cards) {
        std::shuffle(cards.begin(), cards.end(), engine);
        return srs ? srs->get_due_first(std::move(cards)) : cards;
    };
    // These point at cards inside the deck, and nothing is copied until the last loop.
    std::vector<const json*> kept, leftovers;
    for (int stage : stages) {
        std::vector<const json*> group;
        for (const json& card : *deck)
            if (card.is_object() && stage_of(card) == stage) group.push_back(&card);
        group = ordered(std::move(group));
        for (std::size_t i = 0; i < group.size(); ++i) (int(i) < quota ? kept : leftovers).push_back(group[i]);
    }
    // Thin stages are topped up from the surplus of the chosen stages. With 1, 6, 2, 0 and 3 cards
    // and a quota of 2, seven are kept, five are left over and three of those fill the ten. Cards
    // of stages outside the plan are not used, so the quiz can be shorter.
    if (int(kept.size()) < MAX_ROUNDS) {
        for (const json* card : ordered(std::move(leftovers))) {
            if (int(kept.size()) >= MAX_ROUNDS) break;
            kept.push_back(card);
        }
    }
    json cards = json::array();
    for (const json* card : kept) {
        if (int(cards.size()) >= MAX_ROUNDS) break;
        // Trimming the options works on a copy, which leaves the shared deck with all of its
        // options.
        json copy = *card;
        if (stage_of(copy) <= 1) cut_to_two(copy);
        cards.push_back(std::move(copy));
    }
    return _cards_to_rounds(cards);
}

void FocusQuizGame::_setup_hud() {
    // The base's progress bar alone: no score line, no lifelines.
    RoundQuizGame::_setup_hud();
    delete _hud_label.data();
    // The direct-children search keeps a widget of the same name deeper down out of reach, and
    // deleting a null result does nothing.
    if (QWidget* column = _progress ? _progress->parentWidget() : nullptr)
        delete column->findChild<QWidget*>(QStringLiteral("Lifelines"), Qt::FindDirectChildrenOnly);
}

// The guarded pointer turns null when the box has already died with its parent, so this may be
// called at any time.
void FocusQuizGame::_clear_hint_box() {
    delete _hint_box.data();
    _hint_box = nullptr;
}

void FocusQuizGame::_show_round() {
    _clear_hint_box();
    RoundQuizGame::_show_round();
    // The base call may have ended the quiz, and without a current round there is no hint to read.
    if (_finished || _index >= _rounds.size()) return;
    // This is the adaptive counter, not the stage of the card on screen.
    if (_progress) _progress->setText(_progress->text() + QStringLiteral("  ·  مرحلة %1").arg(_focus_stage));
    QWidget* column = _options ? _options->parentWidget() : nullptr;
    auto* box = column ? qobject_cast<QBoxLayout*>(column->layout()) : nullptr;
    if (!box) return;
    auto* hint_box = new QWidget;
    hint_box->setObjectName(QStringLiteral("FocusHintBox"));
    auto* rows = new QVBoxLayout(hint_box);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QPushButton(QStringLiteral("💡 تلميح صغير"), hint_box);
    toggle->setObjectName(QStringLiteral("HintButton"));
    PremiumUI::button(toggle, 1.0, false);
    auto* hint = new MathTeXLabel(hint_box);
    hint->setObjectName(QStringLiteral("HintMath"));
    hint->font_size = 16;
    hint->set_color(QuizLook::text());
    hint->set_source(TeXEngine::to_math_source(QuizRound::text(_rounds.at(_index), "hint")));
    hint->hide();
    rows->addWidget(toggle);
    rows->addWidget(hint);
    // The box is the connection's context and the parent of both captured widgets, so the lambda
    // cannot outlive them.
    connect(toggle, &QAbstractButton::clicked, hint_box, [toggle, hint] {
        hint->setVisible(!hint->isVisible());
        toggle->setText(hint->isVisible() ? QStringLiteral("إخفاء التلميح") : QStringLiteral("💡 تلميح صغير"));
    });
    // Inserting at the index of the options puts the hint directly above them.
    box->insertWidget(box->indexOf(_options), hint_box);
    _hint_box = hint_box;
}

// Three right answers in a row raise the stage by one and restart the count, while a single miss
// lowers it at once; the stage stays within 1 to 5. Six right answers from stage 2 lead to stage
// 4. The rounds already built are not chosen again for the new stage.
void FocusQuizGame::_after_answer(const QVariantMap& round, bool correct) {
    if (correct) {
        _wrong_streak = 0;
        if (++_correct_streak >= 3) {
            _correct_streak = 0;
            _focus_stage = std::min(5, _focus_stage + 1);
        }
    } else {
        _correct_streak = 0;
        ++_wrong_streak;
        _focus_stage = std::max(1, _focus_stage - 1);
        // The mark travels with the copy, so missing the repeat does not append another one.
        if (round.value(QStringLiteral("focus_retry"), 0).toInt() < 1) {
            QVariantMap retry = round;
            retry[QStringLiteral("focus_retry")] = 1;
            _rounds.append(retry);
        }
        if (_wrong_streak >= 2) {
            // Starting over means the next support question needs two more misses.
            _wrong_streak = 0;
            const QString missed = QuizRound::text(round, "id");
            // The first tier-1 round with a different id is taken, whether or not it was already
            // played. Inserting invalidates the loop's iterators, so the break must follow it
            // directly.
            for (const QVariantMap& r : std::as_const(_rounds)) {
                if (r.value(QStringLiteral("tier")).toInt() != 1 || QuizRound::text(r, "id") == missed) continue;
                QVariantMap support = r;
                support[QStringLiteral("focus_retry")] = 1;
                // With _index at 3 the support round lands at 4, ahead of the rounds still
                // waiting. Its retry mark keeps a miss on it from being appended again.
                _rounds.insert(std::min<qsizetype>(_index + 1, _rounds.size()), support);
                break;
            }
        }
    }
    // The list may just have grown. The minimum of 1 matters because a QProgressBar with the range
    // 0 to 0 turns into a busy indicator.
    if (_progress_bar) _progress_bar->setMaximum(std::max<int>(1, _rounds.size()));
}

void FocusQuizGame::_reveal(const QVariantMap& round, bool correct) {
    if (correct) {
        RoundQuizGame::_reveal(round, correct);
        return;
    }
    _pick_error_reason(round);
}

void FocusQuizGame::_pick_error_reason(const QVariantMap& round) {
    auto* column = _options ? qobject_cast<QBoxLayout*>(_options->layout()) : nullptr;
    // With no place for the picker the solution is shown right away, so the quiz cannot get stuck
    // waiting.
    if (!column) {
        RoundQuizGame::_reveal(round, false);
        return;
    }
    // The picker takes the place of the answer buttons in the options area.
    for (QAbstractButton* b : option_buttons()) delete b;
    auto* picker = new QWidget(_options);
    picker->setObjectName(QStringLiteral("ReasonPicker"));
    auto* rows = new QVBoxLayout(picker);
    rows->setContentsMargins(0, 0, 0, 0);
    QLabel* question = PageKit::label(QStringLiteral("ما السبب الأقرب للخطأ؟"), 18, true, QuizLook::text(), picker);
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    rows->addWidget(question);
    const QString id = QuizRound::text(round, "id");
    for (const auto& [key, label] : error_reasons()) {
        auto* button = new QPushButton(label, picker);
        button->setObjectName(QStringLiteral("Reason_") + key);
        PremiumUI::button(button, 1.0, false);
        button->setMinimumHeight(44);
        connect(button, &QAbstractButton::clicked, this, [this, id, key = key] { _select_error_reason(id, key); });
        rows->addWidget(button);
    }
    column->addWidget(picker);
    // The wait lives on the quiz: leaving the screen drops it with the quiz.
    QObject::disconnect(_waiting);
    QPointer<QWidget> shown(picker);
    // The round is captured by value because the lambda runs later, when the learner taps a
    // reason.
    _waiting = connect(this, &FocusQuizGame::error_reason_selected, this, [this, round, shown](const QString&) {
        // Disconnecting makes _waiting test false, which is how _select_error_reason() recognises
        // a second tap.
        QObject::disconnect(_waiting);
        delete shown.data();
        RoundQuizGame::_reveal(round, false);
    });
}

// The reason is recorded before the signal, because emitting it removes the picker and opens the
// solution. A round without an id skips the record but still moves on.
void FocusQuizGame::_select_error_reason(const QString& card_id, const QString& reason) {
    if (!_waiting) return;  // one tap only
    if (!card_id.isEmpty())
        if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) srs->record_error_type(card_id, reason);
    emit error_reason_selected(reason);
}

void FocusQuizGame::_on_finished() {
    if (_level != QLatin1String("3AS")) return;
    // A clock set back during the quiz would give a negative time, which counts as zero.
    const qint64 seconds = std::max<qint64>(0, Clock::instance().unix_seconds() - _session_started_unix);
    FocusJourneyTracker::add_session(_module == QLatin1String("MR") ? QStringLiteral("bac") : QStringLiteral("focus"),
                                     _module, seconds);
}

void FocusQuizGame::_go_back() {
    if (Services::find(QStringLiteral("Audio"))) SoundCues::play_sfx(QStringLiteral("click"));
    RoundQuizGame::_go_back();
}
