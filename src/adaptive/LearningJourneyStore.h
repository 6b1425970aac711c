#pragma once
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The small-wins ledger: three fresh correct answers a day, per learner, with the item keys that
// already counted. No streak, no penalty. Static operations over one small file per learner,
// `learning_journey_v1/<learner context key>.json`, read and checked whole on every call.
class LearningJourneyStore {
public:
    static const QString DIRECTORY;  // "learning_journey_v1"
    static constexpr int GOAL = 3;
    static constexpr int MAX_SEEN = 128;
    static constexpr qint64 MAX_BYTES = 32768;
    static constexpr const char* REVISION_KEY = "learning_journey_revision";

    static bool available(const QObject* root);
    static QString today();
    static bool valid(const nlohmann::json& value, const QString& owner);
    // {ok, count, goal, complete, line}; empty when the ledger is not available.
    static nlohmann::json snapshot(const QObject* root);
    static QString progress_line(const QObject* root);
    static qint64 revision();

    // {"added": false} | {"added": false, "error": "ledger_read" | "clock" | "ledger_save"} |
    // {"added": true, "count", "complete", "message"}.
    static nlohmann::json record_mcq(const QObject* root, const QString& skill_id, const QString& expected_key);
    static nlohmann::json record_written(const QObject* root, const QString& module_id, const QString& expected_key);

    static QString file_path(const QString& owner);
    // {"ok": true, "state"} or {"ok": false, "error": "context" | "read" | "corrupt"}.
    static nlohmann::json _load(const QObject* root);
    static bool _save(const QObject* root, const QString& owner, const nlohmann::json& data);
    // The shared recording step: event, its item key and win type.
    static nlohmann::json _record(const QObject* root, const nlohmann::json& event, const QString& item_key,
                                  const QString& type);

    // A JSON integer, or a finite real without a fractional part.
    static bool whole(const nlohmann::json& value);
};
