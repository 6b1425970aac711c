#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class NetClient;
class NetLoopback;
class QTimer;

// Google sign-in where no native plugin exists (desktop): the installed-app flow in the system
// browser with a loopback redirect, PKCE and an OpenID nonce. It answers like the native plugin:
// the id token bound to the hash of the nonce it made, with the raw nonce for the backend's grant,
// or a failure with a message.
class DesktopGoogleSignIn : public QObject {
    Q_OBJECT
public:
    static inline const QString REGISTERED_NAME = QStringLiteral("QalaMiroGoogleSignIn");

    struct Endpoints {
        QUrl authorize{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
        QUrl token{QStringLiteral("https://oauth2.googleapis.com/token")};
        QString client_secret;  // desktop clients are given one; it is not a real secret
        int timeout_ms = 5 * 60 * 1000;
    };
    using Opener = std::function<bool(const QUrl&)>;

    // The opener shows the consent page; the system browser unless a test gives its own.
    explicit DesktopGoogleSignIn(Endpoints endpoints = default_endpoints(), Opener opener = {},
                                 QObject* parent = nullptr);
    ~DesktopGoogleSignIn() override;

    // The client secret comes from the environment, never from the source.
    static Endpoints default_endpoints();

    Q_INVOKABLE void initialize(const QString& web_client_id);
    Q_INVOKABLE void signInWithGoogleButton();
    Q_INVOKABLE void signOut();

signals:
    void sign_in_success_with_nonce(const QString& token, const QString& email, const QString& display_name,
                                    const QString& nonce);
    void sign_in_failed(const QString& message);

private:
    void on_redirect(int attempt, const QByteArray& request_line);
    void exchange(const QString& code);
    void fail(const QString& message);
    void stop_listening();

    Endpoints _endpoints;
    Opener _opener;
    QString _client_id;
    std::unique_ptr<NetClient> _net;  // made at the first sign-in, so a start makes no network objects
    std::unique_ptr<NetLoopback> _server;
    QTimer* _timeout;
    QString _state, _nonce, _verifier, _redirect;
    int _attempt = 0;
};
