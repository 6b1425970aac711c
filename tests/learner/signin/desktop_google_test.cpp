/*
 * Takes the desktop Google sign-in through its browser flow without a browser. The address it
 * would open is caught in the fixture, the test answers the loopback redirect over HTTP, and a
 * fake endpoint hands out the token. State, nonce and code challenge are new to the attempt, so a
 * test first starts the sign-in, then reads them from the caught address and builds the redirect
 * and the token from them. The outcome arrives as a signal, watched by spies that are set up
 * before the sign-in starts.
 */
#include "support/AppFixture.h"
#include "support/FakeTokenEndpoint.h"
#include "support/UnusableModules.h"

#include "engine/plugins/NetModule.h"
#include "learner/signin/DesktopGoogleSignIn.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Joins header, claims and signature as base64url without padding, the form of a JWT. The
// signature is a fixed filler, as these tests are about the claims.
QString jwt(const QJsonObject& claims) {
    auto enc = [](const QByteArray& b) { return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
    return QString::fromLatin1(enc("{\"alg\":\"RS256\"}") + "." + enc(QJsonDocument(claims).toJson()) + ".sig");
}

class DesktopGoogleTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The sign-in stores its consent address in opened, where consent() and redirect() pick it
        // up.
        plugin = desktop_sign_in(endpoint, &opened, QStringLiteral("id.apps.googleusercontent.com"));
    }
    QUrlQuery consent() const { return QUrlQuery(opened.query()); }
    // Plays the browser coming back to the loopback redirect.
    void redirect(const QString& query) {
        // The redirect address is taken from the consent query, so the request reaches whatever
        // address the running attempt listens on. A sign-in must therefore have been started
        // before.
        QNetworkReply* r = net.get(QNetworkRequest(QUrl(consent().queryItemValue("redirect_uri") + "?" + query)));
        QSignalSpy done(r, &QNetworkReply::finished);
        // This runs the event loop, in which the sign-in may already finish. The result is not
        // checked here; the tests judge by the signals.
        done.wait(5000);
        r->deleteLater();
    }
    FakeTokenEndpoint endpoint;
    QNetworkAccessManager net;
    std::unique_ptr<DesktopGoogleSignIn> plugin;
    QUrl opened;
};

TEST_F(DesktopGoogleTest, TheBrowserFlowReturnsATokenBoundToItsNonce) {
    QSignalSpy ok(plugin.get(), &DesktopGoogleSignIn::sign_in_success_with_nonce);
    plugin->signInWithGoogleButton();
    const QUrlQuery q = consent();
    EXPECT_EQ(q.queryItemValue("client_id"), "id.apps.googleusercontent.com");
    EXPECT_EQ(q.queryItemValue("code_challenge_method"), "S256");
    ASSERT_FALSE(q.queryItemValue("nonce").isEmpty());
    // The answer can be built only now, because the token has to carry the nonce of this attempt,
    // known once the address was opened.
    endpoint.body = QJsonDocument(QJsonObject{{"id_token", jwt({{"sub", "1089"},
                                                                {"email", "pupil@example.com"},
                                                                {"name", "Amina"},
                                                                {"nonce", q.queryItemValue("nonce")}})}})
                        .toJson();
    redirect("code=abc&state=" + q.queryItemValue("state"));
    // The signal may have come during redirect(). wait() looks for a further one and would then
    // time out, so the count is checked first.
    ASSERT_TRUE(ok.count() == 1 || ok.wait(5000));
    EXPECT_EQ(ok.at(0).at(1).toString(), "pupil@example.com");
    EXPECT_EQ(ok.at(0).at(2).toString(), "Amina");
    // Google is shown the SHA-256 (lower-case hex) of the nonce; the raw one goes on to the backend.
    const QString raw_nonce = ok.at(0).at(3).toString();
    EXPECT_NE(raw_nonce, q.queryItemValue("nonce"));
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(raw_nonce.toUtf8(), QCryptographicHash::Sha256).toHex()),
              q.queryItemValue("nonce"));
    // The verifier sent matches the challenge shown to the browser.
    const QByteArray verifier = endpoint.last_form.queryItemValue("code_verifier").toLatin1();
    // The S256 method of PKCE: the challenge is the SHA-256 of the verifier in base64url without
    // padding.
    EXPECT_EQ(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
              q.queryItemValue("code_challenge").toLatin1());
    EXPECT_EQ(endpoint.last_form.queryItemValue("code"), "abc");
}

