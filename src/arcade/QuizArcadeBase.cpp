#include "arcade/QuizArcadeBase.h"

#include "arcade/ArcadeButtons.h"
#include "arcade/ArcadeText.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "math/TeXEngine.h"
#include "quiz/ArcadeGameRandom.h"
#include "quiz/GameSessionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString RIGHT_MARK = QStringLiteral("✔ ");
const QString WRONG_MARK = QStringLiteral("✖ ");

// A prompt or option as shown: the plain typesetting, where a caret's whole run of digits is the
// exponent (3^12 shows as 3¹², not as 3¹ followed by 2); its formulas are then set apart as the
// arcade games set theirs, so the colon after "احسب" stays with the Arabic word and no line break
// falls inside a formula.
QString shown(const QString& text) {
    static const QRegularExpression long_exponent(QStringLiteral("\\^(\\d{2,})"));
    QString braced = text;
    braced.replace(long_exponent, QStringLiteral("^{\\1}"));
    QString plain = TeXEngine::render_plain(braced);
    return ArcadeText::isolate_formulas(plain.remove(QChar(0x2066)).remove(QChar(0x2069)));
}
}  // namespace

QuizArcadeBase::QuizArcadeBase(QWidget* parent) : ArcadeGameBase(parent) {}

QuizArcadeBase::~QuizArcadeBase() = default;

std::mt19937& QuizArcadeBase::rng() { return random().engine; }

ArcadeRound QuizArcadeBase::_mk(const QString& prompt, const QString& correct_val, const QVariantList& distractors,
                                const QString& hint) {
    return ArcadeRound::_mk(rng(), prompt, correct_val, distractors, hint);
}

// --- starting ----------------------------------------------------------------------------------

// Each screen has its own generator, seeded from the device when it is made, so every play (a
// replay reopens the screen) draws new questions.
void QuizArcadeBase::_start_game() {
    _rounds = _build_rounds();
    if (_rounds.empty()) _rounds.push_back(ArcadeRound::none());
    _index = _correct = _combo = _best_combo = _score = 0;
    _build_screen();
    _load_round();
}

QWidget* QuizArcadeBase::header_row(ArcadeGameBase& game, QWidget* parent, QLabel*& progress, QLabel*& score) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("HeaderRow"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    progress = game._big_label(QString(), 20, game.COL_MUTE, true);
    progress->setObjectName(QStringLiteral("ProgressLabel"));
    progress->setWordWrap(false);
    score = game._big_label(ArcadeText::score_line(0, 0), 20, game.COL_GOLD);
    score->setObjectName(QStringLiteral("ScoreLabel"));
    score->setWordWrap(false);
    row->addWidget(progress, 1);
    row->addWidget(score);
    return header;
}

QWidget* QuizArcadeBase::prompt_card(ArcadeGameBase& game, QWidget* parent, QLabel*& prompt) {
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("PromptCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    QColor line = game.COL_MUTE;
    line.setAlphaF(0.35f);
    card->setStyleSheet(QStringLiteral("#PromptCard{background: %1; border: 1px solid %2; border-radius: 18px;}")
                            .arg(game.COL_CARD.name(QColor::HexArgb), line.name(QColor::HexArgb)));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(16, 18, 16, 18);
    prompt = game._big_label(QString(), 24, game.COL_TEXT, true);
    prompt->setObjectName(QStringLiteral("PromptLabel"));
    inside->addWidget(prompt);
    return card;
}

void QuizArcadeBase::_build_screen() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    column->addWidget(make_top_bar(game_title));

    column->addWidget(header_row(*this, this, _progress, _score_label));

    if (!intro_text.isEmpty()) {
        QLabel* intro = _big_label(intro_text, 16, COL_MUTE, true);
        intro->setObjectName(QStringLiteral("IntroLabel"));
        column->addWidget(intro);
    }

    // The question stands a little above the middle, within reach of the thumb on a tall screen.
    column->addStretch(1);
    column->addWidget(prompt_card(*this, this, _prompt));

    _options = new QVBoxLayout;
    _options->setSpacing(10);
    column->addLayout(_options);

    _hint = _big_label(QString(), 16, COL_MUTE, true);
    _hint->setObjectName(QStringLiteral("HintLabel"));
    // Its place is kept while hidden, so the question does not move when it shows.
    QSizePolicy keep = _hint->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    _hint->setSizePolicy(keep);
    _hint->hide();
    column->addWidget(_hint);
    column->addStretch(2);
}

