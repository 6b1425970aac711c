// The live broadcast on a phone's budget: the link check of a 4096-character link in 20 µs at
// most, the main loop's share of a broadcast frame (the grab of the 412x915 window and its
// hand-off to the encoder thread) in 4 ms, and the encoder thread's work on one frame at 720 lines
// (scaling, H.264, muxing) within a thirtieth of a second on its one core.
#include "support/bench_main.h"

#include "community/LiveStreamConfig.h"
#include "community/LiveStudio.h"
#include "engine/Stage.h"
#include "engine/plugins/DesktopLiveBroadcaster.h"
#include "engine/plugins/LiveStreamWorker.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <thread>

namespace {

void BM_CheckLongestLink(benchmark::State& state) {
    QString link = QStringLiteral("rtmps://live-push.example.com:443/app/");
    while (link.size() + 6 <= LiveStreamConfig::MAX_LENGTH) link += QStringLiteral("k%20a/");
    while (link.size() < LiveStreamConfig::MAX_LENGTH) link += QLatin1Char('x');
    if (!LiveStreamConfig::validate_full_ingest_url(link, 720, 30, 2500).ok) return state.SkipWithError("the link fails");
    state.counters["chars"] = double(link.size());
    for (auto _ : state) benchmark::DoNotOptimize(LiveStreamConfig::validate_full_ingest_url(link, 720, 30, 2500));
}
BENCHMARK(BM_CheckLongestLink)->Unit(benchmark::kMicrosecond);

// A server that takes the connection and never answers keeps the broadcast connecting, so every
// tick grabs and hands on a frame that the worker drops.
void BM_GrabAndHandOff(benchmark::State& state) {
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    Stage stage;
    stage.resize(412, 915);
    auto* studio = new LiveStudio;  // the studio itself, as a broadcast is started from it
    stage.add_screen(studio);
    stage.set_current_screen(studio);
    stage.show();
    DesktopLiveBroadcaster::set_module_file(QStringLiteral(QALAMIRO_LIVE_MODULE));
    DesktopLiveBroadcaster broadcaster(&stage);
    if (!broadcaster.start(QStringLiteral("rtmps://127.0.0.1:%1/live/key").arg(silent.serverPort()), false, 720))
        return state.SkipWithError("no broadcast");
    for (auto _ : state) broadcaster.advance(1.0 / 30.0);
    state.counters["grabbed"] = broadcaster.frames_grabbed();
    broadcaster.stop();
}
BENCHMARK(BM_GrabAndHandOff)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The worker writing its FLV to a file, so the time is the encoding's, not the network's.
void BM_EncodeFrame720(benchmark::State& state) {
    QTemporaryDir dir;
    Stage stage;
    stage.resize(412, 915);
    auto* studio = new LiveStudio;
    stage.add_screen(studio);
    stage.set_current_screen(studio);
    stage.show();
    const QImage frame = stage.grab().toImage();
    LiveStreamSettings settings;
    settings.url = dir.filePath(QStringLiteral("out.flv")).toStdString();
    LiveStreamWorker worker(settings);
    while (worker.state() != QLatin1String("connected"))
        if (worker.finished()) return state.SkipWithError("the worker did not start");
        else std::this_thread::yield();
    int64_t index = 0;
    for (auto _ : state) {
        const int before = worker.frames_sent();
        worker.push_video(frame, index++);
        while (worker.frames_sent() == before && !worker.finished()) std::this_thread::yield();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeFrame720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QALAMIRO_BENCH_MAIN()
