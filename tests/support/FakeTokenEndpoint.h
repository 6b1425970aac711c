/*
 * Plays a small HTTP server for the code exchange of the desktop sign-in. Bytes gather in one
 * buffer until a whole request is there, then the form is kept, the preset status and body are
 * sent and the connection closes. The buffer is shared by all connections, so requests must come
 * one after another.
 */
#pragma once
#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "learner/signin/DesktopGoogleSignIn.h"

#include <memory>

// A token endpoint on loopback: answers each POST with the reply the test set, and keeps the form.
class FakeTokenEndpoint : public QObject {
public:
    QTcpServer server;
    QByteArray status = "200 OK";
    QByteArray body;
    QUrlQuery last_form;
    FakeTokenEndpoint() {
        // Port 0 lets the system pick a free port, which url() then reads back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                buffer += s->readAll();
                const int head_end = buffer.indexOf("\r\n\r\n");
                if (head_end < 0) return;
                const QByteArray head = buffer.left(head_end).toLower();
                const int at = head.indexOf("content-length:");
                // The name with its colon is 15 characters long. When it is the last header no
                // line end follows, and the negative length makes mid() take the rest.
                const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
                // A body may arrive after its headers: with head_end 100 and length 27, nothing is
                // answered before 131 bytes are in.
                if (buffer.size() < head_end + 4 + length) return;
                last_form = QUrlQuery(QString::fromLatin1(buffer.mid(head_end + 4, length)));
                buffer.clear();
                s->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the pending reply has been written out.
                s->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/token").arg(server.serverPort())); }
    QByteArray buffer;
};

// The desktop sign-in against endpoint as its token endpoint, for client_id; the consent page it
// would show in the browser lands in *opened.
inline std::unique_ptr<DesktopGoogleSignIn> desktop_sign_in(const FakeTokenEndpoint& endpoint, QUrl* opened,
                                                            const QString& client_id) {
    DesktopGoogleSignIn::Endpoints e;
    e.authorize = QUrl(QStringLiteral("https://accounts.example/auth"));
    e.token = endpoint.url();
    // The callback keeps the raw pointer, so *opened must outlive the returned plugin.
    auto plugin = std::make_unique<DesktopGoogleSignIn>(e, [opened](const QUrl& url) {
        *opened = url;
        return true;
    });
    plugin->initialize(client_id);
    return plugin;
}
