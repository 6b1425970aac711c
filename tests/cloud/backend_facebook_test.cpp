// Facebook Limited Login tokens checked by the auth service, as Facebook sign-in asks the backend.
#include "support/LoopbackFixture.h"

#include "engine/Clock.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "cloud/SupabaseSession.h"
#include "learner/signin/FacebookAuthManager.h"
#include "learner/signin/LevelLockManager.h"
#include "support/FakeFacebookLogin.h"
#include "support/FakeGoogleSignIn.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// Sends Facebook tokens through the backend to the loopback auth service and compares the id that
// comes back: the user's id when the token is accepted, an empty string when it is refused. Two
// tests then look at the surroundings, a Google session that must survive a check and a backend
// that must not send one. The last test follows a login from the plugin's signal through the auth
// manager to the level lock.
class FacebookCheckTest : public LoopbackFixture {
protected:
    QString check(const QByteArray& token, const QString& nonce, const QString& expected) {
        std::optional<QString> id;
        backend->test_facebook_sign_in(QString::fromLatin1(token), nonce, expected, [&](const QString& v) { id = v; });
        EXPECT_TRUE(wait_until([&] { return id.has_value(); }));
        return id.value_or(QStringLiteral("<none>"));
    }
    const FacebookTestIssuer& facebook() const { return server->facebook_issuer(); }
};

TEST_F(FacebookCheckTest, TheAuthServiceAcceptsOnlyAGoodTokenOfTheUserItNames) {
    EXPECT_TRUE(backend->can_check_facebook_token());
    QByteArray tampered = facebook().limited_login_token("77", "n");
    // Changes one character of the payload, five places after the first dot. An 'A' becomes 'B'
    // and anything else becomes 'A', so the text always differs and its signature no longer fits.
    tampered[tampered.indexOf('.') + 5] = tampered[tampered.indexOf('.') + 5] == 'A' ? 'B' : 'A';
    // This token gets a life of 60 seconds and the clock then moves 61, so it has run out before
    // the first check.
    const QByteArray expiring = facebook().limited_login_token("77", "n", 60);
    Clock::instance().advance_ms(61 * 1000);
    // Each refused case departs from the good one in a single respect, so its empty result can be
    // traced to that respect.
    struct Case {
        const char* name;
        QByteArray token;
        QString nonce, expected, verified;
    } cases[] = {
        {"good", facebook().limited_login_token("77", "n"), "n", "77", "77"},
        {"another user than named", facebook().limited_login_token("77", "n"), "n", "78", ""},
        {"expired", expiring, "n", "77", ""},
        {"tampered", tampered, "n", "77", ""},
        {"other nonce", facebook().limited_login_token("77", "n"), "m", "77", ""},
        {"nonce not passed", facebook().limited_login_token("77", "n"), "", "77", ""},
        {"for another app", facebook().limited_login_token("77", "n", 3600, "1"), "n", "77", ""},
        {"google's issuer", server->issuer().id_token("77", "n"), "n", "77", ""},
        {"not a token", "EAAGplain", "n", "77", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.token, c.nonce, c.expected), c.verified);
    }
}

TEST_F(FacebookCheckTest, ACheckLeavesTheGoogleSessionAsItWas) {
    ASSERT_TRUE(sign_in(QStringLiteral("google-sub-1")));
    // The user and access token are noted before the check and compared after it, because the
    // check asks the same auth service that signs learners in.
    const QString user = backend->cloud_student_id();
    const QString access = backend->session()->access_token();
    EXPECT_EQ(check(facebook().limited_login_token("77", "n"), "n", "77"), "77");
    EXPECT_EQ(backend->cloud_student_id(), user);
    EXPECT_EQ(backend->session()->access_token(), access);
    EXPECT_TRUE(backend->test_session_matches_google());
}

TEST_F(FacebookCheckTest, AnUnconfiguredBackendChecksNothing) {
    write_config({{"url", "https://elsewhere.example"}, {"anon_key", server->anon_key().toStdString()}});
    // The changed configuration takes effect in a newly made backend.
    restart_backend();
    EXPECT_FALSE(backend->can_check_facebook_token());
    EXPECT_EQ(check(facebook().limited_login_token("77", "n"), "n", "77"), "");
    // The refusal is decided before anything is sent, yet the callback still runs with an empty
    // id.
    EXPECT_EQ(server->id_token_requests, 0);
}

TEST_F(FacebookCheckTest, ASignInThroughTheBackendLocksTheLevelOfTheVerifiedId) {
    // The plugin and the backend are registered before the manager is built, and the spy is in
    // place before the plugin reports a login.
    FakeFacebookPlugin plugin;
    Plugins::register_plugin("QalaMiroFacebookLogin", &plugin);
    Services::remove(QStringLiteral("GoogleAuth"));  // no Google account on this device
    Services::add(QStringLiteral("Backend"), backend.get());
    FacebookAuthManager auth;
    Services::add(QStringLiteral("FacebookAuth"), &auth);
    LevelLockManager lock;
    QSignalSpy ok(&auth, &FacebookAuthManager::signed_in);
    emit plugin.login_success(
        QVariantMap{{"access_token", QString::fromLatin1(facebook().limited_login_token("77", "n"))}, {"nonce", "n"}});
    ASSERT_TRUE(wait_until([&] { return ok.count() == 1; }));
    EXPECT_EQ(auth.verified_id(), "77");
    // The prefix keeps a Facebook id apart from an equal id of another provider.
    EXPECT_EQ(lock.account_key(), "fb:77");
    lock.commit("2AS", "mathematics", "first");
    EXPECT_EQ(lock.locked_year(), "2AS");
    // auth is a local object and backend belongs to the fixture; both were registered as bare
    // pointers, so they are taken out before either goes away.
    Services::remove(QStringLiteral("FacebookAuth"));
    Services::remove(QStringLiteral("Backend"));
}

}  // namespace
