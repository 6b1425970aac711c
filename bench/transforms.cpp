// One frame of each transform strategy at a phone's full size (1080 × 2400): the fade of a screen
// change, a zoomed screen, and a pressed kit button.
#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "engine/Transform.h"
#include "engine/ZoomView.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

const QSize kPhone(1080, 2400);

// A screen like the home hub's pages: panes with texts and a column of kit buttons.
class SampleScreen : public Screen {
public:
    explicit SampleScreen(QWidget* parent = nullptr) : Screen(parent) {
        auto* column = new QVBoxLayout(this);
        for (int i = 0; i < 6; ++i) {
            auto* pane = new PanelContainer(this);
            Themes::set_stylebox_override(pane, QStringLiteral("panel"), PremiumUI::pane(2.625));
            auto* text = new QLabel(QStringLiteral("مراجعة الفصل %1: الدوال والمشتقات").arg(i + 1), pane);
            text->setStyleSheet(QStringLiteral("font-size: 42px;"));
            pane->add(text);
            pane->refresh_style();
            column->addWidget(pane);
        }
        for (int i = 0; i < 4; ++i) {
            auto* b = new KitButton(QStringLiteral("ابدأ التمرين %1").arg(i + 1), this);
            PremiumUI::button(b, 2.625, i == 0);
            column->addWidget(b);
            buttons.push_back(b);
        }
    }
    std::vector<KitButton*> buttons;
};

struct App {
    App() {
        Paths::set_data_dir(data.path());
        app = std::make_unique<Startup::App>(kPhone);
        stage = app->stage();
        screen = new SampleScreen;
        screen->setProperty("_no_setup", true);
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        stage->show();
        for (int i = 0; i < 3; ++i) {
            FrameClock::instance().step();
            QCoreApplication::processEvents();
        }
        stage->repaint();
    }
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    Stage* stage = nullptr;
    SampleScreen* screen = nullptr;
};

App& app() {
    static App* a = new App;
    return *a;
}

// The frames of one animated change, in order, with the index of the frame that swaps the screens.
struct FadeRun {
    int frames = 0;
    int swap = -1;
};

FadeRun run_fade(App& a, const std::function<void(int frame, bool swap_frame)>& around_frame) {
    auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"));
    FadeRun run;
    bool running = true;
    bool swapped = false;
    fx->transition_navigation([&swapped] { swapped = true; }, false, [&running] { running = false; });
    while (running) {
        const bool before = swapped;
        around_frame(run.frames, false);
        if (!before && swapped) run.swap = run.frames;
        ++run.frames;
    }
    return run;
}

// A steady frame of the fade: the old screen under its fading colour, or the new one entering
// under the colour as it clears. The frame that swaps the screens and the one after it (the new
// screen's first painting) are measured apart.
void BM_FadeFrame(benchmark::State& state) {
    App& a = app();
    const FadeRun shape = run_fade(a, [&](int, bool) {
        FrameClock::instance().step();
        a.stage->repaint();
    });
    int frame = 0;
    bool running = false;
    auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"));
    for (auto _ : state) {
        if (!running || frame >= shape.frames) {
            state.PauseTiming();
            while (running) {
                FrameClock::instance().step();
            }
            running = true;
            frame = 0;
            fx->transition_navigation([] {}, false, [&running] { running = false; });
            state.ResumeTiming();
        }
        const bool swap = frame == shape.swap || frame == shape.swap + 1;
        if (swap) state.PauseTiming();
        FrameClock::instance().step();
        a.stage->repaint();
        if (swap) state.ResumeTiming();
        ++frame;
    }
    while (running) FrameClock::instance().step();
}

