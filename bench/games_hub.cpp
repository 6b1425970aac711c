// The games hub on a phone. Goals: the hub list with 30 catalog games and 20 played games built at
// most 40 ms at 412x915; the question queue loaded from a 2,000-card deck with 5,000 review records
// at most 5 ms; _smart_mcq from a filled queue at most 50 µs; a generated question at
// most 20 µs; a speed-race frame at most 0.5 ms.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonVariant.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/GamesArcadeScreen.h"
#include "quiz/HubQuestions.h"
#include "quiz/LevelManager.h"

#include <QDir>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {

// Measures the games screen against a real app built in temporary folders, with three kinds of
// setup. HubApp holds a catalog and played games, and serves the list, queue and race benchmarks;
// DeckApp holds a card deck with review records, and serves the queue load; question generation
// needs no app at all. Each fixture writes its files first, then constructs the app, sets the
// learner's identity and shows a host screen, on which a benchmark builds its GamesArcadeScreen.
// Teardown runs the other way: the app goes first, pending writes are flushed, and the temporary
// folders disappear last, as the first members declared.
struct HubApp {
    QTemporaryDir data, packaged;
    std::unique_ptr<Startup::App> app;
    QWidget* host = nullptr;
    HubApp() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        // 30 games of 4AM, each on a registered screen.
        nlohmann::ordered_json games = nlohmann::ordered_json::array();
        // Ids run from game_0 to game_29, and the results recorded below use the same pattern, so
        // they land on catalog entries.
        for (int i = 0; i < 30; ++i)
            games.push_back({{"id", "game_" + std::to_string(i)}, {"title_ar", "لعبة"}, {"scene", LevelManager::PATH.toStdString()}});
        QDir().mkpath(packaged.path() + "/games");
        Files::atomic_write(packaged.path() + "/games/catalog.json",
                            QByteArray::fromStdString(nlohmann::ordered_json{{"4AM", games}}.dump()));
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
        profile->set_identity(QStringLiteral("سارة"), QStringLiteral("4AM"), QString());
        // Only game_0 to game_19 get a result, which leaves ten catalog games unplayed. The
        // numbers vary with i: game_13 is recorded with 3, 10 and 13.
        for (int i = 0; i < 20; ++i) profile->record_game_result(QStringLiteral("game_%1").arg(i), i % 10, 10, i);
        host = ScreenRegistry::instance().instantiate(LevelManager::PATH);
        app->stage()->add_screen(host);
        app->stage()->set_current_screen(host);
    }
    ~HubApp() {
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    // Delivers the pending layout requests and paints at once instead of waiting for the event
    // loop, so a caller's timing covers layout and drawing. The caller may delete the returned
    // hub.
    GamesArcadeScreen* open() {
        auto* hub = new GamesArcadeScreen(host);
        hub->open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        hub->repaint();
        return hub;
    }
};

