#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>

class QObject;

// HTTPS requests on the main loop, each with its own reply object and a time-out counted on the
// frame clock (so tests can let it run out by stepping frames).
namespace Http {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// The longest reply body a request takes unless it names its own cap.
constexpr qint64 MAX_REPLY_BYTES = 4 * 1024 * 1024;

struct Reply {
    bool started = false;    // the request could be sent at all
    bool completed = false;  // a whole reply came before the time-out, within the body's cap
    bool too_large = false;  // the body passed its cap: the transfer was stopped, the body is empty
    int status = 0;          // HTTP status, 0 when no reply came
    QByteArray body;
};

// Sends method (GET, POST, PATCH …) to url with exactly the given headers. done runs once, on the
// main loop, unless context is destroyed first. A reply body longer than max_reply_bytes (after
// decompression) ends the request as an error, before more of it is held in memory.
void send(const QByteArray& method, const QUrl& url, const Headers& headers, const QByteArray& body,
          double timeout_seconds, QObject* context, std::function<void(const Reply&)> done,
          qint64 max_reply_bytes = MAX_REPLY_BYTES);

// Requests sent so far by this process; benchmarks and tests read it.
qint64 sent_count();

}  // namespace Http
