#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <nlohmann/json_fwd.hpp>

// One learner's work in one guided-steps module: which step to show, the verdict on each answer
// (through StepMath, so a text it cannot read is never counted), the support question after a
// wrong answer, the finished task with its status and review date, and the next task. Help and
// guided steps never count as independent success. No files and no display: the screen saves the
// state after every change.
class GuidedStepsEngine {
public:
    static constexpr int MAX_HISTORY = 200;
    static constexpr qint64 DAY = 86400;

    struct Result {
        bool supported = false;
        bool correct = false;
        QString message;
    };

    GuidedStepsEngine();
    ~GuidedStepsEngine();
    GuidedStepsEngine(const GuidedStepsEngine&) = delete;
    GuidedStepsEngine& operator=(const GuidedStepsEngine&) = delete;

    // Loads the module, takes a copy of the previous state (or a new record) and, when it has no
    // task, gives the first one in phase guided.
    void setup(const QString& module_id, const nlohmann::json& previous, qint64 now);

    const nlohmann::json& definition() const { return *_definition; }
    const nlohmann::json& state() const { return *_state; }
    void set_state(const nlohmann::json& state);  // a copy taken before an answer, put back
    qint64 now() const { return _now; }
    void set_now(qint64 now) { _now = now; }

    bool proof() const;
    QString phase() const;
    bool finished() const;
    bool support_pending() const;
    int step_index() const;
    int step_count() const;

    nlohmann::json task() const;
    nlohmann::json current() const;
    nlohmann::json support() const;
    Result submit(const QString& answer);
    Result answer_support(const QString& answer);
    nlohmann::json reveal_support();
    nlohmann::json hint();
    bool next(qint64 now, bool optional = false);
    QString summary() const;

private:
    const nlohmann::json* task_ref() const;
    bool choose(const char* phase);
    void finish();

    QString _module;
    std::unique_ptr<nlohmann::json> _definition;
    std::unique_ptr<nlohmann::json> _state;
    qint64 _now = 0;
};
