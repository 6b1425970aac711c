// The daily mission's planning on a pupil's phone: the four questions picked from a 600-card deck
// with 500 review records and four weeks of recent questions, one card's phase, the greeting over
// a full log of four years, and the two mission files saved (atomic write included); and the
// packaged 3AS focus union read and filtered for a learner, as a mission's pool starts (goal: at
// most 15 ms).
#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "missions/FocusJourneyTracker.h"
#include "missions/SchoolMissionPlanner.h"
#include "missions/StudyEncouragement.h"

#include "support/bench_main.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using nlohmann::json;

namespace {
constexpr int DECK = 600;
constexpr int PHASES = 14;
const char* const OBJECTIVES[] = {"recall", "apply", "error_check", ""};

void write(const QString& path, const json& value) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray::fromStdString(value.dump()));
}

json phase_rows(const std::string& prefix) {
    json rows = json::array();
    for (int i = 0; i < PHASES; ++i)
        rows.push_back({{"id", prefix + std::to_string(i)}, {"term", i / 5 + 1}, {"title", "الفصل " + std::to_string(i)},
                        {"month", (8 + i * 10 / PHASES) % 12 + 1}, {"week", i % 4 + 1}});
    return rows;
}

// The packaged calendars and a deck of 3AS cards, half placed by the card placement file.
struct Setting {
    QTemporaryDir packaged;
    QTemporaryDir data;
    json deck = json::array();
    json mapping = json::object();
    json records = json::object();
    SchoolMissionPlanner::Signatures recent;

    // On disk, where fsync waits for the device, or (memory) on a memory file system, which leaves
    // what the app itself spends.
    explicit Setting(bool memory = false)
        : data((memory ? QStringLiteral("/dev/shm") : QDir::tempPath()) + QStringLiteral("/qalamiro-bench-XXXXXX")) {
        Paths::set_packaged_override(packaged.path());
        Paths::set_data_dir(data.path());
        Clock::instance().set_manual(QDateTime(QDate(2027, 2, 10), QTime(7, 0), QTimeZone::utc()).toMSecsSinceEpoch(),
                                     QTimeZone("Africa/Algiers"));
        const json streams = {{"mathematics", {{"phases", phase_rows("m")}}},
                              {"technical_math", {{"phases", phase_rows("m")}}},
                              {"experimental_sciences", {{"phases", phase_rows("m")}}}};
        write(packaged.path() + QStringLiteral("/curriculum/3as_math_tech_2026.json"), {{"streams", streams}});
        write(packaged.path() + QStringLiteral("/curriculum/4am_school.json"), {{"phases", phase_rows("b")}});
        for (int i = 0; i < DECK; ++i) {
            const std::string id = "bac_card_" + std::to_string(i);
            json card = {{"id", id},
                         {"question", "احسب نهاية الدالة $f(x) = \\frac{x^2 + " + std::to_string(i) + "}{x - 1}$ عند $+\\infty$"},
                         {"level", "3AS"},
                         {"streams", {"mathematics", "technical_math", "experimental_sciences"}},
                         {"module", "M" + std::to_string(i % 9 + 1)},
                         {"school_skill", "skill_" + std::to_string(i % 40)},
                         {"focus_stage", i % 5 + 1},
                         {"options",
                          {{{"text", "$1$"}, {"is_correct", false}},
                           {{"text", "$2$"}, {"is_correct", true}},
                           {{"text", "$3$"}, {"is_correct", false}},
                           {{"text", "$4$"}, {"is_correct", false}}}}};
            if (*OBJECTIVES[i % 4]) card["school_objective"] = OBJECTIVES[i % 4];
            if (i % 2) mapping[id] = {{"phase", i % PHASES}, {"skill", "mapped_" + std::to_string(i % 30)}};
            else card["school_phase"] = i % PHASES;
            if (i < 500) records[id] = {{"seen", 3 + i % 4}, {"correct", 3 - i % 2}, {"ease", 2.5}};
            if (i % 21 == 0 && recent.size() < 28) recent.insert(SchoolMissionPlanner::signature(card));
            deck.push_back(std::move(card));
        }
    }
    ~Setting() {
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
};

void BM_SelectMission(benchmark::State& state) {
    Setting setting;
    const QString stream = QStringLiteral("mathematics");
    const QString day = Clock::instance().today();
    const int boundary = SchoolMissionPlanner::suggested_phase(stream, day);  // fills the calendar cache
    for (auto _ : state) {
        json chosen = SchoolMissionPlanner::select(setting.deck, stream, boundary, day, setting.records, setting.recent,
                                                   setting.mapping);
        benchmark::DoNotOptimize(chosen);
    }
}
BENCHMARK(BM_SelectMission)->Unit(benchmark::kMicrosecond);

void BM_PhaseOfACard(benchmark::State& state) {
    Setting setting;
    const QString stream = QStringLiteral("experimental_sciences");
    SchoolMissionPlanner::phases(stream);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SchoolMissionPlanner::phase_for(setting.deck[size_t(i)], setting.mapping, stream));
        i = (i + 1) % DECK;
    }
}
BENCHMARK(BM_PhaseOfACard);