// Thread CPU time, which other builds on a shared machine do not stretch.
qint64 cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The frame that swaps the screens and the one after it (the entering screen's first picture),
// each as wall and CPU time; the iteration's time is the slower of the two (goal 8 ms each).
void BM_FadeSwapFrames(benchmark::State& state) {
    App& a = app();
    double swap_wall = 0, swap_cpu = 0, first_wall = 0, first_cpu = 0;
    for (auto _ : state) {
        std::vector<std::pair<qint64, qint64>> frames;
        QElapsedTimer timer;
        const FadeRun shape = run_fade(a, [&](int, bool) {
            const qint64 cpu = cpu_ns();
            timer.start();
            FrameClock::instance().step();
            a.stage->repaint();
            frames.emplace_back(timer.nsecsElapsed(), cpu_ns() - cpu);
        });
        if (shape.swap < 0 || shape.swap + 1 >= int(frames.size())) {
            state.SkipWithError("no swap");
            break;
        }
        // The entrance outlasts the fade: it settles before the next change, as between a pupil's taps.
        for (int i = 0; i < 60 && !Transform::at_rest(a.screen); ++i) {
            FrameClock::instance().step();
            a.stage->repaint();
        }
        const auto [sw, sc] = frames[std::size_t(shape.swap)];
        const auto [fw, fc] = frames[std::size_t(shape.swap + 1)];
        swap_wall += sw / 1e6, swap_cpu += sc / 1e6, first_wall += fw / 1e6, first_cpu += fc / 1e6;
        state.SetIterationTime(double(std::max(sw, fw)) / 1e9);
    }
    const double n = double(state.iterations());
    state.counters["swap_ms"] = swap_wall / n;
    state.counters["swap_cpu_ms"] = swap_cpu / n;
    state.counters["first_picture_ms"] = first_wall / n;
    state.counters["first_picture_cpu_ms"] = first_cpu / n;
}

// Animated changes between two sample screens through the navigation service, each started
// `gap` frames after the last one finished: with a gap under 0.3 s the screen being left is still
// entering. The swap frame of each change and the one after it, wall and CPU (goal 8 ms each).
void BM_ChangeSoonAfterChange(benchmark::State& state) {
    App& a = app();
    static bool registered = false;
    if (!registered) {
        for (const char* path : {"bench/SampleA", "bench/SampleB"})
            ScreenRegistry::instance().add(QString::fromLatin1(path), [](QWidget* parent) { return new SampleScreen(parent); });
        registered = true;
    }
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    const int gap = int(state.range(0));
    auto frame = [&a] {
        const qint64 cpu = cpu_ns();
        QElapsedTimer timer;
        timer.start();
        FrameClock::instance().step();
        a.stage->repaint();
        return std::pair<qint64, qint64>(timer.nsecsElapsed(), cpu_ns() - cpu);
    };
    // One change, its frames timed; the index of the frame in which the screen was swapped.
    auto change = [&](const QString& path, std::vector<std::pair<qint64, qint64>>& frames) {
        QWidget* before = a.stage->current_screen();
        int swap = -1;
        if (nav->change_scene(path, true) != NavStatus::Success) return -1;
        for (int i = 0; i < 200 && (nav->is_navigating() || swap < 0 || int(frames.size()) <= swap + 1); ++i) {
            frames.push_back(frame());
            if (swap < 0 && a.stage->current_screen() != before) swap = int(frames.size()) - 1;
        }
        return swap;
    };
    double swap_wall = 0, swap_cpu = 0, first_wall = 0, first_cpu = 0;
    int n = 0;
    bool to_a = true;
    for (auto _ : state) {
        std::vector<std::pair<qint64, qint64>> frames;
        const int swap = change(to_a ? QStringLiteral("bench/SampleA") : QStringLiteral("bench/SampleB"), frames);
        to_a = !to_a;
        if (swap < 0 || swap + 1 >= int(frames.size())) {
            state.SkipWithError("no swap");
            break;
        }
        const auto [sw, sc] = frames[std::size_t(swap)];
        const auto [fw, fc] = frames[std::size_t(swap + 1)];
        swap_wall += sw / 1e6, swap_cpu += sc / 1e6, first_wall += fw / 1e6, first_cpu += fc / 1e6;
        ++n;
        state.SetIterationTime(double(std::max(sw, fw)) / 1e9);
        for (int i = 0; i < gap; ++i) frame();
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    }
    state.counters["swap_ms"] = swap_wall / std::max(1, n);
    state.counters["swap_cpu_ms"] = swap_cpu / std::max(1, n);
    state.counters["first_picture_ms"] = first_wall / std::max(1, n);
    state.counters["first_picture_cpu_ms"] = first_cpu / std::max(1, n);
}

// A frame: the frame clock, then painting, now, what the frame made dirty.
void app_frame(QWidget* dirty) {
    FrameClock::instance().step();
    dirty->repaint();
}

// Frames of a pressed kit button: each frame a new scale, and the button repaints.
void pressed_button_frames(benchmark::State& state, KitButton* b) {
    Transform::center_pivot(b);
    double scale = 0.94;
    for (auto _ : state) {
        scale = scale < 0.97 ? scale + 0.005 : 0.94;
        Transform::set_scale(b, scale);
        app_frame(b);
    }
    Transform::set_scale(b, 1.0);
}

// A zoomed screen on which a button is pressed: the zoomed picture is redrawn where it changed.
void BM_ZoomedScreenFrame(benchmark::State& state) {
    App& a = app();
    ZoomView::set_zoom(a.screen, 2.0, QPointF(-300, -2400));  // the buttons in view
    app_frame(ZoomView::of(a.screen));
    pressed_button_frames(state, a.screen->buttons.front());
    ZoomView::set_zoom(a.screen, 1.0, QPointF());
}

// A zoomed screen panned by a finger: the picture moves and only the uncovered strips are drawn;
// the screen below is not painted while the fingers are down.
void BM_ZoomPanFrame(benchmark::State& state) {
    App& a = app();
    ZoomView::set_zoom(a.screen, 2.0, QPointF(-300, -600));
    app_frame(ZoomView::of(a.screen));
    int step = 0;
    ZoomView::of(a.screen)->set_gesture(true);
    for (auto _ : state) {
        const double y = -600 + 12 * (step++ % 40);
        ZoomView::set_zoom(a.screen, 2.0, QPointF(-300, y));
        app_frame(ZoomView::of(a.screen));
    }
    ZoomView::of(a.screen)->set_gesture(false);
    ZoomView::set_zoom(a.screen, 1.0, QPointF());
}

// A pinch step: every frame a new scale; the last sharp picture is stretched meanwhile.
void BM_ZoomPinchFrame(benchmark::State& state) {
    App& a = app();
    int step = 0;
    ZoomView::set_zoom(a.screen, 1.5, QPointF(-300, -600));
    ZoomView::of(a.screen)->set_gesture(true);
    for (auto _ : state) {
        ZoomView::set_zoom(a.screen, 1.5 + 0.01 * (step++ % 50), QPointF(-300, -600));
        app_frame(ZoomView::of(a.screen));
    }
    ZoomView::of(a.screen)->set_gesture(false);
    ZoomView::set_zoom(a.screen, 1.0, QPointF());
}

void BM_PressedKitButtonFrame(benchmark::State& state) { pressed_button_frames(state, app().screen->buttons.front()); }

// The frame in which a change starts: the old screen's picture is taken and the fade begins
// (goal 8 ms).
void BM_FadeStartFrame(benchmark::State& state) {
    App& a = app();
    auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"));
    for (auto _ : state) {
        bool running = true;
        fx->transition_navigation([] {}, true, [&running] { running = false; });
        FrameClock::instance().step();
        a.stage->repaint();
        state.PauseTiming();
        while (running) {
            FrameClock::instance().step();
            a.stage->repaint();
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeStartFrame)->Unit(benchmark::kMillisecond);
// The swap frame and the new screen's first painting (goal 8 ms each).
BENCHMARK(BM_FadeSwapFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_ZoomedScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomPanFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomPinchFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressedKitButtonFrame)->Unit(benchmark::kMillisecond);
// Last: it leaves the sample screen in the history. A change started at once, 0.1 s and 1 s
// after the last one finished (goal 8 ms each).
BENCHMARK(BM_ChangeSoonAfterChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Arg(0)->Arg(6)->Arg(60);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    Startup::configure_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
