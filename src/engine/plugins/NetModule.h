#pragma once
#include "engine/Http.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QUrl;

// QtNetwork's transfers and sockets, behind plain interfaces. They live in a module of their own
// (libqalamiro_net) so a start does not load QtNetwork and what it links (proxies, Kerberos, TLS)
// before the first frame; the module is loaded at the first request. Without the module no request
// can be sent, as without a network.

// A listener on 127.0.0.1 at a port of its own; it stops listening when destroyed.
class NetLoopback {
public:
    virtual ~NetLoopback() = default;
    virtual quint16 port() const = 0;
};

// Form posts of one owner; those in flight end unreported when it is destroyed.
class NetClient {
public:
    virtual ~NetClient() = default;
    // done runs once: whether the reply came without error (an HTTP error status is one) and at
    // most max_body bytes of its body. Redirects are followed as a browser would.
    virtual void post_form(const QUrl& url, const QByteArray& form, qint64 max_body,
                           std::function<void(bool ok, const QByteArray& body)> done) = 0;
};

class NetModule {
public:
    virtual ~NetModule() = default;
    // One transfer of Http::send (redirects are not followed), without its time-out: the app counts
    // that on its frame clock and ends it with abort. Returns the transfer's object, which deletes
    // itself when it ends, or null when it could not be sent. done runs once, when it ends.
    virtual QObject* send(const QByteArray& method, const QUrl& url, const Http::Headers& headers,
                          const QByteArray& body, qint64 max_reply_bytes,
                          std::function<void(const Http::Reply&)> done) = 0;
    // Ends a transfer of send at once; it reports an incomplete reply.
    virtual void abort(QObject* transfer) = 0;
    virtual std::unique_ptr<NetClient> create_client() = 0;
    // Listens on loopback; null when it cannot. Each connection is answered by its first request
    // line: page is written back, the connection closed, then request is called with the line.
    // Connections are owned by owner and may outlive the listener.
    virtual std::unique_ptr<NetLoopback> listen_loopback(QObject* owner, const QByteArray& page,
                                                         std::function<void(const QByteArray& line)> request) = 0;

    // The module, loaded at the first call; null (with one warning) when it cannot be loaded.
    static NetModule* get();
    static QString file();  // beside the app unless set
    static void set_file(const QString& path);  // tests and benchmarks: where the build puts it
    static inline const QString FILE_NAME = QStringLiteral("libqalamiro_net.so");
    // The module's one entry, by this name; the name carries the interface's version.
    static constexpr const char* ENTRY_SYMBOL = "qalamiro_net_module_v1";
    using Entry = NetModule* (*)();
};
