/*
 * Checks that the 3AS focus and school cards give the games and the mission planner what they
 * need. check_focus_paths runs the real quiz and diagnostic classes for each science stream, after
 * setting the learner's identity and saving a made-up diagnostic report, so it needs the Profile
 * service and changes the learner's stored state. check_focus_map and check_school_variants_3as
 * instead read packaged JSON and ask SchoolMissionPlanner where each card falls in a stream's
 * calendar. Each adds its findings to the caller's report and can run without the others.
 */
#include "FocusPlanCheck.h"

#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusQuizGame.h"
#include "missions/SchoolMissionPlanner.h"

#include <QMap>
#include <QSet>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace ContentCheck {
namespace {

// These texts serve both as the profile's stream and as the values searched for in a card's
// "streams", so their spelling must match the cards exactly.
const QStringList& science_streams() {
    static const QStringList s{"mathematics", "technical_math", "experimental_sciences"};
    return s;
}

// The decks a learner of the stream is offered: M9 is for mathematics and technical maths.
QStringList modules_for(const QString& stream) {
    QStringList out;
    for (int m = 1; m <= 9; ++m)
        if (m != 9 || stream != "experimental_sciences") out << QString("M%1").arg(m);
    return out;
}

// A report row of counts the classification turns into `stage`.
json row_for(int stage, const QString& module) {
    // Out of two basic and two applied questions, stage 1 gets 1 and 1 right, stage 2 gets 2 and
    // 1, stage 3 gets 2 and 2, so "correct" is 2, 3 or 4 of 4. A stage other than 1 or 3 is
    // treated like 2.
    const int basic_correct = stage == 1 ? 1 : 2, applied_correct = stage == 3 ? 2 : 1;
    json ids = json::array();
    // Four ids to match the total of 4, such as "M3_q0" to "M3_q3"; the module prefix keeps them
    // distinct between rows.
    for (int k = 0; k < 4; ++k) ids.push_back(QString("%1_q%2").arg(module).arg(k).toStdString());
    return FocusDiagnosticStore::classify({{"total", 4}, {"correct", basic_correct + applied_correct}, {"basic_total", 2},
                                           {"basic_correct", basic_correct}, {"applied_total", 2},
                                           {"applied_correct", applied_correct}, {"question_ids", ids}});
}

// Saves a completed report placing every given module at the same stage, and returns false when
// the store refuses it. The owner is read at the moment of saving, so the identity must be set
// before this call.
bool save_report(const QStringList& modules, int stage) {
    const QString owner = AdaptiveChainStore::context();
    json rows = json::object();
    for (const QString& m : modules) rows[m.toStdString()] = row_for(stage, m);
    return FocusDiagnosticStore::save(nullptr, owner, {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true},
                                                       {"updated_at", 1}, {"modules", rows}});
}

}  // namespace

