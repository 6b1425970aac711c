// The record challenge: its identity, scoring, traces, ghost pose, finishing and record files.
#include "support/AppFixture.h"
#include "support/KilledWrite.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerChallenge.h"
#include "RunnerFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

using nlohmann::json;
using C = MathRunnerChallenge;
using M = MathRunnerModel;

namespace {

using runner_test::put;
using runner_test::slurp;

// What a question adds to a record; record works out the score parts from these three.
struct Gate {
    bool correct;
    int coins;
    int dodges;
};

// A valid record of the challenge's id for these gates: every trace stands still in the middle lane
// and its score rises to the gate's total at the last sample.
json record(const C& challenge, const std::array<Gate, 6>& gates) {
    json out_gates = json::array();
    json traces = json::array();
    // best is the longest streak so far, so the chain part of the total cannot drop after a wrong
    // answer. before holds the total of the previous gate.
    int correct = 0, streak = 0, best = 0, control = 0, before = 0;
    for (const Gate& g : gates) {
        if (g.correct) {
            ++correct;
            best = std::max(best, ++streak);
        } else {
            streak = 0;
        }
        control += C::movement(g.coins, g.dodges);
        // 1000 for each right answer, the movement of the gates so far and the chain of the best
        // streak. The first three gates of MIXED give 1000 + 27 = 1027, 1027 again after the wrong
        // answer, then 2000 + 27 + 50 = 2077.
        const int cumulative = 1000 * correct + control + C::chain(best);
        out_gates.push_back({{"correct", g.correct},
                             {"coins", g.coins},
                             {"dodges", g.dodges},
                             {"skill", C::movement(g.coins, g.dodges)},
                             {"cumulative", cumulative}});
        json trace = json::array();
        // 101 samples 0.5 apart reach from 0 to the gate at 50. A sample holds distance, x, y, the
        // sliding flag and the score, which keeps the previous gate's total until the last sample
        // takes the new one.
        for (int n = 0; n < 101; ++n) trace.push_back(json::array({n * 0.5, 0.0, 0.0, false, n == 100 ? cumulative : before}));
        traces.push_back(trace);
        before = cumulative;
    }
    // before has become the last gate's total by now, and a valid record's score must equal it.
    return {{"version", 1}, {"id", challenge.id.toStdString()}, {"score", before}, {"gates", out_gates}, {"traces", traces}};
}

// The wrong answers break the streak twice, and the 9 coins are the most a valid gate may hold, as
// RecordRules refuses 10.
const std::array<Gate, 6> MIXED{{{true, 3, 1}, {false, 0, 0}, {true, 5, 2}, {true, 9, 0}, {true, 1, 1}, {false, 2, 2}}};

// Steps the model to the distance exactly, in frames of the given length, capturing every frame as
// the run loop does.
void run_to(C& c, M& m, double frame, double until, bool record_gate) {
    // The small tolerance ends the loop when rounding leaves the distance a hair below until.
    while (m.phase == M::RUN && m.distance < until - 1e-12) {
        // The last frame is shortened to land on until, so jumps and slides start at the same
        // distance for any frame rate.
        m.step(std::min(frame, (until - m.distance) / m.speed));
        // The gate is stored before the capture, so that the last sample at 50 can carry the
        // gate's total, which valid_record demands. In the other order that sample would be taken
        // while the gate is still open.
        if (m.phase == M::FEEDBACK && record_gate) c.gate_completed(m);
        c.capture(m);
    }
}

// Plays the six questions on a frame clock of the given rate: the runner heads for the right lane
// (or the next one), jumps a hurdle and slides under a bar standing in that lane, at fixed distances.
void play(C& c, M& m, double fps, const std::array<bool, 6>& right, int skip_gate = -1) {
    const double frame = 1.0 / fps;
    for (int q = 0; q < 6; ++q) {
        ASSERT_EQ(m.phase, M::READ);
        const bool record_gate = q != skip_gate;
        m.launch();
        // Sets the sample at distance 0 and gives the next capture a state to interpolate from.
        c.capture(m);
        // (correct + 1) % 3 is a wrong lane for any question, going round from 2 to 0.
        const int lane = right[std::size_t(q)] ? m.current().correct : (m.current().correct + 1) % 3;
        m.motor.select(lane);
        // The hurdle at 14 comes before the bar at 24, so the runs inside this loop go forwards.
        // An obstacle in another lane needs no move.
        for (const M::Obstacle& o : m.obstacles) {
            if (o.lane != lane) continue;
            // One unit ahead is 0.2 s at the challenge's steady speed of 5.
            run_to(c, m, frame, o.at - 1.0, record_gate);
            if (o.kind == 0)
                m.motor.request_jump();
            else
                m.motor.request_slide();
        }
        // The extra 1.0 lets the phase change at the gate end the loop; with RUN_LENGTH itself the
        // tolerance could end it a hair too early.
        run_to(c, m, frame, M::RUN_LENGTH + 1.0, record_gate);
        ASSERT_EQ(m.phase, M::FEEDBACK);
        // run_to has stored this gate already, and a repeated call for a question changes nothing.
        // For skip_gate neither call is made, so the run finishes with that gate empty.
        if (record_gate) c.gate_completed(m);
        c.capture(m);
        m.next();
    }
    ASSERT_EQ(m.phase, M::FINISHED);
}

class RunnerChallengeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        challenge = C();  // its folder under this test's own data folder, not the user's
    }
    bool begin(C& c, M& m, const QString& year = "4AM", bool reflex = false, std::vector<int> topics = {0, 2}) {
        return c.begin(m, year, reflex, topics);
    }
    C challenge;
    M model;
};

