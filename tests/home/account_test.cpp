// The account page: its launchers, the look and sound switches, the logout and the about section.
#include "HubFixture.h"

#include "engine/ConfigFile.h"
#include "engine/Dialogs.h"
#include "engine/Audio.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonManager.h"
#include "learner/signin/FacebookAuthManager.h"
#include "learner/signin/GoogleAuthManager.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "home/MainMenu.h"
#include "support/FakeFacebookLogin.h"
#include "support/FakeGoogleSignIn.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
// The object name and the registry path are plain ASCII and are read with fromLatin1. The label is
// Arabic in UTF-8 and has to go through fromUtf8, otherwise each of its bytes would turn into a
// character of its own.
struct LauncherCase {
    const char* name;
    const char* label;
    const char* path;
};

// Each row ties a button to the screen whose registration makes it appear. A launcher added to the
// account page needs a row here to be covered, and a new section also changes the expected section
// lists below.
const LauncherCase kLaunchers[] = {
    {"ParentsButton", "متابعة المتعلّم", "ui/ParentScreen"},
    {"DashboardButton", "لوحة المتعلّم", "ui/StudentDashboard"},
    {"ProgressMapButton", "خريطة التقدّم", "ui/ProgressMapScreen"},
    {"BadgesButton", "الأوسمة", "ui/AchievementsScreen"},
    {"StudyPlanButton", "خطة الدراسة", "ui/StudyPlanScreen"},
    {"LeaderboardButton", "لوحة المتصدّرين", "ui/LeaderboardScreen"},
    {"RemindersButton", "التذكيرات", "ui/RemindersScreen"},
    {"CloudButton", "المزامنة والأقسام", "ui/CloudScreen"},
    {"LiveStudioButton", "بث الشاشة المباشر (تجريبي)", "ui/LiveStudio"},
    {"ShareButton", "شارك إنجازك", "ui/ShareScreen"},
    {"ReportProblemButton", "الإبلاغ عن مشكلة", "ui/SupportReportScreen"},
};

// Drops the right-to-left mark U+200F, which is invisible on screen but would make an otherwise
// equal string compare as different.
QString plain(const QString& text) { return QString(text).remove(QChar(0x200F)); }

// The section headings share one object name, so they are collected by that name through the whole
// page. The callers compare the order as well as the texts.
QStringList section_labels(QWidget* page) {
    QStringList out;
    for (QLabel* l : page->findChildren<QLabel*>(QStringLiteral("SectionLabel"))) out << l->text();
    return out;
}

// Counts the players that are sounding the click at this moment. Both conditions matter: a player
// may be busy with another effect, or may hold the click stream without playing it.
int playing_clicks(GlobalAudioManager* audio) {
    int n = 0;
    for (AudioPlayer* p : audio->sfx_players)
        if (p->is_playing() && p->stream() == audio->sfx_dict.value(QStringLiteral("click"))) ++n;
    return n;
}
}  // namespace

class HubAccount : public HubFixture {
protected:
    // The tab is set after the base setup, which puts it back to 0. With 3 remembered, each home
    // opened in these tests starts on the account page.
    void SetUp() override {
        HubFixture::SetUp();
        MainMenu::_last_tab = 3;
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    // The link handler and the packaged folder are global to the process, so they are undone here
    // even for tests that never set them. Otherwise a later test could inherit a handler that
    // points at a destroyed catcher.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        Paths::set_packaged_override(QString());
        HubFixture::TearDown();
    }
    // Passes a null home on as a null page, which button() accepts in turn.
    QWidget* account(MainMenu* home) const { return home ? home->page(3) : nullptr; }
    void back() {
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
        frames(3);
        seconds(0.2);
    }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    // The lookup goes by object name and also finds hidden widgets, so a null result means the
    // dialog has left the home's object tree, not merely that it is out of sight.
    ConfirmationDialog* logout_dialog(MainMenu* home) const {
        return home->findChild<ConfirmationDialog*>(QStringLiteral("LogoutDialog"));
    }
};

