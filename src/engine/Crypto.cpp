#include "engine/Crypto.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace Crypto {

namespace {
constexpr char MAGIC[] = "QLS1";
constexpr int MAGIC_LEN = 4;
constexpr int SALT_LEN = 16;
constexpr int NONCE_LEN = 12;
constexpr int TAG_LEN = 16;
constexpr int KEY_LEN = 32;
// The passwords here are derived from keys, not typed by people, so heavy stretching buys little
// and each session save would cost a phone a noticeable pause.
constexpr int PBKDF2_ROUNDS = 10000;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool derive_key(const QByteArray& password, const QByteArray& salt, unsigned char* key) {
    return PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), PBKDF2_ROUNDS,
                             EVP_sha256(), KEY_LEN, key) == 1;
}

constexpr qsizetype QT_DIGEST_MAX_BYTES = 1024;
const unsigned char* u8(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
}  // namespace

QString sha256_hex(const QByteArray& bytes) {
    // OpenSSL's digest uses the processor's SHA instructions: several times Qt's own on the
    // stores that fingerprint whole files. Short texts (names, ids) take Qt's: the first call into
    // OpenSSL sets up its providers (a couple of milliseconds), which a start need not wait for.
    if (bytes.size() <= QT_DIGEST_MAX_BYTES)
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QByteArray hmac_sha256(const QByteArray& key, const QByteArray& message) {
    // OpenSSL's, which uses the processor's SHA instructions: a request body of a megabyte or more
    // is keyed in a millisecond.
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), u8(message), size_t(message.size()),
              reinterpret_cast<unsigned char*>(out.data()), &length))
        return {};
    out.resize(int(length));
    return out;
}

namespace {
QByteArray xor_with(QByteArray bytes, const QByteArray& key) {
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}
}  // namespace

QString xor_obfuscate(const QByteArray& plain, const QByteArray& key) {
    if (plain.isEmpty() || key.isEmpty()) return {};
    return QString::fromLatin1(xor_with(plain, key).toBase64());
}

QByteArray xor_deobfuscate(const QString& encoded, const QByteArray& key) {
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || key.isEmpty()) return {};
    return xor_with(decoded.decoded, key);
}

QByteArray secure_random_bytes(int n) {
    QByteArray out(n, '\0');
    if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), n) != 1) return {};
    return out;
}

bool secure_random_below(uint32_t bound, uint32_t* out) {
    if (bound == 0) return false;
    // Values at or above the largest multiple of bound are drawn again.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    for (;;) {
        uint32_t v = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1) return false;
        if (v < limit) {
            *out = v % bound;
            return true;
        }
    }
}

QByteArray seal(const QByteArray& plain, const QByteArray& password) {
    const QByteArray salt = secure_random_bytes(SALT_LEN);
    const QByteArray nonce = secure_random_bytes(NONCE_LEN);
    unsigned char key[KEY_LEN];
    if (salt.isEmpty() || nonce.isEmpty() || !derive_key(password, salt, key)) return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(TAG_LEN, '\0');
    int len = 0;
    int tail = 0;
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key, u8(nonce)) == 1 &&
        // The header is authenticated too, so no part of the file can be swapped.
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(MAGIC), MAGIC_LEN) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len, u8(plain),
                          int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + len, &tail) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_LEN, tag.data()) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return {};
    return QByteArray(MAGIC, MAGIC_LEN) + salt + nonce + cipher + tag;
}

bool open_sealed(const QByteArray& sealed, const QByteArray& password, QByteArray* plain) {
    const int header = MAGIC_LEN + SALT_LEN + NONCE_LEN;
    if (sealed.size() < header + TAG_LEN || !sealed.startsWith(QByteArray(MAGIC, MAGIC_LEN))) return false;
    const QByteArray salt = sealed.mid(MAGIC_LEN, SALT_LEN);
    const QByteArray nonce = sealed.mid(MAGIC_LEN + SALT_LEN, NONCE_LEN);
    const QByteArray cipher = sealed.mid(header, sealed.size() - header - TAG_LEN);
    QByteArray tag = sealed.right(TAG_LEN);
    unsigned char key[KEY_LEN];
    if (!derive_key(password, salt, key)) return false;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(cipher.size(), '\0');
    int len = 0;
    int tail = 0;
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key, u8(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(MAGIC), MAGIC_LEN) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, u8(cipher),
                          int(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_LEN, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &tail) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return false;
    if (plain) *plain = out;
    return true;
}

}  // namespace Crypto
