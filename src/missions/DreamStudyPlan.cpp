#include "missions/DreamStudyPlan.h"

#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/ContentTags.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>

using nlohmann::json;

namespace {
std::string text_field(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A card shows its `question`, or its `prompt` when it has none.
std::string question_of(const json& card) {
    std::string question = text_field(card, "question");
    return question.empty() ? text_field(card, "prompt") : question;
}

std::string without_spaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

bool blank(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

// Rules 2 to 4: four options, one marked correct, four distinct texts that are not blank.
bool four_good_options(const json& card) {
    auto options = card.find("options");
    if (options == card.end() || !options->is_array() || options->size() != 4) return false;
    int correct = 0;
    std::unordered_set<std::string> texts;
    for (const json& option : *options) {
        if (!option.is_object()) return false;  // a plain option has no text to tell apart
        auto flag = option.find("is_correct");
        if (flag != option.end() && *flag == true) ++correct;
        const std::string text = text_field(option, "text");
        if (blank(text) || !texts.insert(text).second) return false;
    }
    return correct == 1;
}
}  // namespace

json DreamStudyPlan::valid_cards(json pool) {
    json kept = json::array();
    if (!pool.is_array()) return kept;
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    std::unordered_set<std::string> questions;
    for (json& card : pool) {
        if (!card.is_object() || !four_good_options(card)) continue;
        const std::string question = without_spaces(question_of(card));
        if (question.empty() || questions.count(question)) continue;
        if (filter && !filter->passes(ContentTags::of(card))) continue;
        questions.insert(question);
        kept.push_back(std::move(card));
    }
    return kept;
}
