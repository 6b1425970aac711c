#pragma once
#include <QString>
#include <array>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The day-by-day study plan of each learner context key: one tab-indented file per key in a folder
// of the data folder, refused whole when any rule fails and never repaired, replaced or deleted
// when it is bad. No instances; the plan screen builds the record and hands it over whole.
class StudyPlanStore {
public:
    static constexpr const char* DIRECTORY = "study_plans_v2";
    static constexpr std::array<int, 4> DAY_CHOICES = {15, 30, 45, 60};
    static constexpr std::array<int, 4> MIN_CHOICES = {10, 15, 20, 30};
    static constexpr qint64 MAX_BYTES = 1048576;
    static constexpr int MAX_MODULE_LENGTH = 256;
    static constexpr int MAX_CARDS = 40;

    // The learner context key of the current learner; empty without a profile or an identity.
    static QString key(const QObject* root = nullptr);
    static bool valid(const nlohmann::json& value, const QString& owner);
    // Four digits, two, two; 2000 … 2200; a day the month has.
    static bool date_valid(const QString& date);
    // {"ok": true, "state": {}} when there is no plan, {"ok": true, "state": plan}, or {"ok": false,
    // "error": "invalid_owner" | "read_failed" | "invalid_plan"}. A relative directory is taken
    // inside the data folder.
    static nlohmann::json load_plan(const QString& owner, const QString& directory = DIRECTORY);
    // True only when the record is the file on disk; a refusal leaves the earlier file as it was.
    static bool save_plan(const QString& owner, const nlohmann::json& state, const QString& directory = DIRECTORY);
    // The day offset days after start, counted in universal time; empty for an invalid start.
    static QString calendar_date(const QString& start, int offset);

    static QString path_of(const QString& owner, const QString& directory = DIRECTORY);
    static bool hexadecimal(const QString& owner);
    static bool day_choice(qint64 days);
    static bool minute_choice(qint64 minutes);
};
