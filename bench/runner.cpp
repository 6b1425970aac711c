// The math runner's rules on a phone. Goals: a frame's step(1/60) of a run at most 2 µs with no
// allocation; a question's preparation at most 5 µs; a motor step at most 0.1 µs; the coach's key
// and text at most 2 µs each. Record challenge: begin (two decks, the manifest and its SHA-256) at
// most 3 ms; capture at most 3 µs a frame; pose_at at most 0.5 µs with no allocation; finish with
// validation and write at most 10 ms; load_record of a full record at most 5 ms. Collection: commit
// (with its write) at most 5 ms. Questions: a six-question deck (with its guard against a repeated
// formula) at most 100 µs; any single generator at most 5 µs; the stage opening rule at most 1 µs.
#include "support/bench_main.h"

#include "runner/MathRunnerModel.h"
#include "runner/RunnerChallenge.h"
#include "runner/RunnerCollection.h"
#include "runner/RunnerTopicBank.h"

#include "engine/Paths.h"

#include <QTemporaryDir>

#include <QVariantMap>

#include <cmath>
#include <cstddef>

#include "support/allocation_count.h"

namespace {

std::vector<RunnerQuestion> deck(int size) {
    std::vector<RunnerQuestion> questions(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        questions[std::size_t(i)].options = {i, i + 1, i + 2};
        questions[std::size_t(i)].correct = i % 3;
    }
    return questions;
}

// An adventure run with coaching and the magnet, the pupil jumping and sliding on the way.
struct Run {
    MathRunnerModel model;
    explicit Run(int size) {
        model._reset_run(QStringLiteral("4AM"), 42, 0, false, false, 7);
        model.questions = deck(size);
        model._prepare();
        model.enable_gamefeel();
        model.equip_companion(1);
        model.launch();
    }
};

void BM_RunStep(benchmark::State& state) {
    Run run(1000);
    MathRunnerModel& model = run.model;
    long steps = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        model.step(1.0 / 60.0);
        ++steps;
        if (model.distance > 12.0 && model.distance < 12.1) model.motor.request_jump();
        if (model.distance > 22.0 && model.distance < 22.1) model.motor.request_slide();
        if (model.phase != MathRunnerModel::RUN) {
            state.PauseTiming();
            if (model.phase == MathRunnerModel::FEEDBACK) model.next();
            if (model.phase == MathRunnerModel::FINISHED) {
                model.phase = MathRunnerModel::FEEDBACK;
                model.index = -1;
                model.next();
            }
            model.motor.select(steps % 3);
            model.launch();
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_step"] = double(allocations.load() - before) / double(std::max(1L, steps));
}
BENCHMARK(BM_RunStep);

void BM_Prepare(benchmark::State& state) {
    Run run(6);
    const long before = allocations.load();
    long prepared = 0;
    for (auto _ : state) {
        run.model._prepare();
        ++prepared;
        benchmark::DoNotOptimize(run.model.pickups.data());
    }
    state.counters["allocations_per_prepare"] = double(allocations.load() - before) / double(std::max(1L, prepared));
}
BENCHMARK(BM_Prepare);

void BM_MotorStep(benchmark::State& state) {
    MathRunnerMotor motor;
    int frame = 0;
    for (auto _ : state) {
        motor.step(1.0 / 60.0);
        if (++frame % 50 == 0) {
            motor.select(frame % 3);
            motor.request_jump();
        } else if (frame % 50 == 25) {
            motor.request_slide();
        }
        benchmark::DoNotOptimize(motor.y);
    }
}
BENCHMARK(BM_MotorStep);

// The coach read at distances that name each situation in turn.
void coach_positions(benchmark::State& state, bool text) {
    Run run(6);
    MathRunnerModel& model = run.model;
    const double distances[] = {2.0, 5.0, 12.0, 16.0, 23.0, 26.0, 35.0};
    std::size_t i = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        model.distance = distances[i++ % std::size(distances)];
        if (text) {
            QString line = model.coach_text();
            benchmark::DoNotOptimize(line);
        } else {
            auto key = model.coach_key();
            benchmark::DoNotOptimize(key);
        }
    }
    state.counters["allocations_per_call"] = double(allocations.load() - before) / double(std::max<std::size_t>(1, i));
}
void BM_CoachKey(benchmark::State& state) { coach_positions(state, false); }
void BM_CoachText(benchmark::State& state) { coach_positions(state, true); }
BENCHMARK(BM_CoachKey);
BENCHMARK(BM_CoachText);

// A stage-3 deck over every 3AS topic, as the record challenge builds it.
void BM_StageDeck(benchmark::State& state) {
    MathRunnerModel model;
    std::vector<int> pool(14);
    for (int t = 0; t < 14; ++t) pool[std::size_t(t)] = t;
    qint64 seed = 1;
    for (auto _ : state) {
        model.start_stage(QStringLiteral("3AS"), seed++, 3, -1, false, false, pool);
        benchmark::DoNotOptimize(model.questions.data());
    }
}
BENCHMARK(BM_StageDeck);

// One generator per case: the 4AM core, the race, the 3AS curriculum and the topic bank.
void BM_Generator(benchmark::State& state) {
    std::mt19937 r(7);
    const QString y4 = QStringLiteral("4AM"), y3 = QStringLiteral("3AS");
    int n = 0;
    for (auto _ : state) {
        RunnerQuestion q;
        switch (state.range(0)) {
        case 0: q = MathRunnerModel::make_question(y4, n % 3, r, n); break;
        case 1: q = MathRunnerModel::make_stage_question(y4, 3, 0, n % 3, r); break;
        case 2: q = MathRunnerModel::make_reflex_question(y4, n % 6, n % 3, r); break;
        case 3: q = MathRunnerModel::make_3as_stage_question(1 + n % 3, 0, n % 5, r); break;
        default: q = MathRunnerTopicBank::make(y3, 5 + n % 9, 1 + n % 3, 0, r); break;
        }
        ++n;
        benchmark::DoNotOptimize(q.options.data());
    }
}
BENCHMARK(BM_Generator)->DenseRange(0, 4)->ArgName("core_core3_race_3as_bank");

void BM_StageUnlocked(benchmark::State& state) {
    QVariantMap progress;
    for (int s = 1; s <= 3; ++s)
        progress.insert(MathRunnerModel::stage_id(QStringLiteral("4AM"), false, s), QVariantMap{{"passed", s < 3}});
    for (int g = 0; g < 30; ++g) progress.insert(QStringLiteral("game_%1").arg(g), QVariantMap{{"stars", 2}});
    int stage = 0;
    for (auto _ : state) {
        bool open = MathRunnerModel::stage_unlocked(progress, QStringLiteral("4AM"), false, 1 + stage++ % 3);
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_StageUnlocked);

// A record challenge over every 3AS topic, played through once at 60 frames a second.
struct Challenge {
    QTemporaryDir dir;
    MathRunnerChallenge challenge{dir.path() + QStringLiteral("/challenges")};
    MathRunnerModel model;
    Challenge() {
        std::vector<int> pool(14);
        for (int t = 0; t < 14; ++t) pool[std::size_t(t)] = t;
        challenge.begin(model, QStringLiteral("3AS"), false, pool);
        for (int q = 0; q < 6; ++q) {
            model.launch();
            model.motor.select(model.current().correct);
            challenge.capture(model);
            while (model.phase == MathRunnerModel::RUN) {
                model.step(1.0 / 60.0);
                if (model.phase == MathRunnerModel::FEEDBACK) challenge.gate_completed(model);
                challenge.capture(model);
            }
            model.next();
        }
    }
};

void BM_ChallengeBegin(benchmark::State& state) {
    QTemporaryDir dir;
    MathRunnerChallenge challenge(dir.path());
    MathRunnerModel model;
    std::vector<int> pool(14);
    for (int t = 0; t < 14; ++t) pool[std::size_t(t)] = t;
    for (auto _ : state) {
        challenge.begin(model, QStringLiteral("3AS"), false, pool);
        benchmark::DoNotOptimize(challenge.id.constData());
    }
}
BENCHMARK(BM_ChallengeBegin)->Unit(benchmark::kMillisecond);

void BM_ChallengeCapture(benchmark::State& state) {
    QTemporaryDir dir;
    MathRunnerChallenge challenge(dir.path());
    MathRunnerModel model;
    challenge.begin(model, QStringLiteral("4AM"), false, {0, 1, 2});
    model.launch();
    model.phase = MathRunnerModel::RUN;
    for (auto _ : state) {
        model.distance += 5.0 / 60.0;
        model.motor.x = std::sin(model.distance);
        if (model.distance > MathRunnerModel::RUN_LENGTH) {
            model.distance = 0.0;
            model.index = (model.index + 1) % 6;
            challenge.traces[std::size_t(model.index)].clear();
        }
        challenge.capture(model);
    }
}
BENCHMARK(BM_ChallengeCapture);

void BM_GhostPose(benchmark::State& state) {
    Challenge run;
    run.challenge.finish(run.model);
    run.challenge.ghost = run.challenge.load_record();
    double distance = 0.0;
    int question = 0;
    long calls = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        distance += 5.0 / 60.0;
        if (distance > MathRunnerModel::RUN_LENGTH) {
            distance = 0.0;
            question = (question + 1) % 6;
        }
        const auto& pose = run.challenge.pose_at(question, distance);
        benchmark::DoNotOptimize(pose.x);
        ++calls;
    }
    state.counters["allocations_per_call"] = double(allocations.load() - before) / double(std::max(1L, calls));
}
BENCHMARK(BM_GhostPose);

void BM_ChallengeFinish(benchmark::State& state) {
    Challenge run;
    for (auto _ : state) {
        run.challenge.result.reset();
        run.challenge.ghost.reset();  // so every attempt is a record and is written
        auto result = run.challenge.finish(run.model);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ChallengeFinish)->Unit(benchmark::kMillisecond);

void BM_ChallengeLoad(benchmark::State& state) {
    Challenge run;
    run.challenge.finish(run.model);
    for (auto _ : state) {
        auto record = run.challenge.load_record();
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ChallengeLoad)->Unit(benchmark::kMillisecond);

void BM_CollectionCommit(benchmark::State& state) {
    QTemporaryDir dir;
    MathRunnerCollection collection(dir.path() + QStringLiteral("/v1.json"));
    collection.load_state();
    MathRunnerModel model;
    model.start_stage(QStringLiteral("4AM"), 3, 2, 0);
    model.index = model.answered = 4;
    model.correct = 3;
    model.best_streak = 2;
    model.phase = MathRunnerModel::FINISHED;
    int serial = 0;
    for (auto _ : state) {
        auto result = collection.commit(model, QStringLiteral("bench:%1").arg(++serial));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CollectionCommit)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
