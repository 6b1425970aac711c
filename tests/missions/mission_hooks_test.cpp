// What other parts of the app read of the missions: the hub's mission and dream cards, the review
// quiz's and the chapter check's stand-in pool.
#include "MissionGameFixture.h"

#include "app/Startup.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"
#include "engine/Services.h"
#include "home/HubLinks.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/DreamStudyPlan.h"
#include "quiz/QuizRound.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyAdvice.h"

using nlohmann::json;

namespace {
// All five ids begin with "dream", which is how the review test tells these cards from those of
// the general deck. Year, stream and module match the 1AS science_core learner set there.
json dream_deck() {
    json cards = json::array();
    for (int i = 0; i < 5; ++i)
        cards.push_back(MissionGameFixture::card("dream" + std::to_string(i), "1AS",
                                                 {{"module", "M1"}, {"streams", {"science_core"}}}));
    return cards;
}
}  // namespace

class MissionHooksTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        // The links are shared by the whole process, so they are cleared before the screens are
        // registered and again in TearDown; no test then sees the hooks of the one before.
        HubLinks::reset();
        Startup::register_screens();
        ScreenRegistry::instance().add(DailyFocusMissionGame::PATH, [] { return new DailyFocusMissionGame; });
    }
    void TearDown() override {
        HubLinks::reset();
        MissionGameFixture::TearDown();
    }
};

TEST_F(MissionHooksTest, TheHubReadsTheMissionAndTheInterest) {
    package_calendars();
    json pool = json::array();
    for (int i = 0; i < 4; ++i)
        pool.push_back(card("b" + std::to_string(i), "4AM", {{"streams", {"bem"}}, {"school_phase_id", "p0"}, {"school_skill", std::to_string(i)}}));
    deck(QStringLiteral("4AM_SCHOOL_VARIANTS"), pool);
    write_data(QString::fromLatin1(DailyFocusMissionGame::SCHOOL_SAVE), R"({"2026-2027/4AM/bem":0})");
    auto& links = HubLinks::links();
    // The links are callables that may be unset, so both are checked before they are called.
    ASSERT_TRUE(links.focus_mission_done_today && links.dream_goal);
    EXPECT_FALSE(links.focus_mission_done_today(QStringLiteral("4AM")));
    play(open_as<DailyFocusMissionGame>(DailyFocusMissionGame::PATH));
    EXPECT_TRUE(links.focus_mission_done_today(QStringLiteral("4AM")));
    // The finished mission counts for the level it was played at; asking for another level still
    // gives false.
    EXPECT_FALSE(links.focus_mission_done_today(QStringLiteral("3AS")));

    // Before a goal is chosen the map is empty. After set_goal the same link returns the goal, so
    // it reads the current state on each call.
    EXPECT_TRUE(links.dream_goal().isEmpty());
    ASSERT_TRUE(DreamStudyPlan::set_goal(QStringLiteral("design")));
    const QVariantMap goal = links.dream_goal();
    EXPECT_EQ(goal.value("id"), "design");
    EXPECT_EQ(goal.value("label"), QStringLiteral("التصميم والفنون"));
    EXPECT_EQ(goal.value("bridge"), DreamStudyPlan::bridge());
}

TEST_F(MissionHooksTest, TheDreamPoolStandsInForAnEmptyGeneralDeck) {
    learner(QStringLiteral("1AS"), QStringLiteral("science_core"));
    deck(QStringLiteral("ported/ALL"), json::array({card("other", "3AS", {{"module", "M1"}})}));  // nothing for a 1AS learner
    deck(QStringLiteral("DREAM_FOUNDATIONS"), dream_deck());
    auto* review = open_as<ReviewTodayGame>(ReviewTodayGame::PATH);
    ASSERT_NE(review, nullptr);
    // An empty list would pass the loop below without checking anything, so it is ruled out first.
    ASSERT_FALSE(review->_rounds.isEmpty());
    for (const QVariantMap& round : review->_rounds) EXPECT_TRUE(QuizRound::text(round, "id").startsWith("dream"));
    const json cards = StudyAdvice::cards(stage, QStringLiteral("1AS"), QStringLiteral("M1"));
    // All five dream cards come through here as well, so the advice takes the same replacement
    // pool as the review quiz.
    EXPECT_EQ(cards.size(), 5u);
}
