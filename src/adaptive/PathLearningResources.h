#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// What opening a path resource gave: the navigation's answer, or our refusal.
enum class ResourceOpen { Success, Busy, NotFound, CannotCreate, NotConfigured, Unauthorized };

// The supporting resources of the path's goal skill (a related lesson, an animated explainer, a
// graph-calculator task, the year's exercise series) and their opening inside the resource host.
// Resources help understanding and never count as evidence: nothing here touches a skill state.
class PathLearningResources {
public:
    static inline const QString HOST = QStringLiteral("ui/PathResourceHost");
    static constexpr const char* CACHE_KEY = "path_lesson_metadata";
    static const nlohmann::json SCENES;          // kind -> embedded screen
    static const nlohmann::json TOPICS;          // goal -> explainer topic
    static const nlohmann::json GRAPH;           // goal -> graph task text
    static const nlohmann::json MODULE_LESSONS;  // year -> catalog module -> lesson modules
    static const nlohmann::json PREFERRED_2AS;   // goal -> the lesson module listed first in 2AS

    // The request the host reads and clears when it starts.
    static QString requested_kind;
    static QString requested_goal;
    static QString requested_owner;

    // Lesson rows {file, title, level, module, streams} related to an eligible goal, in list order.
    static nlohmann::json lessons(const QObject* root, const QString& goal);
    static QString topic(const QObject* root, const QString& goal);
    // {kind, title, task[, topic]} in the order lesson, explainer, graph, series; an option whose
    // screen is not registered is left out.
    static nlohmann::json options(const QObject* root, const QString& goal);
    static bool offers(const QObject* root, const QString& goal, const QString& kind);
    static ResourceOpen open(const QObject* root, const QString& owner, const QString& goal, const QString& kind);
    // The packaged lesson rows, read once per process.
    static nlohmann::json lesson_rows();
};
