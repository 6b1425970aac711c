// The adaptive engine on a pupil's phone, with a 30-question bank and a learner whose history is
// full (2,000 answers). Goals: next_question 0.3 ms, submit 0.05 ms, a fingerprint 5 µs, a
// scripted 14-question session 5 ms without saves, valid_state plus the file's text 10 ms.
#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/LearningEvidence.h"
#include "engine/JsonFile.h"
#include "learner/review/AdaptiveChainStore.h"

#include "support/adaptive_history.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr qint64 T = 1800000000;

json question(int i, const char* kind, const char* skill) {
    const std::string n = std::to_string(i);
    return {{"id", "q" + n},
            {"kind", kind},
            {"skill_id", skill},
            {"family", "family_" + std::to_string(i % 4)},
            {"pedagogy_intent", i % 3 == 0 ? "method" : "application"},
            {"pedagogy_rank", 1 + i % 3},
            {"question", "احسب مشتقة الدالة $f(x) = (" + n + "x + 1)^{" + n + "}$ على المجال المعطى"},
            {"display_math", {"f(x) = (" + n + "x+1)^{3}", "x \\in \\mathbb{R}"}},
            {"diagram", {{"type", "axes"}, {"points", {{0, 1}, {1.5, 2}, {i, -1}}}}},
            {"options",
             {{{"id", "a"}, {"latex", n}}, {{"id", "b"}, {"latex", "2"}, {"misconception_id", "missing_inner"}},
              {{"id", "c"}, {"latex", "3"}, {"misconception_id", "outer_power"}}}},
            {"correct_option_id", "a"}};
}

json bank30() {
    json bank = json::array();
    int i = 0;
    auto add = [&](int count, const char* kind, const char* skill = "chain_power") {
        for (int k = 0; k < count; ++k) bank.push_back(question(i++, kind, skill));
    };
    add(3, "diagnostic");
    add(2, "confirm");
    add(3, "support", "inner_derivative");
    add(1, "support", "power_rule");
    add(13, "practice");
    add(5, "transfer");
    add(3, "delayed");
    return bank;
}

json full_state() {
    json state = {{"schema_version", 1}, {"status", "improving"}, {"review_due", 0}, {"cause", ""},
                  {"cause_confidence", "none"}, {"history", json::array()}};
    state["history"] = answered_history(2000, "chain_power", T);
    return state;
}

// An engine two right answers in, so the next question is a transfer one: the phase that reads
// the whole exposure.
void to_transfer(AdaptiveChainEngine& engine, const json& bank, const json& state) {
    engine.setup(bank, state, T, "tok");
    for (int i = 0; i < 2; ++i) {
        engine.next_question();
        engine.submit("a");
    }
}

using Clock = std::chrono::steady_clock;

// Timed by hand: only the call, not the engine's set-up before it nor its freeing after.
void BM_NextQuestion(benchmark::State& s) {
    const json bank = bank30(), state = full_state();
    for (auto _ : s) {
        AdaptiveChainEngine engine;
        to_transfer(engine, bank, state);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(engine.next_question());
        s.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_NextQuestion)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Submit(benchmark::State& s) {
    const json bank = bank30(), state = full_state();
    for (auto _ : s) {
        AdaptiveChainEngine engine;
        to_transfer(engine, bank, state);
        engine.next_question();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(engine.submit("a"));
        s.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_Submit)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Fingerprint(benchmark::State& s) {
    const json bank = bank30();
    for (auto _ : s)
        for (const json& q : bank) benchmark::DoNotOptimize(LearningEvidence::fingerprint(q));
    s.SetItemsProcessed(s.iterations() * qint64(bank.size()));
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMicrosecond);

// Set-up, then one hinted diagnostic answer and thirteen hinted practice answers: 14 shown, and
// the request that ends the session.
void BM_ScriptedSession(benchmark::State& s) {
    const json bank = bank30(), state = full_state();
    for (auto _ : s) {
        // The state as the store's load gives it to the screen, handed over; the engine lives on
        // with its screen after the session, so its freeing is not part of it.
        s.PauseTiming();
        json loaded = state;
        auto engine = std::make_unique<AdaptiveChainEngine>();
        s.ResumeTiming();
        engine->setup(bank, std::move(loaded), T, "tok");
        while (!engine->next_question().empty()) engine->submit("a", true);
        s.PauseTiming();
        if (engine->stop_reason() != "session_limit") s.SkipWithError("the script did not reach the limit");
        engine.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_ScriptedSession)->Unit(benchmark::kMillisecond);

void BM_ValidateAndSerialiseFullState(benchmark::State& s) {
    const json state = full_state();
    for (auto _ : s) {
        benchmark::DoNotOptimize(AdaptiveChainStore::valid_state(state));
        benchmark::DoNotOptimize(JsonFile::dump_tabs(state));
    }
}
BENCHMARK(BM_ValidateAndSerialiseFullState)->Unit(benchmark::kMillisecond);

// The two halves apart, to tell which one a slower run comes from.
void BM_ValidateFullState(benchmark::State& s) {
    const json state = full_state();
    for (auto _ : s) benchmark::DoNotOptimize(AdaptiveChainStore::valid_state(state));
}
BENCHMARK(BM_ValidateFullState)->Unit(benchmark::kMillisecond);

void BM_SerialiseFullState(benchmark::State& s) {
    const json state = full_state();
    for (auto _ : s) benchmark::DoNotOptimize(JsonFile::dump_tabs(state));
}
BENCHMARK(BM_SerialiseFullState)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
