/*
 * Runs the AI service against a loopback server and collects its signals in heard. A test calls
 * configure() to start the service, makes a request, then lets settle() drive both the network and
 * the frame clock until the outcome is there.
 */
#include "AIFixture.h"

#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "teacher/AISettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

void AIFixture::SetUp() {
    TeacherFixture::SetUp();
    server = std::make_unique<LoopbackAI>();
    ASSERT_TRUE(server->start());
    AISettings::set_base_url_for_tests(server->url());
}

void AIFixture::TearDown() {
    // The service goes before the server it talks to, and the address is cleared once both are
    // gone.
    ai.reset();
    server.reset();
    AISettings::set_base_url_for_tests({});
    TeacherFixture::TearDown();
}

AIServiceManager& AIFixture::configure(const nlohmann::json& fields) {
    QFile shipped(source_path(QStringLiteral("data/gemini_default.json")));
    nlohmann::json config;
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly) && JsonFile::parse(shipped.readAll(), config));
    // Fields replace whole top-level entries, so a nested object given here drops the shipped one
    // instead of merging with it.
    for (const auto& [key, value] : fields.items()) config[key] = value;
    write_packaged(config);
    AIServiceManager& service = start_service();
    // The connections end with the service, so a second configure() does not count twice; heard
    // keeps what it already holds.
    QObject::connect(&service, &AIServiceManager::correction_started, [this] { ++heard.started; });
    QObject::connect(&service, &AIServiceManager::correction_completed,
                     [this](bool ok, const QString& text) { heard.corrections.emplace_back(ok, text); });
    QObject::connect(&service, &AIServiceManager::analysis_completed,
                     [this](bool ok, int xp, const QString& text) { heard.analyses.emplace_back(ok, xp, text); });
    QObject::connect(&service, &AIServiceManager::grading_completed,
                     [this](bool ok, double score, const QString& text) { heard.gradings.emplace_back(ok, score, text); });
    return service;
}

FrameTimer* AIFixture::pending_wait() const {
    if (!ai) return nullptr;
    for (FrameTimer* timer : ai->findChildren<FrameTimer*>())
        if (!timer->is_stopped()) return timer;
    return nullptr;
}

bool AIFixture::settle(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // done is checked first, so a condition that already holds returns at once. The limit of 10000
    // ms is real time, whatever the frame clock does.
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        // A back-off wait moves only with stepped frames; without one, the loop sleeps up to 20 ms
        // for network events.
        if (pending_wait())
            frames(1);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void AIFixture::new_pupil() {
    // The number is padded with zeros to 24 digits, so the first pupil is stu_ followed by 23
    // zeros and a 1.
    profile->student_id = QStringLiteral("stu_%1").arg(++_pupils, 24, 10, QLatin1Char('0'));
}

QImage AIFixture::photo(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
