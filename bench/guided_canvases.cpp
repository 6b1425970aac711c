// The guided labs' figures on a phone's budget: roots(m) at most 15 µs, result_source at most
// 20 µs, a redraw at 1080 wide at most 4 ms for the discussion figure (its grid, 160 segments,
// markers and drop lines) and at most 2 ms for the unit circle, and a change of m with its
// redraw at most 5 ms. The school figures' heaviest, two lines of 120 samples over their grid:
// a redraw at most 3 ms at 412 wide and 8 ms at 1080x2400.
#include "support/bench_main.h"

#include "explainers/GraphicalDiscussionModel.h"
#include "explainers/GuidedConceptCanvas.h"
#include "explainers/GuidedSchoolCanvas.h"
#include "explainers/UnitCircleCanvas.h"

#include <QImage>

namespace {

void BM_Roots(benchmark::State& state) {
    double m = 1.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GraphicalDiscussionModel::roots(m));
        m = -m;
    }
}
BENCHMARK(BM_Roots)->Unit(benchmark::kMicrosecond);

void BM_ResultSource(benchmark::State& state) {
    double m = 1.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GraphicalDiscussionModel::result_source(m));
        m = -m;
    }
}
BENCHMARK(BM_ResultSource)->Unit(benchmark::kMicrosecond);

template <typename Canvas>
void redraw(benchmark::State& state, Canvas& canvas, QSize size = {1080, 600}) {
    canvas.resize(size);
    canvas.show();
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) canvas.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
}

void BM_DiscussionRedraw1080(benchmark::State& state) {
    GuidedConceptCanvas canvas;
    canvas.topic = QStringLiteral("graphical_discussion");
    canvas.set_graph_m(1.0);  // three roots, each with its drop line
    redraw(state, canvas);
}
BENCHMARK(BM_DiscussionRedraw1080)->Unit(benchmark::kMillisecond);

void BM_UnitCircleRedraw1080(benchmark::State& state) {
    UnitCircleCanvas canvas;
    canvas.set_degrees(210);
    redraw(state, canvas);
}
BENCHMARK(BM_UnitCircleRedraw1080)->Unit(benchmark::kMillisecond);

void BM_SchoolGraphsRedraw(benchmark::State& state) {
    GuidedSchoolCanvas canvas;
    canvas.topic = QStringLiteral("systems");
    redraw(state, canvas, QSize(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_SchoolGraphsRedraw)->Args({412, 260})->Args({1080, 2400})->Unit(benchmark::kMillisecond);

void BM_GraphMChangeWithRedraw(benchmark::State& state) {
    GuidedConceptCanvas canvas;
    canvas.topic = QStringLiteral("graphical_discussion");
    canvas.resize(1080, 600);
    canvas.show();
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    double m = 1.0;
    for (auto _ : state) {
        canvas.set_graph_m(m);
        canvas.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        m = m > 2.5 ? -2.5 : m + 0.05;
    }
}
BENCHMARK(BM_GraphMChangeWithRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
