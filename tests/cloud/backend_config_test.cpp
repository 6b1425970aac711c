// The backend service without a server: when it counts as configured, and its shared values.
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/LocalStack.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "cloud/BackendService.h"
#include "cloud/BackendSettings.h"
#include "cloud/RestResult.h"
#include "cloud/SupabaseSession.h"

#include <QRegularExpression>

namespace {

const QString PROJECT = QStringLiteral("https://project.example");

// Builds the value that anon_key_enc holds: each byte is XORed with the config key, which repeats
// when the text is longer, and the result is written as Base64. XOR undoes itself, so the reader
// applies the same step. The config key must not be empty, as its size is the divisor.
QString obfuscated(const QByteArray& key) {
    const QByteArray config_key = BackendSettings::config_key();
    QByteArray bytes = key;
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ config_key[i % config_key.size()]);
    return QString::fromLatin1(bytes.toBase64());
}

class BackendConfigTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Points the packaged files at the test's own folder, where write puts
        // backend_default.json.
        Paths::set_packaged_override(_packaged.path());
        BackendSettings::set_expected_project_url_for_tests(PROJECT);
    }
    void TearDown() override {
        // The expected project is static and would otherwise still hold in the tests that follow.
        BackendSettings::set_expected_project_url_for_tests({});
        AppFixture::TearDown();
    }
    // A failed assertion here returns from write only, and the calling test runs on with the
    // failure recorded.
    void write(const QByteArray& text) {
        ASSERT_TRUE(Files::atomic_write(QDir(_packaged.path()).filePath(QStringLiteral("backend_default.json")), text));
    }
    // A new folder for each test, so no settings file is left over from another one.
    QTemporaryDir _packaged;
};

