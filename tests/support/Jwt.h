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
    // The claims of a token this issuer signed, or null.
    nlohmann::json verify(const QByteArray& token) const;

private:
    evp_pkey_st* _key = nullptr;
};
