#pragma once
#include <QByteArray>
#include <QString>

// The AI teacher's key protection: the light obfuscation of keys in the packaged configuration and
// the device-bound encryption of the key kept in gemini.cfg. No state; the obfuscation key and the
// derivation salt are build settings.
class AICrypto {
public:
    static QByteArray obfuscation_key();  // 25 ASCII characters
    static QByteArray kdf_salt();         // 30 ASCII characters; also keys cache keys and statement hashes

    static QString obfuscate(const QString& plain);
    static QString deobfuscate(const QString& encoded);

    // HMAC-SHA256 under the salt over the device id (the platform's, else the kept install id).
    static QByteArray device_aes_key();
    static QString fallback_install_id();

    // Authenticated encryption under the device key, as Base64; a blob sealed on another device,
    // changed or cut opens to the empty text. *older tells that the blob was sealed the older way
    // and is worth sealing again.
    static QString encrypt_str(const QString& plain);
    static QString decrypt_str(const QString& blob, bool* older = nullptr);

    // Base64 of HMAC-SHA256 under the salt: the form of reply-cache keys and statement hashes.
    static QString salted_hash(const QByteArray& message);
};
