#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>

struct evp_pkey_st;

// JSON web tokens for the loopback backend: HS256 for its own access tokens, RS256 for the test
// Google issuer's id tokens.
namespace Jwt {

QByteArray base64url(const QByteArray& bytes);
// The decoded parts of a token and the text its signature covers; false when malformed.
struct Parts {
    QByteArray signing_input;
    nlohmann::json header;
    nlohmann::json claims;
    QByteArray signature;
};
bool split(const QByteArray& token, Parts* out);
QByteArray hs256(const nlohmann::json& claims, const QByteArray& secret);
// The claims of a well-signed HS256 token, or null.
nlohmann::json verify_hs256(const QByteArray& token, const QByteArray& secret);

}  // namespace Jwt

// RS256 signing and checking with an issuer's key.
namespace Jwt {
QByteArray rs256(const nlohmann::json& claims, evp_pkey_st* key);
nlohmann::json verify_rs256(const QByteArray& token, evp_pkey_st* key);  // the claims, or null
}  // namespace Jwt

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
