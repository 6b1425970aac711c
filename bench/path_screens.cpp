// The path screens for a 3AS learner with 60 eligible skills in six modules, over the packaged
// lessons. Goals: a catalog batch 3.5 ms (`batch_max_usec`), a path screen render 15 ms, the host
// embedding the lesson reader 30 ms, the first `lessons` call 40 ms and later ones 0.2 ms.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/AdaptiveSkillsScreen.h"
#include "adaptive/PathLearningResources.h"
#include "adaptive/PathResourceHost.h"
#include "adaptive/ProgressionPath.h"
#include "adaptive/ProgressionPathScreen.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// A learner's app over a catalog written for this run. The catalog has to be on disk before the
// app is made, and the goal is saved after it, since its context is worked out from the stage.
struct PathApp {
    QTemporaryDir packaged;
    std::unique_ptr<LearnerApp> learner;

    PathApp() {
        Paths::set_packaged_override(packaged.path());
        json entries = json::array();
        json modules = json::object();
        for (int m = 1; m <= 6; ++m)
            modules["M" + std::to_string(m)] = {{"title", "المحور " + std::to_string(m)}, {"checklist", {"أ", "ب", "ج"}}};
        // Skill i goes to module 1 + i % 6, which gives ten skills a module. So skill_1 is in M2,
        // which the lesson benchmark counts on.
        for (int i = 0; i < 60; ++i)
            entries.push_back({{"id", "skill_" + std::to_string(i)}, {"title", "مهارة " + std::to_string(i)},
                               {"streams", {"mathematics"}}, {"module", "M" + std::to_string(1 + i % 6)}});
        QDir(packaged.path()).mkpath(QStringLiteral("curriculum/adaptive_v2"));
        Files::atomic_write(QDir(packaged.path()).filePath(AdaptiveSkillLibrary::CATALOG_PATH),
                            QByteArray::fromStdString(json{{"entries", entries}, {"modules", modules}}.dump()));
        learner = std::make_unique<LearnerApp>();
        QObject* root = learner->stage();
        // Saves skill_1 as the learner's choice, so the path screen has a goal to draw.
        ProgressionPathStore::save_choice(root, AdaptiveChainStore::context(root), QStringLiteral("skill_1"), true);
    }
    // The result is null when the registry makes a screen of another type. The screen stays on the
    // stage, and a caller that opens one on every run has to delete it, as BM_HostLesson does.
    template <class T>
    T* show(const QString& path) {
        QWidget* screen = ScreenRegistry::instance().instantiate(path);
        learner->stage()->add_screen(screen);
        learner->stage()->set_current_screen(screen);
        FrameClock::instance().step();
        QCoreApplication::processEvents();
        return qobject_cast<T*>(screen);
    }
};

// The five benchmarks share this app and call it before their loops, so whichever runs first
// builds it outside its timing. Caches filled by one are still there for the next.
PathApp& app() {
    static PathApp* made = new PathApp;  // lives to the end: the app must outlast every run
    return *made;
}

void BM_CatalogBatches(benchmark::State& state) {
    auto* screen = app().show<AdaptiveSkillsScreen>(AdaptiveSkillsScreen::PATH);
    screen->filter()->setCurrentIndex(0);  // every module: 60 cards
    for (auto _ : state) {
        // Starts the list again, then the frames are run by hand until no card is pending. One
        // iteration therefore covers all the batches, not a single one.
        screen->_render();
        while (screen->pending() > 0) screen->frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The goal for a batch is read here and not from the benchmark's time, which is for the whole
    // list: 3.5 ms is 3,500 in this counter.
    state.counters["batch_max_usec"] = double(screen->_batch_max_usec);
}
BENCHMARK(BM_CatalogBatches)->Unit(benchmark::kMillisecond);

void BM_PathRender(benchmark::State& state) {
    auto* screen = app().show<ProgressionPathScreen>(ProgressionPathScreen::PATH);
    for (auto _ : state) {
        screen->render();
        // Delivers the layout requests inside the timing, so a render includes placing its
        // widgets, and then deletes the widgets it replaced so that they do not add up over the
        // runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["locked"] = screen->locked() ? 1 : 0;
}
BENCHMARK(BM_PathRender)->Unit(benchmark::kMillisecond);

void BM_HostLesson(benchmark::State& state) {
    PathApp& a = app();
    QObject* root = a.learner->stage();
    bool served = false;
    for (auto _ : state) {
        // The request reaches the host through these three statics and not through show(), so they
        // are set again before each host is made.
        PathLearningResources::requested_owner = AdaptiveChainStore::context(root);
        PathLearningResources::requested_goal = QStringLiteral("skill_1");  // module M2: the lessons of M2 and M3
        PathLearningResources::requested_kind = QStringLiteral("lesson");
        auto* host = a.show<PathResourceHost>(PathResourceHost::PATH);
        // Keeps the answer of the last run; a "served" of 0 means the time is not that of a lesson
        // being shown.
        served = host && host->valid();
        state.PauseTiming();
        delete host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["served"] = served ? 1 : 0;
}
BENCHMARK(BM_HostLesson)->Unit(benchmark::kMillisecond);

void BM_LessonsFirstCall(benchmark::State& state) {
    QObject* root = app().learner->stage();
    std::size_t rows = 0;
    for (auto _ : state) {
        // The cache hangs on the application object, so it outlives each call. Dropping it every
        // time makes each iteration pay for a first call.
        Node::remove_meta(QCoreApplication::instance(), PathLearningResources::CACHE_KEY);
        rows = PathLearningResources::lessons(root, QStringLiteral("skill_1")).size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LessonsFirstCall)->Unit(benchmark::kMillisecond);

void BM_LessonsLaterCall(benchmark::State& state) {
    QObject* root = app().learner->stage();
    // Fills the cache before the loop, so no iteration pays for the first call, even when this
    // benchmark is run on its own.
    PathLearningResources::lessons(root, QStringLiteral("skill_1"));
    for (auto _ : state) benchmark::DoNotOptimize(PathLearningResources::lessons(root, QStringLiteral("skill_1")));
}
BENCHMARK(BM_LessonsLaterCall)->Unit(benchmark::kMicrosecond);
}  // namespace

QALAMIRO_BENCH_MAIN();
