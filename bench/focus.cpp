// The focus quizzes of a 3AS pupil of mathematics on a phone. Goals: the diagnostic's rounds drawn
// from the nine module decks (2,000 cards, already cached) at most 5 ms; load_report of a full
// report (nine modules, four questions each) at most 1 ms; save of that report (atomic write
// included) at most 5 ms; the focus quiz's rounds of one module with 500 review records at most
// 3 ms; a round shown (prompt, options, and the focus quiz's hint box) at most 8 ms at 412x915;
// each of the two screens built to its first picture within 30 ms, the goal every screen is held to.
#include "support/bench_main.h"
#include "support/practice_card.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusQuizGame.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using nlohmann::json;

namespace {
constexpr qint64 NOW_MS = 1789462800000LL;  // mid-September 2026
constexpr int CARDS = 2000;
constexpr int MODULES = 9;
constexpr int RECORDS = 500;

void write(const QString& path, const json& value) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Files::atomic_write(path, QByteArray::fromStdString(value.dump()));
}

std::string card_id(int i) { return "focus_card_" + std::to_string(i); }

// Card i belongs to module i mod 9 + 1, at stage i / 9 mod 5 + 1: every module has every stage.
json focus_card(int i) {
    json card = practice_card(i, "لتكن الدالة $f(x) = x^2 + " + std::to_string(i) + "x + 3$.\nما هي مشتقتها $f'(x)$؟");
    card["id"] = card_id(i);
    card["level"] = "3AS";
    card["streams"] = {"mathematics", "technical_math", "experimental_sciences"};
    card["module"] = "M" + std::to_string(i % MODULES + 1);
    card["focus_stage"] = i / MODULES % 5 + 1;
    return card;
}

// The full report: four questions of each module, two basic right and one applied right.
json full_report(const QString& owner) {
    json modules = json::object();
    for (int m = 0; m < MODULES; ++m) {
        json ids = json::array();
        for (int q = 0; q < 4; ++q) ids.push_back(card_id(q * MODULES + m));
        modules["M" + std::to_string(m + 1)] = FocusDiagnosticStore::classify(
            {{"total", 4}, {"correct", 3}, {"basic_total", 2}, {"basic_correct", 2}, {"applied_total", 2},
             {"applied_correct", 1}, {"question_ids", ids}});
    }
    return {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true}, {"updated_at", NOW_MS / 1000},
            {"modules", modules}};
}

