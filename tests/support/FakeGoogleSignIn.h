#pragma once
#include "engine/Services.h"
#include "learner/signin/GoogleSessionBridge.h"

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

// The backend's side of Google sign-in: answers a check at once or when the test releases it, and
// holds a session for the subject it accepted.
class FakeGoogleBackend : public QObject, public GoogleSessionBridge {
    Q_OBJECT
public:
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
