// The daily mission screen on a phone, for a 3AS pupil of mathematics: built at 412x915 with a
// 600-card pool, 500 review records, the selection and the first question typeset (goal: 30 ms, the
// goal every screen is held to); a question shown with its three-line maths block, four answer
// buttons and hint box (goal: 8 ms at most); a five-step correction (goal: 8 ms at most); the end up
// to the closing texts, its stores included (goal: 12 ms at most). The dream plan: pool() and
// topics() over 1,000 cards (goal: 5 ms at most each) and one write of the plan (goal: 5 ms at most).
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/DreamStudyPlan.h"
#include "quiz/QuizRound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// The clock is held here, so which records are due and which school year it is do not depend on
// the day the benchmark runs.
constexpr qint64 NOW_MS = 1789462800000LL;  // mid-September 2026
// Used for the curriculum rows and the cards alike, so every card's school_phase (0 to 13) has a
// row.
constexpr int PHASES = 14;

// Creates the parent folder first, since curriculum/ and flashcards/ do not exist in a new
// temporary folder.
void write(const QString& path, const json& value) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Files::atomic_write(path, QByteArray::fromStdString(value.dump()));
}

// The remainders spread the cards over modules, topics, phases and skills. Card 7 gets module M8,
// topic T7, phase 7, an empty objective (7 % 4 = 3), the thales diagram and stage 3. Five steps,
// four options and a hint are what the question and correction benchmarks check for, so they must
// change together.
json card(int i, const char* deck) {
    const std::string id = std::string(deck) + "_" + std::to_string(i);
    json steps = json::array();
    for (int s = 0; s < 5; ++s) steps.push_back("الخطوة " + std::to_string(s + 1) + ": $f'(x) = " + std::to_string(s + i) + "x^{2} - 1$");
    return {{"id", id},
            {"level", "3AS"},
            {"streams", {"mathematics", "technical_math", "experimental_sciences"}},
            {"module", "M" + std::to_string(i % 9 + 1)},
            {"module_title", "المحور " + std::to_string(i % 9 + 1)},
            {"dream_topic", "T" + std::to_string(i % 25)},
            {"school_phase", i % PHASES},
            {"school_skill", "skill_" + std::to_string(i % 40)},
            {"school_objective", i % 4 == 0 ? "recall" : i % 4 == 1 ? "apply" : i % 4 == 2 ? "error_check" : ""},
            {"school_diagram", i % 2 ? "thales" : ""},
            {"focus_stage", i % 5 + 1},
            {"question", "لتكن الدالة $f(x) = \\frac{x^2 + " + std::to_string(i) + "}{x - 1}$ المعرفة على $]1;+\\infty[$.\n"
                         "احسب $\\lim_{x \\to +\\infty} f(x)$ ثم استنتج المستقيم المقارب.\nما هي القيمة الصحيحة؟"},
            {"options",
             {{{"text", "$+\\infty$"}, {"is_correct", true}},
              {{"text", "$" + std::to_string(i) + "$"}, {"is_correct", false}},
              {{"text", "$0$"}, {"is_correct", false}},
              {{"text", "لا توجد نهاية"}, {"is_correct", false}}}},
            {"hint", "قسّم البسط والمقام على $x$."},
            {"visual_reveal_steps", steps},
            {"flashcard_summary", "$\\lim f = +\\infty$"}};
}

