/*
 * Narrows the candidates to questions not yet asked, scores them against a target difficulty and
 * the recent answers, and returns the highest. The events are read as oldest to newest: the last
 * entry and the backward walks drive the difficulty target, the limit on repeated ideas and the
 * variety bonuses. Nothing is stored between calls, so a caller varies equal choices through the
 * rotation.
 */
#include "adaptive/SkillQuestionSequence.h"

#include "adaptive/AdaptiveRead.h"
#include "adaptive/LearningEvidence.h"

#include <limits>
#include <unordered_set>

using nlohmann::json;

json SkillQuestionSequence::choose(const json& candidates, const json& events, const std::string& phase,
                                   qint64 rotation) {
    if (!candidates.is_array()) return json::object();
    static const json no_events = json::array();
    const json& given = events.is_array() ? events : no_events;

    std::unordered_set<std::string> seen;
    for (const json& event : given)
        if (std::string print = AdaptiveRead::text(event, "fingerprint"); !print.empty()) seen.insert(std::move(print));
    std::vector<const json*> fresh;
    for (const json& candidate : candidates) {
        if (!candidate.is_object()) continue;
        const std::string print = LearningEvidence::fingerprint(candidate);
        // A candidate without a fingerprint cannot be matched to past events, so it stays
        // eligible.
        if (print.empty() || !seen.count(print)) fresh.push_back(&candidate);
    }
    if (fresh.empty()) return json::object();

    // Only the newest event of this phase moves the target: an unassisted success at rank 2 asks
    // for 3, the ceiling, while a mistake or an assisted answer leaves the phase's starting value.
    qint64 desired = (phase == AdaptivePhase::DIAGNOSTIC || phase == AdaptivePhase::SUPPORT) ? 1 : 2;
    for (auto it = given.rbegin(); it != given.rend(); ++it) {
        if (AdaptiveRead::text(*it, "phase") != phase) continue;
        if (AdaptiveRead::is(*it, "correct", true) && AdaptiveRead::is(*it, "assisted", false))
            desired = std::min<qint64>(3, AdaptiveRead::rank(*it) + 1);
        break;
    }

    const json* last = given.empty() ? nullptr : &given.back();
    const std::string last_idea = last ? AdaptiveRead::idea(*last) : std::string();
    const std::string last_intent = last ? AdaptiveRead::intent(*last) : std::string();
    const std::string last_family = last ? AdaptiveRead::text(*last, "family") : std::string();
    // Length of the unbroken run on the last idea in this phase; an event from another phase ends
    // it.
    int repetition = 0;
    if (last)
        for (auto it = given.rbegin(); it != given.rend(); ++it) {
            if (AdaptiveRead::text(*it, "phase") != phase || AdaptiveRead::idea(*it) != last_idea) break;
            ++repetition;
        }
    std::vector<std::string> phase_ideas;
    for (const json& event : given)
        if (AdaptiveRead::text(event, "phase") == phase) phase_ideas.push_back(AdaptiveRead::idea(event));

    const auto count = qint64(fresh.size());
    // C++ remainders keep the sign, so a negative rotation needs the second step: -1 with 5
    // candidates gives 4.
    const qint64 start = ((rotation % count) + count) % count;
    const bool assessing = AdaptiveRead::assessment_phase(phase);
    const json* best = nullptr;
    qint64 best_score = std::numeric_limits<qint64>::min();
    for (qint64 step = 0; step < count; ++step) {
        const json& candidate = *fresh[std::size_t((start + step) % count)];
        const std::string intent = AdaptiveRead::intent(candidate);
        if (assessing && intent != AdaptiveIntent::APPLICATION) continue;
        const std::string idea = AdaptiveRead::idea(candidate);
        if (repetition >= 3 && idea == last_idea) continue;
        const qint64 gap = AdaptiveRead::rank(candidate) - desired;
        // One rank of distance costs 8, less than the 11 gained by changing both intent and
        // family: such a candidate scores 3 and beats an exact-rank repeat at 0. Each earlier
        // question on the same idea in this phase takes off 5.
        qint64 score = -8 * (gap < 0 ? -gap : gap);
        if (last) {
            if (intent != last_intent) score += 6;
            if (AdaptiveRead::text(candidate, "family") != last_family) score += 5;
        }
        for (const std::string& seen_idea : phase_ideas)
            if (seen_idea == idea) score -= 5;
        // Strictly greater, so a tie goes to the first candidate met from the rotated start.
        if (!best || score > best_score) {
            best = &candidate;
            best_score = score;
        }
    }
    return best ? *best : json::object();
}

QString SkillQuestionSequence::label(const json& question) {
    const std::string intent = AdaptiveRead::text(question, "pedagogy_intent");
    if (intent == AdaptiveIntent::METHOD) return QStringLiteral("فهم الطريقة وشروطها");
    if (intent == AdaptiveIntent::ERROR_ANALYSIS) return QStringLiteral("تحليل اقتراح وتصحيح الخطأ");
    return QStringLiteral("تطبيق على مسألة");
}
