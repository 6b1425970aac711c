#pragma once
#include "engine/Services.h"
#include "learner/signin/FacebookTokenBridge.h"
#include "learner/signin/GoogleSessionBridge.h"
#include "support/Jwt.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>

// A Google sign-in plugin that records what it is asked and reports what the test says.
class FakeGooglePlugin : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void initialize(const QString& client_id) { calls << "initialize:" + client_id; }
    Q_INVOKABLE void signIn() { calls << "signIn"; }
    Q_INVOKABLE void signOut() { calls << "signOut"; }
signals:
    void sign_in_success_with_nonce(const QString& token, const QString& email, const QString& name,
                                    const QString& nonce);
    void sign_in_failed(const QString& message);
};

// The backend's side of sign-in: answers a Google check at once or when the test releases it, and
// holds a session for the subject it accepted; checks Facebook Limited Login tokens of the test
// issuer as the auth service would.
class FakeGoogleBackend : public QObject, public GoogleSessionBridge, public FacebookTokenBridge {
    Q_OBJECT
public:
    bool configured = true;
    QStringList facebook_checks;
    FacebookTestIssuer facebook;
    bool can_check_facebook_token() const override { return configured; }
    void test_facebook_sign_in(const QString& token, const QString& nonce, const QString& expected_id,
                               std::function<void(const QString&)> done) override {
        facebook_checks << expected_id;
        const QString id = facebook.check(token.toUtf8(), nonce);
        done(!id.isEmpty() && id == expected_id ? id : QString());
    }
    bool answer = true;
    bool hold = false;
    QString session_subject;
    QStringList checks;
    std::function<void()> pending;
    void test_google_sign_in(const QString& token, const QString& nonce, const QString& subject,
                             std::function<void(bool)> done) override {
        checks << token + "|" + nonce + "|" + subject;
        session_subject.clear();
        auto finish = [this, subject, done](bool ok) {
            if (ok) session_subject = subject;
            done(ok);
        };
        if (hold) pending = [finish, this] { finish(answer); };
        else finish(answer);
    }
    void test_google_sign_out() override { session_subject.clear(); }
    bool test_session_matches_google() const override {
        auto* google = Services::find(QStringLiteral("GoogleAuth"));
        return !session_subject.isEmpty() && google && google->property("account_id").toString() == session_subject;
    }
};

// An unsigned id token with the given claims (the service reads them; the backend checks them).
inline QString fake_id_token(const QByteArray& claims_json) {
    auto b64url = [](const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return b64url(R"({"alg":"RS256"})") + "." + b64url(claims_json) + ".sig";
}