struct MissionApp {
    QTemporaryDir data;
    QTemporaryDir packaged;
    std::unique_ptr<Startup::App> app;
    // Every file is written before the App is built, so its start finds them all. With no dream
    // cards the dream deck is still written, as an empty array.
    explicit MissionApp(int dream_cards = 0) {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        Clock::instance().set_manual(NOW_MS);
        json rows = json::array();
        // Spreads the 14 phases over September to June by integer division. Phase 0 gives month 9,
        // phase 5 gives 8 + 3 + 1 = 12, phase 6 wraps to (8 + 4) % 12 + 1 = 1, and phase 13 gives
        // 6. Terms are 1 for phases 0 to 4, 2 for 5 to 9 and 3 for the rest.
        for (int i = 0; i < PHASES; ++i)
            rows.push_back({{"id", "m" + std::to_string(i)}, {"term", i / 5 + 1}, {"title", "الدرس " + std::to_string(i)},
                            {"month", (8 + i * 10 / PHASES) % 12 + 1}, {"week", i % 4 + 1}});
        write(packaged.path() + "/curriculum/3as_math_tech_2026.json",
              {{"streams", {{"mathematics", {{"phases", rows}}}, {"technical_math", {{"phases", rows}}},
                            {"experimental_sciences", {{"phases", rows}}}}}});
        json deck = json::array(), dream = json::array(), records = json::object();
        for (int i = 0; i < 600; ++i) deck.push_back(card(i, "3AS_FOCUS_ALL"));
        for (int i = 0; i < dream_cards; ++i) dream.push_back(card(i, "DREAM_FOUNDATIONS"));
        // The first 500 of the 600 cards get a review record, the last 100 none. Due times are
        // now, one day ago or two days ago, so no record lies in the future. `correct` runs from 0
        // to 3 and never exceeds `seen`.
        for (int i = 0; i < 500; ++i)
            records[deck[std::size_t(i)]["id"].get<std::string>()] = {{"ease", 2.5}, {"interval", 3.0}, {"reps", 2},
                {"due", NOW_MS / 1000.0 - 86400.0 * (i % 3)}, {"last", NOW_MS / 1000.0 - 4 * 86400.0},
                {"seen", 3}, {"correct", i % 4}, {"error_types", json::object()}, {"last_error_type", ""}};
        write(packaged.path() + "/flashcards/3AS_FOCUS_ALL.json", deck);
        write(packaged.path() + "/flashcards/DREAM_FOUNDATIONS.json", dream);
        write(packaged.path() + "/flashcards/3AS_SCHOOL_VARIANTS.json", json::array());
        Files::atomic_write(data.path() + "/srs_state.json", QByteArray::fromStdString(records.dump()));
        // The key is made of the school year, the class and the stream, so it has to agree with
        // NOW_MS and with the identity set below.
        write(data.path() + "/" + DailyFocusMissionGame::SCHOOL_SAVE, {{"2026-2027/3AS/mathematics", 6}});
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    ~MissionApp() {
        // Saves still queued are written after the app is gone and before the temporary folders
        // are removed with the members.
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    // Lays the screen out but does not paint it: callers that time the picture call repaint()
    // themselves. The caller ends the mission with drop().
    DailyFocusMissionGame* open() {
        auto* mission = new DailyFocusMissionGame;
        app->stage()->add_screen(mission);
        app->stage()->set_current_screen(mission);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return mission;
    }
    // Deletes the widget now, then delivers the deferred deletions, which no event loop would do
    // here.
    static void drop(QWidget* w) {
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_MissionScreen(benchmark::State& state) {
    MissionApp env;
    // One mission is opened and dropped before the loop, so the first iteration does not pay for
    // reading the decks.
    MissionApp::drop(env.open());  // the decks' first load is the app's
    for (auto _ : state) {
        DailyFocusMissionGame* mission = env.open();
        mission->repaint();
        // A mission with fewer questions would be quicker to build and would give a flattering
        // time.
        if (mission->_rounds.size() != 4) state.SkipWithError("expected four questions");
        state.PauseTiming();
        MissionApp::drop(mission);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissionScreen)->Unit(benchmark::kMillisecond);

// One mission is reused and its index never moves, so the same question is built again each time.
// The lock is cleared first so that each pass starts from an open question.
void BM_MissionQuestion(benchmark::State& state) {
    MissionApp env;
    DailyFocusMissionGame* mission = env.open();
    for (auto _ : state) {
        mission->_locked = false;
        mission->_show_round();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        mission->repaint();
        if (mission->option_buttons().size() != 4 || !mission->_hint_box) state.SkipWithError("no question");
        state.PauseTiming();
        // Widgets of the replaced question that wait on deleteLater() are freed outside the time;
        // otherwise they would add up over the run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    MissionApp::drop(mission);
}
BENCHMARK(BM_MissionQuestion)->Unit(benchmark::kMillisecond);

void BM_MissionCorrection(benchmark::State& state) {
    MissionApp env;
    DailyFocusMissionGame* mission = env.open();
    // A copy of the first round, so every iteration reveals the same correction whatever the
    // mission does with its own list.
    const QVariantMap round = mission->_rounds.value(0);
    if (QuizRound::steps(round).size() != 5) state.SkipWithError("expected five steps");
    for (auto _ : state) {
        mission->_reveal(round, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        mission->repaint();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    MissionApp::drop(mission);
}
BENCHMARK(BM_MissionCorrection)->Unit(benchmark::kMillisecond);

// A mission ends once, so each iteration opens a new one while paused.
void BM_MissionEnd(benchmark::State& state) {
    MissionApp env;
    for (auto _ : state) {
        state.PauseTiming();
        DailyFocusMissionGame* mission = env.open();
        mission->_correct_count = 3;
        // Puts the mission past its last question, index 4 of 4, as if all had been answered,
        // three of them correctly.
        mission->_index = int(mission->_rounds.size());
        state.ResumeTiming();
        mission->_finish();
        // The order matters: the first call delivers everything posted, which builds the closing
        // texts, and the second delivers layout requests that building them may have posted.
        QCoreApplication::sendPostedEvents();  // the closing texts
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!mission->_reminder_entry) state.SkipWithError("no closing texts");
        state.PauseTiming();
        MissionApp::drop(mission);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissionEnd)->Unit(benchmark::kMillisecond);

void BM_DreamPool(benchmark::State& state) {
    MissionApp env(400);  // with the 600 cards of the year's deck, 1,000
    // Called once untimed, so the loop measures the selection over decks already loaded.
    DreamStudyPlan::pool();  // the decks' first load is the app's
    for (auto _ : state) benchmark::DoNotOptimize(DreamStudyPlan::pool());
}
BENCHMARK(BM_DreamPool)->Unit(benchmark::kMillisecond);

void BM_DreamTopics(benchmark::State& state) {
    MissionApp env(1000);
    json cards = json::array();
    // Built before the loop and passed in, so making them is not timed. With i % 25 the 1,000
    // cards fall into 25 topics of 40 each.
    for (int i = 0; i < 1000; ++i) cards.push_back(card(i, "DREAM_FOUNDATIONS"));
    for (auto _ : state) benchmark::DoNotOptimize(DreamStudyPlan::topics(cards));
}
BENCHMARK(BM_DreamTopics)->Unit(benchmark::kMillisecond);

void BM_DreamWrite(benchmark::State& state) {
    MissionApp env;
    json plan = {{"goal", "coding"}, {"dismissed", false}, {"contexts", json::object()}};
    // Four contexts, keyed like `1AS/mathematics`, give the plan one entry for each year; indexing
    // the empty object creates each key.
    for (const char* year : {"1AS", "2AS", "3AS", "4AM"})
        plan["contexts"][std::string(year) + "/mathematics"] = {{"topic", "T1"}, {"last_completed", "2026-09-14"}};
    // The same plan is written every time, so the time is that of a complete write, and a false
    // return ends the benchmark as an error.
    for (auto _ : state)
        if (!DreamStudyPlan::write(plan)) state.SkipWithError("not written");
}
BENCHMARK(BM_DreamWrite)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
