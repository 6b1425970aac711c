#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct pg_conn;

// Debian's PostgreSQL 15 with the platform roles and the app's schema, on a free loopback port, run
// by a non-root owner (the system's `postgres` user when run as root). Either throw-away, for the
// tests (a temporary folder, started once per test binary on first use, stopped at exit), or on a
// data folder that outlives it, for the local backend (made on first use, then reused).
class PgServer {
public:
    // The server on folder/pgdata: initdb and the schema on first use, then the rows kept there.
    // Null with *why set when it cannot start.
    static std::unique_ptr<PgServer> open_persistent(const QString& folder, QString* why);
    // Set after open_persistent: whether this start made the database, and the schema version
    // the folder holds when it differs from the packaged schema's (empty when they match).
    bool created = false;
    QString older_schema;
    static QString schema_version();  // of the packaged schema
    int port() const { return _port; }

    // The shared server, or null when none can be started (see unavailable_reason()).
    static PgServer* shared();
    static QString unavailable_reason();
    // Whether some test of this run asked for the server and none could be started.
    static bool was_unavailable();
    static void stop_shared();

    QString conninfo() const;
    // Empties every table of the app's schema, so each test starts from nothing.
    bool reset_tables();

    ~PgServer();

private:
    PgServer() = default;
    bool start(QString* why);
    bool start_server(const QString& data, const QString& extra_options, QString* why);
    bool apply_schema(QString* why);
    void start_watchdog() const;
    QString _dir;
    QString _data;
    bool _persistent = false;
    QString _run_as;  // empty: this process's user
    int _port = 0;
    bool _running = false;
};

// One row of a result: text values, nullopt for SQL NULL.
using PgRow = std::vector<std::optional<QString>>;

struct PgResult {
    bool ok = false;
    QString sqlstate;  // of the failure
    QString message;
    QStringList columns;
    std::vector<PgRow> rows;
    QString value(int row = 0, int column = 0) const;  // "" for NULL or out of range
};

// A libpq connection; statements with $n parameters sent as text.
class PgConnection {
public:
    explicit PgConnection(const QString& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool ok() const;
    QString error() const;
    PgResult exec(const QString& sql, const std::vector<std::optional<QString>>& params = {});
    // Runs sql as a signed-in learner (role `authenticated`, JWT claims with sub = user_id), or as an
    // anonymous caller when user_id is empty, inside a transaction that is then committed.
    PgResult exec_as(const QString& user_id, const QString& sql,
                     const std::vector<std::optional<QString>>& params = {});
    // The same with a role (`anon` or `authenticated`) and the JWT claims as JSON text.
    PgResult exec_with_claims(const QString& role, const QString& claims, const QString& sql,
                              const std::vector<std::optional<QString>>& params = {});

private:
    pg_conn* _conn = nullptr;
};
