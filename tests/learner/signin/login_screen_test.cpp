/*
 * Drives the login form from outside, through its widgets, fake sign-in plugins and a fake
 * backend, and checks what ends up in the profile, the level lock and the current screen. A test
 * writes its files first, then calls open(), signs in or presses Start, and reads the result back
 * from widgets and services. Sign-in decides whether the form is usable at all; the lock then
 * decides whether Start enters, asks for confirmation or refuses. Table tests rebuild the fixture
 * after each case, so no lock or account leaks into the next one.
 */
#include "LoginFixture.h"

#include "engine/ConfigFile.h"
#include "engine/Dialogs.h"
#include "engine/Files.h"
#include "engine/Services.h"
#include "shell/BackButtonManager.h"
#include "learner/signin/GoogleAuthManager.h"
#include "learner/signin/LevelLockManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/signin/LoginScreen.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Looked up on each call and not kept, because tests close and reopen the app within one body and
// a stored pointer could outlive its service.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>("Profile"); }
LevelLockManager* lock() { return Services::get<LevelLockManager>("LevelLock"); }

const QString EMAIL = QStringLiteral("amina.benali@example.com");

class LoginScreenTest : public LoginFixture {
protected:
    // A learner back on the device: cached Google account whose backend session still matches.
    void returning(const QString& name, const QString& year, const QString& stream) {
        // Call this before open(). The account and the session carry the same subject, 1089; that
        // match is what opens the form without a new sign-in.
        write_profile(name, year, stream);
        write_google_account("1089", EMAIL);
        backend.session_subject = "1089";
    }
    // Asks isHidden() for the gate label, so the answer depends on the label's own state and not
    // on whether its parents are on screen.
    bool form_open() const {
        return !name_field()->isReadOnly() && year_picker()->isEnabled() && stream_picker()->isEnabled() &&
               button("StartButton")->isEnabled() && label("GateLabel")->isHidden();
    }
    // Not the opposite of form_open(): each control must be locked and the gate shown. A learner
    // with a level lock, who can edit the name but not the pickers, satisfies neither, so a
    // half-locked form cannot pass as either.
    bool form_locked() const {
        return name_field()->isReadOnly() && !year_picker()->isEnabled() && !stream_picker()->isEnabled() &&
               !button("StartButton")->isEnabled() && !label("GateLabel")->isHidden();
    }
};

TEST_F(LoginScreenTest, ReturningLearnerWithTheSameChoiceEntersWithoutADialog) {
    returning("أمينة", "2AS", "mathematics");
    write_lock(EMAIL, "2AS", "mathematics", 72, true);
    ASSERT_TRUE(open());
    EXPECT_FALSE(label("GateLabel")->isVisible());
    EXPECT_EQ(button("GoogleSignInButton")->text(), LoginScreen::GOOGLE_SIGNED);
    EXPECT_EQ(name_field()->text(), "أمينة");
    EXPECT_FALSE(name_field()->isReadOnly());
    EXPECT_EQ(year_picker()->currentData().toString(), "2AS");
    EXPECT_EQ(stream_picker()->currentData().toString(), "mathematics");
    // Locked and outside the correction window: the pickers stay on the locked choice.
    EXPECT_FALSE(year_picker()->isEnabled());
    EXPECT_FALSE(stream_picker()->isEnabled());
    EXPECT_TRUE(button("StartButton")->isEnabled());

    // The spaces around the name test the trimming: the profile must hold it without them.
    name_field()->setText("  أمينة ب.  ");
    press_start();
    for (const char* d : {"LockDialog", "FirstChoiceDialog", "ComingSoonDialog", "ComingSoonYearDialog"})
        EXPECT_FALSE(shown(d)) << d;
    // The path is read only after a second, so that a delayed change of screen has happened by
    // then. Tests that expect to stay on the login screen wait just as long, to catch a late
    // entry.
    seconds(1);
    EXPECT_EQ(current_path(), "ui/MainMenu");
    EXPECT_EQ(profile()->student_name(), "أمينة ب.");
    EXPECT_EQ(profile()->current_streak(), 1);  // the login was counted
    // With an empty history the back key cannot lead from the main menu to the login form again.
    EXPECT_EQ(Services::get<BackButtonManager>("BackButton")->history_size(), 0);
}

