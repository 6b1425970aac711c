// A REST round trip to the loopback backend through `Backend._rest`, next to the same request sent
// straight through the HTTP layer: the difference is the client's own work (session check,
// headers, parsing the reply into the result record). The goal is at most 1 ms.
#include "support/LoopbackBackend.h"
#include "support/PgServer.h"

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "cloud/BackendService.h"
#include "cloud/BackendSettings.h"
#include "cloud/RestResult.h"
#include "cloud/SupabaseSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {
LoopbackBackend* g_server = nullptr;
BackendService* g_backend = nullptr;
const QString PATH = QStringLiteral("profiles?select=*&limit=10");

void wait_for(const bool& done) {
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

void BM_RawHttpRoundTrip(benchmark::State& state) {
    const QUrl url(g_server->url() + QStringLiteral("/rest/v1/") + PATH);
    const Http::Headers headers = {
        {"apikey", g_server->anon_key().toUtf8()},
        {"Authorization", "Bearer " + g_backend->session()->access_token().toUtf8()},
        {"Accept", "application/json"},
    };
    for (auto _ : state) {
        bool done = false;
        Http::send("GET", url, headers, {}, 20.0, nullptr, [&](const Http::Reply&) { done = true; });
        wait_for(done);
    }
}
BENCHMARK(BM_RawHttpRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_BackendRestRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        bool done = false;
        g_backend->_rest(QStringLiteral("GET"), PATH, [&](const RestResult& r) {
            benchmark::DoNotOptimize(r.ok);
            done = true;
        });
        wait_for(done);
    }
}
BENCHMARK(BM_BackendRestRoundTrip)->Unit(benchmark::kMicrosecond);

bool sign_in() {
    const QString sub = QStringLiteral("bench-account");
    const QString nonce = QStringLiteral("bench-nonce");
    std::optional<bool> outcome;
    g_backend->test_google_sign_in(QString::fromLatin1(g_server->issuer().id_token(sub, nonce)), nonce, sub,
                                   [&](bool ok) { outcome = ok; });
    while (!outcome) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return *outcome;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir data, packaged;
    Paths::set_data_dir(data.path());
    Paths::set_packaged_override(packaged.path());
    Device::set_unique_id_override("bench-device");
    PgServer* pg = PgServer::shared();
    if (!pg) {
        std::fprintf(stderr, "bench_backend_rest: no PostgreSQL: %s\n", qPrintable(PgServer::unavailable_reason()));
        return 1;
    }
    LoopbackBackend server(pg->conninfo());
    if (!server.start()) return 1;
    g_server = &server;
    BackendSettings::set_expected_project_url_for_tests(server.url());
    Files::atomic_write(QDir(packaged.path()).filePath(QStringLiteral("backend_default.json")),
                        JsonFile::dump_compact(nlohmann::json{{"url", server.url().toStdString()},
                                                              {"anon_key", server.anon_key().toStdString()}}));
    auto* backend = new BackendService;
    g_backend = backend;
    if (!sign_in()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete backend;
    PgServer::stop_shared();
    Files::flush_writes();  // the saves land before the folders go
    return 0;
}
