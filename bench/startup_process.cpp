// Start-up of the real app binary as a fresh process, to the login screen's first painting, paired
// run by run with a bare Qt window showing one wrapped Arabic label; prints both, their ratio and
// the resident memory beside the goals, with the shared libraries each has loaded and the CPU time
// it took (steadier than the wall time on a loaded machine). Each run starts the app twice, each
// time with a data folder of its own: an empty one, as on a first start, and a returning learner's
// (profile, progress, a Google account with its sealed backend session, a sealed Facebook account,
// the sealed AI key), which opens three sealed files before the first screen.
//   bench_startup_process [runs]
#include "support/ReturningLearner.h"

#include "engine/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double ms = -1;
    long rss_kib = 0;
    int libraries = 0;
    double cpu_ms = 0;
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

// The distinct shared objects mapped into the child.
int libraries_loaded(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return 0;
    QSet<QByteArray> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at < 0) continue;
        const QByteArray file = line.mid(at);
        if (file.contains(".so")) files.insert(file);
    }
    return int(files.size());
}

// The CPU time of all the child's threads so far, from the scheduler's nanosecond counts.
double cpu_ms(qint64 pid) {
    double ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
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
            run.libraries = libraries_loaded(process.processId());
            run.cpu_ms = cpu_ms(process.processId());
            break;
        }
        if (timer.elapsed() > 20000) break;
    }
    process.kill();
    process.waitForFinished(5000);
    return run;
}

// The data folder the app finds under the home given to start_once, filled as a returning
// learner's on this device.
void write_returning_learner(const QString& data_home) {
    const QString data = data_home + QStringLiteral("/data/Qalamiro/Qalamiro Mobile");
    QDir().mkpath(data);
    Paths::set_data_dir(data);
    ReturningLearner::write(ReturningLearner::Sealing::Current);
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
    struct Series {
        std::vector<double> ms, rss, libs, cpu;
        void add(const Run& r) {
            ms.push_back(r.ms), rss.push_back(r.rss_kib / 1024.0), libs.push_back(r.libraries), cpu.push_back(r.cpu_ms);
        }
    } first, returning, floor;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home, returning_home;
        write_returning_learner(returning_home.path());
        const Run a = start_once(qalamiro, home.path());
        const Run r = start_once(qalamiro, returning_home.path());
        const Run b = start_once(bare, home.path());
        if (a.ms < 0 || r.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d: %s gave no first frame\n", i,
                         b.ms < 0 ? "the bare window" : a.ms < 0 ? "the app's first start" : "the app's returning start");
            return 1;
        }
        first.add(a), returning.add(r), floor.add(b);
    }
    std::printf("runs %d, medians           wall     resident   libraries   CPU\n", runs);
    const auto row = [&](const char* name, const Series& s, const char* goal) {
        std::printf("  %-15s %7.1f ms  %6.1f MiB  %6.0f  %9.1f ms   %s\n", name, median(s.ms), median(s.rss),
                    median(s.libs), median(s.cpu), goal);
    };
    const auto ratio = [&](const char* name, const Series& s) {
        std::printf("  %-15s %7.2f                       %9.2f      goal: at most 2.00 (wall)\n", name,
                    median(s.ms) / median(floor.ms), median(s.cpu) / median(floor.cpu));
    };
    row("bare window", floor, "");
    row("app, first", first, "goal: at most 80 MiB");
    row("app, returning", returning, "goal: at most 80 MiB");
    ratio("ratio, first", first);
    ratio("ratio, returning", returning);
    return 0;
}
