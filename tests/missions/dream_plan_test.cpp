// The dream plan's store, topics and day's cards, and the dream practice.
#include "MissionGameFixture.h"

#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/DreamPracticeGame.h"
#include "missions/DreamStudyPlan.h"
#include "missions/StudyEncouragement.h"
#include "quiz/QuizRound.h"

#include <QFile>
#include <QLabel>

using nlohmann::json;
using Plan = DreamStudyPlan;

namespace {
// A card without an id gives an empty string, so positions in the result still match those in the
// card list.
std::vector<std::string> ids_of(const json& cards) {
    std::vector<std::string> out;
    for (const json& card : cards) out.push_back(card.value("id", ""));
    return out;
}

json topic_cards(const std::string& topic, int n, const std::string& level = "3AS") {
    json cards = json::array();
    for (int i = 0; i < n; ++i)
        cards.push_back(MissionGameFixture::card(topic + "-" + std::to_string(i), level, {{"dream_topic", topic}, {"streams", {"mathematics"}}}));
    return cards;
}
}  // namespace

// The learner set here has the context key 3AS/mathematics. The hand-written plans below use that
// key, so changing this learner would make them read as another stream's.
class DreamPlanTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
};

TEST_F(DreamPlanTest, GoalsAndDismissal) {
    ASSERT_TRUE(Plan::set_goal(QStringLiteral("coding")));
    Plan::dismiss_prompt();
    // Taken after both writes, so the comparison below proves that refusing an unknown interest
    // leaves the file the same byte for byte.
    const QByteArray before = read_data(QString::fromLatin1(Plan::SAVE));
    EXPECT_FALSE(Plan::set_goal(QStringLiteral("astronaut")));
    EXPECT_EQ(read_data(QString::fromLatin1(Plan::SAVE)), before);
    EXPECT_EQ(Plan::goal()["label"], "البرمجة والتكنولوجيا");
    EXPECT_TRUE(Plan::bridge().startsWith(QStringLiteral("تقسيم المشكلة")));
    EXPECT_TRUE(Plan::bridge().endsWith(Plan::BRIDGE_NOTE));
    // An empty id is a valid call that clears the interest, unlike an unknown one. It also resets
    // the dismissal made above, so the prompt may appear again.
    ASSERT_TRUE(Plan::set_goal(QString()));
    const json plan = Plan::read();
    EXPECT_EQ(plan["goal"], "");
    EXPECT_EQ(plan["dismissed"], false);
    EXPECT_TRUE(Plan::goal().empty());
    EXPECT_EQ(Plan::bridge(), Plan::NO_GOAL_BRIDGE);
}

