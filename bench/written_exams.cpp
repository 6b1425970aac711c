// The written exams on a phone's budget, at 412x915: the mock exam with seven exercises, the
// papers list and a question page with its typed-answer exercise each built in 30 ms; the exam's
// frame at most 0.1 ms while the shown second stays; a move to another exercise 8 ms; a reader's
// mode switch over four typeset exercises 30 ms; a draft save 5 ms.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/AnnalesScreen.h"
#include "exams/BacPaperReader.h"
#include "exams/MockExamGame.h"
#include "exams/MockExamModel.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// QFile does not make missing folders, so the parent folder is created before the file is opened.
void write(const QString& path, const json& value) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(value.dump()));
}

// The index i goes into every formula, so the four exercises are four different texts to typeset.
// For i = 1 the function is (x^2+1)/(x-1) and its derivative (x^2-2x-1)/(x-1)^2. The ids e1 to e4
// are the ones BM_DraftSave sets its drafts on.
json mock_paper() {
    json exercises = json::array();
    for (int i = 1; i <= 4; ++i)
        exercises.push_back({{"id", "e" + std::to_string(i)},
                             {"title", "التمرين " + std::to_string(i)},
                             {"points", 5},
                             {"statement", "نعتبر الدالة $f(x)=\\frac{x^2+" + std::to_string(i) + "}{x-1}$ المعرّفة على $]1;+\\infty[$. "
                                           "ادرس تغيّرات $f$ ثم احسب $\\lim_{x\\to+\\infty}f(x)$."},
                             {"solution_steps", {"$f'(x)=\\frac{x^2-2x-" + std::to_string(i) + "}{(x-1)^2}$", "$\\lim f=+\\infty$"}}});
    return {{"content_kind", "bac_mock_paper"}, {"exam_id", "bac_mock_math_01"}, {"instructions", "اختر أحد الموضوعين."},
            {"exercises", exercises}};
}

// One running app over its own temporary data and packaged folders, built anew by each benchmark
// function. The folders are declared before the app, so they are destroyed after it and outlast
// everything that uses them.
struct App {
    QTemporaryDir data, packaged;
    std::unique_ptr<Startup::App> app;
    explicit App(const QString& year) {
        // Both paths are redirected before the app exists, and the fixtures are written before it
        // too, so it finds them in place from its first read.
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        json bank = json::array();
        for (int i = 1; i <= 7; ++i)
            bank.push_back({{"id", "ex" + std::to_string(i)}, {"validation", "ai"}, {"module_title", "الفصل"},
                            {"question", "حلّ المعادلة $" + std::to_string(i) + "x^2-5x+1=0$ ثم تحقّق من حلولك."}});
        write(packaged.path() + "/flashcards/ported/4AM_BEM.json", bank);
        // The expected value is 3/4 - 1/2 = 1/4, hence 0.25. The paper below holds this question
        // twice, which gives BM_QuestionPage two pages to go between.
        json question = {{"q_id", "q1"}, {"prompt", "احسب $A=\\frac{3}{4}-\\frac{1}{2}$."}, {"points", 2},
                         {"answer_spec", {{"type", "number"}, {"value", 0.25}}}, {"solution_steps", {{{"text", "$A=\\frac14$"}}}}};
        json entries = json::array();
        // Eight rows for the list, titled 1 to 8, that all name the one paper file; only that file
        // has to be written for start_paper to open.
        for (int i = 0; i < 8; ++i)
            entries.push_back({{"type", "bem"}, {"content_kind", "bank_training"}, {"title", "موضوع تدريبي " + std::to_string(i + 1)},
                               {"source", "بنك QalaMiro"}, {"file", "bem.json"}});
        write(packaged.path() + "/flashcards/annales/_INDEX.json", {{"exams", entries}});
        write(packaged.path() + "/flashcards/annales/bem.json",
              {{"exercises", {{{"title", "التمرين الأول"}, {"statement", "نعتبر العددين."}, {"questions", {question, question}}}}}});
        // The clock is fixed before the app is built, so start-up and the screens see the same
        // instant in every run.
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        // The profile service is looked up only once the app is built. The year passed in is the
        // learner's: 4AM for the exam and the papers list, 3AS for the paper reader.
        if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) p->set_identity(QStringLiteral("أمين"), year, {});
    }
    // The order matters: the app goes first, so that whatever it saves on closing is already
    // queued when the writes are flushed, and the flush ends before the members' destructors
    // remove the folders. The packaged override belongs to the whole process, so it is cleared for
    // whatever runs next.
    ~App() {
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
    Stage* stage() { return app->stage(); }
    // Builds the exam screen and brings it to its first picture. No event loop runs here, so the
    // frame step and the posted events are driven by hand, and grab() forces the layout and
    // painting that would otherwise wait. The caller removes the screen with drop() when it builds
    // more than one.
    MockExamGame* exam() {
        auto* screen = qobject_cast<MockExamGame*>(ScreenRegistry::instance().instantiate(MockExamGame::PATH, stage()));
        stage()->add_screen(screen);
        stage()->set_current_screen(screen);
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        screen->grab();
        return screen;
    }
    // The screen is parented to the stage's current screen, so the caller must have set one first;
    // the benchmarks use a plain QWidget for it.
    AnnalesScreen* papers() {
        auto* screen = new AnnalesScreen(stage()->current_screen());
        screen->open();
        QCoreApplication::sendPostedEvents();
        screen->grab();
        return screen;
    }
    // Deletes at once rather than through deleteLater, then steps a frame so that work left over
    // from the screen is not carried into the next build. Callers pause the timing around it.
    void drop(QWidget* w) {
        delete w;
        FrameClock::instance().step();
    }
};

