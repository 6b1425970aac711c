// The moving-target shooters. Goals: a frame at 1080x2400 with the most targets a game holds (about
// 35: the field's crossing time at the slowest speed over the gap), a confetti burst and a rising
// text at most 8 ms; one game's rounds generated at most 1 ms; a round loaded at most 2 ms; a
// shooter's screen built at most 30 ms at 412x915.
#include "support/ArcadeBenchApp.h"
#include "support/bench_main.h"

#include "arcade/ActionArcadeBase.h"
#include "arcade/abs_sniper/AbsSniperGame.h"
#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"
#include "arcade/cipher_racing/CipherRacingGame.h"
#include "arcade/interval_guard/IntervalGuardGame.h"
#include "arcade/interval_ninja/IntervalNinjaGame.h"
#include "arcade/laser_hacker/LaserHackerGame.h"
#include "arcade/potion_alchemist/PotionAlchemistGame.h"
#include "arcade/trig_wheel/TrigWheelGame.h"
#include "arcade/vector_radar/VectorRadarGame.h"
#include "quiz/QuizEffects.h"

#include <QLabel>
#include <chrono>

namespace {

// A rising shooter at the slowest speed of the range, with rounds enough for any run: its field
// fills with as many targets as a game can hold.
class FullFieldShooter : public ActionArcadeBase {
public:
    using ActionArcadeBase::ActionArcadeBase;

protected:
    void _configure() override {
        game_id = QStringLiteral("bench_shooter");
        target_emoji = QStringLiteral("🧪");
        accent = QColor(0x7B, 0x1F, 0xA2);
        speed_min = speed_max = 70;
        spawn_gap = 0.85;
    }
    std::vector<ArcadeRound> _build_action_rounds() override {
        std::mt19937 random(1);
        std::vector<ArcadeRound> rounds;
        for (int i = 0; i < 4000; ++i)
            rounds.push_back(ArcadeRound::_mk(random, QStringLiteral("الجرعة عبر أنبوبين: ارفع بـ 20% ثم اخفض بـ 10%.\nما المعامل الضربي الإجمالي؟"),
                                              QStringLiteral("1.08"), {"1.10", "1.13", "1.03"}));
        return rounds;
    }
};

void BM_FullFieldFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    auto* game = new FullFieldShooter;
    game->seed_random(3);
    env.show(game);
    for (int i = 0; i < 40 * 60; ++i) ArcadeBenchApp::frame();  // until the field is full
    size_t most = 0;
    for (auto _ : state) {
        if (game->findChildren<ConfettiBurst*>().isEmpty()) {
            state.PauseTiming();
            const QPointF centre(game->width() / 2.0, game->height() / 2.0);
            game->confetti(centre, ActionArcadeBase::HIT_CONFETTI);
            game->float_text(centre, QStringLiteral("+14"), ArcadeGameBase::COL_GREEN);
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
        most = std::max(most, game->targets().size());
    }
    state.counters["targets"] = double(most);
    if (most < 30) state.SkipWithError("the field never filled");
    delete game;
}
BENCHMARK(BM_FullFieldFrame)->Unit(benchmark::kMillisecond);

using Generator = std::vector<ArcadeRound> (*)(std::mt19937&);
const std::pair<const char*, Generator> kGenerators[] = {
    {"abs_sniper", AbsSniperGame::rounds},         {"asteroid_smasher", AsteroidSmasherGame::rounds},
    {"cipher_racing", CipherRacingGame::rounds},   {"interval_guard", IntervalGuardGame::rounds},
    {"interval_ninja", IntervalNinjaGame::rounds}, {"laser_hacker", LaserHackerGame::rounds},
    {"potion_alchemist", PotionAlchemistGame::rounds}, {"trig_wheel", TrigWheelGame::rounds},
    {"vector_radar", VectorRadarGame::rounds},
};

void BM_GenerateRounds(benchmark::State& state) {
    const auto& [name, generate] = kGenerators[state.range(0)];
    state.SetLabel(name);
    std::mt19937 random(7);
    for (auto _ : state) benchmark::DoNotOptimize(generate(random));
}
BENCHMARK(BM_GenerateRounds)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// The frame that ends the pause after a hit and loads the next round, with its painting; the
// frames before it are not counted.
void BM_LoadRound(benchmark::State& state) {
    ArcadeBenchApp env(QSize(int(state.range(0)), int(state.range(1))));
    auto* game = new FullFieldShooter;
    game->seed_random(4);
    env.show(game);
    auto* progress = game->findChild<QLabel*>(QStringLiteral("ProgressLabel"));
    for (auto _ : state) {
        for (int i = 0; i < 600 && !game->answer_current(true); ++i) ArcadeBenchApp::frame();
        const QString before = progress->text();
        double seconds = 0;
        for (int i = 0; i < 60 && progress->text() == before; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ArcadeBenchApp::frame();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
    }
    delete game;
}
BENCHMARK(BM_LoadRound)->Args({412, 915})->Args({1080, 2400})->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_BuildScreen(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    for (auto _ : state) {
        auto* game = new AsteroidSmasherGame(env.app->stage());
        env.show(game);
        state.PauseTiming();
        if (!game->findChild<QLabel*>(QStringLiteral("PromptLabel")) || game->targets().size() > 1)
            state.SkipWithError("the screen was not built");
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScreen)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
