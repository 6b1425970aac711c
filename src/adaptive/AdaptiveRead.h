#pragma once
// For this folder's sources only: tolerant reads of bank questions, events and states, so a field
// of the wrong type reads as absent instead of throwing.
#include "adaptive/AdaptiveTerms.h"
#include "engine/Numbers.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

namespace AdaptiveRead {

// A text field, or fallback when it is absent or not a text.
inline std::string text(const nlohmann::json& record, const char* key, const std::string& fallback = {}) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A text field, or fallback when it is absent, not a text or empty.
inline std::string nonempty(const nlohmann::json& record, const char* key, const std::string& fallback) {
    std::string value = text(record, key);
    return value.empty() ? fallback : value;
}

// Whether a field holds exactly this boolean.
inline bool is(const nlohmann::json& record, const char* key, bool expected) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>() == expected;
}

// A boolean field, or fallback when it is absent or not a boolean.
inline bool flag(const nlohmann::json& record, const char* key, bool fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

inline bool is_list(const nlohmann::json& record, const char* key) {
    return record.is_object() && record.contains(key) && record[key].is_array();
}

// pedagogy_rank, else difficulty, else 2, as a whole number; held to the safe integers so the
// score's arithmetic cannot overflow.
inline qint64 rank(const nlohmann::json& question) {
    for (const char* key : {"pedagogy_rank", "difficulty"}) {
        if (!question.is_object()) break;
        auto it = question.find(key);
        if (it != question.end() && it->is_number()) return Numbers::whole(*it, Numbers::SIGNED, 2);
    }
    return 2;
}

inline std::string intent(const nlohmann::json& record) {
    return nonempty(record, "pedagogy_intent", AdaptiveIntent::APPLICATION);
}

inline std::string idea(const nlohmann::json& record) { return text(record, "family") + "|" + intent(record); }

inline bool assessment_phase(const std::string& phase) {
    return phase == AdaptivePhase::TRANSFER || phase == AdaptivePhase::DELAYED;
}

// 64 hexadecimal characters (item keys, completion hashes).
inline bool hex64(const nlohmann::json& v) {
    if (!v.is_string() || v.get_ref<const std::string&>().size() != 64) return false;
    for (char c : v.get_ref<const std::string&>())
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A local day as YYYY-MM-DD: ten characters, digits and two hyphens.
inline bool day_text(const nlohmann::json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 10) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i == 4 || i == 7 ? s[i] != '-' : !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A whole-number field held to the safe integers; 0 when absent or not a number.
inline qint64 whole_field(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return 0;
    auto it = record.find(key);
    return it == record.end() ? 0 : Numbers::whole(*it, Numbers::SIGNED);
}

// A state's or summary's status, `not_assessed` when absent.
inline std::string status(const nlohmann::json& state) { return nonempty(state, "status", AdaptiveStatus::NOT_ASSESSED); }

// Whether the skill has answers: a summary's has_history, else a whole state's history.
inline bool answered(const nlohmann::json& state) {
    if (!state.is_object()) return false;
    auto flag = state.find("has_history");
    if (flag != state.end() && flag->is_boolean()) return flag->get<bool>();
    return is_list(state, "history") && !state["history"].empty();
}

}  // namespace AdaptiveRead
