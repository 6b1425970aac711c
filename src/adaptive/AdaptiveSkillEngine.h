#pragma once
#include "adaptive/AdaptiveChainEngine.h"

#include <map>

// The session engine of every catalog skill other than the chain rule: the core of
// AdaptiveChainEngine with the skill's own targets, foundations routed from the session's cause
// and loaded on first need, and beginner sessions.
class AdaptiveSkillEngine : public AdaptiveChainEngine {
public:
    using SupportLoader = std::function<nlohmann::json(const std::string& skill_id)>;

    void setup(nlohmann::json questions, nlohmann::json previous, qint64 timestamp, const std::string& token,
               const nlohmann::json& definition);

    // The skill to recommend as foundation work: the routed foundation of the session's cause,
    // else the skill itself.
    std::string recommended_foundation() const;

    const nlohmann::json& config() const;
    void set_support_loader(SupportLoader loader);
    // Which foundations were asked for this session, and whether any support question came back.
    const std::map<std::string, bool>& loaded_foundations() const;
    bool prefer_concrete_start() const;
    void set_prefer_concrete_start(bool value);
    bool beginner_session() const;
    const std::string& beginner_level() const;
    void set_beginner_level(const std::string& year);

protected:
    std::string main_target() const override;
    std::string support_target() override;
    void before_candidates() override;
    bool admits(const nlohmann::json& question, const std::string& target) const override;
    void narrow(std::vector<const nlohmann::json*>& candidates) override;
    void after_assessment_wrong() override;
    void after_assessment_assisted() override;
    QString prerequisite_advice() const override;

private:
    bool fresh_diagnostic_start() const;
};
