/*
 * Runs a throwaway PostgreSQL for the tests and wraps libpq for querying it. shared() starts the
 * server on first use: start() makes a data folder, launches the server on a free port, sets a
 * watchdog and applies the SQL files, and on failure leaves a reason instead of a server. A
 * PgConnection holds one libpq connection; exec runs SQL in the session's current role, and
 * exec_as goes through exec_with_claims to run it in a transaction under a user's role and claims.
 */
#include "support/PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>

namespace {
const QString PG_BIN = QStringLiteral("/usr/lib/postgresql/15/bin");
const QString ADMIN = QStringLiteral("qalamiro_admin");

// Owns the shared server. Without a call to stop_shared, its destruction at normal process exit
// still runs ~PgServer and stops the database.
std::unique_ptr<PgServer>& instance() {
    static std::unique_ptr<PgServer> server;
    return server;
}
QString& reason() {
    static QString why;
    return why;
}
bool& tried() {
    static bool t = false;
    return t;
}
// Set at a failed start and not cleared by stop_shared, so was_unavailable() remembers a failure
// through repeated runs.
bool& failed_once() {
    static bool f = false;
    return f;
}

// The probe closes on return, which frees the port for the server but also lets another process
// take it first. 0 means that no port could be had.
int free_port() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Runs a PostgreSQL tool, as run_as when given (the server refuses to run as root).
bool run_tool(const QString& run_as, const QString& tool, const QStringList& args, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (run_as.isEmpty()) {
        process.start(PG_BIN + QLatin1Char('/') + tool, args);
    } else {
        process.start(
            QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), run_as, QStringLiteral("--"), PG_BIN + QLatin1Char('/') + tool} + args);
    }
    // A tool that runs past 60 seconds counts as failed, and the QProcess destructor kills it.
    // Error output is merged in so that callers can quote it.
    const bool finished = process.waitForFinished(60000);
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The environment variable wins over the folder set at build time. An unreadable file gives an
// empty string, which start() treats as a failure.
QString sql_file(const QString& relative) {
    QString root = qEnvironmentVariable("QALAMIRO_SOURCE_DIR");
    if (root.isEmpty()) root = QStringLiteral(QALAMIRO_SOURCE_DIR_FALLBACK);
    QFile file(QDir(root).filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}
}  // namespace

// tried() is set before the start, so a failure is kept as well: later calls return null at once
// instead of starting again, until stop_shared clears it. A server that fails to start is
// destroyed here, which also removes its folder.
PgServer* PgServer::shared() {
    if (!tried()) {
        tried() = true;
        std::unique_ptr<PgServer> server(new PgServer);
        QString why;
        if (server->start(&why)) {
            instance() = std::move(server);
        } else {
            reason() = why;
            failed_once() = true;
        }
    }
    return instance().get();
}

QString PgServer::unavailable_reason() { return reason(); }

bool PgServer::was_unavailable() { return failed_once(); }

void PgServer::stop_shared() {
    instance().reset();
    tried() = false;  // a repeated run starts a new one
}