TEST_F(RunnerChallengeTest, IdentityFollowsYearModeAndTopicSetOnly) {
    // The topics are sorted, doubles are dropped and values outside the year's range are left out:
    // {5, 2, 2, 99, -1} becomes {2, 5}.
    ASSERT_TRUE(challenge.begin(model, "4AM", false, {5, 2, 2, 99, -1}));
    EXPECT_EQ(challenge.pool, (std::vector<int>{2, 5}));
    EXPECT_EQ(C::configuration("4AM", false, challenge.pool), "runner_local_v1|4AM|false|[2,5]");
    EXPECT_EQ(challenge.id.size(), 64);
    EXPECT_EQ(model.questions.size(), 6u);
    EXPECT_EQ(model.stage_number, 3);
    EXPECT_TRUE(model.challenge_mode);
    EXPECT_EQ(model.companion, -1);
    EXPECT_EQ(model.skill_pickups.size(), 2u);

    C again;
    M other;
    ASSERT_TRUE(again.begin(other, "4AM", false, {2, 5, 5}));
    EXPECT_EQ(again.id, challenge.id);
    ASSERT_EQ(other.questions.size(), model.questions.size());
    // Equal ids must mean equal questions and lanes, or a ghost would be raced over a track it
    // never ran.
    for (std::size_t i = 0; i < model.questions.size(); ++i) {
        EXPECT_EQ(other.questions[i].formula, model.questions[i].formula);
        EXPECT_EQ(other.questions[i].options, model.questions[i].options);
    }
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) EXPECT_EQ(other.obstacles[i].lane, model.obstacles[i].lane);
    for (std::size_t i = 0; i < model.pickups.size(); ++i) EXPECT_EQ(other.pickups[i].lane, model.pickups[i].lane);

    const struct {
        const char* year;
        bool reflex;
    } others[] = {{"4AM", true}, {"3AS", false}, {"3AS", true}};
    // A new id is compared with the ones gathered before it, so the four end up different from one
    // another.
    QStringList ids{challenge.id};
    for (const auto& o : others) {
        C c;
        M m;
        ASSERT_TRUE(c.begin(m, o.year, o.reflex, {5, 2, 2, 99, -1})) << o.year << o.reflex;
        EXPECT_FALSE(ids.contains(c.id)) << o.year << o.reflex;
        ids << c.id;
    }
}

TEST_F(RunnerChallengeTest, RefusedBeginLeavesModelAndAttemptAlone) {
    ASSERT_TRUE(begin(challenge, model));
    // The launch and one capture give the attempt something to lose: phase RUN and a single
    // sample. A begin that reset the model before it refused would show in the checks below.
    model.launch();
    challenge.capture(model);
    const QString id = challenge.id;
    const auto formula = model.questions[0].formula;
    // A refused year, an empty year, no topics, and topics that all fall outside the range. For
    // 4AM topic 8 is already out, so the last pool ends up empty.
    const struct {
        const char* year;
        std::vector<int> topics;
    } cases[] = {{"1AS", {0}}, {"", {0}}, {"4AM", {}}, {"4AM", {8, -1, 99}}};
    for (const auto& c : cases) {
        EXPECT_FALSE(challenge.begin(model, c.year, false, c.topics)) << c.year;
        EXPECT_EQ(challenge.id, id);
        EXPECT_EQ(model.phase, M::RUN);
        EXPECT_EQ(model.questions[0].formula, formula);
        EXPECT_EQ(challenge.traces[0].size(), 1u);
    }
}

