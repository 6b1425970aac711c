/*
 * Answers token grants and table or function requests over HTTP, turning the latter into SQL for
 * PostgreSQL. handleRequest() passes a request to route(), which has auth() or rest() build a
 * complete Response and then hands it to send(), where it is written at once or queued until
 * released. auth() signs access tokens with the secret that rest() later checks them against, and
 * keeps accounts and refresh tokens in two hashes that state() and load_state() convert to and
 * from JSON. rest() has the helpers build a Statement, whose names are checked and quoted into the
 * SQL while values travel as parameters, and runs it under the caller's role and claims.
 */
#include "server/BackendServer.h"

#include "server/Jwt.h"
#include "server/PgServer.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

using nlohmann::json;

namespace {
// Token issue and the expiry checks both read this one clock, so they agree on what "now" is.
qint64 now_s() { return Clock::instance().unix_seconds(); }

QByteArray error_body(const char* code, const QString& message) {
    return QByteArray::fromStdString(
        json{{"code", code}, {"message", message.toStdString()}, {"details", nullptr}, {"hint", nullptr}}.dump());
}

// The REST interface's statuses for database errors.
int status_for(const QString& sqlstate, bool anonymous) {
    // The status is carried in the code itself: PT409 answers 409.
    if (sqlstate.startsWith(QLatin1String("PT")) && sqlstate.size() == 5) return sqlstate.mid(2).toInt();
    if (sqlstate == QLatin1String("23505") || sqlstate == QLatin1String("23503")) return 409;
    if (sqlstate == QLatin1String("42501")) return anonymous ? 401 : 403;
    if (sqlstate == QLatin1String("42P01") || sqlstate == QLatin1String("42883")) return 404;
    // Has to be tested before the class list, which contains "P0": P0001 answers 400, while P0002
    // falls through to 500.
    if (sqlstate == QLatin1String("P0001")) return 400;
    static const QStringList server_classes = {"08", "09", "25", "38", "39", "40", "53", "55", "57", "58", "XX", "P0"};
    // The first two characters of an SQLSTATE are its class, so 40001 matches "40" and answers
    // 500; 23502 matches nothing here and ends as 400.
    if (server_classes.contains(sqlstate.left(2))) return 500;
    return 400;
}

// The gate for names that are spliced into SQL, since a name cannot be a bound parameter. "_a1"
// passes; "1a", "Name" and the empty string do not.
bool is_identifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Adds the quotes without escaping anything inside, so the name must pass is_identifier() before
// the resulting SQL is used.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// "a,b" into quoted identifiers; false when one is not a plain name.
bool identifier_list(const QString& text, QStringList* out) {
    // Empty parts are skipped, so "a,,b" gives two names, but a part of blanks alone is trimmed to
    // nothing and fails. On failure the names before the bad one are already in the list.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!is_identifier(name)) return false;
        out->append(quoted(name));
    }
    return !out->isEmpty();
}

