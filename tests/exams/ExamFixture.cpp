/*
 * Builds the stage the exam tests run on and takes it down again. SetUp registers a sound fake and
 * points packaged files at a pkg folder inside the test's data folder; the other fakes come into
 * being only when a test calls with_teacher() or with_result_road(). The fixture owns the fakes
 * through unique_ptr while the service registry is handed raw pointers, so they have to outlive
 * whatever looks them up.
 */
#include "ExamFixture.h"

#include "app/Startup.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ExamFixture::SetUp() {
    StageFixture::SetUp();
    Startup::register_screens();
    audio = std::make_unique<FakeAudio>();
    Services::add(QStringLiteral("Audio"), audio.get());
    QDir().mkpath(_data->path() + QStringLiteral("/pkg"));
    // This must be the same folder that write_packaged() writes to, or the screens would not find
    // the test's files.
    Paths::set_packaged_override(_data->path() + QStringLiteral("/pkg"));
    stage->show();
}

void ExamFixture::TearDown() {
    StageFixture::TearDown();  // the screens go before the fakes they listen to
    ai.reset();
    budget.reset();
    gamification.reset();
    profile.reset();
    audio.reset();
}

void ExamFixture::write_packaged(const QString& relative, const nlohmann::json& value) {
    const QString path = _data->path() + QStringLiteral("/pkg/") + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE leaves only this function: after a failed open the test is marked failed, but
    // the caller runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(value.dump()));
}

void ExamFixture::with_teacher() {
    ai = std::make_unique<FakeAI>();
    budget = std::make_unique<FakeTeacherBudget>();
    Services::add(QStringLiteral("AI"), ai.get());
    Services::add(QStringLiteral("TeacherDailyBudget"), budget.get());
}

void ExamFixture::with_result_road(const QString& year) {
    gamification = std::make_unique<FakeGamification>();
    profile = std::make_unique<FakeResultProfile>(year);
    Services::add(QStringLiteral("Gamification"), gamification.get());
    Services::add(QStringLiteral("Profile"), profile.get());
}

void ExamFixture::set_learner(const QString& year, const QString& stream) {
    if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) p->set_identity(QStringLiteral("أمين"), year, stream);
}

QWidget* ExamFixture::show_screen(const QString& path) {
    QWidget* screen = ScreenRegistry::instance().instantiate(path, stage);
    // A null screen fails the test here and is also returned, so a caller that goes on to use the
    // result has to check it.
    EXPECT_NE(screen, nullptr) << path.toStdString();
    if (!screen) return nullptr;
    stage->add_screen(screen);
    stage->set_current_screen(screen);
    frames(2);
    return screen;
}
