// The next step for a 3AS learner with 60 eligible skills (a third practised, some needing support
// for a repeated error routed to a foundation) and every guided module of the year started.
// Goals: live 3 ms, plan 20 µs, a card rebuild 8 ms, an idle once-a-second check 0.2 ms.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/AdaptiveStudyBridge.h"
#include "adaptive/AdaptiveStudyCard.h"
#include "adaptive/ProgressionPath.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// A learner's app over a made-up catalog. The packaged files are written first, then the app is
// opened, and only then is the progress saved, because the stores take their keys from the running
// app's stage.
struct NextStepApp {
    QTemporaryDir packaged;
    std::unique_ptr<LearnerApp> learner;
    qint64 now = 0;

    void put(const QString& relative, const QByteArray& bytes) {
        Files::atomic_write(QDir(packaged.path()).filePath(relative), bytes);
    }

    NextStepApp() {
        Paths::set_packaged_override(packaged.path());
        json entries = json::array();
        // Skills 0 to 5 are the foundations, and each later skill sends the sign_inner error to
        // the one with the same remainder by 6. For example skill_9 goes to skill_3, and both are
        // in module M4.
        for (int i = 0; i < 60; ++i) {
            const std::string id = "skill_" + std::to_string(i);
            json e = {{"id", id}, {"title", "مهارة " + std::to_string(i)}, {"streams", {"mathematics"}},
                      {"module", "M" + std::to_string(1 + i % 6)}};
            if (i < 6) e["mode"] = "foundation";
            else e["foundation_routes"] = {{"sign_inner", "skill_" + std::to_string(i % 6)}};
            entries.push_back(e);
        }
        put(AdaptiveSkillLibrary::CATALOG_PATH, QByteArray::fromStdString(json{{"entries", entries}}.dump()));
        QFile chain(QStringLiteral(QALAMIRO_BENCH_DIR "/../tests/fixtures/guided_steps/curriculum/guided_steps/chain_3as.json"));
        chain.open(QIODevice::ReadOnly);
        const QByteArray module = chain.readAll();
        // Every guided module gets the same bytes, those of the chain rule fixture.
        for (const QString& id : GuidedStepsCatalog::IDS) put(GuidedStepsCatalog::file_of(id), module);
        learner = std::make_unique<LearnerApp>();
        // Taken from the app's clock, not the system's, and kept for BM_Live, so that the saved
        // times and the time asked about agree.
        now = Clock::instance().unix_seconds();
        QObject* root = learner->stage();
        // Takes 6, 9, 12 up to 57, which makes 18 practised skills. Odd ones are due for review a
        // day ahead and even ones have 0; multiples of 4 (12, 24, 36 and 48) need support and the
        // other 14 are improving. Each has 20 answers, 7 of them wrong (k = 0, 3, up to 18). The
        // cause must match a key of the skill's foundation_routes for the route to apply: skill_12
        // leads to skill_0.
        for (int i = 6; i < 60; i += 3) {
            const QString id = QStringLiteral("skill_%1").arg(i);
            json history = json::array();
            for (int k = 0; k < 20; ++k)
                history.push_back({{"session_id", "s"}, {"question_id", "q" + std::to_string(k)}, {"correct", k % 3 != 0},
                                   {"assisted", false}, {"timestamp", now - 100}});
            json state = {{"schema_version", 1}, {"skill_id", id.toStdString()}, {"review_due", i % 2 ? now + 86400 : 0},
                          {"status", i % 4 == 0 ? "needs_support" : "improving"}, {"history", history},
                          {"cause", "sign_inner"}, {"cause_confidence", "repeated_pattern"}, {"updated_at", now - i}};
            AdaptiveSkillLibrary::save_progress(root, id, AdaptiveSkillLibrary::key(root, id), state);
        }
        // Asks the catalog which modules this learner has instead of going through IDS, so
        // progress is saved just for those on offer. Each one is left unfinished after a single
        // correct guided answer.
        for (const json& m : GuidedStepsCatalog::available(root)) {
            const QString id = QString::fromStdString(m["id"].get<std::string>());
            json state = {{"schema", 1}, {"module", id.toStdString()}, {"phase", "guided"}, {"status", "guided_completed"},
                          {"task", "ch1"}, {"step", 1}, {"seen", {"ch1"}}, {"streak", 0}, {"review_due", 0},
                          {"assisted", false}, {"support_pending", false}, {"finished", false},
                          {"history", {{{"task", "ch1"}, {"step", 0}, {"phase", "guided"}, {"correct", true},
                                        {"assisted", false}, {"time", now - 50}}}}};
            GuidedStepsStore::save(root, id, GuidedStepsStore::key(root, id), state);
        }
    }
};

