// The runner's 3D world and heads-up display on a phone. Goals: update_world at most 0.2 ms; one
// rendered frame at most 5 ms at 1080×1000 with antialiasing (the play view's stage) and at most
// 1.5 ms at half resolution, rendered as the view renders it there (without antialiasing; with it
// for comparison); a text picture rebuilt at most 1 ms; advance with its burst at most
// 0.3 ms; no allocation per frame in the update or in the scene's face list once it has grown.
#include "support/bench_main.h"
#include "support/allocation_count.h"

#include "runner/MathRunnerModel.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerWorld.h"

#include <QImage>
#include <QPainter>

namespace {

struct Running {
    MathRunnerWorld world;
    MathRunnerModel model;
    Running() {
        model.start_stage(QStringLiteral("4AM"), 7, 1);
        model.enable_gamefeel();
        model.launch();
        model.distance = model.total_distance = 12.0;
    }
};

void BM_WorldUpdate(benchmark::State& state) {
    Running run;
    // The model held mid-run, its distance moving, so every frame places every piece.
    int frame = 0;
    run.world.update_world(&run.model);
    const long before = allocations.load();
    for (auto _ : state) {
        run.model.distance = 5.0 + (++frame % 2400) / 60.0;
        run.model.total_distance = run.model.distance + 100.0;
        run.model.elapsed = frame / 60.0;
        run.world.update_world(&run.model);
    }
    state.counters["allocations_per_frame"] = double(allocations.load() - before) / double(std::max(1, frame));
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

void BM_WorldRender(benchmark::State& state) {
    Running run;
    run.world.update_world(&run.model);
    const QSize size(int(state.range(0)), int(state.range(1)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const bool antialias = state.range(2) != 0;
    run.world.scene.render(painter, size, antialias);  // the face list grows once
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        run.world.scene.render(painter, size, antialias);
        ++frames;
    }
    // QPainter's own rasteriser allocates its spans; the scene adds nothing of its own.
    state.counters["allocations_per_frame"] = double(allocations.load() - before) / double(std::max(1L, frames));
}
BENCHMARK(BM_WorldRender)
    ->ArgNames({"w", "h", "antialias"})
    ->Args({1080, 1000, 1})
    ->Args({540, 500, 0})
    ->Args({540, 500, 1})
    ->Unit(benchmark::kMillisecond);

void BM_TextRebuild(benchmark::State& state) {
    RunnerScene scene;
    const int label = scene.add_text(0.01, 56, Qt::black, Qt::white, 5.0);
    int serial = 0;
    for (auto _ : state) scene.set_text(label, QString::number(++serial % 1000) + QStringLiteral("π"));
}
BENCHMARK(BM_TextRebuild)->Unit(benchmark::kMillisecond);

void BM_FeedbackAdvance(benchmark::State& state) {
    MathRunnerFeedback feedback;
    feedback.resize(1080, 1000);
    feedback.configure(3.0, false);
    QImage image(1080, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (feedback._life <= 0.8) feedback.celebrate(QStringLiteral("أحسنت!"));
        feedback.advance(1.0 / 60.0);
        // What a frame repaints: the dots' square and the fading text.
        const QRegion dirty = QRegion(feedback.burst_rect()) + feedback.event_rect();
        feedback.render(&image, dirty.boundingRect().topLeft(), dirty);
    }
}
BENCHMARK(BM_FeedbackAdvance)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
