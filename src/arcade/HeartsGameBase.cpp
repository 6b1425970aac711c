/*
 * Runs a multiple-choice game from its first question to its reported result. _start_game draws
 * the rounds, builds the widgets once and loads the first question; _load_round then replaces only
 * the texts and the option buttons. Picks are not scored here: a subclass does that through
 * _count_right and _lose_heart, then moves on with _next_after or _end_after. Both lead to
 * _end_game, which reports the result once.
 */
#include "arcade/HeartsGameBase.h"

#include "arcade/ArcadeText.h"
#include "arcade/QuizArcadeBase.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "look/Palette.h"
#include "quiz/ArcadeGameRandom.h"
#include "quiz/GameSessionGuard.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// The bar takes whole numbers, so the share of time left is scaled: 7.5 s of 10 s shows as 750.
constexpr int BAR_STEPS = 1000;
constexpr double DIMMED = 0.4;
}  // namespace

HeartsGameBase::HeartsGameBase(QWidget* parent) : ArcadeGameBase(parent) {}

HeartsGameBase::~HeartsGameBase() = default;

std::mt19937& HeartsGameBase::rng() { return random().engine; }

ArcadeRound HeartsGameBase::_mk(const QString& prompt, const QString& correct_val, const QVariantList& distractors) {
    return ArcadeRound::_mk(rng(), prompt, correct_val, distractors);
}

// --- starting ----------------------------------------------------------------------------------

void HeartsGameBase::_start_game() {
    _rounds = _build_rounds();
    if (_rounds.empty()) _rounds.push_back(ArcadeRound::none());
    // The counters are set before _build_screen, whose last step writes hearts and score into the
    // header. _load_round comes last because it fills labels and a layout that _build_screen
    // creates.
    _index = _correct = _combo = _best_combo = _score = 0;
    _hearts = HEARTS;
    _build_screen();
    _running = true;
    if (_time_full > 0) set_process(true);
    _load_round();
}

QWidget* HeartsGameBase::_make_gauge(QWidget* parent) {
    // Without a countdown _bar stays null, which _show_time checks for.
    if (_time_full <= 0) return nullptr;
    _bar = new QProgressBar(parent);
    _bar->setObjectName(QStringLiteral("TimeBar"));
    _bar->setRange(0, BAR_STEPS);
    _bar->setValue(BAR_STEPS);
    _bar->setMinimumHeight(12);
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->style_progress(_bar);
    _bar->setTextVisible(false);
    return _bar;
}

void HeartsGameBase::_build_screen() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    column->addWidget(make_top_bar(game_title));

    // The quizzes' header with the hearts at its reading start.
    QWidget* header = QuizArcadeBase::header_row(*this, this, _progress, _score_label);
    _hearts_label = _big_label(QString(), 22, COL_RED);
    _hearts_label->setObjectName(QStringLiteral("HeartsLabel"));
    _hearts_label->setWordWrap(false);
    // The cast relies on QuizArcadeBase::header_row giving its widget a QHBoxLayout; position 0
    // puts the hearts before the progress label.
    static_cast<QHBoxLayout*>(header->layout())->insertWidget(0, _hearts_label);
    column->addWidget(header);

    if (QWidget* gauge = _make_gauge(this)) column->addWidget(gauge);
    if (!intro_text.isEmpty()) {
        QLabel* intro = _big_label(intro_text, 16, COL_MUTE, true);
        intro->setObjectName(QStringLiteral("IntroLabel"));
        column->addWidget(intro);
    }
    // The question stands a little above the middle, within reach of the thumb on a tall screen.
    column->addStretch(1);
    column->addWidget(QuizArcadeBase::prompt_card(*this, this, _prompt));
    _options = new QVBoxLayout;
    _options->setSpacing(10);
    column->addLayout(_options);
    _add_footer(column);
    column->addStretch(2);
    _refresh_hud();
}

// --- questions ---------------------------------------------------------------------------------

