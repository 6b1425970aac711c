/*
 * Checks how a login reported by the Facebook plugin becomes a signed-in account, or does not. The
 * manager has access tokens checked by a loopback Graph API and Limited Login tokens by a fake
 * backend, then emits signed_in or sign_in_failed. An accepted account goes into a sealed file
 * bound to the device, which the tests examine by building a second manager, as a restart would.
 * The app id, the device id and the Graph address are therefore set before a manager is
 * constructed.
 */
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "learner/signin/FacebookAuthManager.h"
#include "support/FakeFacebookLogin.h"
#include "support/FakeGoogleSignIn.h"
#include "support/LoopbackGraph.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// A plugin that reports records only and has no login method.
class MutePlugin : public QObject {
    Q_OBJECT
signals:
    // The manager listens for this signal as well as for login_success of the fake plugin. As the
    // class is declared in a .cpp file, its moc output has to be included at the end of the file.
    void facebook_signed_in(const QVariantMap& payload);
};

// Facebook sign-in against the loopback Graph API (access tokens) and a backend that checks
// Limited Login tokens as the auth service does.
class FacebookAuthTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(graph.start());
        FacebookAuthManager::set_graph_url_for_tests(graph.url());
        ASSERT_TRUE(_packaged.isValid());
        Paths::set_packaged_override(_packaged.path());
        // The id is written with a blank on either side, so access tokens pass only if the manager
        // trims it.
        Files::atomic_write(QDir(_packaged.path()).filePath("facebook_signin.json"),
                            QByteArray(R"({"app_id": " )") + LoopbackGraph::APP_ID + " \"}");
        // The sealed file opens only under the device id it was written with, so a fixed one lets
        // the managers of a test read each other's file.
        Device::set_unique_id_override("device-one");
        Services::add("Backend", &backend);
    }
    void TearDown() override {
        // Both overrides are static and would otherwise carry over into the next test.
        FacebookAuthManager::set_graph_url_for_tests({});
        Device::set_unique_id_override({});
        AppFixture::TearDown();
    }
    // The plugin is registered before the manager is built. Without an argument nothing is
    // registered, but a plugin registered earlier in the test stays.
    std::unique_ptr<FacebookAuthManager> start(QObject* with = nullptr) {
        if (with) Plugins::register_plugin("QalaMiroFacebookLogin", with);
        return std::make_unique<FacebookAuthManager>();
    }
    // Reports a login and waits for its outcome: the account id, or "" after a failure.
    QString login(FacebookAuthManager& auth, const QVariant& payload, QString* failure = nullptr) {
        // The spies must exist before the report is emitted: a Limited Login check through the
        // backend answers within the emit itself.
        QSignalSpy ok(&auth, &FacebookAuthManager::signed_in);
        QSignalSpy failed(&auth, &FacebookAuthManager::sign_in_failed);
        emit plugin.login_success(payload);
        EXPECT_TRUE(wait_until([&] { return ok.count() + failed.count() > 0; }));
        // The text is set on a failure only; after a success the caller's string stays as it was.
        if (failure && !failed.isEmpty()) *failure = failed.at(0).at(0).toString();
        return ok.isEmpty() ? QString() : ok.at(0).at(0).toString();
    }
    // The default nonce is the "n-1" that the payloads report; the lifetime is in seconds.
    QString limited_login(const QString& user_id, const QString& nonce = "n-1", qint64 lifetime = 3600) const {
        return QString::fromLatin1(backend.facebook.limited_login_token(user_id, nonce, lifetime));
    }
    bool sealed_exists() const { return QFile::exists(data_path(FacebookAuthManager::SEALED_FILE)); }

    QTemporaryDir _packaged;
    LoopbackGraph graph;
    FakeGoogleBackend backend;
    FakeFacebookPlugin plugin;
};

