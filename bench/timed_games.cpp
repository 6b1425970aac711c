// The 4AM hearts games. Goals: a frame at 1080x2400 with the countdown bar, four buttons, a
// 16-piece confetti burst and a floating text at most 8 ms, and a frame of the rocket's glide at
// most 8 ms; a question loaded at most 3 ms; a game's nine questions generated at most 1 ms; each
// screen built within 30 ms at 412x915.
#include "support/ArcadeBenchApp.h"
#include "support/bench_main.h"

#include "arcade/bomb_defuse/BombDefuseGame.h"
#include "arcade/liquid_factory/LiquidFactoryGame.h"
#include "arcade/pyramid_shadows/PyramidShadowsGame.h"
#include "arcade/stats_detective/StatsDetectiveGame.h"
#include "arcade/trillion_race/TrillionRaceGame.h"
#include "quiz/QuizEffects.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <functional>

namespace {

template <class Game>
Game* fresh(ArcadeBenchApp& env, Game*& game, quint32 seed) {
    delete game;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    game = new Game;
    game->seed_random(seed);
    env.show(game);
    ArcadeBenchApp::frame();
    return game;
}

// Frames of an open question whose clock runs down, a burst and a rising text thrown each time the
// last has passed; a new game, untimed, once the question has closed.
void BM_CountdownFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    LiquidFactoryGame* game = nullptr;
    fresh(env, game, 3);
    for (auto _ : state) {
        const auto bursts = game->findChildren<ConfettiBurst*>();
        if (!game->accepting() || std::none_of(bursts.begin(), bursts.end(), [](ConfettiBurst* b) { return b->progress() < 1.0; })) {
            state.PauseTiming();
            if (!game->accepting() || game->time_left() < 1.0) fresh(env, game, 3);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QPointF centre(game->width() / 2.0, game->height() / 2.0);
            game->confetti(centre, BombDefuseGame::RIGHT_CONFETTI);
            game->float_text(centre, QStringLiteral("✅ +23"), ArcadeGameBase::COL_GREEN);
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
    }
    if (game->option_buttons().size() != 4) state.SkipWithError("the options are not on show");
    delete game;
}
BENCHMARK(BM_CountdownFrame)->Unit(benchmark::kMillisecond);

// The frames of the rocket's glide after a right answer, with its confetti and rising text.
void BM_RocketGlideFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    TrillionRaceGame* game = nullptr;
    fresh(env, game, 4);
    int glide_frames = 0;
    for (auto _ : state) {
        if (glide_frames == 0) {
            state.PauseTiming();
            if (game->ended() || game->index() >= 8) fresh(env, game, 4);
            while (!game->answer_current(true)) ArcadeBenchApp::frame();
            glide_frames = int(TrillionRaceGame::GLIDE_TIME * 60);
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
        --glide_frames;
    }
    if (!game->rocket()) state.SkipWithError("no rocket");
    delete game;
}
BENCHMARK(BM_RocketGlideFrame)->Unit(benchmark::kMillisecond);

// The frame that ends the pause after a right answer and loads the next question, with its
// painting; the frames before it are not counted.
template <class Game>
void BM_LoadRound(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    Game* game = nullptr;
    fresh(env, game, 5);
    for (auto _ : state) {
        if (game->ended() || game->index() >= 8) fresh(env, game, 5);
        game->answer_current(true);
        const int before = game->index();
        double seconds = 0;
        for (int i = 0; i < 120 && game->index() == before; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ArcadeBenchApp::frame();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
    }
    if (game->option_buttons().isEmpty()) state.SkipWithError("the options are not on show");
    delete game;
}
BENCHMARK_TEMPLATE(BM_LoadRound, LiquidFactoryGame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LoadRound, BombDefuseGame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LoadRound, TrillionRaceGame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

using Generator = std::vector<ArcadeRound> (*)(std::mt19937&);
const std::pair<const char*, Generator> kGenerators[] = {
    {"liquid_factory", LiquidFactoryGame::rounds}, {"pyramid_shadows", PyramidShadowsGame::rounds},
    {"stats_detective", StatsDetectiveGame::rounds}, {"bomb_defuse", BombDefuseGame::rounds},
    {"trillion_race", TrillionRaceGame::rounds},
};

void BM_GenerateRounds(benchmark::State& state) {
    const auto& [name, generate] = kGenerators[state.range(0)];
    state.SetLabel(name);
    std::mt19937 random(7);
    for (auto _ : state) benchmark::DoNotOptimize(generate(random));
}
BENCHMARK(BM_GenerateRounds)->DenseRange(0, int(std::size(kGenerators)) - 1)->Unit(benchmark::kMicrosecond);

const std::pair<const char*, std::function<HeartsGameBase*()>> kScreens[] = {
    {"liquid_factory", [] { return new LiquidFactoryGame; }}, {"pyramid_shadows", [] { return new PyramidShadowsGame; }},
    {"stats_detective", [] { return new StatsDetectiveGame; }}, {"bomb_defuse", [] { return new BombDefuseGame; }},
    {"trillion_race", [] { return new TrillionRaceGame; }},
};

void BM_BuildScreen(benchmark::State& state) {
    const auto& [name, make] = kScreens[state.range(0)];
    state.SetLabel(name);
    ArcadeBenchApp env(QSize(412, 915));
    for (auto _ : state) {
        HeartsGameBase* game = make();
        env.show(game);
        state.PauseTiming();
        if (!game->findChild<QLabel*>(QStringLiteral("PromptLabel")) || game->option_buttons().isEmpty())
            state.SkipWithError("the screen was not built");
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScreen)->DenseRange(0, int(std::size(kScreens)) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
