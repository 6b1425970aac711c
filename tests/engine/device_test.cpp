#include "support/AppFixture.h"

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Paths.h"

#include <QFile>
#include <QSysInfo>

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

}  // namespace
