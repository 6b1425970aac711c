// The multiple-choice exams on a phone's budget, at 412x915: the setup over a pool of 2,000 cards
// built in 30 ms; a question with four typeset options 8 ms; a hand-in of 30 questions over 5,000
// review records (record writes, XP, history) with its results view of 30 review cards 20 + 30 ms;
// the history screen of 100 attempts with its chart 30 ms and a chart repaint 4 ms; twelve Bac
// rounds from ten cached banks 5 ms; the history append 5 ms.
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
#include "exams/BacCardQuizzes.h"
#include "exams/MockExamHistory.h"
#include "exams/MockExamHistoryScreen.h"
#include "exams/MockExamScreen.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// Creates the missing parent folders first, because QFile makes the file but not the folders above
// it. An existing file is replaced, and when the open fails nothing is written and the caller is
// not told.
void write(const QString& path, const json& value) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(value.dump()));
}

// Ids are the prefix followed by the index, so "all_" with 2,000 gives all_0 to all_1999; the
// hand-in benchmark builds the same ids for its review records, so the two must change together.
// The index also goes into the formula and the first two options, so no two cards of one call have
// the same question text. The first option is the correct one on every card.
json cards(const std::string& prefix, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        out.push_back({{"id", prefix + k},
                       {"level", "3AS"},
                       {"question", "احسب $\\lim_{x\\to+\\infty}\\dfrac{" + k + "x^2+1}{x^2-3}$ ثم استنتج المقارب."},
                       {"options",
                        {{{"text", "$" + k + "$"}, {"is_correct", true}},
                         {{"text", "$\\dfrac{1}{" + k + "}$"}, {"is_correct", false}},
                         {{"text", "$+\\infty$"}, {"is_correct", false}},
                         {{"text", "$-3$"}, {"is_correct", false}}}}});
    }
    return out;
}

// The times are one second apart and the values run 0, 37, 74, 10 and so on: 3 * 37 = 111, and 111
// % 101 = 10. As 101 is prime, the first 101 values are all different and stay within 0 to 100,
// which gives a chart a jagged line.
nlohmann::ordered_json attempts(int n) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i)
        array.push_back(MockExamHistory::record(QDateTime(QDate(2026, 9, 1), QTime(10, 0)), 1788252300.0 + i, (i * 37) % 101, 12, 30,
                                                QStringLiteral("محاكاة BAC"), QStringLiteral("3AS"), 30));
    return array;
}

