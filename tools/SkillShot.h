// A catalog skill's session opened on one question of its bank (to look at its statement, options
// and figure), instead of the engine's own first choice. Only the snapshot tool uses this.
#pragma once
#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveSessionScreen.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "lessons/ChapterConfidence.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace SkillShot {

// "skill" or "skill:question id"; sets the hand-off the library sets before opening the screen.
inline void request(const QString& spec) { AdaptiveSkillLibrary::set_selected_skill_id(spec.section(':', 0, 0)); }

// Past the intro: the named question alone, served in the engine's current phase, else the
// engine's own first question.
inline bool ask(QWidget* current, const QString& spec) {
    auto* screen = qobject_cast<AdaptiveSessionScreen*>(current);
    if (!screen || !screen->model()) {
        std::fprintf(stderr, "qalamiro-snap: the skill session did not start for %s\n", qPrintable(spec));
        return false;
    }
    const std::string id = spec.section(':', 1).toStdString();
    if (!id.empty()) {
        nlohmann::json& bank = screen->model()->bank();
        nlohmann::json only = nlohmann::json::array();
        for (const nlohmann::json& q : bank)
            if (q.value("id", "") == id) only.push_back(q);
        if (only.empty()) {
            std::fprintf(stderr, "qalamiro-snap: no question %s in the bank\n", id.c_str());
            return false;
        }
        only[0]["kind"] = screen->model()->phase();
        only[0]["beginner_only"] = false;
        bank = std::move(only);
    }
    screen->_show_next();
    // The chapter self-assessment asked before the first question would cover it.
    for (ChapterConfidence* prompt : screen->window()->findChildren<ChapterConfidence*>()) prompt->close_prompt();
    return true;
}

}  // namespace SkillShot