void BM_HubList(benchmark::State& state) {
    HubApp env;
    for (auto _ : state) {
        GamesArcadeScreen* hub = env.open();
        // Destroying the hub is not part of the measure. Sending the deferred deletes as well
        // keeps objects from one round from piling up on the host and slowing the next.
        state.PauseTiming();
        delete hub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubList)->Unit(benchmark::kMillisecond);

// A 2,000-card general deck of 1AS and review records for 5,000 ids, a third of the deck due.
struct DeckApp {
    static constexpr qint64 NOW_MS = 1789462800000LL;
    QTemporaryDir data, packaged;
    std::unique_ptr<Startup::App> app;
    QWidget* host = nullptr;
    DeckApp() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        Clock::instance().set_manual(NOW_MS);
        nlohmann::json deck = nlohmann::json::array(), records = nlohmann::json::object();
        const double now = NOW_MS / 1000.0;
        // Ids below 2000 have both a card and a record; the other 3,000 have a record only, so
        // they add to the records to be read without adding a question.
        for (int i = 0; i < 5000; ++i) {
            const std::string id = (i < 2000 ? "1AS_M1_" : "2AS_M1_") + std::to_string(i);
            if (i < 2000)
                deck.push_back({{"id", id}, {"level", "1AS"}, {"question", "$" + std::to_string(i) + "+1$"},
                                {"options", {{{"text", "a"}, {"is_correct", true}}, {{"text", "b"}}, {{"text", "c"}}, {{"text", "d"}}}}});
            // Times are in seconds. Every third id was due a day ago, which makes 667 of the 2,000
            // cards; the others fall due one to seven days ahead. For i = 5 that is 1 + 5 = 6
            // days. The last review is set three days before the due time, to agree with the
            // interval of 3.0.
            const double due = i % 3 == 0 ? now - 86400.0 : now + 86400.0 * (1 + i % 7);
            records[id] = {{"ease", 2.5}, {"interval", 3.0}, {"reps", 2}, {"due", due}, {"last", due - 3 * 86400.0},
                           {"seen", 3}, {"correct", 3}, {"error_types", nlohmann::json::object()}, {"last_error_type", ""}};
        }
        QDir().mkpath(packaged.path() + "/flashcards/ported");
        Files::atomic_write(packaged.path() + "/flashcards/ported/ALL.json", QByteArray::fromStdString(deck.dump()));
        Files::atomic_write(data.path() + "/srs_state.json", QByteArray::fromStdString(records.dump()));
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        // The year must match the level written on the cards, 1AS.
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
        host = ScreenRegistry::instance().instantiate(LevelManager::PATH);
        app->stage()->add_screen(host);
        app->stage()->set_current_screen(host);
    }
    ~DeckApp() {
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
};

void BM_LoadQueue(benchmark::State& state) {
    DeckApp env;
    auto* hub = new GamesArcadeScreen(env.host);
    hub->_load_srs_questions();  // the bank read once, as the first question does
    for (auto _ : state) {
        hub->_load_srs_questions();
        // Checked after every load: a deck that was not found would leave the queue short, and
        // loads that piled up would make it too long. Either way the time would not be that of one
        // full load.
        if (hub->srs_queue().size() != std::size_t(GamesArcadeScreen::SRS_LIMIT)) state.SkipWithError("expected a full queue");
    }
}
BENCHMARK(BM_LoadQueue)->Unit(benchmark::kMillisecond);

void BM_GeneratedQuestion(benchmark::State& state) {
    // A fixed seed gives the same sequence of questions on every run.
    HubQuestions::Random r(7);
    int d = 0;
    // The second argument cycles through 1, 2, 3, so the result is a mean over the three values.
    for (auto _ : state) benchmark::DoNotOptimize(HubQuestions::generated(QStringLiteral("4AM"), 1 + (d++ % 3), r));
}
BENCHMARK(BM_GeneratedQuestion)->Unit(benchmark::kMicrosecond);

void BM_SmartMcqFromQueue(benchmark::State& state) {
    HubApp env;
    GamesArcadeScreen* hub = env.open();
    HubQuestions::Random r(3);
    for (auto _ : state) {
        state.PauseTiming();
        // HubApp writes no deck, so the queue is filled by hand, and only once it is empty. The
        // timer is stopped meanwhile.
        if (hub->srs_queue().empty()) {
            // Each refill hands out the same ids again, from card-0 up, so the record of used ones
            // is cleared with it.
            hub->srs_used().clear();
            for (int i = 0; i < GamesArcadeScreen::SRS_LIMIT; ++i) {
                HubQuestion q = HubQuestions::arithmetic(2, r);
                q.id = QStringLiteral("card-%1").arg(i);
                hub->srs_queue().push_back(q);
            }
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(hub->_smart_mcq(2));
    }
}
BENCHMARK(BM_SmartMcqFromQueue)->Unit(benchmark::kMicrosecond);

void BM_SpeedFrame(benchmark::State& state) {
    HubApp env;
    GamesArcadeScreen* hub = env.open();
    hub->_speed_start();
    for (auto _ : state) {
        // Restarts the race while there is still time left, so that steps of 1/60 do not run into
        // its end and the loop keeps measuring ordinary frames.
        if (hub->speed_time_left() < 1.0) {
            state.PauseTiming();
            hub->_speed_start();
            state.ResumeTiming();
        }
        hub->_speed_frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_SpeedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
