/*
 * Gives exercises their shared start, hint, reward and number-checking steps. ready() runs
 * _configure() before _on_ready(), so what the first sets is there for the second. request_hint()
 * works through scaffolded_hints in order, and the two award functions play a sound and end by
 * emitting the result signal.
 */
#include "lessons/exercises/BaseExercise.h"

#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "math/TeXEngine.h"
#include "shell/SoundCues.h"

#include <charconv>
#include <cmath>

BaseExercise::BaseExercise(QWidget* parent) : Screen(parent) {}

void BaseExercise::ready() {
    _configure();
    _on_ready();
}

void BaseExercise::showEvent(QShowEvent* e) {
    // Inside a host the stage does not start the exercise; being shown does.
    Screen::showEvent(e);
    enter_tree();
}

void BaseExercise::request_hint() {
    SoundCues::play_sfx(QStringLiteral("click"));
    if (scaffolded_hints.isEmpty()) return;
    // The cursor keeps counting but the index stops at the last hint: with three hints, the fifth
    // request finds the cursor at 4 and shows index 2 again.
    const int index = std::min(_hint_cursor, int(scaffolded_hints.size()) - 1);
    ++_hint_cursor;
    _show_hint(scaffolded_hints[index]);
}

// Showing is optional: with no banner name, no child of that name or no show_hint method on it,
// the request passes silently, though the cursor has already moved on.
void BaseExercise::_show_hint(const QString& text) {
    if (popup_hint_manager.isEmpty()) return;
    QObject* banner = findChild<QObject*>(popup_hint_manager);
    // Hints written as plain text with x^2 in them are typeset like the rest.
    if (banner && MetaCall::has_method(banner, "show_hint"))
        MetaCall::call(banner, "show_hint", {TeXEngine::to_math_source(text), HINT_SECONDS});
}

QString BaseExercise::_skill_key() const {
    if (!stream_tags.isEmpty()) return stream_tags.first();
    return chapter_id.isEmpty() ? academic_year : chapter_id;
}

void BaseExercise::_award_success() {
    SoundCues::play_sfx(QStringLiteral("correct"));
    // The profile is the fallback for when no Gamification service is found; the XP goes through
    // one of the two, not both.
    if (auto* gamification = Services::get<GamificationManager>(QStringLiteral("Gamification")))
        gamification->award_xp_once(base_xp, QStringLiteral("exercise_completed"), _skill_key(), exercise_id);
    else if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile")))
        profile->add_xp(base_xp);
    // Copies: a host may delete the exercise while it hears the signal.
    const QString id = exercise_id;
    emit exercise_completed(id, base_xp);
}

void BaseExercise::_award_failure() {
    SoundCues::play_sfx(QStringLiteral("wrong"));
    const QString id = exercise_id;
    emit exercise_failed(id);
}

// The shape is scanned by hand because from_chars alone would also take "inf" and "nan". "3,14" is
// read as 3.14 and "+.5" as 0.5, while "1.2.3", "3e" and "." are refused. The eps bound is
// absolute and inclusive.
bool BaseExercise::_num_equals(const QString& text, double value, double eps) {
    QString s = text.trimmed();
    s.replace(u',', u'.');
    // [+-] digits [. digits] | [+-] . digits, with an optional exponent; nothing else.
    const QByteArray ascii = s.toLatin1();
    if (ascii.isEmpty() || ascii.size() != s.size()) return false;
    const char* p = ascii.constData();
    const char* end = p + ascii.size();
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
    bool any = p > digits;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
        any = any || p > fraction;
    }
    if (!any) return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        const char* exponent = p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
        if (p == exponent) return false;
    }
    if (p != end) return false;
    const char* start = ascii.constData() + (ascii[0] == '+' ? 1 : 0);  // from_chars takes no plus
    double parsed = 0.0;
    const auto [stop, error] = std::from_chars(start, end, parsed);
    if (error != std::errc() || stop != end || !std::isfinite(parsed)) return false;
    return std::fabs(parsed - value) <= eps;
}
