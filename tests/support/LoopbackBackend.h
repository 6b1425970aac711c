#pragma once
#include "support/Jwt.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PgConnection;
class QHttpServerResponder;
class QTcpSocket;

// The hosted backend on loopback HTTPS, backed by the test PostgreSQL: the auth service's token
// grants (refresh, and the id token of Google or of Facebook's Limited Login) and the REST interface's subset the app uses (`eq.`
// filters, `select=`, `order=`, `limit=`, `on_conflict`, the `Prefer` values, `rpc/`). Each REST
// request runs as its caller (role and JWT claims), so the row-level security applies.
class LoopbackBackend : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit LoopbackBackend(const QString& conninfo, QObject* parent = nullptr);
    ~LoopbackBackend() override;

    bool start();
    QString url() const;  // https://127.0.0.1:<port>
    QString anon_key() const { return _anon_key; }
    const GoogleTestIssuer& issuer() const { return _issuer; }
    const FacebookTestIssuer& facebook_issuer() const { return _facebook; }
    QString user_id_for(const QString& google_sub) const;  // empty until that account signed in
    // Revokes every refresh token, as when the learner's sessions are ended on the server.
    void revoke_sessions() { _refresh_tokens.clear(); }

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
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;  // besides Content-Type and Content-Length
    };
    static void write_response(QHttpServerResponder& responder, const Response& response);
    struct Held {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        Response response;
    };
    Response auth(const QHttpServerRequest& request);
    Response grant_reply(const QString& user_id, const QString& sub, const char* provider = "google",
                         const QString& reused_refresh = {});
    Response rest(const QHttpServerRequest& request);
    void send(const QHttpServerRequest& request, QTcpSocket* socket, const Response& response, bool hold);
    static void write_held(Held& held);

    std::unique_ptr<PgConnection> _db;
    GoogleTestIssuer _issuer;
    FacebookTestIssuer _facebook;
    QByteArray _jwt_secret;
    QString _anon_key;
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
