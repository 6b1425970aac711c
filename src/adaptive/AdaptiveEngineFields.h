#pragma once
// For the engines' sources only: the fields of one session.
#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveTerms.h"

#include <nlohmann/json.hpp>

#include <map>
#include <unordered_set>

struct AdaptiveChainEngine::Fields {
    nlohmann::json bank = nlohmann::json::array();
    nlohmann::json state = nlohmann::json::object();
    std::string phase = AdaptivePhase::DIAGNOSTIC;
    nlohmann::json pending = nlohmann::json::object();
    nlohmann::json used = nlohmann::json::array();
    nlohmann::json session_events = nlohmann::json::array();
    std::string session_id;
    qint64 now = 0;
    int diagnostic_correct = 0;
    int practice_streak = 0;
    int practice_failures = 0;
    int assessment_streak = 0;
    int support_count = 0;
    int support_correct = 0;
    std::string session_cause;
    bool ended = false;
    std::string stop_reason;
    // The bank's fingerprints by position, computed on first need; dropped whenever the bank may
    // have changed.
    std::vector<std::string> prints;
    bool prints_known = false;
    // The state's exposure as sets, read once at set-up and kept up to date by the engine, the
    // state's only writer: assessed ids (exposed_assessment and history), every exposed id, and
    // the stored exposure fingerprints.
    std::unordered_set<std::string> assessed_ids;
    std::unordered_set<std::string> exposed_ids;
    std::unordered_set<std::string> stored_prints;

    // The catalog-skill engine's own.
    nlohmann::json config = nlohmann::json::object();
    std::function<nlohmann::json(const std::string&)> support_loader;
    std::map<std::string, bool> loaded_foundations;
    bool prefer_concrete_start = false;
    bool beginner_session = false;
    std::string beginner_level;
};
