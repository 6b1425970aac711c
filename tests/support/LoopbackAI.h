#pragma once
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpSocket;

// The AI providers on loopback HTTPS: Gemini's generateContent, the chat completions of Groq,
// Cerebras and OpenRouter, and the AI proxy under /proxy (Gemini with `model=`, a chat provider
// with `provider=`). Each route answers from its script of replies, then with its default reply;
// a reply may be held until released or dropped (the network pulled). Every request is recorded.
class LoopbackAI : public QAbstractHttpServer {
    Q_OBJECT
public:
    enum class Route { Gemini, Groq, Cerebras, OpenRouter, Proxy, Unknown };

    struct Reply {
        int status = 200;
        QByteArray body;
        bool hold = false;  // kept until release_held() or drop_held()
    };
    struct Request {
        Route route = Route::Unknown;
        QString path;
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers;  // names in lower case
        nlohmann::json body;                    // null when the body is no JSON
        QByteArray raw_url;                     // the whole URL as it came, encoded
        qint64 frame = 0;                       // the frame clock's count when it came
        QString model() const;                  // from the path, the query or the body
        QString provider() const;               // the proxy's `provider=`
        QString header(const char* name) const { return QString::fromUtf8(headers.value(QByteArray(name).toLower())); }
    };

    explicit LoopbackAI(QObject* parent = nullptr);
    ~LoopbackAI() override;
    bool start();
    QString url() const;  // https://127.0.0.1:<port>
    QString proxy_url() const { return url() + QStringLiteral("/proxy"); }

    // Replies in order for a route, then its default.
    void script(Route route, std::vector<Reply> replies);
    void set_default(Route route, Reply reply) { _defaults[route] = std::move(reply); }
    // Decides a reply before the scripts; return false to leave the request to them.
    std::function<bool(const Request&, Reply&)> decide;

    int held_count() const { return int(_held.size()); }
    void release_held();
    void drop_held();  // closes the held connections unanswered

    std::vector<Request> requests;
    int count(Route route) const;

    // Reply bodies of the two shapes.
    static QByteArray gemini_reply(const QString& text);
    static QByteArray chat_reply(const QString& text);
    static Reply ok_gemini(const QString& text) { return {200, gemini_reply(text)}; }
    static Reply ok_chat(const QString& text) { return {200, chat_reply(text)}; }
    static Reply status(int code) { return {code, QByteArrayLiteral("{\"error\":{\"message\":\"refused\"}}")}; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Held {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        Reply reply;
    };
    Reply default_for(const Request& request) const;
    void answer(QHttpServerResponder& responder, const Reply& reply);

    std::map<Route, std::deque<Reply>> _scripts;
    std::map<Route, Reply> _defaults;
    std::vector<Held> _held;
    quint16 _port = 0;
};
