// The focus screens and the dream plan screen of a 3AS pupil of mathematics on a phone. Goals:
// each of the four screens built to its first picture within 30 ms at 412x915 (the goal every
// screen is held to); the statistics of the mastery map (nine modules) and the journey's weakest
// module, over nine cached decks with 5,000 review records, at most 10 ms each; the picker titles
// of 30 topics at most 5 ms.
#include "support/bench_main.h"
#include "support/practice_card.h"
#include "support/screen_build.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "missions/DreamPlanScreen.h"
#include "missions/DreamStudyPlan.h"
#include "missions/FocusMasteryScreen.h"
#include "missions/FocusModuleScreen.h"
#include "missions/FocusModules.h"
#include "missions/StudyJourneyScreen.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using nlohmann::json;

namespace {
// Milliseconds; the review records hold seconds, so they divide it by 1000.0, giving 1789462800.0.
constexpr qint64 NOW_MS = 1789462800000LL;  // mid-September 2026
constexpr int MODULES = 9;
// A multiple of MODULES, so each deck gets 5400 / 9 = 600 cards.
constexpr int CARDS = 5400;
// Lower than CARDS, so the last 400 cards have no record: each module keeps 44 or 45 cards without
// one.
constexpr int RECORDS = 5000;
constexpr int TOPICS = 30;
// Indexed modulo 6 when the records are made, so the list's length and that divisor must change
// together.
const char* const REASONS[] = {"concept", "calculation", "sign", "rule", "reading", "unknown"};

// The temporary folder starts empty, so the parent folder is created before the file is written
// into it.
void write(const QString& path, const json& value) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Files::atomic_write(path, QByteArray::fromStdString(value.dump()));
}

// Joins a deck's card to its review record: both sides must build the id here, or the records
// match no card.
std::string card_id(int i) { return "focus_card_" + std::to_string(i); }

// The data behind every benchmark here: decks, review records and a signed-in pupil in two
// temporary folders. The folders are declared before the app, so they are destroyed after it.
struct ScreensApp {
    QTemporaryDir data;
    QTemporaryDir packaged;
    std::unique_ptr<Startup::App> app;
    ScreensApp() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        // Set to the same instant as the records' due time, so the run doesn't depend on the day
        // it is made.
        Clock::instance().set_manual(NOW_MS);
        std::vector<json> decks(MODULES, json::array());
        json records = json::object();
        for (int i = 0; i < CARDS; ++i) {
            json card = practice_card(i, "ما هي مشتقة $f(x) = x^2 + " + std::to_string(i) + "x$؟");
            card["id"] = card_id(i);
            card["level"] = "3AS";
            // The level and streams cover the identity set further down, a 3AS pupil of
            // mathematics; change them together.
            card["streams"] = {"mathematics", "technical_math", "experimental_sciences"};
            // The same remainder picks the module and the deck: card 13 gives 13 % 9 = 4, so
            // module M5 in decks[4], which is written as 3AS_FOCUS_M5.
            card["module"] = "M" + std::to_string(i % MODULES + 1);
            decks[std::size_t(i % MODULES)].push_back(card);
            // Counts vary with i but correct, at most 3, never exceeds seen, at least 3. The two
            // error reasons are two places apart modulo 6, so their keys never collide. Card 7
            // gets seen 5, correct 3, calculation 2 and rule 1.
            if (i < RECORDS)
                records[card_id(i)] = {{"ease", 2.5}, {"interval", 3.0}, {"reps", 2}, {"due", NOW_MS / 1000.0},
                                       {"last", NOW_MS / 1000.0 - 86400.0}, {"seen", 3 + i % 5}, {"correct", i % 4},
                                       {"error_types", {{REASONS[i % 6], 1 + i % 3}, {REASONS[(i + 2) % 6], 1}}},
                                       {"last_error_type", REASONS[i % 6]}};
        }
        for (int m = 0; m < MODULES; ++m)
            write(packaged.path() + QStringLiteral("/flashcards/3AS_FOCUS_M%1.json").arg(m + 1), decks[std::size_t(m)]);
        // Thirty dream topics of four cards, with titles long enough to be cut.
        json dream = json::array();
        for (int i = 0; i < TOPICS * 4; ++i) {
            json card = practice_card(i, "سؤال الحلم رقم " + std::to_string(i));
            card["id"] = "dream_" + std::to_string(i);
            card["level"] = "3AS";
            // Integer division groups four cards in a row: cards 0 to 3 are T0, and 116 to 119 are
            // T29.
            card["dream_topic"] = "T" + std::to_string(i / 4);
            card["dream_topic_title"] = "المحور " + std::to_string(i / 4) + " — الدوال العددية ودراسة تغيراتها وتمثيلها البياني";
            dream.push_back(card);
        }
        write(packaged.path() + QStringLiteral("/flashcards/DREAM_FOUNDATIONS.json"), dream);
        Files::atomic_write(data.path() + QStringLiteral("/srs_state.json"), QByteArray::fromStdString(records.dump()));
        // Created once the folders, the clock and the files are in place, so whatever it reads at
        // start-up finds them.
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
        auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
        // The results are dropped; the calls load the decks here, outside the timed loops, after
        // the pupil's identity is set.
        for (int m = 1; m <= MODULES; ++m) banks->get_filtered_mcq(QStringLiteral("3AS_FOCUS_M%1").arg(m));
        banks->get_filtered_mcq(QStringLiteral("DREAM_FOUNDATIONS"));
    }
    ~ScreensApp() {
        // The app goes first, while its folders still exist; pending writes are then flushed
        // before the members' destructors remove those folders.
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
};