void check_focus_paths(Report& report) {
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    if (!profile) {
        report.findings << Finding{"", "", "no learner profile to read the focus decks for"};
        return;
    }
    for (const QString& stream : science_streams()) {
        // Set before anything is saved or drawn for the stream. The function does not put the
        // earlier identity back: the profile stays on the last stream checked.
        profile->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), stream);
        const QStringList modules = modules_for(stream);
        for (int start = 1; start <= 3; ++start) {
            if (!save_report(modules, start)) {
                report.findings << Finding{"", "", QString("the diagnostic report of stage %1 was refused").arg(start)};
                // Without this skip the quizzes would be built from whatever report was saved
                // before, and judged against the wrong stage.
                continue;
            }
            for (const QString& module : modules) {
                const QString file = QString("flashcards/3AS_FOCUS_%1.json").arg(module);
                FocusQuizGame quiz;
                // A fixed seed makes the draw repeatable, so a finding can be reproduced from one
                // run to the next.
                quiz.seed_random(7);
                // select is called on the class, not on this quiz, and comes before _configure and
                // _build_rounds so that they work on this module.
                FocusQuizGame::select(QStringLiteral("3AS"), module, module);
                quiz._configure();
                const auto rounds = quiz._build_rounds();
                QList<int> stages;
                for (const QVariantMap& r : rounds) stages << r.value(QStringLiteral("focus_stage")).toInt();
                QList<int> want;
                // Start stage 2 wants 2 2 2 2 2 3 3 3 3 3. The comparison covers number and order,
                // so a short quiz or a mixed order fails as well; a round without "focus_stage"
                // reads as 0. Start stage 3 needs cards at stage 4.
                for (int k = 0; k < 10; ++k) want << (k < 5 ? start : start + 1);
                if (stages != want) {
                    QStringList got;
                    for (int s : stages) got << QString::number(s);
                    // QString::arg fills every marker of the lowest number left, so the single
                    // .arg(start) fills both places of %2.
                    report.findings << Finding{file, "", QString("%1 from start stage %2: the quiz gets stages %3, not five of %2 and five of %4")
                                                             .arg(stream).arg(start).arg(got.join(' ')).arg(start + 1)};
                }
            }
        }
        // Drawn once per stream, outside the loop over start stages; the report saved last is then
        // the one for stage 3, if it was accepted.
        FocusDiagnosticGame diagnostic;
        diagnostic.seed_random(7);
        QMap<QString, QPair<int, int>> drawn;  // module -> basic, applied
        for (const QVariantMap& r : diagnostic._build_rounds()) {
            auto& n = drawn[r.value(QStringLiteral("module")).toString()];
            (r.value(QStringLiteral("focus_stage")).toInt() <= 2 ? n.first : n.second) += 1;
        }
        // Goes over the expected modules, not the drawn ones, so a module that got no card shows
        // up with 0 and 0.
        for (const QString& module : modules) {
            const auto n = drawn.value(module);
            if (n.first != FocusDiagnosticGame::PER_TIER || n.second != FocusDiagnosticGame::PER_TIER)
                report.findings << Finding{QString("flashcards/3AS_FOCUS_%1.json").arg(module), "",
                                           QString("%1: the diagnostic draws %2 basic and %3 applied cards, not two and two")
                                               .arg(stream).arg(n.first).arg(n.second)};
        }
    }
}

void check_focus_map(Report& report) {
    const QString file = QString::fromLatin1(SchoolMissionPlanner::CARD_MAP);
    bool present = false;
    // present separates a file that is missing from one that is there but broken or of another
    // shape; both fail is_object().
    const json mapping = packaged_json(file, &present);
    if (!mapping.is_object()) {
        report.findings << Finding{file, "", present ? "not a JSON object of placements" : "missing"};
        return;
    }
    // Cards of all the decks by id, to look up each placement; if two decks hold the same id, the
    // one read later stays.
    QMap<std::string, json> cards;
    // The module decks and the Bac review, whose union the mission reads.
    QStringList names = modules_for(QStringLiteral("mathematics"));
    names << QStringLiteral("MR");
    for (const QString& module : names) {
        // A deck that is not an array is passed over without a finding here; its cards then
        // surface as placements that name no card.
        const json deck = packaged_json(QString("flashcards/3AS_FOCUS_%1.json").arg(module));
        if (deck.is_array())
            for (const json& c : deck)
                if (c.is_object()) cards[text_of(c, "id").toStdString()] = c;
    }
    for (const auto& [id, place] : mapping.items()) {
        const QString card = QString::fromStdString(id);
        if (!cards.contains(id)) {
            report.findings << Finding{file, card, "the placement names no 3AS focus card"};
            continue;
        }
        // The entry is dropped at this point because phase_for below works from the placement;
        // contains() comes before [] because a const object must not be indexed by an absent key.
        if (!place.is_object() || !place.contains("phase") || !place["phase"].is_number_integer()) {
            report.findings << Finding{file, card, "a placement needs the phase's index in the mathematics calendar"};
            continue;
        }
        const json& c = cards[id];
        const json own = c.contains("streams") && c["streams"].is_array() ? c["streams"] : json::array();
        // A placement without "streams" takes the card's own; one with a list is checked for that
        // list alone. A value that is not a list becomes empty and is reported as naming no
        // stream.
        const json streams = !place.contains("streams") ? own : place["streams"].is_array() ? place["streams"] : json::array();
        if (!streams.is_array() || streams.empty()) report.findings << Finding{file, card, "the placement names no stream"};
        for (const json& s : streams) {
            const QString stream = QString::fromStdString(s.is_string() ? s.get<std::string>() : std::string());
            // The tests go from general to particular and stop at the first failure, so each
            // stream yields at most one finding: it has a 3AS calendar, the card is meant for it,
            // the placement falls in a phase. "bem" is excluded by name, whatever supported()
            // answers.
            if (!SchoolMissionPlanner::supported(stream) || stream == "bem")
                report.findings << Finding{file, card, QString("\"%1\" has no 3AS calendar").arg(stream)};
            else if (std::find(own.begin(), own.end(), s) == own.end())
                report.findings << Finding{file, card, QString("the card is not for the stream %1").arg(stream)};
            else if (SchoolMissionPlanner::phase_for(c, mapping, stream) < 0)
                report.findings << Finding{file, card, QString("the placement names no phase of the %1 calendar").arg(stream)};
        }
        if (text_of(place, "skill").isEmpty()) report.findings << Finding{file, card, "the placement names no skill"};
    }
}

