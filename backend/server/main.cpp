// qalamiro-backend: the hosted backend and a sign-in provider on this machine, over a PostgreSQL
// data folder of its own, so the app can be used without the hosted project.
#include "server/LocalBackend.h"
#include "server/PgServer.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Index 0 is read and index 1 written. Both stay -1 until main makes the pipe, and the handlers
// are installed only after that has worked.
int g_signal_pipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions. write is one and
// QCoreApplication::quit is not, so the handler passes a byte to the event loop, whose notifier
// then quits.
void on_signal(int) {
    const char byte = 1;
    (void)!write(g_signal_pipe[1], &byte, 1);
}

QString default_folder() {
    // PostgreSQL cannot run as root; its own user must reach the folder, which a root home hides.
    if (geteuid() == 0) return QStringLiteral("/var/lib/postgresql/qalamiro-backend");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/qalamiro-backend");
}

// Returning the code lets main leave by a plain return, which runs the destructors of whatever it
// has opened by then; exit() would skip them. The codes follow sysexits.h, such as 64 for bad
// usage and 73 for a file that cannot be created.
int fail(const QString& message, int code) {
    std::fprintf(stderr, "qalamiro-backend: %s\n", qPrintable(message));
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer started;
    started.start();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qalamiro-backend"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The app's backend and sign-in provider on this machine (loopback only)."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("data"), QStringLiteral("The data folder (default: %1).").arg(default_folder()),
                      QStringLiteral("folder"), default_folder()});
    parser.addOption({QStringLiteral("port"), QStringLiteral("The loopback port to serve on (0: a free one)."),
                      QStringLiteral("port"), QStringLiteral("54321")});
    parser.addOption({QStringLiteral("app-settings"),
                      QStringLiteral("Where to write the app's local settings once ready."), QStringLiteral("file")});
    // Ends the process itself on --help or an unknown option, before any folder is touched.
    parser.process(app);

    bool port_ok = false;
    // toUInt refuses text, an empty value and negative numbers. The upper bound protects the later
    // cast to quint16, where 65536 would become 0 and ask for a free port.
    const uint port = parser.value(QStringLiteral("port")).toUInt(&port_ok);
    if (!port_ok || port > 65535) return fail(QStringLiteral("--port takes a number from 0 to 65535"), 64);
    const QString folder = QDir(parser.value(QStringLiteral("data"))).absolutePath();
    // Keys and accounts are the owner's alone; the folder itself is only passed through by the
    // database's user when that is another one.
    umask(077);
    // Comes after umask, so a new folder gets mode 0700. mkpath also succeeds when the folder is
    // already there.
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create the data folder ") + folder, 73);
    // 0711 lets other users go through to a path they know but not list the folder. chmod ignores
    // the umask.
    if (geteuid() == 0) chmod(QFile::encodeName(folder).constData(), 0711);

    // Declared before the database and the server, so it is destroyed after them and the folder
    // stays locked until both are gone.
    QLockFile lock(QDir(folder).filePath(QStringLiteral("backend.lock")));
    // With 0 a lock never goes stale by age; the default would let another process take it after
    // 30 seconds. A lock left by a dead process is still recognised.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        qint64 pid = 0;
        QString host, name;
        lock.getLockInfo(&pid, &host, &name);
        return fail(lock.error() == QLockFile::LockFailedError
                        ? QStringLiteral("another qalamiro-backend (process %1) already serves %2; stop it first, or "
                                         "give this one another folder with --data")
                              .arg(pid)
                              .arg(folder)
                        : QStringLiteral("cannot lock ") + folder,
                    75);
    }

    QString why;
    std::unique_ptr<PgServer> pg = PgServer::open_persistent(folder, &why);
    if (!pg) return fail(why, 70);
    if (!pg->older_schema.isEmpty())
        std::fprintf(stderr,
                     "qalamiro-backend: the database in %s holds schema %s, not this build's %s; apply the changes "
                     "as backend/README.md says for the hosted project (psql \"%s\")\n",
                     qPrintable(folder), qPrintable(pg->older_schema), qPrintable(PgServer::schema_version()),
                     qPrintable(pg->conninfo()));

    LocalBackend server(pg->conninfo(), QDir(folder).filePath(QStringLiteral("state.json")));
    if (!server.ok()) return fail(server.error().isEmpty() ? QStringLiteral("cannot reach the database") : server.error(), 70);
    // Listening comes before the settings file and the ready line, so a program waiting for either
    // finds the port already open.
    if (!server.listen_loopback(quint16(port)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1 (is it taken?)").arg(port), 69);

    const QString settings = parser.value(QStringLiteral("app-settings"));
    if (!settings.isEmpty()) {
        QDir().mkpath(QFileInfo(settings).absolutePath());
        if (!Files::atomic_write(settings, JsonFile::dump_spaces(server.app_settings()), &why))
            return fail(QStringLiteral("cannot write ") + settings + QStringLiteral(": ") + why, 73);
    }

    // SIGINT and SIGTERM end the loop, so the database is stopped cleanly.
    if (pipe(g_signal_pipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        // Installed last, once the pipe and its notifier can carry the byte.
        std::signal(SIGINT, on_signal);
        std::signal(SIGTERM, on_signal);
    }
    std::fprintf(stderr, "qalamiro-backend: %s in %lld ms, data in %s\n", pg->created ? "created" : "ready",
                 static_cast<long long>(started.elapsed()), qPrintable(folder));
    // The only line main itself prints to stdout; its messages go to stderr. The flush matters
    // when stdout is a pipe, which is fully buffered, because exec() then blocks.
    std::printf("ready %s\n", qPrintable(server.url()));
    std::fflush(stdout);
    return app.exec();
}
