/*
 * Adds up the progress of two linked games, picks what to do next in each, and passes a chosen
 * index from one screen to the other. The hand-off has two steps: request() fills the single slot
 * and take() empties it, both checking the same limits. Room data goes through
 * EscapeModel::clean() before it is read, and an empty result counts as no clues found.
 */
#include "escape/RescueJourney.h"

#include "escape/EscapeModel.h"
#include "learner/progress/LearnerScope.h"

#include <nlohmann/json.hpp>
#include <optional>

using json = nlohmann::json;

namespace {

struct Handoff {
    QString target;
    int index = -1;
    // The identity() at the time of the request; take() refuses the hand-off if the student or the
    // key has changed since.
    QString identity;
};

// The one pending hand-off of the process.
std::optional<Handoff>& slot() {
    static std::optional<Handoff> pending;
    return pending;
}

int limit_of(const QString& target) { return target == QLatin1String("route") ? RouteLabModel::COUNT : 4; }

bool is_done(const RouteCompletions& done, int index) {
    // The index is not checked here and must lie within 0 to COUNT - 1; a level with no entry
    // counts as not done.
    const auto it = done.find(RouteLabModel::LEVELS[size_t(index)].id);
    return it != done.end() && it->done;
}

}  // namespace

const QMap<QString, QString> RescueJourney::SCENES{
    {QStringLiteral("route"), QStringLiteral("games/route_engineer/RouteLabGame")},
    {QStringLiteral("escape"), QStringLiteral("games/escape_classroom/EscapeGame")},
};

QString RescueJourney::identity() { return LearnerScope::student_id() + QLatin1Char('/') + RouteLabModel::key(); }

JourneySummary RescueJourney::summary(const RouteCompletions& done, const json& room) {
    JourneySummary s;
    for (int i = 0; i < RouteLabModel::COUNT; ++i) s.routes += is_done(done, i) ? 1 : 0;
    const json session = EscapeModel::clean(room);
    const bool valid = !session.empty();
    s.clues = valid ? EscapeModel::solved(session) : 0;
    s.opened = valid && session["escaped"].get<bool>();
    s.total = s.routes + s.clues + (s.opened ? 1 : 0);
    // valid is tested first, so an empty session is never indexed; a step value of 3 marks a found
    // clue.
    const auto found = [&](int topic) { return valid && session["steps"][topic].get<int>() == 3; };
    s.derivative_pair = is_done(done, 3) && found(1);
    s.integral_pair = is_done(done, 4) && found(2);
    s.complete = s.routes == RouteLabModel::COUNT && s.opened;
    return s;
}

QString RescueJourney::status_text(const JourneySummary& s) {
    return QStringLiteral("رحلة الإنقاذ: %1 من 11 · %2/6 محطات · %3/4 أدلة · %4")
        .arg(s.total)
        .arg(s.routes)
        .arg(s.clues)
        .arg(s.opened ? QStringLiteral("الأرشيف مفتوح") : QStringLiteral("الباب ينتظر الأدلة"));
}

QString RescueJourney::pair_text(const JourneySummary& s) {
    const auto mark = [](bool on) { return on ? QStringLiteral("✓") : QStringLiteral("○"); };
    return QStringLiteral("%1 ثنائي المشتقة: محطة المماس + شاشة المشتقات\n%2 ثنائي المساحة: محطة التكامل + دليل المكتب")
        .arg(mark(s.derivative_pair), mark(s.integral_pair));
}

bool RescueJourney::request(const QString& target, int index) {
    // Cleared before the checks, so a refused request also drops an older pending one.
    slot().reset();
    if (!SCENES.contains(target) || !RouteLabModel::available()) return false;
    if (index < 0 || index >= limit_of(target)) return false;
    slot() = Handoff{target, index, identity()};
    return true;
}

int RescueJourney::take(const QString& target) {
    const std::optional<Handoff> pending = slot();
    // Emptied whatever the outcome: a take() for the wrong target also uses up the hand-off.
    slot().reset();
    if (!pending || pending->target != target || pending->identity != identity() || !RouteLabModel::available())
        return -1;
    return pending->index >= 0 && pending->index < limit_of(target) ? pending->index : -1;
}

int RescueJourney::next_route(const RouteCompletions& done) {
    // Stations 3 and 4, the route halves of the two pairs, go first: with 3 done, 4 is next, then
    // 0.
    for (int index : {3, 4, 0, 1, 2, 5})
        if (!is_done(done, index)) return index;
    return 3;
}

int RescueJourney::next_clue(const json& room) {
    const json session = EscapeModel::clean(room);
    if (session.empty()) return 1;
    const auto steps = [&](int topic) { return session["steps"][topic].get<int>(); };
    // Started clues come before untouched ones: steps of 0, 0, 3, 2 give topic 3, although topic 1
    // leads the second loop.
    for (int topic = 0; topic < 4; ++topic)
        if (steps(topic) > 0 && steps(topic) < 3) return topic;
    for (int topic : {1, 2, 0, 3})
        if (steps(topic) < 3) return topic;
    return 1;
}
