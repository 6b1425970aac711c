#include "engine/Http.h"

#include "engine/FrameClock.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace Http {

namespace {
qint64 g_sent = 0;

QNetworkAccessManager& manager() {
    static QNetworkAccessManager* nam = [] {
        auto* m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return m;
    }();
    return *nam;
}
}  // namespace

void send(const QByteArray& method, const QUrl& url, const Headers& headers, const QByteArray& body,
          double timeout_seconds, QObject* context, std::function<void(const Reply&)> done,
          qint64 max_reply_bytes) {
    QPointer<QObject> guard(context);
    const bool has_context = context != nullptr;
    auto finish = [guard, has_context, done](const Reply& r) {
        if (has_context && !guard) return;
        if (done) done(r);
    };
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        finish(Reply{});
        return;
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    auto* buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    QNetworkReply* reply = manager().sendCustomRequest(request, method, buffer);
    if (!reply) {
        delete buffer;
        finish(Reply{});
        return;
    }
    buffer->setParent(reply);
    ++g_sent;
    // The time-out belongs to the reply, so it dies with it; aborting reports an incomplete reply.
    FrameTimer::once(reply, timeout_seconds, [reply] { reply->abort(); });
    // The body is taken as it arrives, so Qt's own buffer never holds more than one chunk of it.
    struct Received {
        QByteArray body;
        bool too_large = false;
    };
    auto received = std::make_shared<Received>();
    const qint64 cap = std::max<qint64>(0, max_reply_bytes);
    auto refuse = [reply, received] {
        received->too_large = true;
        received->body = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, received, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!received->too_large && length.isValid() && length.toLongLong() > cap) refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, cap, received, refuse] {
        if (received->too_large) return;
        received->body += reply->read(cap + 1 - received->body.size());
        if (received->body.size() > cap) refuse();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, cap, received, finish] {
        Reply r;
        r.started = true;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!received->too_large && reply->isOpen()) {
            received->body += reply->read(cap + 1 - received->body.size());
            if (received->body.size() > cap) received->too_large = true;
        }
        r.too_large = received->too_large;
        if (!r.too_large) r.body = std::move(received->body);
        const auto error = reply->error();
        // An HTTP error status is still a complete reply; transport failures (codes below the
        // content range: refused, time-out, aborted, TLS) and an oversized body are not.
        r.completed = !r.too_large && r.status != 0 &&
                      (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied);
        reply->deleteLater();
        finish(r);
    });
}

qint64 sent_count() { return g_sent; }

}  // namespace Http
