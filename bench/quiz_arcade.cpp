// The multiple-choice arcade quizzes. Goals: a frame at 1080x2400 while 14 confetti pieces and a
// rising text run over four answer buttons at most 8 ms; a question with four options loaded (through
// the plain typesetting) at most 3 ms; a game's eight questions generated at most 1 ms; a quiz's
// screen built at most 30 ms at 412x915.
#include "support/ArcadeBenchApp.h"
#include "support/bench_main.h"

#include "arcade/QuizArcadeBase.h"
#include "arcade/cipher_breaker/CipherBreakerGame.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "arcade/inequality_balance/InequalityBalanceGame.h"
#include "arcade/linear_maze/LinearMazeGame.h"
#include "arcade/space_engineer/SpaceEngineerGame.h"
#include "arcade/stat_detective/StatDetectiveGame.h"
#include "quiz/QuizEffects.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <chrono>

namespace {

// A quiz of many four-option questions with superscripts, so a run never ends.
class LongQuiz : public QuizArcadeBase {
public:
    using QuizArcadeBase::QuizArcadeBase;

protected:
    void _configure() override { game_id = QStringLiteral("bench_quiz"); }
    std::vector<ArcadeRound> _build_rounds() override {
        std::vector<ArcadeRound> rounds;
        for (int i = 0; i < 4000; ++i) rounds.push_back(GemMineGame::exp_rule(rng(), 3, 4, 3));
        return rounds;
    }
};

void BM_EffectsFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    auto* game = new LongQuiz;
    game->seed_random(3);
    env.show(game);
    int bursts_thrown = 0;
    for (auto _ : state) {
        const auto bursts = game->findChildren<ConfettiBurst*>();
        if (std::none_of(bursts.begin(), bursts.end(), [](ConfettiBurst* b) { return b->progress() < 1.0; })) {
            state.PauseTiming();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the spent ones
            ++bursts_thrown;
            const QPointF centre(game->width() / 2.0, game->height() / 2.0);
            game->confetti(centre, QuizArcadeBase::RIGHT_CONFETTI);
            game->float_text(QPointF(game->width() * 0.5, game->height() * 0.4), QStringLiteral("+14"),
                             ArcadeGameBase::COL_GREEN, QuizArcadeBase::POINTS_SIZE);
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
    }
    state.counters["bursts"] = bursts_thrown;
    if (game->option_buttons().size() != 4) state.SkipWithError("the options are not on show");
    delete game;
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond);

using Generator = std::vector<ArcadeRound> (*)(std::mt19937&);
const std::pair<const char*, Generator> kGenerators[] = {
    {"cipher_breaker", CipherBreakerGame::rounds},         {"gem_mine", GemMineGame::rounds},
    {"inequality_balance", InequalityBalanceGame::rounds}, {"linear_maze", LinearMazeGame::rounds},
    {"space_engineer", SpaceEngineerGame::rounds},         {"stat_detective", StatDetectiveGame::rounds},
};

void BM_GenerateRounds(benchmark::State& state) {
    const auto& [name, generate] = kGenerators[state.range(0)];
    state.SetLabel(name);
    std::mt19937 random(7);
    for (auto _ : state) benchmark::DoNotOptimize(generate(random));
}
BENCHMARK(BM_GenerateRounds)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The frame that ends the pause after an answer and loads the next question, with its painting;
// the frames before it are not counted.
void BM_LoadRound(benchmark::State& state) {
    ArcadeBenchApp env(QSize(int(state.range(0)), int(state.range(1))));
    auto* game = new LongQuiz;
    game->seed_random(4);
    env.show(game);
    auto* progress = game->findChild<QLabel*>(QStringLiteral("ProgressLabel"));
    for (auto _ : state) {
        game->answer_current(true);
        const QString before = progress->text();
        double seconds = 0;
        for (int i = 0; i < 120 && progress->text() == before; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ArcadeBenchApp::frame();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
    }
    if (game->option_buttons().size() != 4) state.SkipWithError("the options are not on show");
    delete game;
}
BENCHMARK(BM_LoadRound)->Args({412, 915})->Args({1080, 2400})->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_BuildScreen(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    for (auto _ : state) {
        auto* game = new LinearMazeGame(env.app->stage());
        env.show(game);
        state.PauseTiming();
        if (!game->findChild<QLabel*>(QStringLiteral("PromptLabel")) || game->option_buttons().isEmpty())
            state.SkipWithError("the screen was not built");
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScreen)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
