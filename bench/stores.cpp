// Learner stores on a pupil's phone: an answer recorded and saved, due ordering, the revision pool
// and a bank load, with 5,000 review records and a 2,000-card general deck.
#include "learner/review/RevisionEngine.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"

#include "support/practice_card.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <random>

using nlohmann::json;

namespace {
constexpr int RECORDS = 5000;
constexpr int DECK = 2000;

// The exponent runs from 2 to 10 and the chapter from 0 to 11, so both repeat through the deck:
// card 12 is in chapter 0 again, with exponent 5.
json deck_of(int n) {
    json deck = json::array();
    for (int i = 0; i < n; ++i) {
        json card = practice_card(i, "احسب $f'(x)$ إذا كان $f(x)=x^" + std::to_string(i % 9 + 2) + "+3x-1$");
        card["level"] = "1AS";
        card["module_title"] = "الفصل " + std::to_string(i % 12);
        card["flashcard_summary"] = "$f'(x)=nx^{n-1}+3$";
        deck.push_back(std::move(card));
    }
    return deck;
}

// The generator has a fixed seed, so each call draws the same numbers and runs can be compared.
// Only the times move, as they are offsets from the current clock.
json records_of(int n) {
    std::mt19937 rng(7);
    const double now = double(Clock::instance().unix_seconds());
    json records = json::object();
    for (int i = 0; i < n; ++i) {
        const int seen = 1 + int(rng() % 12);
        // The modulus is seen + 1, so correct can equal seen but never pass it: with seen = 4 it
        // falls between 0 and 4.
        const int correct = int(rng() % unsigned(seen + 1));
        // Due times fall from 10 days ago to 9 days ahead, which mixes due and future cards. The
        // draw is cast to int before 10 is taken away, because an unsigned result would wrap
        // instead of going negative.
        records["card_" + std::to_string(i)] = {
            {"ease", 1.3 + double(rng() % 170) / 100.0}, {"interval", 3.0}, {"reps", 1},
            {"due", now + double(int(rng() % 20) - 10) * 86400.0}, {"last", now - 86400.0},
            {"seen", seen}, {"correct", correct}, {"error_types", {{"sign", 1}}}, {"last_error_type", "sign"}};
    }
    return records;
}

// A data folder and a packaged folder with the deck and the records, and the services over them.
struct World {
    // Members are destroyed in reverse order, so the folder declared first is deleted last, after
    // both managers are gone.
    QTemporaryDir dir;
    std::unique_ptr<FlashcardManager> cards;
    std::unique_ptr<SpacedRepetitionManager> srs;
    // Paths come first, then the files, then the managers, so that both files are in place before
    // a manager can look for them.
    World() {
        Paths::set_data_dir(dir.path() + "/data");
        Paths::set_packaged_override(dir.path() + "/pkg");
        Files::atomic_write(dir.path() + "/pkg/flashcards/ported/ALL.json", JsonFile::dump_compact(deck_of(DECK)));
        Files::atomic_write(Paths::user_file(SpacedRepetitionManager::SAVE_PATH),
                            JsonFile::dump_compact(records_of(RECORDS)));
        cards = std::make_unique<FlashcardManager>();
        srs = std::make_unique<SpacedRepetitionManager>();
        Services::add("FlashcardManager", cards.get());
        Services::add("SRS", srs.get());
    }
    // Services was given raw pointers. Clearing it in the destructor body drops them before the
    // unique_ptr members free the managers.
    ~World() { Services::clear(); }
};

void BM_RecordAnswerAndSave(benchmark::State& state) {
    World world;
    int i = 0;
    for (auto _ : state) {
        // Every third answer is wrong, starting with the first, and the card ids start again after
        // 5,000 answers.
        world.srs->record_result(QString::fromLatin1("card_%1").arg(i % RECORDS), i % 3 != 0);
        ++i;
    }
}
BENCHMARK(BM_RecordAnswerAndSave)->Unit(benchmark::kMillisecond);

// The first answer after the records were loaded: the one that used to serialise them all.
void BM_FirstAnswerAfterLoad(benchmark::State& state) {
    World world;
    int i = 0;
    for (auto _ : state) {
        // Building the manager is kept out of the measured time, so only the first record_result
        // on a new instance counts.
        state.PauseTiming();
        world.srs = std::make_unique<SpacedRepetitionManager>();
        state.ResumeTiming();
        world.srs->record_result(QString::fromLatin1("card_%1").arg(i++ % RECORDS), true);
    }
}
BENCHMARK(BM_FirstAnswerAfterLoad)->Unit(benchmark::kMillisecond);

void BM_DueFirst(benchmark::State& state) {
    World world;
    // This deck has 5,000 cards, not the 2,000 written to the packaged folder, and it is built
    // once before timing.
    const json cards = deck_of(RECORDS);
    for (auto _ : state) benchmark::DoNotOptimize(world.srs->get_due_first(cards));
}
BENCHMARK(BM_DueFirst)->Unit(benchmark::kMillisecond);

void BM_RevisionPool(benchmark::State& state) {
    World world;
    // The engine is handed no stores here. The otherwise unused World must stay in scope because
    // it sets the paths and owns the registered managers.
    for (auto _ : state) benchmark::DoNotOptimize(RevisionEngine::revision_cards(20));
}
BENCHMARK(BM_RevisionPool)->Unit(benchmark::kMillisecond);

void BM_NextRecommendation(benchmark::State& state) {
    World world;
    for (auto _ : state) benchmark::DoNotOptimize(RevisionEngine::legacy_recommendation());
}
BENCHMARK(BM_NextRecommendation)->Unit(benchmark::kMillisecond);

void BM_LoadBank(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        // A new manager each round means that nothing held by an earlier instance can shorten the
        // load.
        auto fresh = std::make_unique<FlashcardManager>();
        benchmark::DoNotOptimize(fresh->get_all_flashcards("ported/ALL"));
        state.PauseTiming();  // freeing the bank is not loading it
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadBank)->Unit(benchmark::kMillisecond);
}  // namespace

// This stock main creates no Qt application object, so code that needs one, such as a widget,
// cannot be benchmarked here.
BENCHMARK_MAIN();