// Gives the text form a parameter is sent in. JSON null becomes nullopt, which keeps it apart from
// an empty string; a string loses its JSON quotes; anything else keeps its JSON spelling, such as
// 5, true or {"a":1}.
std::optional<QString> param_text(const json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// The parsed query string. When error is set it names the offending key, and the other fields may
// then hold unchecked text, so they must not reach SQL; table_statement() tests it first.
struct Query {
    QStringList where;  // conditions with $n placeholders
    std::vector<std::optional<QString>> params;
    QString select = QStringLiteral("*");
    QStringList select_columns;  // quoted; empty for every column
    QString order;
    QString limit;
    QStringList on_conflict;
    QString error;
};

// The number given as first_param is that of the first filter's placeholder. It lets a statement
// keep $1 for its body and have the filters start at $2.
Query parse_query(const QUrlQuery& query, const QString& table, int first_param) {
    Query q;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("select")) {
            QStringList cols;
            // A plain "*" leaves the list empty, so the default select stays and select_columns
            // remains empty, which means every column. An empty value is an error, because
            // identifier_list() wants at least one name.
            if (value.trimmed() != QLatin1String("*") && !identifier_list(value, &cols)) q.error = key;
            if (!cols.isEmpty()) q.select = cols.join(QLatin1String(", "));
            // Kept as a list beside the joined text because a write's returning clause has to put
            // the table name before each column.
            q.select_columns = cols;
        } else if (key == QLatin1String("order")) {
            QStringList terms;
            // As the hosted service: column[.asc|.desc][.nullsfirst|.nullslast], with the
            // database's own null order when none is named (nulls first when descending).
            for (const QString& term : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Splitting gives at least one element even for a blank term, so bits[0] exists;
                // the blank name is then caught by is_identifier().
                QStringList bits = term.trimmed().split(QLatin1Char('.'));
                QString sql = quoted(bits[0]);
                if (!is_identifier(bits.takeFirst())) q.error = key;
                // Each modifier is taken off the list once understood, so order matters:
                // "made.desc.nullslast" becomes "made" desc nulls last, while
                // "made.nullslast.desc" leaves "desc" behind.
                if (!bits.isEmpty() && (bits[0] == QLatin1String("asc") || bits[0] == QLatin1String("desc")))
                    sql += QLatin1Char(' ') + bits.takeFirst();
                if (!bits.isEmpty() && bits[0] == QLatin1String("nullsfirst")) {
                    sql += QStringLiteral(" nulls first");
                    bits.removeFirst();
                } else if (!bits.isEmpty() && bits[0] == QLatin1String("nullslast")) {
                    sql += QStringLiteral(" nulls last");
                    bits.removeFirst();
                }
                // Whatever is left over was unknown or out of place, and refuses the request
                // instead of being dropped.
                if (!bits.isEmpty()) q.error = key;
                terms << sql;
            }
            q.order = terms.join(QLatin1String(", "));
        } else if (key == QLatin1String("limit")) {
            bool ok = false;
            // The value is turned into a number and printed again, so the text spliced into the
            // SQL is made of digits and not the caller's own input. Zero is allowed.
            const int n = value.toInt(&ok);
            if (!ok || n < 0) q.error = key;
            q.limit = QString::number(n);
        } else if (key == QLatin1String("on_conflict")) {
            if (!identifier_list(value, &q.on_conflict)) q.error = key;
        } else if (value.startsWith(QLatin1String("eq.")) && is_identifier(key)) {
            // What follows "eq." is taken whole, dots included, and an empty remainder compares
            // with the empty string. Keys handled above, such as "order", cannot be used as filter
            // columns.
            q.params.push_back(value.mid(3));
            // The parameter was just added, so the count includes it: with first_param 2 the first
            // filter gets 2 + 1 - 1 = $2. The table name is needed because an update joins a _body
            // record with the same column names, and a bare column would be ambiguous.
            q.where << quoted(table) + QLatin1Char('.') + quoted(key) + QStringLiteral(" = $") +
                           QString::number(first_param + int(q.params.size()) - 1);
        } else {
            q.error = key;  // an operator or a form this server does not speak
        }
    }
    return q;
}
}  // namespace

// Names are compared without regard to case, and the first match wins. A missing header and an
// empty one look the same to the caller.
QByteArray BackendServer::header(const QHttpServerRequest& request, const char* name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

BackendServer::BackendServer(const QString& conninfo, const QByteArray& jwt_secret, QObject* parent)
    : QAbstractHttpServer(parent), _db(std::make_unique<PgConnection>(conninfo)) {
    // With a random secret, tokens and the public key hold for this instance only. To have them
    // accepted after a restart, pass the same secret again. It must be set before the public key
    // is signed with it.
    _jwt_secret = jwt_secret.isEmpty() ? Crypto::secure_random_bytes(32) : jwt_secret;
    // As on the hosted platform, the public key is itself a token of the anonymous role.
    _anon_key = QString::fromLatin1(Jwt::hs256({{"role", "anon"}, {"iss", "loopback"}}, _jwt_secret));
}

// Defined here because the header only forward-declares PgConnection, and unique_ptr needs the
// complete type to delete it.
BackendServer::~BackendServer() = default;

bool BackendServer::database_ok() const { return _db->ok(); }

// The key is read as an elliptic-curve key, so PEM data of another kind gives a null key. The _tls
// flag itself only selects the scheme that url() reports.
void BackendServer::use_tls(const QByteArray& certificate_pem, const QByteArray& key_pem) {
    sslSetup(QSslCertificate(certificate_pem, QSsl::Pem), QSslKey(key_pem, QSsl::Ec, QSsl::Pem));
    _tls = true;
}

// Without a database connection nothing is bound. listen() returns the port actually in use, which
// matters when 0 was asked for, or 0 on failure; url() is meaningful only after this returned
// true.
bool BackendServer::listen_loopback(quint16 port) {
    if (!_db->ok()) return false;
    _port = listen(QHostAddress::LocalHost, port);
    return _port != 0;
}

QString BackendServer::url() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(_port);
}

