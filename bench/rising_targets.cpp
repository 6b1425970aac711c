// The 4AM rising-target shooters and the root slicing game. Goals: a frame at 1080x2400 with the
// most sprites alive (vault_gate's targets at its slowest speed, the root slicing game's bubbles)
// and a confetti burst at most 8 ms; nine rounds generated at most 1 ms; each screen built within
// 30 ms at 412x915.
#include "support/ArcadeBenchApp.h"
#include "support/bench_main.h"

#include "arcade/ShooterTarget.h"
#include "arcade/angle_sniper/AngleSniperGame.h"
#include "arcade/divisor_hunter/DivisorHunterGame.h"
#include "arcade/laser_beam/LaserBeamGame.h"
#include "arcade/sqrt_ninja/SqrtNinjaGame.h"
#include "arcade/vault_gate/VaultGateGame.h"
#include "quiz/QuizEffects.h"

namespace {

ArcadeGameBase* make_game(int kind, QWidget* parent = nullptr) {
    switch (kind) {
    case 0: return new AngleSniperGame(parent);
    case 1: return new DivisorHunterGame(parent);
    case 2: return new LaserBeamGame(parent);
    case 3: return new VaultGateGame(parent);
    default: return new SqrtNinjaGame(parent);
    }
}

size_t sprites(ArcadeGameBase* game) { return game->findChildren<ShooterTarget*>().size(); }

// A field filled by frames of play with nothing tapped; the root slicing game starts afresh when
// its forty seconds run out.
void BM_FullFieldFrame(benchmark::State& state) {
    const int kind = int(state.range(0));
    state.SetLabel(kind == 3 ? "vault_gate" : "sqrt_ninja");
    ArcadeBenchApp env(QSize(1080, 2400));
    ArcadeGameBase* game = nullptr;
    const auto fresh = [&] {
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        game = make_game(kind);
        game->seed_random(3);
        env.show(game);
        for (int i = 0; i < 30 * 60; ++i) ArcadeBenchApp::frame();
    };
    fresh();
    size_t most = 0;
    int frames = 0;
    for (auto _ : state) {
        if (game->ended() || ++frames > 8 * 60) {
            state.PauseTiming();
            fresh();
            frames = 0;
            state.ResumeTiming();
        }
        if (game->findChildren<ConfettiBurst*>().isEmpty()) {
            state.PauseTiming();
            const QPointF centre(game->width() / 2.0, game->height() / 2.0);
            game->confetti(centre, 14);
            game->float_text(centre, QStringLiteral("+14"), ArcadeGameBase::COL_GREEN);
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
        most = std::max(most, sprites(game));
    }
    state.counters["sprites"] = double(most);
    if (most < 20) state.SkipWithError("the field never filled");
    delete game;
}
BENCHMARK(BM_FullFieldFrame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

using Generator = std::vector<ArcadeRound> (*)(std::mt19937&);
const std::pair<const char*, Generator> kGenerators[] = {
    {"angle_sniper", AngleSniperGame::rounds},
    {"divisor_hunter", DivisorHunterGame::rounds},
    {"laser_beam", LaserBeamGame::rounds},
    {"vault_gate", VaultGateGame::rounds},
};

void BM_GenerateRounds(benchmark::State& state) {
    const auto& [name, generate] = kGenerators[state.range(0)];
    state.SetLabel(name);
    std::mt19937 random(7);
    for (auto _ : state) benchmark::DoNotOptimize(generate(random));
}
BENCHMARK(BM_GenerateRounds)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_DrawBubbleNumber(benchmark::State& state) {
    std::mt19937 random(7);
    for (auto _ : state) benchmark::DoNotOptimize(SqrtNinjaGame::draw_number(random));
}
BENCHMARK(BM_DrawBubbleNumber);

void BM_BuildScreen(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    for (auto _ : state) {
        ArcadeGameBase* game = make_game(int(state.range(0)), env.app->stage());
        env.show(game);
        state.PauseTiming();
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScreen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
