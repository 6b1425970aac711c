// The arcade base, the game catalog and the level screens on a phone. Goals: the catalog's
// start-up (file parsed and exposed) at most 2 ms; a level screen with 21 entries built at most
// 30 ms at 412x915; finish_with_score through the shown end panel at most 10 ms; a confetti frame
// of 22 squares at most 0.5 ms.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonVariant.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/ArcadeGameBase.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "quiz/QuizEffects.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <random>

namespace {

// Members are destroyed in reverse order after the destructor's body, so the app, declared last,
// never outlives the two folders it reads and writes.
struct ArcadeApp {
    QTemporaryDir data;
    QTemporaryDir packaged;
    std::unique_ptr<Startup::App> app;
    ArcadeApp() {
        // Both folders are redirected before the catalog file is written and before the App
        // exists, so its start already finds them.
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        // The catalog as a packaged file of the built-in table's size.
        nlohmann::ordered_json table = nlohmann::ordered_json::object();
        // ordered_json keeps the years in the order builtin_years() gives them; plain json would
        // sort the keys.
        for (const QString& year : MathGameCatalog::builtin_years())
            table[year.toStdString()] = JsonVariant::from_variant(MathGameCatalog::builtin_entries(year));
        QDir().mkpath(packaged.path() + "/games");
        Files::atomic_write(packaged.path() + "/games/catalog.json", QByteArray::fromStdString(table.dump()));
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        // Nothing here registers a profile, so the lookup has to wait until the App is built.
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    }
    ~ArcadeApp() {
        // The app goes first, then the pending saves are flushed while the folders still exist;
        // the folders are removed after this body ends.
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    // No event loop runs here, so the layout request is delivered by hand, and repaint() draws at
    // once where update() would only post a request.
    void show(QWidget* screen) {
        app->stage()->add_screen(screen);
        app->stage()->set_current_screen(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        screen->repaint();
    }
};

// A new catalog is made in each iteration, so its construction, the lookup of one year and the
// read of GAMES are all timed.
void BM_CatalogStartup(benchmark::State& state) {
    ArcadeApp env;
    for (auto _ : state) {
        MathGameCatalog catalog;
        if (catalog.games_for_year(QStringLiteral("1AS")).size() != 21) state.SkipWithError("expected 21 entries");
        benchmark::DoNotOptimize(catalog.property("GAMES"));
    }
}
BENCHMARK(BM_CatalogStartup)->Unit(benchmark::kMillisecond);

void BM_LevelScreen21(benchmark::State& state) {
    ArcadeApp env;
    for (auto _ : state) {
        QWidget* screen = ScreenRegistry::instance().instantiate(LevelManager::PATH);
        env.show(screen);
        state.PauseTiming();
        // Taking the screen down is left out of the time. Objects waiting on deleteLater() are
        // freed here too, or they would pile up from one iteration to the next.
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelScreen21)->Unit(benchmark::kMillisecond);

class PlainArcade : public ArcadeGameBase {
protected:
    void _configure() override { game_id = QStringLiteral("bench_arcade"); }
};

// Each iteration needs a fresh game, since the last one already has its end panel. Building and
// showing it is paused; the finish, the layout and the drawing are timed.
void BM_FinishThroughEndPanel(benchmark::State& state) {
    ArcadeApp env;
    for (auto _ : state) {
        state.PauseTiming();
        auto* game = new PlainArcade;
        env.show(game);
        state.ResumeTiming();
        game->finish_with_score(8, 10, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        game->repaint();
        state.PauseTiming();
        if (!game->end_panel()) state.SkipWithError("no end panel");
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FinishThroughEndPanel)->Unit(benchmark::kMillisecond);

void BM_ConfettiFrame22(benchmark::State& state) {
    ArcadeApp env;
    auto* host = new QWidget(env.app->stage());
    host->setGeometry(0, 0, 412, 915);
    host->show();
    // A fixed seed gives the same 22 pieces in every run. The burst starts at mid-width (412 / 2 =
    // 206) and two fifths down (915 * 0.4 = 366).
    std::mt19937 engine(3);
    auto* burst = new ConfettiBurst(host, QPointF(206, 366), ConfettiBurst::random_pieces(engine, 22));
    // The clock is stepped once, before the loop, so every iteration draws the same moment.
    FrameClock::instance().step_frames(18);  // halfway through the flight
    QImage frame(burst->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing is part of the timed frame; without it each drawing would blend over the one
        // before.
        frame.fill(Qt::transparent);
        burst->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    delete host;
}
BENCHMARK(BM_ConfettiFrame22)->Unit(benchmark::kMicrosecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
