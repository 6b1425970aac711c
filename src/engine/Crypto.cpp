#include "engine/Crypto.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QLibrary>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>

// Only for the types and constants: the functions come from the library loaded at first need.
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The sanitizers' runtime stops a process that asks for deep binding.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QALAMIRO_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QALAMIRO_SANITIZED
#endif
#endif

namespace Crypto {

namespace {

// OpenSSL is loaded as Qt's own TLS backend loads it, at its first need rather than by the loader
// at every start (mapping and relocating it cost a start a couple of milliseconds), and it stays
// loaded. Each function is resolved once, by its exact declared type.
struct Libcrypto {
    decltype(&::EVP_sha256) EVP_sha256;
    decltype(&::EVP_Digest) EVP_Digest;
    decltype(&::HMAC) HMAC;
    decltype(&::RAND_bytes) RAND_bytes;
    decltype(&::PKCS5_PBKDF2_HMAC) PKCS5_PBKDF2_HMAC;
    decltype(&::EVP_aes_256_gcm) EVP_aes_256_gcm;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free;
    decltype(&::EVP_CIPHER_CTX_ctrl) EVP_CIPHER_CTX_ctrl;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate;
    decltype(&::EVP_EncryptFinal_ex) EVP_EncryptFinal_ex;
    decltype(&::EVP_DecryptInit_ex) EVP_DecryptInit_ex;
    decltype(&::EVP_DecryptUpdate) EVP_DecryptUpdate;
    decltype(&::EVP_DecryptFinal_ex) EVP_DecryptFinal_ex;
    decltype(&::OPENSSL_cleanse) OPENSSL_cleanse;
};

// Plain statics with nothing to destroy, as a worker thread may still hash while the app exits.
QBasicMutex load_mutex;
std::atomic<bool> load_tried{false};
std::atomic<const Libcrypto*> loaded{nullptr};

QString& library_file_setting() {  // set by tests; empty for the system's
    static QString path;
    return path;
}

template <typename F>
bool resolve(QLibrary& library, const char* name, F* out, QString* error) {
    *out = reinterpret_cast<F>(library.resolve(name));
    if (!*out && error->isEmpty()) *error = library.errorString();
    return *out != nullptr;
}

const Libcrypto* load(const QString& file) {
    QLibrary library;
    if (file.isEmpty())
        library.setFileNameAndVersion(QStringLiteral("crypto"), 3);
    else
        library.setFileName(file);
#ifndef QALAMIRO_SANITIZED
    // Its own symbols first: at load libcrypto binds about a thousand references, mostly to
    // itself, each otherwise looked up through every library of the app first (11M instructions
    // rather than 2M).
    library.setLoadHints(QLibrary::DeepBindHint);
#endif
    auto api = std::make_unique<Libcrypto>();
    QString error;
    bool ok = library.load();
    if (!ok) error = library.errorString();
#define QALAMIRO_RESOLVE(name) ok = ok && resolve(library, #name, &api->name, &error)
    QALAMIRO_RESOLVE(EVP_sha256);
    QALAMIRO_RESOLVE(EVP_Digest);
    QALAMIRO_RESOLVE(HMAC);
    QALAMIRO_RESOLVE(RAND_bytes);
    QALAMIRO_RESOLVE(PKCS5_PBKDF2_HMAC);
    QALAMIRO_RESOLVE(EVP_aes_256_gcm);
    QALAMIRO_RESOLVE(EVP_CIPHER_CTX_new);
    QALAMIRO_RESOLVE(EVP_CIPHER_CTX_free);
    QALAMIRO_RESOLVE(EVP_CIPHER_CTX_ctrl);
    QALAMIRO_RESOLVE(EVP_EncryptInit_ex);
    QALAMIRO_RESOLVE(EVP_EncryptUpdate);
    QALAMIRO_RESOLVE(EVP_EncryptFinal_ex);
    QALAMIRO_RESOLVE(EVP_DecryptInit_ex);
    QALAMIRO_RESOLVE(EVP_DecryptUpdate);
    QALAMIRO_RESOLVE(EVP_DecryptFinal_ex);
    QALAMIRO_RESOLVE(OPENSSL_cleanse);
#undef QALAMIRO_RESOLVE
    if (!ok) {
        qWarning().noquote() << "crypto: no OpenSSL, so nothing can be sealed or opened:" << error;
        return nullptr;
    }
    // Never unloaded (the QLibrary going away leaves it loaded): the table lives as long.
    return api.release();
}

// Every table loaded, by the file it came from, kept for the process's life (the library stays
// loaded), so naming a file again (tests do) finds its table rather than making another.
// Allocated and never destroyed, as the statics above. Used under load_mutex.
std::vector<std::pair<QString, const Libcrypto*>>& tables() {
    static auto* all = new std::vector<std::pair<QString, const Libcrypto*>>;
    return *all;
}

// The library, loaded once for each file named (once for the run outside tests); null when it
// cannot be used. Stores hash on worker threads, so the first need may come from any thread.
const Libcrypto* libcrypto() {
    if (load_tried.load(std::memory_order_acquire)) return loaded.load(std::memory_order_acquire);
    QMutexLocker lock(&load_mutex);
    if (!load_tried.load(std::memory_order_relaxed)) {
        const QString& file = library_file_setting();
        const auto known = std::find_if(tables().begin(), tables().end(), [&](const auto& t) { return t.first == file; });
        const Libcrypto* table = known != tables().end() ? known->second : load(file);
        if (table && known == tables().end()) tables().emplace_back(file, table);
        loaded.store(table, std::memory_order_release);
        load_tried.store(true, std::memory_order_release);
    }
    return loaded.load(std::memory_order_acquire);
}

constexpr char MAGIC[] = "QLS1";
constexpr char STRETCHED_MAGIC[] = "QLS2";
constexpr int MAGIC_LEN = 4;
constexpr int SALT_LEN = 16;
constexpr int NONCE_LEN = 12;
constexpr int TAG_LEN = 16;
constexpr int KEY_LEN = 32;
// The passwords here are derived from keys, not typed by people, so heavy stretching buys little
// and each session save would cost a phone a noticeable pause.
constexpr int PBKDF2_ROUNDS = 10000;
// A stretched secret is a device's, so its salt only keeps it apart from other uses of the id.
constexpr char STRETCH_SALT[] = "qalamiro|sealed-files|v2";

std::atomic<int> pbkdf2_runs{0};

// Holds the derived key and a cipher context, both wiped and freed however the work ends.
class CipherWork {
public:
    explicit CipherWork(const Libcrypto& lib) : _lib(lib), _ctx(lib.EVP_CIPHER_CTX_new()) {}
    ~CipherWork() {
        _lib.OPENSSL_cleanse(key, sizeof key);
        if (_ctx) _lib.EVP_CIPHER_CTX_free(_ctx);
    }
    CipherWork(const CipherWork&) = delete;
    CipherWork& operator=(const CipherWork&) = delete;
    EVP_CIPHER_CTX* ctx() const { return _ctx; }
    unsigned char key[KEY_LEN] = {};

private:
    const Libcrypto& _lib;
    EVP_CIPHER_CTX* _ctx;
};

bool pbkdf2(const Libcrypto& lib, const QByteArray& password, const QByteArray& salt, unsigned char* key) {
    pbkdf2_runs.fetch_add(1, std::memory_order_relaxed);
    return lib.PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                 PBKDF2_ROUNDS, lib.EVP_sha256(), KEY_LEN, key) == 1;
}

// A container's key from a stretched secret: HMAC-SHA256 over the salt, then the purpose (the salt
// has a fixed length, so no two pairs give one message).
bool key_from_stretched(const Libcrypto& lib, const QByteArray& stretched, const QByteArray& purpose,
                        const QByteArray& salt, unsigned char* key) {
    if (stretched.size() != KEY_LEN) return false;
    const QByteArray message = salt + purpose;
    unsigned int length = 0;
    return lib.HMAC(lib.EVP_sha256(), stretched.constData(), int(stretched.size()),
                    reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()), key,
                    &length) != nullptr &&
           length == unsigned(KEY_LEN);
}

