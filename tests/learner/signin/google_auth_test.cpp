/*
 * Drives GoogleAuthManager through sign-in, sign-out and restart against a fake plugin and a fake
 * backend, and checks its signals, its state and its cached account. In the full path, sign_in()
 * asks the plugin, the test emits the plugin's success signal with a token and nonce, the manager
 * takes the subject from the token, and the backend's answer decides between signed_in and
 * sign_in_failed. The client id file and the plugin must be in place before the manager is built,
 * since construction already calls initialize. The fakes belong to the fixture, so tests that loop
 * over cases clear their records between rounds.
 */
#include "support/AppFixture.h"

#include "engine/ConfigFile.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "learner/signin/GoogleAuthManager.h"
#include "learner/signin/GoogleSessionBridge.h"
#include "support/FakeGoogleSignIn.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QString b64url(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString jwt(const QByteArray& claims_json) { return fake_id_token(claims_json); }

const QString CLIENT = QStringLiteral("123-abc.apps.googleusercontent.com");

class GoogleAuthTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(_packaged.isValid());
        Paths::set_packaged_override(_packaged.path());
        set_client_id(CLIENT);
        Services::add("Backend", &backend);
    }
    void set_client_id(const QString& id) {
        // The blanks around %1 are deliberate: the tests expect initialize to receive the id
        // without them. The extra key must not disturb the reading.
        Files::atomic_write(_packaged.filePath("google_signin.json"),
                            QStringLiteral(R"({"web_client_id": "  %1 ", "other": 1})").arg(id).toUtf8());
    }
    std::unique_ptr<GoogleAuthManager> start(bool with_plugin = true) {
        // Registration comes first because the constructor looks for the plugin; with_plugin =
        // false leaves it out for the case that expects MSG_NO_PLUGIN.
        if (with_plugin) Plugins::register_plugin("QalaMiroGoogleSignIn", &plugin);
        auto auth = std::make_unique<GoogleAuthManager>();
        Services::add("GoogleAuth", auth.get());
        return auth;
    }
    QString cached(const char* key) const {
        ConfigFile cfg;
        cfg.load(Paths::user_file("google.cfg"));
        return cfg.get_value("google", key, "<none>").toString();
    }

    QTemporaryDir _packaged;
    FakeGooglePlugin plugin;
    FakeGoogleBackend backend;
    // The blanks in the subject must be trimmed, so " 1089 " has to reach the backend and the
    // cache as "1089".
    const QString token = jwt(R"({"sub":" 1089 ","email":"claim@example.com"})");
};

TEST_F(GoogleAuthTest, AVerifiedSignInStoresTheAccountAndCountsAsSignedIn) {
    auto auth = start();
    QSignalSpy ok(auth.get(), &GoogleAuthManager::signed_in);
    EXPECT_EQ(plugin.calls, QStringList{"initialize:" + CLIENT});
    auth->sign_in();
    auth->sign_in();  // pending: asks nothing more
    EXPECT_EQ(plugin.calls.count("signIn"), 1);
    emit plugin.sign_in_success_with_nonce(token, " pupil@example.com ", "Pupil", "n0nce");
    // The fake records a check as token|nonce|subject, so this one line proves that all three
    // reach the backend and that it is asked once.
    EXPECT_EQ(backend.checks, QStringList{token + "|n0nce|1089"});
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.at(0).at(0).toString(), "1089");
    EXPECT_EQ(auth->email(), "pupil@example.com");
    EXPECT_EQ(auth->id_token(), token);
    EXPECT_TRUE(auth->is_signed_in());
    EXPECT_EQ(cached("account_id"), "1089");
    EXPECT_EQ(cached("email"), "pupil@example.com");
}

TEST_F(GoogleAuthTest, AnEmptyPluginEmailFallsBackToTheTokenClaim) {
    auto auth = start();
    auth->sign_in();
    // An email of blanks counts as empty, so trimming has to happen before the fallback is chosen.
    emit plugin.sign_in_success_with_nonce(token, "  ", "", "n");
    EXPECT_EQ(auth->email(), "claim@example.com");
}

