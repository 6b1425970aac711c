/*
 * Runs a round in which a pupil pairs five functions with their derivatives. _start_game draws the
 * pairs and builds two columns of cards; from then on a pair is known by its index in _pairs,
 * shared by its function card, its derivative card and _selected. A tap on a function sets
 * _selected and the plot, and a tap on a derivative compares the two indices. A right pair locks
 * both cards and scores, while a wrong one sets _busy until a timer calls _after_wrong. The last
 * match sets _ending and leads to finish_with_score after a pause.
 */
#include "arcade/derivative_match/DerivativeMatchGame.h"

#include "arcade/ArcadeText.h"
#include "arcade/QuizArcadeBase.h"
#include "arcade/derivative_match/DerivativePreview.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "look/GamePolishUI.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "quiz/ArcadeGameRandom.h"
#include "quiz/GameSessionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString MODULE_TITLE = QStringLiteral("الاشتقاقية");
const char* const STATES[] = {"normal", "hover", "pressed", "disabled", "focus"};

// A missing Palette service counts as light.
bool light_mode() {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return !palette || palette->is_light();
}
}  // namespace

// The f text is also a key: _rule compares against it and DerivativePreview looks its curves up by
// it. A respelled entry would get the general power rule as its hint and an empty plot, so change
// all three places together. The d texts must stay distinct, because a card is judged by its index
// and two equal-looking derivatives could not be told apart.
const std::vector<DerivativeMatchGame::Pair>& DerivativeMatchGame::PAIRS() {
    static const std::vector<Pair> pairs = {
        {"x²", "x^{2}", "2x", "2x"},
        {"x³", "x^{3}", "3x²", "3x^{2}"},
        {"x⁴", "x^{4}", "4x³", "4x^{3}"},
        {"x⁵", "x^{5}", "5x⁴", "5x^{4}"},
        {"x", "", "1", ""},
        {"5", "", "0", ""},
        {"1/x", "\\frac{1}{x}", "−1/x²", "-\\frac{1}{x^{2}}"},
        {"√x", "\\sqrt{x}", "1/(2√x)", "\\frac{1}{2\\sqrt{x}}"},
        {"x² + x", "x^{2}+x", "2x + 1", ""},
        {"3x²", "3x^{2}", "6x", ""},
        {"2x + 3", "", "2", ""},
        {"eˣ", "e^{x}", "eˣ", "e^{x}"},
        {"ln(x)", "\\ln(x)", "1/x", "\\frac{1}{x}"},
        {"1/x²", "\\frac{1}{x^{2}}", "−2/x³", "-\\frac{2}{x^{3}}"},
    };
    return pairs;
}

// Wraps the TeX in dollar signs and falls back on the display text when the TeX field is empty:
// the pair for 5 gives $5$ and $0$, while √x gives $\sqrt{x}$.
QString DerivativeMatchGame::tex_of(const Pair& pair, bool derivative) {
    const char* tex = derivative ? pair.d_tex : pair.f_tex;
    const char* display = derivative ? pair.d : pair.f;
    return QStringLiteral("$") + QString::fromUtf8(*tex ? tex : display) + QStringLiteral("$");
}

// Walks a shuffled copy of the table and takes each pair that does not clash with those already
// chosen, until the round is full. The same generator state gives the same round.
std::vector<DerivativeMatchGame::Pair> DerivativeMatchGame::choose(std::mt19937& random) {
    std::vector<Pair> pool = PAIRS();
    std::shuffle(pool.begin(), pool.end(), random);
    std::vector<Pair> chosen;
    std::vector<bool> taken(pool.size(), false);
    for (size_t i = 0; i < pool.size() && chosen.size() < size_t(ROUND_PAIRS); ++i) {
        const QString f = QString::fromUtf8(pool[i].f), d = QString::fromUtf8(pool[i].d);
        // Both directions are tested because the shuffle decides which pair comes first. With x³ →
        // 3x² chosen, the pair 3x² → 6x is skipped since its f equals a chosen d; with 3x² chosen
        // first, x³ is skipped since its d equals a chosen f. The texts become QString because
        // comparing the char pointers would compare addresses.
        const bool clash = f != d && std::any_of(chosen.begin(), chosen.end(), [&](const Pair& c) {
                               return QString::fromUtf8(c.d) == f || QString::fromUtf8(c.f) == d;
                           });
        if (clash) continue;
        chosen.push_back(pool[i]);
        taken[i] = true;
    }
    for (size_t i = 0; i < pool.size() && chosen.size() < size_t(ROUND_PAIRS); ++i)
        if (!taken[i]) chosen.push_back(pool[i]);
    return chosen;
}

