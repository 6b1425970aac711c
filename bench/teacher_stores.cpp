// The AI teacher's stores: the service's start with a 2,000-entry reply cache and a 500-entry
// solution bank (goal: 30 ms), the cache's first use, which reads it (no goal: it comes with a
// request that waits seconds for its reply), one cached reply with its rewrite at 2,000 entries (20 ms), the
// daily budget's check and spend (2 ms each), and the cache key of a 1 MiB request (5 ms).
#include "support/bench_main.h"
#include "support/FakeServices.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "teacher/AIServiceManager.h"
#include "teacher/TeacherDailyBudget.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

// A reply body of the size a correction comes back with.
std::string reply(int i) {
    return "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"" + std::string(1500, char('a' + i % 26)) + "\"}]}}]}";
}

struct Folder {
    QTemporaryDir dir;
    FakeProfile profile{QStringLiteral("2AS"), QStringLiteral("mathematics")};
    Folder(int cache_entries, int bank_entries) {
        Paths::set_data_dir(dir.path());
        Paths::set_packaged_override(dir.path());
        Clock::instance().set_manual(QDateTime(QDate(2027, 6, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch(),
                                     QTimeZone("Africa/Algiers"));
        Services::add(QStringLiteral("Profile"), &profile);
        nlohmann::json cache = nlohmann::json::object();
        for (int i = 0; i < cache_entries; ++i)
            cache[AIServiceManager::_cache_key(QStringLiteral("gemini|m"), QByteArray::number(i)).toStdString()] = reply(i);
        Files::atomic_write(Paths::user_file(AIServiceManager::CACHE_FILE), JsonFile::dump_compact(cache));
        nlohmann::json bank = nlohmann::json::object();
        for (int i = 0; i < bank_entries; ++i)
            bank["card_" + std::to_string(i)] = {{"solution", std::string(2000, 's')}, {"qhash", "h"}, {"ts", 1700000000}};
        Files::atomic_write(Paths::user_file(AIServiceManager::BANK_FILE), JsonFile::dump_compact(bank));
    }
    ~Folder() {
        Files::flush_writes();
        Services::remove(QStringLiteral("Profile"));
        Paths::set_packaged_override({});
    }
};

void BM_ServiceStart(benchmark::State& state) {
    Folder folder(2000, 500);
    for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<AIServiceManager>());
}
BENCHMARK(BM_ServiceStart)->Unit(benchmark::kMillisecond);

void BM_CacheFirstUse(benchmark::State& state) {
    Folder folder(2000, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto ai = std::make_unique<AIServiceManager>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ai->_cache_get(QStringLiteral("k")));
    }
}
BENCHMARK(BM_CacheFirstUse)->Unit(benchmark::kMillisecond);

void BM_CachePutWithRewrite(benchmark::State& state) {
    Folder folder(2000, 0);
    AIServiceManager ai;
    int i = 0;
    const QString value = QString::fromStdString(reply(7));
    for (auto _ : state) ai._cache_put(QStringLiteral("k%1").arg(++i % 64), value);
}
BENCHMARK(BM_CachePutWithRewrite)->Unit(benchmark::kMillisecond);

void BM_BudgetRemaining(benchmark::State& state) {
    Folder folder(0, 0);
    TeacherDailyBudget::reserve();
    for (auto _ : state) benchmark::DoNotOptimize(TeacherDailyBudget::remaining());
}
BENCHMARK(BM_BudgetRemaining)->Unit(benchmark::kMicrosecond);

void BM_BudgetReserve(benchmark::State& state) {
    Folder folder(0, 0);
    const QString path = TeacherDailyBudget::path_of(TeacherDailyBudget::owner());
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(TeacherDailyBudget::reserve());
    }
}
BENCHMARK(BM_BudgetReserve)->Unit(benchmark::kMicrosecond);

void BM_CacheKeyOf1MiB(benchmark::State& state) {
    const QByteArray body(1024 * 1024, 'b');
    for (auto _ : state) benchmark::DoNotOptimize(AIServiceManager::_cache_key(QStringLiteral("gemini|m"), body));
}
BENCHMARK(BM_CacheKeyOf1MiB)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
