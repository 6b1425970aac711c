/*
 * Exercises the scoring and clock rules of the mock exam without a screen. A JSON bank built here
 * is loaded into the model, which shares 20 points among the exercises by weight; marks, grading
 * replies and clock ticks then act on that state until finish closes it. Expected values are fixed
 * numbers worked out from the weights.
 */
#include "exams/MockExamModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <vector>

using nlohmann::json;

namespace {

// A null weight leaves base_xp out of the card, so json() stands for an exercise without one.
json bank(const std::vector<json>& weights) {
    json cards = json::array();
    for (size_t i = 0; i < weights.size(); ++i) {
        json card = {{"id", "ex" + std::to_string(i)}, {"validation", "ai"}, {"question", "Q" + std::to_string(i)}};
        if (!weights[i].is_null()) card["base_xp"] = weights[i];
        cards.push_back(card);
    }
    return cards;
}

// Shares are rounded to quarters and the first of equal weights takes what is left. Seven equal
// ones: 20 / 7 = 2.857 becomes 2.75, seven times 2.75 is 19.25, and the missing 0.75 makes the
// first 3.5. Three equal ones round up to 6.75, so the first loses 0.25 instead.
TEST(MockExamModel, PointsAreQuartersThatMakeTwenty) {
    struct Case {
        const char* name;
        std::vector<double> weights;
        std::vector<double> points;
    } cases[] = {
        {"three equal", {100, 100, 100}, {6.5, 6.75, 6.75}},
        {"seven equal", {100, 100, 100, 100, 100, 100, 100}, {3.5, 2.75, 2.75, 2.75, 2.75, 2.75, 2.75}},
        {"weighted", {150, 100, 50}, {10, 6.75, 3.25}},
        {"all zero", {0, 0, 0}, {20, 0, 0}},
        {"one", {7}, {20}},
        {"largest not first", {50, 150, 100}, {3.25, 10, 6.75}},
    };
    for (const Case& c : cases) {
        const std::vector<double> points = MockExamModel::share_points(c.weights);
        // Quarters are exact in binary, so comparing doubles with EXPECT_EQ works.
        EXPECT_EQ(points, c.points) << c.name;
        EXPECT_DOUBLE_EQ(std::accumulate(points.begin(), points.end(), 0.0), 20.0) << c.name;
    }
    EXPECT_TRUE(MockExamModel::share_points({}).empty());
}

// Weights as a bank writes them: absent is 100, a non-number is 100, a negative one counts 0.
TEST(MockExamModel, LoadReadsTheWeightsOfTheBank) {
    MockExamModel model;
    model.load(bank({json(), json("heavy"), json(100), json(-300)}));
    ASSERT_EQ(model.count(), 4);
    EXPECT_EQ(model.all_points(), (std::vector<double>{6.5, 6.75, 6.75, 0}));
    EXPECT_DOUBLE_EQ(model.total_base_xp(), 300);
    EXPECT_EQ(model.score(0), -1);
    EXPECT_EQ(model.statement(1), "Q1");

    // Loading again replaces the former exam. The string entry is skipped, and prompt serves as
    // the statement when question is absent.
    json cards = bank({json(0), json(0)});
    cards.push_back("not a card");
    cards[1].erase("question");
    cards[1]["prompt"] = "P1";
    cards[1]["module_title"] = "الدوال";
    model.load(cards);
    EXPECT_EQ(model.count(), 2);
    EXPECT_DOUBLE_EQ(model.total_base_xp(), 1);  // no positive weight
    EXPECT_EQ(model.statement(1), "P1");
    EXPECT_EQ(model.title(1), "الدوال");
    EXPECT_EQ(model.title(0), "");

    model.load(json::object());
    EXPECT_TRUE(model.empty());
}

// Whole marks lose their decimals, also when rounding makes them whole, as with 19.9995. The clock
// shows hours from 3600 seconds on and takes negative time as zero.
TEST(MockExamModel, Formats) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{7, "7"}, {6.75, "6.75"}, {2.5, "2.50"}, {1.0 / 3.0 * 4, "1.33"}, {19.9995, "20"}, {0, "0"}};
    for (const Case& c : cases) EXPECT_EQ(MockExamModel::fmt(c.value), c.text) << c.value;

    struct Clock {
        int seconds;
        const char* text;
    } clocks[] = {{7200, "2:00:00"}, {3600, "1:00:00"}, {3599, "59:59"}, {300, "05:00"}, {61, "01:01"}, {0, "00:00"}, {-4, "00:00"}};
    for (const Clock& c : clocks) EXPECT_EQ(MockExamModel::clock_text(c.seconds), c.text) << c.seconds;
}

