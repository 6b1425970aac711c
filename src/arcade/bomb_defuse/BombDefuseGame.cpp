/*
 * Builds nine questions on the notable identities and plays each as a timed bomb that is settled
 * once. Loading a round clears _locked; the first cut or the end of the fuse sets it, which makes
 * accepting() refuse more presses and stops the clock through _clock_runs. Both endings note the
 * answer, refresh the display and meet in _next_after_delay, which loads the next bomb or ends the
 * game.
 */
#include "arcade/bomb_defuse/BombDefuseGame.h"

#include "arcade/ArcadeButtons.h"
#include "arcade/ArcadeIdentity.h"
#include "arcade/ArcadeText.h"
#include "look/kit/KitButton.h"

#include <QAbstractButton>
#include <cmath>

namespace {
using R = ArcadeRound;
QString sq(const char* format, int a, int b) { return QString::fromUtf8(format).arg(a).arg(b); }
QString sq(const char* format, int a) { return QString::fromUtf8(format).arg(a); }
}  // namespace

BombDefuseGame::BombDefuseGame(QWidget* parent) : HeartsGameBase(parent) {}

BombDefuseGame::~BombDefuseGame() = default;

void BombDefuseGame::_configure() {
    apply_arcade_identity(*this, "bomb_defuse", "4am-identities", "💣 تفكيك القنابل", "المتطابقات الشهيرة",
                          "✂\uFE0F اقطع السلك الذي يحمل النتيجة الصحيحة قبل الانفجار!", 150, "4AM", "bem");
    _time_full = BOMB_TIME;
}

// A third right cut in a row with 7.6 seconds left earns 15 + 6 + 7 = 28. A negative time counts
// as 0 instead of lowering the points.
int BombDefuseGame::points_for(int combo, double time_left) {
    return 15 + 2 * combo + int(std::floor(std::max(0.0, time_left)));
}

// --- the bombs ---------------------------------------------------------------------------------

ArcadeRound BombDefuseGame::_expand_plus(std::mt19937& random, int n) {
    // With n = 3 the answer is x² + 6x + 9, and the wrong wires forget the doubling (3x), flip the
    // sign (-6x) or drop the middle term. There is no spare candidate, so the three must differ
    // from the answer and from each other to give four wires.
    return R::_mk(random, sq("انشر: (x + %1)²", n), sq("x² + %1x + %2", 2 * n, n * n),
                  {sq("x² + %1x + %2", n, n * n), sq("x² - %1x + %2", 2 * n, n * n), sq("x² + %1", n * n)});
}

ArcadeRound BombDefuseGame::_expand_minus(std::mt19937& random, int n) {
    return R::_mk(random, sq("انشر: (x - %1)²", n), sq("x² - %1x + %2", 2 * n, n * n),
                  {sq("x² + %1x + %2", 2 * n, n * n), sq("x² - %1x - %2", 2 * n, n * n), sq("x² - %1x + %2", n, n * n)});
}

ArcadeRound BombDefuseGame::_expand_diff(std::mt19937& random, int n) {
    return R::_mk(random, sq("انشر: (x + %1)(x - %2)", n, n), sq("x² - %1", n * n),
                  {sq("x² + %1", n * n), sq("x² - %1x - %2", 2 * n, n * n), sq("x² + %1x - %2", 2 * n, n * n)});
}

ArcadeRound BombDefuseGame::_factor_square(std::mt19937& random, int n) {
    // n = 4 asks for x² + 8x + 16; (x + 5)² is the near miss.
    return R::_mk(random, sq("حلّل: x² + %1x + %2", 2 * n, n * n), sq("(x + %1)²", n),
                  {sq("(x - %1)²", n), sq("(x + %1)(x - %2)", n, n), sq("(x + %1)²", n + 1)});
}