// Four years, each with 120 logged days, the last of them yesterday: the greeting is the tip.
void BM_DailyMessageOverAFullLog(benchmark::State& state) {
    Setting setting;
    const QDate today = Clock::instance().now_local().date();
    json log = json::object();
    for (const char* year : {"4AM", "1AS", "2AS", "3AS"}) {
        json days = json::array();
        for (int i = StudyEncouragement::MAX_DAYS; i >= 1; --i) days.push_back(today.addDays(-i).toString(Qt::ISODate).toStdString());
        log[year] = {{"days", days}, {"last_correct", 3}, {"last_total", 4}};
    }
    write(Paths::user_file(QString::fromLatin1(StudyEncouragement::SAVE)), log);
    const QString day = Clock::instance().today();
    for (auto _ : state) benchmark::DoNotOptimize(StudyEncouragement::daily_message(QStringLiteral("3AS"), day));
}
BENCHMARK(BM_DailyMessageOverAFullLog)->Unit(benchmark::kMicrosecond);

// Each run logs a new day over a full log, so every one writes the file.
void BM_RecordCompletion(benchmark::State& state) {
    Setting setting(state.range(0) == 1);
    const QDate start(2027, 2, 10);
    int i = 0;
    for (auto _ : state)
        StudyEncouragement::record_completion(QStringLiteral("3AS"), start.addDays(i++).toString(Qt::ISODate), 3, 4);
}
BENCHMARK(BM_RecordCompletion)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_AddSession(benchmark::State& state) {
    Setting setting(state.range(0) == 1);
    int i = 0;
    for (auto _ : state)
        FocusJourneyTracker::add_session(QStringLiteral("focus"), QStringLiteral("M%1").arg(i++ % 9 + 1), 240);
}
BENCHMARK(BM_AddSession)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

// A fresh card manager each run, so the file is read, parsed and filtered every time, as on the
// first mission after the app starts.
void BM_FocusUnionForALearner(benchmark::State& state) {
    Paths::set_packaged_override({});
    QTemporaryDir data;
    Paths::set_data_dir(data.path());
    Startup::App app(QSize(412, 915));
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("experimental_sciences"));
    std::size_t cards = 0;
    for (auto _ : state) {
        FlashcardManager banks;
        const FlashcardManager::Cards pool = banks.get_filtered_mcq(QStringLiteral("3AS_FOCUS_ALL"));
        cards = pool->size();
        benchmark::DoNotOptimize(pool);
    }
    if (cards == 0) state.SkipWithError("no card of 3AS_FOCUS_ALL for the learner");
    state.counters["cards"] = double(cards);
}
BENCHMARK(BM_FocusUnionForALearner)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN()
