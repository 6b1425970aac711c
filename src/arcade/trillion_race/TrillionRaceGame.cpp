/*
 * Runs a quiz on scientific notation in which right answers move a rocket along a track. rounds
 * writes the nine questions, and the screen hooks build the track, the hint line and the answer
 * lanes. A press goes to _on_pick, which locks further picks, scores the answer and schedules the
 * next question or the end; _round_loaded then unlocks. The rocket's place is always worked out
 * from the count of right answers, so a resize can set it anew at any time.
 */
#include "arcade/trillion_race/TrillionRaceGame.h"

#include "arcade/ArcadeButtons.h"
#include "arcade/ArcadeIdentity.h"
#include "arcade/ArcadeText.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/Tween.h"
#include "look/PageKit.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <functional>

namespace {
using R = ArcadeRound;
// The name under which a glide is registered, so that a later move can find and stop it.
const QString GLIDE = QStringLiteral("RocketGlide");
constexpr int TRACK_HEIGHT = 64;

// The race track: a rounded card laid out from left to right in every language, clipping what it
// holds and letting the pointer through. It tells its game when its size changes.
class RaceTrack : public QWidget {
public:
    RaceTrack(const QColor& fill, QWidget* parent) : QWidget(parent), _fill(fill) {
        setObjectName(QStringLiteral("RaceTrack"));
        setLayoutDirection(Qt::LeftToRight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(TRACK_HEIGHT);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // May stay empty; resizeEvent then calls nothing.
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Drawn half a pixel inside the widget, so the smoothed edge is not cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        painter.fillPath(path, _fill);
    }
    void resizeEvent(QResizeEvent*) override {
        if (resized) resized();
    }

private:
    QColor _fill;
};

// A negative count gives an empty string.
QString zeros(int count) { return QString(std::max(0, count), QLatin1Char('0')); }
QString notation(const QString& mantissa, int n) { return QStringLiteral("%1 × 10^%2").arg(mantissa).arg(n); }
}  // namespace

TrillionRaceGame::TrillionRaceGame(QWidget* parent) : HeartsGameBase(parent) {}

TrillionRaceGame::~TrillionRaceGame() = default;

void TrillionRaceGame::_configure() {
    apply_arcade_identity(*this, "trillion_race", "4am-scientific-notation", "🚀 سباق التريليون", "الكتابة العلمية",
                          "🏎\uFE0F اختر الكتابة العلمية الصحيحة لتتقدّم الصاروخ نحو خط النهاية!", 130, "4AM", "bem");
}

// --- the questions -----------------------------------------------------------------------------

QString TrillionRaceGame::_mant(int c1, int c2) {
    // A zero second digit is dropped: 3 and 0 give "3", 3 and 4 give "3.4".
    return c2 == 0 ? QString::number(c1) : QStringLiteral("%1.%2").arg(c1).arg(c2);
}

QString TrillionRaceGame::_digits(int c1, int c2) {
    return c2 == 0 ? QString::number(c1) : QStringLiteral("%1%2").arg(c1).arg(c2);
}

ArcadeRound TrillionRaceGame::_pos(std::mt19937& random, int c1, int c2, int n) {
    // The second digit takes up one of the n places after the first. With 3, 4 and n = 5, "34" and
    // four zeros make 340000 = 3.4 × 10^5; with 3 and 0, five zeros make 300000. Built as text, so
    // no integer type limits the size.
    const QString written = _digits(c1, c2) + zeros(c2 == 0 ? n : n - 1);
    const QString m = _mant(c1, c2);
    return R::_mk(random, QStringLiteral("اكتب بالكتابة العلمية: %1").arg(written), notation(m, n),
                  {notation(m, n + 1), notation(m, n - 1), notation(m, -n)});
}

ArcadeRound TrillionRaceGame::_neg(std::mt19937& random, int c1, int c2, int n) {
    // One zero fewer than n, since the first digit itself stands at place n: 3, 4 and n = 3 give
    // 0.0034 = 3.4 × 10^-3. The wrong answers miss the exponent by one or turn its sign.
    const QString written = QStringLiteral("0.") + zeros(n - 1) + _digits(c1, c2);
    const QString m = _mant(c1, c2);
    return R::_mk(random, QStringLiteral("اكتب بالكتابة العلمية: %1").arg(written), notation(m, -n),
                  {notation(m, -(n + 1)), notation(m, -(n - 1)), notation(m, n)});
}

std::vector<ArcadeRound> TrillionRaceGame::rounds(std::mt19937& random) {
    struct Kind {
        bool large;
        int c2_lo, n_lo, n_hi;
    };
    // The order is fixed and gets harder: three large numbers, three small ones, then longer ones
    // of both sorts. A c2_lo of 1 forces a second digit, so the mantissa has a decimal part.
    static const Kind order[] = {{true, 0, 4, 8},  {true, 0, 4, 8},  {true, 0, 4, 8},  {false, 1, 3, 5}, {false, 1, 3, 5},
                                 {false, 1, 3, 5}, {true, 1, 9, 12}, {false, 1, 6, 8}, {true, 1, 9, 12}};
    std::vector<ArcadeRound> out;
    for (const Kind& k : order) {
        const int c1 = R::draw(random, 1, 9);
        const int c2 = R::draw(random, k.c2_lo, 9);
        const int n = R::draw(random, k.n_lo, k.n_hi);
        out.push_back(k.large ? _pos(random, c1, c2, n) : _neg(random, c1, c2, n));
    }
    return out;
}

// --- the screen --------------------------------------------------------------------------------

QWidget* TrillionRaceGame::_make_gauge(QWidget* parent) {
    auto* track = new RaceTrack(COL_CARD, parent);
    _track = track;
    _flag = _big_label(QStringLiteral("🏁"), 28, COL_TEXT);
    _flag->setParent(track);
    _flag->setObjectName(QStringLiteral("FinishFlag"));
    _flag->setWordWrap(false);
    // No layout holds the flag or the rocket, so they are sized here and moved by hand; the
    // placing code relies on their width and height.
    _flag->adjustSize();
    _rocket = _big_label(QStringLiteral("🚀"), 28, COL_TEXT);
    _rocket->setParent(track);
    _rocket->setObjectName(QStringLiteral("Rocket"));
    _rocket->setWordWrap(false);
    _rocket->adjustSize();
    // Both callbacks below may fire when the game is already gone, so they hold a guarded pointer.
    QPointer<TrillionRaceGame> self(this);
    track->resized = [self] {
        if (self) self->_place_rocket();
    };
    // Once the layout is known the rocket takes its place at the start.
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->_refresh_track();
    });
    return track;
}

