// The explainer screen's start-up up to a hosted lab (goal: 5 ms at most), the visible topics
// (goal: 20 µs), the keyword match over a 22-card bank (goal: 50 µs), a save's own work beside its
// atomic write, timed apart (goal: 0.3 ms), and the home hub's explainers tab with its 16 topic
// buttons (goal: 30 ms), on a phone-sized window.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/ScreenRegistry.h"
#include "explainers/ExplainerPlayer.h"
#include "home/MainMenu.h"
#include "support/FakeExplainerLab.h"

#include <QFile>
#include <QJsonDocument>
#include <nlohmann/json.hpp>

namespace {
constexpr const char* SAVED = R"({"topic":"limits","t":0.0,"watched":{"thales":true,"limits":true},"speed_idx":1})";

struct ExplainerApp : LearnerApp {
    ExplainerApp() {
        ScreenRegistry::instance().add(ExplainerPlayer::LAB_3AS_PATH, [](QWidget* parent) { return new FakeExplainerLab(parent); });
        QFile file(Paths::user_file(ExplainerPlayer::SAVE_PATH));
        if (file.open(QIODevice::WriteOnly)) file.write(SAVED);
    }
    ExplainerPlayer* open() {
        auto* player = new ExplainerPlayer(stage());
        player->setGeometry(stage()->rect());
        player->enter_tree();
        return player;
    }
};

void BM_StartUpToHostedLab(benchmark::State& state) {
    ExplainerApp app;
    for (auto _ : state) {
        ExplainerPlayer* player = app.open();
        benchmark::DoNotOptimize(player->hosted_lab());
        state.PauseTiming();
        delete player;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToHostedLab)->Unit(benchmark::kMillisecond);

void BM_VisibleTopics(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ExplainerPlayer::visible_topics({}, QStringLiteral("2AS")));
}
BENCHMARK(BM_VisibleTopics)->Unit(benchmark::kMicrosecond);

void BM_KeywordMatchOf22Cards(benchmark::State& state) {
    QTemporaryDir data;
    Paths::set_data_dir(data.path());
    nlohmann::json bank;
    JsonFile::parse(Paths::read_packaged(QStringLiteral("flashcards/ported/3AS_M2.json")), bank);
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& card : bank.is_array() ? bank : nlohmann::json::array())
        if (cards.size() < 22 && card.is_object()) cards.push_back(card);
    if (cards.size() < 22) state.SkipWithError("the bank holds fewer than 22 cards");
    for (auto _ : state) {
        int matched = 0;
        for (const auto& card : cards) matched += ExplainerPlayer::card_matches(card, QStringLiteral("limits"));
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_KeywordMatchOf22Cards)->Unit(benchmark::kMicrosecond);

void BM_SaveOwnWork(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = app.open();
    for (auto _ : state) benchmark::DoNotOptimize(player->_progress_bytes());
    delete player;
}
BENCHMARK(BM_SaveOwnWork)->Unit(benchmark::kMicrosecond);

void BM_SaveAtomicWrite(benchmark::State& state) {
    ExplainerApp app;
    const QString path = Paths::user_file(ExplainerPlayer::SAVE_PATH);
    for (auto _ : state) benchmark::DoNotOptimize(Files::atomic_write(path, QByteArray(SAVED)));
}
BENCHMARK(BM_SaveAtomicWrite)->Unit(benchmark::kMicrosecond);

void BM_HubExplainersTab(benchmark::State& state) {
    ExplainerApp app;
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    for (auto _ : state) {
        MainMenu::_last_tab = 2;
        auto* home = new MainMenu(app.stage());
        app.stage()->add_screen(home);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(home->page(2));
        state.PauseTiming();
        delete home;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubExplainersTab)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
