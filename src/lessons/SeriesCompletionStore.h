#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

// The exercise series' self-assessment marks, one file per learner context key:
// `series_completion_v1/<owner>.json` = {"owner", "modules": {module: {card id: mastered}}}. Every
// read checks the whole file; a damaged or foreign file is refused, never repaired, so it blocks
// later marks of that learner rather than being written over. No state of its own.
class SeriesCompletionStore {
public:
    static const QString DIRECTORY;  // "series_completion_v1", in the data folder
    static constexpr qint64 MAX_BYTES = 2097152;
    static constexpr int MAX_MODULE_CHARS = 128;
    static constexpr int MAX_CARD_CHARS = 512;

    // {"ok": true, "modules": {...}} (empty without a file) or {"ok": false}.
    static nlohmann::json load_state(const QString& owner);
    // True when the mark is on disk.
    static bool record(const QString& owner, const QString& module, const QString& id, bool mastered);
    // {"ok", "done", "total", "complete"} of the cards' ids in that module.
    static nlohmann::json progress(const QString& owner, const QString& module, const nlohmann::json& cards);

    static QString file_path(const QString& owner);
    static bool valid_owner(const QString& owner);
    // A card's id as text ("5" for a number); empty when it has none.
    static QString card_id(const nlohmann::json& card);
};
