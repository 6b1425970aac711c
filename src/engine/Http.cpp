#include "engine/Http.h"

#include "engine/FrameClock.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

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
          double timeout_seconds, QObject* context, std::function<void(const Reply&)> done) {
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
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        Reply r;
        r.started = true;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isOpen()) r.body = reply->readAll();
        const auto error = reply->error();
        // An HTTP error status is still a complete reply; transport failures (codes below the
        // content range: refused, time-out, aborted, TLS) are not.
        r.completed = r.status != 0 && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied);
        reply->deleteLater();
        finish(r);
    });
}

qint64 sent_count() { return g_sent; }

}  // namespace Http
