// The share card's 1080 picture rendered and encoded (goal: 80 ms at most), the share screen left
// while its picture is being written (goal: no dearer than leaving it after the write, well within
// a frame of 8 ms) and the parents' summary over 2,000 cards and records (goal: 5 ms at most). The
// screens' builds are in screens.cpp; the share screen's there includes the capture of its first frame.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "community/ParentProgressSummary.h"
#include "community/ShareCapture.h"
#include "community/ShareScreen.h"
#include "engine/FrameClock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <nlohmann/json.hpp>

namespace {
void step() {
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
}

void BM_ShareCardRenderAndEncode(benchmark::State& state) {
    LearnerApp app;
    QWidget* screen = ScreenRegistry::instance().instantiate(ShareScreen::PATH);
    app.stage()->add_screen(screen);
    app.stage()->set_current_screen(screen);
    for (int i = 0; i < 3; ++i) step();
    ShareCapture* capture = static_cast<ShareScreen*>(screen)->capture();
    for (auto _ : state) {
        const QImage picture = capture->reader(capture->view());
        benchmark::DoNotOptimize(ShareCapture::is_blank(picture));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG", ShareCapture::PNG_QUALITY);
        benchmark::DoNotOptimize(png.size());
    }
}
BENCHMARK(BM_ShareCardRenderAndEncode)->Unit(benchmark::kMillisecond);

// The share screen up to its first picture, without the frame after it in which the card is
// captured and written (that frame is the render-and-encode case above).
void BM_ShareScreenBuildBeforeCapture(benchmark::State& state) {
    LearnerApp app;
    QImage picture(app.stage()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QWidget* screen = ScreenRegistry::instance().instantiate(ShareScreen::PATH);
        app.stage()->add_screen(screen);
        app.stage()->set_current_screen(screen);
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        screen->render(&p);
        state.PauseTiming();
        p.end();
        delete screen;
        step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShareScreenBuildBeforeCapture)->Unit(benchmark::kMillisecond);

// The share screen taken down (what leaving it adds to the frame of the change), with its picture
// still on the worker or already written.
void BM_LeaveShareScreen(benchmark::State& state, bool during_write) {
    LearnerApp app;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget* screen = ScreenRegistry::instance().instantiate(ShareScreen::PATH);
        app.stage()->add_screen(screen);
        app.stage()->set_current_screen(screen);
        ShareCapture* capture = static_cast<ShareScreen*>(screen)->capture();
        for (int i = 0; i < 10 && !capture->writing(); ++i) step();
        if (!capture->writing()) state.SkipWithError("the card was not captured");
        if (!during_write) {
            ShareCapture::finish_writes();
            step();
        }
        state.ResumeTiming();
        delete screen;
        state.PauseTiming();
        ShareCapture::finish_writes();
        step();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 8;
}
BENCHMARK_CAPTURE(BM_LeaveShareScreen, during_write, true)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_LeaveShareScreen, after_write, false)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ParentSummary(benchmark::State& state) {
    using nlohmann::json;
    json catalog = json::array(), records = json::object();
    for (int i = 0; i < 2000; ++i) {
        const std::string id = "c" + std::to_string(i);
        catalog.push_back({{"id", id}, {"module_title", "M" + std::to_string(i % 9)}});
        records[id] = {{"seen", i % 7}, {"correct", i % 5}, {"due", 1789462800 - (i % 3) * 86400}};
    }
    QVariantMap xp;
    for (int d = 1; d <= 28; ++d) xp.insert(QStringLiteral("2026-09-%1").arg(d, 2, 10, QLatin1Char('0')), d * 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParentProgressSummary::build(xp, records, catalog, 1789462800, "2026-09-15").attempts);
}
BENCHMARK(BM_ParentSummary)->Unit(benchmark::kMillisecond);

}  // namespace
QALAMIRO_BENCH_MAIN()
