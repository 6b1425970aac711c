#include "support/AppFixture.h"

#include "app/Startup.h"
#include "community/ShareCapture.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Quit.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cmath>

void AppFixture::SetUp() {
    _data = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(_data->isValid());
    Paths::set_data_dir(_data->path());
    Paths::set_packaged_override({});
    // 2026-09-15 08:00 in Algiers (UTC+1, no summer time).
    Clock::instance().set_manual(QDateTime(QDate(2026, 9, 15), QTime(7, 0), QTimeZone::utc()).toMSecsSinceEpoch(),
                                 QTimeZone("Africa/Algiers"));
    FrameClock::instance().stop();
    FrameClock::instance().reset();
    Services::clear();
    Plugins::clear();
    ScreenRegistry::instance().clear();
    Node::set_tree_paused(false);
    // Process-wide slots of the adaptive practice: each test starts without them.
    for (const char* key : {"qalamiro_skill_catalog", "learning_journey_revision", "tev_daily_request",
                            "adaptive_skill_selected_id"})
        Node::remove_meta(QCoreApplication::instance(), key);
    auto quits = _quits;
    Quit::set_handler([quits] { ++*quits; });
}

void AppFixture::TearDown() {
    FrameClock::instance().reset();
    Services::clear();
    Plugins::clear();
    ScreenRegistry::instance().clear();
    Quit::set_handler({});
    Node::set_tree_paused(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::instance().set_system();
    ShareCapture::finish_writes();  // a share picture still written for a screen that is gone
    Files::flush_writes();  // before the data folder goes
}

void AppFixture::frames(int n, double dt) {
    auto& clock = FrameClock::instance();
    for (int i = 0; i < n; ++i) {
        clock.step(dt);
        QCoreApplication::processEvents();
        // A share picture written on its own thread is back by the end of the frame: tests see it deterministically.
        ShareCapture::finish_writes();
    }
}

void AppFixture::seconds(double s) { frames(int(std::ceil(s * 60.0 - 1e-9))); }

bool AppFixture::wait_until(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QString AppFixture::data_path(const QString& name) const {
    Files::flush_writes();  // a test looks at what is on disk once the saves asked so far have landed
    return QDir(_data->path()).filePath(name);
}

QString AppFixture::source_path(const QString& relative) {
    QString root = qEnvironmentVariable("QALAMIRO_SOURCE_DIR");
    if (root.isEmpty()) root = QStringLiteral(QALAMIRO_SOURCE_DIR_FALLBACK);
    return QDir(root).filePath(relative);
}

void StageFixture::SetUp() {
    AppFixture::SetUp();
    stage = new Stage;
    stage->resize(412, 915);
    Startup::start_services(stage);
}

void StageFixture::TearDown() {
    Startup::stop_services();
    delete stage;
    stage = nullptr;
    AppFixture::TearDown();
}
