#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The learner context key, and the validated, size-capped, atomically written store of adaptive
// skill states: one JSON file per key in a folder of the data folder. No instance state; the
// summary cache is shared by the whole process.
class AdaptiveChainStore {
public:
    static const QString DIRECTORY;        // "adaptive_chain"
    static constexpr qint64 MAX_BYTES = 2097152;
    static constexpr int SUMMARY_CACHE_LIMIT = 256;

    // SHA-256 (64 lowercase hex digits) of identity|year|effective stream|chain_v1; empty without a
    // learner. Services are global, so the root is only accepted for callers that hold one.
    static QString context(const QObject* root = nullptr);
    static QString identity();  // "GoogleAuth:<id>", "FacebookAuth:<id>" or "local:<id>"; empty when none

    static bool valid_key(const QString& key);
    static bool valid_state(const nlohmann::json& value);

    // {"ok": true, "state": {...}} or {"ok": false, "error": "..."}.
    static nlohmann::json load_state(const QString& key, const QString& directory = DIRECTORY);
    static nlohmann::json load_summary(const QString& key, const QString& directory = DIRECTORY);
    static bool save_state(const QString& key, const nlohmann::json& value, const QString& directory = DIRECTORY);

    static QString state_path(const QString& key, const QString& directory = DIRECTORY);
    static bool summary_cached(const QString& absolute_path);
    static nlohmann::json summary_of(const nlohmann::json& state);
};
