/*
 * Runs a timed tapping game in which numbered root bubbles rise and only those over perfect
 * squares should be hit. _start_game builds the widgets and turns on the frame tick; _process then
 * counts down the clock, spawns bubbles, moves them and drops those that have left the field. A
 * press leads to slice, which scores the bubble and starts a short burst that ends in _remove.
 * _bubbles lists the bubbles in play, and both slice and _remove look a pointer up there before
 * acting on it. The clock and the hearts both lead to _end_game, which runs its body once.
 */
#include "arcade/sqrt_ninja/SqrtNinjaGame.h"

#include "arcade/ArcadePlayField.h"
#include "arcade/ArcadeRound.h"
#include "arcade/ArcadeText.h"
#include "arcade/ShooterTarget.h"
#include "engine/Tween.h"
#include "quiz/ArcadeGameRandom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const QString MODULE_TITLE = QStringLiteral("الجذور والمربّعات الكاملة");
constexpr int NEAR_OFFSETS[] = {1, 2, 3, -1, -2};
constexpr int FONT_PX = 22;
}  // namespace

SqrtNinjaGame::SqrtNinjaGame(QWidget* parent) : ArcadeGameBase(parent) {}

SqrtNinjaGame::~SqrtNinjaGame() = default;

bool SqrtNinjaGame::is_square(int n) {
    if (n < 0) return false;
    // Rounds to the nearest whole root and checks it in integers, so a small floating-point error
    // cannot decide the result: 50 gives 7.07, then 7, and 49 is not 50. Zero counts as a square.
    const int root = int(std::lround(std::sqrt(double(n))));
    return root * root == n;
}

int SqrtNinjaGame::near_miss(int entry, int offset) {
    const int n = entry + offset;
    // The fallback cannot itself be a square when entry is one, since no two squares differ by 2.
    // For example near_miss(4, -3) reaches 1 and gives 6 instead, while near_miss(9, -2) stays at
    // 7.
    return is_square(n) || n < 2 ? entry + 2 : n;
}

int SqrtNinjaGame::draw_number(std::mt19937& random) {
    const bool square = std::uniform_real_distribution<double>(0.0, 1.0)(random) < SQUARE_SHARE;
    const int entry = PERFECT[ArcadeRound::draw(random, 0, int(PERFECT.size()) - 1)];
    if (square) return entry;
    // None of the listed offsets leads from a PERFECT entry to another square, so this branch
    // yields only wrong bubbles and the square share holds as set.
    return near_miss(entry, NEAR_OFFSETS[ArcadeRound::draw(random, 0, int(std::size(NEAR_OFFSETS)) - 1)]);
}

void SqrtNinjaGame::_configure() {
    // An id set beforehand is kept; the other fields are overwritten.
    if (game_id.isEmpty()) game_id = QStringLiteral("sqrt_ninja");
    chapter_id = QStringLiteral("4am-square-roots");
    academic_year = QStringLiteral("4AM");
    stream_tags = {QStringLiteral("bem"), QStringLiteral("mathematics")};
    base_xp = 120;
}

void SqrtNinjaGame::_start_game() {
    _build_screen();
    // Forces the layout now, so the field has its real size before the first tick spawns a bubble
    // from its width and height.
    layout()->activate();
    _running = true;
    set_process(true);
}

void SqrtNinjaGame::_build_screen() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    column->addWidget(make_top_bar(QStringLiteral("🥷 نينجا الجذور")));

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusRow"));
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    _hearts_label = _big_label(QString(), 22, COL_RED);
    _hearts_label->setObjectName(QStringLiteral("HeartsLabel"));
    _score_label = _big_label(QString(), 20, COL_GOLD, true);
    _score_label->setObjectName(QStringLiteral("ScoreLabel"));
    _time_label = _big_label(QString(), 20, COL_BLUE);
    _time_label->setObjectName(QStringLiteral("TimeLabel"));
    for (QLabel* label : {_hearts_label, _score_label, _time_label}) label->setWordWrap(false);
    row->addWidget(_hearts_label);
    row->addWidget(_score_label, 1);
    row->addWidget(_time_label);
    column->addWidget(status);

    QLabel* intro = _big_label(QStringLiteral("اقطع الجذور التي تساوي عدداً طبيعياً (المربّعات الكاملة) — تجنّب الباقي!"), 16,
                               COL_MUTE, true);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    column->addWidget(intro);

    QColor line = COL_MUTE;
    line.setAlphaF(0.35f);
    _field = new ArcadePlayField(COL_CARD, line, this);
    column->addWidget(_field, 1);
    // Fills the three labels, which are created empty; it has to come after all of them exist.
    _refresh();
}

void SqrtNinjaGame::_process(double dt) {
    if (!_running) return;
    _time_left -= dt;
    if (_time_left <= 0) {
        _time_left = 0;
        // Returns straight after the end, so no bubble is spawned or moved once _end_game has
        // cleared the list.
        _end_game();
        return;
    }
    _spawn_timer += dt;
    if (_spawn_timer >= SPAWN_GAP) {
        // Reset to zero rather than reduced by the gap, so a long frame causes one spawn step, not
        // a burst of overdue ones.
        _spawn_timer = 0;
        _spawn();
        if (std::uniform_real_distribution<double>(0.0, 1.0)(random().engine) < SECOND_BUBBLE) _spawn();
    }
    // The predicate also moves each bubble and disposes of those that are out; remove_if calls it
    // once per element, so each one advances by a single step. Sliced bubbles keep rising while
    // they burst.
    auto gone = std::remove_if(_bubbles.begin(), _bubbles.end(), [&](ShooterTarget* b) {
        b->y -= b->speed * dt;
        if (b->y >= -OUT_ABOVE) {
            b->place();
            return false;
        }
        // A square let go breaks the run; nothing else is lost.
        if (b->correct && !b->shot) _combo = 0;
        b->hide();
        b->deleteLater();
        return true;
    });
    _bubbles.erase(gone, _bubbles.end());
    _refresh();
}