// The key has the same "provider:sub" form that auth() builds. value() does not insert, so asking
// about an unknown user leaves no empty account behind.
QString BackendServer::user_id_for(const QString& provider, const QString& sub) const {
    return _users_by_sub.value(provider + QLatin1Char(':') + sub);
}

// Accounts stay, so a later sign-in finds the same user id. Access tokens already issued keep
// working until they expire, because rest() checks their signature and expiry and does not look in
// this table.
void BackendServer::revoke_sessions() {
    _refresh_tokens.clear();
    state_changed();
}

// The layout must stay in step with load_state(). The signing secret is not part of it.
json BackendServer::state() const {
    json users = json::object();
    for (auto it = _users_by_sub.cbegin(); it != _users_by_sub.cend(); ++it)
        users[it.key().toStdString()] = it.value().toStdString();
    json refresh = json::object();
    for (auto it = _refresh_tokens.cbegin(); it != _refresh_tokens.cend(); ++it)
        refresh[it.key().toStdString()] = {{"user_id", it->user_id.toStdString()},
                                           {"sub", it->sub.toStdString()},
                                           {"provider", it->provider.toStdString()},
                                           {"successor", it->successor.toStdString()}};
    return {{"users", users}, {"refresh_tokens", refresh}};
}

// Merges into what is already there: equal keys are overwritten and nothing is cleared. Entries of
// the wrong type are skipped, and state_changed() is not called.
void BackendServer::load_state(const json& state) {
    if (!state.is_object()) return;
    // A missing or non-text field reads as empty. For "successor" that means the token counts as
    // not yet used.
    auto text = [](const json& object, const char* key) {
        const auto it = object.find(key);
        return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    if (const auto users = state.find("users"); users != state.end() && users->is_object())
        for (const auto& [key, value] : users->items())
            if (value.is_string()) _users_by_sub.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    if (const auto tokens = state.find("refresh_tokens"); tokens != state.end() && tokens->is_object())
        for (const auto& [key, value] : tokens->items())
            if (value.is_object())
                _refresh_tokens.insert(QString::fromStdString(key), {text(value, "user_id"), text(value, "sub"),
                                                                     text(value, "provider").toLatin1(),
                                                                     text(value, "successor")});
}

// Reached when handleRequest() returns false. The reply is never held, whatever the hold flags
// say.
void BackendServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    send(request, socket, {404, error_body("PGRST000", QStringLiteral("not found"))}, false);
}

bool BackendServer::handle_other(const QHttpServerRequest&, QTcpSocket*) { return false; }

bool BackendServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A body of the wrong shape (a number where text is read) is the caller's fault, never a crash.
    try {
        // For auth and REST, a JSON exception arises while the Response is being built, before
        // send() makes a responder, so the 400 below is the only answer. An override of
        // handle_other() must likewise not let one escape after it has replied.
        return route(request, socket);
    } catch (const json::exception&) {
        send(request, socket, {400, error_body("PGRST102", QStringLiteral("malformed body"))});
        return true;
    }
}

bool BackendServer::route(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (path == QLatin1String("/auth/v1/token")) {
        // The request is fully processed on arrival, with its tokens issued and counters raised;
        // holding delays only the reply. The same goes for REST below.
        send(request, socket, auth(request), hold_auth);
        return true;
    }
    if (path.startsWith(QLatin1String("/rest/v1/"))) {
        // Counts refused requests too, unlike the two grant counters, which rise only after the
        // key, body and grant type have been accepted.
        ++rest_requests;
        send(request, socket, rest(request), hold_rest);
        return true;
    }
    return handle_other(request, socket);
}

// The responder is made now, while the request is at hand, because a held entry keeps no reference
// to the request. It keeps a copy of the response and a guarded pointer to the socket.
void BackendServer::send(const QHttpServerRequest& request, QTcpSocket* socket, const Response& response, bool hold) {
    auto responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
    if (hold) {
        _held.push_back({std::move(responder), QPointer<QTcpSocket>(socket), response});
        return;
    }
    write_response(*responder, response);
}

void BackendServer::write_response(QHttpServerResponder& responder, const Response& response) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(response.status));
    for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
    // An empty body, as with a 204, goes out without a type, but its length of 0 is still stated.
    if (!response.body.isEmpty()) responder.writeHeader("Content-Type", response.content_type);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    responder.writeBody(response.body);
}