TEST_F(LoginScreenTest, ANameLongerThanTheBackendKeepsIsCutAtFortyCharacters) {
    returning(QString(60, QChar(0x0628)), "2AS", "mathematics");
    write_lock(EMAIL, "2AS", "mathematics", 72, true);
    ASSERT_TRUE(open());
    // The cut shows in the field as soon as the screen opens, not just in what Start stores: 60
    // letters in the file, 40 in the field, 40 in the profile.
    EXPECT_EQ(name_field()->text(), QString(40, QChar(0x0628)));
    press_start();
    EXPECT_EQ(profile()->student_name().size(), 40);
}

TEST_F(LoginScreenTest, SignedOutTheFormIsLockedAndStartOnlyReappliesTheGate) {
    write_profile("أمينة", "2AS", "mathematics");
    ASSERT_TRUE(open());
    EXPECT_TRUE(form_locked());
    EXPECT_EQ(label("GateLabel")->text(), LoginScreen::GATE_TEXT);
    EXPECT_EQ(button("GoogleSignInButton")->text(), LoginScreen::GOOGLE_SIGN_IN);
    EXPECT_EQ(button("FacebookSignInButton"), nullptr);  // no Facebook plugin here
    // QAbstractButton::click() does nothing on a disabled button, so the signal is emitted
    // directly to reach the handler behind it. The handler has to check the gate itself and leave
    // the stored name alone.
    emit button("StartButton")->clicked();                // as if pressed while disabled
    frames(1);
    EXPECT_TRUE(form_locked());
    EXPECT_EQ(profile()->student_name(), "أمينة");
    EXPECT_EQ(current_path(), "ui/LoginScreen");
}

