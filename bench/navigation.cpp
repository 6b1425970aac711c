// Start-up to the login screen's first frame, a screen change and its return, and one frame
// carrying a thousand timers and tweens.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

QString current_path(Stage* stage) { return ScreenRegistry::path_of(stage->current_screen()); }

void step_until(Stage* stage, const QString& path, int limit = 600) {
    auto& clock = FrameClock::instance();
    for (int i = 0; i < limit && current_path(stage) != path; ++i) {
        clock.step();
        QCoreApplication::processEvents();
    }
}

struct Session {
    QTemporaryDir data;
    Session() {
        Paths::set_data_dir(data.path());
        Clock::instance().set_manual(1789462800000LL);
    }
    ~Session() { Files::flush_writes(); }  // the saves land before the folder goes
};

void BM_StartupToLoginFirstFrame(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        Startup::App app(QSize(412, 915));
        app.stage()->show();
        app.open_intro();
        step_until(app.stage(), QStringLiteral("ui/LoginScreen"));
        if (current_path(app.stage()) != QStringLiteral("ui/LoginScreen")) state.SkipWithError("login not reached");
        benchmark::DoNotOptimize(app.stage()->grab());
    }
}
BENCHMARK(BM_StartupToLoginFirstFrame)->Unit(benchmark::kMillisecond);

class PlainScreen : public Screen {
public:
    PlainScreen() {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < 20; ++i) layout->addWidget(new QLabel(QStringLiteral("سطر %1").arg(i)));
    }
};

// Arg 0: the window hidden, so the frames paint nothing and the run counts the navigation's work
// with the two screens' builds; arg 1: the window shown, with the frames of the way there and back
// painted.
void BM_ChangeSceneAndBack(benchmark::State& state) {
    Session session;
    Startup::App app(QSize(412, 915));
    // Two ordinary screens: leaving an entry screen such as the login clears the history.
    ScreenRegistry::instance().add(QStringLiteral("bench/Home"), [] { return new PlainScreen; });
    ScreenRegistry::instance().add(QStringLiteral("bench/Plain"), [] { return new PlainScreen; });
    if (state.range(0) == 1) app.stage()->show();
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    nav->change_scene(QStringLiteral("bench/Home"), false);
    step_until(app.stage(), QStringLiteral("bench/Home"));
    FrameClock::instance().step();
    for (auto _ : state) {
        nav->change_scene(QStringLiteral("bench/Plain"), false);
        step_until(app.stage(), QStringLiteral("bench/Plain"));
        FrameClock::instance().step();  // the change ends the frame after the switch
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
        nav->go_back();
        step_until(app.stage(), QStringLiteral("bench/Home"));
        // The way back fades; one long frame ends the fade, so the round trip counts the
        // navigation's own work and the next change is not refused as busy.
        for (int i = 0; i < 10 && nav->is_navigating(); ++i) {
            FrameClock::instance().step(1.0);
            QCoreApplication::processEvents();
        }
        if (current_path(app.stage()) != QStringLiteral("bench/Home") || nav->is_navigating())
            state.SkipWithError("return failed");
    }
}
BENCHMARK(BM_ChangeSceneAndBack)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The screen's own build, which a round trip pays twice (there, and the screen below made again).
void BM_PlainScreenBuild(benchmark::State& state) {
    Session session;
    Startup::App app(QSize(412, 915));
    for (auto _ : state) {
        auto* screen = new PlainScreen;
        app.stage()->add_screen(screen);
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        delete screen;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainScreenBuild)->Unit(benchmark::kMillisecond);

void BM_FrameWithTimersAndTweens(benchmark::State& state) {
    auto& clock = FrameClock::instance();
    clock.reset();
    QObject owner;
    QObject target;
    target.setProperty("x", 0.0);
    for (int i = 0; i < 1000; ++i) {
        FrameTimer::repeat(&owner, 0.5 + i * 0.001, [] {});
        Tween::create(&owner)->set_loops(0).property(&target, "x", 100.0, 1.0 + i * 0.001);
    }
    for (auto _ : state) clock.step();
    clock.reset();
}
BENCHMARK(BM_FrameWithTimersAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
