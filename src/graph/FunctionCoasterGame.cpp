/*
 * Runs a line-matching game as a loop over one state, _play. Starting builds the widgets and loads
 * a round, which draws a random target and sets the pupil's line to 0x. Each step button changes
 * one coefficient and redraws, and the redraw itself tests for a match. A match scores, blocks
 * input and sets a timer that loads the next round, until the round count is reached and the
 * result is reported.
 */
#include "graph/FunctionCoasterGame.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphCanvas.h"
#include "look/PageKit.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/GameSessionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString MINUS = QStringLiteral("−");  // U+2212, as a pupil writes it

// The brackets keep a negative coefficient parseable: −2 and 3 give "(-2)*x+(3)".
Expr line_tree(int a, int b) {
    ExprParser parser;
    return parser.parse(QString::asprintf("(%d)*x+(%d)", a, b));
}
}  // namespace

FunctionCoasterGame::FunctionCoasterGame(QWidget* parent) : ArcadeGameBase(parent) {
    setObjectName(QStringLiteral("FunctionCoasterGame"));
}

// _rng draws the targets, so a seed repeats a game only if set before the first round is loaded.
void FunctionCoasterGame::seed_random(quint32 seed) {
    ArcadeGameBase::seed_random(seed);
    _rng.seed(seed);
}

void FunctionCoasterGame::_configure() {
    if (game_id.isEmpty()) game_id = QStringLiteral("function_coaster");
    chapter_id = QStringLiteral("1as-functions");
    academic_year = QStringLiteral("1AS");
    stream_tags = {QStringLiteral("1as"), QStringLiteral("mathematics")};
    base_xp = 130;
}

// Hands the number label back through value, and names the widgets from name: "Slope" gives
// SlopeRow, SlopeMinus, SlopeValue and SlopePlus. The row has no parent until the caller adds it
// to a layout.
QWidget* FunctionCoasterGame::stepper_row(const QString& title, QLabel*& value, const char* name,
                                          void (FunctionCoasterGame::*step)(int)) {
    auto* row_box = new QWidget;
    row_box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Row"));
    auto* row = new QHBoxLayout(row_box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(_big_label(title, 18, COL_TEXT));
    auto stepper = [&](const QString& text, int d, const char* suffix) {
        auto* button = new KitButton(text);
        button->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(suffix));
        PremiumUI::button(button, 1.0, false);
        button->set_autowrap(false);
        button->setFont(PageKit::font(24, true));
        button->setMinimumSize(56, 48);
        button->setFocusPolicy(Qt::NoFocus);
        // step and d are captured by value, since a click comes long after this function has
        // returned.
        connect(button, &QAbstractButton::clicked, this, [this, step, d] { (this->*step)(d); });
        if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(button);
        return button;
    };
    row->addWidget(stepper(MINUS, -1, "Minus"));
    value = _big_label(QStringLiteral("0"), 22, COL_GOLD, true);
    value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
    value->setMinimumWidth(60);
    force_ltr(value);
    row->addWidget(value);
    row->addWidget(stepper(QStringLiteral("+"), +1, "Plus"));
    row->addStretch(1);
    return row_box;
}

// The first round is loaded last because it writes to the canvas and labels without a null test.
void FunctionCoasterGame::_start_game() {
    auto* margin = new QVBoxLayout(this);
    margin->setContentsMargins(14, 14, 14, 14);
    margin->setSpacing(8);
    margin->addWidget(make_top_bar(QStringLiteral("🎢 أفعوانية الدوال")));

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    _progress_lbl = _big_label(QStringLiteral("1 / %1").arg(ROUNDS), 18, COL_MUTE, true);
    _progress_lbl->setObjectName(QStringLiteral("ProgressLabel"));
    header->addWidget(_progress_lbl, 1);
    _score_lbl = _big_label(QStringLiteral("⭐ 0"), 18, COL_GOLD);
    _score_lbl->setObjectName(QStringLiteral("ScoreLabel"));
    header->addWidget(_score_lbl);
    margin->addLayout(header);

    _status_lbl = _big_label(QString(), 14, COL_MUTE, true);
    _status_lbl->setObjectName(QStringLiteral("StatusLabel"));
    margin->addWidget(_status_lbl);

    _canvas = new GraphCanvas;
    margin->addWidget(_canvas, 1);

    _expr_lbl = _big_label(QString(), 22, COL_GREEN, true);
    _expr_lbl->setObjectName(QStringLiteral("FormulaLabel"));
    force_ltr(_expr_lbl);
    margin->addWidget(_expr_lbl);

    QLabel* a_value = nullptr;
    QLabel* b_value = nullptr;
    margin->addWidget(stepper_row(QStringLiteral("الميل a:"), a_value, "Slope", &FunctionCoasterGame::_step_a));
    margin->addWidget(stepper_row(QStringLiteral("المقطع b:"), b_value, "Intercept", &FunctionCoasterGame::_step_b));
    _a_lbl = a_value;
    _b_lbl = b_value;

    auto* hint = _menu_button(QStringLiteral("💡 تلميح (يكشف الهدف)"), [this] { _on_hint(); });
    hint->setObjectName(QStringLiteral("HintButton"));
    margin->addWidget(hint);

    _load_round();
}

