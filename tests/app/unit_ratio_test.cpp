// The UI unit on a display with a device-pixel ratio of 2. Qt fixes the ratio when the application
// starts, so the test runs its own binary again under QT_SCALE_FACTOR=2 and compares what the home
// screen and the login screen measured there with what they measure here, at ratio 1.
#include "support/AppFixture.h"

#include "app/Startup.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/MainMenu.h"
#include "learner/signin/PremiumLoginLayout.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace {

constexpr const char* kProbe = "QALAMIRO_UNIT_PROBE";

class UnitRatioTest : public StageFixture {
protected:
    struct Measure {
        double ratio = 0, login = 0, home = 0;
    };
    Measure measure() {
        Startup::register_screens();
        auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
        Measure m;
        m.ratio = stage->devicePixelRatioF();
        nav->change_scene(QStringLiteral("ui/LoginScreen"));
        frames(4);
        auto* layout = stage->current_screen() ? stage->current_screen()->findChild<PremiumLoginLayout*>() : nullptr;
        m.login = layout && layout->applied() ? layout->unit() : -1;
        nav->change_scene(QStringLiteral("ui/MainMenu"));
        frames(4);
        auto* home = qobject_cast<MainMenu*>(stage->current_screen());
        m.home = home ? home->ui_unit() : -1;
        return m;
    }
};

// Runs only inside the child process, where it reports what it measured.
TEST_F(UnitRatioTest, Probe) {
    if (!qEnvironmentVariableIsSet(kProbe)) GTEST_SKIP() << "runs inside UnitsAtRatioTwoMatchRatioOne";
    const Measure m = measure();
    std::printf("unit-probe ratio=%.4f login=%.4f home=%.4f\n", m.ratio, m.login, m.home);
    std::fflush(stdout);
}

TEST_F(UnitRatioTest, UnitsAtRatioTwoMatchRatioOne) {
    if (qEnvironmentVariableIsSet(kProbe)) GTEST_SKIP();
    const Measure here = measure();
    ASSERT_DOUBLE_EQ(here.ratio, 1.0);
    ASSERT_GT(here.login, 0);
    ASSERT_GT(here.home, 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QString::fromLatin1(kProbe), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=UnitRatioTest.Probe")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("unit-probe ratio=([0-9.]+) login=([-0-9.]+) home=([-0-9.]+)")).match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    EXPECT_DOUBLE_EQ(match.captured(1).toDouble(), 2.0) << "the child ran at ratio 2";
    EXPECT_NEAR(match.captured(2).toDouble(), here.login, 1e-3);
    EXPECT_NEAR(match.captured(3).toDouble(), here.home, 1e-3);
}

}  // namespace
