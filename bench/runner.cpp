// The math runner's rules on a phone. Goals: a frame's step(1/60) of a run at most 2 µs with no
// allocation; a question's preparation at most 5 µs; a motor step at most 0.1 µs; the coach's key
// and text at most 2 µs each. Questions: a six-question deck (with its guard against a repeated
// formula) at most 100 µs; any single generator at most 5 µs; the stage opening rule at most 1 µs.
#include "support/bench_main.h"

#include "runner/MathRunnerModel.h"
#include "runner/RunnerTopicBank.h"

#include <QVariantMap>

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long> allocations{0};
}

// Every allocation of the process is counted, Qt's (malloc) and the standard library's (operator
// new, which calls malloc) alike, so a benchmark can tell how many its loop made. glibc's own
// entry points do the work.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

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

}  // namespace

QALAMIRO_BENCH_MAIN()
