// The study plan and revision screens on a phone's budget, at 412x915 over a deck of 30 chapters
// (600 cards, 300 review records): the chapters ranked for a new plan and a 60-day plan's first
// save 10 ms together; a tick's save 5 ms; the once-a-second learner check 50 µs; the plan screen
// built 30 ms for 30 days and 40 ms for 60; the map of 30 chapters 30 ms; a sheet of ten cards
// written 10 ms.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/ProgressMapScreen.h"
#include "exams/StudyPlanScreen.h"
#include "exams/StudyPlanStore.h"
#include "exams/WeeklyRevisionScreen.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/RevisionEngine.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// QFile does not create missing folders, so the parent path is made first. The file is closed when
// it goes out of scope, so the bytes are on disk before the app is built.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Opens nothing: the sheet is only written.
class NoBrowser : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

struct App {
    // Both folders are declared before the app so that they outlive it.
    QTemporaryDir data, packaged;
    std::unique_ptr<Startup::App> app;
    NoBrowser browser;
    // The paths, the clock, the deck, the records and the URL handler are all set before
    // Startup::App is built, so its start already meets them. The learner's identity has to wait,
    // because the profile service is looked up only once the app exists.
    App() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        // In milliseconds; the records below give the same moment in seconds as their due time, so
        // each of them falls due exactly now.
        Clock::instance().set_manual(1789462800000LL);
        json deck = json::array(), records = json::object();
        // 600 cards over 30 chapters make 20 a chapter. Records go to even i only, and i % 30
        // keeps the parity of i, so the 15 even chapters have a record for every card and the 15
        // odd ones have none. The ranking thus gets both practised and untouched chapters.
        for (int i = 0; i < 600; ++i) {
            const std::string id = "c" + std::to_string(i);
            deck.push_back({{"id", id},
                            {"level", "3AS"},
                            {"module_title", "الفصل " + std::to_string(i % 30)},
                            {"question", "احسب $\\lim_{x\\to+\\infty}\\dfrac{" + std::to_string(i) + "x^2+1}{x^2-3}$"},
                            {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$0$"}, {"is_correct", false}}}}});
            // correct is at most 4, the value of seen, so no record claims more right answers than
            // attempts.
            if (i % 2 == 0) records[id] = {{"seen", 4}, {"correct", i % 5}, {"ease", 1.3 + (i % 17) / 10.0}, {"due", 1789462800.0}};
        }
        write(packaged.path() + "/flashcards/ported/ALL.json", QByteArray::fromStdString(deck.dump()));
        write(data.path() + "/srs_state.json", QByteArray::fromStdString(records.dump()));
        // Qt calls the slot by its name, which is why NoBrowser needs Q_OBJECT and the moc include
        // at the end.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile")))
            p->set_identity(QStringLiteral("أمين"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    ~App() {
        // The app goes first, while the browser object and the folders still exist. The handler is
        // then removed before browser is destroyed, and pending writes are flushed before the
        // folders are deleted.
        app.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    // One frame step and the posted events let the new screen settle, and grab then forces it to
    // paint even with no visible display. The caller gets a raw pointer; time_opening deletes the
    // screen after each round.
    QWidget* show(const QString& path) {
        QWidget* screen = ScreenRegistry::instance().instantiate(path, app->stage());
        app->stage()->add_screen(screen);
        app->stage()->set_current_screen(screen);
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        screen->grab();
        return screen;
    }
    // Each round builds, lays out and paints the screen; freeing it is not counted.
    void time_opening(benchmark::State& state, const QString& path) {
        for (auto _ : state) {
            QWidget* screen = show(path);
            state.PauseTiming();
            delete screen;
            // The frame after the deletion is stepped while timing is paused, so work it leaves
            // behind does not fall into the next round.
            FrameClock::instance().step();
            state.ResumeTiming();
        }
    }
};

// Day numbers start at 1 but date offsets at 0, so day 1 falls on the start date itself. Days 1,
// 5, 9 and so on are done. In a 60-day plan each of the 30 chapters comes twice.
json plan_of(const QString& owner, int days) {
    json rows = json::array();
    for (int i = 0; i < days; ++i)
        rows.push_back({{"day", i + 1}, {"date_key", StudyPlanStore::calendar_date("2026-09-15", i).toStdString()},
                        {"module", "الفصل " + std::to_string(i % 30)}, {"cards", 10}, {"minutes", 15},
                        {"done", i % 4 == 0}, {"manual_module", false}});
    return {{"schema_version", 2}, {"owner_context", owner.toStdString()}, {"days", days}, {"minutes", 15},
            {"start_date", "2026-09-15"}, {"plan", rows}};
}

void BM_PlanRankedAndFirstSaved60(benchmark::State& state) {
    App app;
    const QString owner = StudyPlanStore::key();
    for (auto _ : state) {
        const QStringList ranked = StudyPlanScreen::ranked_modules(RevisionEngine::chapter_progress());
        json plan = plan_of(owner, 60);
        // The ranking wraps round when the plan is longer: with 30 names, day 31 takes the first
        // one again. At least one name is needed, because the list's size is the divisor.
        for (int i = 0; i < 60; ++i) plan["plan"][std::size_t(i)]["module"] = ranked[i % ranked.size()].toStdString();
        benchmark::DoNotOptimize(StudyPlanStore::save_plan(owner, plan));
    }
}
BENCHMARK(BM_PlanRankedAndFirstSaved60)->Unit(benchmark::kMillisecond);

void BM_TickSaved(benchmark::State& state) {
    App app;
    auto* screen = qobject_cast<StudyPlanScreen*>(app.show(StudyPlanScreen::PATH));
    int i = 0;
    for (auto _ : state) {
        const int day = i++ % 30;
        // Each call flips the day's present state, so it always makes a change to save. The index
        // runs from 0 to 29, so the screen's plan must hold at least 30 days.
        screen->set_done(day, !screen->plan()[std::size_t(day)].done);
    }
}
BENCHMARK(BM_TickSaved)->Unit(benchmark::kMillisecond);

void BM_LearnerCheck(benchmark::State& state) {
    App app;
    auto* screen = qobject_cast<StudyPlanScreen*>(app.show(StudyPlanScreen::PATH));
    for (auto _ : state) benchmark::DoNotOptimize(screen->check_learner());
}
BENCHMARK(BM_LearnerCheck)->Unit(benchmark::kMicrosecond);

void BM_PlanScreen(benchmark::State& state) {
    App app;
    const QString owner = StudyPlanStore::key();
    // The plan is saved before timing and before any screen opens. Its length comes from the
    // registered argument, 30 or 60 days.
    StudyPlanStore::save_plan(owner, plan_of(owner, int(state.range(0))));
    app.time_opening(state, StudyPlanScreen::PATH);
}
BENCHMARK(BM_PlanScreen)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ProgressMap30(benchmark::State& state) {
    App app;
    app.time_opening(state, ProgressMapScreen::PATH);
}
BENCHMARK(BM_ProgressMap30)->Unit(benchmark::kMillisecond);

void BM_SheetWritten(benchmark::State& state) {
    App app;
    auto* screen = qobject_cast<WeeklyRevisionScreen*>(app.show(WeeklyRevisionScreen::PATH));
    // Opening a file address during the export would go to the NoBrowser slot, so no outside
    // program starts inside the timed loop.
    for (auto _ : state) benchmark::DoNotOptimize(screen->export_sheet());
}
BENCHMARK(BM_SheetWritten)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();

#include "study_plan.moc"