TEST_F(RunnerChallengeTest, ScoringTables) {
    // 20 for each right answer of the streak after the first, held between 0 and 100: 3 gives 40,
    // 6 gives 100 and 9 gives no more.
    const int chains[][2] = {{0, 0}, {1, 0}, {2, 20}, {3, 40}, {5, 80}, {6, 100}, {9, 100}, {-3, 0}};
    for (const auto& c : chains) EXPECT_EQ(C::chain(c[0]), c[1]) << c[0];
    // The table fits 4 a coin and 15 a dodge, with two dodges at most counted and a total of no
    // more than 50: 5 coins and 1 dodge give 20 + 15 = 35, 2 coins and 7 dodges give 8 + 30 = 38.
    // Negative counts give 0.
    const int moves[][3] = {{0, 0, 0}, {5, 1, 35}, {9, 2, 50}, {3, 0, 12}, {-1, -1, 0}, {2, 7, 38}};
    for (const auto& m : moves) EXPECT_EQ(C::movement(m[0], m[1]), m[2]) << m[0] << "," << m[1];

    ASSERT_TRUE(begin(challenge, model));
    const std::array<Gate, 6> perfect{{{true, 5, 2}, {true, 5, 2}, {true, 5, 2}, {true, 5, 2}, {true, 5, 2}, {true, 5, 2}}};
    const json best = record(challenge, perfect);
    // 6 x 1000 for the answers, 6 x 50 for the movement and 100 for a streak of six make 6400.
    EXPECT_EQ(best["score"], C::MAX_SCORE);
    EXPECT_TRUE(challenge.valid_record(best));
}

TEST_F(RunnerChallengeTest, LiveScoreCountsTheRunningQuestionOnce) {
    ASSERT_TRUE(begin(challenge, model));
    model.launch();
    // Set by hand: 3 coins and 1 dodge are worth 12 + 15 = 27, and the live score shows them
    // before the gate is reached.
    model.coins = 3;
    model.dodges = 1;
    EXPECT_EQ(challenge.movement_total(model), 27);
    EXPECT_EQ(challenge.score(model), 27);
    challenge.gate_completed(model);  // not in feedback yet
    EXPECT_FALSE(challenge.gates[0]);
    model.phase = M::FEEDBACK;
    model.feedback_ok = true;
    model.correct = 1;
    model.best_streak = 1;
    challenge.gate_completed(model);
    ASSERT_TRUE(challenge.gates[0]);
    EXPECT_EQ(challenge.gates[0]->skill, 27);
    EXPECT_EQ(challenge.gates[0]->cumulative, 1027);
    // The 27 now stand in the stored gate and must not be added again from the running counters:
    // 1000 + 27 with no chain for a streak of one, not 1054.
    EXPECT_EQ(challenge.score(model), 1027);
    model.coins = 5;  // later calls for the question change nothing
    challenge.gate_completed(model);
    EXPECT_EQ(challenge.gates[0]->coins, 3);
}

