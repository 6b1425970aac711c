#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

// The calm texts of the daily mission and the log of the days a pupil finished it, per school
// year: {"<year>": {"days": [day, ...], "last_correct": n, "last_total": n}}, written compact.
// No instances; the log is read from its file at every call.
class StudyEncouragement {
public:
    static constexpr const char* SAVE = "study_encouragement.json";
    static constexpr int MAX_DAYS = 120;

    // The whole log; an empty object when the file is missing or cannot be used.
    static nlohmann::json read();
    // Done today, welcome back after a break, or the tip of the day (the same all day everywhere).
    static QString daily_message(const QString& year, const QString& day);
    // The line after an answer; index is the question's place in the mission, from 0.
    static QString feedback(bool correct, bool old_error, int index);
    // Logs the first completion of a day; a later one that day changes nothing.
    static void record_completion(const QString& year, const QString& day, int correct, int total);
    // Logged days of year from day back to six days before it.
    static int weekly_days(const QString& year, const QString& day);
    static QString finish_message(const QString& year, const QString& day, int correct, int total);
};
