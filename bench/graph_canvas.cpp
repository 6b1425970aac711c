// The plot canvas at 1080x2400 on a phone's budget: a redraw of two curves with nothing cached
// (2 x 1,081 samples, the grid, the numbers and the anti-aliased strokes) at most 8 ms; a redraw
// from the cache at most 3 ms; a pan frame sampling every fourth column at most 4 ms; fit_view at
// most 0.3 ms; a function-coaster step (two parses of the cache, reset_view, the redraw) at most
// 8 ms; a redraw of a function study's sign and variation table 1080 wide at most 3 ms.
// "evaluations" gives the curve samples per redraw.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/ExprParser.h"
#include "graph/FunctionCoasterGame.h"
#include "graph/GraphCanvas.h"
#include "graph/SignVarTableCanvas.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>

namespace {

const QSize PHONE(1080, 2400);

Expr tree(const char* text) {
    ExprParser parser;
    return parser.parse(QString::fromLatin1(text));
}

struct Plot {
    GraphCanvas canvas;
    QImage frame{PHONE, QImage::Format_ARGB32_Premultiplied};
    Plot() {
        canvas.resize(PHONE);
        canvas.set_functions(tree("x*sin(x)+1"), tree("x^2/10-3"));
    }
    void draw() {
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
};

void BM_RedrawWithoutCache(benchmark::State& state) {
    Plot plot;
    int flip = 0;
    const qint64 before = plot.canvas.curve_evaluations();
    for (auto _ : state) {
        plot.canvas.cx = (++flip & 1) ? 1e-9 : 0.0;  // a new view: both curves sampled again
        plot.draw();
    }
    state.counters["evaluations"] = double(plot.canvas.curve_evaluations() - before) / double(state.iterations());
}
BENCHMARK(BM_RedrawWithoutCache)->Unit(benchmark::kMillisecond);

void BM_RedrawFromCache(benchmark::State& state) {
    Plot plot;
    plot.draw();
    const qint64 before = plot.canvas.curve_evaluations();
    for (auto _ : state) plot.draw();
    if (plot.canvas.curve_evaluations() != before) state.SkipWithError("the cache was missed");
}
BENCHMARK(BM_RedrawFromCache)->Unit(benchmark::kMillisecond);

void BM_PanFrameAtStepFour(benchmark::State& state) {
    Plot plot;
    QPointF at(540, 1200);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&plot.canvas, &press);
    int flip = 0;
    const qint64 before = plot.canvas.curve_evaluations();
    for (auto _ : state) {
        at += QPointF((++flip & 1) ? 3 : -3, 0);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&plot.canvas, &move);
        plot.draw();
    }
    state.counters["evaluations"] = double(plot.canvas.curve_evaluations() - before) / double(state.iterations());
}
BENCHMARK(BM_PanFrameAtStepFour)->Unit(benchmark::kMillisecond);

void BM_FitView(benchmark::State& state) {
    Plot plot;
    for (auto _ : state) {
        plot.canvas.fit_view();
        benchmark::DoNotOptimize(plot.canvas.x_half);
    }
}
BENCHMARK(BM_FitView)->Unit(benchmark::kMicrosecond);

void BM_CoasterStep(benchmark::State& state) {
    QTemporaryDir data;
    Paths::set_data_dir(data.path());
    auto app = std::make_unique<Startup::App>(PHONE);
    app->stage()->show();
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    auto* game = qobject_cast<FunctionCoasterGame*>(ScreenRegistry::instance().instantiate(FunctionCoasterGame::PATH));
    game->seed_random(7);
    app->stage()->add_screen(game);
    app->stage()->set_current_screen(game);
    for (int i = 0; i < 3; ++i) app->stage()->repaint(), QCoreApplication::processEvents();
    QImage frame(game->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        // The intercept alone moves; the slope stays 0, off the target, so no round ends.
        game->_step_b((++flip & 1) ? 1 : -1);
        game->canvas()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (game->play()._paused) state.SkipWithError("a round ended");
    app.reset();
}
BENCHMARK(BM_CoasterStep)->Unit(benchmark::kMillisecond);

void BM_SignTableRedraw(benchmark::State& state) {
    // A rational function with a pole between two extrema: every kind of cell and mark; or the
    // study's most columns, where every text has to find its room.
    SignVarTableCanvas table;
    table.resize(1080, SignVarTableCanvas::MIN_HEIGHT);
    const bool crowded = state.range(0) == 1;
    const Expr f = tree(crowded ? "sin(3x)" : "(x^2+1)/(x-1)");
    const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
    const double s2 = std::sqrt(2.0);
    std::vector<StudyBreak> breaks{{-20}, {1 - s2, false, false, true}, {1, false, true}, {1 + s2, false, false, true}, {20}};
    if (crowded) {
        breaks = {{-20}};
        for (int i = -12; i < 12; ++i) breaks.push_back({i * M_PI / 6, i % 2 == 0, false, i % 2 != 0});
        breaks.push_back({20});
    }
    table.set_data(f, fp, breaks, true, true);
    QImage frame(table.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        table.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_SignTableRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