bool PgServer::start(QString* why) {
    if (!QFile::exists(PG_BIN + QStringLiteral("/initdb"))) {
        *why = QStringLiteral("PostgreSQL 15 is not installed (run scripts/setup)");
        return false;
    }
    if (geteuid() == 0) {
        // initdb and postgres refuse root; the Debian package's own service user runs them.
        if (!getpwnam("postgres")) {
            *why = QStringLiteral("running as root and there is no 'postgres' user to run PostgreSQL");
            return false;
        }
        _run_as = QStringLiteral("postgres");
    }
    // The postgres user must reach the folder, which a root-only TMPDIR would not let it.
    const QString base = _run_as.isEmpty() ? QDir::tempPath() : QStringLiteral("/tmp");
    QByteArray templ = QDir(base).filePath(QStringLiteral("qalamiro-pg-XXXXXX")).toLocal8Bit();
    // mkdtemp fills in the XXXXXX in place, so _dir must be read from templ after it.
    if (!mkdtemp(templ.data())) {
        *why = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    _dir = QString::fromLocal8Bit(templ);
    if (!_run_as.isEmpty()) {
        const passwd* pw = getpwnam("postgres");
        // mkdtemp makes the folder for its owner alone, here root, so without the change of owner
        // initdb could not write to it as postgres.
        if (chown(templ.constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *why = QStringLiteral("cannot hand the temporary folder to the postgres user");
            return false;
        }
    }
    const QString data = _dir + QStringLiteral("/data");
    QString output;
    // Trust authentication is why conninfo() needs no password. -N skips the sync to disk, which
    // data thrown away after the run can do without.
    if (!run_tool(_run_as, QStringLiteral("initdb"),
                  {QStringLiteral("-D"), data, QStringLiteral("-U"), ADMIN, QStringLiteral("--auth=trust"),
                   QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("-N")},
                  &output)) {
        *why = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    // A port taken between the probe and the start makes pg_ctl fail; try a few.
    for (int attempt = 0; attempt < 5 && !_running; ++attempt) {
        _port = free_port();
        const QString options = QStringLiteral(
                                    "-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories='' "
                                    "-c fsync=off -c synchronous_commit=off -c full_page_writes=off")
                                    .arg(_port);
        // -w makes pg_ctl wait until the server takes connections, so the connection below needs
        // no retry.
        _running = run_tool(_run_as, QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-w"),
                             QStringLiteral("-l"), _dir + QStringLiteral("/server.log"), QStringLiteral("start")},
                            &output);
    }
    if (!_running) {
        *why = QStringLiteral("pg_ctl start failed: ") + output;
        return false;
    }
    start_watchdog();
    PgConnection admin(conninfo());
    if (!admin.ok()) {
        *why = QStringLiteral("cannot connect: ") + admin.error();
        return false;
    }
    // The platform's part as a superuser; the schema as the hosted project's owner, who is none.
    for (const QString& file : {QStringLiteral("backend/tests/platform.sql"), QStringLiteral("backend/schema.sql")}) {
        // initdb creates qalamiro_admin as the sole login role, so the postgres role used for
        // schema.sql has to come from platform.sql, which therefore goes first.
        const bool as_owner = file.endsWith(QLatin1String("schema.sql"));
        if (as_owner && !admin.exec(QStringLiteral("set role postgres")).ok) {
            *why = QStringLiteral("cannot act as the owner");
            return false;
        }
        const QString sql = sql_file(file);
        const PgResult applied = admin.exec(sql);
        if (sql.isEmpty() || !applied.ok) {
            *why = file + QStringLiteral(" does not apply: ") + applied.message;
            return false;
        }
        if (as_owner) admin.exec(QStringLiteral("reset role"));
    }
    return true;
}

void PgServer::start_watchdog() const {
    // Should this process die without stopping the server, a small shell stops it and removes its
    // folder, so no database outlives its tests.
    const QString pg_ctl =
        (_run_as.isEmpty() ? QString() : QStringLiteral("runuser -u ") + _run_as + QStringLiteral(" -- ")) + PG_BIN +
        QStringLiteral("/pg_ctl");
    // kill -0 sends no signal and just tells whether the process still exists. After a normal stop
    // the folder is gone, so the shell ends without doing anything.
    const QString script = QStringLiteral(
                               "while kill -0 %1 2>/dev/null; do sleep 1; done; "
                               "if [ -d '%2/data' ]; then %3 -D '%2/data' -m immediate stop >/dev/null 2>&1; "
                               "rm -rf '%2'; fi")
                               .arg(QCoreApplication::applicationPid())
                               .arg(_dir, pg_ctl);
    QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script});
}

PgServer::~PgServer() {
    if (_running) {
        run_tool(_run_as, QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), _dir + QStringLiteral("/data"), QStringLiteral("-m"),
                  QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                 nullptr);
    }
    // An empty _dir must be skipped: QDir would take it as the current directory and remove that.
    if (!_dir.isEmpty()) QDir(_dir).removeRecursively();
}

QString PgServer::conninfo() const {
    return QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=postgres connect_timeout=10").arg(_port).arg(ADMIN);
}

// Empties the tables but keeps the schema, so tests can share one server. Cascade also empties
// tables that refer to these by foreign key.
bool PgServer::reset_tables() {
    PgConnection admin(conninfo());
    return admin
        .exec(QStringLiteral("truncate profiles, leaderboard, game_scores, duels, classes, class_members, "
                             "assignments, assignment_results, solutions cascade"))
        .ok;
}

// Out-of-range positions and SQL NULL both give an empty string; read rows directly to tell them
// apart.
QString PgResult::value(int row, int column) const {
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size())) return {};
    return rows[row][column].value_or(QString());
}

