#include "support/Jwt.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"

#include <QMessageAuthenticationCode>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace Jwt {

QByteArray base64url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

namespace {
QByteArray part(const nlohmann::json& value) { return base64url(QByteArray::fromStdString(value.dump())); }

nlohmann::json object_of(const QByteArray& text) {
    auto value = nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    return value.is_object() ? value : nlohmann::json();
}
}  // namespace

bool split(const QByteArray& token, Parts* out) {
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3) return false;
    const auto mode = QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors;
    auto header = QByteArray::fromBase64Encoding(parts[0], mode);
    auto claims = QByteArray::fromBase64Encoding(parts[1], mode);
    auto signature = QByteArray::fromBase64Encoding(parts[2], mode);
    if (!header || !claims || !signature) return false;
    out->signing_input = parts[0] + '.' + parts[1];
    out->header = object_of(header.decoded);
    out->claims = object_of(claims.decoded);
    out->signature = signature.decoded;
    return out->header.is_object() && out->claims.is_object();
}

QByteArray hs256(const nlohmann::json& claims, const QByteArray& secret) {
    const QByteArray input = part({{"alg", "HS256"}, {"typ", "JWT"}}) + '.' + part(claims);
    return input + '.' + base64url(QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256));
}

nlohmann::json verify_hs256(const QByteArray& token, const QByteArray& secret) {
    Parts p;
    if (!split(token, &p) || p.header.value("alg", "") != "HS256") return nullptr;
    const QByteArray expected = QMessageAuthenticationCode::hash(p.signing_input, secret, QCryptographicHash::Sha256);
    if (p.signature.size() != expected.size() ||
        CRYPTO_memcmp(p.signature.constData(), expected.constData(), size_t(expected.size())) != 0)
        return nullptr;
    return p.claims;
}

}  // namespace Jwt

namespace Jwt {

QByteArray rs256(const nlohmann::json& claims, EVP_PKEY* key) {
    const QByteArray input = part({{"alg", "RS256"}, {"typ", "JWT"}}) + '.' + part(claims);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t length = 0;
    QByteArray signature;
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(input.constData()),
                       size_t(input.size())) == 1) {
        signature.resize(qsizetype(length));
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.constData()), size_t(input.size()));
        signature.resize(qsizetype(length));
    }
    EVP_MD_CTX_free(ctx);
    return input + '.' + base64url(signature);
}

nlohmann::json verify_rs256(const QByteArray& token, EVP_PKEY* key) {
    Parts p;
    if (!split(token, &p) || p.header.value("alg", "") != "RS256") return nullptr;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(p.signature.constData()),
                                     size_t(p.signature.size()),
                                     reinterpret_cast<const unsigned char*>(p.signing_input.constData()),
                                     size_t(p.signing_input.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? p.claims : nlohmann::json();
}

}  // namespace Jwt

GoogleTestIssuer::GoogleTestIssuer() {
    // One key per test binary: making an RSA key is the slow part.
    static EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    _key = key;
}

GoogleTestIssuer::~GoogleTestIssuer() = default;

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
    if (!raw_nonce.isEmpty()) claims["nonce"] = Crypto::sha256_hex(raw_nonce.toUtf8()).toStdString();
    return Jwt::rs256(claims, _key);
}

QString FacebookTestIssuer::check(const QByteArray& token, const QString& raw_nonce) const {
    const nlohmann::json claims = Jwt::verify_rs256(token, _key);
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