TEST_F(HubAccount, LaunchersShowOnlyForRegisteredScreensAndOpenThem) {
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // First pass, with none of the launcher screens registered: a button that is present here
    // would lead nowhere.
    for (const LauncherCase& c : kLaunchers)
        EXPECT_EQ(button(account(home), QString::fromLatin1(c.name)), nullptr) << c.name << " without its screen";
    // Three headings remain out of five. The two sections made up of launchers alone disappear
    // with their buttons and leave no empty heading behind.
    EXPECT_EQ(section_labels(account(home)),
              (QStringList{QStringLiteral("الإعدادات"), QStringLiteral("الحساب"), QStringLiteral("حول")}));

    // The whole table is registered before the first launcher is tried, so each page opened below
    // carries the full set of buttons.
    for (const LauncherCase& c : kLaunchers) stand_in({QString::fromLatin1(c.path)});
    for (const LauncherCase& c : kLaunchers) {
        SCOPED_TRACE(c.name);
        // Each press leaves the home, so a fresh one is opened for each row. In the first round
        // the home is still the current screen, and open_home passes through the neutral screen to
        // get a new instance that sees the registrations.
        home = open_home();
        ASSERT_NE(home, nullptr);
        QAbstractButton* b = button(account(home), QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.label));
        b->click();
        // Gives the scene change time to finish before the path of the current screen is read.
        frames(30);
        EXPECT_EQ(current_path(), QString::fromLatin1(c.path));
    }
    home = open_home();
    EXPECT_EQ(section_labels(account(home)),
              (QStringList{QStringLiteral("للأولياء"), QStringLiteral("تقدّمي"), QStringLiteral("الإعدادات"),
                           QStringLiteral("الحساب"), QStringLiteral("حول")}));
    auto* subtitle = account(home)->findChild<QLabel*>(QStringLiteral("PageSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(plain(subtitle->text()), home->_identity_line());
}

TEST_F(HubAccount, LookSwitchRebuildsTheHomeInTheOtherModeOnThisPage) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    palette->set_light(true);
    frames(40);
    // The rows form a chain: the label after the first press is the label before the second. Light
    // goes to dark and back to light, so the order of the rows cannot change.
    struct Case {
        const char* before;
        const char* after;
        QColor text_after;
    } cases[] = {
        {"المظهر: فاتح (اضغط للداكن)", "المظهر: داكن (اضغط للفاتح)", QColor("#F5F6FF")},
        {"المظهر: داكن (اضغط للفاتح)", "المظهر: فاتح (اضغط للداكن)", QColor("#172044")},
    };
    MainMenu* home = open_home();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_NE(home, nullptr);
        // The guarded pointer turns null if the old home is destroyed. A raw address could be
        // reused by the new home, and the check for a different instance would then fail by
        // chance.
        QPointer<MainMenu> old(home);
        QAbstractButton* toggle = button(account(home), QStringLiteral("ThemeToggle"));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->text(), QString::fromUtf8(c.before));
        toggle->click();
        frames(40);
        home = qobject_cast<MainMenu*>(stage->current_screen());
        ASSERT_NE(home, nullptr);
        EXPECT_NE(home, old.data());
        EXPECT_EQ(home->active_tab(), 3);
        // The label could change without the look following it, so the text colour of the rebuilt
        // home is checked too.
        EXPECT_EQ(home->colours().text, c.text_after);
        EXPECT_EQ(button(account(home), QStringLiteral("ThemeToggle"))->text(), QString::fromUtf8(c.after));
    }
}

TEST_F(HubAccount, LookSwitchWithoutThePaletteReadsDarkAndDoesNothing) {
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    QObject* palette = Services::find(QStringLiteral("Palette"));
    // The palette is taken away after the home has opened, so the page is built normally and just
    // the label and the switch meet the missing service. The pointer is kept so the same object
    // can go back at the end.
    Services::remove(QStringLiteral("Palette"));
    EXPECT_EQ(home->_theme_label(), QStringLiteral("المظهر: داكن (اضغط للفاتح)"));
    // Called directly instead of through the button. The home staying the same instance after 40
    // frames shows that no rebuild was started.
    home->_toggle_theme();
    frames(40);
    EXPECT_EQ(stage->current_screen(), home);
    Services::add(QStringLiteral("Palette"), palette);
}

