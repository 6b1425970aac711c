/*
 * Two test issuers sign RS256 tokens with RSA keys made at run time and check tokens against those
 * same keys. Each constructor picks up its class's key, the token methods stamp issue and expiry
 * times from Clock, and verify or check reads the claims back. A raw nonce goes into a token as
 * its SHA-256 hex digest, except where the caller supplies the finished claim.
 */
#include "support/Jwt.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"

#include <openssl/evp.h>

GoogleTestIssuer::GoogleTestIssuer() {
    // One key per test binary: making an RSA key is the slow part.
    static EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    // The static key is shared by the issuers of this class, so a token signed by one instance
    // verifies with another. It outlives them, and the destructor does not free it.
    _key = key;
}

GoogleTestIssuer::~GoogleTestIssuer() = default;

// A negative lifetime makes a token that has already expired: -10 puts exp ten seconds before iat.
QByteArray GoogleTestIssuer::id_token(const QString& sub, const QString& raw_nonce, qint64 lifetime,
                                      const QString& audience) const {
    const qint64 now = Clock::instance().unix_seconds();
    return Jwt::rs256({{"iss", "https://accounts.google.com"},
                       {"aud", audience.toStdString()},
                       {"sub", sub.toStdString()},
                       {"email", (sub + QStringLiteral("@example.com")).toStdString()},
                       {"iat", now},
                       {"exp", now + lifetime},
                       {"nonce", Crypto::sha256_hex(raw_nonce.toUtf8()).toStdString()}},
                      _key);
}

// No hash is applied here, so a claim meant to match a raw nonce must be passed in as its digest.
QByteArray GoogleTestIssuer::id_token_with_nonce_claim(const QString& sub, const QString& nonce_claim) const {
    const qint64 now = Clock::instance().unix_seconds();
    return Jwt::rs256({{"iss", "https://accounts.google.com"},
                       {"aud", CLIENT_ID},
                       {"sub", sub.toStdString()},
                       {"email", (sub + QStringLiteral("@example.com")).toStdString()},
                       {"name", "Amina"},
                       {"iat", now},
                       {"exp", now + 3600},
                       {"nonce", nonce_claim.toStdString()}},
                      _key);
}

nlohmann::json GoogleTestIssuer::verify(const QByteArray& token) const { return Jwt::verify_rs256(token, _key); }

FacebookTestIssuer::FacebookTestIssuer() {
    // A key of its own: a token of the Google issuer must not pass for one of Facebook.
    static EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    _key = key;
}

QByteArray FacebookTestIssuer::limited_login_token(const QString& user_id, const QString& raw_nonce, qint64 lifetime,
                                                   const QString& audience) const {
    const qint64 now = Clock::instance().unix_seconds();
    nlohmann::json claims = {{"iss", "https://www.facebook.com"},
                             {"aud", audience.toStdString()},
                             {"sub", user_id.toStdString()},
                             {"name", "Facebook " + user_id.toStdString()},
                             {"email", (user_id + QStringLiteral("@facebook.example")).toStdString()},
                             {"iat", now},
                             {"exp", now + lifetime}};
    // An empty raw nonce leaves the claim out instead of hashing an empty string, because check()
    // goes by whether the claim is present.
    if (!raw_nonce.isEmpty()) claims["nonce"] = Crypto::sha256_hex(raw_nonce.toUtf8()).toStdString();
    return Jwt::rs256(claims, _key);
}

QString FacebookTestIssuer::check(const QByteArray& token, const QString& raw_nonce) const {
    const nlohmann::json claims = Jwt::verify_rs256(token, _key);
    // The object test comes first because value() throws on a null result. A token with exp 1000
    // passes at second 999 and is refused at 1000.
    if (!claims.is_object() || claims.value("iss", "") != "https://www.facebook.com" ||
        claims.value("aud", "") != APP_ID || claims.value("exp", qint64(0)) <= Clock::instance().unix_seconds())
        return {};
    // As the auth service: a nonce is passed exactly when the token carries one, and must match.
    const bool token_has_nonce = claims.contains("nonce");
    if (token_has_nonce != !raw_nonce.isEmpty()) return {};
    if (token_has_nonce && claims.value("nonce", "") != Crypto::sha256_hex(raw_nonce.toUtf8()).toStdString())
        return {};
    return QString::fromStdString(claims.value("sub", ""));
}
