/*
 * Drives ReminderScheduler through its settings file, a fake notification plugin and the frame
 * loop, and compares what it stores, what it asks of the plugin and what status it shows. Tests
 * that need stored settings write reminders.json first and then build the scheduler with start(),
 * which registers the plugin before construction and passes a flag for Android or desktop
 * behaviour. The fake logs its calls as text such as scheduleDaily:1001:18:0, so both the order
 * and the arguments of calls are checked.
 */
#include "support/AppFixture.h"
#include "support/FakeNotifications.h"

#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "shell/AppLifecycle.h"
#include "learner/reminders/ReminderScheduler.h"

#include <QSignalSpy>

namespace {

using WithRetry = FakeNotificationsWithRetry;

class ReminderTest : public AppFixture {
protected:
    std::unique_ptr<ReminderScheduler> start(QObject* plugin = nullptr, bool android = true) {
        if (plugin) Plugins::register_plugin(ReminderScheduler::ANDROID_PLUGIN, plugin);
        return std::make_unique<ReminderScheduler>(nullptr, android);
    }
    QByteArray file() const {
        QByteArray bytes;
        Files::read_capped(Paths::user_file("reminders.json"), 1 << 20, &bytes);
        return bytes;
    }
};

TEST_F(ReminderTest, SettingsLoadClampedAndKeepTheLastFiredDay) {
    Files::atomic_write(Paths::user_file("reminders.json"),
                        R"({"enabled": true, "hour": 25, "minute": -5, "last_fired_day": "2026-09-14"})");
    // Out-of-range numbers are pulled to the nearest bound on load: hour 25 becomes 23 and minute
    // -5 becomes 0.
    auto r = start();
    EXPECT_TRUE(r->enabled());
    EXPECT_EQ(r->time_label(), "23:00");
    r->set_time(24, 60);
    EXPECT_EQ(r->time_label(), "23:59");
    r->set_time(7, 5);
    EXPECT_EQ(r->time_label(), "07:05");
    // set_time() rewrites the file, so last_fired_day, which it does not change, has to be carried
    // over from the loaded settings.
    const auto doc = QJsonDocument::fromJson(file()).object();
    EXPECT_EQ(doc.value("hour").toInt(), 7);
    EXPECT_EQ(doc.value("minute").toInt(), 5);
    EXPECT_EQ(doc.value("last_fired_day").toString(), "2026-09-14");
}

TEST_F(ReminderTest, BrokenOrMissingFilesGiveTheDefaultsAndAreKeptAside) {
    // The empty text stands for no file and has to come first, since later passes leave a saved
    // reminders.json behind. In the last text enabled is valid on its own, yet hour 1e300 throws
    // out the whole file instead of being clamped as 25 is.
    for (const char* text : {"", "[1, 2]", "{broken", R"({"enabled": "yes", "hour": "9"})", R"({"enabled": true, "hour": 1e300})"}) {
        SCOPED_TRACE(text);
        if (*text) Files::atomic_write(Paths::user_file("reminders.json"), text);
        auto r = start();
        EXPECT_FALSE(r->enabled());
        EXPECT_EQ(r->time_label(), "18:00");
        if (!*text) {
            EXPECT_TRUE(r->set_aside_path().isEmpty());
            continue;
        }
        r->set_time(9, 0);
        QByteArray kept;
        ASSERT_EQ(Files::read_capped(r->set_aside_path(), 1 << 20, &kept), Files::ReadStatus::Ok);
        EXPECT_EQ(kept, text);
    }
}

TEST_F(ReminderTest, SwitchingOnAsksPermissionOnceAndStillSchedules) {
    FakeNotifications plugin;
    auto r = start(&plugin);
    QSignalSpy changed(r.get(), &ReminderScheduler::settings_changed);
    r->set_enabled(true);
    // The schedule call follows the request at once, without waiting for the answer.
    EXPECT_EQ(plugin.calls, (QStringList{"requestPermission", "scheduleDaily:1001:18:0"}));
    EXPECT_EQ(plugin.last_title, ReminderScheduler::TITLE);
    EXPECT_EQ(plugin.last_body, ReminderScheduler::reminder_text());
    EXPECT_EQ(changed.count(), 1);
    plugin.calls.clear();
    plugin.permission = true;
    // Already on, but setting it again is not skipped: it schedules again, now without a request.
    r->set_enabled(true);
    EXPECT_EQ(plugin.calls, QStringList{"scheduleDaily:1001:18:0"});
    r->set_enabled(false);
    EXPECT_TRUE(plugin.calls.contains("cancelAll"));
}

TEST_F(ReminderTest, TheStatusLineFollowsTheState) {
    FakeNotifications plugin;
    // The first four rows each break one condition with the others met, so each message has a
    // single cause.
    struct Case {
        bool with_plugin, enabled, permission, schedule_ok;
        const char* starts;
    } cases[] = {
        {false, true, true, true, "على الحاسوب"},
        {true, false, true, true, "التذكير متوقف"},
        {true, true, false, true, "التذكير محفوظ، لكن إذن"},
        {true, true, true, false, "تعذّرت جدولة التذكير"},
        {true, true, true, true, "تمت جدولة تذكير يومي قرب 18:00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts);
        Plugins::clear();
        plugin.permission = c.permission;
        plugin.schedule_ok = c.schedule_ok;
        auto r = start(c.with_plugin ? &plugin : nullptr);
        r->set_enabled(c.enabled);
        EXPECT_TRUE(r->status_text().startsWith(QString::fromUtf8(c.starts))) << r->status_text().toStdString();
    }
}

TEST_F(ReminderTest, OffDesktopOrWithoutPermissionNothingReachesThePlugin) {
    WithRetry plugin;
    plugin.permission = true;
    {
        auto desktop = start(&plugin, false);  // registered, but not on Android
        desktop->set_enabled(true);
        EXPECT_FALSE(desktop->send_test());
        EXPECT_FALSE(desktop->record_retry_tomorrow());
        EXPECT_TRUE(plugin.calls.isEmpty());
        EXPECT_TRUE(desktop->status_text().startsWith("على الحاسوب"));
    }
    auto r = start(&plugin);
    // Turned off explicitly, so whatever the desktop scheduler stored does not matter here.
    r->set_enabled(false);
    plugin.calls.clear();
    EXPECT_FALSE(r->record_retry_tomorrow());
    EXPECT_TRUE(plugin.calls.isEmpty());
    r->set_enabled(true);
    EXPECT_TRUE(r->record_retry_tomorrow());
    EXPECT_TRUE(r->send_test());
    // Permission is looked up on each call and not remembered from the successful ones above.
    plugin.permission = false;
    EXPECT_FALSE(r->record_retry_tomorrow());
    EXPECT_FALSE(r->send_test());
    FakeNotifications no_retry;
    no_retry.permission = true;
    Plugins::clear();
    auto plain = start(&no_retry);
    plain->set_enabled(true);
    EXPECT_FALSE(plain->record_retry_tomorrow());
}

TEST_F(ReminderTest, PassesRunAtStartAndOnEveryReturnToTheForeground) {
    AppLifecycle lifecycle(nullptr);
    Services::add("AppLifecycle", &lifecycle);
    FakeNotifications plugin;
    plugin.permission = true;
    Files::atomic_write(Paths::user_file("reminders.json"), R"({"enabled": true, "hour": 7, "minute": 30})");
    auto r = start(&plugin);
    QSignalSpy changed(r.get(), &ReminderScheduler::settings_changed);
    EXPECT_TRUE(plugin.calls.isEmpty());  // deferred to the end of the frame
    frames(1);
    EXPECT_EQ(plugin.calls, QStringList{"scheduleDaily:1001:7:30"});
    emit lifecycle.app_resumed();
    frames(1);
    EXPECT_EQ(plugin.calls.size(), 2);
    EXPECT_EQ(changed.count(), 2);
    // lifecycle lives on this stack, so its entry goes before the pointer dangles.
    Services::remove("AppLifecycle");
}

}  // namespace
