// The home screen built with its first page (goal: 30 ms at most), the frame after it, which
// builds the cards below the first screenful, and a switch to a page not built yet (goal: 20 ms
// at most), for a 3AS learner on a phone-sized window.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "engine/FrameClock.h"
#include "home/MainMenu.h"

#include <functional>

namespace {
struct Hub : LearnerApp {
    MainMenu* open(int tab) {
        MainMenu::_last_tab = tab;
        auto* home = new MainMenu(stage());  // made under the stage, as the app makes screens
        stage()->add_screen(home);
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

// Times `then`, done on a hub just opened with its first page (which is not timed).
void after_opening(benchmark::State& state, const std::function<void(MainMenu*)>& then) {
    Hub hub;
    for (auto _ : state) {
        state.PauseTiming();
        MainMenu* home = hub.open(0);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        then(home);
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        delete home;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}

void BM_FrameAfterFirstPage(benchmark::State& state) {
    after_opening(state, [](MainMenu*) { FrameClock::instance().step(); });
}
BENCHMARK(BM_FrameAfterFirstPage)->Unit(benchmark::kMillisecond);

void BM_SwitchToUnbuiltPage(benchmark::State& state) {
    after_opening(state, [](MainMenu* home) {
        home->_on_nav(1);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(home->page(1));
    });
}
BENCHMARK(BM_SwitchToUnbuiltPage)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
