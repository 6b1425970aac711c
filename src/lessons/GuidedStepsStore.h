#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// One progress file per learner and guided-steps module, `guided_steps_v1/<key>.json`, checked
// whole on every read and write and written atomically. No state of its own. The key a caller took
// when it opened a module is its guard against a change of learner before it saves.
class GuidedStepsStore {
public:
    static const QString DIRECTORY;  // "guided_steps_v1", in the data folder
    static constexpr qint64 MAX_BYTES = 524288;
    static constexpr int SCHEMA = 1;
    static constexpr int MAX_LIST = 200;  // of `seen` and of `history`

    // SHA-256 of "<learner context key>|<module id>"; empty without a learner or for an unknown id.
    static QString key(const QObject* root, const QString& module_id);
    // A well-formed state of that module, as its packaged file reads now.
    static bool valid(const nlohmann::json& value, const QString& module_id);
    // {"ok": true, "state": {...}} (empty when the learner has no file yet) or {"ok": false,
    // "error": "access" | "identity" | "read" | "corrupt"}.
    static nlohmann::json load_state(const QObject* root, const QString& module_id);
    // True when the file was replaced by the state.
    static bool save(const QObject* root, const QString& module_id, const QString& expected_key,
                     const nlohmann::json& state);

    static QString file_path(const QString& key);
};
