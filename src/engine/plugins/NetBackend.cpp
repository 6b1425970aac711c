// The network module (libqalamiro_net): the only code of the app that links QtNetwork. The app
// loads it at the first request or sign-in.
#include "engine/plugins/NetModule.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>

namespace {

// Made at the first call and not deleted, so no destructor of it runs at process exit. Redirects
// stay manual, so a 302 comes back as the reply itself.
QNetworkAccessManager& transfers() {
    static QNetworkAccessManager* nam = [] {
        auto* m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return m;
    }();
    return *nam;
}

// Three handlers on the reply share one Received. The reply is also their context object, so
// handlers and shared state go when it is deleted.
QObject* send_transfer(const QByteArray& method, const QUrl& url, const Http::Headers& headers,
                       const QByteArray& body, qint64 max_reply_bytes, std::function<void(const Http::Reply&)> done) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    auto* buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    QNetworkReply* reply = transfers().sendCustomRequest(request, method, buffer);
    if (!reply) {
        delete buffer;
        return nullptr;
    }
    // Qt reads from buffer while sending, so it must live as long as the reply; as a child it is
    // deleted with it.
    buffer->setParent(reply);
    // The body is taken as it arrives, so Qt's own buffer never holds more than one chunk of it.
    struct Received {
        QByteArray body;
        bool too_large = false;
    };
    auto received = std::make_shared<Received>();
    // A negative limit counts as 0, so the first body byte is already too much.
    const qint64 cap = std::max<qint64>(0, max_reply_bytes);
    auto refuse = [reply, received] {
        // The flag goes up before abort, because abort emits finished before it returns and that
        // handler decides by the flag.
        received->too_large = true;
        received->body = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, received, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length above the cap ends the transfer early. A reply without the header
        // passes here and is counted as its body arrives.
        if (!received->too_large && length.isValid() && length.toLongLong() > cap) refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, cap, received, refuse] {
        if (received->too_large) return;
        // Reading one byte past the cap tells a full body from an oversized one: with a cap of
        // 1000 and 990 bytes held, at most 11 are read; 1000 in total passes, 1001 is refused.
        received->body += reply->read(cap + 1 - received->body.size());
        if (received->body.size() > cap) refuse();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, cap, received, done] {
        Http::Reply r;
        r.started = true;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Takes what arrived since the last readyRead, under the same cap; an aborted reply is
        // closed and cannot be read.
        if (!received->too_large && reply->isOpen()) {
            received->body += reply->read(cap + 1 - received->body.size());
            if (received->body.size() > cap) received->too_large = true;
        }
        r.too_large = received->too_large;
        if (!r.too_large) r.body = std::move(received->body);
        // A 404 gives ContentNotFoundError, which lies above ContentAccessDenied, so it counts as
        // completed; a refused connection has status 0 and does not.
        const auto error = reply->error();
        // An HTTP error status is still a complete reply; transport failures (codes below the
        // content range: refused, time-out, aborted, TLS) and an oversized body are not.
        r.completed = !r.too_large && r.status != 0 &&
                      (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied);
        // Deletion waits for the event loop, so reply is still valid while done runs.
        reply->deleteLater();
        done(r);
    });
    return reply;
}

class Client : public NetClient {
public:
    void post_form(const QUrl& url, const QByteArray& form, qint64 max_body,
                   std::function<void(bool ok, const QByteArray& body)> done) override {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = _net.post(request, form);
        // With _net as context, destroying the client drops this connection, and done is not
        // called.
        QObject::connect(reply, &QNetworkReply::finished, &_net, [reply, max_body, done] {
            reply->deleteLater();
            done(reply->error() == QNetworkReply::NoError, reply->read(max_body));
        });
    }

private:
    QNetworkAccessManager _net;
};

class Loopback : public NetLoopback {
public:
    // The server belongs to owner and may be deleted before this object, so a QPointer holds it
    // and the destructor checks for null.
    Loopback(QObject* owner, QByteArray page, std::function<void(const QByteArray&)> request)
        : _server(new QTcpServer(owner)) {
        QObject::connect(_server, &QTcpServer::newConnection, _server, [server = _server.data(), owner, page, request] {
            QTcpSocket* socket = server->nextPendingConnection();
            if (!socket) return;
            socket->setParent(owner);  // outlives the listener, which may close at the first request
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, page, request] {
                // The request line can arrive in pieces; nothing is answered before its line end
                // is there.
                if (!socket->canReadLine()) return;
                const QByteArray line = socket->readLine(8192);
                socket->write(page);
                socket->disconnectFromHost();
                request(line);
            });
        });
    }
    ~Loopback() override {
        if (!_server) return;
        _server->close();
        _server->deleteLater();
    }
    // Port 0 lets the system pick a free port, which port() can report once this has succeeded.
    bool listen() { return _server->listen(QHostAddress::LocalHost, 0); }
    quint16 port() const override { return _server->serverPort(); }

private:
    QPointer<QTcpServer> _server;
};

class Module : public NetModule {
public:
    QObject* send(const QByteArray& method, const QUrl& url, const Http::Headers& headers, const QByteArray& body,
                  qint64 max_reply_bytes, std::function<void(const Http::Reply&)> done) override {
        return send_transfer(method, url, headers, body, max_reply_bytes, std::move(done));
    }
    void abort(QObject* transfer) override {
        // A null or foreign object fails the cast and nothing happens. For a running transfer,
        // done is called before abort returns.
        if (auto* reply = qobject_cast<QNetworkReply*>(transfer)) reply->abort();
    }
    std::unique_ptr<NetClient> create_client() override { return std::make_unique<Client>(); }
    std::unique_ptr<NetLoopback> listen_loopback(QObject* owner, const QByteArray& page,
                                                 std::function<void(const QByteArray&)> request) override {
        auto loopback = std::make_unique<Loopback>(owner, page, std::move(request));
        if (!loopback->listen()) return nullptr;
        return loopback;
    }
};

}  // namespace

// C linkage keeps the name unmangled; it must equal NetModule::ENTRY_SYMBOL, by which it is looked
// up.
extern "C" Q_DECL_EXPORT NetModule* qalamiro_net_module_v1() {
    static Module module;  // lives as long as the process: the module is never unloaded
    return &module;
}
