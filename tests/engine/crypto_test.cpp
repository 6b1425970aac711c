/*
 * Runs the same digest, MAC and random-byte checks with the system's OpenSSL and with a library
 * file that cannot be used, so both routes must give identical results. The library choice belongs
 * to the process and not to a test: each test that changes it does so before the calls it wants to
 * observe, and the fixture puts the default back. Sealing is held to a fixed format from two
 * sides, by opening containers stored here as bytes and by reading new ones with a separate reader
 * built on EVP calls.
 */
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/UnusableModules.h"

#include "engine/Crypto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>

#include <openssl/evp.h>

#include <set>
#include <thread>
#include <vector>

namespace {

const QString NO_OPENSSL = QStringLiteral("crypto: no OpenSSL");

// OpenSSL is loaded at its first need. Without it (missing, damaged, or another library under its
// name) digests and keys come from Qt with the same bytes and random bytes from the system;
// nothing can be sealed or opened, with one warning, and nothing crashes.
class CryptoLibraryTest : public AppFixture {
protected:
    // Runs even when an ASSERT has ended the test early. Without the reset, the next test would
    // begin with the unusable library and could not seal.
    void TearDown() override {
        Crypto::set_library_file({});
        AppFixture::TearDown();
    }
    // Counts captured lines that contain the text, so a warning repeated for one library shows up
    // as 2.
    int warnings() const { return int(LogCapture::lines().filter(NO_OPENSSL).size()); }
};

struct DigestCase {
    QByteArray bytes;
    const char* hex;
};
// The lengths matter with SHA-256's 64-byte blocks: 3 bytes fit in one block, 1025 is 16 blocks
// and one byte over, and 1,000,000 is exactly 15,625 blocks, which leaves the padding a block of
// its own.
const DigestCase DIGESTS[] = {
    {QByteArray("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {QByteArray(1025, 'a'), "4a82297889eb505cf6b5cbdf69977afab4632d6557539782f657bd7dc78091a5"},
    {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

struct MacCase {
    QByteArray key;
    QByteArray message;
    // Null when no fixed value is kept, as for the 2 MiB message; the expected MAC is then
    // computed with Qt during the test.
    const char* hex;
};
const MacCase MACS[] = {
    // RFC 4231, case 1.
    {QByteArray(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    // A key longer than the block is hashed first (made by the build that linked OpenSSL).
    {QByteArray(100, 'k'), "msg", "bd56a1782c2830e8abc6ed866a57a1230661e650b84c62f7ee3accc5fa5af491"},
    {QByteArray(), QByteArray(), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    {QByteArray("key"), QByteArray(2 << 20, 'm'), nullptr},
};

// Containers sealed by the build that linked OpenSSL, with this password.
const QByteArray OLD_PASSWORD = "password-\xd9\x85";
const QByteArray OLD_PLAIN = "{\"refresh_token\":\"abc\",\"user\":\"\xd8\xaa\xd9\x84\xd9\x85\xd9\x8a\xd8\xb0\"}";
const QByteArray OLD_SEALED = QByteArray::fromHex(
    "514c53318b2d28c0256f11669918c294b0a7f42edd5c08b9e4d7a21b9691e4198d3c6e98bc87b286a3b8a536ce55974ec15599c80835b3eb"
    "3bdd56e5098b6c2e73cff23cb747da64a9a1bbc284b032769c9ffd83be934e277ab22e");
const QByteArray OLD_SEALED_EMPTY =
    QByteArray::fromHex("514c53310e0fd0b2cd9897af28b60fe73a202784698ac702dfcd0a6b5e80ad1e4b033dc88280ba10692921c4906df03d");

// The container's format read with OpenSSL directly: magic, salt, nonce, cipher text, tag; the key
// by PBKDF2-HMAC-SHA256 (10,000 rounds), the magic authenticated with AES-256-GCM.
QByteArray reference_open(const QByteArray& sealed, const QByteArray& password) {
    const QByteArray salt = sealed.mid(4, 16);
    const QByteArray nonce = sealed.mid(20, 12);
    // The fixed parts take 4 + 16 + 12 + 16 = 48 bytes and the cipher text starts after the first
    // 32. A container of 118 bytes therefore holds 70 bytes of cipher text, the same length as its
    // plain text.
    const QByteArray cipher = sealed.mid(32, sealed.size() - 48);
    // Not const, because EVP_CIPHER_CTX_ctrl takes the tag through a non-const pointer.
    QByteArray tag = sealed.right(16);
    unsigned char key[32];
    if (!sealed.startsWith("QLS1") ||
        PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), 16, 10000, EVP_sha256(), 32,
                          key) != 1)
        return "not opened";
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    QByteArray out(cipher.size(), '\0');
    int len = 0;
    // The order is fixed by GCM: the magic goes in first, with a null output because it is
    // authenticated and not decrypted, then the cipher text, and the tag must be set before the
    // final call, which compares it. No nonce length is set since 12 bytes is the default.
    const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key,
                                       reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
                    EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>("QLS1"), 4) == 1 &&
                    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                      reinterpret_cast<const unsigned char*>(cipher.constData()),
                                      int(cipher.size())) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1 &&
                    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // The buffer is already filled before the tag is compared, so it is handed out only when the
    // final call succeeded.
    return ok ? out : QByteArray("not opened");
}

void expect_digests_and_macs() {
    for (const auto& c : DIGESTS) EXPECT_EQ(Crypto::sha256_hex(c.bytes), QLatin1String(c.hex)) << c.bytes.size();
    for (const auto& c : MACS) {
        const QByteArray mac = Crypto::hmac_sha256(c.key, c.message);
        const QByteArray expected =
            c.hex ? QByteArray::fromHex(c.hex)
                  : QMessageAuthenticationCode::hash(c.message, c.key, QCryptographicHash::Sha256);
        // Compared as hex so that a failure prints readable text.
        EXPECT_EQ(mac.toHex(), expected.toHex()) << c.key.size() << " " << c.message.size();
    }
}

void expect_random_bytes() {
    const QByteArray a = Crypto::secure_random_bytes(32);
    const QByteArray b = Crypto::secure_random_bytes(32);
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, b);
    EXPECT_EQ(Crypto::secure_random_bytes(5).size(), 5);
    EXPECT_EQ(Crypto::secure_random_bytes(0), QByteArray());
    std::set<uint32_t> seen;
    for (int i = 0; i < 400; ++i) {
        // Starts outside the range, so a call that reports success without writing a value fails
        // the next check.
        uint32_t v = 99;
        // An ASSERT here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(Crypto::secure_random_below(3, &v));
        ASSERT_LT(v, 3u);
        seen.insert(v);
    }
    // With 400 fair draws from three values, the chance that one never appears is about 3 ×
    // (2/3)^400, far too small to make the test flaky.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CryptoLibraryTest, WithOpensslContainersFromBeforeOpenAndNewOnesKeepTheFormat) {
    LogCapture log;
    QByteArray plain;
    ASSERT_TRUE(Crypto::open_sealed(OLD_SEALED, OLD_PASSWORD, &plain));
    EXPECT_EQ(plain, OLD_PLAIN);
    // The output still holds OLD_PLAIN at this point, so the empty result also shows that a
    // successful open replaces what was there.
    ASSERT_TRUE(Crypto::open_sealed(OLD_SEALED_EMPTY, OLD_PASSWORD, &plain));
    EXPECT_EQ(plain, QByteArray());
    EXPECT_FALSE(Crypto::open_sealed(OLD_SEALED, "password-", &plain));

    for (const QByteArray& text : {OLD_PLAIN, QByteArray(), QByteArray(70000, 'x')}) {
        const QByteArray sealed = Crypto::seal(text, OLD_PASSWORD);
        // Sealing adds 48 bytes whatever the text: an empty text gives 48 and 70,000 bytes give
        // 70,048.
        EXPECT_EQ(sealed.size(), 4 + 16 + 12 + text.size() + 16);
        EXPECT_EQ(reference_open(sealed, OLD_PASSWORD), text);
        ASSERT_TRUE(Crypto::open_sealed(sealed, OLD_PASSWORD, &plain));
        EXPECT_EQ(plain, text);
    }
    expect_digests_and_macs();
    expect_random_bytes();
    EXPECT_EQ(warnings(), 0);
}

TEST_F(CryptoLibraryTest, WithoutOpensslNothingIsSealedAndDigestsKeysAndRandomStillWork) {
    const auto cases = unusable_modules(QDir(_data->path()), QStringLiteral("libcrypto.so.3"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, begun before the library is switched, keeps the count below
        // to this case alone.
        LogCapture log;
        Crypto::set_library_file(c.file);
        expect_digests_and_macs();
        expect_random_bytes();
        EXPECT_EQ(Crypto::seal(OLD_PLAIN, OLD_PASSWORD), QByteArray());
        // A marker value: a failed open must leave the caller's output as it was.
        QByteArray plain = "untouched";
        EXPECT_FALSE(Crypto::open_sealed(OLD_SEALED, OLD_PASSWORD, &plain));
        EXPECT_EQ(plain, "untouched");
        EXPECT_EQ(warnings(), 1) << "reported once";
    }
    // Back to the system's: what was sealed before opens again.
    Crypto::set_library_file({});
    QByteArray plain;
    EXPECT_TRUE(Crypto::open_sealed(OLD_SEALED, OLD_PASSWORD, &plain));
}

TEST_F(CryptoLibraryTest, TheFirstNeedMayComeFromManyThreadsAtOnce) {
    const QByteArray text(4096, 'q');
    // The expected values come from Qt directly, so no Crypto call is made before the threads
    // start.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
    const QByteArray mac = QMessageAuthenticationCode::hash(text, "k", QCryptographicHash::Sha256);
    const QString missing = QDir(_data->path()).filePath(QStringLiteral("gone/libcrypto.so.3"));
    for (const QString& file : {QString(), missing}) {
        SCOPED_TRACE(file.toStdString());
        LogCapture log;
        Crypto::set_library_file(file);
        // Each thread adds to its own element, so no lock is needed, and the vector is not resized
        // while the references are in use.
        std::vector<int> right(8, 0);
        std::vector<std::thread> threads;
        for (int& count : right)
            threads.emplace_back([&] {
                // A round counts only if digest, MAC and random bytes are all right, so a thread
                // that saw a half-loaded library ends below 20.
                for (int i = 0; i < 20; ++i)
                    count += Crypto::sha256_hex(text) == digest && Crypto::hmac_sha256("k", text) == mac &&
                             Crypto::secure_random_bytes(16).size() == 16;
            });
        for (auto& t : threads) t.join();
        for (int count : right) EXPECT_EQ(count, 20);
        EXPECT_EQ(warnings(), file.isEmpty() ? 0 : 1);
    }
}

}  // namespace
