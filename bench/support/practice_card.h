#pragma once
// A multiple-choice card as the packaged banks have them, for benchmark decks: card i has its
// correct option at i mod 4. Callers add the year, module and whatever else their deck needs.
#include <nlohmann/json.hpp>

#include <string>

inline nlohmann::json practice_card(int i, const std::string& question) {
    return {{"id", "card_" + std::to_string(i)},
            {"question", question},
            {"hint", "استعمل قاعدة اشتقاق كثير الحدود"},
            {"visual_reveal_steps", {"نشتق كل حد", "نجمع النتائج"}},
            {"options",
             {{{"text", "$2x+3$"}, {"is_correct", i % 4 == 0}},
              {{"text", "$3x^2+3$"}, {"is_correct", i % 4 == 1}},
              {{"text", "$x+3$"}, {"is_correct", i % 4 == 2}},
              {{"text", "$4x^3+3$"}, {"is_correct", i % 4 == 3}}}}};
}