void BM_MockExamBuild(benchmark::State& state) {
    App app(QStringLiteral("4AM"));
    for (auto _ : state) {
        // Only the build and its first picture are timed; each screen is gone before the next is
        // built, so they do not pile up.
        MockExamGame* exam = app.exam();
        state.PauseTiming();
        app.drop(exam);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MockExamBuild)->Unit(benchmark::kMillisecond);

void BM_MockExamFrameSameSecond(benchmark::State& state) {
    App app(QStringLiteral("4AM"));
    app.exam();
    for (auto _ : state) FrameClock::instance().step(1e-6);  // the shown second never changes
}
BENCHMARK(BM_MockExamFrameSameSecond)->Unit(benchmark::kMicrosecond);

void BM_MockExamMove(benchmark::State& state) {
    App app(QStringLiteral("4AM"));
    MockExamGame* exam = app.exam();
    int at = 0;
    for (auto _ : state) {
        // Moves on before showing, so with seven exercises the order is 1 to 6, then 0, and every
        // pass shows another exercise than the last.
        at = (at + 1) % exam->model().count();
        exam->_show_exercise(at);
        QCoreApplication::sendPostedEvents();
        exam->grab();
    }
}
BENCHMARK(BM_MockExamMove)->Unit(benchmark::kMillisecond);

void BM_PapersList(benchmark::State& state) {
    App app(QStringLiteral("4AM"));
    auto* host = new QWidget;
    app.stage()->add_screen(host);
    app.stage()->set_current_screen(host);
    for (auto _ : state) {
        AnnalesScreen* screen = app.papers();
        state.PauseTiming();
        app.drop(screen);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PapersList)->Unit(benchmark::kMillisecond);

void BM_QuestionPage(benchmark::State& state) {
    App app(QStringLiteral("4AM"));
    auto* host = new QWidget;
    app.stage()->add_screen(host);
    app.stage()->set_current_screen(host);
    AnnalesScreen* screen = app.papers();
    screen->start_paper(QStringLiteral("bem.json"));
    int at = 0;
    for (auto _ : state) {
        // Goes 1, 0, 1, ...: forward on the first pass, back on the second, so the paper's two
        // questions are never overrun.
        at = 1 - at;
        if (at) screen->next_question();
        else screen->previous_question();
        QCoreApplication::sendPostedEvents();
        screen->grab();
        state.PauseTiming();
        FrameClock::instance().step();  // frees the page left
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuestionPage)->Unit(benchmark::kMillisecond);

void BM_ReaderModeSwitch(benchmark::State& state) {
    App app(QStringLiteral("3AS"));
    auto* host = new QWidget;
    app.stage()->add_screen(host);
    app.stage()->set_current_screen(host);
    auto* reader = new BacPaperReader(host);
    reader->open(mock_paper());
    int mode = 0;
    for (auto _ : state) {
        // Alternating makes each pass after the first a real change of mode, never a switch to the
        // mode already shown.
        mode = mode == 0 ? 2 : 0;  // the two typeset modes
        reader->set_mode(mode);
        QCoreApplication::sendPostedEvents();
        reader->grab();
        state.PauseTiming();
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReaderModeSwitch)->Unit(benchmark::kMillisecond);

void BM_DraftSave(benchmark::State& state) {
    App app(QStringLiteral("3AS"));
    auto* host = new QWidget;
    app.stage()->add_screen(host);
    auto* reader = new BacPaperReader(host);
    reader->open(mock_paper());
    // The drafts are set before the loop, so each timed save carries the full load: 4 drafts of
    // 600 letters, 2400 letters or 4800 bytes in UTF-8.
    for (const QString& id : {"e1", "e2", "e3", "e4"}) reader->set_draft(id, QString(600, u'س'));
    for (auto _ : state) reader->_save();
}
BENCHMARK(BM_DraftSave)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