TEST_F(LoginScreenTest, GoogleSignInSuggestsANameOnlyForABlankField) {
    struct Case {
        const char* name;
        QString profile_name;
        QString email;
        QString expected;
    } cases[] = {
        {"profile name kept", "أمينة", EMAIL, "أمينة"},
        {"part before the at sign", "", EMAIL, "amina.benali"},
        {"e-mail without at sign, whole", "", "amina", "amina"},
        {"blank part, nothing", "", "@example.com", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_profile(c.profile_name, "1AS", "science_core");
        ASSERT_TRUE(open());
        // Checked before signing in, so that the open form below is proved to come from the
        // sign-in.
        EXPECT_TRUE(form_locked());
        sign_in_with_google(c.email);
        EXPECT_EQ(name_field()->text(), c.expected);
        // Holds for the case without a suggestion too: the form opens on the sign-in, whether or
        // not a name was found.
        EXPECT_TRUE(form_open());
        EXPECT_EQ(button("GoogleSignInButton")->text(), LoginScreen::GOOGLE_SIGNED);
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, AGoogleFailureShowsTheServiceMessageInRedAndALaterSuccessOpensTheForm) {
    // Each case brings its own way to fail as a function on the running test, since the failures
    // arise at different points: in the backend's answer, in reading the token, or in the plugin.
    struct Case {
        const char* name;
        std::function<void(LoginScreenTest&)> fail;
        QString message;
    } cases[] = {
        {"backend refuses the token",
         [](LoginScreenTest& t) {
             t.backend.answer = false;
             t.sign_in_with_google(EMAIL);
             // Set back at once, because the same round goes on to a sign-in that has to succeed.
             t.backend.answer = true;
         },
         GoogleAuthManager::MSG_NOT_VERIFIED},
        {"bad token without subject",
         [](LoginScreenTest& t) {
             // The button is pressed first so that a sign-in is under way when the plugin's signal
             // arrives.
             t.button("GoogleSignInButton")->click();
             emit t.plugin.sign_in_success_with_nonce("not.a-token", EMAIL, "", "n");
         },
         GoogleAuthManager::MSG_NOT_VERIFIED},
        {"plugin reports a failure",
         [](LoginScreenTest& t) {
             t.button("GoogleSignInButton")->click();
             // The plugin's own words must not reach the learner; the label shows the service's
             // message instead.
             emit t.plugin.sign_in_failed("cancelled by user");
         },
         GoogleAuthManager::MSG_PLUGIN_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open());
        c.fail(*this);
        EXPECT_TRUE(form_locked());
        EXPECT_EQ(label("GateLabel")->text(), c.message);
        EXPECT_EQ(label("GateLabel")->palette().color(QPalette::WindowText), QColor::fromRgbF(1.0f, 0.4f, 0.4f));
        EXPECT_EQ(button("GoogleSignInButton")->text(), LoginScreen::GOOGLE_FAILED);
        // Same screen, no restart: a failed attempt must leave nothing behind that blocks the next
        // one, and success has to clear the red message.
        sign_in_with_google(EMAIL);
        EXPECT_TRUE(form_open());
        EXPECT_TRUE(label("GateLabel")->isHidden());
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, WithoutAConfiguredProviderGoogleSaysSoAtOnce) {
    // Written before open(), so the service already finds this configuration when it starts.
    Files::atomic_write(QDir(packaged.path()).filePath("google_signin.json"), R"({"web_client_id": ""})");
    ASSERT_TRUE(open());
    button("GoogleSignInButton")->click();
    EXPECT_EQ(label("GateLabel")->text(), GoogleAuthManager::MSG_INIT_FAILED);
    EXPECT_EQ(button("GoogleSignInButton")->text(), LoginScreen::GOOGLE_FAILED);
    // The refusal comes before the plugin is asked, so no account chooser can appear.
    EXPECT_FALSE(plugin.calls.contains("signIn"));
    EXPECT_FALSE(Services::get<GoogleAuthManager>("GoogleAuth")->is_pending());  // a new press may try again
    EXPECT_TRUE(form_locked());
}

TEST_F(LoginScreenTest, ASignOutDuringTheBackendCheckLeavesTheFormLocked) {
    ASSERT_TRUE(open());
    // The backend keeps its answer until pending() is called, which lets the sign-out fall between
    // the request and the reply. The late reply belongs to a session already given up and must not
    // open the form.
    backend.hold = true;
    sign_in_with_google(EMAIL);
    Services::get<GoogleAuthManager>("GoogleAuth")->sign_out();
    backend.pending();
    EXPECT_TRUE(form_locked());
    EXPECT_EQ(button("GoogleSignInButton")->text(), LoginScreen::GOOGLE_SIGN_IN);
}

TEST_F(LoginScreenTest, FacebookSignInOpensTheFormAndSuggestsItsName) {
    struct Case {
        const char* name;
        bool google_signed_in;
        QString profile_name;
        QVariant payload;  // invalid: the plugin reports a failure
        QString expected_name;
        bool form_open;
    };
    // Limited Login tokens of user 77 for the nonce "n", which the fake backend checks.
    const QString token = QString::fromLatin1(backend.facebook.limited_login_token("77", "n"));
    // Adds the same token and nonce to every payload. The token is made for user 77, so the cases
    // pass user_id 77 as well and differ only in the name and e-mail that feed the suggestion.
    auto payload = [&token](QVariantMap more) {
        more.insert("access_token", token);
        more.insert("nonce", "n");
        return more;
    };
    // A name wins over the e-mail and is trimmed, " Amina B " giving "Amina B"; without one the
    // part before the at sign is used, "sara". A name already in the field beats both.
    const Case cases[] = {
        {"display name", false, "", payload({{"user_id", "77"}, {"name", " Amina B "}}), "Amina B", true},
        {"e-mail when no name", false, "", payload({{"user_id", "77"}, {"email", "sara@example.com"}}), "sara", true},
        {"typed name kept", false, "أمينة", payload({{"user_id", "77"}, {"name", "Amina"}}), "أمينة", true},
        {"failure, nobody signed in", false, "", {}, "", false},
        {"failure while Google holds the form open", true, "أمينة", {}, "أمينة", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        with_facebook = true;
        write_profile(c.profile_name, "1AS", "science_core");
        if (c.google_signed_in) {
            write_google_account("1089", EMAIL);
            backend.session_subject = "1089";
        }
        // The plugin flag, the profile and any account are set before this, as the screen decides
        // on opening whether to offer the Facebook button.
        ASSERT_TRUE(open());
        ASSERT_NE(button("FacebookSignInButton"), nullptr);
        EXPECT_EQ(button("FacebookSignInButton")->text(), LoginScreen::FACEBOOK_SIGN_IN);
        button("FacebookSignInButton")->click();
        EXPECT_EQ(facebook_plugin.calls, QStringList{"login:public_profile,email"});
        if (c.payload.isValid()) emit facebook_plugin.login_success(c.payload);
        else emit facebook_plugin.login_failed("network");
        // The button tells how the Facebook attempt went, even when the form stays open thanks to
        // Google.
        EXPECT_EQ(button("FacebookSignInButton")->text(),
                  c.payload.isValid() ? LoginScreen::FACEBOOK_SIGNED : LoginScreen::FACEBOOK_FAILED);
        EXPECT_EQ(name_field()->text(), c.expected_name);
        // Where the form should not be open it must be fully locked; asking for !form_open() would
        // also accept a half-locked form.
        EXPECT_EQ(c.form_open ? form_open() : form_locked(), true);
        EXPECT_NE(label("GateLabel")->text(), "network");  // Facebook's message is not shown
        if (c.payload.isValid()) EXPECT_EQ(lock()->account_key(), "fb:77");  // the lock follows the verified id
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, AFacebookAccountNobodyVerifiedLeavesTheFormLocked) {
    ConfigFile cfg;  // as older versions wrote it, or anyone could
    cfg.set_value("facebook", "account_id", "77");
    cfg.set_value("facebook", "email", "sara@example.com");
    cfg.save(data_path("facebook.cfg"));
    write_profile("Sara", "1AS", "science_core");
    // The files are written once, before the loop, and both rounds read them. That is why a round
    // ends with close_app() and not with TearDown() and SetUp().
    for (const bool plugin_present : {false, true}) {
        SCOPED_TRACE(plugin_present ? "with a plugin and a forged token" : "no plugin");
        with_facebook = plugin_present;
        ASSERT_TRUE(open());
        EXPECT_TRUE(form_locked());
        if (plugin_present) {
            button("FacebookSignInButton")->click();
            // Subject, nonce and user_id all agree here, yet the sign-in must fail: matching
            // claims inside a token prove nothing until the backend has verified it.
            emit facebook_plugin.login_success(QVariantMap{
                {"access_token", fake_id_token(R"({"sub":"77"})")}, {"nonce", "n"}, {"user_id", "77"}});
            EXPECT_EQ(button("FacebookSignInButton")->text(), LoginScreen::FACEBOOK_FAILED);
            EXPECT_TRUE(form_locked());
        }
        close_app();
    }
}

TEST_F(LoginScreenTest, EditingTheMailInGoogleCfgLeavesTheLevelBlocked) {
    returning("أمينة", "2AS", "mathematics");
    write_lock(EMAIL, "2AS", "mathematics", 72);  // keyed by the mail, as older versions did
    ASSERT_TRUE(open());
    // The account key comes from the subject 1089 and not from the mail, although the lock was
    // written under the mail. This first run therefore has to find the old lock and keep it in
    // force for the subject.
    EXPECT_EQ(lock()->account_key(), "acct:1089");
    EXPECT_EQ(lock()->evaluate("1AS", "science_core").value("mode").toString(), "blocked");
    close_app();
    // Same subject, other mail. If the lock were still looked up by mail, this run would find none
    // and 1AS would be allowed.
    write_google_account("1089", "sister@example.com");
    ASSERT_TRUE(open());
    EXPECT_EQ(lock()->evaluate("1AS", "science_core").value("mode").toString(), "blocked");
    EXPECT_FALSE(year_picker()->isEnabled());
    EXPECT_EQ(year_picker()->currentData().toString(), "2AS");
}

TEST_F(LoginScreenTest, TheYearPickerFollowsTheProfileOnlyWhenItHasAName) {
    struct Case {
        const char* name;
        QString profile_name, year, stream;
        // The index is the place in the full list, where the three coming-soon years stand first:
        // 1AM is 0, 4AM is 3 and 3AS is 6.
        int expected_index;  // -1: nothing selected
        bool stream_shown;
    } cases[] = {
        {"after logging out", "", "2AS", "mathematics", -1, false},
        {"coming-soon year preselected, disabled", "أمينة", "1AM", "common_core", 0, false},
        {"middle school without streams", "أمينة", "4AM", "common_core", 3, false},
        {"secondary with its streams", "أمينة", "3AS", "experimental_sciences", 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A profile without a name still holds a year and a stream, as the first case shows. The
        // name decides whether they are preselected, so a learner who logged out chooses afresh.
        returning(c.profile_name, c.year, c.stream);
        ASSERT_TRUE(open());
        EXPECT_EQ(year_picker()->currentIndex(), c.expected_index);
        if (c.expected_index < 0) EXPECT_EQ(year_picker()->placeholderText(), LoginScreen::PICK_YEAR);
        EXPECT_EQ(stream_picker()->isVisible(), c.stream_shown);
        EXPECT_EQ(label("StreamLabel")->isVisible(), c.stream_shown);
        if (c.stream_shown) EXPECT_EQ(stream_picker()->currentData().toString(), c.stream);
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, ComingSoonYearsAreListedDisabledWithTheNoticeAndCannotEnter) {
    returning("أمينة", "1AM", "common_core");
    ASSERT_TRUE(open());
    auto* model = year_picker()->model();
    for (int i = 0; i < year_picker()->count(); ++i) {
        const bool soon = i < 3;
        // The flag is read from the model because the combo box has no call for whether one entry
        // is enabled. The bare index in the failure message tells which year is wrong.
        EXPECT_EQ(bool(model->flags(model->index(i, 0)) & Qt::ItemIsEnabled), !soon) << i;
        EXPECT_EQ(year_picker()->itemData(i, Qt::ToolTipRole).toString(),
                  soon ? LoginScreen::COMING_SOON_TOOLTIP : QString())
            << i;
    }
    EXPECT_EQ(year_picker()->itemData(6).toString(), "3AS");
    QLabel* notice = label("ComingSoonLevelsNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), year_picker()->parentWidget());
    // The pickers refuse a click on a disabled year, but a stored profile can still preselect one,
    // as 1AM is here. Start therefore needs its own check, and it comes before any lock is made.
    press_start();
    ASSERT_TRUE(shown("ComingSoonYearDialog"));
    EXPECT_TRUE(dialog("ComingSoonYearDialog")->text().contains("«السنة الأولى متوسط»"));
    EXPECT_FALSE(lock()->has_lock());
    EXPECT_EQ(current_path(), "ui/LoginScreen");
}

TEST_F(LoginScreenTest, StartRefusesAMissingNameOrYearInPlace) {
    returning("", "2AS", "mathematics");
    ASSERT_TRUE(open());
    // Both name and year are missing at this point, and the name is refused first. Once it is
    // filled in, the second press gets as far as the year, which was not preselected because the
    // profile had no name.
    press_start();
    EXPECT_EQ(name_field()->placeholderText(), LoginScreen::ENTER_NAME);
    name_field()->setText("أمينة");
    press_start();
    EXPECT_EQ(year_picker()->placeholderText(), LoginScreen::PICK_YEAR_FIRST);
    // Neither refusal may store anything, not even the name typed in between.
    EXPECT_FALSE(profile()->has_profile());
    EXPECT_FALSE(lock()->has_lock());
}

TEST_F(LoginScreenTest, StreamsWithoutContentAreRefusedUntilTheCatalogHoldsThem) {
    // Only a context with both the level and the stream asked for counts. A 3AS context does not
    // help 2AS, level and stream placed directly on an entry are ignored, and an entry without
    // contexts is passed over while the search goes on. A catalog that cannot be parsed counts as
    // having no content.
    struct Case {
        const char* name;
        QString year, stream;
        QByteArray catalog;  // empty: no catalog file
        bool refused;
    } cases[] = {
        // The packaged catalog is read through the override, so "none" is an empty one.
        {"catalog without entries", "2AS", "economy_management", R"({"entries":[]})", true},
        {"context of another year", "2AS", "economy_management",
         R"({"entries":[{"contexts":[{"level":"3AS","stream":"economy_management"}]}]})", true},
        {"entry without contexts", "3AS", "lettres_philo", R"({"entries":[{"level":"3AS","stream":"lettres_philo"}]})",
         true},
        {"catalog holds the context", "2AS", "economy_management",
         R"({"entries":[{"id":"x"},{"contexts":[{"level":"2AS","stream":"economy_management"}]}]})", false},
        {"malformed catalog", "3AS", "lettres_philo", "{not json", true},
        {"other streams always have content", "2AS", "foreign_languages", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returning("أمينة", c.year, c.stream);
        if (!c.catalog.isEmpty()) write_catalog(c.catalog);
        ASSERT_TRUE(open());
        press_start();
        EXPECT_EQ(shown("ComingSoonDialog"), c.refused);
        // No lock exists yet, so a choice that is accepted goes on to the first-choice question.
        // Exactly one of the two dialogs must show.
        EXPECT_EQ(shown("FirstChoiceDialog"), !c.refused);
        if (c.refused)
            EXPECT_TRUE(dialog("ComingSoonDialog")->text().contains(
                c.stream == "economy_management" ? "«تسيير واقتصاد»" : "«آداب وفلسفة»"));
        // Holds for the accepted cases too, since nobody has confirmed the dialog.
        EXPECT_FALSE(lock()->has_lock());
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, TheFirstChoiceIsConfirmedBeforeAnythingIsStored) {
    struct Case {
        const char* name;
        QString year, stream;
        // The text expected right after the colon and line break. For a middle school year the
        // trailing line break proves that no dash and stream follow the year.
        QString label;
    } cases[] = {
        {"secondary with a stream", "1AS", "science_core", "السنة الأولى ثانوي — جذع مشترك علوم وتكنولوجيا"},
        {"middle school year alone", "4AM", "common_core", "الرابعة متوسط\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored name and year differ from what is entered below, so an early write to the
        // profile would show.
        returning("سليم", "2AS", "mathematics");
        ASSERT_TRUE(open());
        name_field()->setText("أمينة");
        // Only the year is picked. The stream stored at the end, science_core for 1AS and
        // common_core for 4AM, has to come from the screen.
        select_year(c.year);
        press_start();
        ASSERT_TRUE(shown("FirstChoiceDialog"));
        auto* confirm = dialog("FirstChoiceDialog");
        EXPECT_EQ(confirm->title(), "تأكيد المستوى والشعبة");
        EXPECT_TRUE(confirm->text().contains(":\n" + c.label)) << confirm->text().toStdString();

        // Cancelling (the back key cancels too) keeps the earlier identity and makes no lock.
        Services::get<BackButtonManager>("BackButton")->go_back();
        // Gives the closed dialog time to be deleted as well as hidden; the lookup below must
        // return null.
        frames(2);
        EXPECT_FALSE(shown("FirstChoiceDialog"));
        EXPECT_EQ(profile()->student_name(), "سليم");
        EXPECT_EQ(profile()->selected_year(), "2AS");
        EXPECT_FALSE(lock()->has_lock());
        EXPECT_EQ(dialog("FirstChoiceDialog"), nullptr);  // discarded
        EXPECT_EQ(current_path(), "ui/LoginScreen");

        // Name and year still stand in the form after the cancel, so pressing Start is enough to
        // ask again.
        press_start();
        ASSERT_TRUE(shown("FirstChoiceDialog"));
        static_cast<ConfirmationDialog*>(dialog("FirstChoiceDialog"))->ok_button()->click();
        // OK writes profile and lock together. If just one of them changed, the next start would
        // compare the learner's choice with another locked one.
        EXPECT_EQ(profile()->student_name(), "أمينة");
        EXPECT_EQ(profile()->selected_year(), c.year);
        EXPECT_EQ(profile()->stream(), c.stream);
        EXPECT_EQ(lock()->locked_year(), c.year);
        EXPECT_EQ(lock()->locked_stream(), c.stream);
        seconds(1);
        EXPECT_EQ(current_path(), "ui/MainMenu");
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, ARefusedChangeShowsTheLockMessageAndPutsTheLockedChoiceBack) {
    returning("أمينة", "2AS", "mathematics");
    write_lock(EMAIL, "2AS", "mathematics", 30);
    ASSERT_TRUE(open());
    select_year("1AS");  // the pickers are disabled; a changed selection is still refused
    press_start();
    ASSERT_TRUE(shown("LockDialog"));
    EXPECT_EQ(dialog("LockDialog")->title(), "تنبيه المستوى");
    EXPECT_TRUE(dialog("LockDialog")->text().startsWith("🔒 لا يمكنك تغيير المستوى."));
    EXPECT_TRUE(dialog("LockDialog")->text().contains("السنة الثانية ثانوي — رياضيات"));
    // The pickers are already back on the locked choice while the dialog is still open; they do
    // not wait for OK.
    EXPECT_EQ(year_picker()->currentData().toString(), "2AS");
    EXPECT_EQ(stream_picker()->currentData().toString(), "mathematics");
    EXPECT_EQ(profile()->selected_year(), "2AS");
    dialog("LockDialog")->ok_button()->click();
    seconds(1);
    EXPECT_EQ(current_path(), "ui/LoginScreen");  // OK on a refusal only closes it
}

TEST_F(LoginScreenTest, ACorrectionIsStoredAtOnceAndEntersOnlyOnOk) {
    for (const bool press_ok : {true, false}) {
        SCOPED_TRACE(press_ok ? "OK" : "back key");
        returning("أمينة", "2AS", "mathematics");
        // With 2 the lock is still open to a correction and the pickers are enabled; 30 and 72 in
        // the other tests leave them disabled.
        write_lock(EMAIL, "2AS", "mathematics", 2);
        ASSERT_TRUE(open());
        EXPECT_TRUE(year_picker()->isEnabled());
        select_stream("technical_math");
        press_start();
        ASSERT_TRUE(shown("LockDialog"));
        EXPECT_EQ(dialog("LockDialog")->text(), LoginScreen::CORRECTION_DONE);
        EXPECT_EQ(profile()->stream(), "technical_math");
        EXPECT_EQ(lock()->locked_stream(), "technical_math");
        // The correction can be used once: right after it the lock reports "blocked", although the
        // time it was written with has not changed.
        EXPECT_EQ(lock()->can_change_now().value("mode").toString(), "blocked");
        // Shows that the stored correction does not enter by itself while the dialog waits.
        seconds(1);
        EXPECT_EQ(current_path(), "ui/LoginScreen");
        if (press_ok) {
            dialog("LockDialog")->ok_button()->click();
        } else {
            Services::get<BackButtonManager>("BackButton")->go_back();
            frames(2);
            EXPECT_FALSE(shown("LockDialog"));
            seconds(1);
            EXPECT_EQ(current_path(), "ui/LoginScreen");
            // The back key dropped the entry but not the correction, so profile, lock and pickers
            // now agree and this press goes straight in.
            press_start();  // the same choice now: mode "same", no dialog
            EXPECT_FALSE(shown("LockDialog"));
        }
        seconds(1);
        EXPECT_EQ(current_path(), "ui/MainMenu");
        TearDown();
        SetUp();
    }
}

TEST_F(LoginScreenTest, AnAccountWithoutALockSeesTheShortSummaryAndTheFullRulesBehindDetails) {
    returning("أمينة", "2AS", "mathematics");
    ASSERT_TRUE(open());
    QLabel* full = label("LevelNoticeFullText");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(label("LevelNoticeTitle")->text(), LoginScreen::NO_LOCK_TITLE);
    EXPECT_EQ(label("LevelNoticeSummary")->text(), LoginScreen::NO_LOCK_SUMMARY);
    EXPECT_TRUE(full->text().startsWith("• اختر مستواك الدراسي وشعبتك بتأنٍّ."));
    // Asks isHidden() and not isVisible(), which would also be false if merely a parent were
    // hidden.
    EXPECT_TRUE(full->isHidden());
    QPushButton* details = button("LevelNoticeDetails");
    // The visible caption changes with each press, so screen readers get a fixed name that says
    // what the button is about.
    EXPECT_EQ(details->accessibleName(), "اقرأ تفاصيل شروط اختيار المستوى");
    details->click();
    EXPECT_FALSE(full->isHidden());
    EXPECT_EQ(details->text(), LoginScreen::DETAILS_HIDE);
    details->click();
    EXPECT_TRUE(full->isHidden());
    EXPECT_EQ(details->text(), LoginScreen::DETAILS_SHOW);
    // Above the sign-in controls, right after the subtitle.
    auto* form = label("SubtitleLabel")->parentWidget()->layout();
    // The order is checked by index in the shared layout, which does not depend on window size or
    // font.
    EXPECT_EQ(form->indexOf(screen->findChild<QWidget*>("LevelNotice")), form->indexOf(label("SubtitleLabel")) + 1);
    EXPECT_LT(form->indexOf(label("GateLabel")), form->indexOf(button("GoogleSignInButton")));
}

TEST_F(LoginScreenTest, WithoutAHomeScreenTheFormSaysItCannotOpenIt) {
    returning("أمينة", "2AS", "mathematics");
    // The lock equals the profile's choice, so Start shows no dialog and goes straight to opening
    // the home screen, the one step that can fail here.
    write_lock(EMAIL, "2AS", "mathematics", 72);
    ASSERT_TRUE(open(false));
    press_start();
    seconds(1);
    EXPECT_EQ(current_path(), "ui/LoginScreen");
    EXPECT_TRUE(label("ErrorLabel")->isVisible());
    EXPECT_EQ(label("ErrorLabel")->text(), LoginScreen::HOME_UNAVAILABLE);
}

// Needs no stage or services: the fitting is a static function of font, text and width, so it can
// be tried on many widths quickly.
TEST(LoginTitle, FitsItsWidthBetween44And24) {
    QFont font;
    font.setBold(true);
    auto width_at = [&](const QString& text, int size) {
        // Works on a copy, so measuring leaves the font handed to the function under test
        // unchanged.
        QFont f = font;
        f.setPixelSize(size);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    const QString title = "Qalamiro Mobile";
    // "tight" offers exactly the width the title takes at 33, so a text that fills its space to
    // the pixel must still count as fitting.
    struct Case {
        const char* name;
        QString text;
        int available;
    } cases[] = {
        {"roomy", title, 2000},
        {"tight", title, width_at(title, 33)},
        {"narrow", title, 120},
        {"too long even at 24", title.repeated(6), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int size = LoginScreen::fitted_title_size(font, c.text, c.available);
        EXPECT_GE(size, 24);
        EXPECT_LE(size, 44);
        // Together these two lines say "the largest size that fits": the size itself fits and the
        // next one does not. The limits are exempt, since at 24 the text may be too wide and at 44
        // nothing larger is allowed.
        if (size > 24) EXPECT_LE(width_at(c.text, size), c.available);
        if (size < 44) EXPECT_GT(width_at(c.text, size + 1), c.available);
    }
    // Pins both ends to exact values: 44 when there is plenty of room, 24 when no size fits.
    EXPECT_EQ(LoginScreen::fitted_title_size(font, title, 2000), 44);
    EXPECT_EQ(LoginScreen::fitted_title_size(font, title.repeated(6), 300), 24);
    // Every width a phone or a window resize gives: still the largest size that fits.
    for (int available = 120; available <= 800; available += 7) {
        SCOPED_TRACE(available);
        const int size = LoginScreen::fitted_title_size(font, title, available);
        if (size > 24) EXPECT_LE(width_at(title, size), available);
        if (size < 44) EXPECT_GT(width_at(title, size + 1), available);
    }
}

}  // namespace