struct FocusApp {
    QTemporaryDir data;
    QTemporaryDir packaged;
    std::unique_ptr<Startup::App> app;
    QString owner;
    bool saved = false;
    FocusApp() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        Clock::instance().set_manual(NOW_MS);
        std::vector<json> decks(MODULES, json::array());
        json records = json::object();
        for (int i = 0; i < CARDS; ++i) {
            decks[std::size_t(i % MODULES)].push_back(focus_card(i));
            // The first 500 cards have records, some due, some not: every module has its share.
            if (i < RECORDS)
                records[card_id(i)] = {{"ease", 2.5}, {"interval", 3.0}, {"reps", 2},
                                       {"due", NOW_MS / 1000.0 + 86400.0 * (i % 3 - 1)}, {"last", NOW_MS / 1000.0 - 4 * 86400.0},
                                       {"seen", 3}, {"correct", i % 4}, {"error_types", json::object()},
                                       {"last_error_type", ""}};
        }
        for (int m = 0; m < MODULES; ++m)
            write(packaged.path() + QStringLiteral("/flashcards/3AS_FOCUS_M%1.json").arg(m + 1), decks[std::size_t(m)]);
        Files::atomic_write(data.path() + QStringLiteral("/srs_state.json"), QByteArray::fromStdString(records.dump()));
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
        owner = AdaptiveChainStore::context();
        saved = FocusDiagnosticStore::save(nullptr, owner, full_report(owner));  // the focus quiz starts at stage 2
        FocusQuizGame::select(QStringLiteral("3AS"), QStringLiteral("M3"), FocusDiagnosticGame::module_title(QStringLiteral("M3")));
    }
    ~FocusApp() {
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    // The screen made current and laid out, past its start-up.
    template <class Game>
    Game* open() {
        auto* game = new Game;
        app->stage()->add_screen(game);
        app->stage()->set_current_screen(game);
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return game;
    }
    static void drop(QWidget* w) {
        delete w;
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

bool decks_cached() {
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    for (int m = 1; m <= MODULES; ++m)
        if (!banks || !banks->is_cached(QStringLiteral("3AS_FOCUS_M%1").arg(m))) return false;
    return true;
}

void BM_DiagnosticRounds(benchmark::State& state) {
    FocusApp env;
    auto* game = env.open<FocusDiagnosticGame>();  // the decks' first load is the app's
    if (!decks_cached()) state.SkipWithError("the nine decks are not cached");
    for (auto _ : state) {
        const auto rounds = game->_build_rounds();
        if (rounds.size() != MODULES * 4) state.SkipWithError("expected 36 rounds");
        benchmark::DoNotOptimize(rounds);
    }
    FocusApp::drop(game);
}
BENCHMARK(BM_DiagnosticRounds)->Unit(benchmark::kMillisecond);

void BM_LoadReport(benchmark::State& state) {
    FocusApp env;
    if (!env.saved) state.SkipWithError("not saved");
    for (auto _ : state) {
        const json report = FocusDiagnosticStore::load_report();
        if (report.value("modules", json::object()).size() != MODULES) state.SkipWithError("the report was refused");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_LoadReport)->Unit(benchmark::kMicrosecond);

void BM_SaveReport(benchmark::State& state) {
    FocusApp env;
    json report = full_report(env.owner);
    qint64 at = NOW_MS / 1000;
    for (auto _ : state) {
        report["updated_at"] = ++at;  // a new file each time
        if (!FocusDiagnosticStore::save(nullptr, env.owner, report)) state.SkipWithError("not saved");
    }
    if (FocusDiagnosticStore::load_report().value("updated_at", qint64(0)) != at) state.SkipWithError("not the last one");
}
BENCHMARK(BM_SaveReport)->Unit(benchmark::kMillisecond);

// Module M3 with 222 cards, 56 of them with records, its start stage read from the saved report
// (the records are one file for every module).
void BM_FocusRounds(benchmark::State& state) {
    FocusApp env;
    if (!env.saved) state.SkipWithError("not saved");
    auto* game = env.open<FocusQuizGame>();
    for (auto _ : state) {
        const auto rounds = game->_build_rounds();
        if (rounds.size() != FocusQuizGame::MAX_ROUNDS || game->_focus_stage != 2)
            state.SkipWithError("expected ten rounds from stage 2");
        benchmark::DoNotOptimize(rounds);
    }
    FocusApp::drop(game);
}
BENCHMARK(BM_FocusRounds)->Unit(benchmark::kMillisecond);

template <class Game>
void show_round(benchmark::State& state, Game* game) {
    for (auto _ : state) {
        game->_index = 1;  // a four-option round of both quizzes
        game->_locked = false;
        game->_show_round();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        game->repaint();
        if (game->option_buttons().size() != 4) state.SkipWithError("no four-option question");
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_DiagnosticRoundShown(benchmark::State& state) {
    FocusApp env;
    auto* game = env.open<FocusDiagnosticGame>();
    show_round(state, game);
    FocusApp::drop(game);
}
BENCHMARK(BM_DiagnosticRoundShown)->Unit(benchmark::kMillisecond);

void BM_FocusRoundShown(benchmark::State& state) {
    FocusApp env;
    auto* game = env.open<FocusQuizGame>();
    show_round(state, game);
    if (!game->_hint_box) state.SkipWithError("no hint box");
    FocusApp::drop(game);
}
BENCHMARK(BM_FocusRoundShown)->Unit(benchmark::kMillisecond);

template <class Game>
void build(benchmark::State& state) {
    FocusApp env;
    FocusApp::drop(env.open<Game>());  // the decks' first load is the app's
    QImage picture(env.app->stage()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* game = env.open<Game>();
        {
            QPainter p(&picture);
            game->render(&p);
        }
        state.PauseTiming();
        if (game->_rounds.isEmpty() || game->option_buttons().size() < 2) state.SkipWithError("the screen was not built");
        FocusApp::drop(game);
        state.ResumeTiming();
    }
}

void BM_DiagnosticScreen(benchmark::State& state) { build<FocusDiagnosticGame>(state); }
BENCHMARK(BM_DiagnosticScreen)->Unit(benchmark::kMillisecond);

void BM_FocusScreen(benchmark::State& state) { build<FocusQuizGame>(state); }
BENCHMARK(BM_FocusScreen)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
