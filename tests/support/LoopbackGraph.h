#pragma once
#include <QAbstractHttpServer>
#include <QHash>
#include <QString>

class QTcpSocket;

// Facebook's Graph API on loopback HTTPS, for the access-token check: it issues opaque user
// access tokens for an app and answers GET /app and GET /me for a bearer token it issued and that
// has not expired, with Graph's OAuth error (status 400, code 190) for any other.
class LoopbackGraph : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr const char* APP_ID = "424242424242";

    explicit LoopbackGraph(QObject* parent = nullptr);
    bool start();
    QString url() const;  // https://127.0.0.1:<port>

    QString issue_token(const QString& user_id, const QString& app_id = QString::fromLatin1(APP_ID),
                        qint64 lifetime = 3600);
    int requests = 0;
    QStringList paths;  // the paths asked, in order

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Token {
        QString user_id, app_id;
        qint64 expires_at = 0;
    };
    QHash<QString, Token> _tokens;
    quint16 _port = 0;
};
