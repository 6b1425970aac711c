// Every packaged skill, answered wrong as a pupil who struggles would until the session stops for
// support: the summary, with its button back to the foundation, fits a small phone and reads right
// to left.
#include "support/AppFixture.h"
#include "support/LayoutCheck.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveSessionScreen.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ChapterConfidence.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Two static helpers feed the test below: one turns a catalog entry into the year and stream to
// sign the pupil in with, the other picks an answer sure to differ from the right one.
class SkillSummaryLayout : public StageFixture {
protected:
    // The first year and stream the skill is taught in.
    static std::pair<QString, QString> learner_of(const json& entry) {
        if (entry.contains("contexts") && entry["contexts"].is_array() && !entry["contexts"].empty()) {
            const json& c = entry["contexts"][0];
            return {QString::fromStdString(c.value("level", "")), QString::fromStdString(c.value("stream", ""))};
        }
        // Entries without contexts carry level and streams themselves. An empty streams list gives
        // an empty stream, because indexing element 0 of an empty const array would be undefined.
        const json streams = entry.value("streams", json::array());
        return {QString::fromStdString(entry.value("level", "")),
                QString::fromStdString(streams.empty() ? std::string() : streams[0].get<std::string>())};
    }
    // A wrong option of the question waiting for an answer.
    static QString wrong_option(const json& question) {
        const std::string right = question.value("correct_option_id", "");
        // The first option whose id differs wins: with "b" correct among a, b and c, the answer is
        // "a". An empty string comes back when no option differs.
        for (const json& option : question.value("options", json::array()))
            if (option.value("id", "") != right) return QString::fromStdString(option.value("id", ""));
        return {};
    }
};

TEST_F(SkillSummaryLayout, AStrugglingPupilsSummaryFitsTheSmallPhoneForEverySkill) {
    stage->resize(360, 640);
    stage->show();
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    ASSERT_TRUE(profile && nav);
    ScreenRegistry::instance().add(AdaptiveSkillScreen::PATH, [](QWidget* parent) { return new AdaptiveSkillScreen(parent); });
    ScreenRegistry::instance().add(QStringLiteral("ui/Elsewhere"), [] { return new Screen; });
    const json entries = AdaptiveSkillLibrary::catalog().value("entries", json::array());
    // A catalog that failed to load would give no entries, and the loop would pass without
    // checking anything.
    ASSERT_GT(entries.size(), 80u);
    int with_foundation = 0;
    for (const json& entry : entries) {
        const QString id = QString::fromStdString(entry.value("id", ""));
        if (id == QLatin1String(AdaptiveSkillLibrary::CHAIN_RULE)) continue;
        SCOPED_TRACE(id.toStdString());
        const auto [year, stream] = learner_of(entry);
        profile->set_identity(QStringLiteral("سارة"), year, stream);
        AdaptiveSkillLibrary::set_selected_skill_id(id);
        // Passing through a blank screen means each skill is entered afresh, not from the previous
        // skill's summary.
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Elsewhere")), NavStatus::Success);
        frames(2);
        ASSERT_EQ(nav->change_scene(AdaptiveSkillScreen::PATH), NavStatus::Success);
        frames(3);
        auto* screen = qobject_cast<AdaptiveSessionScreen*>(stage->current_screen());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->model()) << "the session did not start";
        for (ChapterConfidence* prompt : stage->findChildren<ChapterConfidence*>()) prompt->close_prompt();
        // The bound turns a session that never ends into a failed assertion after the loop instead
        // of a hang.
        for (int asked = 0; asked < 3 * AdaptiveChainEngine::MAX_QUESTIONS && !screen->model()->ended(); ++asked) {
            screen->_show_next();
            // Asking for the next question can itself end the session, and then there is no
            // pending question to answer.
            if (screen->model()->ended()) break;
            screen->_answer(wrong_option(screen->model()->pending()));
        }
        ASSERT_TRUE(screen->model()->ended());
        // When an answer ends the session the loop exits at once, so this call brings up what
        // follows before the layout is measured.
        screen->_show_next();
        frames(2);
        EXPECT_EQ(screen->model()->stop_reason(), "prerequisite_support_needed");
        if (screen->findChild<QAbstractButton*>(QStringLiteral("FoundationButton"))) ++with_foundation;
        // These are expectations, not assertions, so one bad layout is reported under its skill id
        // and the remaining skills are still checked.
        EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    }
    EXPECT_GT(with_foundation, 0);  // the button the long titles widened is on the summaries checked
}

}  // namespace
