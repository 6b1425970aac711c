// The multiple-choice arcade quizzes and the true-false sprint. Goals: a frame at 1080x2400 while 14
// confetti pieces and a rising text run over four answer buttons at most 8 ms; a question with four
// options loaded (through the plain typesetting) at most 3 ms; a game's eight questions generated at
// most 1 ms; a quiz's screen built at most 30 ms at 412x915. The sprint: a frame at 1080x2400 while
// its bar runs at most 8 ms; a statement shown at most 5 ms; a bank of 200 statements read and
// parsed at most 5 ms; its screen built at most 30 ms at 412x915.
#include "support/ArcadeBenchApp.h"
#include "support/bench_main.h"

#include "arcade/QuizArcadeBase.h"
#include "arcade/cipher_breaker/CipherBreakerGame.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "arcade/inequality_balance/InequalityBalanceGame.h"
#include "arcade/linear_maze/LinearMazeGame.h"
#include "arcade/space_engineer/SpaceEngineerGame.h"
#include "arcade/stat_detective/StatDetectiveGame.h"
#include "arcade/analytic_radar/AnalyticRadarGame.h"
#include "arcade/derivatives_gate/DerivativesGateGame.h"
#include "arcade/function_forge/FunctionForgeGame.h"
#include "arcade/quad_forge/QuadForgeGame.h"
#include "arcade/sequence_racing/SequenceRacingGame.h"
#include "arcade/stat_lab/StatLabGame.h"
#include "arcade/true_false_sprint/TrueFalseSprintGame.h"
#include "engine/Paths.h"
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
    {"analytic_radar", AnalyticRadarGame::rounds},         {"derivatives_gate", DerivativesGateGame::rounds},
    {"function_forge", FunctionForgeGame::rounds},         {"quad_forge", QuadForgeGame::rounds},
    {"sequence_racing", SequenceRacingGame::rounds},       {"stat_lab", StatLabGame::rounds},
};

void BM_GenerateRounds(benchmark::State& state) {
    const auto& [name, generate] = kGenerators[state.range(0)];
    state.SetLabel(name);
    std::mt19937 random(7);
    for (auto _ : state) benchmark::DoNotOptimize(generate(random));
}
BENCHMARK(BM_GenerateRounds)->DenseRange(0, int(std::size(kGenerators)) - 1)->Unit(benchmark::kMicrosecond);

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

// A packaged folder whose sprint bank holds 200 statements for the benchmarks' 1AS learner.
struct SprintBank {
    QTemporaryDir packaged;
    SprintBank() {
        QByteArray text = "{\"1AS\": [";
        for (int i = 0; i < 200; ++i) {
            if (i) text += ',';
            text += QStringLiteral("{\"true\": \"$%1 + %2 = %3$\", \"false\": \"$%1 + %2 = %4$\", "
                                   "\"why\": \"نجمع $%1$ و $%2$ فنجد $%3$\"}")
                        .arg(i).arg(i + 1).arg(2 * i + 1).arg(2 * i + 2).toUtf8();
        }
        text += "]}";
        Files::atomic_write(packaged.filePath(TrueFalseSprintGame::BANK_PATH), text);
        Paths::set_packaged_override(packaged.path());
    }
    ~SprintBank() { Paths::set_packaged_override({}); }
};

void BM_SprintBankRead(benchmark::State& state) {
    SprintBank bank;
    std::mt19937 random(5);
    std::size_t statements = 0;
    for (auto _ : state) statements = TrueFalseSprintGame::pool(QStringLiteral("1AS"), random).size();
    if (statements != 200) state.SkipWithError("the bank was not read whole");
}
BENCHMARK(BM_SprintBankRead)->Unit(benchmark::kMillisecond);

// Frames while the bar runs down; the explanation after a time-out is moved past untimed.
void BM_SprintFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    SprintBank bank;
    TrueFalseSprintGame* game = nullptr;
    const auto fresh = [&] {
        delete game;
        game = new TrueFalseSprintGame;
        game->seed_random(6);
        env.show(game);
    };
    fresh();
    for (auto _ : state) {
        if (game->ended() || game->busy()) {
            state.PauseTiming();
            if (game->ended() || game->index() + 1 >= int(game->statements().size())) fresh();
            else game->_next();
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
    }
    if (game->statements().empty()) state.SkipWithError("no statements on show");
    delete game;
}
BENCHMARK(BM_SprintFrame)->Unit(benchmark::kMillisecond);

// An answer, then the next statement typeset and painted.
void BM_SprintStatementShown(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    SprintBank bank;
    TrueFalseSprintGame* game = nullptr;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game || game->index() + 1 >= int(game->statements().size())) {
            delete game;
            game = new TrueFalseSprintGame;
            game->seed_random(8);
            env.show(game);
            ArcadeBenchApp::frame();  // the sprint starts at its first frame
        }
        const int before = game->index();
        game->_answer(1);
        state.ResumeTiming();
        game->_next();
        game->repaint();
        if (game->index() == before + 1 && !game->busy()) ++shown;
    }
    if (shown != int(state.iterations())) state.SkipWithError("a statement did not move on");
    delete game;
}
BENCHMARK(BM_SprintStatementShown)->Unit(benchmark::kMillisecond);

template <class Game>
void BM_BuildSprintOr2AS(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    SprintBank bank;
    for (auto _ : state) {
        auto* game = new Game(env.app->stage());
        env.show(game);
        state.PauseTiming();
        if (game->template findChildren<QAbstractButton*>().isEmpty()) state.SkipWithError("the screen was not built");
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_BuildSprintOr2AS, TrueFalseSprintGame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildSprintOr2AS, QuadForgeGame)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
