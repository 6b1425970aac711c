// The desktop Google sign-in through to a backend session: the browser's redirect, Google's token
// endpoint, and the loopback auth service's id-token grant with its nonce rule.
#include "support/FakeTokenEndpoint.h"
#include "support/LoopbackFixture.h"

#include "learner/signin/DesktopGoogleSignIn.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

const QString SUB = QStringLiteral("desktop-sub-7");

class DesktopSignInTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        if (IsSkipped()) return;
        plugin = desktop_sign_in(endpoint, &opened, QString::fromLatin1(GoogleTestIssuer::CLIENT_ID));
        google->account_id = SUB;
    }
    // Plays Google: the consent page shown, a token with the nonce the page was given, the redirect.
    // Returns what the plugin answered: the token and the nonce for the backend, or nothing.
    std::optional<std::pair<QString, QString>> browser_flow() {
        QSignalSpy ok(plugin.get(), &DesktopGoogleSignIn::sign_in_success_with_nonce);
        QSignalSpy failed(plugin.get(), &DesktopGoogleSignIn::sign_in_failed);
        plugin->signInWithGoogleButton();
        const QUrlQuery consent(opened.query());
        endpoint.body = QJsonDocument(QJsonObject{{"id_token", QString::fromLatin1(server->issuer().id_token_with_nonce_claim(
                                                                   SUB, consent.queryItemValue("nonce")))}})
                            .toJson();
        QNetworkReply* r = net.get(QNetworkRequest(
            QUrl(consent.queryItemValue("redirect_uri") + "?code=c0de&state=" + consent.queryItemValue("state"))));
        EXPECT_TRUE(wait_until([&] { return ok.count() + failed.count() > 0; }));
        r->deleteLater();
        if (ok.isEmpty()) return std::nullopt;
        return std::make_pair(ok.at(0).at(0).toString(), ok.at(0).at(3).toString());
    }
    bool grant(const QString& token, const QString& nonce) {
        std::optional<bool> outcome;
        backend->test_google_sign_in(token, nonce, SUB, [&](bool done) { outcome = done; });
        EXPECT_TRUE(wait_until([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
    FakeTokenEndpoint endpoint;
    QNetworkAccessManager net;
    std::unique_ptr<DesktopGoogleSignIn> plugin;
    QUrl opened;
};

TEST_F(DesktopSignInTest, TheBrowserFlowEndsInASessionOfThatAccount) {
    const auto answer = browser_flow();
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(grant(answer->first, answer->second));
    EXPECT_EQ(backend->cloud_student_id(), server->user_id_for(SUB));
    EXPECT_TRUE(backend->test_session_matches_google());
}

// The auth service hashes the nonce it is given: the hash itself, or a token bound to the raw
// nonce, is refused, and no session is made.
TEST_F(DesktopSignInTest, TheGrantTakesTheRawNonceOfATokenBoundToItsHash) {
    const auto answer = browser_flow();
    ASSERT_TRUE(answer.has_value());
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(answer->second.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString bound_to_raw = QString::fromLatin1(server->issuer().id_token_with_nonce_claim(SUB, answer->second));
    struct Case {
        const char* name;
        QString token;
        QString nonce;
    } cases[] = {
        {"the hash given back", answer->first, hash},
        {"a token bound to the raw nonce", bound_to_raw, answer->second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(grant(c.token, c.nonce));
        EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    }
}

}  // namespace
