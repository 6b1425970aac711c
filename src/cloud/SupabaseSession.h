#pragma once
#include <QObject>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

// The learner's session with the backend's auth service: obtained from a Google id token, kept in
// an encrypted cache file that opens only on this device, refreshed shortly before it expires and
// dropped when it no longer matches the Google account of `GoogleAuth`. Owned by `Backend`.
class SupabaseSession : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool)>;

    explicit SupabaseSession(QObject* parent = nullptr);

    void configure(const QString& url, const QString& key);
    void _load_cache();
    // A usable access token, refreshed when needed; callers arriving during a refresh or sign-in
    // share its outcome.
    void ensure_session(Done done);
    void sign_in_google(const QString& token, const QString& nonce, const QString& expected_subject, Done done);
    // Has the auth service check a Facebook Limited Login token through the id-token grant:
    // done(expected_id) when it accepted the token as that Facebook user, done("") otherwise.
    // The session held is left as it is; the grant's tokens are not kept.
    void check_facebook_token(const QString& token, const QString& nonce, const QString& expected_id,
                              std::function<void(const QString&)> done);
    void clear_session();

    const QString& project_url() const { return _project_url; }
    const QString& public_key() const { return _public_key; }
    const QString& access_token() const { return _access_token; }
    const QString& refresh_token() const { return _refresh_token; }
    const QString& user_id() const { return _user_id; }
    const QString& google_subject() const { return _google_subject; }
    qint64 expires_at() const { return _expires_at; }
    const QString& last_error() const { return _last_error; }
    int generation() const { return _generation; }
    bool busy() const { return _busy; }

    QString cache_path() const;  // empty without a project URL
    // `account_id` of the `GoogleAuth` service; nullopt when that service is absent.
    static std::optional<QString> google_account_id();

signals:
    void session_ready(bool success);

private:
    struct AuthResult;
    void _request(const QString& path, const nlohmann::json& body, std::function<void(const AuthResult&)> done);
    bool _accept_session(const nlohmann::json& reply);
    bool _save_cache();
    QByteArray _cache_password() const;
    void _forget_tokens();

    QString _project_url;
    QString _public_key;
    QString _access_token;
    QString _refresh_token;
    QString _user_id;
    QString _google_subject;
    qint64 _expires_at = 0;
    QString _last_error;
    bool _loaded = false;
    bool _busy = false;
    bool _cache_invalid = false;
    int _generation = 0;
};
