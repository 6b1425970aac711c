#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <unordered_set>

// Recognises one item across banks and sessions by its question fingerprint, records what a
// learner has been shown, and judges whether a run of answers counts as independent evidence.
// Class-level operations without state.
class LearningEvidence {
public:
    static constexpr int POLICY_VERSION = 1;

    // A precomputed 64-hex fingerprint as given, else the SHA-256 of the normalised statement;
    // empty for a question without any statement.
    static std::string fingerprint(const nlohmann::json& question);

    struct Exposure {
        std::unordered_set<std::string> ids;
        std::unordered_set<std::string> fingerprints;
    };
    static Exposure exposure(const nlohmann::json& state, const nlohmann::json& bank);
    // {"ids": [...], "fingerprints": [...]}: the same sets, each sorted.
    static nlohmann::json exposed(const nlohmann::json& state, const nlohmann::json& bank);
    // Adds the question's id and fingerprint to the state's exposure lists, each once.
    static void record_exposure(nlohmann::json& state, const nlohmann::json& question);

    static bool confirmed_pattern(const nlohmann::json& events, const std::string& cause);
    // The evidence record of the final run of correct, unassisted answers in phase.
    static nlohmann::json assessment(const nlohmann::json& events, const std::string& phase);
    static QString note(const nlohmann::json& evidence);

    // The compact, key-sorted text of a diagram that goes into its fingerprint: whole numbers as
    // integers, others in their shortest round-trip form, independent of locale.
    static std::string canonical_text(const nlohmann::json& value);
};
