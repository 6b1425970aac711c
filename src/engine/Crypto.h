#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Cryptography the app needs beyond Qt's hashes, from the system's OpenSSL (libcrypto.so.3), loaded
// at its first need. Without it digests, keys and random bytes come from Qt with the same results,
// and nothing can be sealed or opened (with one warning).
namespace Crypto {

// The OpenSSL library file to load instead of the system's (tests); empty for the system's.
// It is loaded again at the next need.
void set_library_file(const QString& path);

QString sha256_hex(const QByteArray& bytes);  // lowercase
QByteArray hmac_sha256(const QByteArray& key, const QByteArray& message);  // 32 bytes

// The light obfuscation of keys in packaged files: the bytes XORed with a repeating key, as
// Base64. It only keeps keys from being read at a glance; it is no protection.
QString xor_obfuscate(const QByteArray& plain, const QByteArray& key);
// The bytes back from the trimmed Base64 text; empty for bad Base64, no bytes or an empty key.
QByteArray xor_deobfuscate(const QString& encoded, const QByteArray& key);

// Bytes from the operating system's secure random source; empty when it fails.
QByteArray secure_random_bytes(int n);
// A uniform value in [0, bound) from the secure source (no modulo bias); false when it fails.
bool secure_random_below(uint32_t bound, uint32_t* out);

// Password-based authenticated encryption: PBKDF2-HMAC-SHA256 with a random salt derives an
// AES-256-GCM key; the container is a magic, the salt, the nonce, the cipher text and the tag.
// A wrong password or any changed byte makes open_sealed fail.
QByteArray seal(const QByteArray& plain, const QByteArray& password);
bool open_sealed(const QByteArray& sealed, const QByteArray& password, QByteArray* plain);

// Many containers under one secret pay its stretching once: stretch() runs PBKDF2-HMAC-SHA256
// (10,000 rounds, a fixed salt) over the secret, and each container's AES-256-GCM key is
// HMAC-SHA256 under the stretched secret over the container's random salt and its purpose. The
// container is laid out as seal's, with the magic "QLS2".
QByteArray stretch(const QByteArray& secret);  // 32 bytes; empty without OpenSSL or a secret
QByteArray seal_stretched(const QByteArray& plain, const QByteArray& stretched, const QByteArray& purpose);
bool open_stretched(const QByteArray& sealed, const QByteArray& stretched, const QByteArray& purpose,
                    QByteArray* plain);
bool is_stretched_container(const QByteArray& sealed);

int pbkdf2_runs_for_tests();  // PBKDF2 derivations so far in this process

}  // namespace Crypto
