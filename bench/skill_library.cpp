// The skill library, the small-wins ledger and the daily mission on a phone. Goals: the first
// catalog of 60 entries 15 ms and later entries 1 ms; load_summary of a cached skill 0.1 ms;
// record_mcq (state read, ledger read, validate, atomic write) 5 ms; complete 5 ms; a packaged bank of
// 30 questions with its teacher overlay 3 ms.
#include "support/bench_main.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/TevDailyPractice.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Fixture that gives each benchmark a made-up 60-skill catalog, a learner profile, a fixed clock
// and a data folder of its own. Construct it before any call to the stores: it points Paths and
// Services, which are shared by the whole process, at its own members.
struct Library {
    QTemporaryDir data, packaged;
    // Registered by address in Services, so it must outlive that registration; the destructor body
    // clears Services before the members are destroyed.
    QObject profile;
    QString key;
    qint64 now = 0;
    Library() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        json entries = json::array();
        // Ids run from skill_0 to skill_59, so the skill_7 used throughout is among them. The
        // second context of each entry matches the 3AS mathematics profile set below. In these
        // braces a list of pairs that start with a string becomes an object, so misconceptions is
        // an object keyed by tag, while contexts is an array of two objects.
        for (int i = 0; i < 60; ++i)
            entries.push_back({{"id", "skill_" + std::to_string(i)},
                               {"title", "مهارة رقم " + std::to_string(i)},
                               {"contexts", {{{"level", "2AS"}, {"stream", "science_core"}, {"module", "M1"}},
                                             {{"level", "3AS"}, {"stream", "mathematics"}, {"module", "M2"}}}},
                               {"misconceptions", {{"sign", "خطأ في الإشارة"}, {"power", "خطأ في الأس"}}},
                               {"rule", "f'(x) = 2x"}, {"bank_file", "banks/b.json"}});
        QDir(packaged.path()).mkpath("curriculum/adaptive_v2");
        Files::atomic_write(QDir(packaged.path()).filePath("curriculum/adaptive_v2/catalog.json"),
                            QByteArray::fromStdString(json{{"entries", entries}}.dump()));
        profile.setProperty("selected_year", "3AS");
        profile.setProperty("stream", "mathematics");
        profile.setProperty("student_id", "stu_0123456789abcdef01234567");
        Services::add(QStringLiteral("Profile"), &profile);
        // With the clock held still, the timestamps given to events equal the app's present time
        // however long a run lasts.
        Clock::instance().set_manual(1790000000000LL);
        now = Clock::instance().unix_seconds();
        // Taken last, once the catalog, the profile and the clock are in place.
        key = AdaptiveSkillLibrary::key(nullptr, "skill_7");
    }
    ~Library() { Services::clear(); }
    // Makes n correct, unassisted answers of one session, with ids unique within it: events(3,
    // "m0") gives m0q0, m0q1 and m0q2.
    json events(int n, const std::string& session) const {
        json out = json::array();
        for (int i = 0; i < n; ++i)
            out.push_back({{"correct", true}, {"assisted", false}, {"question_id", session + "q" + std::to_string(i)},
                           {"session_id", session}, {"phase", "diagnostic"}, {"option_id", "a"},
                           {"fingerprint", std::string(64, 'a')}, {"timestamp", now}});
        return out;
    }
    void save(const json& history) const {
        AdaptiveSkillLibrary::save_progress(nullptr, "skill_7", key,
                                            {{"schema_version", 1}, {"skill_id", "skill_7"}, {"status", "improving"},
                                             {"history", history}, {"review_due", 0}});
    }
};

void BM_FirstCatalog(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        // The cache hangs on the application object and so outlives an iteration; without this
        // removal only the first pass would build the catalog.
        Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
        benchmark::DoNotOptimize(AdaptiveSkillLibrary::entries(nullptr));
    }
}
BENCHMARK(BM_FirstCatalog)->Unit(benchmark::kMillisecond);