TEST_F(RunnerChallengeTest, CaptureSamplesEveryHalfUnitBetweenObservedStates) {
    ASSERT_TRUE(begin(challenge, model));
    challenge.capture(model);  // still reading: nothing
    EXPECT_TRUE(challenge.traces[0].empty());
    model.launch();
    model.motor.x = 0.4;  // carried over from a previous question
    challenge.capture(model);
    ASSERT_EQ(challenge.traces[0].size(), 1u);
    EXPECT_DOUBLE_EQ(challenge.traces[0][0].x, 0.4);

    // The state jumps from distance 0 to 1.2, as in a slow frame, so the samples at 0.5 and 1.0
    // lie between two observed states. The first is 0.5 / 1.2 ≈ 0.42 of the way, which gives x =
    // 0.9 and y = 0.25.
    model.distance = 1.2;
    model.motor.x = 1.6;
    model.motor.y = 0.6;
    model.motor.slide_left = 0.5;
    model.coins = 1;
    challenge.capture(model);
    // Held by reference, so the later size check sees the samples that further captures add.
    const auto& trace = challenge.traces[0];
    ASSERT_EQ(trace.size(), 3u);  // 0.5 and 1.0
    EXPECT_DOUBLE_EQ(trace[1].distance, 0.5);
    EXPECT_DOUBLE_EQ(trace[1].x, 0.4 + 1.2 * (0.5 / 1.2));
    EXPECT_DOUBLE_EQ(trace[1].y, 0.6 * (0.5 / 1.2));
    EXPECT_FALSE(trace[1].slide);  // under halfway the earlier flag holds
    EXPECT_DOUBLE_EQ(trace[2].x, 0.4 + 1.2 * (1.0 / 1.2));
    // At 1.0 / 1.2 ≈ 0.83 of the way the later state is nearer, so its flag counts.
    EXPECT_TRUE(trace[2].slide);
    EXPECT_EQ(trace[2].score, 4);

    model.distance = 70.0;  // held to the gates: the trace ends at sample 100
    // This call fills in 98 samples, from 1.5 to 50.0; the next one finds the trace full and adds
    // none.
    challenge.capture(model);
    challenge.capture(model);
    ASSERT_EQ(trace.size(), 101u);
    EXPECT_DOUBLE_EQ(trace[100].distance, 50.0);
    EXPECT_DOUBLE_EQ(trace[100].x, 1.6);

    // The index alone selects another trace. Its first sample takes the state as it stands, with
    // nothing interpolated from the end of the question before.
    model.index = 1;  // the next question starts again from distance 0
    model.distance = 0.0;
    challenge.capture(model);
    ASSERT_EQ(challenge.traces[1].size(), 1u);
    EXPECT_DOUBLE_EQ(challenge.traces[1][0].x, 1.6);
    EXPECT_TRUE(challenge.traces[1][0].slide);
}

TEST_F(RunnerChallengeTest, RecordRules) {
    ASSERT_TRUE(begin(challenge, model));
    const json base = record(challenge, MIXED);
    ASSERT_TRUE(challenge.valid_record(base));
    // The changes are applied to a record known to be valid, so a refusal comes from the change
    // itself. Whole numbers may be written as reals, but the flags must be booleans. A sample's
    // distance may be off by 0.000005 but not by 0.00002.
    const struct {
        const char* name;
        // Scores may not fall between questions either: question 1 starts from the 1027 of gate 0,
        // so a 0 in its first sample is refused.
        std::function<void(json&)> change;
        bool valid;
    } cases[] = {
        {"skill 35 for 5 coins and 1 dodge",
         [&](json& r) { r = record(challenge, {{{true, 5, 1}, {false, 0, 0}, {true, 0, 0}, {true, 0, 0}, {false, 0, 0}, {true, 0, 0}}}); },
         true},
        {"whole numbers written as reals", [](json& r) { r["gates"][0]["coins"] = 3.0; r["version"] = 1.0; }, true},
        {"distance 20.000005 at sample 40", [](json& r) { r["traces"][2][40][0] = 20.000005; }, true},
        {"distance 20.00002 at sample 40", [](json& r) { r["traces"][2][40][0] = 20.00002; }, false},
        {"cumulative one off", [](json& r) { r["gates"][3]["cumulative"] = r["gates"][3]["cumulative"].get<int>() + 1; }, false},
        {"skill not the movement", [](json& r) { r["gates"][0]["skill"] = 28; }, false},
        {"coins 10", [](json& r) { r["gates"][0]["coins"] = 10; }, false},
        {"coins 2.5", [](json& r) { r["gates"][0]["coins"] = 2.5; }, false},
        {"correct as a number", [](json& r) { r["gates"][0]["correct"] = 1; }, false},
        {"a sample of six values", [](json& r) { r["traces"][1][7].push_back(0); }, false},
        {"a trace of 100 samples", [](json& r) { r["traces"][5].erase(r["traces"][5].begin()); }, false},
        {"five gates", [](json& r) { r["gates"].erase(r["gates"].begin()); }, false},
        {"score 6401", [](json& r) { r["score"] = 6401; }, false},
        {"score not the last sample's", [](json& r) { r["score"] = r["score"].get<int>() - 1; }, false},
        {"NaN as text", [](json& r) { r["traces"][0][3][1] = "NaN"; }, false},
        {"x beyond the lanes", [](json& r) { r["traces"][0][3][1] = 2.002; }, false},
        {"y below the track", [](json& r) { r["traces"][0][3][2] = -0.01; }, false},
        {"y above a jump", [](json& r) { r["traces"][0][3][2] = 1.6; }, false},
        {"sliding as a number", [](json& r) { r["traces"][0][3][3] = 0; }, false},
        {"score falling across questions", [](json& r) { r["traces"][1][0][4] = 0; }, false},
        {"sample above the expected score", [](json& r) { r["traces"][0][50][4] = 2000; }, false},
        {"last sample below the gate's total", [](json& r) { r["traces"][4][100][4] = r["traces"][4][99][4]; }, false},
        {"version 2", [](json& r) { r["version"] = 2; }, false},
        {"another id", [](json& r) { r["id"] = std::string(64, 'a'); }, false},
        {"not an object", [](json& r) { r = json::array(); }, false},
    };
    for (const auto& c : cases) {
        // A fresh copy keeps one change from reaching the following cases.
        json r = base;
        c.change(r);
        EXPECT_EQ(challenge.valid_record(r), c.valid) << c.name;
    }
}

