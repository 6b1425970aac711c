// A REST round trip to the loopback backend through `Backend._rest`, next to the same request sent
// straight through the HTTP layer: the difference is the client's own work (session check,
// headers, parsing the reply into the result record). The goal is at most 1 ms.
//
// The table operations against the same raw requests: each operation's client work (profile
// snapshot, body, reply rows) at most 1 ms beyond its round trips, `sync_now` (a pull, the merge
// and a push) at most 3 ms beyond its two; turning a reply of 100 ranking rows into rows at most
// 0.5 ms.
#include "support/LoopbackBackend.h"
#include "server/PgServer.h"

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/progress/PlayerProfileManager.h"
#include "engine/Services.h"
#include "engine/plugins/NetModule.h"
#include "cloud/BackendRows.h"
#include "cloud/BackendService.h"
#include "cloud/BackendSettings.h"
#include "cloud/RestResult.h"
#include "cloud/SupabaseSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {
// Neither pointer owns its object: main() sets both before the benchmarks run and keeps the
// objects alive until they are done.
LoopbackBackend* g_server = nullptr;
BackendService* g_backend = nullptr;
// Shared by the raw and the client round trip, so both ask for the same rows and their times can
// be subtracted.
const QString PATH = QStringLiteral("profiles?select=*&limit=10");

// Runs the event loop until a callback sets the flag. The flag is taken by reference because the
// callback writes the caller's variable while this loops. There is no time limit here, so the
// callback has to set it on failure as well as on success.
void wait_for(const bool& done) {
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

// The baseline for BM_BackendRestRoundTrip. The URL and headers are built once, before the loop,
// so preparing them counts as the client's work in the difference. The access token is read here,
// which is why main() signs in before running anything.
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
        // The callback captures `done` by reference; that holds because wait_for() does not return
        // before the callback has run.
        g_backend->_rest(QStringLiteral("GET"), PATH, [&](const RestResult& r) {
            benchmark::DoNotOptimize(r.ok);
            done = true;
        });
        wait_for(done);
    }
}
BENCHMARK(BM_BackendRestRoundTrip)->Unit(benchmark::kMicrosecond);

Http::Headers raw_headers(const QByteArray& prefer = {}) {
    Http::Headers headers = {
        {"apikey", g_server->anon_key().toUtf8()},
        {"Authorization", "Bearer " + g_backend->session()->access_token().toUtf8()},
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
    };
    // Only the writes pass a preference; for a read the header is left out, not sent empty.
    if (!prefer.isEmpty()) headers.append({"Prefer", prefer});
    return headers;
}

// One blocking request for the table baselines. Unlike BM_RawHttpRoundTrip it builds the URL and
// headers on every call, so that small cost is inside the baseline.
void raw(const QByteArray& method, const QString& path, const QByteArray& body, const QByteArray& prefer = {}) {
    bool done = false;
    Http::send(method, QUrl(g_server->url() + QStringLiteral("/rest/v1/") + path), raw_headers(prefer), body, 20.0,
               nullptr, [&](const Http::Reply&) { done = true; });
    wait_for(done);
}

// The row carries the same name, year, stream and 1200 XP that main() gives the local profile, so
// the raw upsert sends a body like the client's. The id is the signed-in account's, so this can
// only be called after sign_in().
QByteArray profile_body() {
    return BackendRows::one_row({{"student_id", g_backend->cloud_student_id().toStdString()},
                                 {"name", "bench"},
                                 {"year", "1AS"},
                                 {"stream", "science_core"},
                                 {"xp", 1200},
                                 {"streak", 3},
                                 {"xp_by_day", {{"2026-09-15", 40}}},
                                 {"updated_at", "2026-09-15T07:00:00"}});
}

// The raw requests of push_profile and sync_now: one upsert, and a read followed by it.
void BM_RawProfileUpsert(benchmark::State& state) {
    // Built before the loop: making the body is part of what push_profile is measured for, so the
    // baseline must not contain it. With on_conflict and merge-duplicates, each repeated post
    // updates the one row instead of failing on a duplicate key.
    const QByteArray body = profile_body();
    for (auto _ : state)
        raw("POST", QStringLiteral("profiles?on_conflict=student_id"), body, "resolution=merge-duplicates,return=minimal");
}
BENCHMARK(BM_RawProfileUpsert)->Unit(benchmark::kMicrosecond);

// The upsert does not use what the read returned, so the merge is missing from this baseline and
// shows up in the difference with sync_now.
void BM_RawProfilePullAndUpsert(benchmark::State& state) {
    const QByteArray body = profile_body();
    const QString pull = QStringLiteral("profiles?student_id=eq.") + g_backend->cloud_student_id() +
                         QStringLiteral("&select=*");
    for (auto _ : state) {
        raw("GET", pull, {});
        raw("POST", QStringLiteral("profiles?on_conflict=student_id"), body, "resolution=merge-duplicates,return=minimal");
    }
}
BENCHMARK(BM_RawProfilePullAndUpsert)->Unit(benchmark::kMicrosecond);

