/*
 * Drives the LiveStudio screen through its child widgets, found by object name, with a
 * FakeLiveBroadcaster registered as the plugin. Tests set the fake's state and figures, let app
 * time pass and read the status line, the detail line and the controls. The screen picks up a new
 * state on a periodic refresh, which 0.55 seconds are enough to reach, while a press on Start or
 * Stop refreshes at once. Tests of that second path therefore set the state before the click and
 * let no time pass after it.
 */
#include "support/AppFixture.h"
#include "support/FakeLiveBroadcaster.h"
#include "support/LayoutCheck.h"

#include "community/LiveStudio.h"
#include "engine/Plugins.h"
#include "engine/Stage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Passes the link check, so a press with it gets as far as the plugin.
const QString LINK = QStringLiteral("rtmps://live.example.com:443/app/secret-key");

class LiveStudioTest : public StageFixture {
protected:
    // The plugin is registered before the screen is made, so the screen finds it from its first
    // frame. Passing false registers nothing, for the test without a plugin and the one that
    // brings its own.
    LiveStudio* open(bool with_plugin = true) {
        if (with_plugin) Plugins::register_plugin(LiveStudio::PLUGIN_NAME, &plugin);
        auto* screen = new LiveStudio;
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        frames(1);
        return screen;
    }
    void TearDown() override {
        // The registry holds the address of a member of this fixture, so it is emptied before the
        // fixture dies and the next test cannot find a dangling entry.
        Plugins::clear();
        StageFixture::TearDown();
    }
    template <class T>
    T* child(LiveStudio* s, const char* name) {
        // ASSERT cannot be used in a function that returns a value, so a missing widget is
        // reported by name and null goes back to the caller.
        T* found = s->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString status(LiveStudio* s) { return child<QLabel>(s, "StatusLine")->text(); }
    QString detail(LiveStudio* s) { return child<QLabel>(s, "DetailLine")->text(); }
    void press_start(LiveStudio* s, const QString& link) {
        child<QLineEdit>(s, "LinkField")->setText(link);
        // click() has no effect on a disabled button, so this starts a broadcast under the same
        // conditions as a tap.
        child<QPushButton>(s, "StartButton")->click();
    }
    FakeLiveBroadcaster plugin;
};

TEST_F(LiveStudioTest, WithoutThePluginBothButtonsAreOffAndTheUnavailableLinesShow) {
    LiveStudio* s = open(false);
    EXPECT_EQ(status(s), QStringLiteral("البث غير متاح على هذا الجهاز أو في نسخة التطبيق الحالية."));
    EXPECT_EQ(detail(s), QStringLiteral("يتطلب إضافة Android الأصلية."));
    EXPECT_FALSE(child<QPushButton>(s, "StartButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(s, "StopButton")->isEnabled());
    // A press that still reaches the slot does nothing.
    child<QLineEdit>(s, "LinkField")->setText(LINK);
    // Emits the signal directly, which gets past the disabled button. The valid link staying in
    // the field shows that the slot returned before the step that clears it.
    QMetaObject::invokeMethod(child<QPushButton>(s, "StartButton"), "clicked");
    EXPECT_EQ(child<QLineEdit>(s, "LinkField")->text(), LINK);
}

TEST_F(LiveStudioTest, TheLinkFieldIsMaskedLeftToRightAndTheChoicesStartAsThePartSays) {
    LiveStudio* s = open();
    auto* field = child<QLineEdit>(s, "LinkField");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(field->isClearButtonEnabled());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("rtmps://…"));
    EXPECT_FALSE(child<QCheckBox>(s, "MicBox")->isChecked());
    auto* quality = child<QComboBox>(s, "QualityChoice");
    ASSERT_EQ(quality->count(), 2);
    EXPECT_EQ(quality->currentText(), QStringLiteral("720p · 30fps"));
    // The item data holds the height that is handed to the plugin; the text is for display.
    EXPECT_EQ(quality->itemData(1).toInt(), 1080);
    // The app's labels start with a right-to-left mark.
    EXPECT_EQ(child<QLabel>(s, "Title")->text().remove(QChar(0x200F)), QStringLiteral("Qalamiro Live — بث الشاشة"));
    EXPECT_EQ(s->palette().color(QPalette::Window), QColor("#F5F7FD"));
}

TEST_F(LiveStudioTest, ARefusedLinkKeepsTheFieldAndNeverReachesThePlugin) {
    LiveStudio* s = open();
    // A wrong scheme, an empty label in the host, an escaped control byte, and spaces that trim to
    // nothing.
    const QString bad[] = {QStringLiteral("rtmp://live.example.com/app/key"), QStringLiteral("rtmps://h..x/app"),
                           QStringLiteral("rtmps://h.example/a%1F"), QStringLiteral("   ")};
    for (const QString& link : bad) {
        SCOPED_TRACE(link.toStdString());
        press_start(s, link);
        EXPECT_EQ(status(s), LiveStudio::REFUSED_TEXT);
        EXPECT_EQ(child<QLineEdit>(s, "LinkField")->text(), link);
    }
    // Checked once after the loop, so a call made by any of the four links would show.
    EXPECT_TRUE(plugin.calls.isEmpty());
    // The refusal outlives the refreshes, so the pupil can read it; editing the link ends it.
    seconds(2);
    EXPECT_EQ(status(s), LiveStudio::REFUSED_TEXT);
    // A real key press rather than setText(), because QLineEdit emits textEdited for the user's
    // edits and not for text set by code.
    QTest::keyClick(child<QLineEdit>(s, "LinkField"), Qt::Key_A);
    seconds(0.55);
    EXPECT_EQ(status(s), QStringLiteral("جاهز للاتصال بعد إدخال الرابط."));
    // So does a change of the broadcast's state.
    press_start(s, bad[0]);
    plugin.state = QStringLiteral("preparing");
    seconds(0.55);
    EXPECT_EQ(status(s), QStringLiteral("جارٍ تجهيز مشاركة الشاشة."));
}

TEST_F(LiveStudioTest, StartHandsOnTheTrimmedLinkOnceAndClearsTheField) {
    LiveStudio* s = open();
    child<QCheckBox>(s, "MicBox")->setChecked(true);
    child<QComboBox>(s, "QualityChoice")->setCurrentIndex(1);
    auto* field = child<QLineEdit>(s, "LinkField");
    field->setFocus();
    // Set before the press so that the refresh inside the click has something new to show. No
    // frame runs in between, so the screen has not yet seen the active state and Start is still
    // enabled.
    plugin.state = QStringLiteral("preparing");
    press_start(s, QStringLiteral("  ") + LINK + QStringLiteral("\n"));
    // The whole list is compared, which proves a single call. The spaces and the line break around
    // the link are gone, and the ticked box and second choice arrive as mic and 1080.
    EXPECT_EQ(plugin.calls, QStringList{QStringLiteral("start:") + LINK + QStringLiteral(":mic:1080")});
    EXPECT_TRUE(field->text().isEmpty());
    // The link holds a secret key, so emptying the field is not enough: undo must not bring it
    // back either.
    field->undo();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(status(s), QStringLiteral("جارٍ تجهيز مشاركة الشاشة."));  // refreshed at once
    // preparing counts as active, so the field is locked by the same refresh.
    EXPECT_TRUE(field->isReadOnly());
}

TEST_F(LiveStudioTest, AStartThePluginRefusesShowsItsMessageAndLeavesTheFieldEmpty) {
    LiveStudio* s = open();
    plugin.accept = false;
    press_start(s, LINK);
    // The plugin was asked once, unlike with a link that fails the check. The field is emptied all
    // the same, since the link had already been handed over.
    EXPECT_EQ(plugin.calls.size(), 1);
    EXPECT_EQ(status(s), LiveStudio::START_FAILED_TEXT);
    EXPECT_TRUE(child<QLineEdit>(s, "LinkField")->text().isEmpty());
}

TEST_F(LiveStudioTest, EachStateGivesItsLineAndTheButtonsItAllows) {
    // active covers the whole set of controls: when true, Start, the microphone and the quality
    // are off, the link is read-only and Stop is on; when false, the reverse. The last two rows
    // are unknown states. Names are matched with their case, so "Connected" is not "connected",
    // and an unknown state counts as inactive, which leaves Start usable.
    struct Case {
        const char* state;
        const char* status;
        bool active;
    } cases[] = {
        {"idle", "جاهز للاتصال بعد إدخال الرابط.", false},
        {"permission", "في انتظار موافقة Android على المشاركة.", true},
        {"preparing", "جارٍ تجهيز مشاركة الشاشة.", true},
        {"connecting", "جارٍ الاتصال بخادم البث.", true},
        {"connected", "متصل بخادم البث. تحقّق من المنصة للتأكد من ظهور الفيديو.", true},
        {"stopped", "تم إيقاف المشاركة.", false},
        {"error_permission", "لم تُمنح الأذونات أو أُلغيت المشاركة.", false},
        {"error_encoder", "تعذّر تشغيل مرمّز الصوت أو الفيديو على هذا الجهاز.", false},
        {"error_auth", "رفض خادم البث التفويض.", false},
        {"error_network", "فشل اتصال البث أو انقطع. اطلب مشاركة الشاشة مجددًا للمحاولة.", false},
        {"error_start", "تعذّر بدء خدمة البث.", false},
        {"error_stop", "تعذّر إيقاف الخدمة من التطبيق؛ استخدم إشعار Android.", false},
        {"Connected", "حالة غير معروفة؛ أوقف البث وحاول مجددًا.", false},
        {"", "حالة غير معروفة؛ أوقف البث وحاول مجددًا.", false},
    };
    LiveStudio* s = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        plugin.state = QString::fromUtf8(c.state);
        seconds(0.55);
        EXPECT_EQ(status(s), QString::fromUtf8(c.status));
        EXPECT_EQ(child<QPushButton>(s, "StartButton")->isEnabled(), !c.active);
        EXPECT_EQ(child<QCheckBox>(s, "MicBox")->isEnabled(), !c.active);
        EXPECT_EQ(child<QComboBox>(s, "QualityChoice")->isEnabled(), !c.active);
        EXPECT_EQ(child<QLineEdit>(s, "LinkField")->isReadOnly(), c.active);
        EXPECT_EQ(child<QPushButton>(s, "StopButton")->isEnabled(), c.active);
        // The detail line belongs to the connected state; what it says there has its own test.
        if (plugin.state != QLatin1String("connected")) EXPECT_TRUE(detail(s).isEmpty());
    }
}

TEST_F(LiveStudioTest, TheConnectedDetailReadsMinutesSecondsAndWholeKilobits) {
    LiveStudio* s = open();
    plugin.state = QStringLiteral("connected");
    // 3725 seconds are 62 * 60 + 5 and read 62:05, as minutes are not folded into hours. The
    // bitrate is cut and not rounded: 2499999 / 1000 gives 2499.
    plugin.seconds = 3725;
    plugin.bitrate = 2'499'999;
    seconds(0.55);
    EXPECT_EQ(detail(s), QStringLiteral("مدة الاتصال: 62:05  •  الإرسال المقاس: 2499 كيلوبت/ث"));
    // Called directly for the extremes: minutes may grow past two digits, seconds keep their
    // leading zero, and anything below 1000 bit/s reads 0.
    EXPECT_EQ(LiveStudio::connected_detail(6000 * 60 + 9, 999), QStringLiteral("مدة الاتصال: 6000:09  •  الإرسال المقاس: 0 كيلوبت/ث"));
}

TEST_F(LiveStudioTest, StopCallsThePluginAndRefreshesAtOnce) {
    LiveStudio* s = open();
    plugin.state = QStringLiteral("connected");
    seconds(0.55);
    // Changed just before the click: the new line can show only if Stop itself refreshes, as no
    // app time passes before the checks.
    plugin.state = QStringLiteral("stopped");
    child<QPushButton>(s, "StopButton")->click();
    EXPECT_EQ(plugin.calls, QStringList{QStringLiteral("stop")});
    EXPECT_EQ(status(s), QStringLiteral("تم إيقاف المشاركة."));
    EXPECT_TRUE(child<QPushButton>(s, "StartButton")->isEnabled());
}

TEST_F(LiveStudioTest, APluginDestroyedWhileTheScreenIsOpenLeavesItUnavailable) {
    auto going = std::make_unique<FakeLiveBroadcaster>();
    Plugins::register_plugin(LiveStudio::PLUGIN_NAME, going.get());
    // false keeps the fixture's own plugin from being registered over this one.
    LiveStudio* s = open(false);
    EXPECT_TRUE(child<QPushButton>(s, "StartButton")->isEnabled());
    // Destroyed without being taken out of the registry first. The screen has to notice by its
    // next refresh and must not call through the old address.
    going.reset();
    seconds(0.55);
    EXPECT_FALSE(child<QPushButton>(s, "StartButton")->isEnabled());
    EXPECT_EQ(detail(s), QStringLiteral("يتطلب إضافة Android الأصلية."));
}

TEST_F(LiveStudioTest, TheLayoutHoldsAtPhoneSize) {
    stage->resize(412, 915);
    stage->show();
    LiveStudio* s = open();
    // connected is the state that fills the detail line, so the screen has the most text to fit.
    plugin.state = QStringLiteral("connected");
    plugin.seconds = 61;
    seconds(0.55);
    EXPECT_TRUE(LayoutCheck::short_wrapped_labels(s).isEmpty()) << LayoutCheck::short_wrapped_labels(s).join(", ").toStdString();
    EXPECT_TRUE(LayoutCheck::overlaps(s).isEmpty()) << LayoutCheck::overlaps(s).join(", ").toStdString();
    EXPECT_TRUE(LayoutCheck::cut_off(s).isEmpty()) << LayoutCheck::cut_off(s).join(", ").toStdString();
    EXPECT_TRUE(LayoutCheck::reading_faults(s).isEmpty()) << LayoutCheck::reading_faults(s).join(", ").toStdString();
}

}  // namespace
