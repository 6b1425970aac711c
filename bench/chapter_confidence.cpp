// The chapter self-assessment and guided steps on a pupil's phone: asking on a chapter already
// answered (goal: 1 ms at most: a hash, a 4 KiB read and the shortcut), the prompt's first page
// built at 412x915 (goal: 25 ms), a module's eligibility from the catalog cache (goal: 20 µs), and
// a 512 KiB guided-steps progress file loaded and saved (goal: 10 ms each).
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ChapterConfidenceStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::json;

namespace {
const QString TITLE = QStringLiteral("الاشتقاقية ودراسة تغيرات دالة");

// A study screen with its list under a heading, as the exercise series has.
class ExerciseSeriesScreen : public Screen {
    Q_OBJECT
public:
    ExerciseSeriesScreen() {
        auto* column = new QVBoxLayout(this);
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("_content"));
        (new QVBoxLayout(content))->addWidget(new QLabel(QStringLiteral("سلسلة التمارين")));
        column->addWidget(content);
    }
};

json module_file() {
    json tasks = json::array();
    for (int t = 0; t < 12; ++t) {
        json steps = json::array();
        for (int s = 0; s < 4; ++s) steps.push_back({{"kind", "number"}, {"prompt", "احسب"}, {"answer", "2"}});
        tasks.push_back({{"id", "t" + std::to_string(t)}, {"statement", "اشتق"}, {"steps", steps},
                         {"transfer", steps[0]}});
    }
    return {{"title", "قاعدة السلسلة"}, {"level", "3AS"},
            {"streams", {"mathematics", "technical_math", "experimental_sciences"}}, {"kind", "calculation"},
            {"tasks", tasks}};
}

// A progress state whose file is just under the 512 KiB cap: full lists and long event notes.
json full_state() {
    json seen = json::array(), history = json::array();
    for (int i = 0; i < GuidedStepsStore::MAX_LIST; ++i) {
        seen.push_back("t" + std::to_string(i % 12));
        history.push_back({{"task", "t" + std::to_string(i % 12)}, {"step", i % 4}, {"phase", "guided"},
                           {"correct", i % 3 != 0}, {"assisted", i % 5 == 0}, {"time", 1789000000 + i},
                           {"answer", std::string(2400, 'x')}});
    }
    return {{"schema", 1},     {"module", "chain_3as"}, {"phase", "guided"},   {"status", "improving"},
            {"task", "t0"},    {"step", 1},             {"seen", seen},        {"history", history},
            {"streak", 2},     {"review_due", 0},       {"assisted", false},   {"support_pending", false},
            {"finished", false}};
}

// The app's services on a phone-sized stage, a 3AS learner, a study screen and one module file.
struct World {
    QTemporaryDir dir;
    std::unique_ptr<Startup::App> app;
    ExerciseSeriesScreen* host = nullptr;
    World() {
        Paths::set_data_dir(dir.path() + "/data");
        Paths::set_packaged_override(dir.path() + "/pkg");
        Files::atomic_write(dir.path() + "/pkg/" + GuidedStepsCatalog::file_of("chain_3as"),
                            JsonFile::dump_compact(module_file()));
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
        host = new ExerciseSeriesScreen;
        app->stage()->add_screen(host);
        app->stage()->set_current_screen(host);
        QCoreApplication::sendPostedEvents();
    }
    ~World() {
        app.reset();
        Paths::set_packaged_override({});
        Files::flush_writes();
    }
    static QString key() { return ChapterConfidenceStore::owner_key(nullptr); }
};

void BM_AskAnsweredChapter(benchmark::State& state) {
    World world;
    ChapterConfidenceStore::save(nullptr, World::key(), "3AS", "M3", 2);
    int i = 0;
    for (auto _ : state) {
        if (ChapterConfidence::ask(world.host, "3AS", "M3", TITLE)) state.SkipWithError("the question came back");
        if (++i % 64 == 0) {
            state.PauseTiming();
            FrameClock::instance().step();  // frees the shortcuts replaced so far
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AskAnsweredChapter)->Unit(benchmark::kMicrosecond);

void BM_FirstPageAt412x915(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        ChapterConfidence* prompt = ChapterConfidence::ask(world.host, "3AS", "M3", TITLE);
        QCoreApplication::sendPostedEvents();  // laid out, as before its first painting
        if (!prompt) state.SkipWithError("no prompt");
        state.PauseTiming();
        delete prompt;  // not closed, so nothing is recorded and it asks again
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPageAt412x915)->Unit(benchmark::kMillisecond);

void BM_EligibleFromCache(benchmark::State& state) {
    World world;
    GuidedStepsCatalog::eligible(nullptr, "chain_3as");  // read once
    for (auto _ : state) benchmark::DoNotOptimize(GuidedStepsCatalog::eligible(nullptr, "chain_3as"));
}
BENCHMARK(BM_EligibleFromCache)->Unit(benchmark::kMicrosecond);

void BM_LoadFullProgressFile(benchmark::State& state) {
    World world;
    const json full = full_state();
    if (!GuidedStepsStore::save(nullptr, "chain_3as", GuidedStepsStore::key(nullptr, "chain_3as"), full))
        state.SkipWithError("the full state was not saved");
    for (auto _ : state)
        if (GuidedStepsStore::load_state(nullptr, "chain_3as").at("ok") != true) state.SkipWithError("not loaded");
}
BENCHMARK(BM_LoadFullProgressFile)->Unit(benchmark::kMillisecond);

void BM_SaveFullProgressFile(benchmark::State& state) {
    World world;
    const json full = full_state();
    const QString key = GuidedStepsStore::key(nullptr, "chain_3as");
    state.counters["bytes"] = double(JsonFile::dump_compact(full).size());
    for (auto _ : state)
        if (!GuidedStepsStore::save(nullptr, "chain_3as", key, full)) state.SkipWithError("save refused");
}
BENCHMARK(BM_SaveFullProgressFile)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN()

#include "chapter_confidence.moc"