TEST_F(HubAccount, SoundSwitchesRewriteTheirOwnText) {
    auto* audio = Services::get<GlobalAudioManager>(QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    // The rows below start from music off and effects on, so a different starting state would make
    // each later expectation misleading. These checks stop the test at once in that case.
    ASSERT_FALSE(audio->is_music_on()) << "music is off at first start";
    ASSERT_TRUE(audio->is_sfx_on());
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // The container that the page's items sit in, compared below with each switch's parent.
    QWidget* column = MainMenu::_page_column(account(home));
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        bool clicks;  // whether the press is heard
    } cases[] = {
        {"MusicToggle", "الموسيقى: متوقفة", "الموسيقى: مفعّلة", true},
        {"MusicToggle", "الموسيقى: مفعّلة", "الموسيقى: متوقفة", true},
        // Effects off stops every playing effect, the click just started included.
        {"SfxToggle", "المؤثرات: مفعّلة", "المؤثرات: متوقفة", false},
        // The click is asked for while effects are still off.
        {"SfxToggle", "المؤثرات: متوقفة", "المؤثرات: مفعّلة", false},
    };
    // Both switches are pressed twice on one and the same page, so the new text must come from the
    // button itself and not from a rebuilt page. After the four presses, music is off and effects
    // are on again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.before);
        auto* b = button(account(home), QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), column) << "the switches stay direct items of the column";
        EXPECT_EQ(b->text(), QString::fromUtf8(c.before));
        // Silences what the previous press left playing. A click still sounding from the first row
        // would otherwise make the second row count 2 instead of 1.
        for (AudioPlayer* p : audio->sfx_players) p->stop();
        b->click();
        EXPECT_EQ(b->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(playing_clicks(audio), c.clicks ? 1 : 0);
    }
    EXPECT_FALSE(audio->is_music_on());
    EXPECT_TRUE(audio->is_sfx_on());
    // Changed through the service, not through the button, so the right label can only come from
    // the new page asking the service.
    audio->set_music_enabled(true);
    home = open_home();
    EXPECT_EQ(button(account(home), QStringLiteral("MusicToggle"))->text(), QStringLiteral("الموسيقى: مفعّلة"))
        << "a new page reads the state again";
}

TEST_F(HubAccount, LogoutQuestionCancelsOrClosesWithBackAndLeavesEverything) {
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    // The second round also shows that the question can be asked again on the same home after it
    // has been cancelled.
    for (bool by_back : {false, true}) {
        SCOPED_TRACE(by_back ? "back key" : "cancel");
        button(account(home), QStringLiteral("LogoutButton"))->click();
        ConfirmationDialog* dialog = logout_dialog(home);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->title(), QStringLiteral("تسجيل الخروج"));
        EXPECT_EQ(dialog->text(), QStringLiteral("هل تريد تسجيل الخروج من حسابك؟\nسيبقى تقدّمك محفوظاً على هذا الجهاز."));
        EXPECT_EQ(dialog->ok_button()->text(), QStringLiteral("خروج"));
        EXPECT_EQ(dialog->cancel_button()->text(), QStringLiteral("إلغاء"));
        // Back goes through the navigation service, as on any screen. The home still being current
        // afterwards shows that the dialog took the step and the navigation did not.
        if (by_back) back();
        else dialog->cancel_button()->click();
        // Lets the closed dialog be removed before the lookup, which would still find it if it
        // were just hidden.
        frames(3);
        EXPECT_EQ(logout_dialog(home), nullptr);
        EXPECT_EQ(stage->current_screen(), home);
        EXPECT_TRUE(profile->has_profile());
    }
}