TEST_F(BackendConfigTest, ConfiguredOnlyForTheExpectedProjectWithAKey) {
    struct Case {
        const char* name;
        QByteArray file;
        bool configured;
        QString key;
    };
    // The é takes two bytes in UTF-8, so this also checks that the key is restored as bytes and
    // then read as text.
    const QByteArray enc = obfuscated("public-key-é").toLatin1();
    // The address is trimmed, loses one trailing slash and must then equal the expected one: a
    // single slash passes, two do not, and a longer host that merely begins the same way fails.
    // The key is read independently of that, so a refused address still reports "k". A value that
    // is not Base64 gives way to the plain key.
    const Case cases[] = {
        {"trailing_slash_and_spaces", R"({"url":"  https://project.example/ ","anon_key":" k1 "})", true, "k1"},
        {"obfuscated_key_wins",
         R"({"url":"https://project.example","anon_key_enc":")" + enc + R"(","anon_key":"plain"})", true,
         QStringLiteral("public-key-é")},
        {"bad_base64_falls_back", R"({"url":"https://project.example","anon_key_enc":"%%%","anon_key":"plain"})", true,
         "plain"},
        {"no_key", R"({"url":"https://project.example","anon_key_enc":"","anon_key":"  "})", false, ""},
        {"other_project", R"({"url":"https://project.example.evil","anon_key":"k"})", false, "k"},
        {"http_instead_of_https", R"({"url":"http://project.example","anon_key":"k"})", false, "k"},
        {"two_trailing_slashes", R"({"url":"https://project.example//","anon_key":"k"})", false, "k"},
        {"not_an_object", R"(["https://project.example"])", false, ""},
        {"broken_json", R"({"url":)", false, ""},
    };
    for (const Case& c : cases) {
        write(c.file);
        // Created anew in each round, after the file is written, so that it works with this case's
        // settings.
        BackendService backend;
        EXPECT_EQ(backend.is_configured(), c.configured) << c.name;
        EXPECT_EQ(backend.anon_key(), c.key) << c.name;
    }
}

// The local stack's settings stand over the packaged file and the build's project; plain http is
// let through to loopback alone.
TEST_F(BackendConfigTest, TheLocalStacksSettingsStandOverThePackagedProject) {
    // Removes the address set in SetUp, so that the choice is between the local settings and the
    // build's own project.
    BackendSettings::set_expected_project_url_for_tests({});
    write(R"({"url":"https://project.example","anon_key":"packaged"})");
    const QString local = QDir(_packaged.path()).filePath(QStringLiteral("local_backend.json"));
    const QByteArray settings =
        R"({"url":"http://127.0.0.1:54321/","anon_key":"local-key","google":{"web_client_id":"qalamiro-local",)"
        R"("authorize":"http://127.0.0.1:54321/oidc/authorize","token":"http://127.0.0.1:54321/oidc/token"}})";
    ASSERT_TRUE(Files::atomic_write(local, settings));
    LocalStack::set_file_for_tests(local);
    {
        // The block ends this service before the local settings are withdrawn.
        BackendService backend;
        EXPECT_TRUE(backend.is_configured());
        EXPECT_EQ(backend.anon_key(), QStringLiteral("local-key"));
        // The address in the file ends in a slash, which is gone here.
        EXPECT_EQ(BackendSettings::expected_project_url(), QStringLiteral("http://127.0.0.1:54321"));
    }
    LocalStack::set_file_for_tests({});
    BackendService packaged;
    // The packaged key is read again, but its address is not the project of the build, so the
    // service does not count as configured.
    EXPECT_FALSE(packaged.is_configured()) << "the build's own project again";
    EXPECT_EQ(packaged.anon_key(), QStringLiteral("packaged"));

    const std::pair<const char*, bool> urls[] = {
        {"https://project.example", true},        {"http://127.0.0.1:54321", true},
        {"http://localhost:54321", true},         {"http://project.example", false},
        {"http://127.0.0.1.example.com", false},  {"ftp://127.0.0.1", false},
    };
    for (const auto& [url, secure] : urls) EXPECT_EQ(BackendSettings::is_secure_url(QString::fromLatin1(url)), secure) << url;
}

TEST_F(BackendConfigTest, AnUnconfiguredServiceSendsNothing) {
    write(R"({"url":"https://other.example","anon_key":"k"})");
    BackendService backend;
    // Compared again after both calls below, so it covers the plain request as well as the
    // sign-in.
    const qint64 sent = Http::sent_count();
    std::optional<RestResult> result;
    backend._rest(QStringLiteral("GET"), QStringLiteral("profiles"), [&](const RestResult& r) { result = r; });
    ASSERT_TRUE(result.has_value()) << "answers at once";
    EXPECT_FALSE(result->ok);
    // No request went out, so there is neither a status nor a body, and the error kind alone tells
    // what happened.
    EXPECT_EQ(result->code, 0);
    EXPECT_TRUE(result->data.is_null());
    EXPECT_EQ(result->error, QStringLiteral("not_configured"));
    EXPECT_EQ(BackendService::_friendly_error(*result), QStringLiteral("هذه الميزة غير متاحة حاليًا. حاول لاحقًا."));

    std::optional<bool> signed_in;
    backend.test_google_sign_in(QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("s"),
                                [&](bool ok) { signed_in = ok; });
    // The sign-in also answers before it returns: no wait stands between the call and this check.
    ASSERT_TRUE(signed_in.has_value());
    EXPECT_FALSE(*signed_in);
    EXPECT_EQ(Http::sent_count(), sent);
    EXPECT_FALSE(backend.test_session_matches_google());
}

TEST(BackendValues, WeekIds) {
    struct Case {
        qint64 t;
        const char* week;
    };
    // The week is the time since 1704067200 divided by 604800, the seconds in a week, and rounded
    // down. One second before the start must give W-1, where C++ integer division would cut
    // towards zero and give W0. For 1789455600 the difference is 85388400, or 141.18 weeks, hence
    // W141.
    const Case cases[] = {
        {1704067200, "W0"},           {1704067200 + 604799, "W0"},  {1704067200 + 604800, "W1"}, {1704067199, "W-1"},
        {1704067200 - 604800, "W-1"}, {1704067200 - 604801, "W-2"}, {1789455600, "W141"},  // 2026-09-15
    };
    for (const Case& c : cases) EXPECT_EQ(BackendService::week_id_at(c.t), QLatin1String(c.week)) << c.t;
}

TEST_F(BackendConfigTest, TimestampsAndCodes) {
    // Sets the clock to a fixed moment, so the text can be compared exactly. It has whole seconds
    // and no zone suffix.
    Clock::instance().set_unix_ms(1740837909000);  // 2025-03-01 14:05:09 UTC
    EXPECT_EQ(BackendService::_now_iso(), QStringLiteral("2025-03-01T14:05:09"));
    // The letters I, L and O and the digits 0 and 1 are not in the set.
    const QRegularExpression code(QStringLiteral("^[ABCDEFGHJKMNPQRSTUVWXYZ23456789]{10}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString token = BackendService::_gen_token(10);
        EXPECT_TRUE(code.match(token).hasMatch()) << token.toStdString();
        seen.insert(token);
    }
    // 31 characters in ten places give about 8 × 10^14 codes, so a repeat among 50 would point to
    // the generator and not to chance.
    EXPECT_EQ(seen.size(), 50) << "codes do not repeat";
    EXPECT_EQ(BackendService::_gen_code().size(), 6);
}

TEST(BackendValues, FriendlyErrors) {
    struct Case {
        const char* kind;
        const char* message;
    };
    const char* retry = "تعذّر إكمال العملية. حاول لاحقًا.";
    const char* sign_in = "تعذّر تسجيل الدخول للمزامنة. حاول لاحقًا.";
    // Of the auth_http kinds only 400, 401 and 403 get the sign-in message, while 500 falls back
    // to the general one, as do login_required and the plain http kinds.
    const Case cases[] = {
        {"not_configured", "هذه الميزة غير متاحة حاليًا. حاول لاحقًا."},
        {"session_cache_invalid", "تعذّر استعادة جلسة المزامنة بأمان؛ تقدّمك المحلي محفوظ"},
        {"session_save_failed", "تعذّر استعادة جلسة المزامنة بأمان؛ تقدّمك المحلي محفوظ"},
        {"auth_http_400", sign_in},
        {"auth_http_401", sign_in},
        {"auth_http_403", sign_in},
        {"invalid_auth_response", sign_in},
        {"auth_not_configured", sign_in},
        {"network_error", "تعذّر الاتصال بالإنترنت"},
        {"request_failed", "تعذّر الاتصال بالإنترنت"},
        {"login_required", retry},
        {"auth_project_changed", retry},
        {"auth_http_500", retry},
        {"http_409", retry},
        {"http_400", retry},
    };
    for (const Case& c : cases) {
        RestResult r;
        // Only the error kind is filled in, so the message must not depend on the status or the
        // body.
        r.error = QString::fromUtf8(c.kind);
        EXPECT_EQ(BackendService::_friendly_error(r), QString::fromUtf8(c.message)) << c.kind;
    }
}

TEST(BackendValues, SealedDataOpensOnlyWithItsPassword) {
    const QByteArray sealed = Crypto::seal("session record", "password-a");
    QByteArray plain;
    ASSERT_TRUE(Crypto::open_sealed(sealed, "password-a", &plain));
    EXPECT_EQ(plain, QByteArray("session record"));
    // A wrong password is noticed and reported as false, instead of giving back meaningless bytes.
    EXPECT_FALSE(Crypto::open_sealed(sealed, "password-b", &plain));
    EXPECT_NE(Crypto::seal("session record", "password-a"), sealed) << "a fresh salt and nonce each time";
}

// Stands for the profile service: its stored stream, and optionally the effective one.
class StreamProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stream MEMBER stream)
public:
    QString stream = QStringLiteral("science_core");
};

// Still has the inherited stream property with its other value, so the test can tell which of the
// two was used.
class EffectiveStreamProfile : public StreamProfile {
    Q_OBJECT
public:
    // Invokable, so that it can be found by name through the meta-object without knowing the
    // class.
    Q_INVOKABLE QString effective_stream() const { return QStringLiteral("mathematics"); }
};

TEST_F(BackendConfigTest, EffectiveStreamAsTheProfileOffersIt) {
    EXPECT_EQ(BackendService::_effective_stream(), QString()) << "no profile service";
    StreamProfile stored;
    Services::add(QStringLiteral("Profile"), &stored);
    // This profile has no effective_stream method, so the stored property is the answer.
    EXPECT_EQ(BackendService::_effective_stream(), QStringLiteral("science_core"));
    EffectiveStreamProfile effective;
    // Takes the place of the first profile under the same name. The method now wins over the
    // property, which still says science_core.
    Services::add(QStringLiteral("Profile"), &effective);
    EXPECT_EQ(BackendService::_effective_stream(), QStringLiteral("mathematics"));
    // Both profiles live on the stack of this test, so the name is withdrawn before they are
    // destroyed.
    Services::remove(QStringLiteral("Profile"));
}

}  // namespace

#include "backend_config_test.moc"