// A mention includes its lower bound: 18 earns the top one, while 17.75 falls to the next.
TEST(MockExamModel, MentionsAndExperience) {
    struct Case {
        double mark;
        const char* mention;
    } cases[] = {{20, "ممتاز ★"}, {18, "ممتاز ★"}, {17.75, "جيد جداً"}, {16, "جيد جداً"}, {14, "جيد"}, {12.5, "قريب من الجيد"},
                 {10, "مقبول ✔"}, {9.75, "دون المعدّل — واصل المراجعة"}, {0, "دون المعدّل — واصل المراجعة"}};
    for (const Case& c : cases) EXPECT_EQ(MockExamModel::mention(c.mark), QString::fromUtf8(c.mention)) << c.mark;

    EXPECT_EQ(MockExamModel::xp_for(20, 700), 700);
    EXPECT_EQ(MockExamModel::xp_for(14, 700), 490);
    EXPECT_EQ(MockExamModel::xp_for(0, 700), 0);
    EXPECT_EQ(MockExamModel::xp_for(10, 1), 1);  // 0.5 goes up
    EXPECT_EQ(MockExamModel::xp_for(1, 10), 1);  // 0.5 goes up
}

// The clock shows seconds rounded up: after two ticks 7199.2 s are left and it still reads 7200,
// after the third 7198.8 s read as 7199.
TEST(MockExamModel, ClockRewritesOnlyOnANewSecondAndEndsAtZero) {
    MockExamModel model;
    model.load(bank({json(), json()}));
    model.mark_shown();
    EXPECT_EQ(model.last_sec(), 7200);
    EXPECT_EQ(model.tick(0.4), MockExamModel::Tick::Same) << "7199.6 s still shows 2:00:00";
    EXPECT_EQ(model.tick(0.4), MockExamModel::Tick::Same);
    EXPECT_EQ(model.tick(0.4), MockExamModel::Tick::Changed);
    EXPECT_EQ(model.last_sec(), 7199);
    EXPECT_EQ(model.tick(7200), MockExamModel::Tick::TimedOut);
    EXPECT_EQ(model.time_left(), 0);
}

// start_grading names the exercise that waits for a reply, and apply_grading ends the wait, so
// each reply needs a start of its own. Without one the reply is ignored and index is -1.
TEST(MockExamModel, GradingGoesToTheExerciseAskedForOnly) {
    MockExamModel model;
    model.load(bank({json(), json(), json(), json(), json(), json(), json()}));  // 3.5 then 2.75
    EXPECT_EQ(model.apply_grading(true, 2, "asked elsewhere").index, -1);
    EXPECT_EQ(model.running_total(), 0);

    model.start_grading(1);
    const MockExamModel::Graded graded = model.apply_grading(true, 9, "too much");
    EXPECT_EQ(graded.index, 1);
    EXPECT_TRUE(graded.accepted);
    EXPECT_EQ(model.score(1), 2.75);  // held to the points
    EXPECT_EQ(model.feedback(1), "too much");
    EXPECT_EQ(model.grading_index(), -1);

    // A failure, a reply without a score and NaN keep the mark and the feedback.
    struct Reply {
        bool success;
        double score;
    } replies[] = {{false, 2.0}, {true, -1.0}, {true, std::nan("")}};
    // NaN compares false with any number, so a plain score < 0 test would let it through.
    for (const Reply& r : replies) {
        model.start_grading(1);
        EXPECT_FALSE(model.apply_grading(r.success, r.score, "x").accepted) << r.score;
        EXPECT_EQ(model.score(1), 2.75);
        EXPECT_EQ(model.feedback(1), "too much");
    }

    model.start_grading(0);
    model.apply_grading(true, 2.0 / 3.0 * 2, "");
    EXPECT_NEAR(model.score(0), 1.3333333, 1e-6);  // unrounded
    EXPECT_NEAR(model.running_total(), 2.75 + 1.3333333, 1e-6);
}

// Marks add up to 6.5 + 0 + 6.75 = 13.25. Once finished, the model refuses a second finish, so a
// caller can't pay the XP twice, and its clock stands still.
TEST(MockExamModel, FinishesOnceWithTheMarkAboveZero) {
    MockExamModel model;
    model.load(bank({json(), json(), json()}));
    model.set_mark(0, 6.5);
    model.set_mark(1, 0);
    model.set_mark(2, 100);  // held to 6.75
    double mark = -1;
    qint64 xp = -1;
    ASSERT_TRUE(model.finish(&mark, &xp));
    EXPECT_EQ(mark, 13.25);
    EXPECT_EQ(xp, 199);  // 13.25 / 20 × 300 = 198.75
    EXPECT_FALSE(model.finish(&mark, &xp));
    EXPECT_EQ(model.tick(10), MockExamModel::Tick::Same);
}

}  // namespace