// Passed to every BackendReply; it points to a local of main() that outlives the backend.
QObject* g_owner = nullptr;

// Times one operation from its call to its reply. The next starts only after the last has
// answered, so there is never more than one in flight and the captured locals are still alive when
// the reply comes.
template <class Start>
void run_operation(benchmark::State& state, Start start) {
    for (auto _ : state) {
        bool done = false;
        start(BackendReply<bool>(g_owner, [&](bool ok) {
            benchmark::DoNotOptimize(ok);
            done = true;
        }));
        wait_for(done);
    }
}

void BM_PushProfile(benchmark::State& state) {
    run_operation(state, [](BackendReply<bool> reply) { g_backend->push_profile(reply); });
}
BENCHMARK(BM_PushProfile)->Unit(benchmark::kMicrosecond);

// Compare with BM_RawProfilePullAndUpsert: if that takes 2 ms, this one may take up to 5 ms.
void BM_SyncNow(benchmark::State& state) {
    run_operation(state, [](BackendReply<bool> reply) { g_backend->sync_now(reply); });
}
BENCHMARK(BM_SyncNow)->Unit(benchmark::kMicrosecond);

// Two round trips too (the stored best, then the write), against BM_RawProfilePullAndUpsert.
void BM_SubmitGameScore(benchmark::State& state) {
    run_operation(state, [](BackendReply<bool> reply) { g_backend->submit_game_score(QStringLiteral("g1"), 7, reply); });
}
BENCHMARK(BM_SubmitGameScore)->Unit(benchmark::kMicrosecond);

// A reply of 100 ranking rows as the client takes it: the body parsed, then the rows.
void BM_RankingRows100(benchmark::State& state) {
    // 10 + i % 90 always has two digits, so every id keeps the full UUID length: row 0 ends in 10,
    // row 89 in 99, and row 90 is back at 10, repeating the first ids. XP falls from 10000 to
    // 9307, already in ranking order.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 100; ++i)
        list.push_back({{"student_id", "0a0a0a0a-0000-4000-8000-0000000000" + std::to_string(10 + i % 90)},
                        {"name", "تلميذ رقم " + std::to_string(i)},
                        {"xp", 10000 - i * 7}});
    const QByteArray body = JsonFile::dump_compact(list);
    for (auto _ : state) {
        // A fresh result in each iteration, so the parse never writes into data left from the one
        // before.
        RestResult result;
        result.ok = JsonFile::parse(body, result.data);
        const QVariantList rows = BackendRows::rows(result);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_RankingRows100)->Unit(benchmark::kMicrosecond);

// Signs in with a token from the loopback server's own issuer. The same nonce and subject go into
// the token and into the call, so the two agree.
bool sign_in() {
    const QString sub = QStringLiteral("bench-account");
    const QString nonce = QStringLiteral("bench-nonce");
    // Empty means no answer yet; a plain bool could not tell that from a refusal.
    std::optional<bool> outcome;
    g_backend->test_google_sign_in(QString::fromLatin1(g_server->issuer().id_token(sub, nonce)), nonce, sub,
                                   [&](bool ok) { outcome = ok; });
    while (!outcome) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return *outcome;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    NetModule::set_file(QStringLiteral(QALAMIRO_NET_MODULE));
    benchmark::Initialize(&argc, argv);
    QTemporaryDir data, packaged;
    // The folders and device id are set before the profile and the backend are made, so both start
    // from these values and not from the machine's own.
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
    // The expected project URL and the URL in the settings file are both the loopback server's,
    // and both are in place before BackendService is constructed.
    BackendSettings::set_expected_project_url_for_tests(server.url());
    Files::atomic_write(QDir(packaged.path()).filePath(QStringLiteral("backend_default.json")),
                        JsonFile::dump_compact(nlohmann::json{{"url", server.url().toStdString()},
                                                              {"anon_key", server.anon_key().toStdString()}}));
    // No Startup::App runs here, so the profile is made and registered by hand, ahead of the
    // backend whose operations send it.
    auto* profile = new PlayerProfileManager;
    profile->set_identity(QStringLiteral("bench"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    profile->add_xp(1200);
    Services::add(QStringLiteral("Profile"), profile);
    QObject owner;
    g_owner = &owner;
    auto* backend = new BackendService;
    g_backend = backend;
    // The raw requests need the session's token and student id too, so without a session no
    // benchmark is run.
    if (!sign_in()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The backend goes first, while the profile, the reply owner and the server still exist. The
    // profile is taken out of the registry before it is deleted, so no lookup can return a dead
    // pointer.
    delete backend;
    Services::remove(QStringLiteral("Profile"));
    delete profile;
    PgServer::stop_shared();
    Files::flush_writes();  // the saves land before the folders go
    return 0;
}
