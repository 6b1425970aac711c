// The local stack's settings file: taken over the packaged defaults only when every address in it
// is on this machine.
#include "support/AppFixture.h"

#include "engine/Files.h"
#include "engine/LocalStack.h"

#include <QDir>

namespace {

// Writes a settings file into the fixture's data directory and points LocalStack at it. LocalStack
// keeps that path outside the fixture, so each test has to give it back.
class LocalStackSettingsTest : public AppFixture {
protected:
    void TearDown() override {
        LocalStack::set_file_for_tests({});
        AppFixture::TearDown();
    }
    // Each call rewrites the same path, so the cases depend on settings() reading the new text
    // after set_file_for_tests. The result is null when the file is refused.
    const LocalStack::Settings* read(const QByteArray& text) {
        const QString path = QDir(_data->path()).filePath(QStringLiteral("local_backend.json"));
        EXPECT_TRUE(Files::atomic_write(path, text));
        LocalStack::set_file_for_tests(path);
        return LocalStack::settings();
    }
    // The main address and the sign-in page can be varied apart while the token address stays on
    // loopback, so a refused case has one address to blame.
    static QByteArray file(const char* url, const char* authorize = "http://127.0.0.1:54321/oidc/authorize") {
        return QStringLiteral(R"({"url": "%1", "anon_key": "k",
            "google": {"web_client_id": "qalamiro-local", "authorize": "%2", "token": "http://localhost:54321/oidc/token"}})")
            .arg(QLatin1String(url), QLatin1String(authorize))
            .toUtf8();
    }
};

TEST_F(LocalStackSettingsTest, OnlyLoopbackAddressesAreTaken) {
    // The host has to match as a whole: 127.0.0.1.example.com begins like loopback but is another
    // machine's name. A user part is refused even though the host after it is loopback.
    struct Case {
        const char* name;
        QByteArray text;
        bool taken;
    } cases[] = {
        {"plain http on 127.0.0.1", file("http://127.0.0.1:54321/"), true},
        {"https on localhost", file("https://localhost:54321"), true},
        {"another 127 address", file("http://127.0.0.2:54321"), true},
        {"ipv6 loopback", file("http://[::1]:54321"), true},
        {"the hosted project", file("https://qalamiro-mobile.supabase.co"), false},
        {"a name that starts like loopback", file("http://127.0.0.1.example.com:54321"), false},
        {"a user part before the host", file("http://me@127.0.0.1:54321"), false},
        {"another scheme", file("ftp://127.0.0.1:54321"), false},
        {"the sign-in page elsewhere", file("http://127.0.0.1:54321", "https://accounts.example/auth"), false},
        {"no public key", R"({"url": "http://127.0.0.1:1", "google": {}})", false},
        {"not JSON", "url=http://127.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalStack::Settings* s = read(c.text);
        EXPECT_EQ(s != nullptr, c.taken);
        if (s) {
            // The first case ends its address in a slash, so this shows that the slash is removed
            // on reading.
            EXPECT_FALSE(s->url.endsWith(QLatin1Char('/')));
            EXPECT_EQ(s->web_client_id, QStringLiteral("qalamiro-local"));
        }
    }
}

TEST_F(LocalStackSettingsTest, NoFileLeavesThePackagedSettings) {
    // A path with no file behind it and a cleared path give the same answer, null.
    LocalStack::set_file_for_tests(QDir(_data->path()).filePath(QStringLiteral("absent.json")));
    EXPECT_EQ(LocalStack::settings(), nullptr);
    LocalStack::set_file_for_tests({});
    EXPECT_EQ(LocalStack::settings(), nullptr);
}

}  // namespace
