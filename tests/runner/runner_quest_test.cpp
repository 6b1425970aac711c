/*
 * Plays small decks through MathRunnerQuest, which sets a mission for a run and pays bonuses into
 * the model. reset() takes the mission and its target after start() has dealt the deck, observe()
 * opens the treasure once the target is met, and redeem_recovery() pays for a corrected mistake.
 * answer() plays a question up to its gate, while some cases write the model's counters directly.
 * Both kinds of bonus add to the model's quest_bonus, so the cases follow that sum.
 */
#include "RunnerDecks.h"
#include "runner/RunnerQuest.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
using namespace runner_test;
using M = MathRunnerModel;

// Plays the current question in lane 1 with every coin in the way and the obstacles beside it.
void answer(M& model, int lane) {
    // The obstacles go to lanes the runner does not use: lane 0 gives (2, 2, 0), lane 1 gives (0,
    // 2, 1) and lane 2 gives (0, 0, 2).
    lay(model, lane == 0 ? 2 : 0, lane == 2 ? 0 : 2, lane);
    model.motor.select(lane);
    // Selecting only sets the target, and x would ease towards it. Placing x there at once keeps
    // the first coins from being missed.
    model.motor.x = MathRunnerMotor::LANES[std::size_t(lane)];
    run_to_gate(model);
}