constexpr qsizetype QT_DIGEST_MAX_BYTES = 1024;
const unsigned char* u8(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* u8(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

QString qt_sha256_hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
}  // namespace

void set_library_file(const QString& path) {
    QMutexLocker lock(&load_mutex);
    library_file_setting() = path;
    load_tried.store(false, std::memory_order_release);
    loaded.store(nullptr, std::memory_order_release);
}

QString sha256_hex(const QByteArray& bytes) {
    // OpenSSL's digest uses the processor's SHA instructions: several times Qt's own on the
    // stores that fingerprint whole files. Short texts (names, ids) take Qt's, so a start neither
    // loads OpenSSL nor waits for the first call to set up its providers (a couple of milliseconds).
    if (bytes.size() <= QT_DIGEST_MAX_BYTES) return qt_sha256_hex(bytes);
    const Libcrypto* lib = libcrypto();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!lib || lib->EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, lib->EVP_sha256(),
                                nullptr) != 1)
        return qt_sha256_hex(bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QByteArray hmac_sha256(const QByteArray& key, const QByteArray& message) {
    // OpenSSL's, which uses the processor's SHA instructions: a request body of a megabyte or more
    // is keyed in a millisecond.
    const Libcrypto* lib = libcrypto();
    if (!lib) return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (!lib->HMAC(lib->EVP_sha256(), key.constData(), int(key.size()), u8(message), size_t(message.size()),
                   u8(out), &length))
        return {};
    out.resize(int(length));
    return out;
}

namespace {
QByteArray xor_with(QByteArray bytes, const QByteArray& key) {
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

// OpenSSL's generator, else the operating system's source through Qt.
bool fill_random(void* buffer, int n) {
    if (n <= 0) return true;
    if (const Libcrypto* lib = libcrypto()) return lib->RAND_bytes(static_cast<unsigned char*>(buffer), n) == 1;
    auto* at = static_cast<char*>(buffer);
    quint32 words[16];
    for (int left = n; left > 0;) {
        const int chunk = std::min(left, int(sizeof words));
        QRandomGenerator::system()->fillRange(words, (chunk + 3) / 4);
        memcpy(at, words, size_t(chunk));
        at += chunk;
        left -= chunk;
    }
    return true;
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
    if (n > 0 && !fill_random(out.data(), n)) return {};
    return out;
}

bool secure_random_below(uint32_t bound, uint32_t* out) {
    if (bound == 0) return false;
    // Values at or above the largest multiple of bound are drawn again.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    for (;;) {
        uint32_t v = 0;
        if (!fill_random(&v, sizeof v)) return false;
        if (v < limit) {
            *out = v % bound;
            return true;
        }
    }
}

namespace {
using KeyFromSalt = std::function<bool(const Libcrypto&, const QByteArray& salt, unsigned char* key)>;

QByteArray seal_with(const char* magic, const QByteArray& plain, const KeyFromSalt& derive) {
    const Libcrypto* lib = libcrypto();
    if (!lib) return {};
    const QByteArray salt = secure_random_bytes(SALT_LEN);
    const QByteArray nonce = secure_random_bytes(NONCE_LEN);
    if (salt.isEmpty() || nonce.isEmpty()) return {};
    CipherWork work(*lib);
    if (!derive(*lib, salt, work.key)) return {};
    EVP_CIPHER_CTX* ctx = work.ctx();
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(TAG_LEN, '\0');
    int len = 0;
    int tail = 0;
    const bool ok =
        ctx && lib->EVP_EncryptInit_ex(ctx, lib->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        lib->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) == 1 &&
        lib->EVP_EncryptInit_ex(ctx, nullptr, nullptr, work.key, u8(nonce)) == 1 &&
        // The header is authenticated too, so no part of the file can be swapped.
        lib->EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(magic), MAGIC_LEN) == 1 &&
        lib->EVP_EncryptUpdate(ctx, u8(cipher), &len, u8(plain), int(plain.size())) == 1 &&
        lib->EVP_EncryptFinal_ex(ctx, u8(cipher) + len, &tail) == 1 &&
        lib->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TAG_LEN, tag.data()) == 1;
    if (!ok) return {};
    return QByteArray(magic, MAGIC_LEN) + salt + nonce + cipher + tag;
}

bool open_with(const char* magic, const QByteArray& sealed, const KeyFromSalt& derive, QByteArray* plain) {
    const int header = MAGIC_LEN + SALT_LEN + NONCE_LEN;
    if (sealed.size() < header + TAG_LEN || !sealed.startsWith(QByteArray(magic, MAGIC_LEN))) return false;
    const Libcrypto* lib = libcrypto();
    if (!lib) return false;
    const QByteArray salt = sealed.mid(MAGIC_LEN, SALT_LEN);
    const QByteArray nonce = sealed.mid(MAGIC_LEN + SALT_LEN, NONCE_LEN);
    const QByteArray cipher = sealed.mid(header, sealed.size() - header - TAG_LEN);
    QByteArray tag = sealed.right(TAG_LEN);
    CipherWork work(*lib);
    if (!derive(*lib, salt, work.key)) return false;
    EVP_CIPHER_CTX* ctx = work.ctx();
    QByteArray out(cipher.size(), '\0');
    int len = 0;
    int tail = 0;
    const bool ok =
        ctx && lib->EVP_DecryptInit_ex(ctx, lib->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        lib->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) == 1 &&
        lib->EVP_DecryptInit_ex(ctx, nullptr, nullptr, work.key, u8(nonce)) == 1 &&
        lib->EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(magic), MAGIC_LEN) == 1 &&
        lib->EVP_DecryptUpdate(ctx, u8(out), &len, u8(cipher), int(cipher.size())) == 1 &&
        lib->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TAG_LEN, tag.data()) == 1 &&
        lib->EVP_DecryptFinal_ex(ctx, u8(out) + len, &tail) == 1;
    if (!ok) return false;
    if (plain) *plain = out;
    return true;
}

