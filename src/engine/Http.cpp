#include "engine/Http.h"

#include "engine/FrameClock.h"
#include "engine/plugins/NetModule.h"

#include <QPointer>

namespace Http {

namespace {
qint64 g_sent = 0;
}  // namespace

// The transfer itself is the network module's; the time-out is counted here, on the frame clock.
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
    NetModule* net = NetModule::get();
    QObject* transfer = net ? net->send(method, url, headers, body, max_reply_bytes, finish) : nullptr;
    if (!transfer) {
        finish(Reply{});
        return;
    }
    ++g_sent;
    // The time-out belongs to the transfer, so it dies with it; aborting reports an incomplete reply.
    FrameTimer::once(transfer, timeout_seconds, [net, transfer] { net->abort(transfer); });
}

qint64 sent_count() { return g_sent; }

}  // namespace Http
