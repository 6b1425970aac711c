// The duel screen on a phone: a turn built with its typeset question and four formula buttons
// (goal: 15 ms at most), the seeded question list over 500 cards (goal: 1 ms at most) and the
// client work of one poll reply (goal: 1 ms at most).
#include "support/bench_main.h"
#include "support/hosted_app.h"

#include "community/DuelGame.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

#include <QDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// The index fixes every field, so two calls with the same i give equal cards. For i = 10 the
// module is M3 (1 + 10 % 8) and the id 1AS_M3_10; the id ends in i, so it stays unique though only
// eight modules exist. Only the first option carries is_correct.
json card(int i) {
    return {{"id", "1AS_M" + std::to_string(1 + i % 8) + "_" + std::to_string(i)},
            {"level", "1AS"},
            {"streams", {"science_core"}},
            {"module", "M" + std::to_string(1 + i % 8)},
            {"module_title", "محور " + std::to_string(i % 8)},
            {"question", "احسب $\\dfrac{" + std::to_string(i) + "}{4}+x^{2}$ عندما $x=3$"},
            {"options", {{{"text", "$" + std::to_string(i) + "$"}, {"is_correct", true}},
                         {{"text", "$\\sqrt{" + std::to_string(i) + "}$"}},
                         {{"text", "$x^{2}+\\frac{1}{2}$"}},
                         {{"text", "$\\int_0^1 x\\,dx$"}}}}};
}

// The duel screen over a 500-card deck of the learner's year, in a match.
struct DuelApp {
    // Declared before app, so it is destroyed after it: the directory outlives the application
    // that reads from it.
    QTemporaryDir packaged;
    std::unique_ptr<HostedApp> app;
    DuelGame* duel = nullptr;
    DuelApp() {
        json deck = json::array();
        for (int i = 0; i < 500; ++i) deck.push_back(card(i));
        QDir().mkpath(packaged.path() + "/flashcards/ported");
        Files::atomic_write(packaged.path() + "/flashcards/ported/ALL.json", QByteArray::fromStdString(deck.dump()));
        // The deck is written and the override set before the application is constructed, so its
        // start already sees these paths.
        Paths::set_packaged_override(packaged.path());
        app = std::make_unique<HostedApp>();
        // The level and stream match those on the cards, and are set before the duel screen opens.
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(DuelGame::PATH);
        for (int i = 0; i < 3; ++i) HostedApp::frame();
        // Null if another screen is current after the three frames, so each benchmark checks duel
        // before using it.
        duel = qobject_cast<DuelGame*>(app->app->stage()->current_screen());
        if (duel) duel->_on_start();
        HostedApp::frame();
    }
    ~DuelApp() { Paths::set_packaged_override({}); }
};

void BM_ShowTurn(benchmark::State& state) {
    DuelApp fixture;
    if (!fixture.duel) return state.SkipWithError("no duel screen");
    for (auto _ : state) {
        fixture.duel->_show_turn();
        // Posted events are delivered inside the timed part, so work the turn defers to them
        // counts; the frame after it does not.
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        HostedApp::frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowTurn)->Unit(benchmark::kMillisecond);

void BM_SeededQuestions(benchmark::State& state) {
    std::vector<json> pool;
    for (int i = 0; i < 500; ++i) pool.push_back(card(i));
    qint64 seed = 1;
    for (auto _ : state) {
        // A new seed each round gives a new draw. M3 matches 63 of the 500 cards: i = 2, 10, up to
        // 498.
        auto list = DuelGame::seeded_questions(pool, seed++, QStringLiteral("M3"));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_SeededQuestions)->Unit(benchmark::kMillisecond);

void BM_PollReply(benchmark::State& state) {
    DuelApp fixture;
    if (!fixture.duel) return state.SkipWithError("no duel screen");
    DuelGame* duel = fixture.duel;
    duel->_online = {{"code", "K7M2QP"}, {"seed", 5}, {"topic", ""}, {"role", "guest"}, {"host_name", "بلال"}};
    duel->_start_online_game(QStringLiteral("بلال"));
    // With the live poll stopped, the loop hands in the replies itself.
    duel->_stop_live_poll();
    int idx = 0;
    for (auto _ : state) {
        // Score and index both change on every reply, and the pair repeats only after 7 * 13 = 91
        // replies. Building the row is timed too.
        const QVariantMap row = {{"code", "K7M2QP"}, {"status", "active"}, {"host_id", "h"}, {"host_name", "بلال"},
                                 {"host_score", idx % 7}, {"host_idx", idx % 13}, {"guest_score", 0}, {"guest_idx", 0}};
        duel->_on_duel_state(true, row);
        ++idx;
    }
}
BENCHMARK(BM_PollReply)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
