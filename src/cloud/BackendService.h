#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "learner/signin/FacebookTokenBridge.h"
#include "learner/signin/GoogleSessionBridge.h"

class SupabaseSession;
struct RestResult;

// The global service `Backend`: the app's only client of its hosted Supabase project. It is
// configured from the packaged backend_default.json, and only when that names the project this
// build was made for; unconfigured, every operation reports that it is not available and no
// request of any kind is made.
class BackendService : public QObject, public GoogleSessionBridge, public FacebookTokenBridge {
    Q_OBJECT
public:
    using RestDone = std::function<void(const RestResult&)>;
    using Done = std::function<void(bool)>;

    explicit BackendService(QObject* parent = nullptr);
    ~BackendService() override;

    Q_INVOKABLE bool is_configured() const;
    Q_INVOKABLE QString current_week_id() const;
    Q_INVOKABLE QString cloud_student_id() const;

    // The bridge through which `GoogleAuth` opens, checks and drops the backend session.
    void test_google_sign_in(const QString& token, const QString& nonce, const QString& sub, Done done) override;
    Q_INVOKABLE void test_google_sign_out() override;
    Q_INVOKABLE bool test_session_matches_google() const override;
    // The check through which `FacebookAuth` verifies a Limited Login token.
    bool can_check_facebook_token() const override { return _session && is_configured(); }
    void test_facebook_sign_in(const QString& token, const QString& nonce, const QString& expected_id,
                               std::function<void(const QString&)> done) override;

    void _ensure_session(Done done);
    QStringList _headers(const QStringList& extra = {}) const;
    void _rest(const QString& method, const QString& path, const QByteArray& body, const QStringList& extra_headers,
               RestDone done);
    void _rest(const QString& method, const QString& path, RestDone done) {
        _rest(method, path, {}, {}, std::move(done));
    }
    static QString _friendly_error(const RestResult& result);

    static QString week_id_at(qint64 unix_seconds);
    static QString _now_iso();
    static QString _effective_stream();
    static QString _gen_token(int n);
    static QString _gen_code() { return _gen_token(6); }
    static QString _query_value(const QString& value);  // percent-encoded for a REST query
    static QString _deobfuscate(const QString& encoded);

    const QString& url() const { return _url; }
    const QString& anon_key() const { return _anon_key; }
    const QString& last_error() const { return _last_error; }
    SupabaseSession* session() const { return _session; }

private:
    void _load_config();

    QString _url;
    QString _anon_key;
    QString _last_error;
    SupabaseSession* _session = nullptr;
};
