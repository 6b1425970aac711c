// The home screen built with its first page (goal: 30 ms at most), and a switch to a page not
// built yet (goal: 20 ms at most), for a 3AS learner on a phone-sized window.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "home/MainMenu.h"

#include <QTemporaryDir>

namespace {
struct Hub {
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    Hub() {
        Paths::set_data_dir(data.path());
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    ~Hub() {
        app.reset();
        Files::flush_writes();  // the saves land before the folder goes
    }
    MainMenu* open(int tab) {
        MainMenu::_last_tab = tab;
        auto* home = new MainMenu;
        app->stage()->add_screen(home);
        return home;
    }
};

void BM_HomeWithFirstPage(benchmark::State& state) {
    Hub hub;
    for (auto _ : state) {
        MainMenu* home = hub.open(0);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(home->page(0));
        state.PauseTiming();
        delete home;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeWithFirstPage)->Unit(benchmark::kMillisecond);

void BM_SwitchToUnbuiltPage(benchmark::State& state) {
    Hub hub;
    for (auto _ : state) {
        state.PauseTiming();
        MainMenu* home = hub.open(0);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        home->_on_nav(1);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(home->page(1));
        state.PauseTiming();
        delete home;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchToUnbuiltPage)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
