/*
 * Runs the reminders screen on a test stage against a real scheduler and a fake plugin, then
 * checks the screen's static helpers for sizing, icons and image scaling. A test writes the
 * settings file, calls start_reminders() to publish the scheduler as the Reminders service, and
 * then open() to show the screen. From there it clicks widgets found by object name, or changes
 * the fake and lets time pass, and reads the outcome from the labels, the call log and the saved
 * file.
 */
#include "support/AppFixture.h"
#include "support/FakeNotifications.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/reminders/ReminderScheduler.h"
#include "learner/reminders/RemindersScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

class RemindersScreenTest : public StageFixture {
protected:
    // The service as on a phone, over the fake plugin (or none), after its start-up pass.
    ReminderScheduler* start_reminders(bool with_plugin = true) {
        if (with_plugin) Plugins::register_plugin(ReminderScheduler::ANDROID_PLUGIN, &plugin);
        // The old entry goes before the assignment below destroys the scheduler it points to.
        Services::remove(QStringLiteral("Reminders"));
        reminders = std::make_unique<ReminderScheduler>(nullptr, true);
        Services::add(QStringLiteral("Reminders"), reminders.get());
        // The start-up pass waits for the end of a frame. Its calls are then cleared, so the log
        // holds only what the screen or the test causes.
        frames(1);
        plugin.calls.clear();
        return reminders.get();
    }
    RemindersScreen* open() {
        auto* screen = new RemindersScreen;
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        return screen;
    }
    template <class T>
    T* child(RemindersScreen* s, const char* name) {
        // findChild() matches type and object name and gives null when nothing fits; callers
        // dereference the result at once, so a renamed widget crashes the test.
        return s->findChild<T*>(QString::fromLatin1(name));
    }
    QString status(RemindersScreen* s) { return child<QLabel>(s, "StatusLine")->text(); }
    QJsonObject file() const {
        QByteArray bytes;
        Files::read_capped(Paths::user_file(ReminderScheduler::SAVE_PATH), 1 << 20, &bytes);
        return QJsonDocument::fromJson(bytes).object();
    }
    void TearDown() override {
        Services::remove(QStringLiteral("Reminders"));
        // The scheduler is freed only after this, so it is still alive while the stage is torn
        // down.
        StageFixture::TearDown();
        reminders.reset();
    }
    FakeNotifications plugin;
    std::unique_ptr<ReminderScheduler> reminders;
};

