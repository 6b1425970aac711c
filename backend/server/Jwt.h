#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

struct evp_pkey_st;

// JSON web tokens for the local backend: HS256 for its own access tokens, RS256 for id tokens.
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

// RS256 with an RSA key; kid, when given, goes into the header so a key set can name the key.
QByteArray rs256(const nlohmann::json& claims, evp_pkey_st* key, const QString& kid = {});
nlohmann::json verify_rs256(const QByteArray& token, evp_pkey_st* key);  // the claims, or null
QByteArray private_key_pem(evp_pkey_st* key);

}  // namespace Jwt

// An RSA signing key, made anew or read back from its PEM text.
class RsaKey {
public:
    RsaKey() = default;
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    static bool generate(RsaKey* out);
    bool load_pem(const QByteArray& pem);  // a private key
    QByteArray private_pem() const;
    // The public half as a JSON web key (kty, n, e) with kid, use and alg.
    nlohmann::json public_jwk(const QString& kid) const;
    evp_pkey_st* get() const { return _key; }

private:
    evp_pkey_st* _key = nullptr;
};