ArcadeRound BombDefuseGame::_factor_diff(std::mt19937& random, int n) {
    return R::_mk(random, sq("حلّل: x² - %1", n * n), sq("(x - %1)(x + %2)", n, n),
                  {sq("(x - %1)²", n), sq("(x + %1)²", n), sq("(x - %1)(x - %2)", n, n)});
}

const std::array<BombDefuseGame::Kind, 9>& BombDefuseGame::kinds() {
    // The first six expand and the last three factor. rounds keeps this order, so a new game
    // changes the numbers but not the sequence.
    static const std::array<Kind, 9> order{_expand_plus,   _expand_plus,  _expand_plus,   _expand_minus, _expand_diff,
                                           _expand_minus,  _factor_square, _factor_diff, _factor_square};
    return order;
}

std::vector<ArcadeRound> BombDefuseGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (Kind kind : kinds()) {
        const int n = R::draw(random, 2, 9);
        out.push_back(kind(random, n));
    }
    return out;
}

// --- the wires ---------------------------------------------------------------------------------

QAbstractButton* BombDefuseGame::_make_option(const QString& text, int index, int correct) {
    return _make_wire(text, WIRE_COLORS[size_t(index) % WIRE_COLORS.size()], index, correct);
}

QAbstractButton* BombDefuseGame::_make_wire(const QString& text, const QColor& colour, int index, int correct_index) {
    KitButton* wire = ArcadeButtons::option(WIRE_MARK + ArcadeText::isolate_formulas(text), this);
    ArcadeButtons::tint(wire, colour);
    QAbstractButton* plain = wire;
    connect(wire, &QAbstractButton::clicked, this, [this, index, correct_index, plain] { _on_cut(index, correct_index, plain); });
    return wire;
}

// One cut per bomb, however fast the presses come; a wire of a bomb already gone counts nothing.
void BombDefuseGame::_on_cut(int index, int correct_index, QAbstractButton* button) {
    if (!accepting() || ended() || !button || !_btns.contains(button)) return;
    // Set before any effect, so a second press already fails accepting() and the fuse stands still
    // while the result is shown.
    _locked = true;
    const QPointF at = _centre_of(button);
    if (index == correct_index) {
        // _combo does not include this cut yet, hence the + 1; the points are worked out before
        // _count_right runs.
        const int points = points_for(_combo + 1, _time_left);
        _count_right(points);
        play_sfx(QStringLiteral("correct"));
        confetti(at, RIGHT_CONFETTI);
        float_text(at, ArcadeText::isolate_formulas(QStringLiteral("✅ تمّ التفكيك! +%1").arg(points)), COL_GREEN);
        note_answer(true, ach_info);
    } else {
        _lose_heart();
        play_sfx(QStringLiteral("wrong"));
        flash_screen(COL_RED);
        float_text(at, QStringLiteral("💥 انفجار!"), COL_RED);
        note_answer(false, ach_info);
        _reveal_correct(correct_index);
    }
    _refresh_hud();
    _next_after_delay();
}

void BombDefuseGame::_time_up() { _explode_by_time(); }

// Ends like a wrong cut, but no wire was pressed, so the text floats near the middle of the
// widget. The guard keeps a bomb that a cut has already settled from costing a second heart.
void BombDefuseGame::_explode_by_time() {
    if (!accepting() || ended()) return;
    _locked = true;
    _time_left = 0.0;
    _lose_heart();
    play_sfx(QStringLiteral("wrong"));
    flash_screen(COL_RED);
    float_text(QPointF(width() * 0.5, height() * 0.45), QStringLiteral("💥 انتهى الوقت!"), COL_RED);
    note_answer(false, ach_info);
    _reveal_correct(round().correct);
    _refresh_hud();
    _next_after_delay();
}

void BombDefuseGame::_next_after_delay() {
    // Callers take the heart first, so losing the last one ends the game here instead of loading
    // another bomb.
    if (_hearts <= 0) _end_after(NEXT_PAUSE);
    else _next_after(NEXT_PAUSE);
}