// Picks the hint by exact display text. Whatever is not named here, such as x³ or 3x², ends at the
// power rule in the last line, so a new function of another kind needs its own case above it.
QString DerivativeMatchGame::_rule(const QString& function) {
    if (function == QLatin1String("5")) return QStringLiteral("مشتقة الثابت تساوي صفرًا.");
    if (function == QLatin1String("x")) return QStringLiteral("مشتقة x تساوي 1.");
    // Texts with characters such as ² or √ need QStringLiteral; QLatin1String would read their
    // UTF-8 bytes as separate characters and never match.
    if (function == QLatin1String("1/x") || function == QStringLiteral("1/x²"))
        return QStringLiteral("اكتب المقلوب بقوة سالبة ثم طبّق قاعدة القوى؛ x ≠ 0.");
    if (function == QStringLiteral("√x"))
        return QStringLiteral("مشتقة الجذر هي \u20661/(2√x)\u2069، وذلك عندما \u2066x > 0\u2069.");
    if (function == QStringLiteral("eˣ")) return QStringLiteral("الدالة الأسية تساوي مشتقتها على ℝ.");
    if (function == QLatin1String("ln(x)")) return QStringLiteral("مشتقة ln(x) هي \u20661/x\u2069، على المجال \u2066x > 0\u2069.");
    if (function == QStringLiteral("x² + x") || function == QLatin1String("2x + 3"))
        return QStringLiteral("نشتق كل حد على حدة؛ مشتقة الثابت صفر.");
    return QStringLiteral("قاعدة القوى: ننزل الأس معاملًا، ثم ننقص الأس بواحد.");
}

DerivativeMatchGame::DerivativeMatchGame(QWidget* parent) : ArcadeGameBase(parent) {}

void DerivativeMatchGame::_configure() {
    // An id set before this call is kept.
    if (game_id.isEmpty()) game_id = QStringLiteral("derivative_match");
    chapter_id = QStringLiteral("3as-derivatives");
    academic_year = QStringLiteral("3AS");
    stream_tags = {QStringLiteral("mathematics"), QStringLiteral("experimental_sciences"), QStringLiteral("technical_math")};
    base_xp = 150;
}

