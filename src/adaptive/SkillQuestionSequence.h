#pragma once
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <string>

// Chooses the next question among candidates the engine has already filtered: a difficulty rank
// that rises after success, a change of intent and family preferred, never a fourth question in
// a row on one idea, and a rotating start so that equal choices differ from answer to answer.
class SkillQuestionSequence {
public:
    // A copy of the chosen question, or an empty record when none qualifies.
    static nlohmann::json choose(const nlohmann::json& candidates, const nlohmann::json& events,
                                 const std::string& phase, qint64 rotation);
    // The Arabic label of a question's intent.
    static QString label(const nlohmann::json& question);
};
