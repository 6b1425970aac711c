#pragma once
#include <QString>
#include <functional>

// What Google sign-in needs of the backend: open a backend session from a Google id token and
// check that the session held belongs to the same Google account. The backend service implements
// it; sign-in finds it with a dynamic_cast of the service "Backend" and works without it.
class GoogleSessionBridge {
public:
    virtual ~GoogleSessionBridge() = default;
    // Answers once, later or at once, through done(verified).
    virtual void test_google_sign_in(const QString& token, const QString& nonce, const QString& subject,
                                     std::function<void(bool)> done) = 0;
    virtual void test_google_sign_out() = 0;
    virtual bool test_session_matches_google() const = 0;
};