TEST_F(DreamPlanTest, DamagedPlansReadAsEmpty) {
    // The cases go from unparsable text, through an unknown goal with contexts of the wrong type,
    // to a plan that is partly sound. In the last one the entry whose value is 3 is dropped and
    // its valid neighbour survives, so one bad entry does not cost the whole plan.
    const struct Case {
        QByteArray bytes;
        json goal;
        json contexts;
    } cases[] = {
        {"{nope", json::object(), json::object()},
        {R"({"goal":"gone","contexts":[1]})", json::object(), json::object()},
        {R"({"goal":"sport","contexts":{"3AS/mathematics":{"topic":"M1"},"1AS/x":3}})", Plan::goal("sport"),
         {{"3AS/mathematics", {{"topic", "M1"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        write_data(QString::fromLatin1(Plan::SAVE), c.bytes);
        EXPECT_EQ(Plan::goal(), c.goal);
        EXPECT_EQ(Plan::read()["contexts"], c.contexts);
    }
    // A stream switch keeps the interest but not the topic.
    EXPECT_EQ(Plan::state()["topic"], "M1");
    // The last case's file is still on disk here. Its topic is stored under 3AS/mathematics, so
    // the new stream finds no entry, while the goal lies outside the contexts and stays.
    learner(QStringLiteral("3AS"), QStringLiteral("technical_math"));
    EXPECT_TRUE(Plan::state().empty());
    EXPECT_EQ(Plan::goal()["id"], "sport");
}

TEST_F(DreamPlanTest, TopicOfACard) {
    // The rows show the order of precedence: an explicit dream_topic wins over the level and
    // phase, a 4AM card with a phase uses both instead of its module, the review title beats the
    // module, and the module comes last.
    const struct Case {
        json card;
        const char* topic;
    } cases[] = {
        {{{"dream_topic", "T"}, {"level", "4AM"}, {"school_phase_id", "p1"}}, "T"},
        {{{"level", "4AM"}, {"school_phase_id", "p1"}, {"module", "M3"}}, "4AM/p1"},
        {{{"level", "3AS"}, {"module_title", "مراجعة المكتسبات"}, {"module", "M3"}}, "REVIEW"},
        {{{"level", "3AS"}, {"module", "M3"}}, "M3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Plan::topic_id(c.card), c.topic) << c.card.dump();
}

TEST_F(DreamPlanTest, TopicsNeedFourValidCards) {
    // Indexes 0 to 3 are M10, 4 to 8 are m2 and 9 to 12 are M3. The two edits below therefore hit
    // the last m2 card and the first M3 card.
    json cards = topic_cards("M10", 4);
    for (const json& c : topic_cards("m2", 5)) cards.push_back(c);
    for (const json& c : topic_cards("M3", 4)) cards.push_back(c);
    cards[8]["question"] = "سؤال  m2-0";  // the same question as m2-0 but for spaces
    cards[9]["options"][0]["is_correct"] = true;  // M3 is left with three
    deck(QStringLiteral("DREAM_FOUNDATIONS"), cards);
    const json pool = Plan::pool();
    const json topics = Plan::topics(pool);
    // M10 has exactly four cards and m2 four after its duplicate is dropped, so both stay. M3
    // falls below four and is left out.
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0]["id"], "m2");
    EXPECT_EQ(topics[0]["count"], 4);
    EXPECT_EQ(topics[1]["id"], "M10");
    // Letter case is ignored and digits compare as numbers, so 2 comes before 10. A plain string
    // comparison would put M10 first.
    EXPECT_TRUE(Plan::natural_less("M2", "m10"));
    EXPECT_FALSE(Plan::natural_less("M10", "M2"));
}

TEST_F(DreamPlanTest, TheDaysFourCards) {
    const json cards = topic_cards("T", 9);
    const json first = Plan::select_cards(cards, "T", day(), json::object());
    ASSERT_EQ(first.size(), 4u);
    // The choice depends on its arguments alone, so opening the practice again on the same day
    // brings the same cards in the same order.
    EXPECT_EQ(Plan::select_cards(cards, "T", day(), json::object()), first);
    EXPECT_TRUE(Plan::select_cards(cards, "", day(), json::object()).empty());
    // An earlier mistake outside the first four moves to the front; the rest keep their order.
    std::string outside;
    const std::vector<std::string> first_ids = ids_of(first);
    for (const json& c : cards)
        if (std::find(first_ids.begin(), first_ids.end(), c["id"].get<std::string>()) == first_ids.end()) {
            outside = c["id"];
            break;
        }
    // Three seen and one correct means earlier mistakes. T-x has a worse record but is not among
    // the cards, so it must not be brought in.
    const json records = {{outside, {{"seen", 3}, {"correct", 1}}}, {"T-x", {{"seen", 5}, {"correct", 0}}}};
    const json with_mistake = Plan::select_cards(cards, "T", day(), records);
    EXPECT_EQ(with_mistake[0]["id"], outside);
    EXPECT_EQ(with_mistake[1], first[0]);
    bool another_day = false;
    // Two days may happen to draw the same four cards, so one differing day within thirty is
    // enough.
    for (int d = 1; d <= 30 && !another_day; ++d) another_day = Plan::select_cards(cards, "T", day(d), json::object()) != first;
    EXPECT_TRUE(another_day);
}

TEST_F(DreamPlanTest, APerfectPracticeAndTheDayItMarks) {
    deck(QStringLiteral("DREAM_FOUNDATIONS"), topic_cards("T", 6));
    ASSERT_TRUE(Plan::save_topic(QStringLiteral("T")));
    ASSERT_TRUE(Plan::set_goal(QStringLiteral("health")));
    auto* practice = open_as<DreamPracticeGame>(DreamPracticeGame::PATH);
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->game_id, "dream_practice_3as");
    EXPECT_EQ(practice->chapter_id, "T");
    EXPECT_EQ(practice->_header_label->text(), QStringLiteral("خطوة اليوم — 4 أسئلة"));
    EXPECT_EQ(practice->_back_button->text(), QStringLiteral("العودة إلى خطتي"));
    EXPECT_EQ(practice->findChild<QWidget*>(QStringLiteral("SchoolScope")), nullptr);
    // Read before playing, because the completed day changes the message.
    const QString greeting_before = StudyEncouragement::daily_message(QStringLiteral("3AS"), day());
    play(practice);
    ASSERT_EQ(gamification.awards.size(), 1);
    // The award is recorded as text with fields separated by bars, and the first field is the
    // amount.
    EXPECT_EQ(gamification.awards[0].section('|', 0, 0).toInt(), 63);
    EXPECT_EQ(Plan::state()["last_completed"], day().toStdString());
    EXPECT_TRUE(practice->_result->text().endsWith(Plan::bridge()));
    // The dream practice marks its own plan and must not complete the daily focus mission or
    // create its files.
    EXPECT_FALSE(DailyFocusMissionGame::is_done_today());
    EXPECT_FALSE(QFile::exists(Paths::user_file(QString::fromLatin1(DailyFocusMissionGame::SAVE_PATH))));
    EXPECT_FALSE(QFile::exists(Paths::user_file(QStringLiteral("focus_journey_3as.json"))));
    EXPECT_NE(StudyEncouragement::daily_message(QStringLiteral("3AS"), day()), greeting_before);
}

TEST_F(DreamPlanTest, WithoutFourCardsThePracticeGoesBack) {
    json cards = topic_cards("T", 6);
    for (const json& c : topic_cards("S", 3)) cards.push_back(c);
    deck(QStringLiteral("DREAM_FOUNDATIONS"), cards);
    // Four ways to end up without a playable topic: a topic that is not text, an empty one, and
    // the two noted beside their lines.
    const QByteArray plans[] = {
        R"({"contexts":{"3AS/mathematics":{"topic":5}}})",
        R"({"contexts":{"3AS/mathematics":{"topic":""}}})",
        R"({"contexts":{"3AS/technical_math":{"topic":"T"}}})",  // another stream's topic
        R"({"contexts":{"3AS/mathematics":{"topic":"S"}}})",     // three cards
    };
    for (const QByteArray& plan : plans) {
        SCOPED_TRACE(plan.toStdString());
        write_data(QString::fromLatin1(Plan::SAVE), plan);
        // Uses open() instead of open_as(), since the practice is meant to leave by itself.
        open(DreamPracticeGame::PATH);
        seconds(1);  // the way back is animated
        EXPECT_EQ(ScreenRegistry::path_of(current()), "test/Menu");
        EXPECT_TRUE(gamification.awards.isEmpty());
    }
    // The counter-check: with the same deck and the same wait, a topic of six cards stays open, so
    // the returns above come from the plans.
    write_data(QString::fromLatin1(Plan::SAVE), R"({"contexts":{"3AS/mathematics":{"topic":"T"}}})");
    open(DreamPracticeGame::PATH);
    seconds(1);
    EXPECT_EQ(ScreenRegistry::path_of(current()), DreamPracticeGame::PATH);
}
