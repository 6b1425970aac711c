// Study advice on a pupil's phone: a quiz's answers summarised, the advice rows ranked, the
// learner's advice file read and saved when full, the chapter check's cards over a 2,000-card
// deck and the lesson of a chapter over the packaged lessons.
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/LessonManager.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"

#include "support/practice_card.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::json;

namespace {
// A fixed time in seconds, handed to summarize and ranked as the present, so their input is the
// same on any day.
constexpr qint64 NOW = 1789450000;
constexpr int DECK = 2000;

// Writes i in hexadecimal, padded with zeros to 64 characters: 255 gives 62 zeros and then ff.
// Different non-negative numbers therefore give different fingerprints of equal length.
QString fingerprint(int i) { return QString("%1").arg(i, 64, 16, QLatin1Char('0')); }

// Ids repeat after 150 events and fingerprints after 140, so the two kinds of repeat do not line
// up. With 200 events, event 140 has a new id but the fingerprint of event 0, while event 150 has
// the id of event 0 and the fingerprint of event 10. The flags overlap too: event 0 is wrong,
// assisted and skipped at once.
json events_of(int n) {
    json events = json::array();
    for (int i = 0; i < n; ++i)
        events.push_back({{"id", "card_" + std::to_string(i % 150)},  // some answered twice
                          {"module", "M" + std::to_string(i % 9 + 1)},
                          {"topic", "الفصل " + std::to_string(i % 9 + 1)},
                          {"fingerprint", fingerprint(i % 140).toStdString()},
                          {"correct", i % 3 != 0},
                          {"assisted", i % 17 == 0},
                          {"skipped", i % 23 == 0},
                          {"familiar", i % 2 == 0},
                          {"stage", i % 4},
                          {"options_count", i % 29 == 0 ? 2 : 4}});
    return events;
}

// The counts agree with each other, and edits should keep them so: 5 correct and 3 wrong make 8
// independent, and 1 assisted and 1 skipped bring the total to 10. basic_wrong stays between 0 and
// 2, below wrong. Each row is one hour older than the row before it.
json row_of(int i) {
    return {{"module", "M" + std::to_string(i % 9 + 1)}, {"topic", "موضوع الفصل رقم " + std::to_string(i)},
            {"total", 10}, {"independent", 8}, {"correct", 5}, {"wrong", 3}, {"basic_wrong", i % 3},
            {"fresh", 4}, {"fresh_correct", 3}, {"assisted", 1}, {"skipped", 1}, {"limited", 0},
            {"updated_at", NOW - i * 3600}};
}

json rows_of(int n) {
    json rows = json::array();
    for (int i = 0; i < n; ++i) rows.push_back(row_of(i));
    return rows;
}

// Cards are dealt in turn to modules M1 to M9. In a deck of 2,000, M3 gets every card with i % 9
// equal to 2, which makes 222 cards.
json deck_of(int n) {
    json deck = json::array();
    for (int i = 0; i < n; ++i) {
        // One number feeds both the module code and the chapter title, so the two always agree on
        // a card.
        const std::string module = std::to_string(i % 9 + 1);
        json card = practice_card(i, "احسب $f'(x)$ إذا كان $f(x)=x^" + std::to_string(i) + "+3x-1$");
        card["level"] = "3AS";
        card["streams"] = {"mathematics", "technical_math", "experimental_sciences"};
        card["module"] = "M" + module;
        card["module_title"] = "الفصل " + module;
        card["validation"] = "mcq";
        deck.push_back(std::move(card));
    }
    return deck;
}

// A data folder, a learner in 3AS mathematics and the learner services.
struct World {
    // The folder is declared first and so destroyed last, after the managers that were built over
    // it.
    QTemporaryDir dir;
    Curriculum curriculum;
    std::unique_ptr<PlayerProfileManager> profile;
    ContentFilter filter;
    std::unique_ptr<FlashcardManager> cards;
    std::unique_ptr<LessonManager> lessons;
    QString key;
    // By default the packaged folder is replaced by one where only the generated deck is written.
    // Passing true leaves the packaged path alone, so the app's own packaged content is read,
    // which the lesson benchmark needs.
    explicit World(bool packaged_deck = false) {
        Paths::set_data_dir(dir.path() + "/data");
        if (!packaged_deck) {
            Paths::set_packaged_override(dir.path() + "/pkg");
            Files::atomic_write(dir.path() + "/pkg/flashcards/ported/ALL.json", JsonFile::dump_compact(deck_of(DECK)));
        }
        Services::add("Curriculum", &curriculum);
        profile = std::make_unique<PlayerProfileManager>();
        Services::add("Profile", profile.get());
        profile->set_identity("Amina", "3AS", "mathematics");
        Services::add("ContentFilter", &filter);
        cards = std::make_unique<FlashcardManager>();
        Services::add("FlashcardManager", cards.get());
        lessons = std::make_unique<LessonManager>();
        Services::add("Lessons", lessons.get());
        // The key is taken last, once the services are registered and the learner's identity is
        // set. It names the advice file and is also written inside it as the owner, so both must
        // come from this one value.
        key = AdaptiveChainStore::context();
    }
    ~World() {
        // The registry holds raw pointers to members, so it is emptied before they are destroyed.
        // The packaged override is then reset, or a later World built with true would still point
        // at this deleted folder.
        Services::clear();
        Paths::set_packaged_override({});
    }
    // A full advice file: 40 rows and 4,096 seen fingerprints; variant changes one row's time.
    QByteArray full_advice(int variant = 0) const {
        // The list is filled to the store's own limit with fingerprints 0 and up. The save
        // benchmarks number theirs from 100000, so a saved one is never already in this list.
        json seen = json::array();
        for (int i = 0; i < StudyAdviceStore::MAX_SEEN; ++i) seen.push_back(fingerprint(i).toStdString());
        json rows = rows_of(40);
        // Variants 0 and 1 differ by one second in the last row. Both times have ten digits, so
        // the two files have the same length and differ only in content.
        rows[39]["updated_at"] = NOW - 100000 - variant;
        return JsonFile::dump_compact(
            json{{"schema", 1}, {"owner", key.toStdString()}, {"rows", std::move(rows)}, {"seen", std::move(seen)}});
    }
    // Writes the file directly and not through StudyAdviceStore::save, so the bytes are not ones
    // the store wrote itself.
    void write_advice(const QByteArray& bytes) const { Files::atomic_write(StudyAdviceStore::file_path(key), bytes); }
};

// The store skips parsing bytes it read or wrote last; a file changed in between is read whole.
// Each iteration here meets a changed file, as the first load after the app starts does.
void BM_LoadChangedAdviceFile(benchmark::State& state) {
    World world;
    // Both files are built before the loop; only writing one of them is left for the paused part
    // of each round.
    const QByteArray files[] = {world.full_advice(0), world.full_advice(1)};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The two variants take turns, so each write really changes what the previous load read.
        world.write_advice(files[i++ % 2]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(StudyAdviceStore::load_rows());
    }
}
BENCHMARK(BM_LoadChangedAdviceFile)->Unit(benchmark::kMillisecond);

void BM_LoadUnchangedAdviceFile(benchmark::State& state) {
    World world;
    world.write_advice(world.full_advice());
    // Only the first load meets new bytes; the later rounds read the same file again.
    for (auto _ : state) benchmark::DoNotOptimize(StudyAdviceStore::load_rows());
}
BENCHMARK(BM_LoadUnchangedAdviceFile)->Unit(benchmark::kMillisecond);

// One new question a save, as the chapter check records each question it shows.
void BM_SaveOneFingerprintIntoFullFile(benchmark::State& state) {
    World world;
    world.write_advice(world.full_advice());
    int i = 0;
    // The counter goes up with each save, so each round brings a fingerprint not saved before. The
    // file is not reset between rounds: each save starts from what the last one left.
    for (auto _ : state)
        if (!StudyAdviceStore::save(nullptr, world.key, json::array(), {fingerprint(100000 + i++)}))
            state.SkipWithError("save refused");
}
BENCHMARK(BM_SaveOneFingerprintIntoFullFile)->Unit(benchmark::kMillisecond);

void BM_SaveOneFingerprintIntoChangedFile(benchmark::State& state) {
    World world;
    const QByteArray files[] = {world.full_advice(0), world.full_advice(1)};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The index is read here without being raised. The save below raises it once, which moves
        // both the file variant and the fingerprint on for the next round.
        world.write_advice(files[i % 2]);
        state.ResumeTiming();
        if (!StudyAdviceStore::save(nullptr, world.key, json::array(), {fingerprint(100000 + i++)}))
            state.SkipWithError("save refused");
    }
}
BENCHMARK(BM_SaveOneFingerprintIntoChangedFile)->Unit(benchmark::kMillisecond);