TEST_F(RemindersScreenTest, OpeningSchedulesAtOnceOnlyWhenThePermissionIsAlreadyGranted) {
    // Without permission, opening the screen neither schedules nor asks for it, so the log stays
    // empty.
    struct Case {
        const char* name;
        bool with_plugin, permission;
        QStringList calls;
        const char* status_starts;
        bool test_enabled;
    } cases[] = {
        {"granted", true, true, {"scheduleDaily:1001:18:0"}, "تمت جدولة تذكير يومي قرب 18:00.", true},
        {"not granted", true, false, {}, "التذكير محفوظ، لكن إذن", false},
        {"no plugin", false, true, {}, "على الحاسوب", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plugins::clear();
        Files::atomic_write(Paths::user_file(ReminderScheduler::SAVE_PATH), R"({"enabled": true})");
        plugin.permission = c.permission;
        start_reminders(c.with_plugin);
        RemindersScreen* screen = open();
        EXPECT_EQ(plugin.calls, c.calls);
        EXPECT_TRUE(status(screen).startsWith(QString::fromUtf8(c.status_starts))) << status(screen).toStdString();
        EXPECT_EQ(child<QPushButton>(screen, "TestButton")->isEnabled(), c.test_enabled);
        // The screen goes before the next pass replaces the scheduler.
        delete screen;
    }
}

TEST_F(RemindersScreenTest, PermissionGrantedWhileOpenSchedulesWithinASecond) {
    Files::atomic_write(Paths::user_file(ReminderScheduler::SAVE_PATH), R"({"enabled": true, "hour": 7, "minute": 5})");
    start_reminders();
    RemindersScreen* screen = open();
    EXPECT_TRUE(plugin.calls.isEmpty());
    EXPECT_TRUE(status(screen).startsWith(QStringLiteral("التذكير محفوظ")));
    plugin.permission = true;  // granted in the phone's settings
    // Just over a second, so that a once-a-second refresh falls inside the wait.
    seconds(1.05);
    EXPECT_EQ(plugin.calls, QStringList{"scheduleDaily:1001:7:5"});
    EXPECT_TRUE(status(screen).contains(QStringLiteral("07:05")));
    EXPECT_TRUE(child<QPushButton>(screen, "TestButton")->isEnabled());
    seconds(2);  // no change seen: no further pass
    EXPECT_EQ(plugin.calls.size(), 1);
}

TEST_F(RemindersScreenTest, APickedHourIsSavedWithThePickedMinute) {
    Files::atomic_write(Paths::user_file(ReminderScheduler::SAVE_PATH), R"({"hour": 7, "minute": 30})");
    start_reminders();
    RemindersScreen* screen = open();
    auto* hour = child<QComboBox>(screen, "HourPicker");
    auto* minute = child<QComboBox>(screen, "MinutePicker");
    ASSERT_EQ(hour->count(), 24);
    ASSERT_EQ(minute->count(), 60);
    EXPECT_EQ(hour->currentText(), QStringLiteral("07 ساعة"));
    EXPECT_EQ(minute->currentText(), QStringLiteral("30 دقيقة"));
    // Each pick saves at once, with index and value the same number. The new hour must go out with
    // the minute shown, 30, and not with a default.
    hour->setCurrentIndex(21);
    EXPECT_EQ(file().value("hour").toInt(), 21);
    EXPECT_EQ(file().value("minute").toInt(), 30);
    minute->setCurrentIndex(5);
    EXPECT_EQ(reminders->time_label(), QStringLiteral("21:05"));
}

TEST_F(RemindersScreenTest, TheTestButtonReportsWhatThePluginDid) {
    struct Case {
        const char* name;
        bool permission, test_ok;
        QString preview;
    } cases[] = {
        {"sent", true, true, RemindersScreen::SENT_TEXT},
        {"refused", true, false, RemindersScreen::NOT_SENT_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.permission = c.permission;
        plugin.test_ok = c.test_ok;
        start_reminders();
        RemindersScreen* screen = open();
        auto* test = child<QPushButton>(screen, "TestButton");
        EXPECT_TRUE(child<QLabel>(screen, "PreviewLine")->text().isEmpty());
        // No settings file exists, so the reminder itself is off; a test can be sent all the same,
        // as long as the plugin and the permission are there.
        test->click();
        EXPECT_EQ(child<QLabel>(screen, "PreviewLine")->text(), c.preview);
        plugin.permission = false;
        seconds(1.05);
        EXPECT_FALSE(test->isEnabled());
        delete screen;
        Plugins::clear();
    }
}

TEST_F(RemindersScreenTest, TheSwitchShowsTheStoredSettingAndRefreshesLeaveItAlone) {
    Files::atomic_write(Paths::user_file(ReminderScheduler::SAVE_PATH), R"({"enabled": true})");
    plugin.permission = true;
    start_reminders();
    RemindersScreen* screen = open();
    auto* toggle = child<QAbstractButton>(screen, "ReminderSwitch");
    EXPECT_TRUE(toggle->isChecked());
    reminders->set_enabled(false);  // changed elsewhere: the refresh shows it in the status only
    seconds(1.05);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(status(screen).startsWith(QStringLiteral("التذكير متوقف")));
    plugin.calls.clear();
    // The switch still shows on although the stored setting is off, so this click sends off once
    // more, and cancelAll goes out even without a change.
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(plugin.calls, QStringList{"cancelAll"});
    toggle->click();
    EXPECT_TRUE(reminders->enabled());
    EXPECT_TRUE(file().value("enabled").toBool());
    EXPECT_EQ(plugin.calls.last(), QStringLiteral("scheduleDaily:1001:18:0"));
}

TEST_F(RemindersScreenTest, ButtonsWithoutThePluginStillSaveTheSettings) {
    start_reminders(false);
    RemindersScreen* screen = open();
    // With no plugin registered these two clicks have nothing to call and must pass quietly, while
    // the switch still writes the file.
    child<QPushButton>(screen, "PermissionButton")->click();
    child<QPushButton>(screen, "SettingsButton")->click();
    child<QAbstractButton>(screen, "ReminderSwitch")->click();
    EXPECT_TRUE(file().value("enabled").toBool());
    EXPECT_TRUE(plugin.calls.isEmpty());
    EXPECT_FALSE(child<QPushButton>(screen, "TestButton")->isEnabled());
}

TEST(RemindersScreenUnit, TheUnitFollowsTheWidthClampedTo280To390) {
    // The unit stays 1 at 360 and even at 200; past 390 it is the visible width over 390, so 780
    // gives 2. The fourth row has three pixels to each visible unit and still matches the second.
    struct Case {
        double visible, window_px, unit;
    } cases[] = {{360, 360, 1.0}, {412, 412, 412.0 / 390.0}, {200, 200, 1.0}, {412, 1236, 412.0 / 390.0}, {780, 390, 2.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RemindersScreen::unit_for(c.visible, c.window_px), c.unit) << c.visible;
}

TEST(RemindersScreenIcons, BothStatesAre24SquareAndDiffer) {
    const QImage on = RemindersScreen::switch_icon(QStringLiteral("checked"), 24);
    const QImage off = RemindersScreen::switch_icon(QStringLiteral("unchecked"), 24);
    ASSERT_EQ(on.size(), QSize(24, 24));
    ASSERT_EQ(off.size(), QSize(24, 24));
    EXPECT_NE(on, off);
    EXPECT_GT(qAlpha(on.pixel(12, 12)), 200);   // filled
    EXPECT_LT(qAlpha(off.pixel(12, 12)), 100);  // hollow
    EXPECT_TRUE(RemindersScreen::switch_icon(QStringLiteral("missing"), 24).isNull());
}

TEST(RemindersScreenIcons, LanczosKeepsFlatColourAndHalvesAStep) {
    QImage flat(48, 48, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(40, 169, 120));
    const QImage small = RemindersScreen::lanczos_scaled(flat, QSize(24, 24));
    // At the corners the filter reaches past the image; unless its weights add up to one there
    // too, the colour would shift.
    for (QPoint p : {QPoint(0, 0), QPoint(12, 12), QPoint(23, 23)}) EXPECT_EQ(small.pixel(p), flat.pixel(0, 0));
    QImage step(48, 8, QImage::Format_ARGB32_Premultiplied);
    step.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        for (int x = 24; x < 48; ++x) step.setPixel(x, y, qRgb(255, 255, 255));
    const QImage half = RemindersScreen::lanczos_scaled(step, QSize(24, 4));
    // The edge at column 24 lands at 12 after halving. Columns 2 and 21 lie well clear of it, and
    // the margin of 10 leaves room for the ripple a Lanczos filter makes beside an edge.
    EXPECT_LT(qRed(half.pixel(2, 1)), 10);
    EXPECT_GT(qRed(half.pixel(21, 1)), 245);
}

}  // namespace