void DerivativeMatchGame::_start_game() {
    // The pairs must be drawn before any card is made, since make_card reads its formula from
    // _pairs.
    _pairs = choose(random().engine);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("MatchScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 16);
    column->setSpacing(10);
    column->addWidget(make_top_bar(QStringLiteral("🔗 طابق الدالة بمشتقتها")));
    // Sets _progress and _score_label, which start as null; the next line and tap_derivative write
    // to them.
    column->addWidget(QuizArcadeBase::header_row(*this, body, _progress, _score_label));
    _progress->setText(QStringLiteral("0 / %1").arg(ROUND_PAIRS));
    _status = _big_label(ArcadeText::isolate_formulas(QStringLiteral("المس بطاقة الدالة f ثم بطاقة المشتقة f′")), 16, COL_MUTE, true);
    _status->setObjectName(QStringLiteral("StatusLabel"));
    column->addWidget(_status);
    _preview = new DerivativePreview(body);
    column->addWidget(_preview);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    // Adds a headed list to the row and returns it so that cards can be appended later. The row
    // itself gets its parent only when column takes it near the end of the method.
    auto make_column = [&](const QString& heading, const QColor& colour, const char* name) {
        auto* list = new QVBoxLayout;
        list->setSpacing(8);
        QLabel* title = _big_label(heading, 18, colour, true);
        title->setObjectName(QString::fromLatin1(name));
        list->addWidget(title);
        columns->addLayout(list, 1);
        return list;
    };
    // The symbol held left to right, so that its bracket does not turn.
    QVBoxLayout* functions = make_column(QStringLiteral("\u2066f\u2069 (الدالة)"), COL_GOLD, "FunctionHeading");
    QVBoxLayout* derivatives = make_column(QStringLiteral("\u2066f′\u2069 (المشتقة)"), COL_BLUE, "DerivativeHeading");
    auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"));
    // Builds one card for either side. The click handler copies pair and derivative because it
    // outlives this method, while the lambda around it may borrow locals by reference.
    auto make_card = [&](int pair, bool derivative) {
        auto* card = new KitButton(QString(), body);
        card->setObjectName(QStringLiteral("%1_%2").arg(derivative ? "Derivative" : "Function").arg(pair));
        // Comes before the margins are set, as the next line uses the card's layout without a null
        // check.
        GamePolishUI::button_math(card, tex_of(_pairs[size_t(pair)], derivative), 21);
        card->layout()->setContentsMargins(26, 8, 26, 8);  // room for the verdict mark in the corner
        _style_card(card, false);
        if (fx) fx->bind_button(card);
        connect(card, &QAbstractButton::clicked, this, [this, pair, derivative] {
            derivative ? tap_derivative(pair) : tap_function(pair);
        });
        return card;
    };
    for (int i = 0; i < int(_pairs.size()); ++i) {
        KitButton* card = make_card(i, false);
        _function_cards.push_back(card);
        functions->addWidget(card);
    }
    // Sized up front because the derivative cards are created in shuffled order but stored by pair
    // index. With the order 3, 0, 4, 1, 2 the top card goes to slot 3, and derivative_card(3)
    // still finds it.
    _derivative_cards.assign(_pairs.size(), nullptr);
    std::vector<int> order(_pairs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::shuffle(order.begin(), order.end(), random().engine);
    for (int pair : order) {
        KitButton* card = make_card(pair, true);
        _derivative_cards[size_t(pair)] = card;
        derivatives->addWidget(card);
    }
    functions->addStretch(1);
    derivatives->addStretch(1);
    column->addLayout(columns);
    column->addStretch(1);
}

// Any index out of range gives null, including the −1 that stands for no selection, so callers can
// pass _selected unchecked.
KitButton* DerivativeMatchGame::function_card(int pair) const {
    return pair >= 0 && pair < int(_function_cards.size()) ? _function_cards[size_t(pair)] : nullptr;
}

KitButton* DerivativeMatchGame::derivative_card(int pair) const {
    return pair >= 0 && pair < int(_derivative_cards.size()) ? _derivative_cards[size_t(pair)] : nullptr;
}

void DerivativeMatchGame::_style_card(KitButton* card, bool selected) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    StyleBox box = palette ? palette->card_style() : StyleBox();
    if (selected) {
        const bool light = light_mode();
        box.bg_color = QColor(light ? "#e5f2fc" : "#253b58");
        box.border_color = QColor(light ? "#205c99" : "#79b8ff");
        box.set_border_width_all(2);
    }
    // Every state gets the same box, so hovering, pressing or disabling a card does not replace
    // its selected or plain look.
    for (const char* state : STATES) Themes::set_stylebox_override(card, QString::fromLatin1(state), box);
    card->update();
}

// Selects a function, or moves the selection when another one is held. Taps are ignored during the
// pause after a wrong answer, once the last pair is matched, and on cards already locked.
void DerivativeMatchGame::tap_function(int pair) {
    KitButton* card = function_card(pair);
    if (!card || ended() || _busy || _ending || !session_active() || !card->isEnabled()) return;
    // The old highlight goes first; in the other order, tapping the selected card again would
    // leave it plain.
    if (KitButton* previous = function_card(_selected)) _style_card(previous, false);
    _preview->select(QString::fromUtf8(_pairs[size_t(pair)].f));
    _selected = pair;
    _style_card(card, true);
    _status->setText(QStringLiteral("اختر بطاقة مشتقة الدالة المحدّدة."));
    play_sfx(QStringLiteral("click"));
}

// Judges the tapped derivative against the held function. Without a selection it only shows a
// prompt, which costs neither combo nor clean count.
void DerivativeMatchGame::tap_derivative(int pair) {
    KitButton* card = derivative_card(pair);
    if (!card || ended() || _busy || _ending || !session_active() || !card->isEnabled()) return;
    if (_selected < 0) {
        _status->setText(ArcadeText::isolate_formulas(QStringLiteral("اختر بطاقة الدالة f أولاً")));
        return;
    }
    // Read now because a right match resets _selected further down.
    const QString rule = _rule(QString::fromUtf8(_pairs[size_t(_selected)].f));
    if (pair == _selected) {
        KitButton* function = function_card(_selected);
        function->setEnabled(false);
        card->setEnabled(false);
        GamePolishUI::mark(function, QStringLiteral("✔"), true);
        GamePolishUI::mark(card, QStringLiteral("✔"), true);
        ++_matched;
        // Only a function matched without an earlier wrong try counts as clean, and that count is
        // the result passed on at the end.
        if (!_tried_wrong.count(_selected)) ++_clean;
        ++_combo;
        _best_combo = std::max(_best_combo, _combo);
        note_answer(true, {{QStringLiteral("module_title"), MODULE_TITLE}});
        // The combo has already been raised, so the first match gives 14 points and the next in a
        // row 16; five in a row give 14 + 16 + 18 + 20 + 22 = 90.
        _score += 12 + 2 * _combo;
        _score_label->setText(QStringLiteral("⭐ %1").arg(_score));
        _progress->setText(QStringLiteral("%1 / %2").arg(_matched).arg(ROUND_PAIRS));
        _status->setText(QStringLiteral("✔ ") + rule);
        confetti(QPointF(width() / 2.0, height() * 0.35), 10);
        _selected = -1;  // the preview keeps the last plot
        if (_matched < ROUND_PAIRS) return;
        // Blocks further taps during the closing pause, when ended() need not be true yet.
        _ending = true;
        // The timer and the session callback run later, when the widget may be gone; the QPointer
        // turns null in that case.
        QPointer<DerivativeMatchGame> self(this);
        FrameTimer::once(this, END_PAUSE, [self] {
            if (!self || !self->session()) return;
            self->session()->wait_active([self](bool active) {
                // The state is tested again here because the wait for an active session can last
                // any length of time.
                if (!active || !self || self->ended() || self->_busy || !self->session_active()) return;
                self->finish_with_score(self->_clean, ROUND_PAIRS, self->_best_combo);
            });
        });
        return;
    }
    // Keeps both tap methods shut until _after_wrong runs. _selected is left as it is, so the
    // pupil can try another derivative for the same function at once.
    _busy = true;
    _combo = 0;
    // Records the function, not the derivative tapped. It is a set, so several wrong tries on one
    // function cost a single clean match.
    _tried_wrong.insert(_selected);
    note_answer(false, {{QStringLiteral("module_title"), MODULE_TITLE}});
    GamePolishUI::mark(card, QStringLiteral("✖"), false);
    _status->setText(QStringLiteral("↺ ") + rule + QStringLiteral(" — جرّب مجدداً"));
    flash_screen(COL_RED);
    play_sfx(QStringLiteral("wrong"));
    QPointer<DerivativeMatchGame> self(this);
    FrameTimer::once(this, WRONG_PAUSE, [self, pair] {
        if (self) self->_after_wrong(pair);
    });
}

void DerivativeMatchGame::_after_wrong(int pair) {
    // Cleared before the early return below; otherwise an inactive session at this moment would
    // leave the cards dead for the rest of the round.
    _busy = false;
    KitButton* card = derivative_card(pair);
    if (!session_active() || !card || !card->isEnabled()) return;
    _style_card(card, false);
    // Takes the wrong mark away, and the lines below restore the formula's text colour, so the
    // card looks untried and can be tapped again.
    if (QWidget* badge = card->findChild<QWidget*>(QStringLiteral("Verdict"), Qt::FindDirectChildrenOnly)) delete badge;
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    if (auto* formula = card->findChild<MathTeXLabel*>(QStringLiteral("Formula")))
        formula->set_color(palette ? palette->text_primary() : COL_TEXT);
}

// Goes through the ordinary taps, so score, combo and status change as in play. It needs the cards
// from _start_game.
void DerivativeMatchGame::snap_match_one() {
    tap_function(0);
    tap_derivative(0);
    if (_pairs.size() > 1) tap_function(1);
}
