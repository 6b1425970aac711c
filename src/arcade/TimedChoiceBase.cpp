/*
 * Runs the answer logic of countdown games on top of HeartsGameBase: a settings row fills the
 * game's fields, option buttons report clicks to _on_pick(), and an expired clock ends in
 * _timeout(). Both paths share _round_active, which is set when a round is loaded; while it is
 * false, picks and timeouts are ignored and the clock is told not to run. Whichever closes the
 * question first therefore wins.
 */
#include "arcade/TimedChoiceBase.h"

#include "arcade/ArcadeButtons.h"
#include "arcade/ArcadeIdentity.h"
#include "arcade/ArcadeText.h"
#include "look/kit/KitButton.h"

#include <QAbstractButton>
#include <cmath>
#include <cstring>

namespace {
const TimedChoiceSettings kGames[] = {
    {"liquid_factory", "4am-space-geometry", "🧪 مصنع السوائل", "الهندسة الفراغية",
     "⏱\uFE0F اختر الإجابة الصحيحة قبل نفاد الوقت!", "✅ +%1", 200, 11.0},
    {"pyramid_shadows", "4am-thales", "🏛\uFE0F ظلال الأهرامات", "خاصية طالس",
     "⏱\uFE0F اختر الإجابة الصحيحة قبل نفاد الوقت!", "🏛\uFE0F +%1", 180, 12.0},
    {"stats_detective", "4am-statistics", "🕵\uFE0F المحقق الإحصائي", "الإحصاء", "⏱\uFE0F حلّ القضية قبل نفاد الوقت!",
     "🔍 +%1", 170, 13.0},
};
}  // namespace

std::span<const TimedChoiceSettings> TimedChoiceSettings::all() { return kGames; }

const TimedChoiceSettings& TimedChoiceSettings::of(const char* game_id) {
    for (const TimedChoiceSettings& s : kGames)
        if (std::strcmp(s.game_id, game_id) == 0) return s;
    return kGames[0];
}

TimedChoiceBase::TimedChoiceBase(QWidget* parent) : HeartsGameBase(parent) {}

TimedChoiceBase::~TimedChoiceBase() = default;

int TimedChoiceBase::points_for(int combo, double time_left) {
    // Whole seconds count: a run of 3 with 4.9 seconds left gives 10 + 6 + 1 + 4 = 21, and a time
    // below zero adds nothing.
    return 10 + 2 * combo + 1 + int(std::floor(std::max(0.0, time_left)));
}

void TimedChoiceBase::_configure_from(const TimedChoiceSettings& s) {
    apply_arcade_identity(*this, s.game_id, s.chapter_id, s.game_title, s.module_title, s.intro_text, s.base_xp, "4AM",
                          "bem");
    success_text = QString::fromUtf8(s.success_text);
    _time_full = s.time_full;
}

QAbstractButton* TimedChoiceBase::_make_option(const QString& text, int, int) {
    KitButton* button = ArcadeButtons::option(ArcadeText::isolate_formulas(text), this);
    QAbstractButton* plain = button;
    connect(button, &QAbstractButton::clicked, this, [this, plain] { _on_pick(plain); });
    return button;
}

void TimedChoiceBase::_highlight(QAbstractButton* button, const QColor& colour) { ArcadeButtons::tint(button, colour); }

// A pick counts only on an open question and on an enabled button of that question, however fast
// the presses come.
void TimedChoiceBase::_on_pick(QAbstractButton* button) {
    // The membership test comes before isEnabled(), so a pointer that is not in _btns is compared
    // but not followed.
    if (!accepting() || ended() || !button || !_btns.contains(button) || !button->isEnabled()) return;
    const QPointF at = _centre_of(button);
    if (button->property("correct").toBool()) {
        // Closing the question first keeps a second press during the pause from scoring again.
        _round_active = false;
        // The points are worked out before _count_right(), so the run passed in is _combo + 1 to
        // include this pick.
        const int points = points_for(_combo + 1, _time_left);
        _count_right(points);
        play_sfx(QStringLiteral("correct"));
        confetti(at, RIGHT_CONFETTI);
        float_text(at, ArcadeText::isolate_formulas(success_text.arg(points)), COL_GREEN);
        note_answer(true, ach_info);
        _highlight(button, COL_GREEN);
        _refresh_hud();
        _next_after(RIGHT_PAUSE);
        return;
    }
    // Once disabled, the same wrong option cannot cost a second heart.
    button->setEnabled(false);
    _highlight(button, COL_RED);
    const bool last = _lose_heart();
    play_sfx(QStringLiteral("wrong"));
    flash_screen(COL_RED);
    float_text(at, QStringLiteral("✗"), COL_RED);
    note_answer(false, ach_info);
    _refresh_hud();
    if (last) {
        // With no hearts left the question closes too, so neither a pick nor the clock can act
        // during the pause before the end.
        _round_active = false;
        _end_after(LAST_HEART_PAUSE);
    }
}

void TimedChoiceBase::_timeout() {
    if (!accepting() || ended()) return;
    _round_active = false;
    // Brings an overshoot of the clock back to zero before the HUD is refreshed.
    _time_left = std::max(0.0, _time_left);
    const bool last = _lose_heart();
    play_sfx(QStringLiteral("wrong"));
    flash_screen(COL_RED);
    note_answer(false, ach_info);
    for (QAbstractButton* button : std::as_const(_btns))
        if (button->property("correct").toBool()) _highlight(button, COL_GREEN);
    _refresh_hud();
    if (last) _end_after(TIMEOUT_END_PAUSE);
    else _next_after(TIMEOUT_PAUSE);
}
