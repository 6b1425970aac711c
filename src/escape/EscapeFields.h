/*
 * Reads values out of a session's JSON by checking presence, type and index before converting, so
 * a null or empty session gives 0, false or the caller's fallback instead of an exception.
 */
#pragma once
#include <nlohmann/json.hpp>

// Tolerant reads of a session's fields for the escape screen: a missing or mistyped field reads
// as its fallback.
namespace EscapeFields {

inline int steps_of(const nlohmann::json& session, int topic) {
    const auto steps = session.find("steps");
    if (steps == session.end() || !steps->is_array() || topic < 0 || topic >= int(steps->size())) return 0;
    // With steps [3, "x"], topic 0 gives 3, while topic 1 (a string) and topic 2 (past the end)
    // both give 0.
    return (*steps)[size_t(topic)].is_number_integer() ? (*steps)[size_t(topic)].get<int>() : 0;
}

inline bool flag_of(const nlohmann::json& session, const char* key) {
    const auto it = session.find(key);
    return it != session.end() && it->is_boolean() && it->get<bool>();
}

inline bool flag_at(const nlohmann::json& session, const char* key, int index) {
    const auto it = session.find(key);
    if (it == session.end() || !it->is_array() || index < 0 || index >= int(it->size())) return false;
    const auto& v = (*it)[size_t(index)];
    return v.is_boolean() && v.get<bool>();
}

inline int int_of(const nlohmann::json& session, const char* key, int fallback) {
    const auto it = session.find(key);
    return it != session.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace EscapeFields
