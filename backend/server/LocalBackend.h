#pragma once
#include "server/BackendServer.h"
#include "server/Jwt.h"

class QUrlQuery;

// The backend of the local stack: the hosted services' routes over a kept database, and a sign-in
// provider standing where Google stands (OpenID Connect discovery, an authorize page, the token
// endpoint and the key set). It signs in whoever types a name and an e-mail, so it listens on
// loopback only and only this backend trusts its issuer. Its keys, accounts and refresh tokens live
// in one state file, so sessions and learners survive a restart.
class LocalBackend : public BackendServer {
    Q_OBJECT
public:
    static constexpr const char* CLIENT_ID = "qalamiro-local";

    // state_path is read now (made on first use); false from ok() when it cannot be read or made.
    LocalBackend(const QString& conninfo, const QString& state_path, QObject* parent = nullptr);
    ~LocalBackend() override;
    bool ok() const { return _ok; }
    QString error() const { return _error; }
    QString issuer() const;  // <url>/oidc
    // What the app's local settings file holds for this backend.
    nlohmann::json app_settings() const;

    // The authorize page's texts.
    static const char* const PAGE_TITLE;
    static const char* const MSG_BAD_REQUEST;
    static const char* const MSG_BAD_PERSON;

protected:
    Identity check_id_token(const std::string& provider, const nlohmann::json& body) override;
    bool handle_other(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void state_changed() override;

public:
    struct Stored;  // what the state file held

private:
    LocalBackend(const QString& conninfo, const QString& state_path, Stored stored, QObject* parent);
    struct Person {
        QString sub;
        QString name;
        QString email;
    };
    struct Code {
        QString sub;
        QString client_id;
        QString redirect_uri;
        QString nonce;
        QString challenge;
        qint64 expires = 0;
    };
    Response discovery() const;
    Response authorize_page(const QUrlQuery& params, const char* error = nullptr) const;
    Response authorize_submit(const QHttpServerRequest& request);
    Response token(const QHttpServerRequest& request);
    static bool valid_authorize(const QUrlQuery& params);
    void prune_codes();  // drops the expired ones
    bool save();

    QString _state_path;
    RsaKey _key;
    QString _kid;
    QByteArray _secret;
    std::vector<Person> _people;
    QHash<QString, Code> _codes;
    bool _ok = false;
    QString _error;
    bool _loading = true;
};