void SqrtNinjaGame::_spawn() {
    std::mt19937& rng = random().engine;
    const int n = draw_number(rng);
    auto* bubble = new ShooterTarget(QStringLiteral("√%1").arg(n), COL_BLUE, _field, QSize(BUBBLE, BUBBLE), true, FONT_PX);
    bubble->option = n;  // the number under the root
    // Judged from the number itself, not from the branch that drew it, so the flag always agrees
    // with the text shown.
    bubble->correct = is_square(n);
    bubble->speed = std::uniform_real_distribution<double>(SPEED_MIN, SPEED_MAX)(rng);
    bubble->x = clamp_spawn_x(bubble, _field, std::uniform_real_distribution<double>(0.0, 1.0)(rng));
    bubble->y = _play_field_size(_field).height() - START_ABOVE;
    QPointer<ShooterTarget> tapped(bubble);
    // Uses pressed, not clicked, so a hit counts on touch down even if the bubble has moved away
    // before the release.
    connect(bubble, &QAbstractButton::pressed, this, [this, tapped] {
        if (tapped) slice(tapped);
    });
    bubble->place();
    bubble->show();
    _bubbles.push_back(bubble);
}

void SqrtNinjaGame::slice(ShooterTarget* bubble) {
    if (!_running || !bubble || bubble->shot) return;
    // A bubble that has already been dropped from play is ignored, even if its widget still exists
    // until deleteLater takes effect.
    if (std::find(_bubbles.begin(), _bubbles.end(), bubble) == _bubbles.end()) return;
    bubble->shot = true;
    bubble->setEnabled(false);
    const QPointF centre(bubble->mapTo(this, bubble->rect().center()));
    const QVariantMap info{{QStringLiteral("module_title"), MODULE_TITLE}};
    if (bubble->correct) {
        ++_correct;
        ++_combo;
        _best_combo = std::max(_best_combo, _combo);
        // The run already includes this slice, so the first right one earns 11 points and the
        // third in a row 13.
        const int points = 10 + _combo;
        _score += points;
        play_sfx(QStringLiteral("correct"));
        confetti(centre, SLICE_CONFETTI);
        const int n = bubble->option;
        float_text(centre,
                   ArcadeText::isolate_formulas(
                       QStringLiteral("√%1 = %2  +%3").arg(n).arg(int(std::lround(std::sqrt(double(n))))).arg(points)),
                   COL_GREEN, 24);
        note_answer(true, info);
    } else {
        --_hearts;
        _combo = 0;
        play_sfx(QStringLiteral("wrong"));
        flash_screen(COL_RED);
        float_text(centre, QStringLiteral("✗ ليس مربّعاً"), COL_RED, 22);
        note_answer(false, info);
    }
    _refresh();
    // Guarded pointers, because the bubble or the game may be destroyed before the burst has
    // finished.
    QPointer<ShooterTarget> cut(bubble);
    QPointer<SqrtNinjaGame> self(this);
    Tween* burst = Tween::create(bubble);
    burst->method(bubble, [cut](double v) { if (cut) cut->set_grow(v); }, 1.0, SLICE_GROW, SLICE_FADE);
    // Growth and fade run side by side, and the callback removes the bubble after them. Wrong
    // bubbles burst the same way.
    burst->parallel().method(bubble, [cut](double v) { if (cut) cut->set_fade(v); }, 1.0, 0.0, SLICE_FADE);
    burst->callback([self, cut] { if (self && cut) self->_remove(cut); });
    // Comes last, since ending the game clears _bubbles and schedules this bubble for deletion
    // too.
    if (_hearts <= 0) _end_game();
}

// Slices a bubble of a square, or of another number, that has come into view; for the snapshot tool.
bool SqrtNinjaGame::answer_current(bool right) {
    if (!_running) return false;
    const double bottom = _play_field_size(_field).height() - BUBBLE;
    for (ShooterTarget* b : _bubbles)
        if (!b->shot && b->correct == right && b->y <= bottom) {
            slice(b);
            // Must leave the loop at once: slice can end the game and clear the vector being
            // iterated.
            return true;
        }
    return false;
}

void SqrtNinjaGame::_remove(ShooterTarget* bubble) {
    auto it = std::find(_bubbles.begin(), _bubbles.end(), bubble);
    // The burst may finish after _process or _end_game has already disposed of the bubble; then
    // nothing is left to do.
    if (it == _bubbles.end()) return;
    _bubbles.erase(it);
    bubble->hide();
    bubble->deleteLater();
}

void SqrtNinjaGame::_refresh() {
    _hearts_label->setText(QStringLiteral("❤").repeated(std::max(0, _hearts)));
    QString score = QStringLiteral("⭐ %1").arg(_score);
    if (_combo >= 2) score += QStringLiteral("   🔥×%1").arg(_combo);
    _score_label->setText(score);
    // Rounded up, so 0.2 seconds left still reads 1.
    _time_label->setText(QStringLiteral("⏱\uFE0F %1").arg(int(std::ceil(_time_left))));
}

void SqrtNinjaGame::_end_game() {
    if (_over) return;
    _over = true;
    _running = false;
    set_process(false);
    for (ShooterTarget* b : _bubbles) {
        // Hidden at once but deleted later, because this can run inside the pressed signal of one
        // of these very buttons.
        b->hide();
        b->deleteLater();
    }
    _bubbles.clear();
    // Play does not stop at the goal, so the count is capped: 15 right slices report 12 of 12.
    finish_with_score(std::min(_correct, GOAL), GOAL, _best_combo);
}