void BM_Summarize200Events(benchmark::State& state) {
    // The events are built once outside the loop, so only the summary is timed.
    const json events = events_of(200);
    for (auto _ : state) benchmark::DoNotOptimize(StudyAdvice::summarize(events, NOW));
}
BENCHMARK(BM_Summarize200Events)->Unit(benchmark::kMicrosecond);

void BM_Rank40Rows(benchmark::State& state) {
    const json rows = rows_of(40);
    for (auto _ : state) benchmark::DoNotOptimize(StudyAdvice::ranked(rows, NOW));
}
BENCHMARK(BM_Rank40Rows)->Unit(benchmark::kMicrosecond);

void BM_ChapterCheckCards(benchmark::State& state) {
    World world;
    StudyAdvice::cards(nullptr, "3AS", "M3");  // the deck is loaded and cached once
    // Each round picks the cards of one module out of nine from a deck already in memory, so
    // reading and parsing the file are not part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(StudyAdvice::cards(nullptr, "3AS", "M3"));
}
BENCHMARK(BM_ChapterCheckCards)->Unit(benchmark::kMillisecond);

void BM_LessonOfAChapter(benchmark::State& state) {
    // The default World would hide the packaged lessons behind its temporary folder.
    World world(true);
    // A topic no lesson carries walks every packaged lesson.
    const QString topic = QStringLiteral("موضوع لا يطابق أي درس");
    StudyAdvice::lesson_file(nullptr, "3AS", "M3", topic);  // lessons loaded and cached once
    for (auto _ : state) benchmark::DoNotOptimize(StudyAdvice::lesson_file(nullptr, "3AS", "M3", topic));
}
BENCHMARK(BM_LessonOfAChapter)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the revision lives on the main loop
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever is left is a mistyped
    // option and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
