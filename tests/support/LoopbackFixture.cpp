/*
 * Brings up a client and server pair for each test and takes it down again. SetUp starts the
 * server first, since the settings and the packaged configuration both need its URL, and makes the
 * BackendService last. sign_in and rest turn the service's callbacks into return values by waiting
 * until an answer has arrived.
 */
#include "support/LoopbackFixture.h"

#include "server/PgServer.h"

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "cloud/BackendSettings.h"


void LoopbackFixture::SetUp() {
    AppFixture::SetUp();
    PgServer* pg = PgServer::shared();
    if (!pg) GTEST_SKIP() << "no PostgreSQL for the backend tests: " << PgServer::unavailable_reason().toStdString();
    ASSERT_TRUE(pg->reset_tables());
    server = std::make_unique<LoopbackBackend>(pg->conninfo());
    ASSERT_TRUE(server->start());
    BackendSettings::set_expected_project_url_for_tests(server->url());
    _packaged = std::make_unique<QTemporaryDir>();
    Paths::set_packaged_override(_packaged->path());
    // The configured URL ends in a slash, unlike the expected one set above.
    write_config(
        {{"url", (server->url() + QStringLiteral("/")).toStdString()}, {"anon_key", server->anon_key().toStdString()}});
    Device::set_unique_id_override("device-one");
    google = new FakeGoogleAuth;
    Services::add(QStringLiteral("GoogleAuth"), google);
    backend = std::make_unique<BackendService>();
}

// GoogleTest calls this even after a skipped or failed SetUp, so the pointers may still be null;
// reset and delete then do nothing.
void LoopbackFixture::TearDown() {
    backend.reset();
    server.reset();
    delete google;
    google = nullptr;
    BackendSettings::set_expected_project_url_for_tests({});
    Device::set_unique_id_override({});
    // SetUp does not touch this one; it is cleared here for tests that turn it on.
    Device::set_platform_reports_none_for_tests(false);
    AppFixture::TearDown();
}

void LoopbackFixture::write_config(const nlohmann::json& config) {
    ASSERT_TRUE(Files::atomic_write(QDir(_packaged->path()).filePath(QStringLiteral("backend_default.json")),
                                    JsonFile::dump_compact(config)));
}

// The nonce follows from sub, so "u1" gives "nonce-u1" each time, and the same value goes into the
// token and the call.
bool LoopbackFixture::sign_in(const QString& sub) {
    google->account_id = sub;
    const QString nonce = QStringLiteral("nonce-") + sub;
    const QString token = QString::fromLatin1(server->issuer().id_token(sub, nonce));
    // Empty means no answer yet, as opposed to false for a sign-in that failed.
    std::optional<bool> outcome;
    backend->test_google_sign_in(token, nonce, sub, [&](bool ok) { outcome = ok; });
    EXPECT_TRUE(wait_until([&] { return outcome.has_value(); }));
    return outcome.value_or(false);
}

RestResult LoopbackFixture::rest(const QString& method, const QString& path, const QByteArray& body,
                                 const QStringList& extra) {
    std::optional<RestResult> result;
    backend->_rest(method, path, body, extra, [&](const RestResult& r) { result = r; });
    EXPECT_TRUE(wait_until([&] { return result.has_value(); }));
    return result.value_or(RestResult{});
}

void LoopbackFixture::restart_backend() {
    backend.reset();
    backend = std::make_unique<BackendService>();
}
