#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The short encouraging lines shown around learning: after an answer, above a quiz's study advice,
// at the end of a skill session and as the greeting of the day. They never grade the learner: an
// answer reached with help is told apart from one reached alone, and a small step or a rest is
// always a fair choice. No state.
class StudyMotivation {
public:
    static const QString SMALL_STEP;

    // variant picks the line within its group, counting back from the end when negative.
    static QString answer(bool correct, bool assisted, bool corrected_here = false, int variant = 0);
    // row: a study advice row of the quiz just played; previous: the stored row of the same topic
    // from before the quiz, counted only when it is older than row.
    static QString session(const nlohmann::json& row, const nlohmann::json& previous);
    // events: answers of one skill session, with `phase`, `assisted` and `correct`.
    static QString skill(const nlohmann::json& events);
    static QString daily(QObject* root);
};