void HeartsGameBase::_load_round() {
    if (_index >= int(_rounds.size())) {
        _end_game();
        return;
    }
    const ArcadeRound& question = _rounds[size_t(_index)];
    _progress->setText(QStringLiteral("%1 / %2").arg(_index + 1).arg(_rounds.size()));
    _prompt->setText(ArcadeText::isolate_formulas(question.prompt));
    // deleteLater waits for the event loop, so the old buttons are hidden first; otherwise they
    // would still take up room beside the new ones.
    for (QAbstractButton* old : std::as_const(_btns)) {
        old->hide();
        old->deleteLater();
    }
    _btns.clear();
    for (int i = 0; i < question.options.size(); ++i) {
        QAbstractButton* button = _make_option(question.options[i], i, question.correct);
        button->setObjectName(QStringLiteral("Option%1").arg(i));
        button->setProperty("correct", i == question.correct);
        _options->addWidget(button);
        _btns << button;
    }
    // The clock is refilled before _round_loaded, so the hook finds the new buttons in place and
    // the full time.
    _time_left = _time_full;
    _show_time();
    _round_loaded();
}

void HeartsGameBase::_process(double dt) {
    if (!_running || _time_full <= 0 || !_clock_runs()) return;
    _time_left -= dt;
    _show_time();
    // _time_left is not refilled here, so _time_up is called again on each frame until _clock_runs
    // returns false, the game stops or a question loads.
    if (_time_left <= 0) _time_up();
}

void HeartsGameBase::_show_time() {
    if (_bar && _time_full > 0) _bar->setValue(int(std::clamp(_time_left / _time_full, 0.0, 1.0) * BAR_STEPS));
}

// --- answers -----------------------------------------------------------------------------------

void HeartsGameBase::_count_right(int points) {
    // Right, right, wrong, right leaves _combo at 1 and _best_combo at 2.
    ++_correct;
    ++_combo;
    _best_combo = std::max(_best_combo, _combo);
    _score += points;
}

bool HeartsGameBase::_lose_heart() {
    _hearts = std::max(0, _hearts - 1);
    _combo = 0;
    return _hearts == 0;
}

void HeartsGameBase::_reveal_correct(int correct) {
    for (int i = 0; i < _btns.size(); ++i) {
        _btns[i]->setEnabled(false);
        Transform::set_opacity(_btns[i], i == correct ? 1.0 : DIMMED);
    }
}

bool HeartsGameBase::answer_current(bool right) {
    if (!accepting() || ended()) return false;
    const int correct = round().correct;
    // Going through click() takes the same path as a tap. With option 0 correct and option 1
    // already disabled, a wrong answer presses option 2; when no button fits, the result is false.
    for (int i = 0; i < _btns.size(); ++i)
        if ((i == correct) == right && _btns[i]->isEnabled()) {
            _btns[i]->click();
            return true;
        }
    return false;
}

// The point is in this widget's coordinates, so w must be one of its descendants.
QPointF HeartsGameBase::_centre_of(const QWidget* w) const { return QPointF(w->mapTo(this, w->rect().center())); }

void HeartsGameBase::_refresh_hud() {
    _hearts_label->setText(QStringLiteral("❤").repeated(_hearts));
    _score_label->setText(ArcadeText::score_line(_score, _combo));
}

// --- pauses and the end ------------------------------------------------------------------------

void HeartsGameBase::_next_after(double seconds) {
    // _index moves only when the pause is over, so round() still gives the answered question until
    // then. After the last question _load_round is bypassed, since it would end the game without
    // waiting for the app to be active.
    QPointer<HeartsGameBase> self(this);
    FrameTimer::once(this, seconds, [self] {
        if (!self || self->ended()) return;
        ++self->_index;
        if (self->_index < int(self->_rounds.size())) self->_load_round();
        else self->_finish_when_active();
    });
}

// Leaves _index alone, so a game can stop before its last question, for instance when _lose_heart
// returns true.
void HeartsGameBase::_end_after(double seconds) {
    QPointer<HeartsGameBase> self(this);
    FrameTimer::once(this, seconds, [self] {
        if (self && !self->ended()) self->_finish_when_active();
    });
}

// A result after a pause is reported only while the app is active; a learner change meanwhile
// leaves it unreported.
void HeartsGameBase::_finish_when_active() {
    GameSessionGuard* guard = session();
    if (!guard) return;
    // The screen can go away during this second wait too, so the pointer is guarded again.
    QPointer<HeartsGameBase> self(this);
    guard->wait_active([self](bool active) {
        if (active && self && !self->ended()) self->_end_game();
    });
}

// The total counts unanswered questions as well: two right answers before the hearts run out in a
// nine-question game are reported as 2 of 9.
void HeartsGameBase::_end_game() {
    if (ended()) return;
    _running = false;
    set_process(false);
    finish_with_score(_correct, int(_rounds.size()), _best_combo);
}