TEST_F(GoogleAuthTest, FailuresReportTheirMessageAndAllowANewAttempt) {
    // backend_called separates failures decided by the backend from those that must end before it
    // is asked. In the "no backend" row backend_answer is true, so only the absent service can
    // explain the failure.
    struct Case {
        const char* name;
        QString token;
        bool backend_present;
        bool backend_answer;
        QString message;
        bool backend_called;
    } cases[] = {
        {"refused by backend", token, true, false, GoogleAuthManager::MSG_NOT_VERIFIED, true},
        {"no backend", token, false, true, GoogleAuthManager::MSG_NOT_VERIFIED, false},
        {"token middle not base64url json", "head.@@notjson@@.sig", true, true, GoogleAuthManager::MSG_NOT_VERIFIED, false},
        {"token without subject", jwt(R"({"email":"a@b"})"), true, true, GoogleAuthManager::MSG_NOT_VERIFIED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.checks.clear();
        backend.answer = c.backend_answer;
        if (!c.backend_present) Services::remove("Backend");
        auto auth = start();
        QSignalSpy failed(auth.get(), &GoogleAuthManager::sign_in_failed);
        QSignalSpy ok(auth.get(), &GoogleAuthManager::signed_in);
        auth->sign_in();
        emit plugin.sign_in_success_with_nonce(c.token, "x@y", "", "n");
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), c.message);
        EXPECT_EQ(ok.count(), 0);
        EXPECT_EQ(!backend.checks.isEmpty(), c.backend_called);
        EXPECT_FALSE(auth->is_pending());
        EXPECT_FALSE(auth->is_signed_in());
        // Without this, the signIn of the first attempt would satisfy the check below, even if a
        // leftover pending state swallowed the second one.
        plugin.calls.clear();
        auth->sign_in();
        EXPECT_TRUE(plugin.calls.contains("signIn"));
        // Puts the service back for the next round, as the "no backend" row has removed it.
        Services::add("Backend", &backend);
    }
}

TEST_F(GoogleAuthTest, WithoutPluginOrWithABadClientIdNothingIsAsked) {
    {
        // This case has to precede the loop, because start() registers the plugin there and
        // nothing in the test takes it out again.
        auto auth = start(false);
        QSignalSpy failed(auth.get(), &GoogleAuthManager::sign_in_failed);
        auth->sign_in();
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), GoogleAuthManager::MSG_NO_PLUGIN);
        EXPECT_FALSE(auth->is_pending());
    }
    // The three ids fail in different ways: empty, lacking the Google suffix, and holding the
    // suffix but not at the end. A mere "contains" test would let the third one through.
    for (const QString& bad : {QString(), QStringLiteral("123-abc"), QStringLiteral("x.apps.googleusercontent.com.evil")}) {
        SCOPED_TRACE(bad.toStdString());
        set_client_id(bad);
        plugin.calls.clear();
        auto auth = start();
        QSignalSpy failed(auth.get(), &GoogleAuthManager::sign_in_failed);
        auth->sign_in();
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), GoogleAuthManager::MSG_INIT_FAILED);
        // A bad id must stop the manager before initialize, not just before signIn.
        EXPECT_TRUE(plugin.calls.isEmpty());
    }
}

// A plugin that can be set up but offers no sign-in method at all.
class PluginWithoutSignIn : public QObject {
    Q_OBJECT
public:
    // Being invokable, this lets the set-up succeed, so the attempt fails only later, when signIn
    // cannot be called.
    Q_INVOKABLE void initialize(const QString&) {}
signals:
    void sign_in_success_with_nonce(const QString& token, const QString& email, const QString& name,
                                    const QString& nonce);
    void sign_in_failed(const QString& message);
};

TEST_F(GoogleAuthTest, ASignInThePluginCannotStartEndsAtOnce) {
    PluginWithoutSignIn silent;
    Plugins::register_plugin("QalaMiroGoogleSignIn", &silent);
    auto auth = std::make_unique<GoogleAuthManager>();
    QSignalSpy failed(auth.get(), &GoogleAuthManager::sign_in_failed);
    // The second round matters because sign_in() asks nothing while an attempt is pending: a state
    // left over from the first would keep the failure count at 1 instead of 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auth->sign_in();
        EXPECT_FALSE(auth->is_pending()) << "no report can come to end it";
    }
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(failed.at(0).at(0).toString(), GoogleAuthManager::MSG_PLUGIN_FAILED);
}

