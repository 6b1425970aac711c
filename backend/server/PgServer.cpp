/*
 * Starts a private PostgreSQL server on loopback, loads the built-in SQL into it and runs queries
 * on it as the admin or under a user's role. shared() keeps one throw-away server at a time in a
 * temporary folder; open_persistent() opens one on a kept folder and redoes a set-up that never
 * finished. Both go through server_user(), init_cluster() and start_server(), and the destructor
 * stops the server, with a detached shell as a stand-by if the process dies first. PgConnection
 * wraps one libpq connection, and its exec_as() and exec_with_claims() confine role and claims to
 * a single transaction.
 */
#include "server/PgServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

// Made on the first call, after the strings above, and so destroyed before them at exit; ~PgServer
// still needs PG_BIN then.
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
// Unlike tried(), this is not cleared by stop_shared(), so an earlier failure still shows after a
// later start succeeds.
bool& failed_once() {
    static bool f = false;
    return f;
}

// Port 0 lets the system pick a free one. The probe closes on return, so the port is likely, not
// certain, to be free afterwards; 0 means the probe failed.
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
    const bool finished = process.waitForFinished(60000);
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The SQL is built in, so the local backend runs from any folder.
QString sql_file(const QString& relative) {
    QFile file(QStringLiteral(":/backend/") + relative);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// With no run_as there is nobody to hand to, which counts as success. chown changes the folder
// alone, not what is in it, so it is called while the folder is still empty.
bool hand_to(const QString& run_as, const QByteArray& path) {
    if (run_as.isEmpty()) return true;
    const passwd* pw = getpwnam(run_as.toLocal8Bit().constData());
    return pw && chown(path.constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// initdb and postgres refuse root; the Debian package's own service user runs them.
bool server_user(QString* run_as, QString* why) {
    if (!QFile::exists(PG_BIN + QStringLiteral("/initdb"))) {
        *why = QStringLiteral("PostgreSQL 15 is not installed (run scripts/setup)");
        return false;
    }
    // An ordinary user runs the tools directly, marked by leaving run_as empty.
    if (geteuid() == 0) {
        if (!getpwnam("postgres")) {
            *why = QStringLiteral("running as root and there is no 'postgres' user to run PostgreSQL");
            return false;
        }
        *run_as = QStringLiteral("postgres");
    }
    return true;
}

bool init_cluster(const QString& run_as, const QString& data, QString* why) {
    QString output;
    // -U names the superuser conninfo() logs in as, and trust is why it carries no password.
    // --no-locale gives the plain C sort order whatever the machine's language.
    if (run_tool(run_as, QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), ADMIN, QStringLiteral("--auth=trust"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("-N")},
                 &output))
        return true;
    *why = QStringLiteral("initdb failed: ") + output;
    return false;
}
}  // namespace

PgServer* PgServer::shared() {
    if (!tried()) {
        // Set before the attempt, so later callers do not repeat a failed start; they get null at
        // once and unavailable_reason() says why.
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
    if (!server_user(&_run_as, why)) return false;
    // The postgres user must reach the folder, which a root-only TMPDIR would not let it.
    const QString base = _run_as.isEmpty() ? QDir::tempPath() : QStringLiteral("/tmp");
    QByteArray templ = QDir(base).filePath(QStringLiteral("qalamiro-pg-XXXXXX")).toLocal8Bit();
    // mkdtemp() replaces the XXXXXX in templ with the name it made and opens the folder to its
    // owner alone, which is why it must be handed to run_as before initdb.
    if (!mkdtemp(templ.data())) {
        *why = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    _dir = QString::fromLocal8Bit(templ);
    if (!hand_to(_run_as, templ)) {
        *why = QStringLiteral("cannot hand the temporary folder to the postgres user");
        return false;
    }
    _data = _dir + QStringLiteral("/data");
    if (!init_cluster(_run_as, _data, why)) return false;
    // Throw-away rows need no durability.
    if (!start_server(_data, QStringLiteral("-c fsync=off -c synchronous_commit=off -c full_page_writes=off"), why))
        return false;
    return apply_schema(why);
}

std::unique_ptr<PgServer> PgServer::open_persistent(const QString& folder, QString* why) {
    std::unique_ptr<PgServer> server(new PgServer);
    // Set before _dir: on an early return the destructor runs, and without this flag it would
    // delete the caller's whole folder.
    server->_persistent = true;
    if (!server_user(&server->_run_as, why)) return nullptr;
    server->_dir = folder;
    server->_data = QDir(folder).filePath(QStringLiteral("pgdata"));
    if (!server->_run_as.isEmpty() &&
        QProcess::execute(QStringLiteral("runuser"), {QStringLiteral("-u"), server->_run_as, QStringLiteral("--"),
                                                      QStringLiteral("test"), QStringLiteral("-x"), folder}) != 0) {
        *why = QStringLiteral("the %1 user that runs PostgreSQL cannot pass through %2; choose a folder it can reach "
                              "with --data")
                   .arg(server->_run_as, folder);
        return nullptr;
    }
    const bool fresh = !QFile::exists(server->_data + QStringLiteral("/PG_VERSION"));
    if (fresh) {
        QDir(server->_data).removeRecursively();  // what a first run stopped half-way left
        // PostgreSQL refuses a data folder open to others, hence owner rights alone, and initdb
        // must own it, hence hand_to().
        if (!QDir().mkpath(server->_data) || !QFile::setPermissions(server->_data, QFileDevice::ReadOwner |
                                                                                       QFileDevice::WriteOwner |
                                                                                       QFileDevice::ExeOwner) ||
            !hand_to(server->_run_as, server->_data.toLocal8Bit())) {
            *why = QStringLiteral("cannot create the database folder ") + server->_data;
            return nullptr;
        }
        if (!init_cluster(server->_run_as, server->_data, why)) return nullptr;
    }
    if (!server->start_server(server->_data, {}, why)) return nullptr;
    PgConnection admin(server->conninfo());
    const PgResult version = admin.exec(QStringLiteral("select version from local_stack.schema_version"));
    if (!version.ok || version.rows.empty()) {
        if (!fresh) {
            // No version row: a first run stopped before the backend ever answered, so no learner
            // wrote here. Start that first run again.
            server.reset();
            // Removed only after reset() has stopped the server. With PG_VERSION gone the next
            // call takes the folder for fresh, so it goes on to apply_schema() instead of coming
            // back to this branch.
            QDir(QDir(folder).filePath(QStringLiteral("pgdata"))).removeRecursively();
            return open_persistent(folder, why);
        }
        if (!server->apply_schema(why)) return nullptr;
        // Recorded last, so the row stands for a complete set-up. Sent without parameters, the
        // three statements run as one transaction and leave no half-made local_stack.
        const PgResult recorded = admin.exec(
            QStringLiteral("create schema local_stack; create table local_stack.schema_version (version text not null); "
                           "insert into local_stack.schema_version values ('") +
            schema_version() + QStringLiteral("')"));
        if (!recorded.ok) {
            *why = QStringLiteral("cannot record the schema version: ") + recorded.message;
            return nullptr;
        }
        server->created = true;
    } else if (version.value() != schema_version()) {
        // Any difference from the built-in version lands here. The server is still returned and
        // its tables are left alone, so the caller decides what to do.
        server->older_schema = version.value();
    }
    return server;
}

// The first 16 hex digits of the hash of schema.sql. Any edit to it, even to a comment, gives a
// new version, while platform.sql does not count.
QString PgServer::schema_version() {
    return QString::fromLatin1(
        QCryptographicHash::hash(sql_file(QStringLiteral("schema.sql")).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16));
}

bool PgServer::start_server(const QString& data, const QString& extra_options, QString* why) {
    QString output;
    // The log is opened as run_as, which was given _data but not the folder around it when the
    // server is persistent.
    const QString log = (_persistent ? _data : _dir) + QStringLiteral("/server.log");
    // Only loopback TCP, no socket file: nothing else on the machine or the network reaches it.
    // A port taken between the probe and the start makes pg_ctl fail; try a few.
    for (int attempt = 0; attempt < 5 && !_running; ++attempt) {
        // A new port for each try; the last one stays in _port, where conninfo() reads it. -w
        // below waits until the server is ready, so callers may connect straight away.
        _port = free_port();
        const QString options =
            QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories='' ").arg(_port) +
            extra_options;
        _running = run_tool(_run_as, QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-w"),
                             QStringLiteral("-l"), log, QStringLiteral("start")},
                            &output);
    }
    if (!_running) {
        *why = QStringLiteral("pg_ctl start failed: ") + output;
        return false;
    }
    start_watchdog();
    return true;
}

bool PgServer::apply_schema(QString* why) {
    PgConnection admin(conninfo());
    if (!admin.ok()) {
        *why = QStringLiteral("cannot connect: ") + admin.error();
        return false;
    }
    // The platform's part as a superuser; the schema as the hosted project's owner, who is none.
    for (const QString& file : {QStringLiteral("tests/platform.sql"), QStringLiteral("schema.sql")}) {
        const bool as_owner = file == QLatin1String("schema.sql");
        // initdb was told to make only the admin as a login role, so postgres has to come from
        // platform.sql, which is why that file goes first. The role lasts for the connection,
        // hence the reset afterwards.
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

// The shell polls once a second with kill -0, which sends no signal and only tests that the
// process exists. For a kept folder it compares the first line of postmaster.pid, the server's
// process id: noted as 4100 and later found to be 4200, the server is another's and is left
// running. After an orderly end of a throw-away server its folder is gone and the script does
// nothing.
void PgServer::start_watchdog() const {
    // Should this process die without stopping the server, a small shell stops it and removes its
    // folder, so no database outlives its tests.
    const QString pg_ctl =
        (_run_as.isEmpty() ? QString() : QStringLiteral("runuser -u ") + _run_as + QStringLiteral(" -- ")) + PG_BIN +
        QStringLiteral("/pg_ctl");
    // A kept folder is only stopped, never removed, and only while it is still this process's
    // server: a backend started on the folder right after this one ended runs a server of its own.
    const QString script =
        _persistent ? QStringLiteral("own=$(head -n 1 '%2/postmaster.pid' 2>/dev/null); "
                                     "while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                     "[ -n \"$own\" ] && [ \"$(head -n 1 '%2/postmaster.pid' 2>/dev/null)\" = \"$own\" ] && "
                                     "%3 -D '%2' -m fast stop >/dev/null 2>&1")
                          .arg(QCoreApplication::applicationPid())
                          .arg(_data, pg_ctl)
                    : QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                     "if [ -d '%2/data' ]; then %3 -D '%2/data' -m immediate stop >/dev/null 2>&1; "
                                     "rm -rf '%2'; fi")
                          .arg(QCoreApplication::applicationPid())
                          .arg(_dir, pg_ctl);
    QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script});
}

PgServer::~PgServer() {
    // Kept rows are stopped cleanly; throw-away ones at once, with their folder.
    if (_running) {
        run_tool(_run_as, QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), _data, QStringLiteral("-m"),
                  _persistent ? QStringLiteral("fast") : QStringLiteral("immediate"), QStringLiteral("-w"),
                  QStringLiteral("stop")},
                 nullptr);
    }
    // Comes after the stop, when the server no longer uses its files. The empty test matters:
    // start() may fail before _dir is set, and a QDir of an empty path is the current folder.
    if (!_persistent && !_dir.isEmpty()) QDir(_dir).removeRecursively();
}