void TrillionRaceGame::_add_footer(QVBoxLayout* column) {
    _hint_lbl = _big_label(QString(), 14, COL_MUTE, true);
    _hint_lbl->setObjectName(QStringLiteral("HintLabel"));
    // Two lines kept, so the lanes do not move when the reminder shows.
    _hint_lbl->setMinimumHeight(2 * _hint_lbl->fontMetrics().lineSpacing());
    column->addWidget(_hint_lbl);
}

QAbstractButton* TrillionRaceGame::_make_option(const QString& text, int index, int correct) {
    return _make_lane(text, index, correct);
}

QAbstractButton* TrillionRaceGame::_make_lane(const QString& text, int index, int correct_index) {
    KitButton* lane = ArcadeButtons::option(ArcadeText::isolate_formulas(text), this);
    QAbstractButton* plain = lane;
    // The lane passes itself along, so that _on_pick can tell whether it still belongs to the
    // current question.
    connect(lane, &QAbstractButton::clicked, this, [this, index, correct_index, plain] { _on_pick(index, correct_index, plain); });
    // The effects service is optional; without it the lane works the same.
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(lane);
    return lane;
}

void TrillionRaceGame::_round_loaded() {
    // Reopens picking after _on_pick has closed it, and takes away the reminder of the last
    // mistake.
    _locked = false;
    _hint_lbl->clear();
}

int TrillionRaceGame::rocket_target_x() const {
    const int run = std::max(MIN_RUN, _play_field_size(_track).width() - ROCKET_ROOM);
    // The share of right answers times the run: 5 of 9 on a run of 400 gives 222. The count is
    // capped at the number of rounds, and the max keeps an empty list from dividing by zero.
    return int(double(std::min(_correct, int(_rounds.size()))) / std::max<size_t>(1, _rounds.size()) * run);
}

// At the flag's place on the right and the rocket where the right answers put it, at once.
void TrillionRaceGame::_place_rocket() {
    if (!_track) return;
    // A glide still running would go on pulling the rocket to its old target after the move.
    Tween::kill_named(_rocket, GLIDE);
    _flag->move(_track->width() - _flag->width() - 8, (_track->height() - _flag->height()) / 2);
    _rocket->move(rocket_target_x(), (_track->height() - _rocket->height()) / 2);
}

void TrillionRaceGame::_refresh_track() {
    if (!_track) return;
    _flag->move(_track->width() - _flag->width() - 8, (_track->height() - _flag->height()) / 2);
    // Stopped first, so the new glide starts from wherever the rocket is now and two never compete
    // for it.
    Tween::kill_named(_rocket, GLIDE);
    const int y = (_track->height() - _rocket->height()) / 2;
    QPointer<QLabel> rocket(_rocket);
    Tween* glide = Tween::create(_rocket);
    glide->setObjectName(GLIDE);
    glide->method(_rocket, [rocket, y](double x) { if (rocket) rocket->move(int(std::lround(x)), y); }, _rocket->x(),
                  rocket_target_x(), GLIDE_TIME)
        .set_ease(QEasingCurve::OutQuad);
}

// --- picks -------------------------------------------------------------------------------------

// One pick per question, however fast the presses come; a lane of a question already gone counts
// nothing.
void TrillionRaceGame::_on_pick(int index, int correct_index, QAbstractButton* button) {
    // Lanes of an earlier question are no longer in _btns, so a late press on one is dropped.
    if (!accepting() || ended() || !button || !_btns.contains(button)) return;
    _locked = true;
    const QPointF at = _centre_of(button);
    if (index == correct_index) {
        // Points are worked out for the run with this answer included, hence the + 1 before it is
        // counted.
        const int points = points_for(_combo + 1);
        _count_right(points);
        play_sfx(QStringLiteral("correct"));
        confetti(at, RIGHT_CONFETTI);
        float_text(at, ArcadeText::isolate_formulas(QStringLiteral("🚀 +%1").arg(points)), COL_GREEN);
        note_answer(true, ach_info);
        _refresh_hud();
        // Needs the answer counted already, since the target is read from _correct. A wrong pick
        // leaves the rocket where it is.
        _refresh_track();
        _next_after(RIGHT_PAUSE);
        return;
    }
    _lose_heart();
    play_sfx(QStringLiteral("wrong"));
    flash_screen(COL_RED);
    float_text(at, QStringLiteral("✗"), COL_RED);
    note_answer(false, ach_info);
    _reveal_correct(correct_index);
    _hint_lbl->setText(ArcadeText::isolate_formulas(REMINDER));
    _refresh_hud();
    // Checked after the heart is taken; in both cases the pause leaves the right answer and the
    // reminder on screen for a while.
    if (_hearts <= 0) _end_after(WRONG_PAUSE);
    else _next_after(WRONG_PAUSE);
}
