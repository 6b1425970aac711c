// The live broadcast on a phone's budget: the link check of a 4096-character link in 20 µs at
// most, and the main loop's share of a broadcast frame (the grab of the 412x915 window and its
// hand-off to the encoder thread) in 4 ms.
#include "support/bench_main.h"

#include "community/LiveStreamConfig.h"
#include "community/LiveStudio.h"
#include "engine/Stage.h"
#include "engine/plugins/DesktopLiveBroadcaster.h"

#include <QTcpServer>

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
    DesktopLiveBroadcaster broadcaster(&stage);
    if (!broadcaster.start(QStringLiteral("rtmps://127.0.0.1:%1/live/key").arg(silent.serverPort()), false, 720))
        return state.SkipWithError("no broadcast");
    for (auto _ : state) broadcaster.advance(1.0 / 30.0);
    state.counters["grabbed"] = broadcaster.frames_grabbed();
    broadcaster.stop();
}
BENCHMARK(BM_GrabAndHandOff)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

QALAMIRO_BENCH_MAIN()