TEST_F(RunnerChallengeTest, GhostPoseInterpolatesAndRestartsItsCursor) {
    ASSERT_TRUE(begin(challenge, model));
    EXPECT_FALSE(challenge.pose_at(0, 1.0).visible);  // no ghost
    C::Record ghost = C::from_json(record(challenge, MIXED));
    for (int n = 0; n < 101; ++n) {
        C::GhostSample& s = ghost.traces[0][std::size_t(n)];
        // The values make a wrong index visible: x runs evenly from -2 to 2, y alternates between
        // 0 and 0.5, the score is the sample's number, and the flag is set at 2, 5, 8, 11, 14 and
        // so on.
        s.x = -2.0 + n * 0.04;
        s.y = (n % 2) * 0.5;
        s.slide = n % 3 == 2;
        s.score = n;
    }
    // Assigned directly, since these made-up scores would not pass valid_record.
    challenge.ghost = ghost;

    const C::GhostPose& pose = challenge.pose_at(0, 7.25);  // between samples 14 and 15
    EXPECT_TRUE(pose.visible);
    // 7.25 / 0.5 = 14.5, so x and y are interpolated halfway, to -1.42 and 0.25.
    EXPECT_DOUBLE_EQ(pose.x, -2.0 + 14.5 * 0.04);
    EXPECT_DOUBLE_EQ(pose.y, 0.25);
    // The score and the sliding flag are not interpolated but come from the earlier sample: 14,
    // and 14 % 3 = 2 sets the flag.
    EXPECT_EQ(pose.score, 14);
    EXPECT_TRUE(pose.slide);
    // Going back from 7.25 to 3.0 needs the cursor to restart; one that just moved forwards would
    // stay at sample 14.
    const C::GhostPose& back = challenge.pose_at(0, 3.0);
    // The same object is returned and overwritten by the next call, so pose had to be checked
    // before this one. A caller that needs an older pose must copy it.
    EXPECT_EQ(&back, &pose);
    EXPECT_DOUBLE_EQ(back.x, -2.0 + 6 * 0.04);
    EXPECT_EQ(back.score, 6);
    EXPECT_FALSE(back.slide);
    // Beyond the gate the last sample holds, with x at the end of its range.
    EXPECT_EQ(challenge.pose_at(0, 80.0).score, 100);
    EXPECT_DOUBLE_EQ(challenge.pose_at(0, 80.0).x, 2.0);
    EXPECT_EQ(challenge.pose_at(1, 0.2).score, ghost.traces[1][0].score);  // another question restarts too
    EXPECT_FALSE(challenge.pose_at(6, 1.0).visible);
    EXPECT_FALSE(challenge.pose_at(-1, 1.0).visible);
}

