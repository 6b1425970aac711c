// The exercise series on a pupil's phone. Goals: a batch of six cards built within a frame (16 ms)
// at 412x915; a mark recorded into a file of 500 marks in 5 ms and into one at the 2 MiB cap in
// 60 ms; certificate_info over 40 exercises in 10 ms; a statement of 1,500 characters formatted in
// 150 µs; an Argand figure painted in 2 ms.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "app/Startup.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ComplexPlaneCanvas.h"
#include "lessons/ExerciseSeriesScreen.h"
#include "lessons/SeriesCompletionStore.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QImage>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::json;

namespace {
const QString OWNER = QString(64, QLatin1Char('c'));

json long_exercise(int i) {
    return {{"id", "ex" + std::to_string(i)}, {"level", "3AS"}, {"module", "M6"}, {"validation", "ai"},
            {"streams", {"mathematics"}}, {"tier", i % 2 ? 3 : 1},
            {"question", "التمرين " + std::to_string(i) + ": لتكن $z=3+4i$. 1) احسب $|z|$. 2) استنتج عمدة $z$."},
            {"hint", "$|a+bi|=\\sqrt{a^2+b^2}$"}, {"solution_steps", {"$|z|=5$"}}, {"answer_spec", {{"value", 5}}}};
}

// The app's services at 412x915, a 3AS learner and a module of 40 exercises.
struct World {
    QTemporaryDir pkg;
    World() {
        Paths::set_packaged_override(pkg.path());
        json cards = json::array();
        for (int i = 0; i < 40; ++i) cards.push_back(long_exercise(i));
        Files::atomic_write(pkg.path() + "/" + ExerciseSeriesScreen::INDEX, JsonFile::dump_compact(json{{"3AS", {{"M6", cards}}}}));
        Files::atomic_write(pkg.path() + "/" + ExerciseSeriesScreen::MANIFEST,
                            JsonFile::dump_compact(json{{"3AS", {{{"module", "M6"}, {"deck", ""}}}}}));
    }
    ~World() { Paths::set_packaged_override({}); }
    LearnerApp learner;  // the packaged files are read only once a screen opens
    ExerciseSeriesScreen* screen() {
        auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
        nav->change_scene(ExerciseSeriesScreen::PATH);
        for (int i = 0; i < 3; ++i) FrameClock::instance().step();
        return qobject_cast<ExerciseSeriesScreen*>(learner.stage()->current_screen());
    }
};

void fill(int marks, int id_chars) {
    json module = json::object();
    for (int i = 0; i < marks; ++i) module[std::to_string(i) + std::string(std::size_t(id_chars), 'x')] = i % 3 != 0;
    Files::atomic_write(SeriesCompletionStore::file_path(OWNER),
                        JsonFile::dump_compact(json{{"owner", OWNER.toStdString()}, {"modules", {{"M6", module}}}}));
}

void BM_RecordInto500Marks(benchmark::State& state) {
    World world;
    fill(500, 20);
    bool mastered = false;
    for (auto _ : state)
        if (!SeriesCompletionStore::record(OWNER, "M6", "7xxxxxxxxxxxxxxxxxxxx", mastered = !mastered)) state.SkipWithError("refused");
}
BENCHMARK(BM_RecordInto500Marks)->Unit(benchmark::kMillisecond);

void BM_RecordAtTheCap(benchmark::State& state) {
    World world;
    fill(3990, 500);  // about 2 MiB less a few KiB
    bool mastered = false;
    for (auto _ : state)
        if (!SeriesCompletionStore::record(OWNER, "M6", "1" + QString(500, QLatin1Char('x')), mastered = !mastered)) state.SkipWithError("refused");
}
BENCHMARK(BM_RecordAtTheCap)->Unit(benchmark::kMillisecond);

void BM_CertificateInfoOf40(benchmark::State& state) {
    World world;
    ExerciseSeriesScreen* screen = world.screen();
    screen->findChild<QAbstractButton*>(QStringLiteral("SeriesModuleCard"))->click();
    for (auto _ : state)
        if (!screen->certificate_info("M6", "").value("ok").toBool()) state.SkipWithError("not verified");
}
BENCHMARK(BM_CertificateInfoOf40)->Unit(benchmark::kMillisecond);

void BM_SixCardsInAFrame(benchmark::State& state) {
    World world;
    ExerciseSeriesScreen* screen = world.screen();
    for (auto _ : state) {
        screen->findChild<QAbstractButton*>(QStringLiteral("SeriesModuleCard"))->click();  // the first batch
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
        screen->consume_system_back();
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SixCardsInAFrame)->Unit(benchmark::kMillisecond);

void BM_FormatStatement1500(benchmark::State& state) {
    QString raw = QStringLiteral("التمرين الأول: ");
    while (raw.size() < 1500) raw += QStringLiteral("لتكن $f(x)=x^2+\\qquad 3x \\;,\\; 1$ 1) احسب ② ▶ ");
    raw.truncate(1500);
    for (auto _ : state) benchmark::DoNotOptimize(ExerciseSeriesScreen::_format_statement(raw));
}
BENCHMARK(BM_FormatStatement1500)->Unit(benchmark::kMicrosecond);

void BM_ArgandPaint(benchmark::State& state) {
    ComplexPlaneCanvas canvas;
    canvas.set_points(json::array({{{"z", {3, 4}}, {"label", "A"}}, {{"z", {1, -2}}, {"label", "B"}}}));
    canvas.set_segments(json::array({{0, 1}}));
    canvas.set_circles(json::array({{{"c", {0, 0}}, {"r", 5}}}));
    canvas.resize(380, 700);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) canvas.render(&image);
}
BENCHMARK(BM_ArgandPaint)->Unit(benchmark::kMillisecond);

// The figure painted after its points changed (the view unchanged), by the same canvas or, as an
// exercise's overlay does, by a new one; and with a view that changes every time, which draws the
// grid again.
void BM_ArgandPaintChanged(benchmark::State& state, bool new_canvas, bool new_view) {
    const json points[] = {json::array({{{"z", {3, 4}}, {"label", "A"}}, {{"z", {1, -2}}, {"label", "B"}}}),
                           json::array({{{"z", {7, 4}}, {"label", "A"}}, {{"z", {1, -2}}, {"label", "B"}}})};
    auto canvas = std::make_unique<ComplexPlaneCanvas>();
    QImage image(380, 700, QImage::Format_ARGB32_Premultiplied);
    int turn = 0;
    for (auto _ : state) {
        if (new_canvas) canvas = std::make_unique<ComplexPlaneCanvas>();
        canvas->set_segments(json::array({{0, 1}}));
        canvas->set_circles(json::array({{{"c", {0, 0}}, {"r", 5}}}));
        canvas->resize(380, 700);
        canvas->set_points(points[new_view ? ++turn % 2 : 0]);
        canvas->render(&image);
    }
    state.counters["goal_ms"] = 2;
}
BENCHMARK_CAPTURE(BM_ArgandPaintChanged, same_canvas, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArgandPaintChanged, new_canvas, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArgandPaintChanged, new_view, false, true)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN()