void BM_CachedEntries(benchmark::State& state) {
    Library library;
    // Fills the cache before timing starts, so the loop measures later calls only.
    AdaptiveSkillLibrary::catalog();
    for (auto _ : state) benchmark::DoNotOptimize(AdaptiveSkillLibrary::entries(nullptr));
}
BENCHMARK(BM_CachedEntries)->Unit(benchmark::kMillisecond);

void BM_CachedSummary(benchmark::State& state) {
    Library library;
    library.save(library.events(200, "s"));
    // The first load is left out of the timing; the loop then repeats it on an unchanged file.
    AdaptiveSkillLibrary::load_summary(nullptr, "skill_7");
    for (auto _ : state) benchmark::DoNotOptimize(AdaptiveSkillLibrary::load_summary(nullptr, "skill_7"));
}
BENCHMARK(BM_CachedSummary)->Unit(benchmark::kMicrosecond);

// The packaged catalog, limit_rational's bank and its teacher notes, read afresh each time.
void BM_PackagedBankWithTeacherNotes(benchmark::State& state) {
    // Library's destructor leaves the override on its temporary folder, which is deleted with it,
    // so the override is reset before the real bank is read.
    Paths::set_packaged_override(QString());
    // Drops a catalog cached by an earlier benchmark, whose made-up entries have no
    // limit_rational.
    Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
    if (AdaptiveSkillLibrary::questions(QStringLiteral("limit_rational")).size() != 30)
        state.SkipWithError("the packaged bank did not load");
    for (auto _ : state) benchmark::DoNotOptimize(AdaptiveSkillLibrary::questions(QStringLiteral("limit_rational")));
    // Keeps the real catalog from being served to a later Library.
    Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
}
BENCHMARK(BM_PackagedBankWithTeacherNotes)->Unit(benchmark::kMillisecond);

// The store's own part of the above: reading and hashing the file's bytes.
void BM_CachedSummaryStoreOnly(benchmark::State& state) {
    // Same 200-answer history as BM_CachedSummary, so the difference between the two times is what
    // AdaptiveSkillLibrary adds.
    Library library;
    library.save(library.events(200, "s"));
    AdaptiveChainStore::load_summary(library.key, AdaptiveSkillLibrary::DIRECTORY);
    for (auto _ : state)
        benchmark::DoNotOptimize(AdaptiveChainStore::load_summary(library.key, AdaptiveSkillLibrary::DIRECTORY));
}
BENCHMARK(BM_CachedSummaryStoreOnly)->Unit(benchmark::kMicrosecond);

void BM_RecordMcq(benchmark::State& state) {
    Library library;
    json history = library.events(200, "s");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new id for the last answer each time, so that no pass repeats a question already
        // recorded.
        history.back()["question_id"] = "fresh" + std::to_string(n++);
        library.save(history);
        // Starts the ledger over at n = 3, 6, 9 and so on, which keeps its size from growing with
        // the number of iterations.
        if (n % 3 == 0) QFile::remove(LearningJourneyStore::file_path(AdaptiveChainStore::context(nullptr)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(LearningJourneyStore::record_mcq(nullptr, "skill_7", library.key));
    }
}
BENCHMARK(BM_RecordMcq)->Unit(benchmark::kMillisecond);

void BM_Complete(benchmark::State& state) {
    Library library;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass is a new session, m0, m1 and so on, so no mission is completed twice.
        const json mission = library.events(3, "m" + std::to_string(n++));
        library.save(mission);
        // Removes the file at n = 20, 40 and so on, before that pass's completion, so earlier
        // completions do not pile up and slow later passes.
        if (n % 20 == 0) QFile::remove(TevDailyPractice::file_path(AdaptiveChainStore::context(nullptr)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(TevDailyPractice::complete(nullptr, "skill_7", library.key, mission));
    }
}
BENCHMARK(BM_Complete)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN();