TEST_F(RunnerChallengeTest, PlayedAttemptsGiveTheSameValidRecordAtAnyFrameRate) {
    std::vector<C::Record> records;
    for (const double fps : {60.0, 37.0}) {
        // A folder for each rate, so the second attempt finds no ghost of the first and its equal
        // score still counts as a new record.
        C c(data_path(QStringLiteral("runs_%1").arg(fps)));
        M m;
        ASSERT_TRUE(c.begin(m, "4AM", false, {0, 1, 2}));
        play(c, m, fps, {true, true, false, true, true, true});
        const auto result = c.finish(m);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->saved && result->new_record);
        const auto stored = c.load_record();
        ASSERT_TRUE(stored) << fps;
        // A record that was written and read back must still pass the rules when it is turned into
        // JSON again.
        EXPECT_TRUE(c.valid_record(C::to_json(*stored)));
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(stored->traces[std::size_t(i)].size(), 101u);
            EXPECT_EQ(stored->traces[std::size_t(i)][100].score, stored->gates[std::size_t(i)].cumulative) << fps << " " << i;
        }
        EXPECT_EQ(stored->score, c.score(m));
        records.push_back(*stored);
    }
    EXPECT_EQ(records[0].score, records[1].score);
    for (int i = 0; i < 6; ++i) {
        const auto& a = records[0].gates[std::size_t(i)];
        const auto& b = records[1].gates[std::size_t(i)];
        EXPECT_EQ(std::tie(a.correct, a.coins, a.dodges, a.cumulative), std::tie(b.correct, b.coins, b.dodges, b.cumulative)) << i;
    }
    // At least one obstacle was cleared in these questions, so the equal dodge counts above are
    // not just zeros.
    EXPECT_GT(records[0].gates[0].dodges + records[0].gates[1].dodges + records[0].gates[3].dodges, 0);
}

TEST_F(RunnerChallengeTest, FinishSavesOnlyABetterAttemptOnce) {
    ASSERT_TRUE(begin(challenge, model));
    // Two wrong answers leave room above this score for the better attempt further down.
    play(challenge, model, 60, {true, false, true, true, false, true});
    const auto first = challenge.finish(model);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->new_record);
    EXPECT_TRUE(first->saved);
    EXPECT_FALSE(first->had_ghost);
    EXPECT_FALSE(first->save_failed);
    EXPECT_EQ(first->previous_best, 0);
    EXPECT_EQ(first->best_score, first->score);
    const QByteArray written = slurp(challenge.record_path(".json"));
    ASSERT_FALSE(written.isEmpty());
    // With no earlier record there is nothing to back up, and the temporary file has been renamed
    // into place.
    EXPECT_FALSE(QFile::exists(challenge.record_path(".bak")));
    EXPECT_FALSE(QFile::exists(challenge.record_path(".tmp")));
    model.correct = 0;  // a second call answers from memory
    const auto twice = challenge.finish(model);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->score, first->score);
    EXPECT_TRUE(twice->saved);

    // The same play again scores the same: the ghost stays.
    ASSERT_TRUE(begin(challenge, model));
    // begin reads the stored record back as the ghost, and the new attempt no longer answers with
    // the old result.
    ASSERT_TRUE(challenge.ghost);
    EXPECT_EQ(challenge.best_score(), first->score);
    play(challenge, model, 60, {true, false, true, true, false, true});
    const auto equal = challenge.finish(model);
    ASSERT_TRUE(equal);
    EXPECT_EQ(equal->score, first->score);
    EXPECT_TRUE(equal->had_ghost);
    // An equal score is neither a new record nor a failed save. Nothing is written, as the
    // unchanged bytes below show.
    EXPECT_FALSE(equal->new_record || equal->saved || equal->save_failed);
    EXPECT_EQ(equal->best_score, first->score);
    EXPECT_EQ(slurp(challenge.record_path(".json")), written);

    // A better one replaces it and is the next attempt's ghost.
    ASSERT_TRUE(begin(challenge, model));
    play(challenge, model, 60, {true, true, true, true, true, true});
    const auto better = challenge.finish(model);
    ASSERT_TRUE(better && better->new_record && better->saved);
    EXPECT_EQ(better->previous_best, first->score);
    ASSERT_TRUE(begin(challenge, model));
    EXPECT_EQ(challenge.best_score(), better->score);
}

TEST_F(RunnerChallengeTest, UnfinishedOrIncompleteAttemptsStoreNothing) {
    ASSERT_TRUE(begin(challenge, model));
    EXPECT_FALSE(challenge.finish(model));  // not finished
    // Question 4 is played through its gate, but the gate is never stored, so a finished model
    // comes with just five gates.
    play(challenge, model, 60, {true, true, true, true, true, true}, 4);
    EXPECT_FALSE(challenge.finish(model));
    EXPECT_FALSE(challenge.result);
    // Not even the folder exists, so the refusal comes before anything is written.
    EXPECT_FALSE(QFileInfo::exists(challenge.store_dir));
}

