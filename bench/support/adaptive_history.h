/*
 * Builds a learner's history in memory as a JSON array, the same for the same arguments, and keeps
 * no state between calls.
 */
#pragma once
// A learner's adaptive answer history as the store keeps it: right, unassisted practice answers
// over 300 earlier questions, the newest last at `last`.
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <string>

// Timestamps rise by one and end just before last: with 1,000 events they run from last - 1000 to
// last - 1. Question and fingerprint share i % 300, so event 300 repeats both from event 0. Adding
// 1000 keeps the number at four digits, so each fingerprint has 64 characters. Zero events give an
// empty array.
inline nlohmann::json answered_history(int events, const std::string& skill, qint64 last) {
    nlohmann::json history = nlohmann::json::array();
    for (int i = 0; i < events; ++i)
        history.push_back({{"session_id", "s" + std::to_string(i / 14)},
                           {"question_id", "old" + std::to_string(i % 300)},
                           {"skill_id", skill},
                           {"family", "family_1"},
                           {"fingerprint", std::string(60, 'a') + std::to_string(1000 + i % 300)},
                           {"evidence_policy", 1},
                           {"phase", "practice"},
                           {"pedagogy_intent", "application"},
                           {"pedagogy_rank", 2},
                           {"scaffolded", true},
                           {"option_id", "a"},
                           {"correct", true},
                           {"assisted", false},
                           {"cause", ""},
                           {"source", "answer"},
                           {"timestamp", last - events + i}});
    return history;
}
