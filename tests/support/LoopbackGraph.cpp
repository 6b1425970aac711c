/*
 * Plays the Graph API over HTTPS from a table of tokens held in memory. issue_token fills the
 * table, and handleRequest looks up the bearer token there before it looks at the path, so a bad
 * token gets the OAuth error on any path. Expiry is set and tested against the same Clock.
 */
#include "support/LoopbackGraph.h"

#include "support/TestTls.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

using nlohmann::json;

LoopbackGraph::LoopbackGraph(QObject* parent) : QAbstractHttpServer(parent) {}

bool LoopbackGraph::start() {
    const TestTls& tls = TestTls::shared();
    tls.trust();
    // The certificate has to be set before listen, which then serves HTTPS; listen gives 0 when it
    // fails.
    sslSetup(tls.server_certificate, tls.server_key);
    _port = listen(QHostAddress::LocalHost, 0);
    return _port != 0;
}

QString LoopbackGraph::url() const { return QStringLiteral("https://127.0.0.1:%1").arg(_port); }

QString LoopbackGraph::issue_token(const QString& user_id, const QString& app_id, qint64 lifetime) {
    const QString token = QStringLiteral("EAAG") + QString::fromLatin1(Crypto::secure_random_bytes(24).toHex());
    // With a lifetime of 3600, a token issued at second 1000 is good up to 4599 and refused from
    // 4600 on.
    _tokens.insert(token, {user_id, app_id, Clock::instance().unix_seconds() + lifetime});
    return token;
}

void LoopbackGraph::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

bool LoopbackGraph::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Counted before the token check, so refused requests show up too.
    ++requests;
    const QString path = request.url().path();
    paths << path;
    QByteArray bearer;
    for (const auto& [key, value] : request.headers())
        if (key.compare("Authorization", Qt::CaseInsensitive) == 0) bearer = value;
    const QString token = bearer.startsWith("Bearer ") ? QString::fromLatin1(bearer.mid(7).trimmed()) : QString();
    auto reply = [&](QHttpServerResponder::StatusCode status, const json& body) {
        makeResponder(request, socket).write(QByteArray::fromStdString(body.dump()), "application/json", status);
    };
    // A missing or malformed header leaves an empty token, which issue_token never makes, so it
    // fails like an unknown one.
    const auto known = _tokens.constFind(token);
    if (request.method() != QHttpServerRequest::Method::Get || known == _tokens.constEnd() ||
        known->expires_at <= Clock::instance().unix_seconds()) {
        reply(QHttpServerResponder::StatusCode::BadRequest,
              {{"error", {{"message", "Invalid OAuth access token."}, {"type", "OAuthException"}, {"code", 190}}}});
        return true;
    }
    if (path == QLatin1String("/app")) {
        reply(QHttpServerResponder::StatusCode::Ok, {{"id", known->app_id.toStdString()}, {"name", "Qalamiro"}});
        return true;
    }
    if (path == QLatin1String("/me")) {
        reply(QHttpServerResponder::StatusCode::Ok, {{"id", known->user_id.toStdString()}});
        return true;
    }
    // A good token on another path: false makes the server call missingHandler, which answers 404.
    return false;
}
