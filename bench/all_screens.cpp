// Building every registered screen at 412x915, from its creation to its first laid-out picture,
// for a 3AS learner and with no arguments (goal: 30 ms at most each). Screens that need arguments
// build their empty or error state, which is what a wrong path would show.
#include "support/screen_build.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QStringList paths;
    {
        LearnerApp app;  // the registry is filled by the app's start
        paths = ScreenRegistry::instance().paths();
    }
    paths.sort();
    // The start-up screens route on to the login at once: the process start-up benchmark has them.
    paths.removeAll(QStringLiteral("ui/Boot"));
    paths.removeAll(QStringLiteral("ui/Intro"));
    for (const QString& path : paths)
        benchmark::RegisterBenchmark(path.toStdString().c_str(),
                                     [path](benchmark::State& s) { build_screen(s, path); })
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
