/*
 * Checks what a pause, a resume and a window close lead to: saves, signals and a quit request. The
 * recorder and the quit handler write to one shared list, so comparing that list checks the order
 * of the calls as well as their number.
 */
#include "support/AppFixture.h"

#include "engine/FrameClock.h"
#include "engine/Quit.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/AppLifecycle.h"

#include <QCloseEvent>
#include <QSignalSpy>

namespace {

// A profile and review records that log their saves, in order with quit requests.
class SaveRecorder : public QObject {
    Q_OBJECT
public:
    QStringList* log = nullptr;
    Q_INVOKABLE void save_progress() { *log << "save"; }
    Q_INVOKABLE void compact() { *log << "compact"; }
};

class LifecycleTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The recorder writes through this pointer without a null check, so it is set before the
        // services can reach it.
        profile.log = &log;
        Services::add("Profile", &profile);
        // One object answers under both names, so calls made to either service land in the same
        // list.
        Services::add("SRS", &profile);
        life = Services::get<AppLifecycle>("AppLifecycle");
        ASSERT_NE(life, nullptr);
    }
    AppLifecycle* life = nullptr;
    SaveRecorder profile;
    QStringList log;
};

TEST_F(LifecycleTest, RepeatedPauseNoticesSaveAndAnnounceOnce) {
    QSignalSpy paused(life, &AppLifecycle::app_paused);
    QSignalSpy resumed(life, &AppLifecycle::app_resumed);
    life->on_foreground();  // a focus gain without a loss announces nothing
    EXPECT_EQ(resumed.count(), 0);
    emit stage->focus_changed(false);
    // With the focus loss above, this makes three notices in a row, which must give one save, one
    // compact and one signal.
    life->on_background();
    life->on_background();
    EXPECT_TRUE(life->is_backgrounded());
    EXPECT_EQ(log, (QStringList{"save", "compact"}));
    EXPECT_EQ(paused.count(), 1);
    emit stage->focus_changed(true);
    life->on_foreground();
    EXPECT_FALSE(life->is_backgrounded());
    EXPECT_EQ(resumed.count(), 1);
}

TEST_F(LifecycleTest, CloseSavesThenQuits) {
    Quit::set_handler([this] { log << "quit"; });
    QCloseEvent close;
    QCoreApplication::sendEvent(stage, &close);
    EXPECT_EQ(log, (QStringList{"save", "compact", "quit"}));
}

TEST_F(LifecycleTest, WithoutAProfileEverythingStillProceeds) {
    // With both records gone the log must stay empty, yet the pause is still announced and the
    // quit still requested.
    Services::remove("Profile");
    Services::remove("SRS");
    QSignalSpy paused(life, &AppLifecycle::app_paused);
    life->on_background();
    EXPECT_EQ(paused.count(), 1);
    life->on_close_request();
    EXPECT_EQ(quit_requests(), 1);
    EXPECT_TRUE(log.isEmpty());
}

}  // namespace

#include "lifecycle_test.moc"
