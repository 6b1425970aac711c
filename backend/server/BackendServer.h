#pragma once
#include <QAbstractHttpServer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

class PgConnection;
class QHttpServerResponder;
class QTcpSocket;

// The hosted backend's two services on a loopback address, backed by PostgreSQL: the auth service's
// token grants (refresh, and the id token of a sign-in provider it trusts) and the REST interface's
// subset the app uses (`eq.` filters, `select=`, `order=`, `limit=`, `on_conflict`, the `Prefer`
// values, `rpc/`). Each REST request runs as its caller (role and JWT claims), so the row-level
// security applies. Which id tokens are trusted is the subclass's to say.
class BackendServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    // The secret signs the access tokens and the public key; a random one when empty.
    explicit BackendServer(const QString& conninfo, const QByteArray& jwt_secret = {}, QObject* parent = nullptr);
    ~BackendServer() override;

    // Listens on 127.0.0.1 only; port 0 takes a free one.
    bool listen_loopback(quint16 port = 0);
    bool database_ok() const;
    quint16 port() const { return _port; }
    QString url() const;  // http(s)://127.0.0.1:<port>
    QString anon_key() const { return _anon_key; }
    QString user_id_for(const QString& provider, const QString& sub) const;  // empty until it signed in
    // Revokes every refresh token, as when the learner's sessions are ended on the server.
    void revoke_sessions();

    // The accounts and refresh tokens, to keep across restarts; load_state takes them back.
    nlohmann::json state() const;
    void load_state(const nlohmann::json& state);

    // What the tests look at and steer.
    int refresh_requests = 0;
    int id_token_requests = 0;
    int rest_requests = 0;
    qint64 access_lifetime = 3600;
    std::function<void(nlohmann::json& reply)> auth_reply_hook;  // edits a successful grant reply
    bool hold_auth = false;                                      // keep auth replies until release_held()
    bool hold_rest = false;  // keep REST replies until release_held() (or the client gives up)
    int held_count() const { return int(_held.size()); }
    void release_held();
    void release_oldest_held();  // the first reply held, alone: replies in an order a test picks

protected:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;  // besides Content-Type and Content-Length
        QByteArray content_type = "application/json; charset=utf-8";
    };
    // Who an id token names, or why it is refused (as the auth service words it).
    struct Identity {
        QString sub;
        int status = 400;
        const char* error_code = "bad_jwt";
        const char* message = "Bad ID token";
    };
    static Identity refusal(const char* error_code, const char* message);
    // The id-token grant's check for body["provider"]; refuses every provider unless overridden.
    virtual Identity check_id_token(const std::string& provider, const nlohmann::json& body);
    // An OpenID Connect id token's claims (already verified) as the auth service checks them: its
    // issuer and audience, not expired, a subject, and the nonce rule: a nonce is given exactly when
    // the token has one, and the token's claim is the SHA-256 (lower-case hex) of the nonce given.
    static Identity check_oidc_claims(const nlohmann::json& claims, const std::string& issuer,
                                      const std::string& audience, const std::string& given_nonce);
    // Routes beyond auth and REST; true when answered.
    virtual bool handle_other(const QHttpServerRequest& request, QTcpSocket* socket);
    // Called after the accounts or refresh tokens change.
    virtual void state_changed() {}
    void use_tls(const QByteArray& certificate_pem, const QByteArray& key_pem);
    void send(const QHttpServerRequest& request, QTcpSocket* socket, const Response& response, bool hold = false);
    static QByteArray header(const QHttpServerRequest& request, const char* name);

    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static void write_response(QHttpServerResponder& responder, const Response& response);
    struct Held {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        Response response;
    };
    bool route(const QHttpServerRequest& request, QTcpSocket* socket);
    Response auth(const QHttpServerRequest& request);
    Response grant_reply(const QString& user_id, const QString& sub, const QByteArray& provider,
                         const QString& reused_refresh = {});
    Response rest(const QHttpServerRequest& request);
    static void write_held(Held& held);

    std::unique_ptr<PgConnection> _db;
    QByteArray _jwt_secret;
    QString _anon_key;
    bool _tls = false;
    QHash<QString, QString> _users_by_sub;  // keyed "provider:sub"
    // As the hosted auth service: a refresh token is used once, but a used one whose successor
    // was never used may be sent again (its reply was lost) and answers with that successor.
    struct Refresh {
        QString user_id;
        QString sub;
        QByteArray provider;
        QString successor;  // set once used
    };
    QHash<QString, Refresh> _refresh_tokens;
    quint16 _port = 0;
    std::vector<Held> _held;
};
