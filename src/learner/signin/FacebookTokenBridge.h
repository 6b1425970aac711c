#pragma once
#include <QString>
#include <functional>

// What Facebook sign-in needs of the backend: have its auth service check a Facebook Limited
// Login token. The backend service implements it; sign-in finds it with a dynamic_cast of the
// service "Backend" and checks tokens through the Graph API without it.
class FacebookTokenBridge {
public:
    virtual ~FacebookTokenBridge() = default;
    virtual bool can_check_facebook_token() const = 0;  // the backend is configured
    // Answers once, later or at once, through done(the Facebook user id the auth service accepted,
    // which is expected_id; empty when it refused the token).
    virtual void test_facebook_sign_in(const QString& token, const QString& nonce, const QString& expected_id,
                                       std::function<void(const QString&)> done) = 0;
};
