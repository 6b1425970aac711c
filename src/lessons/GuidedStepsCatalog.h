#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The seven guided written-step modules: their packaged files, read once per process and kept as
// main-loop metadata, and which of them the current learner may use. No state of its own; callers
// get deep copies or fresh summaries, never the cached objects.
class GuidedStepsCatalog {
public:
    static const QStringList IDS;  // in catalog order, the order of every list returned here
    static constexpr const char* CACHE_KEY = "guided_steps_catalog";

    static QString file_of(const QString& id);  // "curriculum/guided_steps/<id>.json"
    // The chapter the module asks the self-assessment about; "" for an unknown id.
    static QString chapter(const QString& id);

    // The module file's object; empty when the id is not a module or the file holds no object.
    static nlohmann::json module(const QString& id);
    // {id, title, level, streams, kind, task_count}, or empty.
    static nlohmann::json metadata(const QString& id);
    // The profile's year is the module's level and its effective stream is among the module's.
    static bool eligible(const QObject* root, const QString& id);
    // [{id, title}] of the eligible modules.
    static nlohmann::json available(const QObject* root);

private:
    friend class GuidedStepsStore;  // validates states against the module without copying it
    static std::shared_ptr<const nlohmann::json> cached(const QString& id);
};