// _round counts solved rounds, so it is 0 to 4 while playing and 5 ends the game. Combo and score
// carry over from round to round.
void FunctionCoasterGame::_load_round() {
    if (_play._round >= ROUNDS) {
        _end_game();
        return;
    }
    // The slope is never 0, so a round never starts solved.
    std::uniform_int_distribution<int> slope(-3, 3), intercept(-4, 4);
    // The drawn ranges must stay within the steppers' limits, 3 within 4 and here 4 within 6, or a
    // target could not be reached.
    do _play._ta = slope(_rng);
    while (_play._ta == 0);
    _play._tb = intercept(_rng);
    _play._sa = _play._sb = 0;
    _play._round_clean = true;
    _play._paused = false;
    _progress_lbl->setText(QStringLiteral("%1 / %2").arg(_play._round + 1).arg(ROUNDS));
    _status_lbl->setText(QStringLiteral("طابق المنحنى الأزرق!"));
    _refresh();
}

// Rebuilds the display from _play after a change. The match test comes last, so the matching line
// is already drawn when the solve is handled.
void FunctionCoasterGame::_refresh() {
    _canvas->set_functions(line_tree(_play._sa, _play._sb), line_tree(_play._ta, _play._tb));
    _canvas->reset_view();
    _a_lbl->setText(QString::number(_play._sa));
    _b_lbl->setText(QString::number(_play._sb));
    _expr_lbl->setText(QStringLiteral("f(x) = ") + _lin(_play._sa, _play._sb));
    if (_play._sa == _play._ta && _play._sb == _play._tb) _on_solved();
}

// For example, −1 and −3 give "−x − 3", 2 and 0 give "2x", and a zero slope is written out as
// "0x".
QString FunctionCoasterGame::_lin(int a, int b) {
    QString text = a == 1 ? QStringLiteral("x") : a == -1 ? MINUS + QStringLiteral("x") : QStringLiteral("%1x").arg(a);
    if (b > 0) text += QStringLiteral(" + %1").arg(b);
    else if (b < 0) text += QStringLiteral(" ") + MINUS + QStringLiteral(" %1").arg(-b);
    return text;
}

// A step at the limit leaves the slope as it is. Without the inert test, stepping away and back
// during the pause would score the same round twice.
void FunctionCoasterGame::_step_a(int d) {
    if (inert()) return;
    _play._sa = std::clamp(_play._sa + d, -SLOPE_LIMIT, SLOPE_LIMIT);
    play_sfx(QStringLiteral("click"));
    _refresh();
}

void FunctionCoasterGame::_step_b(int d) {
    if (inert()) return;
    _play._sb = std::clamp(_play._sb + d, -INTERCEPT_LIMIT, INTERCEPT_LIMIT);
    play_sfx(QStringLiteral("click"));
    _refresh();
}

// The combo is lost at once, though _best_combo keeps its value; the text stays through later
// steps, since a redraw leaves the status alone.
void FunctionCoasterGame::_on_hint() {
    if (inert()) return;
    _play._round_clean = false;
    _play._combo = 0;
    _status_lbl->setText(QStringLiteral("💡 الهدف: a = %1 ، b = %2").arg(_play._ta).arg(_play._tb));
    play_sfx(QStringLiteral("click"));
}

void FunctionCoasterGame::_on_solved() {
    _play._paused = true;
    _play._combo += 1;
    _play._best_combo = std::max(_play._best_combo, _play._combo);
    note_answer(true, {{QStringLiteral("module_title"), QStringLiteral("الدوال التآلفية: التمثيل البياني")}});
    // The combo was raised first, so a first solve earns 15 + 3·1 = 18 and the next in a row 21. A
    // hinted round earns stars too, but not _correct.
    _play._score += 15 + 3 * _play._combo;
    _score_lbl->setText(QStringLiteral("⭐ %1").arg(_play._score));
    if (_play._round_clean) {
        _play._correct += 1;
        _status_lbl->setText(QStringLiteral("🎉 تطابق تام! f(x) = %1").arg(_lin(_play._ta, _play._tb)));
    } else {
        _status_lbl->setText(QStringLiteral("✔ صحيح (بمساعدة التلميح)"));
    }
    confetti(QPointF(width() * 0.5, height() * 0.35), 14);
    play_sfx(QStringLiteral("correct"));
    // Raised before the timer is set, as the next load reads it to choose between a new round and
    // the end.
    _play._round += 1;
    // A timer of the screen: frozen with it while the app is away.
    QPointer<FunctionCoasterGame> self(this);
    FrameTimer::once(this, SOLVED_PAUSE, [self] {
        if (self && !self->ended()) self->_load_round();
    });
}

// _paused is still true from the last solve, so the steppers and the hint stay blocked during this
// wait.
void FunctionCoasterGame::_end_game() {
    QPointer<FunctionCoasterGame> self(this);
    FrameTimer::once(this, END_WAIT, [self] {
        if (!self || self->ended()) return;
        // An end due while the app is away waits for its return, so the result is not lost.
        GameSessionGuard* guard = self->session();
        if (!guard) return;
        guard->wait_active([self](bool can_act) {
            // Checked again because the screen may have gone or the game ended during the wait.
            if (!self || !can_act || self->ended()) return;
            const Play& p = self->_play;
            // Reports rounds solved without a hint, not stars: one hinted round gives 4 of 5.
            self->finish_with_score(p._correct, ROUNDS, p._best_combo);
        });
    });
}