void build(benchmark::State& state, const QString& path) {
    // Built before the timed loop starts, so writing and loading 5,400 cards is not part of a
    // screen's time.
    ScreensApp env;
    build_screen_on(state, env.app->stage(), path);
}

void BM_FocusModuleScreen(benchmark::State& state) { build(state, FocusModuleScreen::PATH); }
BENCHMARK(BM_FocusModuleScreen)->Unit(benchmark::kMillisecond);
void BM_FocusMasteryScreen(benchmark::State& state) { build(state, FocusMasteryScreen::PATH); }
BENCHMARK(BM_FocusMasteryScreen)->Unit(benchmark::kMillisecond);
void BM_StudyJourneyScreen(benchmark::State& state) { build(state, StudyJourneyScreen::PATH); }
BENCHMARK(BM_StudyJourneyScreen)->Unit(benchmark::kMillisecond);
void BM_DreamPlanScreen(benchmark::State& state) { build(state, DreamPlanScreen::PATH); }
BENCHMARK(BM_DreamPlanScreen)->Unit(benchmark::kMillisecond);

// One iteration is the whole map, listing the modules included, not a single module.
void BM_MasteryStatistics(benchmark::State& state) {
    ScreensApp env;
    for (auto _ : state)
        for (const FocusModules::Module& m : FocusModules::map_modules()) benchmark::DoNotOptimize(FocusModules::module_stats(m.id));
}
BENCHMARK(BM_MasteryStatistics)->Unit(benchmark::kMillisecond);

void BM_WeakestModule(benchmark::State& state) {
    // Not used by name, but it puts in place the folders, profile and decks that the static call
    // below works from.
    ScreensApp env;
    for (auto _ : state) benchmark::DoNotOptimize(StudyJourneyScreen::_weakest_module());
}
BENCHMARK(BM_WeakestModule)->Unit(benchmark::kMillisecond);

void BM_TopicTitles(benchmark::State& state) {
    ScreensApp env;
    // Grouped once, outside the loop, so only the titles are timed, thirty to an iteration.
    const json topics = DreamStudyPlan::topics(DreamStudyPlan::pool());
    // 120 cards in fours must give 30 topics; otherwise the benchmark is reported as an error
    // instead of timing a different amount of work.
    if (topics.size() != std::size_t(TOPICS)) state.SkipWithError("expected 30 topics");
    // Declared after env, so it is destroyed before the app. It is never put on the stage.
    const DreamPlanScreen screen;  // cut to a phone 390 wide
    for (auto _ : state)
        for (const json& topic : topics)
            benchmark::DoNotOptimize(screen.topic_menu_title(QString::fromStdString(topic.value("title", std::string()))));
}
BENCHMARK(BM_TopicTitles)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
