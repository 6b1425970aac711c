// The 3AS guided lab over the tests' small lesson file: a step rendered with its labels laid out
// (goal: 30 ms at 412x915 and 1080x2400), a step of the inline panel's slider with its labels,
// canvas and queued save (goal: 5 ms), an animation frame at 1080x2400 (goal: 8 ms), the
// full-screen workspace opened (goal: 30 ms), a save's time on the UI thread (goal: 0.3 ms) and a
// packaged lesson file of each year read and parsed as the labs take it (goal: 5 ms).
// The school-year lab over its 4AM file: a step rendered (goal: 30 ms at 412x915 and 1080x2400)
// and an animation frame of its figure (goal: 8 ms).
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerPlayer.h"
#include "explainers/GuidedExplainer3AS.h"
#include "explainers/GuidedLessonFile.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

namespace {

struct LabApp {
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    GuidedExplainer3AS* lab = nullptr;

    LabApp(const QSize& size, const QString& topic, int step, const QString& year = QStringLiteral("3AS"),
           const QString& stream = QStringLiteral("mathematics")) {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(QString::fromUtf8(QALAMIRO_BENCH_DIR "/../tests/fixtures/guided_explainers"));
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(size);
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), year, stream);
        ExplainerPlayer::requested_topic = topic;
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(ExplainerPlayer::PATH);
        frames(5);
        if (auto* player = qobject_cast<ExplainerPlayer*>(app->stage()->current_screen()))
            lab = qobject_cast<GuidedExplainer3AS*>(player->hosted_lab());
        if (lab) lab->go_to(step);
        frames(2);
    }
    ~LabApp() {
        app.reset();
        Paths::set_packaged_override({});
        ExplainerPlayer::requested_topic.clear();
        Files::flush_writes();  // the saves land before the folder goes
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            FrameClock::instance().step();
            QCoreApplication::processEvents();
        }
    }
    // What a pupil sees after the change: the lab laid out and drawn once.
    void draw(QImage& picture) const {
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        static_cast<QWidget*>(lab)->render(&p);  // the lab's own render() rebuilds its body
    }
};

void step_rendered(benchmark::State& state, const QString& year, const QString& topic) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    LabApp app(size, topic, 0, year);
    if (!app.lab) return state.SkipWithError("no lab for the lesson file");
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 6;
        app.lab->go_to(step);
        app.draw(picture);
        state.PauseTiming();
        LabApp::frames(1);  // the old body is freed at the end of the frame
        state.ResumeTiming();
    }
}
void BM_StepRendered(benchmark::State& state) { step_rendered(state, QStringLiteral("3AS"), QStringLiteral("derivative")); }
BENCHMARK(BM_StepRendered)->Args({412, 915})->Args({1080, 2400})->Unit(benchmark::kMillisecond);

void BM_SchoolStepRendered(benchmark::State& state) { step_rendered(state, QStringLiteral("4AM"), QStringLiteral("pythagore")); }
BENCHMARK(BM_SchoolStepRendered)->Args({412, 915})->Args({1080, 2400})->Unit(benchmark::kMillisecond);

void BM_SliderStep(benchmark::State& state) {
    LabApp app(QSize(412, 915), GuidedExplainer3AS::DISCUSSION, 1);
    if (!app.lab || !app.lab->level_slider()) return state.SkipWithError("no inline panel on this step");
    QImage picture(app.lab->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        app.lab->set_level((i++ % 24) * 0.25 - 3.0);
        app.draw(picture);
        state.PauseTiming();
        Files::flush_writes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SliderStep)->Unit(benchmark::kMillisecond);

void animation_frame(benchmark::State& state, const QString& year, const QString& topic) {
    LabApp app(QSize(1080, 2400), topic, 1, year);
    if (!app.lab || !app.lab->figure()) return state.SkipWithError("no animated picture on this step");
    QWidget* canvas = app.lab->figure();
    QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        if (!app.lab->animating()) app.lab->press_animation();
        state.ResumeTiming();
        FrameClock::instance().step(1.0 / 60.0);
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        canvas->render(&p);
    }
}
void BM_AnimationFrame(benchmark::State& state) { animation_frame(state, QStringLiteral("3AS"), QStringLiteral("derivative")); }
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond);

void BM_SchoolAnimationFrame(benchmark::State& state) { animation_frame(state, QStringLiteral("4AM"), QStringLiteral("affine")); }
BENCHMARK(BM_SchoolAnimationFrame)->Unit(benchmark::kMillisecond);

void BM_WorkspaceOpened(benchmark::State& state) {
    LabApp app(QSize(412, 915), GuidedExplainer3AS::DISCUSSION, 1);
    if (!app.lab) return state.SkipWithError("no lab for the lesson file");
    QImage picture(app.lab->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        app.lab->open_workspace();
        if (!app.lab->workspace()) {
            state.SkipWithError("the workspace did not open");
            break;
        }
        app.draw(picture);
        state.PauseTiming();
        app.lab->close_workspace();
        LabApp::frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorkspaceOpened)->Unit(benchmark::kMillisecond);

void BM_SaveOnTheUiThread(benchmark::State& state) {
    LabApp app(QSize(412, 915), QStringLiteral("derivative"), 2);
    if (!app.lab) return state.SkipWithError("no lab for the lesson file");
    for (auto _ : state) {
        app.lab->save();
        state.PauseTiming();
        Files::flush_writes();  // the write itself runs off the UI thread
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveOnTheUiThread)->Unit(benchmark::kMicrosecond);

void BM_LessonFileRead(benchmark::State& state) {
    static const char* const years[] = {"3as", "4am", "1as", "2as"};
    const QString file = QStringLiteral("games/explainers/guided_%1.json").arg(QLatin1String(years[state.range(0)]));
    state.SetLabel(file.toStdString());
    Paths::set_packaged_override({});
    if (GuidedLessonFile::read_packaged(file).isEmpty()) return state.SkipWithError("the lesson file is not packaged");
    for (auto _ : state) benchmark::DoNotOptimize(GuidedLessonFile::read_packaged(file));
}
BENCHMARK(BM_LessonFileRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN();
