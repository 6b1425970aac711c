#pragma once
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One adaptive session on one skill: at most 14 multiple-choice questions, phase by phase, and
// what the answers mean for the learner's adaptive skill state. A plain object: no files, no
// screen, no clock and no randomness of its own (the caller sets now; ties rotate with the size of
// the history), so the same bank, state and answers always give the same session.
//
// This class is the family's core and serves the chain-rule skill; AdaptiveSkillEngine overrides
// only what differs for a catalog skill.
class AdaptiveChainEngine {
public:
    static constexpr int MAX_QUESTIONS = 14;
    static constexpr qint64 RETENTION_SECONDS = 86400;
    static constexpr int SCHEMA_VERSION = 1;

    AdaptiveChainEngine();
    virtual ~AdaptiveChainEngine();
    AdaptiveChainEngine(const AdaptiveChainEngine&) = delete;
    AdaptiveChainEngine& operator=(const AdaptiveChainEngine&) = delete;

    // Labels of statuses and chain-rule causes, used by every screen for every skill.
    static QString status_label(const QString& status);
    static QString cause_label(const QString& cause);

    // The bank and the previous state are taken by value: a caller that hands them over with
    // std::move saves a copy of a full history.
    void setup(nlohmann::json questions, nlohmann::json previous, qint64 timestamp, const std::string& token);
    // The question to show (the pending one again while unanswered), or an empty record once the
    // session has ended.
    nlohmann::json next_question();
    // {"accepted": false} when refused; else accepted, correct, cause, phase, next_phase, ended.
    nlohmann::json submit(const std::string& option_id, bool assisted = false);
    void finish(const std::string& reason);
    QString recommendation() const;

    // The fields, by their names.
    nlohmann::json& bank();  // the daily mission may replace it right after set-up
    const nlohmann::json& bank() const;
    const nlohmann::json& state() const;
    const std::string& phase() const;
    const nlohmann::json& pending() const;
    const nlohmann::json& used() const;
    const nlohmann::json& session_events() const;
    const std::string& session_id() const;
    qint64 now() const;
    void set_now(qint64 seconds);
    int diagnostic_correct() const;
    int practice_streak() const;
    int practice_failures() const;
    int assessment_streak() const;
    int support_count() const;
    int support_correct() const;
    const std::string& session_cause() const;
    bool ended() const;
    const std::string& stop_reason() const;

protected:
    // What a catalog skill does differently; the defaults are the chain-rule skill's.
    virtual std::string main_target() const;
    // The target of the support phase, or empty when none can be had (the session then ends).
    virtual std::string support_target();
    virtual void before_candidates() {}
    virtual bool admits(const nlohmann::json& question, const std::string& target) const;
    virtual void narrow(std::vector<const nlohmann::json*>& candidates) {}
    virtual void after_assessment_wrong();
    virtual void after_assessment_assisted();
    virtual QString prerequisite_advice() const;

    void set_phase(const std::string& phase);
    void bank_changed();
    void reset_support();
    qint64 shown() const;

    struct Fields;
    std::unique_ptr<Fields> _f;

private:
    void set_session_cause(const std::string& cause, bool assisted, const std::string& answered_in);
    void independent_check(const std::string& answered_in);
    const std::vector<std::string>& bank_prints();
    // For each bank question, whether transfer and delayed may still show it.
    std::vector<bool> unassessed();
};