KeyFromSalt from_password(const QByteArray& password) {
    return [&password](const Libcrypto& lib, const QByteArray& salt, unsigned char* key) {
        return pbkdf2(lib, password, salt, key);
    };
}

KeyFromSalt from_stretched(const QByteArray& stretched, const QByteArray& purpose) {
    return [&stretched, &purpose](const Libcrypto& lib, const QByteArray& salt, unsigned char* key) {
        return key_from_stretched(lib, stretched, purpose, salt, key);
    };
}
}  // namespace

QByteArray seal(const QByteArray& plain, const QByteArray& password) {
    return seal_with(MAGIC, plain, from_password(password));
}

bool open_sealed(const QByteArray& sealed, const QByteArray& password, QByteArray* plain) {
    return open_with(MAGIC, sealed, from_password(password), plain);
}

QByteArray stretch(const QByteArray& secret) {
    const Libcrypto* lib = libcrypto();
    if (!lib || secret.isEmpty()) return {};
    QByteArray out(KEY_LEN, '\0');
    if (!pbkdf2(*lib, secret, QByteArrayLiteral(STRETCH_SALT), u8(out))) return {};
    return out;
}

QByteArray seal_stretched(const QByteArray& plain, const QByteArray& stretched, const QByteArray& purpose) {
    return seal_with(STRETCHED_MAGIC, plain, from_stretched(stretched, purpose));
}

bool open_stretched(const QByteArray& sealed, const QByteArray& stretched, const QByteArray& purpose,
                    QByteArray* plain) {
    return open_with(STRETCHED_MAGIC, sealed, from_stretched(stretched, purpose), plain);
}

bool is_stretched_container(const QByteArray& sealed) {
    return sealed.startsWith(QByteArray(STRETCHED_MAGIC, MAGIC_LEN));
}

int pbkdf2_runs_for_tests() { return pbkdf2_runs.load(std::memory_order_relaxed); }

}  // namespace Crypto