TEST(RunnerQuestTest, MissionsTreasureAndRecovery) {
    const struct {
        const char* name;
        std::function<void(M&, MathRunnerQuest&)> play;
    } cases[] = {
        {"a chain of 2 on a two-question deck",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             // Comes after start(), because the target depends on the deck: a chain of three
             // cannot be reached with two questions.
             q.reset(1, m);
             EXPECT_EQ(q.target, 2);
             EXPECT_EQ(q.title(), "شرارة السلسلة");
         }},
        {"a chain of 3 on four and six questions",
         [](M& m, MathRunnerQuest& q) {
             for (int size : {4, 6}) {
                 start(m, deck(size));
                 q.reset(1, m);
                 EXPECT_EQ(q.target, 3);
             }
         }},
        {"coins ask six, dodges two, a choice past the end is the last mission",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(0, m);
             EXPECT_EQ(q.target, 6);
             EXPECT_EQ(q.title(), "كنز العملات");
             // The index is held to the last of the missions, so 7 becomes 2.
             q.reset(7, m);
             EXPECT_EQ(q.contract, 2);
             EXPECT_EQ(q.target, 2);
             EXPECT_EQ(q.title(), "قفزة المستكشف");
         }},
        {"coins past the target before any right answer do not open the treasure, the first right answer does",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(3));
             q.reset(0, m);
             answer(m, 0);  // five coins, a wrong answer
             m.next();
             answer(m, 2);  // ten coins, wrong again
             EXPECT_EQ(m.coins, 10);
             // Ten coins are more than the six asked for, but there is no right answer yet, and
             // the treasure needs both.
             EXPECT_FALSE(q.observe(m));
             EXPECT_EQ(m.quest_bonus, 0);
             m.next();
             // The coins are laid in lane 0, away from the runner, so the count stays at ten and
             // only the right answer can open the treasure.
             lay(m, 0, 2, 0);
             run_to_gate(m);  // right, and no coin
             EXPECT_TRUE(q.observe(m));
             EXPECT_EQ(m.quest_bonus, 120);
             EXPECT_FALSE(q.observe(m));  // the treasure pays once
             EXPECT_EQ(m.quest_bonus, 120);
             // The bonus of 120 enters the score a single time, although observe() was called
             // again.
             EXPECT_EQ(m.score(), 100 + 5 * 10 + 80 + m.bonus_points + 120);
         }},
        {"the progress holds at the target until the treasure opens",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(0, m);
             EXPECT_EQ(q.progress(m), "كنز العملات: 0/6");
             m.coins = 9;
             // Nine coins are shown as six, so the display never runs past its target.
             EXPECT_EQ(q.progress(m), "كنز العملات: 6/6");
             EXPECT_FALSE(q.observe(m));
             EXPECT_EQ(q.progress(m), "كنز العملات: 6/6");
             answer(m, 1);
             EXPECT_TRUE(q.observe(m));
             EXPECT_EQ(q.progress(m), "تم فتح الكنز! +120 نقطة");
         }},
        {"a chain reached at a gate opens the treasure in the same frame",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(1, m);
             answer(m, 1);
             // One right answer is enough for the other condition but is a chain of only one out
             // of two.
             EXPECT_FALSE(q.observe(m));
             EXPECT_EQ(q.progress(m), "شرارة السلسلة: 1/2");
             m.next();
             answer(m, 1);
             EXPECT_TRUE(q.observe(m));
         }},
        {"dodges count for the explorer's mission",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(2, m);
             m.dodges = 1;
             EXPECT_EQ(q.amount(m), 1);
             m.dodges = 2;
             // The mission's count alone is not enough here either; one right answer is needed as
             // well.
             m.correct = 1;
             EXPECT_TRUE(q.observe(m));
         }},
        {"a recovery is paid once after a wrong answer, for the right choice",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(0, m);
             // Choice 2 is the right one for this question, as the calls below show.
             const RunnerQuestion recovery = question(2, 40);
             EXPECT_FALSE(q.redeem_recovery(m, recovery, 2));  // reading: no gate yet
             answer(m, 0);
             ASSERT_FALSE(m.feedback_ok);
             EXPECT_FALSE(q.redeem_recovery(m, recovery, 1));  // wrong choice: the gate stays open
             EXPECT_FALSE(q.redeem_recovery(m, RunnerQuestion(), -1));  // no recovery question
             EXPECT_EQ(m.quest_bonus, 0);
             EXPECT_TRUE(q.redeem_recovery(m, recovery, 2));
             EXPECT_EQ(m.quest_bonus, 20);
             // The payment is remembered in recovered, so repeating the right choice gives
             // nothing.
             EXPECT_FALSE(q.redeem_recovery(m, recovery, 2));  // a second time for the same question
             EXPECT_EQ(m.quest_bonus, 20);
             EXPECT_EQ(m.correct, 0);  // the answer given stays wrong
             m.next();
             answer(m, 0);
             // The same recovery question pays again: what is remembered is the question of the
             // run it made up for, not the recovery question itself.
             EXPECT_TRUE(q.redeem_recovery(m, recovery, 2));  // another question, another gate
             EXPECT_EQ(m.quest_bonus, 40);
         }},
        {"no recovery after a right answer or while paused",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(0, m);
             answer(m, 1);
             EXPECT_FALSE(q.redeem_recovery(m, question(0), 0));
             m.next();
             answer(m, 2);
             m.pause();
             EXPECT_FALSE(q.redeem_recovery(m, question(0), 0));
             m.resume();
             // The pause only suspends the offer. Once resumed, the model is back in its feedback
             // and the mistake can still be made good.
             EXPECT_TRUE(q.redeem_recovery(m, question(0), 0));
         }},
        {"a new run clears the treasure and the recoveries",
         [](M& m, MathRunnerQuest& q) {
             start(m, deck(2));
             q.reset(0, m);
             answer(m, 0);
             EXPECT_TRUE(q.redeem_recovery(m, question(1), 1));
             // Set by hand in place of a mission fulfilled, so that reset() has something to
             // clear.
             q.completed = true;
             start(m, deck(2));
             q.reset(0, m);
             EXPECT_FALSE(q.completed);
             EXPECT_TRUE(q.recovered.empty());
             answer(m, 0);
             // The first question was already paid for in the earlier run, so this succeeds only
             // if reset() emptied the record.
             EXPECT_TRUE(q.redeem_recovery(m, question(1), 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M model;
        MathRunnerQuest quest;
        c.play(model, quest);
    }
}

}  // namespace
