/*
 * Builds, splits and checks compact JSON web tokens, and holds the RSA key for RS256. Signing and
 * checking meet in the text header.claims, both base64url: hs256() and rs256() sign that text, and
 * split() takes it unchanged out of a received token so the check covers the same bytes. Claims
 * leave the verify functions only after the header names the expected algorithm and the signature
 * matches; otherwise the result is a JSON null. RsaKey owns its OpenSSL key and lends it through
 * get(), so it must outlive the use of that pointer.
 */
#include "server/Jwt.h"

#include <QList>
#include <QMessageAuthenticationCode>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace Jwt {

QByteArray base64url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

namespace {
QByteArray part(const nlohmann::json& value) { return base64url(QByteArray::fromStdString(value.dump())); }

// Parsing runs with exceptions off, so bad JSON comes back as a discarded value. That, and
// well-formed JSON such as [1] or 7, becomes null here, which split() then rejects.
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
    // Taken from the received text, not encoded anew from the parsed JSON: dump() may order or
    // space the keys differently, and the signature would no longer match.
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
    // Sizes are compared first because CRYPTO_memcmp reads expected.size() bytes, 32 for SHA-256,
    // from both buffers. Its running time does not depend on where the bytes differ.
    if (p.signature.size() != expected.size() ||
        CRYPTO_memcmp(p.signature.constData(), expected.constData(), size_t(expected.size())) != 0)
        return nullptr;
    return p.claims;
}

QByteArray rs256(const nlohmann::json& claims, EVP_PKEY* key, const QString& kid) {
    nlohmann::json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    if (!kid.isEmpty()) header["kid"] = kid.toStdString();
    const QByteArray input = part(header) + '.' + part(claims);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t length = 0;
    QByteArray signature;
    // The first EVP_DigestSign, with no output buffer, only reports the room needed, 256 bytes for
    // a 2048-bit key; the second fills it and sets the real length.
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
    if (!key || !split(token, &p) || p.header.value("alg", "") != "RS256") return nullptr;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Both calls return 1 for success and 0 or a negative number otherwise, so a plain truth test
    // would take an error for a match.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(p.signature.constData()),
                                     size_t(p.signature.size()),
                                     reinterpret_cast<const unsigned char*>(p.signing_input.constData()),
                                     size_t(p.signing_input.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? p.claims : nlohmann::json();
}

QByteArray private_key_pem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into memory the BIO owns, so the bytes are copied before BIO_free.
    QByteArray out(data, int(n));
    BIO_free(bio);
    return out;
}

}  // namespace Jwt

RsaKey::~RsaKey() {
    if (_key) EVP_PKEY_free(_key);
}

bool RsaKey::generate(RsaKey* out) {
    if (out->_key) EVP_PKEY_free(out->_key);
    out->_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    return out->_key != nullptr;
}

bool RsaKey::load_pem(const QByteArray& pem) {
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        if (key) EVP_PKEY_free(key);
        return false;
    }
    // The held key is given up only once the new one has parsed and proved to be RSA; a failed
    // load leaves it in place.
    if (_key) EVP_PKEY_free(_key);
    _key = key;
    return true;
}

QByteArray RsaKey::private_pem() const { return _key ? Jwt::private_key_pem(_key) : QByteArray(); }

nlohmann::json RsaKey::public_jwk(const QString& kid) const {
    // Unsigned big-endian bytes with no leading zero, as a JSON web key wants them: the exponent
    // 65537 is 01 00 01 and becomes AQAB.
    auto number = [this](const char* name) {
        BIGNUM* bn = nullptr;
        QByteArray bytes;
        if (_key && EVP_PKEY_get_bn_param(_key, name, &bn) == 1) {
            bytes.resize(BN_num_bytes(bn));
            BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
        }
        BN_free(bn);
        return Jwt::base64url(bytes).toStdString();
    };
    return {{"kty", "RSA"}, {"kid", kid.toStdString()}, {"use", "sig"}, {"alg", "RS256"},
            {"n", number(OSSL_PKEY_PARAM_RSA_N)}, {"e", number(OSSL_PKEY_PARAM_RSA_E)}};
}
