/*
 * Builds the login screen inside the app's running services and takes it down again, so that tests
 * can work it as a learner would. SetUp resets the fakes and points the packaged folder at a
 * temporary one; the write helpers then plant files, which have to be there before open() starts
 * the services and goes to the screen. The finders and the select and press helpers work on the
 * pointer that open() sets, so they need an open() that reached the login screen. close_app()
 * takes everything down but leaves the files, which makes a second open() act as a restart.
 */
#include "LoginFixture.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/Dialogs.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "learner/signin/LoginScreen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void LoginFixture::SetUp() {
    AppFixture::SetUp();
    // Tables run several screens through one fixture: each starts from fresh fakes.
    plugin.calls.clear();
    facebook_plugin.calls.clear();
    backend.answer = true;
    backend.hold = false;
    backend.session_subject.clear();
    backend.checks.clear();
    backend.configured = true;
    backend.facebook_checks.clear();
    with_facebook = false;
    ASSERT_TRUE(packaged.isValid());
    // The packaged folder starts with just the Google client id; a curriculum catalog is added by
    // write_catalog().
    Paths::set_packaged_override(packaged.path());
    Files::atomic_write(QDir(packaged.path()).filePath("google_signin.json"),
                        R"({"web_client_id": "123-abc.apps.googleusercontent.com"})");
}

void LoginFixture::TearDown() {
    Startup::stop_services();
    // The services were started with this stage, so they stop before it goes. The pointer is null
    // if the test never opened a screen or has already called close_app(), and delete then does
    // nothing.
    delete stage;
    stage = nullptr;
    AppFixture::TearDown();
}

// The texts go into the JSON as they are, so they must not contain quotes or backslashes.
void LoginFixture::write_profile(const QString& name, const QString& year, const QString& stream) const {
    Files::atomic_write(data_path("student_profile.json"),
                        QStringLiteral(R"({"student_name": "%1", "selected_year": "%2", "stream": "%3"})")
                            .arg(name, year, stream)
                            .toUtf8());
}

void LoginFixture::write_google_account(const QString& id, const QString& email) const {
    ConfigFile cfg;
    cfg.set_value("google", "account_id", id);
    cfg.set_value("google", "email", email);
    cfg.save(data_path("google.cfg"));
}

void LoginFixture::write_lock(const QString& key, const QString& year, const QString& stream, double hours_ago,
                              bool correction_used) const {
    // Fractions of an hour count: 1.5 puts the first choice 5400 seconds back.
    const qint64 first = Clock::instance().unix_seconds() - qint64(hours_ago * 3600);
    // The first arg() fills %1 to %3 in one pass; each later one takes the lowest number left, so
    // the time must come before the flag.
    Files::atomic_write(data_path("level_lock.json"),
                        QStringLiteral(R"({"locks": {"%1": {"year": "%2", "stream": "%3", "first_unix": %4,)"
                                       R"( "correction_used": %5}}})")
                            .arg(key, year, stream)
                            .arg(first)
                            .arg(correction_used ? "true" : "false")
                            .toUtf8());
}

void LoginFixture::write_catalog(const QByteArray& json) const {
    QDir(packaged.path()).mkpath("curriculum/adaptive_v2");
    Files::atomic_write(QDir(packaged.path()).filePath("curriculum/adaptive_v2/catalog.json"), json);
}

namespace {
class HomeStandIn : public Screen {};
}  // namespace

LoginScreen* LoginFixture::open(bool with_home) {
    // Opening again within a test needs close_app() first, as this overwrites the pointer to the
    // earlier stage.
    stage = new Stage;
    stage->resize(stage_size);
    stage->show();
    auto& screens = ScreenRegistry::instance();
    screens.add("ui/LoginScreen", [] { return new LoginScreen; });
    if (with_home) screens.add("ui/MainMenu", [] { return new HomeStandIn; });
    // Plugins are registered before the services start, so a service that looks for its plugin
    // while starting finds it.
    Plugins::register_plugin("QalaMiroGoogleSignIn", &plugin);
    if (with_facebook) Plugins::register_plugin("QalaMiroFacebookLogin", &facebook_plugin);
    Startup::start_services(stage);
    Services::add("Backend", &backend);
    Services::get<BackButtonManager>("BackButton")->change_scene("ui/LoginScreen");
    // Navigation runs with a transition, so a few frames pass before the current screen is read.
    frames(3);
    // Null if the app ended up on another screen than the login.
    screen = qobject_cast<LoginScreen*>(stage->current_screen());
    return screen;
}

void LoginFixture::close_app() {
    Startup::stop_services();
    delete stage;
    stage = nullptr;
    // Objects given to deleteLater() normally wait for the event loop; this deletes them now, so
    // none of them lives on into the next open().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This comes last so that writes queued during the teardown also reach the disk before the
    // next open() reads the files.
    Files::flush_writes();
}

void LoginFixture::sign_in_with_google(const QString& email, const QString& subject) {
    button("GoogleSignInButton")->click();
    // The token claims hold just the subject; the email and the name travel as arguments of the
    // signal.
    emit plugin.sign_in_success_with_nonce(fake_id_token(QStringLiteral(R"({"sub":"%1"})").arg(subject).toUtf8()),
                                           email, "Amina", "n0nce");
}

QLineEdit* LoginFixture::name_field() const { return screen->findChild<QLineEdit*>("NameEdit"); }
QComboBox* LoginFixture::year_picker() const { return screen->findChild<QComboBox*>("YearOption"); }
QComboBox* LoginFixture::stream_picker() const { return screen->findChild<QComboBox*>("StreamOption"); }
QPushButton* LoginFixture::button(const char* name) const { return screen->findChild<QPushButton*>(name); }
QLabel* LoginFixture::label(const char* name) const { return screen->findChild<QLabel*>(name); }
AcceptDialog* LoginFixture::dialog(const char* name) const { return screen->findChild<AcceptDialog*>(name); }

bool LoginFixture::shown(const char* dialog_name) const {
    AcceptDialog* d = dialog(dialog_name);
    return d && d->isVisible();
}

// A code that is not in the list gives index -1, which clears the selection.
void LoginFixture::select_year(const QString& code) const { year_picker()->setCurrentIndex(year_picker()->findData(code)); }
void LoginFixture::select_stream(const QString& id) const {
    stream_picker()->setCurrentIndex(stream_picker()->findData(id));
}

void LoginFixture::press_start() {
    button("StartButton")->click();
    frames(1);
}

QString LoginFixture::current_path() const {
    auto* current = qobject_cast<Screen*>(stage->current_screen());
    return current ? current->scene_path() : QString();
}
