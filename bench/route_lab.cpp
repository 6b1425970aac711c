// The route lab on a phone. Goals: evaluate with the checklist at most 2 µs; completed and
// reduced_motion over a 64 KiB save at most 1 ms (the save is read at every call); record (two
// synced writes) at most 5 ms; the route polylines rebuilt at most 0.2 ms; a board repaint at most
// 3 ms at 1048 px wide; placing the robot at most 0.3 ms.
#include "support/bench_learner.h"
#include "support/bench_main.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "escape/RouteLabBoard.h"
#include "escape/RouteLabModel.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QImage>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// A save full to its cap: the current key among many others of the same shape.
void full_save() {
    json map = json::object();
    for (const RouteLevel& level : RouteLabModel::LEVELS)
        map[level.id.toStdString()] = {{"done", true}, {"independent", true}, {"best_score", 800}};
    json root{{"contexts", {{"3AS/mathematics", map}}}, {"reduced_motion", true}};
    for (int i = 0; JsonFile::dump_compact(root).size() < RouteLabModel::MAX_SAVE_BYTES - 400; ++i)
        root["contexts"]["key " + std::to_string(i)] = map;
    Files::atomic_write(Paths::user_file(RouteLabModel::SAVE), JsonFile::dump_compact(root));
}

void BM_EvaluateWithConditions(benchmark::State& state) {
    const QVariantList p{1.0, 1.0};
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RouteLabModel::evaluate(index, p, 1));
        benchmark::DoNotOptimize(RouteLabModel::conditions(index, p));
        index = (index + 1) % RouteLabModel::COUNT;
    }
}
BENCHMARK(BM_EvaluateWithConditions)->Unit(benchmark::kMicrosecond);

void BM_CompletedFullSave(benchmark::State& state) {
    BenchLearner learner;
    full_save();
    for (auto _ : state) benchmark::DoNotOptimize(RouteLabModel::completed());
}
BENCHMARK(BM_CompletedFullSave)->Unit(benchmark::kMicrosecond);

void BM_ReducedMotionFullSave(benchmark::State& state) {
    BenchLearner learner;
    full_save();
    for (auto _ : state) benchmark::DoNotOptimize(RouteLabModel::reduced_motion());
}
BENCHMARK(BM_ReducedMotionFullSave)->Unit(benchmark::kMicrosecond);

void BM_Record(benchmark::State& state) {
    BenchLearner learner;
    int attempts = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RouteLabModel::record(0, {1.0, 1.0}, 1, false, attempts));
        attempts = attempts % 12 + 1;
    }
}
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);

void BM_RoutePolylines(benchmark::State& state) {
    RouteLabBoard board;
    board.resize(1048, 700);
    board.mission = 1;
    double c = 0;
    for (auto _ : state) {
        board.values = {4, c};  // a new design each time: the route is rebuilt
        c = c >= 3 ? 0 : c + 0.5;
        benchmark::DoNotOptimize(board.routes().size());
    }
}
BENCHMARK(BM_RoutePolylines)->Unit(benchmark::kMicrosecond);

void BM_BoardRepaint(benchmark::State& state) {
    RouteLabBoard board;
    board.resize(1048, 700);
    board.mission = 3;
    board.values = {1, 0};
    board.probe_visible = true;
    board.refresh();
    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board.render(&image, {}, {}, QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_BoardRepaint)->Unit(benchmark::kMillisecond);

void BM_MoveRobot(benchmark::State& state) {
    RouteLabBoard board;
    board.resize(1048, 700);
    board.mission = 5;
    board.values = {1, 1};
    board.flying = true;
    int frame = 0;
    for (auto _ : state) {
        board.travel = (frame % 240) / 240.0;
        board.move_robot();
        ++frame;
    }
}
BENCHMARK(BM_MoveRobot)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
