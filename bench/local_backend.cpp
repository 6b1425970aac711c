// How soon qalamiro-backend answers after it is started, as scripts/run waits for it: on a fresh
// data folder (initdb and the schema; the goal is at most 10 s) and on a folder made before (the
// goal is at most 3 s). Each iteration starts the program, reads its "ready" line and stops it.
#include "support/bench_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Under /tmp, passable by the database's own user when run as root.
std::unique_ptr<QTemporaryDir> folder() {
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qalamiro-bench-XXXXXX"));
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return dir;
}

// Seconds from the start to the "ready" line (the stop is not counted), or -1.
double start_and_stop(const QString& data) {
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.start(QStringLiteral(QALAMIRO_BACKEND_PROGRAM),
            {QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("0")});
    while (!p.canReadLine() && p.waitForReadyRead(60000)) {
    }
    const double seconds = p.readLine().startsWith("ready ") ? clock.nsecsElapsed() / 1e9 : -1;
    p.terminate();
    p.waitForFinished(30000);
    return seconds;
}

void BM_LocalBackendFirstRun(benchmark::State& state) {
    for (auto _ : state) {
        auto dir = folder();
        const double seconds = start_and_stop(dir->filePath(QStringLiteral("backend")));
        if (seconds < 0) state.SkipWithError("the program did not start");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LocalBackendFirstRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_LocalBackendWarmStart(benchmark::State& state) {
    auto dir = folder();
    const QString data = dir->filePath(QStringLiteral("backend"));
    if (start_and_stop(data) < 0) state.SkipWithError("the program did not start");
    for (auto _ : state) {
        const double seconds = start_and_stop(data);
        if (seconds < 0) state.SkipWithError("the program did not start");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LocalBackendWarmStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}  // namespace

QALAMIRO_BENCH_MAIN();
