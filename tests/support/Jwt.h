#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>

#include "server/Jwt.h"

struct evp_pkey_st;

// Stands for Google's sign-in: signs id tokens with a key of its own that the loopback backend
// checks them against, as the hosted auth service checks Google's.
class GoogleTestIssuer {
public:
    GoogleTestIssuer();
    ~GoogleTestIssuer();
    static constexpr const char* CLIENT_ID = "qalamiro-test.apps.googleusercontent.com";

    // An id token for sub, bound to the SHA-256 of raw_nonce, expiring lifetime seconds from now.
    QByteArray id_token(const QString& sub, const QString& raw_nonce, qint64 lifetime = 3600,
                        const QString& audience = QString::fromLatin1(CLIENT_ID)) const;
    // The id token Google answers a consent request with: the request's nonce copied as it was.
    QByteArray id_token_with_nonce_claim(const QString& sub, const QString& nonce_claim) const;
    // The claims of a token this issuer signed, or null.
    nlohmann::json verify(const QByteArray& token) const;

private:
    evp_pkey_st* _key = nullptr;
};

// Stands for Facebook's Limited Login: signs its tokens (issuer https://www.facebook.com, the
// app id as audience, the user id as subject, the SHA-256 of a raw nonce) with a key of its own,
// and checks them as the auth service does for the id-token grant with provider "facebook".
class FacebookTestIssuer {
public:
    FacebookTestIssuer();
    static constexpr const char* APP_ID = "424242424242";

    QByteArray limited_login_token(const QString& user_id, const QString& raw_nonce, qint64 lifetime = 3600,
                                   const QString& audience = QString::fromLatin1(APP_ID)) const;
    // The token's user id when this issuer signed it for the app, it has not expired, and the
    // nonce matches (a raw nonce exactly when the token carries one); empty otherwise.
    QString check(const QByteArray& token, const QString& raw_nonce) const;

private:
    evp_pkey_st* _key = nullptr;
};