void check_school_variants_3as(Report& report) {
    const QString file = QStringLiteral("flashcards/3AS_SCHOOL_VARIANTS.json");
    bool present = false;
    const json cards = packaged_json(file, &present);
    if (!cards.is_array()) {
        report.findings << Finding{file, "", present ? "not a JSON array of cards" : "missing"};
        return;
    }
    static const QStringList objectives{"recall", "apply", "error_check"};
    for (const json& c : cards) {
        const QString id = text_of(c, "id");
        if (!c.is_object()) continue;  // the card rules name it
        if (!objectives.contains(text_of(c, "school_objective")))
            report.findings << Finding{file, id, "the school_objective is not recall, apply or error_check"};
        if (text_of(c, "school_skill").isEmpty()) report.findings << Finding{file, id, "the card names no school_skill"};
        // A missing stage counts as 1, while one that is not an integer becomes 0 and so fails the
        // range test.
        const int stage = !c.contains("focus_stage") ? 1 : c["focus_stage"].is_number_integer() ? c["focus_stage"].get<int>() : 0;
        if (stage < 1 || stage > 2) report.findings << Finding{file, id, "a school card is at focus_stage 1 or 2, which the mission takes"};
    }
    // With an empty mapping phase_for finds no placement for a card, so the phase has to come from
    // the card itself.
    const json no_mapping = json::object();
    for (const QString& stream : science_streams()) {
        const json phases = SchoolMissionPlanner::phases(stream);
        // phase -> objective -> skills
        QMap<int, QMap<QString, QSet<std::string>>> roles;
        for (const json& c : cards) {
            if (!c.is_object()) continue;
            const json streams = c.contains("streams") && c["streams"].is_array() ? c["streams"] : json::array();
            // A card without a list of streams belongs to none, so it counts towards no phase.
            if (std::find(streams.begin(), streams.end(), stream.toStdString()) == streams.end()) continue;
            const int at = SchoolMissionPlanner::phase_for(c, no_mapping, stream);
            if (at < 0) {
                report.findings << Finding{file, text_of(c, "id"),
                                           QString("the card has no phase in the %1 calendar").arg(stream)};
                continue;
            }
            // The set keeps distinct skills, not cards: recall cards with skills a, a, b count as
            // 2 and pass, while a, a count as 1 and fail.
            roles[at][text_of(c, "school_objective")].insert(text_of(c, "school_skill").toStdString());
        }
        // Goes over the calendar's phases, not the keys of roles, so a phase without cards is
        // reported once for each objective. value() returns an empty set for what is absent and
        // adds nothing to the map.
        for (int i = 0; i < int(phases.size()); ++i)
            for (const QString& objective : objectives)
                if (roles.value(i).value(objective).size() < 2)
                    report.findings << Finding{file, "", QString("%1, phase %2: fewer than two %3 cards of different skills")
                                                             .arg(stream, text_of(phases[std::size_t(i)], "id"), objective)};
    }
}

}  // namespace ContentCheck
