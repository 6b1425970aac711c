// The auth session against the loopback backend: Google sign-in, refresh, the encrypted cache and
// the checks every session must pass.
#include "support/LoopbackFixture.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Paths.h"
#include "cloud/BackendSettings.h"
#include "engine/Http.h"
#include "cloud/SupabaseSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The Google subject most tests sign in with. Where a test skips sign_in(), it sets
// google->account_id to this itself, because the session is compared with the account Google
// reports at that moment.
const QString SUB = QStringLiteral("google-sub-111");

class SessionTest : public LoopbackFixture {
protected:
    SupabaseSession* session() const { return backend->session(); }
    // Runs one session check and turns its callback into a return value. A check that never
    // answers fails the expectation and also reads as false, so a test expecting false still shows
    // the time-out.
    bool ensure() {
        std::optional<bool> outcome;
        backend->_ensure_session([&](bool ok) { outcome = ok; });
        EXPECT_TRUE(wait_until([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
    // Gives an empty array when the file cannot be opened. A check that something is absent from
    // these bytes would then pass for no reason, so assert first that the file exists.
    QByteArray cache_bytes() const {
        QFile file(session()->cache_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Moves the shared clock one second past the token's whole lifetime: a token issued at second
    // t that lives L seconds ends at t + L, and the clock then stands at t + L + 1.
    void expire_token() { Clock::instance().advance_ms((server->access_lifetime + 1) * 1000); }
};

TEST_F(SessionTest, GoogleSignInGivesASessionOfThatAccount) {
    ASSERT_TRUE(sign_in(SUB));
    EXPECT_EQ(server->id_token_requests, 1);
    EXPECT_EQ(backend->cloud_student_id(), server->user_id_for(SUB));
    // Checks length and alphabet: 36 characters, each a lower-case hex digit or a hyphen. Where
    // the hyphens stand is not checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f-]{36}$")).match(backend->cloud_student_id()).hasMatch());
    EXPECT_EQ(session()->google_subject(), SUB);
    // Exact equality works because the expected value is read from the same Clock that the tests
    // move by hand, not from the wall clock.
    EXPECT_EQ(session()->expires_at(), Clock::instance().unix_seconds() + server->access_lifetime);
    EXPECT_TRUE(backend->test_session_matches_google());
    EXPECT_TRUE(QFile::exists(session()->cache_path()));
    EXPECT_FALSE(cache_bytes().contains(session()->refresh_token().toLatin1())) << "the cache is not plain text";

    // The account changes here with no sign-out and no restart, so the answer must come from
    // comparing the stored subject with the present account on each call, not from a result kept
    // at sign-in.
    google->account_id = QStringLiteral("someone-else");
    EXPECT_FALSE(backend->test_session_matches_google());
}

TEST_F(SessionTest, AGoogleTokenTheAuthServiceRefusesLeavesNoSession) {
    google->account_id = SUB;
    // The token is made for one nonce and sent below with another. Subject and account agree, so
    // the nonce is the one mismatch, and the service's 400 comes back as auth_http_400.
    const QString token = QString::fromLatin1(server->issuer().id_token(SUB, QStringLiteral("the-nonce")));
    std::optional<bool> outcome;
    backend->test_google_sign_in(token, QStringLiteral("another-nonce"), SUB, [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(wait_until([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(session()->last_error(), QStringLiteral("auth_http_400"));
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    EXPECT_FALSE(QFile::exists(session()->cache_path()));
}

// Grant replies the session must refuse, made by editing a good reply of the auth service.
struct BadReply {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Changes the reply in place before the server sends it. What it leaves untouched stays as in
    // a good reply.
    std::function<void(nlohmann::json&)> edit;
};

// Each entry spoils one aspect of a good reply, so a refusal points at that aspect. The large
// integers go through parse() because of how the JSON library stores them: 2^63 still fits an
// unsigned 64-bit integer, while 2^64 + 1 fits neither integer type and becomes a double. The two
// entries therefore reach the expiry check as different number types.
const BadReply BAD_REPLIES[] = {
    {"anonymous_user", [](nlohmann::json& r) { r["user"]["is_anonymous"] = true; }},
    {"anonymity_missing", [](nlohmann::json& r) { r["user"].erase("is_anonymous"); }},
    {"other_google_subject",
     [](nlohmann::json& r) { r["user"]["identities"][0]["identity_data"]["sub"] = "intruder"; }},
    {"no_google_identity", [](nlohmann::json& r) { r["user"]["identities"][0]["provider"] = "facebook"; }},
    {"identities_not_a_list", [](nlohmann::json& r) { r["user"]["identities"] = nlohmann::json::object(); }},
    {"user_id_not_a_uuid", [](nlohmann::json& r) { r["user"]["id"] = "not-a-uuid"; }},
    {"no_user", [](nlohmann::json& r) { r.erase("user"); }},
    {"no_refresh_token", [](nlohmann::json& r) { r["refresh_token"] = ""; }},
    {"expires_within_30_seconds",
     [](nlohmann::json& r) {
         // A zero expires_at makes the session count from expires_in instead. Without this line
         // the good absolute time would win and the 20 seconds below would go unnoticed.
         r["expires_at"] = 0;
         r["expires_in"] = 20;
     }},
    // Numbers no 64-bit integer holds, or no instant can be.
    {"expires_at_1e308", [](nlohmann::json& r) { r["expires_at"] = 1e308; }},
    {"expires_at_minus_1e308", [](nlohmann::json& r) { r["expires_at"] = -1e308; }},
    {"expires_at_2_pow_63", [](nlohmann::json& r) { r["expires_at"] = nlohmann::json::parse("9223372036854775808"); }},
    {"expires_at_2_pow_64_plus_1",
     [](nlohmann::json& r) { r["expires_at"] = nlohmann::json::parse("18446744073709551617"); }},
    {"expires_in_1e308",
     [](nlohmann::json& r) {
         // Zero again hands the decision to expires_in, so that the huge lifetime is what gets
         // judged.
         r["expires_at"] = 0;
         r["expires_in"] = 1e308;
     }},
    {"expires_in_2_pow_63",
     [](nlohmann::json& r) {
         r["expires_at"] = 0;
         // This is 2^63 - 1, the largest signed 64-bit integer, so the number itself can be read.
         // It is the sum with the present time that passes the limit: for any positive now, now +
         // (2^63 - 1) no longer fits.
         r["expires_in"] = nlohmann::json::parse("9223372036854775807");
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadReply. A failure then prints the case's name instead of the raw bytes of the struct.
void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }

class BadReplyTest : public SessionTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadReplyTest, IsRefusedAndLeavesNoSession) {
    // Must be set before sign_in(), since the reply to be spoiled is the one that answers the
    // sign-in.
    server->auth_reply_hook = GetParam().edit;
    EXPECT_FALSE(sign_in(SUB));
    EXPECT_EQ(session()->last_error(), QStringLiteral("invalid_auth_response"));
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    // The tokens are checked apart from the user id: a refused reply must not leave half a session
    // in memory.
    EXPECT_TRUE(session()->access_token().isEmpty());
    EXPECT_FALSE(backend->test_session_matches_google());
    EXPECT_FALSE(QFile::exists(session()->cache_path()));
}

// The lambda puts the case's name in place of its index, giving for example
// Session/BadReplyTest.IsRefusedAndLeavesNoSession/no_user.
INSTANTIATE_TEST_SUITE_P(Session, BadReplyTest, ::testing::ValuesIn(BAD_REPLIES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ExpiryFromExpiresInWhenExpiresAtIsMissing) {
    server->auth_reply_hook = [](nlohmann::json& r) {
        // Missing is expressed as 0 here, not by erasing the key. The expiry then becomes now +
        // 3600.
        r["expires_at"] = 0;
        r["expires_in"] = 3600;
    };
    ASSERT_TRUE(sign_in(SUB));
    EXPECT_EQ(session()->expires_at(), Clock::instance().unix_seconds() + 3600);
}

TEST_F(SessionTest, ThreeCallsWithAnExpiredTokenShareOneRefresh) {
    ASSERT_TRUE(sign_in(SUB));
    const QString old_token = session()->access_token();
    expire_token();
    std::vector<RestResult> results;
    // The calls start back to back with no wait between them, so the second and third find the
    // refresh of the first still running and have to join it.
    for (int i = 0; i < 3; ++i)
        backend->_rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*"), {}, {},
                       [&](const RestResult& r) { results.push_back(r); });
    ASSERT_TRUE(wait_until([&] { return results.size() == 3; }));
    EXPECT_EQ(server->refresh_requests, 1);
    for (const RestResult& r : results) EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_NE(session()->access_token(), old_token);
    // Sharing covers the refresh alone. Once the new token is there, each waiting call sends its
    // own request.
    EXPECT_EQ(server->rest_requests, 3);
}

TEST_F(SessionTest, ARefreshTheAuthServiceRefusesEndsTheSessionOnce) {
    ASSERT_TRUE(sign_in(SUB));
    expire_token();
    // Done after the sign-in, so the device still holds tokens that look good. It learns of the
    // end when the refresh is answered with 400.
    server->revoke_sessions();  // the learner's sessions were ended on the server
    std::vector<RestResult> results;
    auto three_calls = [&] {
        for (int i = 0; i < 3; ++i)
            backend->_rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*"), {}, {},
                           [&](const RestResult& r) { results.push_back(r); });
    };
    three_calls();
    ASSERT_TRUE(wait_until([&] { return results.size() == 3; }));
    // The three calls wait on one refresh and all receive its error. Three separate refreshes
    // would end the session three times over.
    EXPECT_EQ(server->refresh_requests, 1);
    for (const RestResult& r : results) EXPECT_EQ(r.error, QStringLiteral("auth_http_400"));
    EXPECT_EQ(BackendService::_friendly_error(results[0]), QStringLiteral("تعذّر تسجيل الدخول للمزامنة. حاول لاحقًا."));
    EXPECT_TRUE(session()->access_token().isEmpty());
    EXPECT_TRUE(session()->refresh_token().isEmpty());
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    EXPECT_FALSE(backend->test_session_matches_google()) << "Google sign-in is asked for again";
    EXPECT_FALSE(QFile::exists(session()->cache_path()));

    // Later calls ask nothing of the auth service until the learner signs in again.
    results.clear();
    three_calls();
    ASSERT_TRUE(wait_until([&] { return results.size() == 3; }));
    // The counter runs on from the first round, so a total of 1 means the second round added none.
    // With the refresh token gone there is nothing to send, and the calls end with login_required.
    EXPECT_EQ(server->refresh_requests, 1);
    for (const RestResult& r : results) EXPECT_EQ(r.error, QStringLiteral("login_required"));
    // Covers both rounds: none of the six calls got as far as the data service.
    EXPECT_EQ(server->rest_requests, 0);
    ASSERT_TRUE(sign_in(SUB));
    EXPECT_TRUE(rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*")).ok);
}

TEST_F(SessionTest, ARefreshReplyLostOnTheWayKeepsTheSessionForWhenTheNetworkReturns) {
    ASSERT_TRUE(sign_in(SUB));
    // Kept for comparison, because after the lost reply the device must still hold this token and
    // not its successor, which it never saw.
    const QString refresh = session()->refresh_token();
    expire_token();
    server->hold_auth = true;  // the server answers, but the answer never arrives
    std::optional<bool> outcome;
    backend->_ensure_session([&](bool ok) { outcome = ok; });
    // Waits until the request is at the server. From then on the refresh token counts as used
    // there, although the device hears nothing; timing out earlier would test a plain lost
    // request.
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    seconds(21);  // the auth request's time-out
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(session()->last_error(), QStringLiteral("network_error"));
    EXPECT_EQ(session()->refresh_token(), refresh) << "the tokens stay";
    EXPECT_TRUE(QFile::exists(session()->cache_path()));
    EXPECT_TRUE(backend->test_session_matches_google());

    // Holding is switched off before the late answer is let go, so that the next refresh is
    // answered directly. The late answer belongs to a request that has already ended.
    server->hold_auth = false;
    server->release_held();
    EXPECT_TRUE(ensure()) << "the used token's unused successor is handed out again";
    // One refresh whose answer was lost and one repeat with the same token.
    EXPECT_EQ(server->refresh_requests, 2);
    EXPECT_TRUE(rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*")).ok);
    // A second expiry shows that the successor handed out on the repeat can itself be refreshed,
    // so the chain of tokens is unbroken.
    expire_token();
    EXPECT_TRUE(ensure());
}

TEST_F(SessionTest, WithoutAPlatformDeviceIdTheCacheIsSealedWithOneKeptOnTheDevice) {
    // Both settings must be in place before the restart: the override is emptied and the platform
    // made to report no id, which leaves the id kept in a file as the source for the sealing
    // password.
    Device::set_unique_id_override({});
    Device::set_platform_reports_none_for_tests(true);
    restart_backend();
    ASSERT_TRUE(sign_in(SUB));
    ASSERT_TRUE(QFile::exists(Paths::user_file(QString::fromLatin1(Device::KEPT_ID_FILE))));
    // A password made from the prefix with no device id in it. If it opened the cache, the id
    // would play no part in the sealing.
    const QByteArray prefix_alone = Crypto::sha256_hex(BackendSettings::session_key_prefix()).toLatin1();
    EXPECT_FALSE(Device::open_sealed(cache_bytes(), prefix_alone, nullptr)) << "the built-in text alone opens nothing";
    restart_backend();
    EXPECT_FALSE(backend->cloud_student_id().isEmpty()) << "the kept id opens it again";

    // Without the kept id this is, as far as the cache knows, another device.
    ASSERT_TRUE(QFile::remove(Paths::user_file(QString::fromLatin1(Device::KEPT_ID_FILE))));
    restart_backend();
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    EXPECT_EQ(rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*")).error,
              QStringLiteral("session_cache_invalid"));
    // The flag is static and outlives this test's objects, so it is put back for the tests that
    // follow.
    Device::set_platform_reports_none_for_tests(false);
}

TEST_F(SessionTest, AUsableTokenIsReusedWithoutARefresh) {
    ASSERT_TRUE(sign_in(SUB));
    // Leaves 61 seconds of life, just over the one-minute margin, so the token is used as it is.
    // The 2 seconds added further down leave 59, and the token is renewed although it has not yet
    // expired.
    Clock::instance().advance_ms((server->access_lifetime - 61) * 1000);
    EXPECT_TRUE(ensure());
    EXPECT_EQ(server->refresh_requests, 0);
    Clock::instance().advance_ms(2000);  // now within a minute of expiry
    EXPECT_TRUE(ensure());
    EXPECT_EQ(server->refresh_requests, 1);
}

TEST_F(SessionTest, ARefreshForAnotherUserIsRefusedAndTheOldTokensStay) {
    ASSERT_TRUE(sign_in(SUB));
    const QString refresh = session()->refresh_token();
    const QString user = session()->user_id();
    expire_token();
    // The id is a well-formed UUID, so the format check lets it through and the refusal must come
    // from comparing it with the signed-in user. The hook is set after sign_in() so that it
    // touches the refresh reply alone.
    server->auth_reply_hook = [](nlohmann::json& r) { r["user"]["id"] = "0f0f0f0f-0000-4000-8000-000000000000"; };
    EXPECT_FALSE(ensure());
    EXPECT_EQ(session()->last_error(), QStringLiteral("invalid_auth_response"));
    EXPECT_EQ(session()->refresh_token(), refresh);
    EXPECT_EQ(session()->user_id(), user);
}

TEST_F(SessionTest, AFailedRefreshKeepsTheSessionForALaterTry) {
    ASSERT_TRUE(sign_in(SUB));
    expire_token();
    const QString refresh = session()->refresh_token();
    server->auth_reply_hook = [](nlohmann::json& r) { r = nlohmann::json::array(); };  // not an object
    EXPECT_FALSE(ensure());
    EXPECT_EQ(session()->last_error(), QStringLiteral("invalid_auth_response"));
    // An unreadable reply is unlike a 400: the service has not refused the token, so it is kept
    // for another try.
    EXPECT_EQ(session()->refresh_token(), refresh);
}

TEST_F(SessionTest, TheCacheRestoresTheSessionOnTheSameDevice) {
    ASSERT_TRUE(sign_in(SUB));
    const QString user = backend->cloud_student_id();
    restart_backend();
    EXPECT_EQ(backend->cloud_student_id(), user);
    EXPECT_TRUE(backend->test_session_matches_google());
    EXPECT_TRUE(rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*")).ok);
    // The clock has not moved, so the restored access token is still good and the request goes out
    // with it. A refresh here would mean the token or its expiry was lost in the cache.
    EXPECT_EQ(server->refresh_requests, 0);
}

// Rewrites the sealed cache with an edited record, sealed as the app seals it.
void reseal(const QString& path, const std::function<void(nlohmann::json&)>& edit) {
    // Derived in the same way as the app's own password. The resealed file therefore opens
    // normally, and what gets refused is the edited value inside it.
    const QByteArray password = Device::sealing_password(BackendSettings::session_key_prefix());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray plain;
    ASSERT_TRUE(Device::open_sealed(file.readAll(), password, &plain));
    // A QFile that is already open cannot be opened again, so it is closed before the switch to
    // writing.
    file.close();
    nlohmann::json record = nlohmann::json::parse(plain.toStdString());
    edit(record);
    // Truncating matters because the new sealed text may be shorter, and leftover old bytes at the
    // end would spoil the seal. The file is flushed and closed when it goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Device::seal(QByteArray::fromStdString(record.dump()), password));
}

// Caches that must not open: written on another device, changed on disk, or holding a number no
// instant can be.
struct UnusableCache {
    const char* name;
    // Runs after a good sign-in has written the cache and before the restart that reads it. It may
    // change the file or, as other_device does, leave the file alone and change the device id it
    // was sealed with.
    std::function<void(const QString& path)> spoil;
};

const UnusableCache UNUSABLE_CACHES[] = {
    {"other_device", [](const QString&) { Device::set_unique_id_override("device-two"); }},
    {"tampered",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         QByteArray bytes = file.readAll();
         // Flips the lowest bit of the middle byte. The length stays the same, so the change has
         // to be noticed from the content.
         bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
         // readAll() left the position at the end. Without going back, the bytes would be appended
         // instead of overwriting the old ones.
         file.seek(0);
         file.write(bytes);
     }},
    {"truncated", [](const QString& path) { QFile::resize(path, 20); }},
    {"expiry_1e308", [](const QString& path) { reseal(path, [](nlohmann::json& r) { r["expires_at"] = 1e308; }); }},
    {"expiry_2_pow_64_plus_1",
     [](const QString& path) {
         reseal(path, [](nlohmann::json& r) { r["expires_at"] = nlohmann::json::parse("18446744073709551617"); });
     }},
};

void PrintTo(const UnusableCache& c, std::ostream* os) { *os << c.name; }

class UnusableCacheTest : public SessionTest, public ::testing::WithParamInterface<UnusableCache> {};

TEST_P(UnusableCacheTest, IsRefusedUntilTheNextGoogleSignIn) {
    ASSERT_TRUE(sign_in(SUB));
    const QString path = session()->cache_path();
    // The running backend still has the session in memory, so the damage shows once
    // restart_backend() makes a new one read the file.
    GetParam().spoil(path);
    restart_backend();
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    // The sign-in above may have made requests of its own, so the count is compared with this
    // value and not with zero.
    const int rest_before = server->rest_requests;
    const RestResult r = rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("session_cache_invalid"));
    EXPECT_EQ(BackendService::_friendly_error(r),
              QStringLiteral("تعذّر استعادة جلسة المزامنة بأمان؛ تقدّمك المحلي محفوظ"));
    EXPECT_EQ(server->rest_requests, rest_before) << "no request without a session";
    EXPECT_TRUE(QFile::exists(path)) << "a bad cache is left in place";

    // Signing in replaces the bad file. In the other_device case the second id is still in force,
    // so the new cache is sealed for that device and opens after the restart below.
    ASSERT_TRUE(sign_in(SUB));
    EXPECT_TRUE(rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*")).ok);
    restart_backend();
    EXPECT_FALSE(backend->cloud_student_id().isEmpty()) << "the new cache opens on this device";
}

INSTANTIATE_TEST_SUITE_P(Session, UnusableCacheTest, ::testing::ValuesIn(UNUSABLE_CACHES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ACachedSessionOfAnotherGoogleAccountIsNotUsed) {
    ASSERT_TRUE(sign_in(SUB));
    // The cache itself stays good and opens on this device. What rules it out is that its stored
    // subject no longer equals the account Google reports.
    google->account_id = QStringLiteral("account-b");
    restart_backend();
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    EXPECT_FALSE(backend->test_session_matches_google());
    EXPECT_EQ(session()->last_error(), QStringLiteral("login_required"));
    EXPECT_TRUE(QFile::exists(session()->cache_path())) << "the file stays, unused";
    EXPECT_FALSE(ensure());
    EXPECT_EQ(backend->last_error(), QStringLiteral("login_required"));
}

TEST_F(SessionTest, SignOutDuringARefreshStoresNothingOfIt) {
    ASSERT_TRUE(sign_in(SUB));
    expire_token();
    server->hold_auth = true;
    std::optional<RestResult> result;
    backend->_rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*"), {}, {},
                   [&](const RestResult& r) { result = r; });
    // Signing out before the refresh has reached the server would test a request that never left.
    // Here the server has the request and its answer is still to come.
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    backend->test_google_sign_out();
    EXPECT_FALSE(QFile::exists(session()->cache_path()));
    server->release_held();
    ASSERT_TRUE(wait_until([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    // The waiting call is told that the session changed under it. It gets neither the refreshed
    // token nor a network error.
    EXPECT_EQ(result->error, QStringLiteral("auth_project_changed"));
    EXPECT_TRUE(session()->access_token().isEmpty());
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
    // Checked again after the late answer, since that answer carries good tokens and saving them
    // would bring back the file the sign-out removed.
    EXPECT_FALSE(QFile::exists(session()->cache_path()));
    EXPECT_EQ(server->rest_requests, 0);
}

TEST_F(SessionTest, AStaleRefreshDoesNotEndANewSignIn) {
    ASSERT_TRUE(sign_in(SUB));
    expire_token();
    server->hold_auth = true;
    std::optional<bool> refreshed;
    backend->_ensure_session([&](bool ok) { refreshed = ok; });
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    // A new sign-in starts while the old refresh is still out; both replies come together.
    const QString nonce = QStringLiteral("n2");
    std::optional<bool> signed_in;
    // The same nonce goes into the token and into the call, so this sign-in is a good one and just
    // the older refresh is out of date.
    backend->test_google_sign_in(QString::fromLatin1(server->issuer().id_token(SUB, nonce)), nonce, SUB,
                                 [&](bool ok) { signed_in = ok; });
    // Both replies are now held, the refresh first and the sign-in second, so the session has to
    // tell by itself which one still counts.
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 2; }));
    EXPECT_TRUE(session()->busy());
    server->hold_auth = false;
    server->release_held();
    ASSERT_TRUE(wait_until([&] { return refreshed.has_value() && signed_in.has_value(); }));
    // The server did answer this refresh with a good reply. Its caller still gets false, because a
    // newer sign-in has taken its place.
    EXPECT_FALSE(*refreshed);
    EXPECT_TRUE(*signed_in);
    EXPECT_FALSE(session()->busy());
    EXPECT_TRUE(session()->last_error().isEmpty()) << "the stale reply leaves the new sign-in's state alone";
    EXPECT_TRUE(backend->test_session_matches_google());
}

TEST_F(SessionTest, SignInNeedsItsArgumentsAndAConfiguredService) {
    struct Case {
        const char* name;
        QString token, nonce, sub;
    };
    const QString token = QString::fromLatin1(server->issuer().id_token(SUB, QStringLiteral("n")));
    // Each case leaves out one argument and keeps the other two good, so the empty one must be
    // what stops the sign-in.
    const Case cases[] = {
        {"no_token", {}, QStringLiteral("n"), SUB},
        {"no_nonce", token, {}, SUB},
        {"no_subject", token, QStringLiteral("n"), {}},
    };
    for (const Case& c : cases) {
        std::optional<bool> outcome;
        backend->test_google_sign_in(c.token, c.nonce, c.sub, [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(outcome.has_value()) << c.name << ": answers at once";
        EXPECT_FALSE(*outcome) << c.name;
        EXPECT_EQ(session()->last_error(), QStringLiteral("invalid_google_request")) << c.name;
    }
    // The key stays the server's own, so the different address is what makes the service count as
    // not configured. The backend is restarted to take up the new settings.
    write_config({{"url", "https://elsewhere.example"}, {"anon_key", server->anon_key().toStdString()}});
    restart_backend();
    std::optional<bool> outcome;
    backend->test_google_sign_in(token, QStringLiteral("n"), SUB, [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    // Counts the three incomplete calls and the unconfigured one together: none of them sent a
    // token.
    EXPECT_EQ(server->id_token_requests, 0);
}

}  // namespace

namespace {

TEST_F(SessionTest, AnUnwritableCacheKeepsTheSessionPendingUntilItIsWritten) {
    ASSERT_TRUE(sign_in(SUB));
    const QString path = session()->cache_path();
    ASSERT_TRUE(QFile::remove(path));
    // A folder under the file's own name makes opening it for writing fail, without relying on
    // file permissions.
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the cache file goes
    expire_token();
    EXPECT_FALSE(ensure());
    EXPECT_EQ(session()->last_error(), QStringLiteral("session_save_failed"));
    EXPECT_FALSE(session()->access_token().isEmpty()) << "the new tokens stay in memory";
    EXPECT_FALSE(ensure()) << "and are not used while unsaved";
    // The second call tries the save again, not the refresh. The new tokens are already in memory,
    // so asking the server for another pair would gain nothing.
    EXPECT_EQ(server->refresh_requests, 1);

    ASSERT_TRUE(QDir(path).removeRecursively());
    // With the folder gone, the pending save succeeds and the session becomes usable without
    // another word to the server.
    EXPECT_TRUE(ensure());
    EXPECT_TRUE(session()->last_error().isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(server->refresh_requests, 1);
}

TEST_F(SessionTest, ASignInWhoseCacheCannotBeWrittenFails) {
    google->account_id = SUB;
    ASSERT_TRUE(QDir().mkpath(session()->cache_path()));
    EXPECT_FALSE(sign_in(SUB));
    // Unlike a refresh, a first sign-in keeps nothing pending when the save fails: it ends without
    // a user, and the error is the general one, not session_save_failed.
    EXPECT_EQ(session()->last_error(), QStringLiteral("invalid_auth_response"));
    EXPECT_TRUE(backend->cloud_student_id().isEmpty());
}

}  // namespace
