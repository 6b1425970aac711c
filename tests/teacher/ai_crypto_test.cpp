#include "TeacherFixture.h"

#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "teacher/AICrypto.h"

namespace {

using CryptoTest = TeacherFixture;

// Pins the sizes of the two built-in values, so a build setting that was cut or left out shows up
// here.
TEST_F(CryptoTest, BuildSettingsHaveTheirLengths) {
    EXPECT_EQ(AICrypto::obfuscation_key().size(), 25);
    EXPECT_EQ(AICrypto::kdf_salt().size(), 30);
}

TEST_F(CryptoTest, Sha256HexGivesTheStandardDigests) {
    const struct {
        QByteArray bytes;
        const char* hex;
    } cases[] = {
        {QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {QByteArray("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Either side of the length where Qt's digest hands over to OpenSSL's.
        {QByteArray(1024, 'a'), "2edc986847e209b4016e141a6dc8716d3207350f416969382d431539bf292e4a"},
        {QByteArray(1025, 'a'), "4a82297889eb505cf6b5cbdf69977afab4632d6557539782f657bd7dc78091a5"},
        {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The input's length is printed on failure, which tells the long cases apart.
    for (const auto& c : cases) EXPECT_EQ(Crypto::sha256_hex(c.bytes), QLatin1String(c.hex)) << c.bytes.size();
}

// The samples cover ASCII, Arabic, a single character, 300 characters and a character outside the
// basic plane, so both the text encoding and the handling of length are exercised.
TEST_F(CryptoTest, ObfuscationRoundTripsEveryText) {
    for (const QString& text : {QStringLiteral("AIzaSy-plain-key_123"), QStringLiteral("مفتاح سري للمعلم"),
                                QStringLiteral("x"), QString(300, QLatin1Char('k')), QStringLiteral("😀 ∫ é")}) {
        SCOPED_TRACE(text.toStdString());
        const QString hidden = AICrypto::obfuscate(text);
        EXPECT_NE(hidden, text);
        EXPECT_EQ(AICrypto::deobfuscate(hidden), text);
        // Blanks and line ends around the hidden text must not matter, as when a key is pasted.
        EXPECT_EQ(AICrypto::deobfuscate(QStringLiteral("  ") + hidden + QStringLiteral("\n")), text);
    }
    EXPECT_EQ(AICrypto::obfuscate({}), QString());
    for (const QString& bad : {QString(), QStringLiteral("   "), QStringLiteral("not base64 !"), QStringLiteral("مفتاح")})
        EXPECT_EQ(AICrypto::deobfuscate(bad), QString()) << bad.toStdString();
}

// The same text is sealed twice, so the results can be compared with each other and then both
// opened.
TEST_F(CryptoTest, SealedTextsOpenOnlyOnThisDeviceAndOnlyWhole) {
    const QString secret = QStringLiteral("AIzaSy-device-key");
    const QString first = AICrypto::encrypt_str(secret);
    const QString second = AICrypto::encrypt_str(secret);
    EXPECT_NE(first, second) << "a fresh nonce each time";
    EXPECT_FALSE(first.contains(secret));
    EXPECT_EQ(AICrypto::decrypt_str(first), secret);
    EXPECT_EQ(AICrypto::decrypt_str(second), secret);

    QByteArray flipped = QByteArray::fromBase64(first.toLatin1());
    // Flips the lowest bit of the middle byte, leaving the length as it was, so only an integrity
    // check can notice the change.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    const QByteArray whole = QByteArray::fromBase64(first.toLatin1());
    struct Case {
        const char* name;
        QString blob;
    } cases[] = {
        {"empty", {}},
        {"blank", QStringLiteral("  ")},
        {"16 bytes", QString::fromLatin1(QByteArray(16, 'v').toBase64())},
        {"40 bytes", QString::fromLatin1(QByteArray(40, 'v').toBase64())},
        {"not base64", QStringLiteral("%%%")},
        {"one byte changed", QString::fromLatin1(flipped.toBase64())},
        {"cut short", QString::fromLatin1(whole.left(whole.size() - 1).toBase64())},
        {"a plain key", secret},
    };
    // The 16 and 40 byte cases are valid base64 of made-up bytes, so they get past decoding and
    // must be refused later.
    for (const Case& c : cases) EXPECT_EQ(AICrypto::decrypt_str(c.blob), QString()) << c.name;

    Device::set_unique_id_override("another-device");
    EXPECT_EQ(AICrypto::decrypt_str(first), QString());
    EXPECT_EQ(AICrypto::decrypt_str(second), QString());
    Device::set_unique_id_override({});
    // With the override lifted the same text opens again, so the failed attempts did not change
    // the device's key.
    EXPECT_EQ(AICrypto::decrypt_str(first), secret);
    EXPECT_EQ(AICrypto::encrypt_str({}), QString());
}

TEST_F(CryptoTest, WithoutAPlatformIdTheKeptInstallIdIsTheDevice) {
    // From here the id comes from the install file, so the data folder decides which device this
    // is.
    Device::set_platform_reports_none_for_tests(true);
    const QString id = AICrypto::fallback_install_id();
    // The id is base64 text of 32 bytes, and it is that text, not the decoded bytes, that the
    // file, the device id and the key derivation use.
    EXPECT_EQ(QByteArray::fromBase64(id.toLatin1()).size(), 32);
    EXPECT_EQ(AICrypto::fallback_install_id(), id);
    EXPECT_EQ(read_data(QStringLiteral(".device_id")), id.toLatin1()) << "one id for the whole app, kept whole";
    EXPECT_EQ(Device::unique_id(), id.toLatin1());
    EXPECT_EQ(AICrypto::device_aes_key(), Crypto::hmac_sha256(AICrypto::kdf_salt(), id.toLatin1()));
    EXPECT_EQ(AICrypto::device_aes_key().size(), 32);

    const QString sealed = AICrypto::encrypt_str(QStringLiteral("key"));
    // Replacing the file is enough to change the key, so the id must be read again after the file
    // changes.
    write_data(QStringLiteral(".device_id"), "another-install");
    EXPECT_EQ(AICrypto::decrypt_str(sealed), QString()) << "another install id is another device";
    // TeacherFixture::TearDown clears the id override but not this switch. The checks above are
    // EXPECTs, so this line is reached even when one of them fails.
    Device::set_platform_reports_none_for_tests(false);
}

}  // namespace