TEST_F(HubAccount, LogoutKeepsProgressSignsOutOfEveryAccountAndClearsTheWayBack) {
    // Signed in with both accounts from an earlier start.
    ConfigFile google;
    // The cached account is written to disk before a manager exists, so the one made further down
    // has to pick it up by reading the file.
    google.set_value(QStringLiteral("google"), QStringLiteral("account_id"), QStringLiteral("g-123"));
    google.set_value(QStringLiteral("google"), QStringLiteral("email"), QStringLiteral("sara@example.com"));
    ASSERT_TRUE(google.save(data_path(GoogleAuthManager::CACHE_FILE)));
    {
        // A Facebook login verified on that start left its sealed account.
        FakeGoogleBackend checker;
        // The backend is swapped for the checker while the login is verified. It has to be put
        // back inside this block, since the checker is destroyed at its end and the registry would
        // keep a dangling pointer.
        QObject* started_backend = Services::find(QStringLiteral("Backend"));
        Services::add(QStringLiteral("Backend"), &checker);
        FakeFacebookPlugin plugin;
        Plugins::register_plugin(QStringLiteral("QalaMiroFacebookLogin"), &plugin);
        FacebookAuthManager earlier;
        // The token is issued for nonce "n" and the same nonce is sent along with it. The login is
        // then accepted, as the check that follows confirms.
        emit plugin.login_success(QVariantMap{
            {"access_token", QString::fromLatin1(checker.facebook.limited_login_token("fb-9", "n"))}, {"nonce", "n"}});
        ASSERT_TRUE(earlier.is_signed_in());
        Plugins::unregister_plugin(QStringLiteral("QalaMiroFacebookLogin"));
        if (started_backend) Services::add(QStringLiteral("Backend"), started_backend);
        else Services::remove(QStringLiteral("Backend"));
    }
    // Both managers are new and nobody signs in on them, so the account id "g-123" and the
    // signed-in state can come just from what the steps above left on disk.
    auto google_auth = std::make_unique<GoogleAuthManager>();
    auto facebook_auth = std::make_unique<FacebookAuthManager>();
    ASSERT_EQ(google_auth->account_id(), QStringLiteral("g-123"));
    ASSERT_TRUE(facebook_auth->is_signed_in());
    QObject* started_google = Services::find(QStringLiteral("GoogleAuth"));
    QObject* started_facebook = Services::find(QStringLiteral("FacebookAuth"));
    // The registry gets plain pointers while the unique pointers keep ownership, which is why the
    // earlier services are registered again before the test ends.
    Services::add(QStringLiteral("GoogleAuth"), google_auth.get());
    Services::add(QStringLiteral("FacebookAuth"), facebook_auth.get());

    auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    // Gives the learner some progress to lose. The values are read back after these calls and
    // compared after the logout, so the test does not depend on how points or streaks are worked
    // out.
    profile->add_xp(120);
    profile->register_login();
    const int xp = profile->student_xp();
    const int streak = profile->current_streak();
    const QString learner_id = profile->student_id();
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    button(account(home), QStringLiteral("LogoutButton"))->click();
    ASSERT_NE(logout_dialog(home), nullptr);
    logout_dialog(home)->ok_button()->click();
    frames(40);

    EXPECT_EQ(current_path(), QStringLiteral("ui/LoginScreen"));
    // The logout splits the profile in two: the identity and the stream go, while points, streak
    // and learner id stay on the device.
    EXPECT_FALSE(profile->has_profile());
    EXPECT_TRUE(profile->stream().isEmpty());
    EXPECT_EQ(profile->student_xp(), xp);
    EXPECT_EQ(profile->current_streak(), streak);
    EXPECT_EQ(profile->student_id(), learner_id);
    // Checked on the managers themselves, which this test still owns. For Facebook the sealed file
    // must be gone as well, or the next start could sign the learner in again.
    EXPECT_TRUE(google_auth->account_id().isEmpty());
    EXPECT_FALSE(facebook_auth->is_signed_in());
    EXPECT_FALSE(QFile::exists(data_path(FacebookAuthManager::SEALED_FILE)));
    EXPECT_EQ(Services::get<BackButtonManager>(QStringLiteral("BackButton"))->history_size(), 0);
    QWidget* login = stage->current_screen();
    // An empty history could still be paired with a fallback to some other screen, so the step
    // back is really taken and the login screen must be the same instance afterwards.
    back();
    EXPECT_EQ(stage->current_screen(), login) << "the home screen is not behind the login screen";
    // Signing in again comes back to the account page.
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    home = open_home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->active_tab(), 3);

    Services::add(QStringLiteral("GoogleAuth"), started_google);
    Services::add(QStringLiteral("FacebookAuth"), started_facebook);
}

TEST_F(HubAccount, LogoutSkipsAbsentServicesAndStillOpensTheLogin) {
    const char* names[] = {"Profile", "GoogleAuth", "FacebookAuth"};
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    std::vector<QObject*> held;
    // The services are removed once the home is up, so their absence is met by the logout alone.
    // Each pointer is held in the order of the names, and the same index puts it back below.
    for (const char* n : names) {
        held.push_back(Services::find(QString::fromLatin1(n)));
        Services::remove(QString::fromLatin1(n));
    }
    // Runs the logout without its question, since the dialog has a test of its own.
    home->_do_logout();
    frames(40);
    EXPECT_EQ(current_path(), QStringLiteral("ui/LoginScreen"));
    for (size_t i = 0; i < held.size(); ++i) Services::add(QString::fromLatin1(names[i]), held[i]);
}

