// The 3AS complex-numbers lesson and the geometry labs' model on a phone's budget. Goals: the page
// (about eighty typeset lines and the quiz) built and laid out to its first picture within 40 ms
// at 412x915; bidi isolation and math runs over every lesson line at most 1 ms; a question shown
// (the question and four typeset options) at most 8 ms; metrics and readings of any lab at most
// 20 µs; cleaning a stored state at most 10 µs.
#include "support/bench_main.h"
#include "support/screen_build.h"

#include "geometry/ComplexNumbersLesson.h"
#include "geometry/Geometry3ASModel.h"

#include <QCoreApplication>
#include <nlohmann/json.hpp>

namespace {

void BM_LessonPageBuilt(benchmark::State& state) { build_screen(state, ComplexNumbersLesson::PATH); }

void BM_LessonLinesIsolated(benchmark::State& state) {
    qint64 chars = 0;
    for (auto _ : state)
        for (const auto& line : ComplexNumbersLesson::lesson()) chars += ComplexNumbersLesson::line_source(line).size();
    benchmark::DoNotOptimize(chars);
}

// Each step answers the shown question and moves to the next, which is typeset anew.
void BM_QuestionShown(benchmark::State& state) {
    LearnerApp app;
    auto* lesson = qobject_cast<ComplexNumbersLesson*>(ScreenRegistry::instance().instantiate(ComplexNumbersLesson::PATH, app.stage()));
    app.stage()->add_screen(lesson);
    app.stage()->set_current_screen(lesson);
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        state.PauseTiming();
        lesson->_answered = true;
        if (lesson->_current >= ComplexNumbersLesson::QUESTION_COUNT - 1) lesson->_current = -1;
        state.ResumeTiming();
        ++lesson->_current;
        lesson->_show_question();
        QCoreApplication::sendPostedEvents();
        lesson->grab();  // laid out and drawn, as the pupil sees it
    }
}

void BM_LabMetricsAndReadings(benchmark::State& state) {
    const QString id = Geometry3ASModel::IDS()[int(state.range(0))];
    const LabState lab = Geometry3ASModel::defaults(id);
    qint64 rows = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Geometry3ASModel::metrics(id, lab));
        rows += Geometry3ASModel::readings(id, lab).size();
    }
    state.SetLabel(id.toStdString());
    benchmark::DoNotOptimize(rows);
}

void BM_LabClean(benchmark::State& state) {
    const nlohmann::json stored = {{"points", {{"A", {-1.5, 0.5}}, {"B", {9, 2}}, {"M", {1, "x"}}, {"Z", {0, 0}}}},
                                   {"p", {{"r", 2.5}, {"zoom", 2}}}};
    for (auto _ : state) benchmark::DoNotOptimize(Geometry3ASModel::clean(QStringLiteral("locus"), stored));
}

}  // namespace

BENCHMARK(BM_LessonPageBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LessonLinesIsolated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuestionShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabMetricsAndReadings)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabClean)->Unit(benchmark::kMicrosecond);
QALAMIRO_BENCH_MAIN()