TEST_F(DesktopGoogleTest, EveryWayItCanGoWrongEndsInOneFailure) {
    // Each row spoils one thing and leaves the rest right, so the failure can be put down to that
    // one thing.
    struct Case {
        const char* name;
        bool right_state;
        const char* extra;
        QByteArray status;
        bool right_nonce;
    } cases[] = {
        {"state from another attempt", false, "&code=abc", "200 OK", true},
        {"learner refused", true, "&error=access_denied", "200 OK", true},
        {"token endpoint refuses", true, "&code=abc", "400 Bad Request", true},
        {"token for another nonce", true, "&code=abc", "200 OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spies are new for each case but the plugin is shared, so the loop also shows that a
        // failed attempt does not block the next one.
        QSignalSpy ok(plugin.get(), &DesktopGoogleSignIn::sign_in_success_with_nonce);
        QSignalSpy failed(plugin.get(), &DesktopGoogleSignIn::sign_in_failed);
        plugin->signInWithGoogleButton();
        const QUrlQuery q = consent();
        endpoint.status = c.status;
        endpoint.body = QJsonDocument(QJsonObject{
                                          {"id_token", jwt({{"sub", "1"}, {"nonce", c.right_nonce ? q.queryItemValue("nonce") : "other"}})}})
                            .toJson();
        redirect("state=" + (c.right_state ? q.queryItemValue("state") : QString("forged")) + c.extra);
        ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
        EXPECT_EQ(ok.count(), 0);
    }
}

TEST_F(DesktopGoogleTest, WithoutAClientIdItSaysItIsNotInitialized) {
    DesktopGoogleSignIn bare({}, [](const QUrl&) { return true; });
    QSignalSpy failed(&bare, &DesktopGoogleSignIn::sign_in_failed);
    bare.signInWithGoogleButton();
    // The failure comes within the call itself, so there is nothing to wait for.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "not initialized");
}

// Without a usable network module there is nothing to listen with: the sign-in fails as when the
// loopback cannot be had, and works again once the module is there.
TEST_F(DesktopGoogleTest, WithoutTheNetworkModuleItFailsAsWhenItCannotListen) {
    // The module path is a global setting, so it is remembered here and put back after the loop.
    const QString module = NetModule::file();
    QTemporaryDir dir;
    for (const auto& c : unusable_modules(QDir(dir.path()), NetModule::FILE_NAME)) {
        SCOPED_TRACE(c.name);
        NetModule::set_file(c.file);
        QSignalSpy failed(plugin.get(), &DesktopGoogleSignIn::sign_in_failed);
        plugin->signInWithGoogleButton();
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), "cannot listen for the redirect");
        // The attempt ends before a consent address is handed out, so the learner would see no
        // browser.
        EXPECT_TRUE(opened.isEmpty());
    }
    NetModule::set_file(module);
    // The same plugin object is used again: the module is looked for at each attempt, not once at
    // construction.
    QSignalSpy failed(plugin.get(), &DesktopGoogleSignIn::sign_in_failed);
    plugin->signInWithGoogleButton();
    ASSERT_FALSE(opened.isEmpty());
    // A refusal is enough to show that the listener works, since its reason can only arrive
    // through the redirect.
    redirect("error=access_denied&state=" + consent().queryItemValue("state"));
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(0).toString(), "access_denied");
}

}  // namespace