TEST_F(RunnerChallengeTest, HostileFilesAreIgnoredAndLeftAsTheyAre) {
    ASSERT_TRUE(begin(challenge, model));
    const json good = record(challenge, MIXED);
    const QByteArray good_text = JsonFile::dump_compact(good);
    const auto with = [&](const std::function<void(json&)>& change) {
        json r = good;
        change(r);
        return JsonFile::dump_compact(r);
    };
    // The closing brace is taken off, 80 nested arrays are added under a new key and the brace is
    // put back, which leaves well-formed JSON that is nested too deep.
    QByteArray deep = good_text;
    deep.chop(1);
    deep += ",\"pad\":" + QByteArray(80, '[') + QByteArray(80, ']') + "}";
    // Spaces after the JSON do not change its meaning, so just the size is wrong, by one byte.
    QByteArray padded = good_text + QByteArray(C::MAX_BYTES + 1 - good_text.size(), ' ');
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"180001 bytes", padded},
        {"nested too deep", deep},
        {"a sample of six values", with([](json& r) { r["traces"][0][0].push_back(1); })},
        {"score 6401", with([](json& r) { r["score"] = 6401; })},
        {"NaN where a number stands", with([](json& r) { r["traces"][3][9][2] = "NaN"; })},
        {"cumulative one off", with([](json& r) { r["gates"][0]["cumulative"] = r["gates"][0]["cumulative"].get<int>() + 1; })},
        {"not JSON", QByteArray("{\"version\":1,")},
    };
    ASSERT_EQ(padded.size(), C::MAX_BYTES + 1);
    for (const auto& c : cases) {
        put(challenge.record_path(".json"), c.text);
        // The good backup of the round before has to go first, or load_record would fall back to
        // it.
        QFile::remove(challenge.record_path(".bak"));
        EXPECT_FALSE(challenge.load_record()) << c.name;
        put(challenge.record_path(".bak"), good_text);  // the backup is tried next
        const auto fallback = challenge.load_record();
        ASSERT_TRUE(fallback) << c.name;
        EXPECT_EQ(fallback->score, good["score"].get<int>());
        // Loading leaves the refused file in place, byte for byte, even when the backup is used.
        EXPECT_EQ(slurp(challenge.record_path(".json")), c.text) << c.name;
    }

    // An id that is not 64 hexadecimal characters names no file.
    const QString id = challenge.id;
    // 63 characters, capitals, and a path that climbs out of the folder. The last one has 64
    // characters again, so its length alone does not rule it out.
    for (const QString& bad : {id.left(63), id.toUpper(), QString("../") + id.mid(3)}) {
        challenge.id = bad;
        // The record's own id is changed along with the attempt's, so a mismatch between the two
        // is not the reason for the refusal.
        put(challenge.record_path(".json"), with([&](json& r) { r["id"] = bad.toStdString(); }));
        EXPECT_FALSE(challenge.load_record()) << bad.toStdString();
    }
}

TEST_F(RunnerChallengeTest, FailedFinalRenameMovesThePreviousRecordBack) {
    ASSERT_TRUE(begin(challenge, model));
    // Five wrong answers and a right last one without movement make 1000 points, which the six
    // right answers below beat.
    const QByteArray old_text = JsonFile::dump_compact(record(challenge, {{{false, 0, 0}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}, {true, 0, 0}}}));
    put(challenge.record_path(".json"), old_text);
    // The ghost and the best score are read in begin, so it has to run again now that the file is
    // planted.
    ASSERT_TRUE(begin(challenge, model));
    ASSERT_EQ(challenge.best_score(), 1000);
    play(challenge, model, 60, {true, true, true, true, true, true});
    runner_test::lost_tmp() = challenge.record_path(".tmp");
    // By the final rename the old record has been moved to .bak. With the temporary file gone that
    // rename fails, and the store has to move the old record back.
    Files::set_rename_hook(runner_test::lose_tmp);
    const auto result = challenge.finish(model);
    // The hook would outlive this test, so it is cleared before the first ASSERT that could leave
    // early.
    Files::set_rename_hook(nullptr);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->saved);
    EXPECT_FALSE(result->new_record);
    EXPECT_TRUE(result->save_failed);
    // The better score was not stored, so the best is still the one on disk.
    EXPECT_EQ(result->best_score, 1000);
    EXPECT_EQ(slurp(challenge.record_path(".json")), old_text);
    EXPECT_FALSE(QFile::exists(challenge.record_path(".bak")));
}