PgConnection::PgConnection(const QString& conninfo) { _conn = PQconnectdb(conninfo.toUtf8().constData()); }

PgConnection::~PgConnection() {
    if (_conn) PQfinish(_conn);
}

bool PgConnection::ok() const { return _conn && PQstatus(_conn) == CONNECTION_OK; }

QString PgConnection::error() const { return _conn ? QString::fromUtf8(PQerrorMessage(_conn)) : QString(); }

PgResult PgConnection::exec(const QString& sql, const std::vector<std::optional<QString>>& params) {
    PgResult out;
    if (!ok()) {
        out.message = error();
        return out;
    }
    // libpq takes bare pointers, so storage must keep the bytes alive through the call. A missing
    // value becomes a null pointer, which is sent as SQL NULL, while an empty string stays an
    // empty string.
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    storage.reserve(params.size());
    for (const auto& p : params) {
        storage.push_back(p ? p->toUtf8() : QByteArray());
        values.push_back(p ? storage.back().constData() : nullptr);
    }
    const QByteArray text = sql.toUtf8();
    // Without parameters the simple protocol runs whole scripts of many statements.
    PGresult* r = params.empty() ? PQexec(_conn, text.constData())
                                 : PQexecParams(_conn, text.constData(), int(values.size()), nullptr, values.data(),
                                                nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        out.sqlstate = QString::fromLatin1(state ? state : "");
        // A lost connection can fail without a server message; the connection's own error is used
        // then.
        const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        out.message = QString::fromUtf8(message ? message : PQerrorMessage(_conn));
    } else {
        for (int c = 0; c < PQnfields(r); ++c) out.columns << QString::fromUtf8(PQfname(r, c));
        for (int row = 0; row < PQntuples(r); ++row) {
            PgRow values_of_row;
            for (int c = 0; c < PQnfields(r); ++c) {
                // PQgetvalue gives an empty string for NULL too, so NULL has to be asked for
                // first.
                if (PQgetisnull(r, row, c))
                    values_of_row.push_back(std::nullopt);
                else
                    values_of_row.push_back(QString::fromUtf8(PQgetvalue(r, row, c)));
            }
            out.rows.push_back(std::move(values_of_row));
        }
    }
    PQclear(r);
    return out;
}

// An empty user_id stands for a visitor who is not signed in, with the claims {"role":"anon"}. For
// "u1" they are {"role":"authenticated","sub":"u1"}.
PgResult PgConnection::exec_as(const QString& user_id, const QString& sql,
                               const std::vector<std::optional<QString>>& params) {
    QJsonObject claims;
    if (user_id.isEmpty()) {
        claims[QStringLiteral("role")] = QStringLiteral("anon");
    } else {
        claims[QStringLiteral("sub")] = user_id;
        claims[QStringLiteral("role")] = QStringLiteral("authenticated");
    }
    return exec_with_claims(claims[QStringLiteral("role")].toString(),
                            QString::fromUtf8(QJsonDocument(claims).toJson(QJsonDocument::Compact)), sql, params);
}

PgResult PgConnection::exec_with_claims(const QString& role, const QString& claims, const QString& sql,
                                        const std::vector<std::optional<QString>>& params) {
    // The role is joined into the SQL text below, as SET ROLE takes no parameters, so just these
    // two names are let through.
    if (role != QLatin1String("anon") && role != QLatin1String("authenticated")) {
        PgResult refused;
        refused.sqlstate = QStringLiteral("42501");
        refused.message = QStringLiteral("unknown role");
        return refused;
    }
    exec(QStringLiteral("begin"));
    // The true here and "set local" below tie claims and role to this transaction. Commit or
    // rollback drops both, so the next exec runs in the session's own role again; sql must
    // therefore not end the transaction itself.
    PgResult setup = exec(QStringLiteral("select set_config('request.jwt.claims', $1, true)"), {claims});
    if (setup.ok) setup = exec(QStringLiteral("set local role ") + role);
    if (!setup.ok) {
        exec(QStringLiteral("rollback"));
        return setup;
    }
    PgResult result = exec(sql, params);
    // A failed statement leaves the transaction aborted, and it has to be rolled back before the
    // connection can run other queries.
    exec(result.ok ? QStringLiteral("commit") : QStringLiteral("rollback"));
    return result;
}
