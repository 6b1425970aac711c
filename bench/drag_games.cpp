// The drag games and the derivative match. Goals: a drag frame (the ghost moved and the zones
// tinted) at most 4 ms, and every frame with eight chips, confetti and the balance's wobble at most
// 8 ms, at 1080x2400; the preview's two curves repainted at most 4 ms at 1,080 px wide; each game's
// puzzle generated at most 1 ms; each screen built at most 30 ms at 412x915.
#include "support/ArcadeBenchApp.h"
#include "support/bench_main.h"

#include "arcade/bridge_builder/BridgeBuilderGame.h"
#include "arcade/derivative_match/DerivativeMatchGame.h"
#include "arcade/derivative_match/DerivativePreview.h"
#include "arcade/equation_balance/EquationBalanceGame.h"
#include "arcade/set_sorter/SetSorterGame.h"

#include <QImage>
#include <QMouseEvent>

namespace {

void send_mouse(QWidget* to, QEvent::Type type, const QPointF& global) {
    const QPointF local = to->mapFromGlobal(global);
    QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &e);
}

QPointF centre(QWidget* w) { return w->mapToGlobal(QPointF(w->rect().center())); }

// A chip of the sorter held by the mouse and swept over the four zones, one move and one frame
// each, with the painting.
void BM_DragFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    auto* game = new SetSorterGame;
    game->seed_random(3);
    env.show(game);
    DragChip* chip = game->tray_chips().front();
    send_mouse(chip, QEvent::MouseButtonPress, centre(chip));
    send_mouse(chip, QEvent::MouseMove, centre(chip) + QPointF(40, 0));
    if (!game->dragging()) state.SkipWithError("no drag started");
    int i = 0;
    for (auto _ : state) {
        QWidget* zone = game->zone(SetSorterGame::SET_IDS[i++ % 4]);
        send_mouse(chip, QEvent::MouseMove, centre(zone) + QPointF(i % 7, i % 5));
        ArcadeBenchApp::frame();
        game->repaint();
    }
    delete game;
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// The balance after a wrong chip: wobbling, the red flash and confetti over the frame.
void BM_WobbleFrame(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    auto* game = new EquationBalanceGame;
    game->seed_random(5);
    env.show(game);
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 20 == 0) {
            state.PauseTiming();
            for (DragChip* chip : game->tray_chips())
                if (chip->drag_data.toMap().value(QStringLiteral("op")).toInt() == int(EquationBalanceGame::Op::Multiply))
                    game->drop_on(chip, QStringLiteral("beam"));
            game->confetti(QPointF(540, 900), 14);
            state.ResumeTiming();
        }
        ArcadeBenchApp::frame();
        game->repaint();
    }
    delete game;
}
BENCHMARK(BM_WobbleFrame)->Unit(benchmark::kMillisecond);

void BM_PreviewRepaint(benchmark::State& state) {
    ArcadeBenchApp env(QSize(1080, 2400));
    DerivativePreview preview;
    preview.resize(1080, 300);
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    const QString functions[] = {QStringLiteral("x³"), QStringLiteral("1/x"), QStringLiteral("eˣ"), QStringLiteral("√x")};
    int i = 0;
    for (auto _ : state) {
        preview.select(functions[i++ % 4]);
        preview.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond);

void BM_GeneratePuzzle(benchmark::State& state) {
    const char* names[] = {"bridge_builder", "equation_balance", "set_sorter", "derivative_match"};
    state.SetLabel(names[state.range(0)]);
    std::mt19937 random(7);
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(BridgeBuilderGame::plank_values(BridgeBuilderGame::gaps(random))); break;
            case 1: benchmark::DoNotOptimize(EquationBalanceGame::equations(random)); break;
            case 2: benchmark::DoNotOptimize(SetSorterGame::numbers(random)); break;
            default: benchmark::DoNotOptimize(DerivativeMatchGame::choose(random)); break;
        }
    }
}
BENCHMARK(BM_GeneratePuzzle)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

template <class Game>
void BM_BuildScreen(benchmark::State& state) {
    ArcadeBenchApp env(QSize(412, 915));
    for (auto _ : state) {
        auto* game = new Game(env.app->stage());
        env.show(game);
        state.PauseTiming();
        if (!game->template findChild<QWidget*>(QStringLiteral("ProgressLabel"))) state.SkipWithError("the screen was not built");
        delete game;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_BuildScreen, BridgeBuilderGame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildScreen, EquationBalanceGame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildScreen, SetSorterGame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildScreen, DerivativeMatchGame)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
