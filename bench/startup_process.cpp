// Start-up of the real app binary as a fresh process, to the login screen's first painting, paired
// run by run with a bare Qt window showing one wrapped Arabic label; prints both, their ratio and
// the resident memory beside the goals. Each app run gets an empty data folder, as on a first start.
//   bench_startup_process [runs]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double ms = -1;
    long rss_kib = 0;
};

// The child's resident memory while it still shows its first frame.
long resident_kib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

Run start_once(const QString& program, const QString& data_home) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QALAMIRO_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), data_home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), data_home + QStringLiteral("/cache"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    Run run;
    QByteArray out;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        if (!process.waitForReadyRead(20000) && process.state() == QProcess::NotRunning && !process.bytesAvailable()) break;
        out += process.readAllStandardOutput();
        if (out.contains("first_frame\n")) {
            run.ms = timer.nsecsElapsed() / 1e6;
            run.rss_kib = resident_kib(process.processId());
            break;
        }
        if (timer.elapsed() > 20000) break;
    }
    process.kill();
    process.waitForFinished(5000);
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString here = QCoreApplication::applicationDirPath();
    const QString qalamiro = QDir(here).absoluteFilePath(QStringLiteral("../qalamiro"));
    const QString bare = QDir(here).absoluteFilePath(QStringLiteral("bench_bare_window"));
    std::vector<double> app_ms, bare_ms, app_rss, bare_rss;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        const Run a = start_once(qalamiro, home.path());
        const Run b = start_once(bare, home.path());
        if (a.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d: %s gave no first frame\n", i, a.ms < 0 ? "the app" : "the bare window");
            return 1;
        }
        app_ms.push_back(a.ms), bare_ms.push_back(b.ms);
        app_rss.push_back(a.rss_kib / 1024.0), bare_rss.push_back(b.rss_kib / 1024.0);
    }
    const double ratio = median(app_ms) / median(bare_ms);
    std::printf("runs %d, medians\n", runs);
    std::printf("  bare window  %7.1f ms  %6.1f MiB\n", median(bare_ms), median(bare_rss));
    std::printf("  app (login)  %7.1f ms  %6.1f MiB   goal: at most 80 MiB\n", median(app_ms), median(app_rss));
    std::printf("  ratio        %7.2f              goal: at most 2.00\n", ratio);
    return 0;
}