// Builds the app over two temporary folders. The folders and the packaged files have to be in
// place before Startup::App is made, so that nothing is read from the real data.
struct App {
    QTemporaryDir data, packaged;
    std::unique_ptr<Startup::App> app;
    App() {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        write(packaged.path() + "/flashcards/ported/ALL.json", cards("all_", 2000));
        // Forty cards a bank, with the bank's name in their ids to tell them apart from the pool's
        // "all_" cards.
        for (const QString& bank : Bac3ASMathGame::banks())
            write(packaged.path() + "/flashcards/" + bank + ".json", cards(bank.toStdString() + "_", 40));
        // A fixed clock, set before the app starts, gives every run the same date and time.
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile")))
            p->set_identity(QStringLiteral("أمين"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    // The app is reset by hand because members are destroyed only after this body: whatever it
    // saves while closing is then still covered by the flush, and both folders still exist when
    // the flush runs.
    ~App() {
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    Stage* stage() { return app->stage(); }
    // The frame step and the posted events let the new screen settle before it is painted. The
    // grab paints it into a pixmap that is thrown away, so the painting counts in the timing. The
    // screen stays on the stage until the caller drops it.
    QWidget* show(const QString& path) {
        QWidget* screen = ScreenRegistry::instance().instantiate(path, stage());
        stage()->add_screen(screen);
        stage()->set_current_screen(screen);
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        screen->grab();
        return screen;
    }
    void drop(QWidget* w) {
        delete w;
        FrameClock::instance().step();
    }
};

// Times a screen from its creation to its first painting; taking it down is left out. The app is
// made once, so whatever its services keep after the first run serves the later ones.
void BM_McqSetup(benchmark::State& state) {
    App app;
    for (auto _ : state) {
        QWidget* screen = app.show(MockExamScreen::PATH);
        state.PauseTiming();
        app.drop(screen);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_McqSetup)->Unit(benchmark::kMillisecond);

void BM_McqQuestion(benchmark::State& state) {
    App app;
    auto* exam = qobject_cast<MockExamScreen*>(app.show(MockExamScreen::PATH));
    exam->start_exam();
    int at = 0;
    for (auto _ : state) {
        // Goes 1, 0, 1, 0, so the runs alternate between next and previous and stay on the first
        // two questions, however many iterations the library asks for.
        at = 1 - at;
        if (at) exam->next_question();
        else exam->previous_question();
        QCoreApplication::sendPostedEvents();
        exam->grab();
        state.PauseTiming();
        FrameClock::instance().step(1e-6);  // frees the question left
        state.ResumeTiming();
    }
}
BENCHMARK(BM_McqQuestion)->Unit(benchmark::kMillisecond);

void BM_McqHandInWithResults(benchmark::State& state) {
    App app;
    // Every third result, from i = 0, is passed as false: 1,667 of the 5,000. The first 2,000 ids
    // are those of the pool, so each question handed in already has a record to update.
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) {
        // Records for every pool card and 3,000 more of other decks.
        for (int i = 0; i < 5000; ++i)
            srs->record_result(i < 2000 ? QStringLiteral("all_%1").arg(i) : QStringLiteral("other_%1").arg(i), i % 3 != 0);
        srs->compact();
    }
    auto* exam = qobject_cast<MockExamScreen*>(app.show(MockExamScreen::PATH));
    exam->_count = 30;
    for (auto _ : state) {
        // Each run needs a fresh, fully answered exam to hand in, so the way there is walked again
        // with the timer stopped. The tiny frame step clears what that leaves pending while hardly
        // moving time forward.
        state.PauseTiming();
        exam->show_setup();
        exam->start_exam();
        exam->answer_all();
        FrameClock::instance().step(1e-6);
        state.ResumeTiming();
        exam->hand_in();
        QCoreApplication::sendPostedEvents();
        exam->grab();
    }
}
BENCHMARK(BM_McqHandInWithResults)->Unit(benchmark::kMillisecond);

void BM_HistoryScreen(benchmark::State& state) {
    App app;
    JsonFile::save_tabs(MockExamHistory::path(), attempts(100));
    for (auto _ : state) {
        QWidget* screen = app.show(MockExamHistoryScreen::PATH);
        state.PauseTiming();
        app.drop(screen);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryScreen)->Unit(benchmark::kMillisecond);

// Needs no app or window: the chart is drawn straight into an image of its own size, so it must be
// resized before the image is made.
void BM_ChartRepaint(benchmark::State& state) {
    ProgressChart chart;
    for (int i = 0; i < 100; ++i) chart.values.push_back((i * 37) % 101);
    chart.resize(380, 220);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) chart.render(&image);
}
BENCHMARK(BM_ChartRepaint)->Unit(benchmark::kMillisecond);

void BM_BacRounds(benchmark::State& state) {
    App app;
    auto* game = qobject_cast<Bac3ASMathGame*>(app.show(Bac3ASMathGame::PATH));  // the banks are cached from here on
    for (auto _ : state) benchmark::DoNotOptimize(game->_rounds_from_files(Bac3ASMathGame::banks(), Bac3ASMathGame::ROUNDS));
}
BENCHMARK(BM_BacRounds)->Unit(benchmark::kMillisecond);

// Works on a file in its own folder, so no app is started. The record is copied out of the
// temporary array before the loop, which leaves only the append in the timing.
void BM_HistoryAppend(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/" + MockExamHistory::FILE_NAME;
    JsonFile::save_tabs(file, attempts(100));
    const auto record = attempts(1)[0];
    for (auto _ : state) MockExamHistory::append(file, record);
}
BENCHMARK(BM_HistoryAppend)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