QString PgServer::conninfo() const {
    return QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=postgres connect_timeout=10").arg(_port).arg(ADMIN);
}

bool PgServer::reset_tables() {
    PgConnection admin(conninfo());
    return admin
        .exec(QStringLiteral("truncate profiles, leaderboard, game_scores, duels, classes, class_members, "
                             "assignments, assignment_results, solutions cascade"))
        .ok;
}

QString PgResult::value(int row, int column) const {
    // SQL NULL and a place outside the result both give a null QString; to tell them apart, look
    // at rows.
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
    // storage owns the UTF-8 bytes that values points at and must live until the query returns. A
    // nullopt becomes a null pointer, hence SQL NULL, while an empty string stays an empty string.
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
    // For a script this is the result of the last statement run, and a failing statement ends the
    // script. A null r is taken as a fatal error by PQresultStatus().
    const ExecStatusType status = PQresultStatus(r);
    out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        out.sqlstate = QString::fromLatin1(state ? state : "");
        const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        out.message = QString::fromUtf8(message ? message : PQerrorMessage(_conn));
    } else {
        for (int c = 0; c < PQnfields(r); ++c) out.columns << QString::fromUtf8(PQfname(r, c));
        for (int row = 0; row < PQntuples(r); ++row) {
            PgRow values_of_row;
            for (int c = 0; c < PQnfields(r); ++c) {
                // PQgetvalue() gives an empty string for NULL as well, so NULL has to be asked for
                // separately.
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
    // role is pasted into the set role statement, which takes no $1, so only these two fixed words
    // may pass.
    if (role != QLatin1String("anon") && role != QLatin1String("authenticated")) {
        PgResult refused;
        refused.sqlstate = QStringLiteral("42501");
        refused.message = QStringLiteral("unknown role");
        return refused;
    }
    // set_config with true and set local both end with the transaction, so the connection is back
    // to its former role and claims afterwards. Do not call this inside an open transaction: begin
    // would only warn, and the commit or rollback here would end the outer one.
    exec(QStringLiteral("begin"));
    PgResult setup = exec(QStringLiteral("select set_config('request.jwt.claims', $1, true)"), {claims});
    if (setup.ok) setup = exec(QStringLiteral("set local role ") + role);
    if (!setup.ok) {
        exec(QStringLiteral("rollback"));
        return setup;
    }
    PgResult result = exec(sql, params);
    exec(result.ok ? QStringLiteral("commit") : QStringLiteral("rollback"));
    return result;
}
