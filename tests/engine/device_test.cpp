#include "support/AppFixture.h"

#include "support/KilledWrite.h"

#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Paths.h"

#include <QFile>
#include <QSysInfo>

#include <functional>
#include <thread>
#include <vector>

namespace {

class DeviceIdTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Device::set_unique_id_override({});
        Device::set_platform_reports_none_for_tests(true);
    }
    void TearDown() override {
        Device::set_platform_reports_none_for_tests(false);
        AppFixture::TearDown();
    }
    QString kept() const { return Paths::user_file(QString::fromLatin1(Device::KEPT_ID_FILE)); }
};

TEST_F(DeviceIdTest, WithoutAPlatformIdOneRandomIdIsMadeAndKept) {
    const QByteArray id = Device::unique_id();
    EXPECT_EQ(QByteArray::fromBase64(id).size(), 32);
    EXPECT_EQ(id.size(), 44);
    EXPECT_EQ(Device::unique_id(), id);
    EXPECT_EQ(Device::install_id(), id);
    QFile file(kept());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), id) << "the whole file, with no line feed";
    // Another data folder is, to the sealed files, another device.
    QTemporaryDir other;
    Paths::set_data_dir(other.path());
    EXPECT_NE(Device::unique_id(), id);
    Paths::set_data_dir(_data->path());
    EXPECT_EQ(Device::unique_id(), id);
    EXPECT_NE(Device::sealing_password("prefix"), Device::sealing_password(""));
}

TEST_F(DeviceIdTest, ADamagedKeptIdIsReplacedAndAPlatformIdComesFirst) {
    for (const QByteArray& damaged : {QByteArray(" \n"), QByteArray("two words"), QByteArray("bin\x01ary"),
                                      QByteArray(300, 'a')}) {
        SCOPED_TRACE(damaged.left(10).toStdString());
        ASSERT_TRUE(Files::atomic_write(kept(), damaged));
        const QByteArray id = Device::unique_id();
        EXPECT_EQ(id.size(), 44);
        EXPECT_NE(id, damaged);
        EXPECT_EQ(Device::unique_id(), id);
    }
    // A kept id of another form (an older hexadecimal one) is still this device's id.
    ASSERT_TRUE(Files::atomic_write(kept(), QByteArray(64, 'a') + '\n'));
    EXPECT_EQ(Device::unique_id(), QByteArray(64, 'a'));
    // The id earlier versions kept in device_id.txt is taken over, so their sealed files still open.
    ASSERT_TRUE(QFile::remove(kept()));
    const QByteArray earlier = QByteArray(64, 'e');
    ASSERT_TRUE(Files::atomic_write(Paths::user_file("device_id.txt"), earlier + '\n'));
    EXPECT_EQ(Device::unique_id(), earlier);
    QFile file(kept());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    Device::set_platform_reports_none_for_tests(false);
    if (!QSysInfo::machineUniqueId().isEmpty()) EXPECT_EQ(Device::unique_id(), QSysInfo::machineUniqueId());
}

// Files sealed to the device: one stretching of the id serves every file of a run.
class SealedFileTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Device::set_unique_id_override(fresh_id());
    }
    void TearDown() override {
        Device::set_unique_id_override({});
        AppFixture::TearDown();
    }
    // An id this process has not stretched yet, so what a test counts is its own.
    static QByteArray fresh_id() { return "device-" + Crypto::secure_random_bytes(8).toHex(); }
    static int runs() { return Crypto::pbkdf2_runs_for_tests(); }
    static QByteArray opened(const QByteArray& sealed, const QByteArray& password, bool* older = nullptr) {
        QByteArray plain;
        return Device::open_sealed(sealed, password, &plain, older) ? plain : QByteArray("not opened");
    }
};

// The backend session, the Facebook account and the AI key, each with its own password.
const QByteArray PASSWORDS[] = {"session-password", "facebook-password", "ai-key-password"};
const QByteArray PLAIN = "{\"refresh_token\":\"abc\",\"name\":\"\xd8\xa3\xd9\x85\xd9\x8a\xd9\x86\xd8\xa9\"}";

// PLAIN sealed for the id "device-one" with PASSWORDS[0], made apart from the app: the key is
// HMAC-SHA256 under PBKDF2(id, "qalamiro|sealed-files|v2", 10,000 rounds) over salt and password,
// AES-256-GCM with the magic authenticated. Files on disk rely on this form.
const QByteArray KEPT_CONTAINER = QByteArray::fromHex(
    "514c5332000102030405060708090a0b0c0d0e0f6465666768696a6b6c6d6e6f76d6eaed170e3e58e4fc4af04c05ae55edb5562a9ac8"
    "1f7ad7c1539c9d763124e4987bf76c0b1f34f5a6ac24985323f160d58b5b7e44cffee07802");

