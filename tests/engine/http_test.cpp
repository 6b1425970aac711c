/*
 * Sends real requests through Http::send to a small server on loopback and checks how each one
 * ends: completed, refused for its size, or never started. BodyServer runs on the test's own
 * thread, so it answers only while the test pumps the Qt event loop; the waits therefore loop on
 * processEvents until the callback has filled the optional reply or ten seconds have passed. The
 * second test also swaps the file that NetModule loads and puts the original back before its last
 * request.
 */
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/UnusableModules.h"

#include "engine/Http.h"
#include "engine/plugins/NetModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <optional>

namespace {

// Answers every request on loopback with a body of the given size, announced by its length or
// only ended by closing the connection.
class BodyServer {
public:
    // Passing no port lets the system pick a free one, which url() reads back, so two servers
    // never compete for a fixed number.
    BodyServer(qint64 size, bool announced) : _body(size, 'x'), _announced(announced) {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request head can arrive in several pieces, so the bytes are gathered until
                    // the blank line that ends it.
                    _request += socket->readAll();
                    if (!_request.contains("\r\n\r\n")) return;
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
                    // Without this header the client can't know the size beforehand: the body ends
                    // where the connection closes, and a cap can only be applied by counting what
                    // arrives.
                    if (_announced) head += "Content-Length: " + QByteArray::number(_body.size()) + "\r\n";
                    socket->write(head + "\r\n" + _body);
                    // Qt closes the socket only after the bytes still waiting have been written,
                    // so a body of several megabytes goes out whole.
                    socket->disconnectFromHost();
                });
                // A pending connection is a child of the server and would otherwise live as long
                // as it does.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/body").arg(_server.serverPort())); }

private:
    QTcpServer _server;
    QByteArray _body, _request;
    bool _announced;
};

using HttpTest = AppFixture;

TEST_F(HttpTest, ARepliesBodyOverItsCapIsAnError) {
    const qint64 mib = 1024 * 1024;
    // The cap itself is still allowed: 100 bytes pass a cap of 100 and 101 do not, whether or not
    // the length was announced.
    const struct {
        const char* name;
        qint64 size;
        bool announced;
        qint64 cap;  // < 0: the default
        bool completed;
    } cases[] = {
        {"small", 10, true, 100, true},
        {"exactly the cap", 100, true, 100, true},
        {"one past, announced", 101, true, 100, false},
        {"one past, unannounced", 101, false, 100, false},
        {"past the default cap", Http::MAX_REPLY_BYTES + 1, false, -1, false},
        {"a larger cap of the call's own", Http::MAX_REPLY_BYTES + 1, true, 8 * mib, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BodyServer server(c.size, c.announced);
        std::optional<Http::Reply> reply;
        const auto done = [&reply](const Http::Reply& r) { reply = r; };
        // Leaving the last argument out is what puts the default cap to the test.
        if (c.cap < 0) Http::send("GET", server.url(), {}, {}, 30, nullptr, done);
        else Http::send("GET", server.url(), {}, {}, 30, nullptr, done, c.cap);
        QElapsedTimer waited;
        waited.start();
        while (!reply && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        ASSERT_TRUE(reply.has_value());
        EXPECT_TRUE(reply->started);
        EXPECT_EQ(reply->completed, c.completed);
        EXPECT_EQ(reply->too_large, !c.completed);
        // A refused reply hands over no part of its body: 101 bytes against a cap of 100 give size
        // 0, not 100.
        EXPECT_EQ(reply->body.size(), c.completed ? c.size : 0);
    }
}

// QtNetwork lives in a module loaded at the first request. Without a usable one (not installed,
// damaged, or some other library under its name) a request is one that could not be sent, with one
// warning; a usable one set afterwards is loaded by the next request.
TEST_F(HttpTest, WithoutTheNetworkModuleNoRequestIsSent) {
    const QString module = NetModule::file();
    QTemporaryDir dir;
    BodyServer server(10, true);
    for (const auto& c : unusable_modules(QDir(dir.path()), NetModule::FILE_NAME)) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        NetModule::set_file(c.file);
        const qint64 sent = Http::sent_count();
        // Two requests for each unusable file, yet one warning line is expected below: the second
        // failure must stay quiet.
        for (int i = 0; i < 2; ++i) {
            std::optional<Http::Reply> reply;
            Http::send("GET", server.url(), {}, {}, 30, nullptr, [&reply](const Http::Reply& r) { reply = r; });
            ASSERT_TRUE(reply.has_value());  // at once, as for a request that cannot be sent
            EXPECT_FALSE(reply->started);
        }
        EXPECT_EQ(Http::sent_count(), sent);
        EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("network: no QtNetwork module")).size(), 1);
    }
    NetModule::set_file(module);
    const qint64 sent = Http::sent_count();
    std::optional<Http::Reply> reply;
    Http::send("GET", server.url(), {}, {}, 30, nullptr, [&reply](const Http::Reply& r) { reply = r; });
    // Nothing has pumped the event loop yet, so a request that was really sent can't have its
    // reply here, unlike the refused ones above.
    EXPECT_FALSE(reply.has_value());
    QElapsedTimer waited;
    waited.start();
    while (!reply && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->completed);
    EXPECT_EQ(reply->body, QByteArray(10, 'x'));
    EXPECT_EQ(Http::sent_count(), sent + 1);
}

}  // namespace
