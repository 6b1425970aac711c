/*
 * Gives each test its own packaged folder and a fake pupil registered as the Profile service, and
 * starts the AI service only when asked. Tests write the packaged or data files first and then
 * call start_service(), which can be repeated to see what a restart makes of them.
 */
#include "TeacherFixture.h"

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "support/FakeServices.h"
#include "teacher/AIServiceManager.h"

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

void TeacherFixture::SetUp() {
    AppFixture::SetUp();
    _packaged = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(_packaged->isValid());
    Paths::set_packaged_override(_packaged->path());
    Device::set_unique_id_override({});
    profile = std::make_unique<FakeProfile>(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    Services::add(QStringLiteral("Profile"), profile.get());
}

void TeacherFixture::TearDown() {
    // The order matters: the service goes while its surroundings still stand, and the registry is
    // emptied before the fakes it was given pointers to are destroyed.
    ai.reset();
    Services::clear();
    google.reset();
    profile.reset();
    Device::set_unique_id_override({});
    Paths::set_packaged_override({});
    AppFixture::TearDown();
}

void TeacherFixture::write_packaged(const nlohmann::json& config) { write_packaged_bytes(JsonFile::dump_compact(config)); }

void TeacherFixture::write_packaged_bytes(const QByteArray& bytes) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(Files::atomic_write(QDir(_packaged->path()).filePath(AIServiceManager::PACKAGED_FILE), bytes));
}

void TeacherFixture::write_data(const QString& name, const QByteArray& bytes) {
    ASSERT_TRUE(Files::atomic_write(Paths::user_file(name), bytes));
}

// An empty file reads the same as a missing one; data_exists() tells them apart.
QByteArray TeacherFixture::read_data(const QString& name) const {
    QFile file(data_path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TeacherFixture::data_exists(const QString& name) const { return QFile::exists(data_path(name)); }

QStringList TeacherFixture::set_aside(const QString& name) const {
    const QFileInfo info(data_path(name));
    // Hidden is needed for names that start with a dot, such as .device_id.
    return info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files | QDir::Hidden);
}

AIServiceManager& TeacherFixture::start_service() {
    // The old service is destroyed first; assigning alone would build the new one while the old
    // still lived.
    ai.reset();
    ai = std::make_unique<AIServiceManager>();
    return *ai;
}

void TeacherFixture::sign_in_google(const QString& id) {
    google = std::make_unique<FakeAccount>(id);
    Services::add(QStringLiteral("GoogleAuth"), google.get());
}

void TeacherFixture::no_learner() {
    // This only unregisters them; the fake objects live on until TearDown.
    Services::remove(QStringLiteral("Profile"));
    Services::remove(QStringLiteral("GoogleAuth"));
}
