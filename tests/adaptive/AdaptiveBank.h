#pragma once
// Small question banks built in each test: every question with options "a" (right), "b" (a
// wrong option revealing `cause`) and "c" (wrong, with no misconception), and a chosen fingerprint.
#include <nlohmann/json.hpp>

#include <string>

namespace AdaptiveBank {

// A 64-hex fingerprint that names its number, so a failing test shows which item it was.
inline std::string print(int n) {
    std::string digits = std::to_string(n);
    return std::string(64 - digits.size(), 'f') + digits;
}

struct Item {
    std::string id;
    std::string kind;
    std::string skill = "chain_power";
    std::string family = "f1";
    std::string intent = "application";
    int rank = 2;
    int fingerprint = 0;  // 0: none given, the statement decides; -1: no statement at all
    std::string cause = "missing_inner";
};

inline nlohmann::json question(const Item& item) {
    nlohmann::json q = {
        {"id", item.id},
        {"kind", item.kind},
        {"skill_id", item.skill},
        {"family", item.family},
        {"pedagogy_intent", item.intent},
        {"pedagogy_rank", item.rank},
        {"question", "سؤال " + item.id},
        {"options",
         {{{"id", "a"}, {"latex", "1"}},
          {{"id", "b"}, {"latex", "2"}, {"misconception_id", item.cause}},
          {{"id", "c"}, {"latex", "3"}}}},
        {"correct_option_id", "a"},
    };
    if (item.fingerprint > 0) q["evidence_source_fingerprint"] = print(item.fingerprint);
    if (item.fingerprint < 0) q.erase("question");
    return q;
}

inline nlohmann::json bank(std::initializer_list<Item> items) {
    nlohmann::json out = nlohmann::json::array();
    for (const Item& item : items) out.push_back(question(item));
    return out;
}

}  // namespace AdaptiveBank