TEST_F(HubAccount, LogoutDuringAnotherChangeStillReachesTheLogin) {
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    ASSERT_NE(nav, nullptr);
    // A reload is under way, so the first request for the login screen is refused as busy.
    ASSERT_EQ(nav->reload_scene(), NavStatus::Success);
    home->_do_logout();
    // Longer than the 40 frames of the plain logout, because the reload has to end before a
    // repeated request can get through.
    frames(60);
    EXPECT_EQ(current_path(), QStringLiteral("ui/LoginScreen"));
}

TEST_F(HubAccount, FollowUsButtonsOpenTheirSettingsLinks) {
    LinkCatcher catcher;
    // From here on https links go to the catcher's open method, found by name, which is why it has
    // to stay invokable and take a URL. The teardown removes the handler again.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // Three states of the settings: the packaged file, one that lacks the Facebook link, and one
    // that cannot be parsed. Both buttons stay on the page in all three, but a press without a
    // link opens nothing. In the second case two presses therefore leave one entry, and in the
    // third none.
    struct Case {
        const char* file;  // follow-us settings of our own, or null for the packaged ones
        QString tiktok_label;
        QStringList opened;
    } cases[] = {
        {nullptr, QStringLiteral("تابعنا على TikTok · @qalamiro"),
         {QStringLiteral("https://www.tiktok.com/@qalamiro"), QStringLiteral("https://www.facebook.com/qalamiro")}},
        {R"({"tiktok_url": "https://www.tiktok.com/@other", "tiktok_handle": "other"})",
         QStringLiteral("تابعنا على TikTok · @other"),
         {QStringLiteral("https://www.tiktok.com/@other")}},
        {"not json", QStringLiteral("تابعنا على TikTok"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "packaged");
        // The packaged case has to come first, because the override set here stays in force for
        // the rounds after it.
        if (c.file) {
            QDir().mkpath(data_path("pack"));
            QFile f(data_path("pack/") + MainMenu::FOLLOW_US_FILE);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file is rewritten in each round, so it is opened with truncation, and it is
            // closed before the home opens so that the page reads the complete text.
            f.write(c.file);
            f.close();
            Paths::set_packaged_override(data_path("pack"));
        }
        catcher.opened.clear();
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        QAbstractButton* tiktok = button(account(home), QStringLiteral("FollowTikTok"));
        QAbstractButton* facebook = button(account(home), QStringLiteral("FollowFacebook"));
        ASSERT_NE(tiktok, nullptr);
        ASSERT_NE(facebook, nullptr);
        EXPECT_EQ(tiktok->text(), c.tiktok_label);
        EXPECT_EQ(facebook->text(), QStringLiteral("تابعنا على Facebook"));
        // The order of the two presses is the order of the expected list, TikTok before Facebook.
        tiktok->click();
        facebook->click();
        EXPECT_EQ(catcher.opened, c.opened);
        EXPECT_EQ(stage->current_screen(), home) << "nothing is shown in the app";
    }
}

TEST_F(HubAccount, VersionLineShowsTheBuildVersionOrNothingAfterIt) {
    // The version belongs to the whole process, so the value found here is put back at the end for
    // the tests that follow.
    const QString kept = QCoreApplication::applicationVersion();
    const QString offline = QStringLiteral("\nيعمل دون إنترنت — عدا «الأستاذ الذكي»");
    // With "2.4.1" the first line ends in that number. With an empty version it ends right after
    // the word and its space, and the offline note still follows on the second line.
    for (const QString& version : {QStringLiteral("2.4.1"), QString()}) {
        SCOPED_TRACE(version.toStdString());
        QCoreApplication::setApplicationVersion(version);
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        auto* line = account(home)->findChild<QLabel*>(QStringLiteral("AppVersionInfo"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(plain(line->text()), QStringLiteral("Qalamiro Mobile • الإصدار ") + version + offline);
    }
    QCoreApplication::setApplicationVersion(kept);
}