TEST_F(FacebookAuthTest, AVerifiedLoginGivesTheAccountByThePayloadsKeys) {
    // The first token belongs to user 42 and the second to user 7; an id in a report has to agree
    // with its token.
    const QString t1 = graph.issue_token("42");
    const QString t2 = graph.issue_token("7");
    struct Case {
        const char* name;
        QVariant payload;
        QString id, email, display;  // id "fb_" means the stand-in id
    } cases[] = {
        {"record with user_id", QVariantMap{{"access_token", t1}, {"user_id", " 42 "}, {"email", "a@b.dz"}, {"name", "Amina"}},
         "42", "a@b.dz", "Amina"},
        {"id instead of user_id", QVariantMap{{"token", t2}, {"id", "7"}, {"display_name", "Yacine"}}, "7", "", "Yacine"},
        {"account_id last", QVariantMap{{"access_token", t2}, {"account_id", "7"}}, "7", "", ""},
        {"bare token", QVariant(t1), "fb_", "", ""},
        {"record without id", QVariantMap{{"access_token", t1}, {"email", "c@d"}}, "fb_", "c@d", ""},
        {"limited login token", QVariantMap{{"access_token", limited_login("99")}, {"nonce", "n-1"}, {"name", "Nour"}},
         "fb_", "", "Nour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sealed file of the case before is still there, so from the second case on the
        // manager starts signed in and the new login has to replace that account.
        auto auth = start(&plugin);
        const QString id = login(*auth, c.payload);
        if (c.id == "fb_")
            EXPECT_TRUE(QRegularExpression("^fb_[0-9]+$").match(id).hasMatch()) << id.toStdString();
        else
            EXPECT_EQ(id, c.id);
        EXPECT_EQ(auth->account_id(), id);
        EXPECT_EQ(auth->email(), c.email);
        EXPECT_EQ(auth->display_name(), c.display);
        EXPECT_TRUE(auth->is_signed_in());
        // Kept sealed, with nothing readable in it.
        QFile sealed(data_path(FacebookAuthManager::SEALED_FILE));
        ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
        const QByteArray bytes = sealed.readAll();
        // Not even the field names of the record may be readable in the file.
        EXPECT_FALSE(bytes.contains("verified_id"));
        if (!c.email.isEmpty()) EXPECT_FALSE(bytes.contains(c.email.toUtf8()));
        EXPECT_FALSE(QFile::exists(data_path(FacebookAuthManager::CACHE_FILE)));
        // The next start finds the same account, with no network.
        auto again = start(&plugin);
        // No login is reported to this manager, so what it knows comes from the sealed file.
        EXPECT_TRUE(again->is_signed_in());
        EXPECT_EQ(again->account_id(), id);
        EXPECT_EQ(again->verified_id(), auth->verified_id());
        EXPECT_EQ(again->email(), c.email);
        // The access token is not saved, so it is gone after a restart.
        EXPECT_TRUE(again->access_token().isEmpty());
    }
}

TEST_F(FacebookAuthTest, TheStandInIdStaysTheSameWhenTheTokenChanges) {
    auto auth = start(&plugin);
    const QString first = login(*auth, graph.issue_token("42"));
    const QString refreshed = login(*auth, graph.issue_token("42"));
    EXPECT_EQ(first, refreshed);
    EXPECT_EQ(first, FacebookAuthManager::fallback_account_id("42"));
    EXPECT_NE(login(*auth, graph.issue_token("43")), first);
}

TEST_F(FacebookAuthTest, AHandWrittenCacheSignsNobodyIn) {
    ConfigFile cfg;
    cfg.set_value("facebook", "account_id", "42");
    cfg.set_value("facebook", "email", "a@b.dz");
    cfg.save(data_path(FacebookAuthManager::CACHE_FILE));
    // Sealed files that must not open either: from another device, changed, or made up.
    {
        // A real login makes the sealed file that the cases below reuse, and the block ends the
        // manager before the file is read.
        auto auth = start(&plugin);
        ASSERT_FALSE(login(*auth, graph.issue_token("42")).isEmpty());
    }
    const QString path = data_path(FacebookAuthManager::SEALED_FILE);
    QFile sealed(path);
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    const QByteArray good = sealed.readAll();
    sealed.close();
    QByteArray flipped = good;
    // One bit in the middle changes and the length stays the same, so the file has to be refused
    // for its content.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    struct Case {
        const char* name;
        QByteArray sealed;
        QByteArray device;
    } cases[] = {
        {"cfg only", {}, "device-one"},
        {"another device", good, "device-two"},
        {"changed byte", flipped, "device-one"},
        {"plain record", R"({"account_id": "42", "verified_id": "42"})", "device-one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (!c.sealed.isEmpty()) ASSERT_TRUE(Files::atomic_write(path, c.sealed));
        // The device id is set first, because the manager opens the sealed file when it is
        // constructed.
        Device::set_unique_id_override(c.device);
        auto auth = start();
        EXPECT_FALSE(auth->is_signed_in());
        EXPECT_TRUE(auth->account_id().isEmpty());
        EXPECT_TRUE(auth->email().isEmpty());
    }
}

TEST_F(FacebookAuthTest, TokensTheChecksRefuseSignNobodyIn) {
    // The second argument is the app the token was issued for, and the third its lifetime in
    // seconds.
    const QString other_app = graph.issue_token("42", "999999");
    const QString short_lived = graph.issue_token("42", LoopbackGraph::APP_ID, 60);
    const QString expiring_ll = limited_login("42", "n-1", 60);
    // This passes the 60-second lifetime of the two tokens above by one second. It runs before the
    // table is built, so the tokens issued in the rows are still fresh and fail for the reason
    // their row names.
    Clock::instance().advance_ms(61 * 1000);
    struct Case {
        const char* name;
        QVariant payload;
        // Limited Login tokens are checked by the backend. The last row has a good token and
        // matching nonce, so the missing configuration alone makes it fail.
        bool backend_configured;
    } cases[] = {
        {"forged access token", QVariantMap{{"access_token", "EAAGforged"}, {"user_id", "42"}}, true},
        {"expired access token", QVariant(short_lived), true},
        {"token of another app", QVariant(other_app), true},
        {"id that is not the token's", QVariantMap{{"access_token", graph.issue_token("43")}, {"user_id", "42"}}, true},
        {"id without a token", QVariantMap{{"user_id", "42"}}, true},
        {"expired limited login", QVariantMap{{"access_token", expiring_ll}, {"nonce", "n-1"}}, true},
        {"limited login, other nonce", QVariantMap{{"access_token", limited_login("42")}, {"nonce", "n-2"}}, true},
        {"limited login, no nonce", QVariantMap{{"access_token", limited_login("42")}}, true},
        {"limited login for another app",
         QVariantMap{{"access_token", QString::fromLatin1(backend.facebook.limited_login_token("42", "n", 3600, "1"))},
                     {"nonce", "n"}},
         true},
        {"google's token",
         QVariantMap{{"access_token", QString::fromLatin1(GoogleTestIssuer().id_token("42", "n"))}, {"nonce", "n"}},
         true},
        {"unsigned token", QVariantMap{{"access_token", fake_id_token(R"({"sub":"42"})")}, {"nonce", "n"}}, true},
        {"limited login, backend not configured", QVariantMap{{"access_token", limited_login("42")}, {"nonce", "n-1"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.configured = c.backend_configured;
        auto auth = start(&plugin);
        QString failure;
        EXPECT_TRUE(login(*auth, c.payload, &failure).isEmpty());
        // Each reason ends in the same message, so the learner is not told which check refused.
        EXPECT_EQ(failure, FacebookAuthManager::MSG_NOT_VERIFIED);
        EXPECT_FALSE(auth->is_signed_in());
        // No case may leave a sealed file, or the manager of the next one would start signed in.
        EXPECT_FALSE(sealed_exists());
    }
}

TEST_F(FacebookAuthTest, ARefusedLoginLeavesTheEarlierAccount) {
    auto auth = start(&plugin);
    ASSERT_EQ(login(*auth, QVariantMap{{"access_token", graph.issue_token("42")}, {"user_id", "42"}}), "42");
    // The refused report names another user, so a change of account would show in the next check.
    EXPECT_TRUE(login(*auth, QVariantMap{{"access_token", "EAAGforged"}, {"user_id", "43"}}).isEmpty());
    EXPECT_EQ(auth->account_id(), "42");
    // A new manager reads the file again: the refusal left the saved account alone too, not just
    // the one in memory.
    EXPECT_TRUE(start(&plugin)->is_signed_in());
}

TEST_F(FacebookAuthTest, OnlyTheNewestLoginCounts) {
    // Two reports before the first check returns: the first check is dropped.
    auto auth = start(&plugin);
    // This spy counts over the whole test, across all four reports.
    QSignalSpy ok(auth.get(), &FacebookAuthManager::signed_in);
    // Emitted without waiting, so this check is still under way when login() reports the second
    // token.
    emit plugin.login_success(graph.issue_token("41"));
    EXPECT_EQ(login(*auth, graph.issue_token("42")), FacebookAuthManager::fallback_account_id("42"));
    EXPECT_EQ(auth->verified_id(), "42");

    // A sign-out during a check ends it.
    const int before = graph.requests;
    emit plugin.login_success(graph.issue_token("43"));
    // True right after the report, since the answer can only come once the event loop runs.
    EXPECT_TRUE(auth->is_verifying());
    auth->sign_out();
    EXPECT_FALSE(auth->is_verifying());
    ASSERT_TRUE(wait_until([&] { return graph.requests > before; }));  // its request still went out
    EXPECT_FALSE(auth->is_signed_in());
    // The sign-out also removed the file sealed for user 42 earlier in the test.
    EXPECT_FALSE(sealed_exists());
    EXPECT_EQ(login(*auth, graph.issue_token("44")), FacebookAuthManager::fallback_account_id("44"));
    // Of the four reports, those for 42 and 44 count; 41 was overtaken and 43 was ended by the
    // sign-out.
    EXPECT_EQ(ok.count(), 2);
    // A check asks the Graph about the token first and for "/me" after that, so each of the two
    // completed logins shows up here once.
    EXPECT_EQ(graph.paths.count("/me"), 2) << "the ended checks never asked whose token it was";
}

TEST_F(FacebookAuthTest, ALoginWithNeitherIdNorTokenFailsAndKeepsTheSealedAccount) {
    {
        auto auth = start(&plugin);
        ASSERT_EQ(login(*auth, QVariantMap{{"access_token", graph.issue_token("42")}, {"user_id", "42"}}), "42");
    }
    // This manager starts signed in, from the file sealed in the block above.
    auto auth = start(&plugin);
    QString failure;
    EXPECT_TRUE(login(*auth, QVariantMap{{"email", "x@y"}}, &failure).isEmpty());
    EXPECT_EQ(failure, FacebookAuthManager::MSG_NO_ACCOUNT);
    // Unlike a token that is refused, a report with nothing to check ends the session in memory,
    // while the sealed file stays.
    EXPECT_FALSE(auth->is_signed_in());
    EXPECT_TRUE(start(&plugin)->is_signed_in());  // the earlier account comes back at the next start
}

TEST_F(FacebookAuthTest, SignInAsksThePluginOrSaysWhyItCannot) {
    {
        auto auth = start();
        QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
        EXPECT_FALSE(auth->is_available());
        auth->sign_in();
        // The failure is emitted within sign_in(), so it can be read without waiting.
        EXPECT_EQ(failed.at(0).at(0).toString(), FacebookAuthManager::MSG_NO_PLUGIN);
    }
    {
        auto auth = start(&plugin);
        QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
        auth->sign_in();
        auth->sign_in();  // no pending flag: asks again
        EXPECT_EQ(plugin.calls, (QStringList{"login:public_profile,email", "login:public_profile,email"}));
        emit plugin.login_failed("Cancelled by user");
        // An empty reason is replaced by a general message; a reason with text is passed on
        // unchanged, as the first one shows.
        emit plugin.login_failed("");
        ASSERT_EQ(failed.count(), 2);
        EXPECT_EQ(failed.at(0).at(0).toString(), "Cancelled by user");
        EXPECT_EQ(failed.at(1).at(0).toString(), FacebookAuthManager::MSG_FAILED);
    }
    // The fake plugin is dropped here, so that the manager below finds the mute one under the same
    // name.
    Plugins::clear();
    // Declared before the manager, so it outlives it.
    MutePlugin mute;
    auto auth = start(&mute);
    QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
    QSignalSpy ok(auth.get(), &FacebookAuthManager::signed_in);
    auth->sign_in();
    EXPECT_EQ(failed.at(0).at(0).toString(), FacebookAuthManager::MSG_NO_METHOD);
    emit mute.facebook_signed_in(QVariantMap{{"access_token", limited_login("5")}, {"nonce", "n-1"}, {"user_id", "5"}});
    EXPECT_EQ(ok.count(), 1);  // a Limited Login check through the backend answers at once here
}

TEST_F(FacebookAuthTest, SignOutForgetsTheAccountEverywhere) {
    auto auth = start(&plugin);
    ASSERT_EQ(login(*auth, QVariantMap{{"access_token", graph.issue_token("42")}, {"user_id", "42"}}), "42");
    // The plain cache file is written after the login, so its absence below is the work of the
    // sign-out.
    ConfigFile old;
    old.set_value("facebook", "account_id", "42");
    old.save(data_path(FacebookAuthManager::CACHE_FILE));
    QSignalSpy out(auth.get(), &FacebookAuthManager::signed_out);
    auth->sign_out();
    EXPECT_EQ(out.count(), 1);
    EXPECT_TRUE(plugin.calls.contains("logout"));
    EXPECT_TRUE(auth->verified_id().isEmpty());
    EXPECT_FALSE(sealed_exists());
    EXPECT_FALSE(QFile::exists(data_path(FacebookAuthManager::CACHE_FILE)));
    EXPECT_FALSE(start(&plugin)->is_signed_in());
}

TEST_F(FacebookAuthTest, WithoutAnAppIdNoAccessTokenCanBeChecked) {
    // This replaces the file from SetUp and must come before start(), so that the manager is built
    // without an app id.
    Files::atomic_write(QDir(_packaged.path()).filePath("facebook_signin.json"), R"({"app_id": ""})");
    auto auth = start(&plugin);
    EXPECT_TRUE(login(*auth, graph.issue_token("42")).isEmpty());
    // The token is good, but with no app id to compare it with, the login is refused before a
    // request goes out.
    EXPECT_EQ(graph.requests, 0);
}

}  // namespace
#include "facebook_auth_test.moc"