TEST_F(SealedFileTest, ThreeFilesOfOneRunShareOneStretchingOfTheId) {
    const int before = runs();
    std::vector<QByteArray> sealed;
    for (const QByteArray& password : PASSWORDS) sealed.push_back(Device::seal(PLAIN + password, password));
    for (size_t i = 0; i < sealed.size(); ++i) {
        bool older = true;
        EXPECT_TRUE(sealed[i].startsWith("QLS2"));
        EXPECT_EQ(sealed[i].size(), 4 + 16 + 12 + PLAIN.size() + PASSWORDS[i].size() + 16);
        EXPECT_EQ(opened(sealed[i], PASSWORDS[i], &older), PLAIN + PASSWORDS[i]);
        EXPECT_FALSE(older);
        // No file stands for another.
        EXPECT_EQ(opened(sealed[i], PASSWORDS[(i + 1) % 3]), "not opened");
    }
    EXPECT_EQ(runs() - before, 1);

    // Services opening their files on several threads at once still share one run.
    Device::set_unique_id_override(fresh_id());
    const int threaded_before = runs();
    std::vector<std::thread> threads;
    std::vector<QByteArray> results(3);
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&, i] { results[i] = opened(Device::seal(PLAIN, PASSWORDS[i]), PASSWORDS[i]); });
    for (auto& t : threads) t.join();
    for (const QByteArray& r : results) EXPECT_EQ(r, PLAIN);
    EXPECT_EQ(runs() - threaded_before, 1);

    Device::set_unique_id_override("device-one");
    EXPECT_EQ(opened(KEPT_CONTAINER, PASSWORDS[0]), PLAIN);
}

TEST_F(SealedFileTest, AnOlderContainerOpensAndIsSealedAgainTheCurrentWay) {
    const QString path = Paths::user_file("sealed.enc");
    const QByteArray password = Device::sealing_password("prefix");
    const QByteArray older_container = Crypto::seal(PLAIN, password);
    bool older = false;
    EXPECT_EQ(opened(older_container, password, &older), PLAIN);
    EXPECT_TRUE(older);

    // Killed before the rename: the older file is still whole and still opens.
    ASSERT_TRUE(Files::atomic_write(path, older_container));
    write_and_die([&] { Device::seal_again(path, PLAIN, password); });
    QByteArray on_disk;
    ASSERT_EQ(Files::read_capped(path, 4096, &on_disk), Files::ReadStatus::Ok);
    EXPECT_EQ(on_disk, older_container);

    Device::seal_again(path, PLAIN, password);
    ASSERT_EQ(Files::read_capped(path, 4096, &on_disk), Files::ReadStatus::Ok);
    EXPECT_TRUE(on_disk.startsWith("QLS2"));
    EXPECT_EQ(opened(on_disk, password, &older), PLAIN);
    EXPECT_FALSE(older);
}

TEST_F(SealedFileTest, AChangedCutOrForeignContainerOpensNothing) {
    const QByteArray password = Device::sealing_password("prefix");
    const QByteArray good = Device::seal(PLAIN, password);
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray sealed;
        QByteArray password;
    };
    const Case cases[] = {
        {"magic", flipped(3), password},
        {"salt", flipped(4), password},
        {"nonce", flipped(20), password},
        {"cipher text", flipped(32), password},
        {"tag", flipped(good.size() - 1), password},
        {"relabelled as the older form", QByteArray("QLS1") + good.mid(4), password},
        {"cut", good.left(good.size() - 1), password},
        {"header only", good.left(47), password},
        {"empty", QByteArray(), password},
        {"another password", good, Device::sealing_password("other")},
        {"no password", good, QByteArray()},
    };
    for (const Case& c : cases) EXPECT_EQ(opened(c.sealed, c.password), "not opened") << c.name;

    // Another device: its own stretched id and its own passwords.
    const QByteArray older_container = Crypto::seal(PLAIN, password);
    Device::set_unique_id_override("device-two");
    EXPECT_EQ(opened(good, password), "not opened");
    EXPECT_EQ(opened(good, Device::sealing_password("prefix")), "not opened");
    EXPECT_EQ(opened(older_container, Device::sealing_password("prefix")), "not opened");
    EXPECT_EQ(Device::seal(PLAIN, QByteArray()), QByteArray());
}

}  // namespace
