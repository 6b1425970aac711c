#include "support/AppFixture.h"

#include "engine/ConfigFile.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "learner/signin/FacebookAuthManager.h"
#include "support/FakeFacebookLogin.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// A plugin that reports records only and has no login method.
class MutePlugin : public QObject {
    Q_OBJECT
signals:
    void facebook_signed_in(const QVariantMap& payload);
};

class FacebookAuthTest : public AppFixture {
protected:
    std::unique_ptr<FacebookAuthManager> start(QObject* with = nullptr) {
        if (with) Plugins::register_plugin("QalaMiroFacebookLogin", with);
        return std::make_unique<FacebookAuthManager>();
    }
    QString cached(const char* key) const {
        ConfigFile cfg;
        cfg.load(Paths::user_file("facebook.cfg"));
        return cfg.get_value("facebook", key, "<none>").toString();
    }
    FakeFacebookPlugin plugin;
};

TEST_F(FacebookAuthTest, PayloadsGiveTheAccountByTheirKeys) {
    struct Case {
        const char* name;
        QVariant payload;
        QString id, email, display;  // id "fb_" means the token's stand-in id
    } cases[] = {
        {"record with user_id", QVariantMap{{"access_token", "T1"}, {"user_id", " 42 "}, {"email", "a@b.dz"}, {"name", "Amina"}},
         "42", "a@b.dz", "Amina"},
        {"id instead of user_id", QVariantMap{{"token", "T2"}, {"id", "7"}, {"display_name", "Yacine"}}, "7", "", "Yacine"},
        {"account_id last", QVariantMap{{"account_id", "9"}}, "9", "", ""},
        {"bare token", QVariant(QStringLiteral("EAAB-token")), "fb_", "", ""},
        {"record without id", QVariantMap{{"access_token", "T3"}, {"email", "c@d"}}, "fb_", "c@d", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto auth = start(&plugin);
        QSignalSpy ok(auth.get(), &FacebookAuthManager::signed_in);
        emit plugin.login_success(c.payload);
        ASSERT_EQ(ok.count(), 1);
        if (c.id == "fb_")
            EXPECT_TRUE(QRegularExpression("^fb_[0-9]+$").match(auth->account_id()).hasMatch()) << auth->account_id().toStdString();
        else
            EXPECT_EQ(auth->account_id(), c.id);
        EXPECT_EQ(ok.at(0).at(0).toString(), auth->account_id());
        EXPECT_EQ(auth->email(), c.email);
        EXPECT_EQ(auth->display_name(), c.display);
        EXPECT_EQ(cached("account_id"), auth->account_id());
        EXPECT_EQ(cached("display_name"), c.display);
        EXPECT_TRUE(auth->is_signed_in());
    }
}

TEST_F(FacebookAuthTest, TheStandInIdFollowsTheToken) {
    EXPECT_EQ(FacebookAuthManager::fallback_account_id("abc"), FacebookAuthManager::fallback_account_id("abc"));
    EXPECT_NE(FacebookAuthManager::fallback_account_id("abc"), FacebookAuthManager::fallback_account_id("abd"));
}

TEST_F(FacebookAuthTest, ALoginWithNeitherIdNorTokenFailsAndWritesNothing) {
    {
        auto auth = start(&plugin);
        emit plugin.login_success(QVariantMap{{"user_id", "42"}});
    }
    auto auth = start(&plugin);
    QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
    emit plugin.login_success(QVariantMap{{"email", "x@y"}});
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), FacebookAuthManager::MSG_NO_ACCOUNT);
    EXPECT_FALSE(auth->is_signed_in());
    EXPECT_EQ(cached("account_id"), "42");  // the earlier account comes back at the next start
    EXPECT_TRUE(start(&plugin)->is_signed_in());
}

TEST_F(FacebookAuthTest, SignInAsksThePluginOrSaysWhyItCannot) {
    {
        auto auth = start();
        QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
        EXPECT_FALSE(auth->is_available());
        auth->sign_in();
        EXPECT_EQ(failed.at(0).at(0).toString(), FacebookAuthManager::MSG_NO_PLUGIN);
    }
    {
        auto auth = start(&plugin);
        QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
        auth->sign_in();
        auth->sign_in();  // no pending flag: asks again
        EXPECT_EQ(plugin.calls, (QStringList{"login:public_profile,email", "login:public_profile,email"}));
        emit plugin.login_failed("Cancelled by user");
        emit plugin.login_failed("");
        ASSERT_EQ(failed.count(), 2);
        EXPECT_EQ(failed.at(0).at(0).toString(), "Cancelled by user");
        EXPECT_EQ(failed.at(1).at(0).toString(), FacebookAuthManager::MSG_FAILED);
    }
    Plugins::clear();
    MutePlugin mute;
    auto auth = start(&mute);
    QSignalSpy failed(auth.get(), &FacebookAuthManager::sign_in_failed);
    QSignalSpy ok(auth.get(), &FacebookAuthManager::signed_in);
    auth->sign_in();
    EXPECT_EQ(failed.at(0).at(0).toString(), FacebookAuthManager::MSG_NO_METHOD);
    emit mute.facebook_signed_in(QVariantMap{{"user_id", "5"}});
    EXPECT_EQ(ok.count(), 1);
}

TEST_F(FacebookAuthTest, SignOutForgetsTheAccountEverywhere) {
    auto auth = start(&plugin);
    emit plugin.login_success(QVariantMap{{"user_id", "42"}, {"email", "a@b"}});
    QSignalSpy out(auth.get(), &FacebookAuthManager::signed_out);
    auth->sign_out();
    EXPECT_EQ(out.count(), 1);
    EXPECT_TRUE(plugin.calls.contains("logout"));
    EXPECT_EQ(cached("account_id"), "");
    EXPECT_EQ(cached("email"), "");
    EXPECT_FALSE(start(&plugin)->is_signed_in());
}

}  // namespace
#include "facebook_auth_test.moc"
