#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_set>
#include <vector>

// Plans the daily mission on the school calendar: the teaching phases of the BEM year (the
// pseudo-stream `bem`) and of three 3AS streams, the phase a class has reached on a day, each
// card's phase, and the day's four questions, the same for one day, stream and phase. Static
// operations; the only state is the process-wide cache of the two packaged calendars.
class SchoolMissionPlanner {
public:
    static constexpr const char* MIDDLE_CALENDAR = "curriculum/4am_school.json";
    static constexpr const char* CONFIG = "curriculum/3as_math_tech_2026.json";
    static constexpr const char* CARD_MAP = "curriculum/3as_focus_map.json";
    // Main-loop metadata holding the parsed calendars.
    static constexpr const char* MIDDLE_CACHE = "qalamiro_school_mission_middle";
    static constexpr const char* CONFIG_CACHE = "qalamiro_school_mission_config";
    static constexpr int MISSION_SIZE = 4;

    using Signatures = std::unordered_set<std::string>;

    // The JSON value of a file: a relative path is packaged data, an absolute one a file (of the
    // data folder); fallback when it cannot be read, does not parse or holds null.
    static nlohmann::json read_json(const QString& path, const nlohmann::json& fallback);
    static bool supported(const QString& stream);
    // The stream's phase rows in teaching order; empty without a calendar.
    static nlohmann::json phases(const QString& stream);
    // The index of the last phase started by day (a local day text) by the calendar alone; 0 when
    // none has.
    static int suggested_phase(const QString& stream, const QString& day);
    // The card's phase index in phases(stream), or -1.
    static int phase_for(const nlohmann::json& card, const nlohmann::json& mapping,
                         const QString& stream = QStringLiteral("mathematics"));
    // The question with its spaces and line breaks removed, in lower case: equal signatures are
    // the same question.
    static std::string signature(const nlohmann::json& card);
    // The cards of pool, in pool order, a mission of stream may use once the class has reached
    // phase boundary.
    static nlohmann::json eligible(const nlohmann::json& pool, const QString& stream, int boundary,
                                   const nlohmann::json& mapping);
    // At most four cards in the order the mission shows them: recall, apply, an earlier mistake,
    // error spotting, then more of the current phase. records: card id -> review record; recent:
    // signatures shown on the previous seven days; mapping: the card placement file.
    static nlohmann::json select(const nlohmann::json& pool, const QString& stream, int boundary, const QString& day,
                                 const nlohmann::json& records, const Signatures& recent,
                                 const nlohmann::json& mapping);

private:
    struct Candidate;
    struct Selection;
    // Chooses the first card of source the loosest needed of five walks lets through.
    static bool _take(const std::vector<const Candidate*>& source, const char* objective, Selection& selection);
};
