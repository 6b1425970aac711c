/*
 * Checks how rescue progress is summed up from two sources, the completed lab stations and the
 * escape-room session, and how one screen hands a chosen station or clue to the other. In the
 * summary tests, completions and session JSON go in, and counts, texts and suggested next steps
 * come out. The hand-off tests share a single slot that request fills and take empties, and it is
 * tied to the learner in force. The burst tests play the celebration overlay through the fixture's
 * seconds and frames helpers, so their checks depend on the time passed since show_on.
 */
#include "escape/EscapeModel.h"
#include "escape/RescueBurst.h"
#include "escape/RescueJourney.h"
#include "LearnerFixture.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using json = nlohmann::json;

namespace {

// Entries are default-constructed and keyed by station id, so the expected counts rest on a bare
// entry counting as a lit station. A repeated index collapses into one.
RouteCompletions missions(std::initializer_list<int> indexes) {
    RouteCompletions done;
    for (int i : indexes) done[RouteLabModel::LEVELS[size_t(i)].id] = RouteCompletion{};
    return done;
}

// Starts from a session that EscapeModel makes itself, so the fields not set here stay valid.
// Three steps mean a solved clue; escaped is written as told, even when the steps do not support
// it.
json room(std::array<int, 4> steps, bool escaped = false) {
    json s = EscapeModel::fresh(7);
    s["steps"] = steps;
    s["escaped"] = escaped;
    return s;
}

class RescueJourneyTest : public LearnerFixture {
protected:
    void TearDown() override {
        // take empties the slot whatever target it is called with, so this also drops a hand-off
        // meant for the route lab.
        RescueJourney::take(QStringLiteral("escape"));  // the slot outlives the test otherwise
        LearnerFixture::TearDown();
    }
};

TEST_F(RescueJourneyTest, SummariesTextsAndSuggestions) {
    struct Case {
        const char* name;
        RouteCompletions done;
        json room;
        // Filled by position: stations, clues, open door, points, points possible, the two pair
        // flags, and a last flag that is true just in the full case. The door is worth one point:
        // 6 + 4 + 1 gives the 11 of the full case, 2 + 1 + 0 the 3 of the derivative case.
        JourneySummary summary;
        const char* status;
        const char* pairs;
        // With nothing done the suggestion is 3, then 4, then 0, and with 3, 4, 0 and 1 done it is
        // 2. A full set falls back to 3, so the result is still a usable index.
        int next_route;
        int next_clue;
    } cases[] = {
        {"nothing yet", {}, json::object(), {0, 0, false, 0, 11, false, false, false},
         "رحلة الإنقاذ: 0 من 11 · 0/6 محطات · 0/4 أدلة · الباب ينتظر الأدلة",
         "○ ثنائي المشتقة: محطة المماس + شاشة المشتقات\n○ ثنائي المساحة: محطة التكامل + دليل المكتب", 3, 1},
        {"everything", missions({0, 1, 2, 3, 4, 5}), room({3, 3, 3, 3}, true), {6, 4, true, 11, 11, true, true, true},
         "رحلة الإنقاذ: 11 من 11 · 6/6 محطات · 4/4 أدلة · الأرشيف مفتوح",
         "✓ ثنائي المشتقة: محطة المماس + شاشة المشتقات\n✓ ثنائي المساحة: محطة التكامل + دليل المكتب", 3, 1},
        {"derivative pair only", missions({3, 4}), room({0, 3, 1, 0}), {2, 1, false, 3, 11, true, false, false},
         "رحلة الإنقاذ: 3 من 11 · 2/6 محطات · 1/4 أدلة · الباب ينتظر الأدلة",
         "✓ ثنائي المشتقة: محطة المماس + شاشة المشتقات\n○ ثنائي المساحة: محطة التكامل + دليل المكتب", 0, 2},
        // An open door without every clue is no open door; a damaged session counts nothing.
        {"door claimed early", missions({0, 1, 2, 3, 4, 5}), room({3, 3, 3, 0}, true),
         {6, 3, false, 9, 11, true, true, false},
         "رحلة الإنقاذ: 9 من 11 · 6/6 محطات · 3/4 أدلة · الباب ينتظر الأدلة",
         "✓ ثنائي المشتقة: محطة المماس + شاشة المشتقات\n✓ ثنائي المساحة: محطة التكامل + دليل المكتب", 3, 3},
        {"damaged session", missions({3}), json{{"seed", "x"}, {"steps", {3, 3, 3, 3}}},
         {1, 0, false, 1, 11, false, false, false},
         "رحلة الإنقاذ: 1 من 11 · 1/6 محطات · 0/4 أدلة · الباب ينتظر الأدلة",
         "○ ثنائي المشتقة: محطة المماس + شاشة المشتقات\n○ ثنائي المساحة: محطة التكامل + دليل المكتب", 4, 1},
        {"station order", missions({3, 4, 0, 1}), json::array(), {4, 0, false, 4, 11, false, false, false},
         "رحلة الإنقاذ: 4 من 11 · 4/6 محطات · 0/4 أدلة · الباب ينتظر الأدلة",
         "○ ثنائي المشتقة: محطة المماس + شاشة المشتقات\n○ ثنائي المساحة: محطة التكامل + دليل المكتب", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JourneySummary s = RescueJourney::summary(c.done, c.room);
        EXPECT_EQ(s, c.summary);
        EXPECT_EQ(RescueJourney::status_text(s), QString::fromUtf8(c.status));
        EXPECT_EQ(RescueJourney::pair_text(s), QString::fromUtf8(c.pairs));
        EXPECT_EQ(RescueJourney::next_route(c.done), c.next_route);
        EXPECT_EQ(RescueJourney::next_clue(c.room), c.next_clue);
    }
}

// A clue is finished at 3 steps, and one with 1 or 2 goes ahead of untouched ones. In {2, 0, 1, 0}
// two are under way and clue 0 is expected. With none under way, clue 1 comes before 2 and 2
// before 3; four finished clues fall back to 1.
TEST_F(RescueJourneyTest, NextClueFinishesAStartedClueFirst) {
    const struct {
        std::array<int, 4> steps;
        int clue;
    } cases[] = {
        {{0, 2, 0, 0}, 1}, {{3, 0, 0, 0}, 1}, {{3, 3, 0, 0}, 2}, {{3, 3, 3, 0}, 3},
        {{2, 0, 1, 0}, 0}, {{3, 3, 3, 3}, 1}, {{0, 3, 3, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        EXPECT_EQ(RescueJourney::next_clue(room(c.steps)), c.clue);
    }
}

TEST_F(RescueJourneyTest, StationsAndCluesMapBothWays) {
    // Goes from topic to station and back, which proves that no two topics share a station. The
    // other round trip cannot hold for six stations and four topics.
    for (int topic = 0; topic < 4; ++topic)
        EXPECT_EQ(RescueJourney::ROUTE_TOPIC[size_t(RescueJourney::TOPIC_ROUTE[size_t(topic)])], topic);
    EXPECT_EQ(RescueJourney::SCENES.value(QStringLiteral("route")), QStringLiteral("games/route_engineer/RouteLabGame"));
    EXPECT_EQ(RescueJourney::SCENES.value(QStringLiteral("escape")), QStringLiteral("games/escape_classroom/EscapeGame"));
}

TEST_F(RescueJourneyTest, HandOffIsTakenOnceByItsOwnTarget) {
    const QString route = QStringLiteral("route"), escape = QStringLiteral("escape");
    EXPECT_EQ(RescueJourney::identity(), LearnerScope::student_id() + QStringLiteral("/3AS/mathematics"));

    // 5 is the last of the six stations, the highest index that must still pass.
    ASSERT_TRUE(RescueJourney::request(route, 5));
    EXPECT_EQ(RescueJourney::take(route), 5);
    EXPECT_EQ(RescueJourney::take(route), -1);  // consumed

    // Refused asks also drop the pending hand-off.
    for (const auto& [target, index] : {std::pair{route, 6}, std::pair{QStringLiteral("lab"), 1},
                                        std::pair{escape, 4}, std::pair{route, -1}}) {
        SCOPED_TRACE(target.toStdString() + " " + std::to_string(index));
        // Filled again for each ask, or the -1 below would prove nothing. The asks lie just
        // outside 0 to 5 for stations and 0 to 3 for clues, or name a target that has no screen.
        ASSERT_TRUE(RescueJourney::request(route, 2));
        EXPECT_FALSE(RescueJourney::request(target, index));
        EXPECT_EQ(RescueJourney::take(route), -1);
    }

    // Taken by the other screen: lost for both.
    ASSERT_TRUE(RescueJourney::request(escape, 3));
    EXPECT_EQ(RescueJourney::take(route), -1);
    EXPECT_EQ(RescueJourney::take(escape), -1);

    // A later request replaces the earlier.
    ASSERT_TRUE(RescueJourney::request(escape, 1));
    ASSERT_TRUE(RescueJourney::request(escape, 2));
    EXPECT_EQ(RescueJourney::take(escape), 2);
}

TEST_F(RescueJourneyTest, HandOffBelongsToItsLearnerYearAndStream) {
    const QString escape = QStringLiteral("escape");
    ASSERT_TRUE(RescueJourney::request(escape, 0));
    learner("3AS", "technical_math");
    EXPECT_EQ(RescueJourney::take(escape), -1);

    // The stream in force is now technical_math, which may make a hand-off of its own; the next
    // switch then loses it.
    ASSERT_TRUE(RescueJourney::request(escape, 0));
    learner("3AS", "lettres_philo");  // the lab is not open to this stream
    EXPECT_EQ(RescueJourney::take(escape), -1);
    EXPECT_FALSE(RescueJourney::request(escape, 0));

    learner("3AS", "mathematics");
    ASSERT_TRUE(RescueJourney::request(escape, 0));
    // The save goes first, since a second profile manager that read it would come up with the
    // first learner's id.
    QFile::remove(data_path(PlayerProfileManager::SAVE_FILE));
    PlayerProfileManager other;  // a second learner on the device, with an id of its own
    other.set_identity(QStringLiteral("Yacine"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    ASSERT_NE(other.student_id(), _profile->student_id());
    Services::add(QStringLiteral("Profile"), &other);
    EXPECT_EQ(RescueJourney::take(escape), -1);
    // Put back before other goes out of scope, or the service would point at a destroyed object
    // during teardown. The check above is an EXPECT, so this line is reached even when it fails.
    Services::add(QStringLiteral("Profile"), _profile.get());
}

class RescueBurstTest : public LifecycleFixture {
protected:
    void SetUp() override {
        LifecycleFixture::SetUp();
        host.resize(200, 120);
        host.show();
    }
    // Counts what still hangs under the host, so a burst that has finished but is not yet deleted
    // counts too; hence the extra frames before a count of 0.
    int bursts() const { return int(host.findChildren<RescueBurst*>(QStringLiteral("RescueBurst")).size()); }
    QWidget host;
};

TEST_F(RescueBurstTest, PlaysOnceOverTheHostAndGoes) {
    RescueBurst* burst = RescueBurst::show_on(&host, 2.0, false);
    ASSERT_TRUE(burst);
    EXPECT_FALSE(RescueBurst::show_on(&host, 2.0, false));  // one at a time
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burst->geometry(), host.rect());
    EXPECT_TRUE(burst->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(burst->unit(), 2.0);

    // Half of the play time: 0.325 of 0.65 seconds gives phase 0.5, with 0.03 of slack for whole
    // frames. The 0.4 that follows makes 0.725, past the end.
    seconds(0.325);
    EXPECT_NEAR(burst->phase(), 0.5, 0.03);
    host.resize(300, 300);
    EXPECT_EQ(burst->geometry(), host.rect());
    seconds(0.4);
    frames(2);
    EXPECT_EQ(bursts(), 0);
    EXPECT_TRUE(RescueBurst::show_on(&host, 1.0, false));  // free again once played
}

TEST_F(RescueBurstTest, NoneWithReducedMotionTheBatterySaverOrNoHost) {
    EXPECT_FALSE(RescueBurst::show_on(&host, 1.0, true));
    EXPECT_FALSE(RescueBurst::show_on(nullptr, 1.0, false));
    // Set last because it stays on and would refuse the calls above for a reason of its own.
    _profile->set_battery_saver(true);
    EXPECT_FALSE(RescueBurst::show_on(&host, 1.0, false));
    EXPECT_EQ(bursts(), 0);
}

TEST_F(RescueBurstTest, APauseHoldsIt) {
    RescueBurst* burst = RescueBurst::show_on(&host, 1.0, false);
    ASSERT_TRUE(burst);
    seconds(0.2);
    const double before = burst->phase();
    lifecycle->on_background();
    // Longer than a whole burst, so a clock that went on running would have ended it. After the
    // return, 0.2 + 0.6 seconds pass the end at 0.65.
    seconds(1.0);
    EXPECT_EQ(burst->phase(), before);
    EXPECT_EQ(bursts(), 1);
    lifecycle->on_foreground();
    seconds(0.6);
    frames(2);
    EXPECT_EQ(bursts(), 0);

    // Started while the app is already in the background: held from the start.
    lifecycle->on_background();
    burst = RescueBurst::show_on(&host, 1.0, false);
    ASSERT_TRUE(burst);
    seconds(1.0);
    EXPECT_EQ(burst->phase(), 0.0);
}

}  // namespace