void BackendServer::write_held(Held& h) {
    // QPointer becomes null by itself when the socket object is destroyed, so this tells whether
    // the connection still exists.
    if (!h.socket) {
        // The client hung up; its responder must not touch the socket that is gone.
        (void)h.responder.release();
        return;
    }
    write_response(*h.responder, h.response);
}

void BackendServer::release_held() {
    // The list is moved out first, so a reply that gets held during the writing lands in the
    // emptied _held and does not disturb this loop. The hold flags are untouched: later replies go
    // on being held while they are set.
    std::vector<Held> held = std::move(_held);
    _held.clear();
    for (Held& h : held) write_held(h);
}

void BackendServer::release_oldest_held() {
    if (_held.empty()) return;
    // Taken out of the queue before it is written, so the entry is gone from held_count() by then.
    // New replies are added at the back, which makes the front the oldest.
    Held first = std::move(_held.front());
    _held.erase(_held.begin());
    write_held(first);
}

// Builds the reply of a successful grant. With reused_refresh empty it also creates and stores a
// new refresh token; otherwise only the access token is new and the given refresh token is
// repeated.
BackendServer::Response BackendServer::grant_reply(const QString& user_id, const QString& sub, const QByteArray& provider,
                                                   const QString& reused_refresh) {
    const qint64 now = now_s();
    // The lifetime is read at each grant. Issued at 1000 with 3600 it expires at 4600; with 0 the
    // token is already expired, since rest() refuses one whose expiry equals the current time.
    const QByteArray access = Jwt::hs256({{"sub", user_id.toStdString()},
                                          {"role", "authenticated"},
                                          {"aud", "authenticated"},
                                          {"exp", now + access_lifetime},
                                          {"iat", now},
                                          {"is_anonymous", false}},
                                         _jwt_secret);
    QString refresh = reused_refresh;
    if (refresh.isEmpty()) {
        // 18 random bytes give 36 hex characters.
        refresh = QString::fromLatin1(Crypto::secure_random_bytes(18).toHex());
        // The new entry has no successor, which marks it unused. Inserting may rehash the table,
        // so iterators a caller holds into it are no longer valid.
        _refresh_tokens.insert(refresh, {user_id, sub, provider, {}});
        state_changed();
    }
    json reply = {
        {"access_token", access.toStdString()},
        {"token_type", "bearer"},
        {"expires_in", access_lifetime},
        {"expires_at", now + access_lifetime},
        {"refresh_token", refresh.toStdString()},
        {"user",
         {{"id", user_id.toStdString()},
          {"aud", "authenticated"},
          {"role", "authenticated"},
          {"is_anonymous", false},
          {"identities", json::array({{{"provider", provider.toStdString()}, {"identity_data", {{"sub", sub.toStdString()}}}}})}}},
    };
    // Runs after the refresh token was stored and before the reply becomes text, so an edit
    // changes what the client sees but not the stored entry.
    if (auth_reply_hook) auth_reply_hook(reply);
    return {200, QByteArray::fromStdString(reply.dump())};
}

// Leaves sub empty, which is what marks a refusal. The two pointers are kept as they are, so they
// must outlive the Identity, as string literals do.
BackendServer::Identity BackendServer::refusal(const char* error_code, const char* message) {
    Identity out;
    out.error_code = error_code;
    out.message = message;
    return out;
}

BackendServer::Identity BackendServer::check_id_token(const std::string&, const json&) {
    return refusal("validation_failed", "Custom OIDC provider not allowed");
}

BackendServer::Identity BackendServer::check_oidc_claims(const json& claims, const std::string& issuer,
                                                         const std::string& audience, const std::string& given) {
    // The object test comes first because value() throws on anything else. It also throws on a
    // claim of another type, which handleRequest() answers with 400. A missing exp reads as 0 and
    // counts as expired, as does one equal to the current time.
    if (!claims.is_object() || claims.value("iss", "") != issuer || claims.value("aud", "") != audience ||
        claims.value("exp", qint64(0)) <= now_s() || claims.value("sub", "").empty())
        return refusal("bad_jwt", "Bad ID token");
    // A nonce claim that is not text counts as absent, and so does an empty one.
    const std::string claim = claims.contains("nonce") && claims["nonce"].is_string() ? claims["nonce"].get<std::string>() : "";
    // Exactly one of the two being empty is the mismatch; both empty passes and skips the hash
    // comparison below.
    if (given.empty() != claim.empty())
        return refusal("validation_failed", "Passed nonce and nonce in id_token should either both exist or not.");
    if (!given.empty() && Crypto::sha256_hex(QByteArray::fromStdString(given)).toStdString() != claim)
        return refusal("validation_failed", "Nonces mismatch");
    Identity out;
    out.sub = QString::fromStdString(claims.value("sub", ""));
    return out;
}