// Built on the first call, which each benchmark using it makes before its timed loop, so the
// set-up is not measured. They share one app, and what one of them changes is there for the next.
NextStepApp& app() {
    static NextStepApp* made = new NextStepApp;  // lives to the end: the app must outlast every run
    return *made;
}

// The row count is reported beside the time, so that a fast result over an empty list can be told
// from a real one.
void BM_Live(benchmark::State& state) {
    NextStepApp& a = app();
    std::size_t rows = 0;
    for (auto _ : state) rows = AdaptiveStudyBridge::live(a.learner->stage(), a.now).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Live)->Unit(benchmark::kMillisecond);

// Plans from JSON built here and a fixed time, with no app or files. The goal chain_rule comes
// with four foundations.
void BM_Plan(benchmark::State& state) {
    json definitions = {{"chain_rule", {{"id", "chain_rule"}, {"title", "المشتقة المركبة"}}}};
    for (const char* id : {"base_derivatives", "base_powers", "base_substitution", "base_signs"})
        definitions[id] = {{"id", id}, {"title", id}, {"mode", "foundation"}};
    const json evidence = {{"policy_version", 1}, {"sufficient", true}, {"distinct_items", 4}, {"independent_correct", 3},
                           {"assessed_at", 1789000000 - 86400}};
    // The foundations are in different states: base_derivatives has sufficient evidence from a day
    // before the planning time, base_powers has a review due 100,000 seconds after it, and
    // base_substitution and base_signs have no entry at all.
    const json states = {{"chain_rule", {{"status", "not_assessed"}, {"review_due", 0}}},
                         {"base_derivatives", {{"status", "improving"}, {"updated_at", 1788000000}, {"last_evidence", evidence}}},
                         {"base_powers", {{"status", "improving"}, {"review_due", 1789100000}}}};
    for (auto _ : state) benchmark::DoNotOptimize(ProgressionPath::plan("chain_rule", definitions, states, 1789000000, true));
}
BENCHMARK(BM_Plan)->Unit(benchmark::kMicrosecond);

// Makes the card once, inside a screen on the stage, and hands the same one to the three card
// benchmarks. The stretch below takes the spare height, so the card is not pulled to fill the
// screen. The step and the events run before it is returned, so its first display is not timed.
AdaptiveStudyCard* shown_card() {
    static AdaptiveStudyCard* card = [] {
        NextStepApp& a = app();
        auto* screen = new Screen;
        auto* column = new QVBoxLayout(screen);
        auto* made = new AdaptiveStudyCard;
        column->addWidget(made);
        column->addStretch(1);
        a.learner->stage()->add_screen(screen);
        a.learner->stage()->set_current_screen(screen);
        FrameClock::instance().step();
        QCoreApplication::processEvents();
        return made;
    }();
    return card;
}

void BM_CardRebuild(benchmark::State& state) {
    AdaptiveStudyCard* card = shown_card();
    for (auto _ : state) {
        card->refresh();
        // No event loop runs between iterations, so widgets given to deleteLater would pile up
        // from run to run. Asking for this event type by name deletes them here, and their removal
        // counts as part of the rebuild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_CardRebuild)->Unit(benchmark::kMillisecond);

// A rebuild from the details button: the reason line comes and goes.
void BM_CardRebuildFolding(benchmark::State& state) {
    AdaptiveStudyCard* card = shown_card();
    const QString name = QStringLiteral("RecommendationDetails");
    // Checked once before the loop, so a card without the button reports an error instead of a
    // click on a null pointer.
    if (!card->findChild<QAbstractButton*>(name)) return state.SkipWithError("no details button on the featured row");
    for (auto _ : state) {
        // The button is looked up again on each run, because the click rebuilds the card and a
        // pointer kept from the run before could be to a deleted button.
        card->findChild<QAbstractButton*>(name)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_CardRebuildFolding)->Unit(benchmark::kMillisecond);

void BM_IdlePoll(benchmark::State& state) {
    AdaptiveStudyCard* card = shown_card();
    // Brings the card up to date first, so the polls measure the case where nothing has changed
    // and not a pending rebuild.
    card->refresh();
    for (auto _ : state) card->poll();
}
BENCHMARK(BM_IdlePoll)->Unit(benchmark::kMicrosecond);
}  // namespace

QALAMIRO_BENCH_MAIN();
