/*
 * A loopback HTTPS server that answers for several AI providers and a proxy on one port, telling
 * them apart by path. handleRequest records a request, finds its route and picks the reply: the
 * decide hook first, then the route's script, then its default. Replies marked hold wait with
 * their open connection until release_held answers them or drop_held cuts them off. start() must
 * succeed before url() names a usable port.
 */
#include "support/LoopbackAI.h"

#include "support/TestTls.h"

#include "engine/FrameClock.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QTcpSocket>

using nlohmann::json;

namespace {
// Captures the model name, so "/v1beta/models/abc:generateContent" gives "abc". The character
// class stops the name at a slash or colon.
const QRegularExpression GEMINI_PATH(QStringLiteral("^/v1beta/models/([^/:]+):generateContent$"));
}

// Looks in the path, then the query, then the JSON body, and the first hit wins. Empty when none
// of them names a model.
QString LoopbackAI::Request::model() const {
    const QRegularExpressionMatch m = GEMINI_PATH.match(path);
    if (m.hasMatch()) return QUrl::fromPercentEncoding(m.captured(1).toUtf8());
    if (query.hasQueryItem(QStringLiteral("model"))) return query.queryItemValue(QStringLiteral("model"), QUrl::FullyDecoded);
    if (body.is_object() && body.contains("model") && body["model"].is_string())
        return QString::fromStdString(body["model"].get<std::string>());
    return {};
}

QString LoopbackAI::Request::provider() const { return query.queryItemValue(QStringLiteral("provider"), QUrl::FullyDecoded); }

LoopbackAI::LoopbackAI(QObject* parent) : QAbstractHttpServer(parent) {
    _defaults[Route::Gemini] = ok_gemini(QStringLiteral("رد Gemini"));
    _defaults[Route::Groq] = ok_chat(QStringLiteral("رد Groq"));
    _defaults[Route::Cerebras] = ok_chat(QStringLiteral("رد Cerebras"));
    _defaults[Route::OpenRouter] = ok_chat(QStringLiteral("رد OpenRouter"));
}

// Held responders are let go here, while the server base is still alive.
LoopbackAI::~LoopbackAI() { drop_held(); }

bool LoopbackAI::start() {
    const TestTls& tls = TestTls::shared();
    tls.trust();
    sslSetup(tls.server_certificate, tls.server_key);
    // Port 0 lets the system choose a free port, so test runs side by side don't collide. A result
    // of 0 means listening failed.
    _port = listen(QHostAddress::LocalHost, 0);
    return _port != 0;
}

QString LoopbackAI::url() const { return QStringLiteral("https://127.0.0.1:%1").arg(_port); }

// Adds to what is already queued, so a second call continues the script. Once the queue runs out,
// the route falls back to its default.
void LoopbackAI::script(Route route, std::vector<Reply> replies) {
    auto& queue = _scripts[route];
    for (Reply& reply : replies) queue.push_back(std::move(reply));
}

int LoopbackAI::count(Route route) const {
    return int(std::count_if(requests.begin(), requests.end(), [route](const Request& r) { return r.route == route; }));
}

QByteArray LoopbackAI::gemini_reply(const QString& text) {
    const json reply = {{"candidates", json::array({{{"content", {{"role", "model"}, {"parts", json::array({{{"text", text.toStdString()}}})}}},
                                                      {"finishReason", "STOP"}}})}};
    return QByteArray::fromStdString(reply.dump());
}

QByteArray LoopbackAI::chat_reply(const QString& text) {
    const json reply = {{"id", "chatcmpl-1"},
                        {"object", "chat.completion"},
                        {"choices", json::array({{{"index", 0},
                                                  {"message", {{"role", "assistant"}, {"content", text.toStdString()}}},
                                                  {"finish_reason", "stop"}}})}};
    return QByteArray::fromStdString(reply.dump());
}

LoopbackAI::Reply LoopbackAI::default_for(const Request& request) const {
    // Unknown has no default of its own and at() would throw for it, so Gemini's is used.
    if (request.route != Route::Proxy) return _defaults.at(request.route == Route::Unknown ? Route::Gemini : request.route);
    // The proxy answers as the provider it forwards to.
    const QString provider = request.provider();
    if (provider == QLatin1String("groq")) return _defaults.at(Route::Groq);
    if (provider == QLatin1String("cerebras")) return _defaults.at(Route::Cerebras);
    if (provider == QLatin1String("openrouter")) return _defaults.at(Route::OpenRouter);
    return _defaults.at(Route::Gemini);
}

void LoopbackAI::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Reached when handleRequest returns false, that is for an unknown path or a method other than
    // POST.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

bool LoopbackAI::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Request r;
    r.path = request.url().path();
    r.query = request.query();
    r.raw_url = request.url().toEncoded();
    r.frame = FrameClock::instance().frame_count();
    // Names are stored in lower case, so a lookup must use lower case whatever the client sent.
    for (const auto& [key, value] : request.headers()) r.headers.insert(key.toLower(), value);
    r.body = json::parse(request.body().toStdString(), nullptr, false);
    // An empty or malformed body becomes null, which model() passes over.
    if (r.body.is_discarded()) r.body = nullptr;
    if (GEMINI_PATH.match(r.path).hasMatch())
        r.route = Route::Gemini;
    else if (r.path == QLatin1String("/openai/v1/chat/completions"))
        r.route = Route::Groq;
    else if (r.path == QLatin1String("/v1/chat/completions"))
        r.route = Route::Cerebras;
    else if (r.path == QLatin1String("/api/v1/chat/completions"))
        r.route = Route::OpenRouter;
    else if (r.path == QLatin1String("/proxy") || r.path.startsWith(QLatin1String("/proxy/")))
        r.route = Route::Proxy;
    // Recorded before the check below, so a test can also see the requests that end in a 404.
    requests.push_back(r);
    if (r.route == Route::Unknown || request.method() != QHttpServerRequest::Method::Post) return false;
    Reply reply;
    // When decide returns true the script is left untouched. When it returns false, whatever it
    // put in reply is overwritten.
    if (!decide || !decide(r, reply)) {
        auto& queue = _scripts[r.route];
        if (queue.empty()) {
            reply = default_for(r);
        } else {
            reply = std::move(queue.front());
            queue.pop_front();
        }
    }
    // Kept on the heap because a held responder has to outlive this call.
    auto responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
    if (reply.hold) {
        // QPointer turns null once the socket is deleted, which is how a client that hung up is
        // noticed later.
        _held.push_back({std::move(responder), QPointer<QTcpSocket>(socket), reply});
        return true;
    }
    answer(*responder, reply);
    return true;
}

void LoopbackAI::answer(QHttpServerResponder& responder, const Reply& reply) {
    const auto status = QHttpServerResponder::StatusCode(reply.status);
    if (reply.body.isEmpty())
        responder.write(status);
    else
        responder.write(reply.body, "application/json", status);
}

void LoopbackAI::release_held() {
    // Taken out of the member first, so a request held while these are being answered joins a
    // fresh list and can't disturb the loop.
    std::vector<Held> held = std::move(_held);
    _held.clear();
    for (Held& h : held) {
        if (!h.socket) {
            // The client hung up; its responder must not touch the socket that is gone.
            (void)h.responder.release();
            continue;
        }
        answer(*h.responder, h.reply);
    }
}

void LoopbackAI::drop_held() {
    std::vector<Held> held = std::move(_held);
    _held.clear();
    for (Held& h : held) {
        // Closes the connection at once, so the client sees a network failure and not an HTTP
        // status.
        if (h.socket) h.socket->abort();
        (void)h.responder.release();  // its destructor would answer on the closed connection
    }
}