// The plugin's own text never reaches the learner, but it is searched for "not initialized" in any
// letter case. "Plugin NOT Initialized yet" therefore makes the next sign_in() call initialize
// again, while "network error" and an empty text keep the set-up.
TEST_F(GoogleAuthTest, APluginFailureSaysOurMessageAndOnlyNotInitializedResetsTheSetUp) {
    struct Case {
        const char* message;
        bool initialised_again;
    } cases[] = {{"Plugin NOT Initialized yet", true}, {"not initialized", true}, {"network error", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        plugin.calls.clear();
        auto auth = start();
        QSignalSpy failed(auth.get(), &GoogleAuthManager::sign_in_failed);
        auth->sign_in();
        emit plugin.sign_in_failed(QString::fromUtf8(c.message));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), GoogleAuthManager::MSG_PLUGIN_FAILED);
        // A late success for the ended attempt is ignored.
        emit plugin.sign_in_success_with_nonce(token, "x@y", "", "n");
        EXPECT_TRUE(backend.checks.isEmpty());
        plugin.calls.clear();
        auth->sign_in();
        EXPECT_EQ(plugin.calls.contains("initialize:" + CLIENT), c.initialised_again);
    }
}

TEST_F(GoogleAuthTest, ASignOutDuringTheBackendCheckDropsItsResult) {
    auto auth = start();
    // With hold set, the fake keeps the backend's answer back until pending() is called, which
    // lets the sign-out fall between question and answer.
    backend.hold = true;
    QSignalSpy ok(auth.get(), &GoogleAuthManager::signed_in);
    QSignalSpy failed(auth.get(), &GoogleAuthManager::sign_in_failed);
    QSignalSpy out(auth.get(), &GoogleAuthManager::signed_out);
    auth->sign_in();
    emit plugin.sign_in_success_with_nonce(token, "x@y", "", "n");
    auth->sign_out();
    backend.pending();
    // The late answer must raise neither signal; a signed_in here would bring back the account
    // that sign_out() has just cleared.
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(out.count(), 1);
    EXPECT_TRUE(auth->account_id().isEmpty());
    EXPECT_TRUE(plugin.calls.contains("signOut"));
    EXPECT_EQ(cached("account_id"), "");
    EXPECT_EQ(cached("email"), "");
}

TEST_F(GoogleAuthTest, ARestartReadsTheCacheButNotTheTokenAndNeedsTheBackendSession) {
    {
        auto auth = start();
        auth->sign_in();
        emit plugin.sign_in_success_with_nonce(token, "pupil@example.com", "", "n");
    }
    // The first manager is gone by now, so the account can only come from google.cfg. The token is
    // not restored, yet is_signed_in() holds because the backend still has a session for 1089.
    auto again = start();
    EXPECT_EQ(again->account_id(), "1089");
    EXPECT_EQ(again->email(), "pupil@example.com");
    EXPECT_TRUE(again->id_token().isEmpty());
    EXPECT_TRUE(again->is_signed_in());
    backend.session_subject = "someone-else";
    EXPECT_FALSE(again->is_signed_in());
    Services::remove("Backend");
    // The subject matches again, so the refusal below can only come from the missing service.
    backend.session_subject = "1089";
    EXPECT_FALSE(again->is_signed_in());
}

TEST(JwtPayload, ReadsBase64UrlWithoutPaddingAndRefusesTheRest) {
    // "?>" encodes to "Pz4" in base64: the url form swaps in "-" and "_" where they occur.
    const QString with_url_chars = jwt(R"({"sub":"a?>b~~~"})");
    // In base64url the group "~~~" becomes "fn5-" where plain base64 has "fn5+", and the 17 bytes
    // of claims would need one "=" of padding. A decoder for the plain, padded form would stumble
    // over both.
    EXPECT_EQ(GoogleAuthManager::decode_jwt_payload(with_url_chars).value("sub").toString(), "a?>b~~~");
    EXPECT_TRUE(GoogleAuthManager::decode_jwt_payload("onlyonepart").isEmpty());
    EXPECT_TRUE(GoogleAuthManager::decode_jwt_payload("a..c").isEmpty());
    // "[1,2]" decodes to valid JSON but is not an object, so it holds no claims and counts as
    // unreadable.
    EXPECT_TRUE(GoogleAuthManager::decode_jwt_payload("a." + b64url("[1,2]") + ".c").isEmpty());
    EXPECT_TRUE(GoogleAuthManager::decode_jwt_payload("a.!!!.c").isEmpty());
}

}  // namespace
#include "google_auth_test.moc"