// --- questions ---------------------------------------------------------------------------------

void QuizArcadeBase::_load_round() {
    if (_index >= int(_rounds.size())) {
        _end_game();
        return;
    }
    _locked = false;
    const ArcadeRound& question = _rounds[size_t(_index)];
    _progress->setText(QStringLiteral("%1 / %2").arg(_index + 1).arg(_rounds.size()));
    // Plain text: a midpoint's "[AB]" stays as written.
    _prompt->setText(shown(question.prompt));
    _hint->hide();
    _hint->clear();

    for (QAbstractButton* old : std::as_const(_buttons)) {
        old->hide();
        old->deleteLater();
    }
    _buttons.clear();
    auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"));
    for (int i = 0; i < question.options.size(); ++i) {
        KitButton* button = ArcadeButtons::option(shown(question.options[i]), this);
        button->setObjectName(QStringLiteral("Option%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] { _on_answer(i); });
        if (fx) fx->bind_button(button);
        _options->addWidget(button);
        _buttons << button;
    }
}

// --- answers -----------------------------------------------------------------------------------

void QuizArcadeBase::_on_answer(int choice) {
    if (_locked || ended() || _index >= int(_rounds.size())) return;
    const ArcadeRound& question = _rounds[size_t(_index)];
    if (choice < 0 || choice >= question.options.size()) return;
    _locked = true;
    const bool right = choice == question.correct;

    for (QAbstractButton* button : std::as_const(_buttons)) button->setEnabled(false);
    if (QAbstractButton* good = _buttons.value(question.correct)) {
        _tint_button(good, COL_GREEN);
        good->setText(RIGHT_MARK + good->text());
    }
    if (!right)
        if (QAbstractButton* picked = _buttons.value(choice)) {
            _tint_button(picked, COL_RED);
            picked->setText(WRONG_MARK + picked->text());
        }

    if (right) {
        ++_correct;
        ++_combo;
        _best_combo = std::max(_best_combo, _combo);
        const int points = points_for(_combo);
        _score += points;
        play_sfx(QStringLiteral("correct"));
        confetti(QPointF(width() * 0.5, height() * 0.5), RIGHT_CONFETTI);
        // Set apart, or the right-to-left screen would show "14+".
        float_text(QPointF(width() * 0.5, height() * 0.4), ArcadeText::isolate_formulas(QStringLiteral("+%1").arg(points)),
                   COL_GREEN, POINTS_SIZE);
    } else {
        _combo = 0;
        play_sfx(QStringLiteral("wrong"));
        flash_screen(COL_RED);
    }
    note_answer(right, ach_info);
    _refresh_hud();
    if (!question.hint.isEmpty()) {
        _hint->setText(QStringLiteral("💡 ") + question.hint);
        _hint->show();
    }

    // The pause lives on the game's own timer, frozen with it while the app is away.
    QPointer<QuizArcadeBase> self(this);
    FrameTimer::once(this, ANSWER_PAUSE, [self] {
        if (self) self->_after_pause();
    });
}

void QuizArcadeBase::_after_pause() {
    if (ended()) return;
    ++_index;
    if (_index < int(_rounds.size())) {
        _load_round();
        return;
    }
    // The result after the last question waits until the app is active again, as every result
    // after a pause does; a learner change meanwhile leaves it unreported.
    GameSessionGuard* guard = session();
    if (!guard) return;
    QPointer<QuizArcadeBase> self(this);
    guard->wait_active([self](bool active) {
        if (active && self && !self->ended()) self->_load_round();
    });
}

bool QuizArcadeBase::answer_current(bool right) {
    if (_locked || ended() || _index >= int(_rounds.size())) return false;
    const ArcadeRound& question = _rounds[size_t(_index)];
    int choice = question.correct;
    if (!right) {
        choice = -1;
        for (int i = 0; i < question.options.size() && choice < 0; ++i)
            if (i != question.correct) choice = i;
        if (choice < 0) return false;
    }
    _on_answer(choice);
    return true;
}

void QuizArcadeBase::_refresh_hud() { _score_label->setText(ArcadeText::score_line(_score, _combo)); }

void QuizArcadeBase::_tint_button(QAbstractButton* button, const QColor& colour) { ArcadeButtons::tint(button, colour); }

void QuizArcadeBase::_end_game() {
    if (ended()) return;
    finish_with_score(_correct, int(_rounds.size()), _best_combo);
}