TEST_F(RunnerChallengeTest, AFolderWhereTheRecordGoesIsNoRecordAndNoSave) {
    ASSERT_TRUE(begin(challenge, model));
    // A folder under the record's name cannot be read as a file. begin goes on without a ghost,
    // and finish still gives a result but reports the failed save.
    ASSERT_TRUE(QDir().mkpath(challenge.record_path(".json")));
    ASSERT_TRUE(begin(challenge, model));
    EXPECT_FALSE(challenge.ghost);
    play(challenge, model, 60, {true, true, true, true, true, true});
    const auto result = challenge.finish(model);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->saved);
    EXPECT_TRUE(result->save_failed);
    EXPECT_TRUE(QFileInfo(challenge.record_path(".json")).isDir());
}

TEST_F(RunnerChallengeTest, WriteKilledBeforeItsRenamesKeepsTheOldRecord) {
    ASSERT_TRUE(begin(challenge, model));
    const QByteArray old_text = JsonFile::dump_compact(record(challenge, {{{false, 0, 0}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}, {true, 0, 0}}}));
    put(challenge.record_path(".json"), old_text);
    ASSERT_TRUE(begin(challenge, model));
    play(challenge, model, 60, {true, true, true, true, true, true});
    // The later finish has to write and not answer from memory, so the killed call must leave this
    // attempt without a result.
    write_and_die([&] { challenge.finish(model); });
    EXPECT_EQ(slurp(challenge.record_path(".json")), old_text);
    ASSERT_TRUE(challenge.load_record());
    EXPECT_EQ(challenge.load_record()->score, 1000);
    const auto result = challenge.finish(model);  // over the leftover temporary file
    ASSERT_TRUE(result && result->saved);
    EXPECT_EQ(challenge.load_record()->score, result->score);
    EXPECT_FALSE(QFile::exists(challenge.record_path(".tmp")));
}

TEST_F(RunnerChallengeTest, PruningKeepsTheNewestRecords) {
    ASSERT_TRUE(begin(challenge, model));
    QDir().mkpath(challenge.store_dir);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000);
    QStringList stems;
    for (int i = 0; i < 24; ++i) {
        // A number padded with zeros to 64 digits has the form of an id, so pruning takes these
        // files for records of other attempts.
        const QString stem = QString("%1").arg(i, 64, 10, QChar('0'));
        stems << stem;
        for (const char* ext : {".json", ".bak", ".tmp"}) {
            const QString path = challenge.store_dir + "/" + stem + ext;
            put(path, "{}");
            QFile f(path);
            // setFileTime needs an open file, and ReadWrite opens it without emptying it.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The stems are one second apart and their three files share a time, so stem 0 is the
            // oldest.
            ASSERT_TRUE(f.setFileTime(start.addSecs(i), QFileDevice::FileModificationTime));
        }
    }
    const QString notes = challenge.store_dir + "/notes.json";
    put(notes, "{}");
    QFile old_notes(notes);
    ASSERT_TRUE(old_notes.open(QIODevice::ReadWrite));
    // Older than the planted records, but its name is not an id, so pruning has to pass it by.
    ASSERT_TRUE(old_notes.setFileTime(start.addSecs(-50), QFileDevice::FileModificationTime));
    play(challenge, model, 60, {true, true, true, true, true, true});
    ASSERT_TRUE(challenge.finish(model)->saved);
    // The new record makes 25 and the newest 24 stay: stem 0 goes with its three files, while stem
    // 1 keeps its own.
    for (const char* ext : {".json", ".bak", ".tmp"}) {
        EXPECT_FALSE(QFile::exists(challenge.store_dir + "/" + stems[0] + ext)) << ext;
        EXPECT_TRUE(QFile::exists(challenge.store_dir + "/" + stems[1] + ext)) << ext;
    }
    EXPECT_TRUE(QFile::exists(notes));
    EXPECT_TRUE(QFile::exists(challenge.record_path(".json")));
}

}  // namespace
