#pragma once
#include "support/AppFixture.h"
#include "support/FakeFacebookLogin.h"
#include "support/FakeGoogleSignIn.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class AcceptDialog;
class LoginScreen;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Stage;

// The login screen on a stage with the app's real services (profile, curriculum, level lock,
// Google and Facebook sign-in, navigation with its transition), a fake Google plugin and a fake
// backend session; files written before the screen opens are what a returning learner has.
class LoginFixture : public AppFixture {
public:  // the cases of a table reach it through a reference
    void SetUp() override;
    void TearDown() override;

    void write_profile(const QString& name, const QString& year, const QString& stream) const;
    void write_google_account(const QString& id, const QString& email) const;
    // A lock for the account key, chosen `hours_ago` hours before now.
    void write_lock(const QString& key, const QString& year, const QString& stream, double hours_ago,
                    bool correction_used = false) const;
    void write_catalog(const QByteArray& json) const;

    // Starts the services and opens the login screen; with_home registers a stand-in home screen.
    LoginScreen* open(bool with_home = true);
    // Stops the services and closes the screen as quitting the app would; the files stay for the
    // next open().
    void close_app();
    // Signs in through the fake plugin and backend, as the learner pressing the Google button.
    void sign_in_with_google(const QString& email, const QString& subject = QStringLiteral("1089"));

    QLineEdit* name_field() const;
    QComboBox* year_picker() const;
    QComboBox* stream_picker() const;
    QPushButton* button(const char* name) const;
    QLabel* label(const char* name) const;
    AcceptDialog* dialog(const char* name) const;  // null unless it exists
    bool shown(const char* dialog_name) const;
    void select_year(const QString& code) const;
    void select_stream(const QString& id) const;
    void press_start();
    QString current_path() const;

    QTemporaryDir packaged;
    FakeGooglePlugin plugin;
    FakeGoogleBackend backend;
    FakeFacebookPlugin facebook_plugin;
    bool with_facebook = false;  // register the Facebook plugin too
    Stage* stage = nullptr;
    QSize stage_size{412, 915};
    QPointer<LoginScreen> screen;
};