BackendServer::Response BackendServer::auth(const QHttpServerRequest& request) {
    // As the hosted auth service words a refusal: the status, a code for programs, a message.
    auto refuse = [](int status, const char* error_code, const char* message) {
        return Response{status, QByteArray::fromStdString(
                                    json{{"code", status}, {"error_code", error_code}, {"msg", message}}.dump())};
    };
    // The checks run from method to API key to body, so a request failing several of them is told
    // of the first.
    if (request.method() != QHttpServerRequest::Method::Post) return refuse(405, "method_not_allowed", "POST only");
    if (QString::fromUtf8(header(request, "apikey")) != _anon_key) return refuse(401, "no_authorization", "Invalid API key");
    // Parsing without exceptions gives a discarded value for broken or empty input, and that is
    // not an object either.
    const json body = json::parse(request.body().toStdString(), nullptr, false);
    if (!body.is_object()) return refuse(400, "bad_json", "Could not parse request body as JSON");
    const QString grant = request.query().queryItemValue(QStringLiteral("grant_type"));

    if (grant == QLatin1String("refresh_token")) {
        ++refresh_requests;
        const QString token = QString::fromStdString(body.value("refresh_token", ""));
        auto used = _refresh_tokens.find(token);
        if (used == _refresh_tokens.end()) return refuse(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        // A copy, because grant_reply() inserts into the same hash and may invalidate the
        // iterator.
        const Refresh owner = *used;
        // First use: token A gets B, and B is noted as A's successor. If A comes again while B is
        // unused, B is sent again; once B was exchanged for C, A is refused.
        if (owner.successor.isEmpty()) {
            const Response reply = grant_reply(owner.user_id, owner.sub, owner.provider);
            // Looked up again after the insert. The entry may also be gone, for example when the
            // reply hook revoked the sessions.
            used = _refresh_tokens.find(token);
            // The successor is read from the reply as sent, so it is the token the client really
            // received, including any change by the hook.
            const json sent = json::parse(reply.body.toStdString(), nullptr, false);
            if (used != _refresh_tokens.end() && sent.is_object()) {
                used->successor = QString::fromStdString(sent.value("refresh_token", ""));
                // grant_reply() already reported the new token, but before this link existed;
                // without a second call a saved state would show the old token as unused.
                state_changed();
            }
            return reply;
        }
        // Refuses when the successor is no longer in the table or has itself been used.
        const auto next = _refresh_tokens.constFind(owner.successor);
        if (next == _refresh_tokens.constEnd() || !next->successor.isEmpty())
            return refuse(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
        return grant_reply(owner.user_id, owner.sub, owner.provider, owner.successor);
    }
    if (grant == QLatin1String("id_token")) {
        ++id_token_requests;
        const std::string provider = body.value("provider", "");
        const Identity identity = check_id_token(provider, body);
        if (identity.sub.isEmpty()) return refuse(identity.status, identity.error_code, identity.message);
        const QByteArray name = QByteArray::fromStdString(provider);
        // Comes after the refusal above, so a rejected id token creates no account. The operator
        // inserts an empty id for a newcomer, and the reference stays valid because grant_reply()
        // itself changes only the refresh tokens.
        QString& user = _users_by_sub[QString::fromLatin1(name) + QLatin1Char(':') + identity.sub];
        if (user.isEmpty()) {
            user = QUuid::createUuid().toString(QUuid::WithoutBraces);
            state_changed();
        }
        return grant_reply(user, identity.sub, name);
    }
    return refuse(400, "validation_failed", "unsupported_grant_type");
}

namespace {
// One REST request as SQL: the statement, its parameters and what a success answers.
struct Statement {
    // Usable only while error_status is 0.
    QString sql;
    std::vector<std::optional<QString>> params;
    int success_status = 200;
    // The statement still runs, but its result is dropped and the reply has no body.
    bool empty_reply = false;
    bool read = false;  // a GET: the reply is {rows, total} and tells its range
    int error_status = 0;  // set when the request cannot be turned into SQL
    QByteArray error;
};

Statement refused(int status, const char* code, const QString& message) {
    Statement s;
    s.error_status = status;
    s.error = error_body(code, message);
    return s;
}

// Quoted column names of a row object; false when one is not a plain name.
bool row_columns(const json& row, QStringList* columns) {
    // The JSON object yields its keys in sorted order, which becomes the column order. An empty
    // object fails, since no statement can be built without columns.
    for (const auto& [name, value] : row.items()) {
        if (!is_identifier(QString::fromStdString(name))) return false;
        columns->append(quoted(QString::fromStdString(name)));
    }
    return !columns->isEmpty();
}

// The arguments are passed by name, so {"b":2,"a":"x"} sent to f becomes "f"("a" => $1, "b" => $2)
// with the parameters x and 2.
Statement rpc_statement(PgConnection& db, const QString& function, const json& body) {
    // A blank body arrives as null and means a call without arguments; one that failed to parse is
    // neither null nor an object and is refused.
    if (!body.is_null() && !body.is_object())
        return refused(400, "PGRST100", QStringLiteral("rpc takes an object of arguments"));
    // Looks the function up in the public schema and learns whether it returns a set, which
    // decides the form of the call below.
    const PgResult proc = db.exec(
        QStringLiteral("select proretset from pg_proc where proname = $1 and pronamespace = 'public'::regnamespace"),
        {function});
    if (!proc.ok || proc.rows.empty()) return refused(404, "PGRST202", QStringLiteral("no such function"));
    Statement s;
    QStringList args;
    if (body.is_object()) {
        for (const auto& [name, value] : body.items()) {
            if (!is_identifier(QString::fromStdString(name)))
                return refused(400, "PGRST100", QStringLiteral("bad argument name"));
            s.params.push_back(param_text(value));
            args << quoted(QString::fromStdString(name)) + QStringLiteral(" => $") + QString::number(s.params.size());
        }
    }
    const QString call = quoted(function) + QLatin1Char('(') + args.join(QLatin1String(", ")) + QLatin1Char(')');
    // A set-returning procedure answers a list of its rows, any other its value.
    s.sql =
        proc.value() == QLatin1String("t")
            ? QStringLiteral("select coalesce(json_agg(_r), '[]'::json)::text from ") + call + QStringLiteral(" as _r")
            : QStringLiteral("select to_json(") + call + QStringLiteral(")::text");
    return s;
}

// The rows, and with "Prefer: count=exact" how many match without the limit.
Statement select_statement(const QString& table, const Query& q, const QString& where, bool count) {
    // Rows and total come back as one JSON object in a single cell. The count repeats the same
    // condition, so both places share the same $n parameters.
    Statement s;
    s.params = q.params;
    s.read = true;
    const QString total = count ? QStringLiteral("(select count(*) from ") + quoted(table) + where + QLatin1Char(')')
                                : QStringLiteral("null");
    // json_agg over no rows gives null, so coalesce turns that into an empty list.
    s.sql = QStringLiteral("select json_build_object('rows', coalesce(json_agg(_row), '[]'::json), 'total', ") + total +
            QStringLiteral(")::text from (select ") + q.select + QStringLiteral(" from ") + quoted(table) + where +
            (q.order.isEmpty() ? QString() : QStringLiteral(" order by ") + q.order) +
            (q.limit.isEmpty() ? QString() : QStringLiteral(" limit ") + q.limit) + QStringLiteral(") _row");
    return s;
}

// Only the columns sent are written, so the others keep their defaults; with merge-duplicates an
// existing row with the same key takes the values sent.
Statement insert_statement(const QString& table, const Query& q, const json& body, bool merge) {
    // A single object is treated as a list of one. The first row alone decides the columns: a key
    // found only in a later row is not written, and a key a later row lacks is null there.
    const json rows = body.is_object() ? json::array({body}) : body;
    QStringList columns;
    if (!rows.is_array() || rows.empty() || !rows[0].is_object() || !row_columns(rows[0], &columns))
        return refused(400, "PGRST102", QStringLiteral("the body must hold rows"));
    Statement s;
    const QString cols = columns.join(QLatin1String(", "));
    // All rows travel as one parameter, however many there are, and PostgreSQL converts them to
    // the table's column types.
    s.params.push_back(QString::fromStdString(rows.dump()));
    s.sql = QStringLiteral("insert into ") + quoted(table) + QStringLiteral(" (") + cols + QStringLiteral(") select ") +
            cols + QStringLiteral(" from json_populate_recordset(null::") + quoted(table) +
            QStringLiteral(", $1::json)");
    // Both the conflict columns and the merge preference are needed. Otherwise it is a plain
    // insert, and a duplicate key fails with 23505, answered as 409.
    if (!q.on_conflict.isEmpty() && merge) {
        QStringList sets;
        for (const QString& c : columns) sets << c + QStringLiteral(" = excluded.") + c;
        s.sql += QStringLiteral(" on conflict (") + q.on_conflict.join(QLatin1String(", ")) +
                 QStringLiteral(") do update set ") + sets.join(QLatin1String(", "));
    }
    s.success_status = 201;
    return s;
}

Statement update_statement(const QString& table, const Query& q, const QString& where, const json& body) {
    QStringList columns;
    if (!body.is_object() || !row_columns(body, &columns))
        return refused(400, "PGRST102", QStringLiteral("the body must be an object of columns"));
    Statement s;
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral(" = _body.") + c;
    // The body must come first and the filters after it, matching the numbering from $2 that
    // table_statement() asked for. PATCH t?id=eq.7 with {"a":1} sets "a" = _body."a" where
    // "t"."id" = $2, with 7 as the second parameter.
    s.params.push_back(QString::fromStdString(body.dump()));
    for (const auto& p : q.params) s.params.push_back(p);
    s.sql = QStringLiteral("update ") + quoted(table) + QStringLiteral(" set ") + sets.join(QLatin1String(", ")) +
            QStringLiteral(" from json_populate_record(null::") + quoted(table) +
            QStringLiteral(", $1::json) as _body") + where;
    s.success_status = 204;
    return s;
}

Statement table_statement(const QHttpServerRequest& request, const QString& table, const json& body,
                          const QStringList& prefer) {
    const auto method = request.method();
    // The body, when there is one, is parameter $1; the filters follow it.
    const bool bodiless = method == QHttpServerRequest::Method::Get || method == QHttpServerRequest::Method::Delete;
    const Query q = parse_query(request.query(), table, bodiless ? 1 : 2);
    if (!q.error.isEmpty()) return refused(400, "PGRST100", QStringLiteral("unsupported query part ") + q.error);
    const QString where =
        q.where.isEmpty() ? QString() : QStringLiteral(" where ") + q.where.join(QLatin1String(" and "));
    // Reads leave here; the return preference below concerns writes only.
    if (method == QHttpServerRequest::Method::Get)
        return select_statement(table, q, where, prefer.contains(QStringLiteral("count=exact")));

    Statement s;
    if (method == QHttpServerRequest::Method::Post) {
        s = insert_statement(table, q, body, prefer.contains(QStringLiteral("resolution=merge-duplicates")));
    } else if (method == QHttpServerRequest::Method::Patch) {
        s = update_statement(table, q, where, body);
    } else if (method == QHttpServerRequest::Method::Delete) {
        // Let the grants and policies answer, as the hosted service does.
        s.params = q.params;
        s.sql = QStringLiteral("delete from ") + quoted(table) + where;
        s.success_status = 204;
    } else {
        return refused(405, "PGRST117", QStringLiteral("unsupported method"));
    }
    // A refused statement has no SQL to wrap, so it must leave before the next step.
    if (s.error_status) return s;
    if (prefer.contains(QStringLiteral("return=representation"))) {
        // The columns of select=, taken from the table's row (an update also sees its body's).
        QStringList returned;
        for (const QString& c : q.select_columns) returned << quoted(table) + QLatin1Char('.') + c;
        // Not a bare *, which in an update would return the columns of _body as well.
        const QString columns = returned.isEmpty() ? quoted(table) + QStringLiteral(".*") : returned.join(QLatin1String(", "));
        // PostgreSQL does not allow an aggregate in a returning clause, so the write goes into a
        // with query and its rows are gathered outside it.
        s.sql = QStringLiteral("with _changed as (") + s.sql + QStringLiteral(" returning ") + columns +
                QStringLiteral(") select coalesce(json_agg(_changed), '[]'::json)::text from _changed");
        // A 204 cannot carry a body, so an update or delete that returns rows answers 200; an
        // insert keeps its 201.
        if (s.success_status == 204) s.success_status = 200;
    } else {
        s.empty_reply = true;
    }
    return s;
}
}  // namespace

BackendServer::Response BackendServer::rest(const QHttpServerRequest& request) {
    // The API key is required even when a bearer token is sent too.
    if (QString::fromUtf8(header(request, "apikey")) != _anon_key)
        return {401, error_body("PGRST301", QStringLiteral("Invalid API key"))};
    // The caller: the bearer token's role and claims; without a token, the anonymous role.
    const QByteArray bearer = header(request, "Authorization");
    json claims = {{"role", "anon"}};
    if (!bearer.isEmpty()) {
        if (!bearer.startsWith("Bearer ")) return {401, error_body("PGRST301", QStringLiteral("bad authorization"))};
        claims = Jwt::verify_hs256(bearer.mid(7).trimmed(), _jwt_secret);
        if (!claims.is_object()) return {401, error_body("PGRST301", QStringLiteral("JWT invalid"))};
        // The expiry is checked only if present, because the public key is itself a valid token of
        // this kind without one, and a client may send it as its bearer.
        if (claims.contains("exp") && claims.value("exp", qint64(0)) <= now_s())
            return {401, error_body("PGRST301", QStringLiteral("JWT expired"))};
    }
    const QString role = QString::fromStdString(claims.value("role", ""));

    QString target = request.url().path().mid(int(qstrlen("/rest/v1/")));
    const bool rpc = target.startsWith(QLatin1String("rpc/"));
    // "/rest/v1/rpc/add" was cut to "rpc/add" and now becomes "add".
    if (rpc) target = target.mid(4);
    // Must come before the target is quoted into any SQL. It also turns away longer paths such as
    // "a/b".
    if (!is_identifier(target)) return {404, error_body("PGRST202", QStringLiteral("unknown target"))};

    QStringList prefer;
    // "return=representation, count=exact" becomes two entries without blanks. They are compared
    // as whole strings, and unknown ones have no effect.
    for (const QByteArray& p : header(request, "Prefer").split(',')) prefer << QString::fromUtf8(p.trimmed());
    // A blank body becomes null and a malformed one a discarded value, a difference
    // rpc_statement() relies on.
    const json body =
        request.body().trimmed().isEmpty() ? json() : json::parse(request.body().toStdString(), nullptr, false);

    Statement s;
    if (rpc && request.method() != QHttpServerRequest::Method::Post)
        s = refused(405, "PGRST117", QStringLiteral("rpc takes a POST"));
    else
        s = rpc ? rpc_statement(*_db, target, body) : table_statement(request, target, body, prefer);
    if (s.error_status) return {s.error_status, s.error};

    const PgResult r = _db->exec_with_claims(role, QString::fromStdString(claims.dump()), s.sql, s.params);
    if (!r.ok) {
        // Names the hosted service finds missing in its schema cache before the database is asked.
        static const QRegularExpression missing_column(QStringLiteral(R"(column "?(?:_body\.)?([a-z0-9_]+))"));
        // Writes only: a column unknown to a read or inside a function falls through to the
        // general answer below, a 400 with the database's own code.
        if (r.sqlstate == QLatin1String("42703") && !rpc && request.method() != QHttpServerRequest::Method::Get) {
            // From a message such as column "nope" of relation "t" does not exist this picks nope;
            // a leading _body., which an update adds, is left out.
            const auto m = missing_column.match(r.message);
            const QString column = m.captured(1);
            return {400, error_body("PGRST204", QStringLiteral("Could not find the '%1' column of '%2' in the schema cache")
                                                    .arg(column, target))};
        }
        // rpc_statement() already found a function of this name, so this arises for example when
        // the argument names fit none of its signatures.
        if (r.sqlstate == QLatin1String("42883") && rpc)
            return {404, error_body("PGRST202", QStringLiteral("Could not find the function public.%1 in the schema cache")
                                                    .arg(target))};
        // Any role but "authenticated" counts as anonymous here, so a denied permission answers
        // 401 for it and 403 for a signed-in user.
        return {status_for(r.sqlstate, role != QLatin1String("authenticated")),
                error_body(r.sqlstate.toLatin1().constData(), r.message)};
    }
    if (s.empty_reply) return {s.success_status, {}};
    if (s.read) {
        // The range of rows sent, and the total when it was asked for ("*" when not).
        const json reply = json::parse(r.value().toStdString(), nullptr, false);
        const json rows = reply.is_object() && reply.contains("rows") ? reply["rows"] : json::array();
        // The total is null unless a count was asked for, and then "*" stands in its place.
        const QByteArray total = reply.is_object() && reply.contains("total") && reply["total"].is_number()
                                     ? QByteArray::number(reply["total"].get<qint64>())
                                     : QByteArray("*");
        const QByteArray range = rows.empty() ? QByteArray("*") : "0-" + QByteArray::number(qint64(rows.size()) - 1);
        return {s.success_status, QByteArray::fromStdString(rows.dump()), {{"Content-Range", range + '/' + total}}};
    }
    // The cell already holds JSON text, so it is sent as it is.
    return {s.success_status, r.value().toUtf8()};
}
