/*
 * Drives a bare MathRunnerModel with no screen or clock: hand-made decks and lanes go in, the
 * model is stepped, and its counters, phases and texts are compared with worked figures. The usual
 * path is start, then lay, then run_to_gate, then next; lay must follow the preparation, which
 * builds the obstacles and coins it moves. Tests about speeds and layouts skip the running by
 * setting the phase to FEEDBACK by hand, the phase from which next moves on. Cases in a table get
 * a fresh model, so no score or streak leaks from one into another.
 */
#include "RunnerDecks.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
using namespace runner_test;
using M = MathRunnerModel;

// Plays the current question with the runner kept in lane 1 and every coin in its way.
void clean_question(M& model, int coin_lane = 1) {
    // The hurdle goes to lane 0 and the bar to lane 2, so a runner kept in lane 1 meets neither.
    // Coin lane 0 or 2 puts the five coins out of his reach, which the streak and magnet cases
    // rely on. The lanes must be set again for a following question, since next lays out new ones.
    lay(model, 0, 2, coin_lane);
    // Stops in FEEDBACK with the answer already counted, so the caller reads round_bonus before it
    // calls next.
    run_to_gate(model);
}

TEST(RunRulesTest, ScoresBonusesAndCompanions) {
    const struct {
        const char* name;
        std::function<void(M&)> play;
    } cases[] = {
        {"two right answers, no hit, every coin: 390",
         [](M& m) {
             start(m, deck(2));
             clean_question(m);
             EXPECT_EQ(m.round_bonus, 25);  // streak 0 + three coins
             m.next();
             // The no-hit goal of question 1 pays 25 on top of the 10 for a second right answer in
             // a row, so the two rounds give 25 + 35 = 60.
             clean_question(m);
             EXPECT_EQ(m.round_bonus, 35);  // streak 10 + no hit
             m.next();
             EXPECT_EQ(m.phase, M::FINISHED);
             EXPECT_EQ(m.coins, 10);
             EXPECT_EQ(m.score(), 390);
         }},
        {"the fifth and sixth right answers in a row each give 40",
         [](M& m) {
             start(m, deck(6));
             // The bonus grows by 10 with each further right answer and stops at 40: the sixth
             // gives 40 again, not 50.
             const int streak_bonus[] = {0, 10, 20, 30, 40, 40};
             for (int expected : streak_bonus) {
                 clean_question(m, 0);  // no coin taken, so only the no-hit goal can add 25
                 // A goal that was met would hide the streak figure, so its 25 is taken off first:
                 // question 1 pays 35, and 35 - 25 = 10.
                 EXPECT_EQ(m.round_bonus - (m.challenge_done ? 25 : 0), expected);
                 m.next();
             }
             EXPECT_EQ(m.best_streak, 6);
             EXPECT_EQ(m.challenges_completed, 2);  // questions 1 and 4: no hit
         }},
        {"a wrong answer ends the streak and gives no bonus",
         [](M& m) {
             std::vector<RunnerQuestion> questions = deck(3);
             // The answer moves to lane 2 while the runner stays in lane 1, so the middle question
             // is answered wrongly.
             questions[1].correct = 2;
             start(m, questions);
             for (int i = 0; i < 3; ++i) {
                 clean_question(m);
                 if (i < 2) m.next();
             }
             EXPECT_EQ(m.correct, 2);
             EXPECT_EQ(m.answer_streak, 1);
             EXPECT_EQ(m.best_streak, 1);
             // Question 1 passes without a hit, yet its goal pays nothing because the answer is
             // wrong. Question 2 is right but starts a new streak, worth 0, so the sum stays at
             // the 25 of question 0.
             EXPECT_EQ(m.bonus_points, 25 + 0);  // question 2 (clear an obstacle) is not met
         }},
        {"twelve hits leave a hit term of 20",
         [](M& m) {
             start(m, deck(6, 0));
             for (int i = 0; i < 6; ++i) {
                 // Both obstacles stand in the runner's lane and he neither jumps nor slides, so a
                 // question costs two hits: 6 x 2 = 12. Coins in lane 2 and answers in lane 0 keep
                 // the other terms at zero, and the score shows the hit term alone.
                 lay(m, 1, 1, 2);
                 run_to_gate(m);
                 m.next();
             }
             EXPECT_EQ(m.hits, 12);
             EXPECT_EQ(m.coins, 0);
             EXPECT_EQ(m.correct, 0);
             // The figures fit 80 less 5 a hit: 80 - 60 = 20, reaching 0 at sixteen hits.
             EXPECT_EQ(m.score(), 20);
         }},
        {"a hit past sixteen costs nothing more",
         [](M& m) {
             start(m, deck(1));
             // Set by hand, since one question cannot give so many hits. Without a floor at 0 the
             // term would be 80 - 150 = -70.
             m.hits = 30;
             EXPECT_EQ(m.score(), 0);
         }},
        {"a shield-absorbed hit leaves hits unchanged and the no-hit goal met",
         [](M& m) {
             start(m, deck(2));
             m.equip_companion(0);
             EXPECT_EQ(m.companion_status(), "درع جاهز");
             // Nothing is hit in question 0, so the shield is carried over unspent into the next
             // question.
             clean_question(m);
             m.next();
             lay(m, 1, 0, 1);
             run_to_gate(m);
             EXPECT_EQ(m.hits, 0);
             EXPECT_EQ(m.shields_used, 1);
             EXPECT_FALSE(m.shield_ready);
             EXPECT_TRUE(m.challenge_done);
             EXPECT_EQ(m.companion_status(), "الدرع حماك!");
         }},
        {"the shield takes one hit per run, the next one counts",
         [](M& m) {
             start(m, deck(1));
             m.equip_companion(0);
             // The hurdle at 14 uses up the shield, and the bar at 24 then counts as a hit.
             lay(m, 1, 1, 1);
             run_to_gate(m);
             EXPECT_EQ(m.shields_used, 1);
             EXPECT_EQ(m.hits, 1);
         }},
        {"the magnet pulls in five missed coins and the sixth is lost",
         [](M& m) {
             start(m, deck(2));
             m.equip_companion(1);
             EXPECT_EQ(m.companion_status(), "مغناطيس: 5 شحنات");
             // The coins lie in lane 0, out of the runner's way, and each takes one charge, so the
             // fifth leaves the magnet empty.
             clean_question(m, 0);
             EXPECT_EQ(m.coins, 5);
             EXPECT_EQ(m.magnet_coins, 5);
             EXPECT_EQ(m.companion_status(), "المغناطيس استُخدم");
             m.next();
             // The next question does not refill the charges: five more missed coins add nothing,
             // and the total stays 5.
             clean_question(m, 2);
             EXPECT_EQ(m.coins, 5);
             EXPECT_EQ(m.magnet_left, 0);
         }},
        {"the magnet spends no charge on a coin taken in its lane",
         [](M& m) {
             start(m, deck(1));
             m.equip_companion(1);
             lay(m, 0, 2, 1);
             // Four coins stay in the runner's lane and the last is moved out of it, so just that
             // one takes a charge: 5 - 1 = 4.
             m.pickups[4].lane = 2;
             run_to_gate(m);
             EXPECT_EQ(m.coins, 5);
             EXPECT_EQ(m.magnet_left, 4);
             EXPECT_EQ(m.companion_status(), "مغناطيس: 4 شحنات");
         }},
        {"cleared obstacles and skill pickups with coaching on",
         [](M& m) {
             start(m, deck(3));
             // Must come before the launch. It adds the two skill pickups, and lay then gives them
             // their obstacles' lanes.
             m.enable_gamefeel();
             ASSERT_EQ(m.skill_pickups.size(), 2u);
             m.next();  // not in FEEDBACK: nothing
             EXPECT_EQ(m.index, 0);
             lay(m, 1, 1, 2);
             m.launch();
             while (m.distance < 12.5) m.step(1.0 / 60);
             // The jump starts about 1.5 before the hurdle at 14 and the slide about 2 before the
             // bar at 24, so the runner is already up or down when the obstacle arrives.
             m.motor.request_jump();
             while (m.distance < 22.0) m.step(1.0 / 60);
             m.motor.request_slide();
             while (m.phase == M::RUN) m.step(1.0 / 60);
             EXPECT_EQ(m.dodges, 2);
             EXPECT_EQ(m.hits, 0);
             EXPECT_EQ(m.skill_coins, 4);
             // The five track coins lie in lane 2 and are missed, so these 4 come from the skill
             // pickups. They count as coins and are enough for the three-coin goal.
             EXPECT_EQ(m.coins, 4);
             EXPECT_TRUE(m.challenge_done);  // question 0: three coins or more
             m.next();
             EXPECT_EQ(m.skill_pickups.size(), 2u);  // rebuilt for the next question
             EXPECT_FALSE(m.skill_pickups[0].done);
             EXPECT_EQ(m.skill_pickups[1].lane, m.obstacles[1].lane);
         }},
        {"only the obstacle of the runner's lane meets it",
         [](M& m) {
             start(m, deck(1));
             lay(m, 2, 0, 1);
             m.motor.select(2);
             // Setting x as well as the target lane puts the runner there at once; select alone
             // would let him glide over from the middle.
             m.motor.x = 2.0;
             run_to_gate(m);  // the hurdle in lane 2 hits, the bar in lane 0 passes by
             EXPECT_EQ(m.hits, 1);
             EXPECT_EQ(m.selected_answer, 2);
             EXPECT_FALSE(m.feedback_ok);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M model;
        c.play(model);
    }
}

TEST(RunRulesTest, TheGateAnswersWithTheNearestLane) {
    // Lane centres lie at -2, 0 and 2, so the borders are at -1 and 1, and a runner exactly on a
    // border belongs to the outer lane. Values beyond the track go to the lane at that end, and a
    // NaN to the middle lane.
    const struct {
        double x;
        int lane;
    } lanes[] = {{1.0, 2},  {-1.0, 0}, {0.999, 1}, {-0.999, 1}, {0.0, 1},
                 {2.0, 2}, {-7.0, 0}, {40.0, 2},  {std::nan(""), 1}};
    for (const auto& c : lanes) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(M::nearest_lane(c.x), c.lane);
        // At the gate itself: x as it stands is the answer.
        M model;
        start(model, deck(1));
        model.launch();
        // With no way left to run, the step must answer with x untouched. The motor's target is
        // still lane 1: if it moved first, x = 1.0 would drift inwards and answer lane 1 instead
        // of 2.
        model.distance = M::RUN_LENGTH;
        model.motor.x = c.x;
        model.step(1.0 / 60);
        EXPECT_EQ(model.phase, M::FEEDBACK);
        EXPECT_EQ(model.selected_answer, c.lane);
        EXPECT_EQ(model.feedback_ok, c.lane == 1);
    }
}

TEST(RunRulesTest, ALateLaneChangeDoesNotReachTheGate) {
    // x crosses the halfway point ln 2 / 12 ≈ 0.058 s after the change.
    const struct {
        // Seconds between the lane change and the gate. After 0.05 s x is 2(1 - e^-0.6) ≈ 0.90,
        // still lane 1; after 0.07 s it is 2(1 - e^-0.84) ≈ 1.14, which is lane 2.
        double before_gate;
        int answer;
    } cases[] = {{0.05, 1}, {0.07, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before_gate);
        M model;
        start(model, deck(1));
        lay(model, 0, 0, 0);
        model.launch();
        while (model.distance < M::RUN_LENGTH - 0.5) model.step(1.0 / 60);
        // One step of exact length ends before_gate seconds short of the gate. At speed 5 the loop
        // above stops by about 49.58 of 50, and the earliest target is 49.65, so the step is
        // positive.
        model.step((M::RUN_LENGTH - c.before_gate * model.speed - model.distance) / model.speed);
        model.motor.select(2);
        // Longer than the way left. After the full 0.1 s x would be about 1.40, lane 2 in both
        // cases, so the answer 1 for 0.05 shows that x is read at the moment of the gate and not
        // at the end of the frame.
        model.step(0.1);
        EXPECT_EQ(model.phase, M::FEEDBACK);
        EXPECT_EQ(model.selected_answer, c.answer);
    }
}

TEST(RunRulesTest, ALongFrameIsPlayedAsATenthOfASecond) {
    M model;
    start(model, deck(1));
    model.launch();
    // Half a second is cut to 0.1 s, so at speed 5 the runner moves 0.5 and not 2.5.
    model.step(0.5);
    EXPECT_NEAR(model.distance, 0.1 * model.speed, 1e-12);
    EXPECT_NEAR(model.elapsed, 0.1, 1e-12);
    EXPECT_NEAR(model.total_distance, 0.5, 1e-12);
    // Zero, negative and NaN frame times must leave the distance alone; a NaN added once would
    // stay in it.
    for (double nothing : {0.0, -1.0, std::nan("")}) model.step(nothing);
    EXPECT_NEAR(model.distance, 0.5, 1e-12);
    model.pause();
    model.step(0.1);  // paused: nothing moves
    EXPECT_NEAR(model.distance, 0.5, 1e-12);
}

TEST(RunRulesTest, SpeedsRiseWithTheQuestion) {
    const struct {
        const char* name;
        bool normal, challenge;
        // Speeds of the questions in order: from 5 the rise is 0.08 a question, from 6.5 it is
        // 0.1, and the challenge holds 5 throughout.
        double speeds[6];
    } cases[] = {
        {"default", false, false, {5.00, 5.08, 5.16, 5.24, 5.32, 5.40}},
        {"higher speed", true, false, {6.5, 6.6, 6.7, 6.8, 6.9, 7.0}},
        {"record challenge", true, true, {5.0, 5.0, 5.0, 5.0, 5.0, 5.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M model;
        start(model, deck(6), 3, c.normal);
        // Called after a start at the higher speed, so the challenge also has to bring 6.5 back to
        // 5.
        if (c.challenge) model.enable_challenge();
        for (double speed : c.speeds) {
            EXPECT_NEAR(model.speed, speed, 1e-12);
            model.phase = M::FEEDBACK;
            model.next();
        }
        EXPECT_EQ(model.phase, M::FINISHED);
    }
}

TEST(RunRulesTest, CoinsGiveWayToTheObstacles) {
    // These two prove that the seeds met the cases that matter. Without them the lane checks could
    // pass on layouts where no coin had to move.
    bool wrapped = false;
    int hurdle_lanes_met[3] = {0, 0, 0};
    for (qint64 seed = 1; seed <= 60; ++seed) {
        M model;
        start(model, deck(6), seed);
        for (int q = 0; q < 6; ++q) {
            const auto& o = model.obstacles;
            const auto& c = model.pickups;
            ASSERT_EQ(o.size(), 2u);
            ASSERT_EQ(c.size(), 5u);
            EXPECT_EQ(o[0].kind, 0);
            EXPECT_EQ(o[0].at, 14.0);
            EXPECT_EQ(o[1].kind, 1);
            EXPECT_EQ(o[1].at, 24.0);
            // Coins 8 and 18 keep the trail, 28 the moved trail; 13 and 23 step right of an obstacle.
            EXPECT_EQ(c[2].lane, c[0].lane);
            EXPECT_NE(c[4].lane, c[0].lane);
            // The coin at 13 stands just before the hurdle at 14, and the one at 23 just before
            // the bar at 24. A shared lane moves the coin one to the right, and lane 2 goes round
            // to 0: hurdle 2 and trail 2 give (2 + 1) % 3 = 0.
            const int at13 = c[0].lane == o[0].lane ? (c[0].lane + 1) % 3 : c[0].lane;
            const int at23 = c[4].lane == o[1].lane ? (c[4].lane + 1) % 3 : c[4].lane;
            EXPECT_EQ(c[1].lane, at13);
            EXPECT_EQ(c[3].lane, at23);
            if (c[0].lane == o[0].lane) ++hurdle_lanes_met[o[0].lane];
            wrapped = wrapped || (o[0].lane == 2 && c[0].lane == 2 && c[1].lane == 0);
            model.phase = M::FEEDBACK;
            model.next();
        }
    }
    EXPECT_TRUE(wrapped);
    for (int met : hurdle_lanes_met) EXPECT_GT(met, 0);
}

// The first three layouts of a fixed seed: kept here so every platform and standard library agrees.
TEST(RunRulesTest, AFixedSeedGivesKeptLayoutsAndTwoModelsAgree) {
    // In the first layout the hurdle and the trail share lane 0, so the coin at 13 moves to 1,
    // while the moved trail in lane 2 does not meet the bar in lane 1. A change in the number or
    // order of random draws would shift these figures.
    const struct {
        int hurdle, bar, coins[5];
    } kept[] = {{0, 1, {0, 1, 0, 2, 2}}, {2, 2, {2, 0, 2, 0, 0}}, {2, 2, {1, 1, 1, 0, 0}}};
    M first, second;
    start(first, deck(6), 20260915);
    start(second, deck(6), 20260915);
    // The skill pickups are compared below, and without coaching their list is empty and could not
    // be indexed.
    first.enable_gamefeel();
    second.enable_gamefeel();
    for (int q = 0; q < 6; ++q) {
        SCOPED_TRACE(q);
        if (q < 3) {
            EXPECT_EQ(first.obstacles[0].lane, kept[q].hurdle);
            EXPECT_EQ(first.obstacles[1].lane, kept[q].bar);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(first.pickups[std::size_t(i)].lane, kept[q].coins[i]);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(first.obstacles[i].lane, second.obstacles[i].lane);
            EXPECT_EQ(first.skill_pickups[i].lane, second.skill_pickups[i].lane);
            EXPECT_EQ(first.skill_pickups[i].kind, first.obstacles[i].kind);
        }
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(first.pickups[i].lane, second.pickups[i].lane);
        // The record challenge walks its twin's layouts without running them.
        first.phase = M::FEEDBACK;
        first.next();
        second.phase = M::FEEDBACK;
        second.next();
    }
}

// Plays a question at a frame rate, applying each input exactly at its distance.
struct Input {
    // Distance along the track at which act is called. A list must be in rising order, since play
    // looks just at its next entry.
    double at;
    std::function<void(MathRunnerMotor&)> act;
};
// Cuts a frame at an input's distance, so the input acts at the same place for any frame rate, and
// a different outcome comes from the model's own stepping. Rates under 10 do not suit it: step
// cuts a frame to 0.1 s, and the distances worked out here would no longer hold.
void play(M& model, int fps, const std::vector<Input>& inputs) {
    std::size_t next_input = 0;
    model.launch();
    while (model.phase == M::RUN) {
        double left = 1.0 / fps;
        while (left > 0 && model.phase == M::RUN) {
            if (next_input < inputs.size() && model.distance + model.speed * left >= inputs[next_input].at) {
                const double until = (inputs[next_input].at - model.distance) / model.speed;
                model.step(until);
                left -= until;
                inputs[next_input++].act(model.motor);
            } else {
                model.step(left);
                left = 0;
            }
        }
    }
}

TEST(RunRulesTest, TheFrameRateChangesNothing) {
    // The jump comes 0.55 / 5 = 0.11 s before the hurdle. The last change comes 0.2 / 5 = 0.04 s
    // before the gate, when x has fallen just to 2e^-0.48 ≈ 1.24, so the answer stays lane 2.
    const std::vector<Input> inputs = {
        {13.45, [](MathRunnerMotor& m) { m.request_jump(); }},  // just high enough over the hurdle at 14
        {15.0, [](MathRunnerMotor& m) { m.select(0); }},
        {22.0, [](MathRunnerMotor& m) { m.request_slide(); }},
        {26.0, [](MathRunnerMotor& m) { m.select(1); }},
        {26.3, [](MathRunnerMotor& m) { m.select(2); }},
        {49.8, [](MathRunnerMotor& m) { m.select(1); }},  // too late to change the answer
    };
    struct Outcome {
        int hits, dodges, coins, skill_coins, answer;
    };
    auto outcome = [&](int fps) {
        M model;
        start(model, deck(1, 2));
        model.enable_gamefeel();
        // The hurdle stands in the starting lane and the bar in lane 0, where the runner is sent
        // at 15, so both have to be cleared. The last two coins are then moved to the lanes he is
        // in at 23 and 28.
        lay(model, 1, 0, 1);
        model.pickups[3].lane = 0;
        model.pickups[4].lane = 2;
        play(model, fps, inputs);
        return Outcome{model.hits, model.dodges, model.coins, model.skill_coins, model.selected_answer};
    };
    const Outcome slow = outcome(30), fast = outcome(144);
    EXPECT_EQ(slow.hits, 0);
    EXPECT_EQ(slow.dodges, 2);
    EXPECT_EQ(slow.answer, 2);
    EXPECT_EQ(fast.hits, slow.hits);
    EXPECT_EQ(fast.dodges, slow.dodges);
    EXPECT_EQ(fast.coins, slow.coins);
    EXPECT_EQ(fast.skill_coins, slow.skill_coins);
    EXPECT_EQ(fast.answer, slow.answer);
}

TEST(RunRulesTest, PhasesMoveOnlyWhereTheyMay) {
    M model;
    EXPECT_EQ(model.phase, M::MENU);
    model.launch();
    model.pause();
    EXPECT_EQ(model.phase, M::MENU);
    start(model, deck(2));
    EXPECT_EQ(model.phase, M::READ);
    model.pause();
    model.pause();  // a second pause keeps the first remembered phase
    EXPECT_EQ(model.previous_phase, M::READ);
    // A launch during a pause must not start the run. The first resume returns to READ, and the
    // second finds nothing to undo.
    model.launch();
    EXPECT_EQ(model.phase, M::PAUSED);
    model.resume();
    EXPECT_EQ(model.phase, M::READ);
    model.resume();
    EXPECT_EQ(model.phase, M::READ);
    model.launch();
    model.step(0.05);
    model.pause();
    model.resume();
    EXPECT_EQ(model.phase, M::RUN);
    // The helper's launch finds the run already going and changes nothing, so it carries on from
    // where it was paused.
    run_to_gate(model);
    EXPECT_EQ(model.phase, M::FEEDBACK);
    model.pause();
    model.next();  // paused: not in FEEDBACK
    EXPECT_EQ(model.index, 0);
    model.resume();
    model.next();
    EXPECT_EQ(model.phase, M::READ);
    EXPECT_EQ(model.distance, 0.0);
    EXPECT_EQ(model.selected_answer, -1);
    run_to_gate(model);
    model.next();
    EXPECT_EQ(model.phase, M::FINISHED);
    // The index now stands past the deck, and current must answer with an empty question instead
    // of reading beyond the end.
    EXPECT_TRUE(model.current().empty());
    model.next();
    model.pause();
    EXPECT_EQ(model.phase, M::FINISHED);
    // What the collection store checks of a finished run.
    EXPECT_EQ(model.index, 2);
    EXPECT_EQ(model.answered, 2);
    EXPECT_LE(model.best_streak, model.correct);
    EXPECT_LE(model.correct, model.answered);
    EXPECT_GE(model.best_streak, 1);
}

TEST(RunRulesTest, RunResetClearsTheRunAndHoldsTheTopic) {
    M model;
    start(model, deck(2));
    model.equip_companion(1);
    model.enable_gamefeel();
    run_to_gate(model);
    model.quest_bonus = 40;
    model.finished_committed = true;
    model.selected_topics = {1, 2};
    const struct {
        // The topic is held between -1 and max_topic: 9 becomes 7, -5 becomes -1, and a max_topic
        // of -1 leaves just -1.
        int topic_value, max_topic, topic;
    } topics[] = {{3, 7, 3}, {9, 7, 7}, {-5, 7, -1}, {2, -1, -1}};
    for (const auto& t : topics) {
        model._reset_run(QStringLiteral("3AS"), 5, t.topic_value, true, true, t.max_topic);
        EXPECT_EQ(model.topic, t.topic);
    }
    EXPECT_TRUE(model.questions.empty());
    EXPECT_TRUE(model.selected_topics.empty());
    EXPECT_TRUE(model.skill_pickups.empty());
    EXPECT_TRUE(model.reflex_mode);
    EXPECT_EQ(model.companion, -1);
    EXPECT_EQ(model.magnet_left, 0);
    EXPECT_EQ(model.quest_bonus, 0);
    EXPECT_EQ(model.answered, 0);
    EXPECT_EQ(model.coins, 0);
    EXPECT_EQ(model.elapsed, 0.0);
    EXPECT_FALSE(model.gamefeel);
    EXPECT_FALSE(model.finished_committed);
    EXPECT_EQ(model._base_speed, 6.5);
    // Empty deck: the gate has no answer to match.
    model._prepare();
    run_to_gate(model);
    EXPECT_FALSE(model.feedback_ok);
    model.next();
    EXPECT_EQ(model.phase, M::FINISHED);
}

TEST(RunRulesTest, CompanionsAndChallengeModeAreSetOnlyAtTheStart) {
    const struct {
        const char* name;
        std::function<void(M&)> before;
        // The choice is held to 0 or 1. A companion is accepted once, while the first question is
        // being read and outside the challenge; -1 means none.
        int choice, companion, magnet_left;
        bool shield_ready;
    } cases[] = {
        {"shield", [](M&) {}, 0, 0, 0, true},
        {"magnet", [](M&) {}, 1, 1, 5, false},
        {"a choice past the end is the magnet", [](M&) {}, 5, 1, 5, false},
        {"a negative choice is the shield", [](M&) {}, -3, 0, 0, true},
        {"already set", [](M& m) { m.equip_companion(1); }, 0, 1, 5, false},
        {"running", [](M& m) { m.launch(); }, 0, -1, 0, false},
        {"second question", [](M& m) { run_to_gate(m); m.next(); }, 0, -1, 0, false},
        {"record challenge", [](M& m) { m.enable_challenge(); }, 0, -1, 0, false},
        {"a challenge removes the companion",
         [](M& m) {
             // The companion is chosen first here, so the challenge has to take it away again, and
             // the later choice is refused as well.
             m.equip_companion(1);
             m.enable_challenge();
         },
         0, -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M model;
        start(model, deck(3), 9, true);
        c.before(model);
        model.equip_companion(c.choice);
        EXPECT_EQ(model.companion, c.companion);
        EXPECT_EQ(model.magnet_left, c.magnet_left);
        EXPECT_EQ(model.shield_ready, c.shield_ready);
    }
    M model;
    start(model, deck(3), 9, true);
    model.enable_challenge();
    EXPECT_TRUE(model.challenge_mode);
    EXPECT_TRUE(model.gamefeel);
    EXPECT_EQ(model.speed, 5.0);
    EXPECT_EQ(model.skill_pickups.size(), 2u);
    EXPECT_EQ(model.companion_status(), "");
    M late;
    start(late, deck(3));
    // After the launch both calls are refused, so a run cannot change its rules midway.
    late.launch();
    late.enable_challenge();
    late.enable_gamefeel();
    EXPECT_FALSE(late.challenge_mode);
    EXPECT_FALSE(late.gamefeel);
    EXPECT_TRUE(late.skill_pickups.empty());
}

TEST(RunRulesTest, TheCoachNamesWhatComesNext) {
    const struct {
        const char* name;
        std::function<void(M&)> place;
        // The kind of hint, then 1 if the obstacle is close, then its lane; -1 stands where no
        // obstacle is named. Kind 10 is a hurdle and 11 a bar.
        std::array<int, 3> key;
        const char* text;
    } cases[] = {
        {"reading", [](M&) {}, {1, -1, -1}, "اقرأ براحتك، ثم انطلق"},
        {"a hurdle two seconds ahead", [](M& m) { m.distance = 14.0 - 2.0 * m.speed; }, {10, 0, 0},
         "يسار: استعد للقفز ↑"},
        {"a hurdle close", [](M& m) { m.distance = 14.0 - 0.6 * m.speed; }, {10, 1, 0}, "يسار: اقفز ↑ أو غيّر المسار"},
        {"a bar ahead", [](M& m) { m.obstacles[0].done = true; m.distance = 24.0 - 1.5 * m.speed; }, {11, 0, 2},
         "يمين: استعد للانزلاق ↓"},
        {"a bar close in the centre",
         [](M& m) {
             m.obstacles[0].done = true;
             m.obstacles[1].lane = 1;
             // One unit before the bar is 0.2 s at speed 5. The cases above place the border of
             // close between 0.6 s and 1.5 s.
             m.distance = 23.0;
         },
         {11, 1, 1}, "وسط: انزلق ↓ أو غيّر المسار"},
        {"nothing near yet", [](M& m) { m.distance = 14.0 - 2.0 * m.speed - 0.01; }, {22, -1, -1},
         "اجمع العملات أو اسلك الممر الآمن"},
        {"an obstacle reached but not yet passed is no longer ahead",
         [](M& m) {
             m.obstacles[0].done = true;
             // The bar at 24 is reached but not marked done, so the hint has to go by distance as
             // well as by the flag.
             m.distance = 24.0;
         },
         {21, -1, -1}, "استعد لبوابات الإجابة"},
        {"the gates are next", [](M& m) { for (auto& o : m.obstacles) o.done = true; m.distance = 30.0; }, {20, -1, -1},
         "بوابات المعرفة: اختر جوابك"},
        {"feedback after a wrong answer",
         [](M& m) {
             m.motor.x = 2.0;
             m.distance = M::RUN_LENGTH;
             m.step(0.01);
         },
         {3, -1, -1}, "تعلّم من التصحيح، ثم واصل"},
        {"feedback after a right answer",
         [](M& m) {
             m.distance = M::RUN_LENGTH;
             m.step(0.01);
         },
         {3, -1, -1}, ""},
        {"paused", [](M& m) { m.pause(); }, {4, -1, -1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M model;
        start(model, deck(1));
        model.enable_gamefeel();
        lay(model, 0, 2, 1);
        // Key 1 belongs to the reading case, which must stay before the launch.
        if (c.key[0] != 1) model.launch();
        c.place(model);
        EXPECT_EQ(model.coach_key(), c.key);
        EXPECT_EQ(model.coach_text(), QString::fromUtf8(c.text));
    }
    M quiet;
    start(quiet, deck(1));
    EXPECT_EQ(quiet.coach_key(), (std::array<int, 3>{1, -1, -1}));
    EXPECT_EQ(quiet.coach_text(), "");  // coaching off
}

}  // namespace
