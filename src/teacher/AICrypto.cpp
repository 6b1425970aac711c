/*
 * Protects stored keys in two ways: a reversible XOR encoding under a build setting, and sealing
 * under a key derived from the device id. encrypt_str and decrypt_str derive that key anew at each
 * call and report failure as an empty text.
 */
#include "teacher/AICrypto.h"

#include "engine/Crypto.h"
#include "engine/Device.h"

#include "TeacherBuildSettings.h"

QByteArray AICrypto::obfuscation_key() { return QByteArrayLiteral(QALAMIRO_AI_OBFUSCATION_KEY_SETTING); }

QByteArray AICrypto::kdf_salt() { return QByteArrayLiteral(QALAMIRO_AI_KDF_SALT_SETTING); }

QString AICrypto::obfuscate(const QString& plain) { return Crypto::xor_obfuscate(plain.toUtf8(), obfuscation_key()); }

QString AICrypto::deobfuscate(const QString& encoded) {
    return QString::fromUtf8(Crypto::xor_deobfuscate(encoded, obfuscation_key()));
}

QByteArray AICrypto::device_aes_key() {
    // With no id at all the key would rest on the built-in salt alone: nothing is sealed then.
    const QByteArray id = Device::unique_id();
    return id.isEmpty() ? QByteArray() : Crypto::hmac_sha256(kdf_salt(), id);
}

QString AICrypto::fallback_install_id() { return QString::fromLatin1(Device::install_id()); }

QString AICrypto::encrypt_str(const QString& plain) {
    const QByteArray key = device_aes_key();
    // Without a device key nothing is produced, so the caller gets an empty text and never the
    // plain one.
    if (plain.isEmpty() || key.isEmpty()) return {};
    const QByteArray sealed = Device::seal(plain.toUtf8(), key);
    return sealed.isEmpty() ? QString() : QString::fromLatin1(sealed.toBase64());
}

QString AICrypto::decrypt_str(const QString& blob, bool* older) {
    // Reset first, so each early return leaves it false.
    if (older) *older = false;
    if (blob.trimmed().isEmpty()) return {};
    const QByteArray key = device_aes_key();
    // By default Qt skips characters that are not Base64; aborting instead rejects a damaged blob
    // before it is opened.
    const auto decoded =
        QByteArray::fromBase64Encoding(blob.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray plain;
    if (!decoded || !Device::open_sealed(decoded.decoded, key, &plain, older)) return {};
    return QString::fromUtf8(plain);
}

QString AICrypto::salted_hash(const QByteArray& message) {
    // The salt is the HMAC key, so equal messages give equal texts; the 32-byte result is 44
    // characters long.
    return QString::fromLatin1(Crypto::hmac_sha256(kdf_salt(), message).toBase64());
}
