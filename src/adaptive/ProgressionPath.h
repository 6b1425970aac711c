#pragma once
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The path towards understanding: from the saved results only, what the sensible next step towards
// one goal skill is. A foundation is proposed only along an explicit link (the tables below or a
// cause route of the goal's catalog entry) and only to a skill the catalog marks as a foundation.
// `plan` is pure; `live` gathers the states it needs.
class ProgressionPath {
public:
    static const nlohmann::json FOUNDATIONS;        // goal -> foundation ids, in preference order
    static const nlohmann::json CAUSE_FOUNDATIONS;  // goal -> cause -> foundation, when the entry has no route
    static const nlohmann::json WRITTEN;            // goal -> guided written-step module
    static inline const QString SCENE = QStringLiteral("ui/ProgressionPathScreen");
    static constexpr qint64 RECENT_SECONDS = 30 * 86400;

    static QString cause_foundation(const nlohmann::json& definition, const QString& cause);
    static nlohmann::json foundations(const QString& goal, const nlohmann::json& definitions);
    static bool recent_independent(const nlohmann::json& state, qint64 now);
    // definitions and states keyed by skill id; an empty record when goal is not defined.
    static nlohmann::json plan(const QString& goal, const nlohmann::json& definitions, const nlohmann::json& states,
                               qint64 now, bool foundation_first = false);
    // The plan for the current learner with its display fields; {"error": "read", "goal"} when a
    // needed state cannot be read; empty for a coming-soon year or a goal that is not eligible.
    static nlohmann::json live(const QObject* root, const QString& goal, bool foundation_first = false, qint64 now = -1);
};

// The learner's chosen goal and basics-first preference: `progression_path_v1/<context key>.json`,
// four keys, checked whole, never repaired and never written over when unreadable.
class ProgressionPathStore {
public:
    static const QString DIRECTORY;  // "progression_path_v1"
    static constexpr qint64 MAX_BYTES = 4096;
    static constexpr int GOAL_LIMIT = 127;

    static bool available(const QObject* root);
    static bool valid(const nlohmann::json& value, const QString& owner);
    // {"ok": true, "choice"} (empty without a file) or {"ok": false, "error": "access" | "read" |
    // "corrupt" | "ineligible"}.
    static nlohmann::json load_choice(const QObject* root);
    static bool save_choice(const QObject* root, const QString& owner, const QString& goal, bool foundation_first);
    static QString file_path(const QString& owner);
};
